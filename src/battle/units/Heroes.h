#pragma once
/// Hero classes of the three battle types, and the master match's boss, which walks like a hero but is none.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"

namespace BattleDll {

/// Base of every hero.
class Hero : public MoveableCreature {
public:
    bool IsHeroClass() const override { return true; }
};

/// Push-side hero of the main match.
class PushHero : public Hero {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override;
    void InitState() override;
};

/// Guard-side hero of the main match.
class GuardHero : public Hero {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override;
    void InitState() override;
};

/// Hero of the campaign; raises nothing on the battle hub.
class PassHero : public Hero {};

/// The master match's boss: a walking unit with a hero-like skill set, not a hero.
class MasterHero : public MoveableCreature {
public:
    bool IsReceiveExp() const override { return true; }
    void OnDead() override;
    void InitState() override;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Hero, "BattleDll.Hero");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterHero, "BattleDll.MasterHero");
