#pragma once
/// Hero classes of the three battle types.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"

namespace BattleDll {

/// Base of every hero.
class Hero : public MoveableCreature {
public:
    bool IsHeroClass() const override { return true; }

protected:
    /// Death handling of the networked heroes: the battle hub's hero-death notice first, then death
    /// experience over 5 cells.
    void RaiseNetworkedDeath();
};

/// Push-side hero of the main match.
class PushHero : public Hero {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override { RaiseNetworkedDeath(); }
};
/// Guard-side hero of the main match.
class GuardHero : public Hero {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override { RaiseNetworkedDeath(); }
};
/// Hero of the master match.
class MasterHero : public Hero {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override { RaiseNetworkedDeath(); }
};
/// Hero of the campaign; raises nothing on the battle hub.
class PassHero : public Hero {};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Hero, "BattleDll.Hero");
