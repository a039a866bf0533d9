#pragma once
/// The AI behaviours of units (stand, wander, pick items, tower guard, walk to the nearest enemy hero), their
/// shared target rules, the factory by id and the behaviour switching of the match heroes and the boss.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/AIBase.h"
#include "fixmath/VInt3.h"
#include "space/move/PathMoveAgent.h"

namespace BattleDll {

class Entity;
class IEntity;
class PickableItem;
class Skill;

/// Factory ids of the behaviours.
enum class AIEnum : std::int32_t { AIStand = 1, AIWander = 2, AIPickItem = 3, AIStand_GuardTower = 4 };
/// Declared for the module; no behaviour uses it.
enum class AIState : std::int32_t { NotInit = 0, Pause = 1, Playing = 2, Stop = 3 };

/// The target rules the behaviours share.
class AIFindEnemy {
public:
    /// Attacks (or approaches) the current defender, else the first enemy within the warning distance that
    /// an attack can start on. The skill list is not read.
    static void FindEnemy(PropertyEntity* attacker, const std::vector<Skill*>& skills,
                          std::vector<IEntity*>& enemies);
    /// The tower's rule: keep a defender within the warning distance, else the last attacker, else the
    /// nearest push hero.
    static void GuardTowerFindEnemy(PropertyEntity* attacker, const std::vector<Skill*>& skills);
    /// The registered hero of another group nearest to the attacker (dead or hidden ones included), or null.
    static Entity* FindBoss(PropertyEntity* attacker);

    /// Where the tower rule finds the battle's push heroes (the spawner's list); installed by the battle
    /// host. Without a source the tower rule finds no hero.
    using PushHeroSource = const std::vector<Entity*>* (*)();
    static void SetPushHeroSource(PushHeroSource source);

private:
    static bool CanSearch(const PropertyEntity* attacker);
    static inline std::vector<IEntity*> m_TempChessActors;
};

/// Stands and fights enemies within the warning distance.
class AIStand : public AIBase {
public:
    void Init(PropertyEntity* owner) override;
    void Update() override;

private:
    [[no_unique_address]] KindMark m_KindMark{*this, static_cast<std::int32_t>(AIEnum::AIStand)};
    std::vector<Skill*> m_AttackSkills;
};

/// A tower's stand: the tower target rule.
class AIStand_GuardTower : public AIBase {
public:
    void Init(PropertyEntity* owner) override;
    void Update() override;

private:
    [[no_unique_address]] KindMark m_KindMark{*this, static_cast<std::int32_t>(AIEnum::AIStand_GuardTower)};
    std::vector<Skill*> m_AttackSkills;
};

/// Walks a patrol route forth and back, fighting what comes within reach.
class AIWander : public AIBase {
public:
    /// Starts the owner's path agent on a copy of the route (the state is not changed).
    void SetPoints(const std::vector<VInt3>& points);
    void Init(PropertyEntity* owner) override;
    void Update() override;
    const std::vector<VInt3>& GetPoints() const { return m_MovePoints; }

private:
    [[no_unique_address]] KindMark m_KindMark{*this, static_cast<std::int32_t>(AIEnum::AIWander)};
    std::vector<Skill*> m_AttackSkills;
    std::vector<VInt3> m_MovePoints;
    bool m_bLoop = false;
    PathMoveAgent::Waypoints m_Route;  // what the path agent walks: a copy of the route, room kept
};

/// Fetches the nearest map item, checking for items about once a second.
class AIPickItem : public AIBase {
public:
    enum class PickState : std::int32_t { Idle = 0, IdleCheck = 1, Moving = 2 };
    /// Milliseconds of idling before the next look for items (strictly more).
    static constexpr std::int32_t kIdleTime = 1000;

    /// Room for any path of the running battle's map, so the walks to items do not allocate.
    AIPickItem();
    void Init(PropertyEntity* owner) override;
    void Update() override;
    PickState GetState() const { return m_State; }
    PickableItem* GetItem() const { return m_Item; }
    std::int32_t GetStateStartTime() const { return m_StateStartTime; }

private:
    [[no_unique_address]] KindMark m_KindMark{*this, static_cast<std::int32_t>(AIEnum::AIPickItem)};
    void ChangeState(PickState state);
    void UpdateIdle();
    void UpdateIdleCheck();
    void UpdateMoving();

    PickState m_State = PickState::Idle;
    PickableItem* m_Item = nullptr;
    std::int32_t m_StateStartTime = 0;
    PathMoveAgent::Waypoints m_Path = std::make_shared<std::vector<VInt3>>();
};

/// Walks toward the nearest enemy hero whenever the owner idles.
class AIMoveToBoss : public AIBase {
public:
    /// The kind this class marks: after the AI ids, since no id makes it.
    static constexpr std::int32_t kMoveToBossKind = 5;
    /// The path agent walks this list itself.
    void SetPoints(const std::vector<VInt3>& points);
    void Update() override;
    Entity* GetBoss() const { return m_Boss; }

private:
    [[no_unique_address]] KindMark m_KindMark{*this, kMoveToBossKind};
    void Walk();

    PathMoveAgent::Waypoints m_MovePoints = std::make_shared<std::vector<VInt3>>();
    Entity* m_Boss = nullptr;
};

/// Makes a behaviour from its factory id; null for an unknown id.
class AICreator {
public:
    static std::shared_ptr<AIBase> CreateAI(std::int32_t type);
};

/// The behaviour switching of the match heroes and the boss: the first behaviour is item picking; after
/// three seconds of idling each tick draws the next one (pick items or wander) from a cache that keeps every
/// behaviour made, so a behaviour taken back keeps its own state. The behaviours of the ids to choose from
/// are made with the list, when the unit is set up, and bound to the unit when first taken, so a switch in a
/// fight does not allocate.
class AISwitcher {
public:
    static constexpr std::int32_t kIdleBeforeSwitch = 3000;

    /// The ids to choose from: 3 (pick items, for a unit that carries items), then 2 (wander), and their
    /// behaviours, not yet bound. The first id is the first behaviour.
    void CreateAIList(bool picksItems = true);
    /// Makes a behaviour already bound to the unit the cached one of an id.
    void Adopt(std::int32_t id, std::shared_ptr<AIBase> ai);
    void OnUpdateChessActorAI(PropertyEntity& owner);
    const std::vector<std::int32_t>& GetUseableIds() const { return m_AiUseableIds; }
    /// The cached behaviour of an id once taken, or null.
    AIBase* GetCached(std::int32_t id) const;

private:
    /// A behaviour made ahead is bound to its unit (Init) only when first taken, as one made then would be.
    struct Cached {
        std::shared_ptr<AIBase> ai;
        bool taken = false;
    };

    /// The cached behaviour of an id, made if need be and initialised on first use.
    std::shared_ptr<AIBase> Take(PropertyEntity& owner, std::int32_t id);

    std::map<std::int32_t, Cached> m_CacheAis;
    std::vector<std::int32_t> m_AiUseableIds;
};

/// Gives a unit a random patrol: the wander behaviour on a route through two random cells, or the stand
/// behaviour when fewer than two distinct cells were drawn. Installed as the toolkit's wander giver.
void GiveRandomWander(IEntity* actor, const std::vector<VInt3>* route);

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::AICreator, "BattleDll.AICreator");
TM_HOTFIX_TYPE_NAME(BattleDll::AIFindEnemy, "BattleDll.AIFindEnemy");
