// The small monsters: set-up from their rows, the fight-back and leash of wild and master monsters, the
// master match's push-hero search, the soldiers' cell scan, death experience, drops and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroFixture.h"
#include "UnitsFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Monsters.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PushCamp.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

// Drives small monsters through ticks of a 24 by 24 test battle and checks the state, enemy and
// position they end up with. The tests build a monster from table rows through one helper, place
// targets around it, then let the registry update it or call a step such as FindEnemy directly.
// Wild and master monsters walk back to a home; push soldiers search nearby cells and fall back on
// the main well. Many distances lie one unit apart, to fix which side of a limit is included. The
// fixture sets up and clears the shared random seed, hero list and UI events.
constexpr std::int64_t kMelee = 3001;      // skill 20001 (reach 1500), attributes 101, level row 2
constexpr std::int64_t kArcher = 3002;     // fire point (0, 1100, 300), hit 1000
constexpr std::int64_t kWolf = 3003;       // skill 20003 (reach 1500), damage time 0, level row 3
constexpr std::int64_t kGoblin = 3004;     // radius 0, move speed 0
constexpr std::int64_t kBareSkill = 3099;  // its skill row names no action
constexpr std::int32_t kReach = 1500;
constexpr std::int32_t kWildGroup = 2;
constexpr std::int32_t kStart = 10000;

// Extends the hero tables with one skill and one monster made for the missing-action case: row
// 3099 uses skill 20099 and carries the timing 9, 21, 15 that the skill then takes. Each appended
// line must follow the column order of its table.
std::vector<std::pair<std::string, std::string>> Tables() {
    auto tables = UnitsTest::HeroTables();
    for (auto& [name, text] : tables) {
        if (name == "t_skillBean")  // 20001 with an empty action column
            text +=
                "20099,skill_20099,s,d,1001,icon/skill_20001,0,0,0,0,0,0,0,0,0,0,0,1500,0,3,1500,90,0,0,0,1,"
                "0,2,1500,0,0,0,15,3,0,0,,,0,0,0,\n";
    }
    std::string monsters = UnitsTest::ContentTable("t_smallMonsterBean");
    monsters += "3099,n,d,180,model/goblin,head/goblin,20099,9,21,15,1,6000,104,0,0,0,0,0,0,3\n";
    tables.emplace_back("t_smallMonsterBean", monsters);
    tables.emplace_back("t_propertyMonsterBean", UnitsTest::ContentTable("t_propertyMonsterBean"));
    tables.emplace_back("t_buildingBean", UnitsTest::ContentTable("t_buildingBean"));
    return tables;
}

// Not owned: points at a vector local to the running test. It is read anew whenever the source is
// called, so a test can set or refill the list after installing the source.
const std::vector<PushHero*>* g_PushHeroes = nullptr;
const std::vector<PushHero*>* PushHeroes() {
    return g_PushHeroes;
}

class MonsterTest : public ::testing::Test {
protected:
    MonsterTest() : tables(Tables()), battle(24, 24) {
        EntityFactory::Install();
        RecordingRenderObject::Install();
        BattleUiLink::SetEvents(events);
        ZRandom::Seed(11u);
        battle.battleTime = kStart;  // every normal attack is ready from the start
    }
    // The test's local hero list is already gone when this runs, so the source is cut before
    // anything else. The battle then ends while the UI events and the render hook are still
    // installed.
    ~MonsterTest() override {
        SmallMonster::SetPushHeroSource(nullptr);
        g_PushHeroes = nullptr;
        UnitsTest::EndBattle(battle);
        BattleUiLink::SetEvents(nullptr);
        RecordingRenderObject::Uninstall();
    }

    /// A monster made in the makers' order: group, id, row, level row, drops, render, place, home, set-up,
    /// level, registration.
    template <typename T>
    T* Monster(emEntityType type, std::int64_t rowId, const VInt3& at, std::int32_t group = kWildGroup,
               const std::vector<ZEL::DropConfig>& drops = {}, std::int64_t level = 1) {
        auto* monster = static_cast<T*>(battle.registry.NewCreature(type));
        monster->SetGroup(group);
        monster->SetId(battle.registry.AssignClientId());
        const auto row = t_smallMonsterBean::GetConfig(rowId);
        monster->SetBean(row);
        monster->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
        if (!drops.empty())
            monster->SetDropConfig(drops);
        monster->CreateRender(nullptr, 3);
        monster->SetPosition(at);
        monster->SetBornPosition(at);
        // The normal skill is registered here and takes the level the monster has now, 1.
        // InitLevel afterwards raises the attributes but not the skill.
        monster->InitInstance();
        monster->InitLevel(level);
        battle.registry.AddPropertyEntity(monster);
        return monster;
    }
    WildMonster* Wild(const VInt3& at, const std::vector<ZEL::DropConfig>& drops = {}) {
        return Monster<WildMonster>(em_EntityType_WildMonster, kWolf, at, kWildGroup, drops);
    }
    /// A plain walking target of a group (100 hit points, no skills).
    UnitsTest::Walker* Target(const VInt3& at, std::int32_t group = 0,
                              emEntityType type = em_EntityType_PushHero) {
        return UnitsTest::Spawn(battle, type, at, group, new UnitsTest::Walker);
    }
    VInt3 Cell(std::int32_t x, std::int32_t y) const { return battle.grid.GetCellPos(x, y); }
    // The clock moves first, so units see the new time: the first tick updates at 10040.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    static emEntityState State(Entity* unit) { return unit->GetStateManager()->GetCurrentStateType(); }

    UnitsTest::CustomTables tables;
    SpaceTest::TestBattle battle;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    Engine::LogCapture log;
};

TEST_F(MonsterTest, RowValuesAndTheirDefaults) {
    struct Case {
        std::int64_t row;
        std::int32_t radius, hitY, fireY, fireZ, configSpeed, damageTime;
    };
    // The goblin's row has 0 for radius and move speed and ends with 1000 for both; the wolf's
    // damage time of 0 becomes 500. The hit and fire points are offsets from the position.
    for (const Case& c :
         {Case{kMelee, 500, 500, 500, 0, 3000, 400}, Case{kArcher, 450, 1000, 1100, 300, 3000, 400},
          Case{kWolf, 600, 600, 500, 0, 3800, 500}, Case{kGoblin, 1000, 900, 800, 200, 1000, 500}}) {
        const VInt3 at = Cell(3, 3) + VInt3(0, 0, 0);
        auto* monster = Monster<WildMonster>(em_EntityType_WildMonster, c.row, at);
        EXPECT_EQ(monster->GetRadius(), c.radius) << c.row;
        EXPECT_EQ(monster->GetHitPoint(), at + VInt3(0, c.hitY, 0)) << c.row;
        EXPECT_EQ(monster->GetFirePoint(), at + VInt3(0, c.fireY, c.fireZ)) << c.row;
        EXPECT_EQ(monster->GetConfigMoveSpeed(), c.configSpeed) << c.row;
        EXPECT_EQ(monster->GetDamageTime(), c.damageTime) << c.row;
        EXPECT_EQ(monster->GetWarningDist(), monster->GetSkillCastDist(monster->GetNormalSkill())) << c.row;
    }
}

TEST_F(MonsterTest, SetUpBuildsTheNormalSkillAttributesAndStates) {
    auto* monster = Monster<WildMonster>(em_EntityType_WildMonster, kWolf, Cell(3, 3), kWildGroup, {}, 5);
    Skill* skill = monster->GetNormalSkill();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->GetSkillCfgId(), 20003);
    EXPECT_EQ(skill->GetSlot(), 0);
    EXPECT_EQ(skill->GetLevel(), 1);  // the level at set-up, before the maker's level
    EXPECT_EQ(skill->GetAttacker(), monster);
    EXPECT_EQ(monster->GetWarningDist(), kReach);
    EXPECT_EQ(monster->GetLevel(), 5);
    // At level 5 strength is 14 + 10 = 24, and the maximum HP builds on it: 500 + 50 * 24 = 1700.
    EXPECT_EQ(monster->GetStrength(), 14 + 2 * 5);
    EXPECT_EQ(monster->GetMaxHP(), 500 + 50 * (14 + 2 * 5));
    EXPECT_EQ(monster->GetHP(), monster->GetMaxHP());
    EXPECT_EQ(monster->GetMoveSpeed(), 3800);
    EXPECT_EQ(monster->GetBornPosition(), Cell(3, 3));
    EXPECT_EQ(monster->GetAI(), nullptr);
    EXPECT_EQ(State(monster), em_EntityState_Idle);
    for (emEntityState state :
         {em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos, em_EntityState_WaypointMove,
          em_EntityState_Attack, em_EntityState_Dead, em_EntityState_InTrap})
        EXPECT_NE(monster->GetStateManager()->GetState(state), nullptr) << state;
    // These monsters skip the birth phase: they have no such state and are Idle at once.
    EXPECT_EQ(monster->GetStateManager()->GetState(em_EntityState_Born), nullptr);
}

TEST_F(MonsterTest, ASkillWithoutActionsTakesTheMonsterRowsTiming) {
    auto* monster = Monster<WildMonster>(em_EntityType_WildMonster, kBareSkill, Cell(3, 3));
    // The 9, 21 and 15 come from monster row 3099. At 15 frames a second the cast point lies 600
    // ms in.
    const auto& action = monster->GetNormalSkill()->GetCurAction();
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->t_ac_name, "attack");
    EXPECT_EQ(action->t_ac_warm_up, 0);
    EXPECT_EQ(action->t_ac_cast_point, 9);
    EXPECT_EQ(action->t_ac_finish, 21);
    EXPECT_EQ(action->t_frame_rate, 15);
}

TEST_F(MonsterTest, RegisteringTheSkillAgainIsLoggedAndGoesOn) {
    auto* monster = Wild(Cell(3, 3));
    // Set-up has already registered the skill once. A second call logs one error and still leaves
    // a usable normal skill.
    monster->RegisterSkills();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "重复注册技能"), 1);
    ASSERT_NE(monster->GetNormalSkill(), nullptr);
    EXPECT_EQ(monster->GetNormalSkill()->GetSkillCfgId(), 20003);
}

TEST_F(MonsterTest, AWildMonsterAttackedFromAfarWalksToTheAttackerAndStrikesWithinReach) {
    auto* monster = Wild(Cell(5, 5));
    // 4000 away is well beyond the reach of 1500, so the monster has to walk before it can strike.
    auto* attacker = Target(Cell(5, 5) + VInt3(4000, 0, 0));
    monster->SetAttackMe(attacker);
    Tick();
    EXPECT_EQ(State(monster), em_EntityState_WaypointMove);
    // Stays -1 until the first tick spent attacking, which also ends the loop; 200 ticks bound the
    // wait at 8 seconds.
    std::int32_t distanceAtAttack = -1;
    for (int tick = 0; tick < 200 && distanceAtAttack < 0; ++tick) {
        Tick();
        if (State(monster) == em_EntityState_Attack)
            distanceAtAttack = VInt3::Distance2D(monster->GetPosition(), attacker->GetPosition()).i;
    }
    ASSERT_GE(distanceAtAttack, 0);
    EXPECT_LT(distanceAtAttack, kReach);
    EXPECT_EQ(monster->GetDefender(), attacker);
    EXPECT_FALSE(monster->IsBackHome());
    for (int tick = 0; tick < 50; ++tick) Tick();
    EXPECT_LT(attacker->GetHP(), 100);
}

// With an enemy the limit is 5000 from home, without one 7500, and exactly the limit still counts
// as inside. The enemy stands 4000 from the monster's new place, out of reach, so a monster that
// is not sent home must walk after it.
TEST_F(MonsterTest, TheLeashTurnsAMonsterHomeBeyondItsRange) {
    struct Case {
        bool withEnemy;
        std::int32_t fromHome;
        bool backHome;
    };
    for (const Case& c : {Case{true, 5000, false}, Case{true, 5001, true}, Case{false, 7500, false},
                          Case{false, 7501, true}}) {
        const VInt3 home = Cell(2, 12);
        auto* monster = Wild(home);
        monster->SetPosition(home + VInt3(c.fromHome, 0, 0));
        if (c.withEnemy)
            monster->SetAttackMe(Target(monster->GetPosition() + VInt3(0, 0, 4000)));
        Tick();
        EXPECT_EQ(monster->IsBackHome(), c.backHome) << c.fromHome;
        const bool walks = c.backHome || c.withEnemy;  // home, or after the enemy
        EXPECT_EQ(State(monster), walks ? em_EntityState_WaypointMove : em_EntityState_Idle) << c.fromHome;
        monster->Destroy();
    }
}

TEST_F(MonsterTest, AMonsterLedAwayWalksHomeAndLetsGoOnArrival) {
    const VInt3 home = Cell(2, 12);
    auto* monster = Wild(home);
    // 8000 lies beyond the 7500 allowed without an enemy, so one tick sends it home.
    monster->SetPosition(home + VInt3(8000, 0, 0));
    Tick();
    ASSERT_TRUE(monster->IsBackHome());
    int ticks = 0;
    while (monster->IsBackHome() && ticks++ < 400) Tick();
    EXPECT_FALSE(monster->IsBackHome());
    EXPECT_LT(VInt3::Distance2D(monster->GetPosition(), home).i, 1000);  // somewhere in the home cell
    EXPECT_EQ(State(monster), em_EntityState_Idle);
}

TEST_F(MonsterTest, AnAttackingMonsterWithoutEnemyStandsIdleNearHome) {
    auto* monster = Wild(Cell(5, 5));
    // Attack is forced without a target. The next tick must fall back to Idle, and since the
    // monster stands at home it has no way to walk.
    monster->GetStateManager()->ChangeState(em_EntityState_Attack);
    Tick();
    EXPECT_EQ(State(monster), em_EntityState_Idle);
    EXPECT_FALSE(monster->IsBackHome());
}

TEST_F(MonsterTest, AMasterMonsterGivesUpBeyondTwiceItsReach) {
    struct Case {
        std::int32_t distance;
        bool keeps;
    };
    // The limit is 2 * 1500 = 3000, inclusive. Both cases end in WaypointMove, after the enemy at
    // 3000 and homeward at 3001, so the state alone cannot tell them apart; the defender and
    // IsBackHome do. The walk home is started although the monster has not left its spot.
    for (const Case& c : {Case{2 * kReach, true}, Case{2 * kReach + 1, false}}) {
        auto* monster = Monster<MasterMonster>(em_EntityType_MasterMonster, kMelee, Cell(4, 4), 1);
        auto* enemy = Target(Cell(4, 4) + VInt3(c.distance, 0, 0));
        monster->SetDefender(enemy);
        Tick();
        EXPECT_EQ(monster->GetDefender() == enemy, c.keeps) << c.distance;
        EXPECT_EQ(monster->IsBackHome(), !c.keeps) << c.distance;
        EXPECT_EQ(State(monster), em_EntityState_WaypointMove) << c.distance;
        monster->Destroy();
        enemy->Destroy();
    }
}

TEST_F(MonsterTest, AggressiveMonstersTakeTheNearestPushHeroWithinTheLeash) {
    SmallMonster::SetPushHeroSource(PushHeroes);
    const VInt3 at = Cell(12, 12);
    auto* monster = Monster<MasterMonster>(em_EntityType_MasterMonster, kMelee, at, 1);
    monster->SetAggressive(true);
    // A hero must be nearer than 5000 to be found, unlike the leash, where exactly 5000 still
    // counts as inside.
    auto* edge = UnitsTest::Spawn<PushHero>(battle, em_EntityType_PushHero, at + VInt3(5000, 0, 0));
    std::vector<PushHero*> heroes{edge};
    g_PushHeroes = &heroes;
    Tick();
    EXPECT_EQ(monster->GetDefender(), nullptr);  // exactly the leash range: not taken

    auto* first = UnitsTest::Spawn<PushHero>(battle, em_EntityType_PushHero, at + VInt3(0, 0, 3000));
    auto* second = UnitsTest::Spawn<PushHero>(battle, em_EntityType_PushHero, at + VInt3(0, 0, -3000));
    // The vector is changed in place, so the pointer in g_PushHeroes stays good. Both new heroes
    // are 3000 away, the farthest at which a master monster of this reach keeps an enemy, and the
    // tie goes to the earlier entry.
    heroes = {edge, first, second};
    Tick();
    EXPECT_EQ(monster->GetDefender(), first);  // equals: the first in the spawner's list
}

TEST_F(MonsterTest, WithoutTheMasterMatchsHeroesNoMonsterHunts) {
    const VInt3 at = Cell(12, 12);
    auto* monster = Monster<MasterMonster>(em_EntityType_MasterMonster, kMelee, at, 1);
    monster->SetAggressive(true);
    // 2000 is near enough to be hunted, so only the missing source, and then the cleared
    // aggressive flag, can explain the empty defender.
    auto* hero = UnitsTest::Spawn<PushHero>(battle, em_EntityType_PushHero, at + VInt3(2000, 0, 0));
    std::vector<PushHero*> heroes{hero};
    g_PushHeroes = &heroes;
    Tick();  // no source installed
    EXPECT_EQ(monster->GetDefender(), nullptr);
    SmallMonster::SetPushHeroSource(PushHeroes);
    monster->SetAggressive(false);
    Tick();
    EXPECT_EQ(monster->GetDefender(), nullptr);
}

// The units to be passed over stand closer than the right answer: a friend at 600 and a well at
// 700, before the enemies at 1000 and 1200. Groups 1 and 2 both count as enemies of group 0.
// FindEnemy is called without a tick, so nobody moves between the searches.
TEST_F(MonsterTest, TheSoldiersScanTakesTheNearestEnemyAroundItsCell) {
    const VInt3 at = Cell(10, 10);
    auto* soldier = Monster<PushMonster>(em_EntityType_PushMonster, kMelee, at, 0);
    Target(at + VInt3(600, 0, 0), 0);                      // own group
    Target(at + VInt3(0, 0, 700), 1, em_EntityType_Well);  // a well
    auto* farther = Target(at + VInt3(-1200, 0, 0), 1);
    auto* nearer = Target(at + VInt3(0, 0, -1000), kWildGroup);
    Target(at + VInt3(3000, 0, 3000), 1);  // outside the cells scanned
    soldier->FindEnemy();
    EXPECT_EQ(soldier->GetEnemy(), nearer);
    EXPECT_EQ(soldier->GetDefender(), nearer);
    nearer->Destroy();
    soldier->FindEnemy();
    EXPECT_EQ(soldier->GetEnemy(), farther);
}

TEST_F(MonsterTest, ASoldierFindingNobodyTakesTheMainWell) {
    const VInt3 at = Cell(10, 10);
    auto* soldier = Monster<PushMonster>(em_EntityType_PushMonster, kMelee, at, 0);
    soldier->FindEnemy();
    EXPECT_EQ(soldier->GetEnemy(), nullptr);
    auto* well = static_cast<SealEvilWell*>(battle.registry.NewCreature(em_EntityType_Well));
    well->SetId(battle.registry.AssignClientId());
    well->SetGroup(1);
    well->SetBaseHp(1000);
    well->InitLevel(1);
    well->SetPosition(Cell(20, 20));
    soldier->SetMainWell(well);
    soldier->FindEnemy();
    // HasEnemy is not a plain query: it drops an enemy that is out of reach, so the enemy has to
    // be read before that call.
    EXPECT_EQ(soldier->GetEnemy(), well);
    EXPECT_FALSE(soldier->HasEnemy());  // far beyond reach: forgotten again
    EXPECT_EQ(soldier->GetDefender(), nullptr);
}

TEST_F(MonsterTest, SoldiersMarchTowerToTowerThenOnTheMainWell) {
    auto* camp =
        static_cast<PushCamp*>(battle.registry.NewCreature(em_EntityType_PushCamp));  // held, not listed
    auto* first = UnitsTest::Spawn<GuardTower>(battle, em_EntityType_GuardTower, Cell(9, 3), 1);
    auto* second = UnitsTest::Spawn<GuardTower>(battle, em_EntityType_GuardTower, Cell(17, 3), 1);
    auto* well = static_cast<SealEvilWell*>(battle.registry.NewCreature(em_EntityType_Well));
    well->SetId(battle.registry.AssignClientId());
    well->SetBean(t_buildingBean::GetConfig(7008));
    well->SetGroup(1);
    well->InitInstance();
    well->SetPosition(Cell(20, 14));
    well->InitLevel(1);
    battle.registry.AddPropertyEntity(well);
    camp->SetGroup(0);
    camp->AddTower(first);
    camp->AddTower(second);
    camp->SetMainWell(well);

    auto* soldier = Monster<PushMonster>(em_EntityType_PushMonster, kMelee, Cell(2, 3), 0);
    soldier->SetCamp(camp);
    soldier->SetCurrentTower(camp->GetTowers().front());
    // The first leg is started by hand; the later ones have to come from the soldier's own ticks.
    soldier->PathMoveTo(BattleTool::GetCellRandomPosition(first->GetPosition()));
    std::vector<Entity*> engaged;
    // Ends at the first damage to the well, or after 1500 ticks, one minute of battle time.
    for (int tick = 0; tick < 1500 && well->GetHP() == well->GetMaxHP(); ++tick) {
        Tick();
        Entity* enemy = soldier->GetEnemy();
        // Records an enemy only when it changes and is alive: a fallen tower may still be held for
        // a moment, and a target kept over many ticks counts once.
        if (enemy != nullptr && enemy->GetHP() > 0 && (engaged.empty() || engaged.back() != enemy))
            engaged.push_back(enemy);
        // Felling each tower as soon as the soldier attacks it shortens the march; ChangeHP takes
        // the new HP, not a difference.
        for (GuardTower* tower : {first, second})
            if (soldier->GetEnemy() == tower && State(soldier) == em_EntityState_Attack)
                tower->ChangeHP(0);  // a tower falls at the first blow
        ASSERT_LE(soldier->GetTowerIndex(), 2);
    }
    EXPECT_LT(well->GetHP(), well->GetMaxHP());
    // The index counts the towers passed, so 2 is one past the last, while the current tower stays
    // on the second.
    EXPECT_EQ(soldier->GetTowerIndex(), 2);
    EXPECT_EQ(soldier->GetCurrentTower(), second);
    EXPECT_EQ(soldier->GetMainWell(), well);
    EXPECT_LT(VInt3::Distance2D(soldier->GetPosition(), well->GetPosition()).i, kReach);
    // The towers in order, then the well (found only as the last resort, when nothing else is near).
    ASSERT_GE(engaged.size(), 3u);
    EXPECT_EQ(engaged[0], first);
    EXPECT_EQ(engaged[1], second);
    EXPECT_EQ(engaged.back(), well);
}

TEST_F(MonsterTest, ASoldierAttacksAnEnemyWithinReachAndForgetsItBeyond) {
    const VInt3 at = Cell(10, 10);
    auto* soldier = Monster<PushMonster>(em_EntityType_PushMonster, kMelee, at, 0);
    auto* enemy = Target(at + VInt3(1000, 0, 0), 1);
    Tick();
    EXPECT_EQ(soldier->GetEnemy(), enemy);
    Tick();
    EXPECT_EQ(State(soldier), em_EntityState_Attack);
    for (int tick = 0; tick < 20; ++tick) Tick();
    EXPECT_LT(enemy->GetHP(), 100);
    // Measured from the soldier's starting cell, which it had no need to leave with an enemy 1000
    // away. 1501 is one past its reach.
    enemy->SetPosition(at + VInt3(kReach + 1, 0, 0));
    EXPECT_FALSE(soldier->HasEnemy());
    EXPECT_EQ(soldier->GetEnemy(), nullptr);
}

TEST_F(MonsterTest, DeathGivesExperienceAroundAndTheMonsterIsGoneTwoSecondsLater) {
    std::vector<Entity*> removed;
    events->RemoveMiniMap.AddFunction([&removed](Entity* entity) { removed.push_back(entity); });
    auto* monster = Wild(Cell(8, 8));
    // One hero stands three cells away and gets the experience, the other six cells away and gets
    // none.
    auto* hero = UnitsTest::SpawnHero<PushHero>(battle, em_EntityType_PushHero, 1, Cell(11, 8), 0);
    auto* distant = UnitsTest::SpawnHero<PushHero>(battle, em_EntityType_PushHero, 1, Cell(14, 8), 0);
    const std::int32_t id = monster->GetId();
    monster->ChangeHP(0);
    EXPECT_EQ(State(monster), em_EntityState_Dead);
    EXPECT_EQ(removed, (std::vector<Entity*>{monster}));
    EXPECT_EQ(hero->GetExp(), 80 + 30 * 1);  // level row 3 at level 1
    EXPECT_EQ(distant->GetExp(), 0);
    while (battle.battleTime < kStart + 1960) Tick();
    // The last update ran 1960 ms after the death. The next one, the 50th, runs at 2000 and
    // removes the monster.
    EXPECT_NE(battle.registry.GetCreatureById(id), nullptr);
    Tick();
    EXPECT_EQ(battle.registry.GetCreatureById(id), nullptr);
    EXPECT_TRUE(monster->IsDestroy());
    EXPECT_FALSE(monster->CanAlive());
}

// The first seed from 1 whose first draw of 1..max satisfies the test.
template <class Test>
std::uint32_t SeedWhoseFirstDraw(std::int32_t max, Test test) {
    // Runs without end if no seed fits, so the test must be satisfiable. It also leaves the
    // generator used, so callers seed it again.
    for (std::uint32_t seed = 1;; ++seed) {
        ZRandom::Seed(seed);
        if (test(ZRandom::Random(1, max)))
            return seed;
    }
}

TEST_F(MonsterTest, DropChancesOfZeroNeverDropAndFullChancesAlways) {
    struct Case {
        emEntityType type;
        std::int32_t probability;
        std::int32_t draw;  // -1: any draw
        bool drops;
    };
    // Wild monsters roll 1 to 100, master monsters 1 to 1000, and an item drops when the draw is
    // not above the probability: 40 drops on 40 and not on 41. So 100 is certain for a wild
    // monster but one in ten for a master.
    const std::vector<Case> cases{
        {em_EntityType_WildMonster, 100, -1, true},     {em_EntityType_WildMonster, 0, -1, false},
        {em_EntityType_WildMonster, 1, 1, true},        {em_EntityType_WildMonster, 1, 2, false},
        {em_EntityType_WildMonster, 40, 40, true},      {em_EntityType_WildMonster, 40, 41, false},
        {em_EntityType_MasterMonster, 1000, -1, true},  {em_EntityType_MasterMonster, 100, 100, true},
        {em_EntityType_MasterMonster, 100, 101, false}, {em_EntityType_MasterMonster, 999, 1000, false},
        {em_EntityType_MasterMonster, 0, -1, false}};
    std::int32_t x = 2;
    for (const Case& c : cases) {
        const VInt3 at = Cell(x, 12);
        x += 2;
        const std::vector<ZEL::DropConfig> drops{{4001, 3, c.probability}};
        SmallMonster* monster =
            c.type == em_EntityType_WildMonster
                ? static_cast<SmallMonster*>(Wild(at, drops))
                : Monster<MasterMonster>(em_EntityType_MasterMonster, kMelee, at, 1, drops);
        const std::int32_t max = c.type == em_EntityType_WildMonster ? 100 : 1000;
        const std::uint32_t seed =
            SeedWhoseFirstDraw(max, [&c](std::int32_t draw) { return c.draw < 0 || draw == c.draw; });
        // Items from earlier cases stay on the ground, so only the difference counts.
        const std::size_t before = battle.registry.GetEquips().size();
        ZRandom::Seed(seed);
        monster->ChangeHP(0);
        const auto& items = battle.registry.GetEquips();
        ASSERT_EQ(items.size(), before + (c.drops ? 1u : 0u)) << c.probability << " " << c.draw;
        if (!c.drops)
            continue;
        // The newest item is at the end. The count check above is an ASSERT, so this line is not
        // reached when an expected item is missing.
        const auto* item = static_cast<const PickableItem*>(items.back());
        EXPECT_EQ(item->GetItemCfgId(), 4001);
        EXPECT_EQ(item->GetItemCount(), 3);
        EXPECT_EQ(item->GetOwnerId(), 0);
        EXPECT_NE(battle.grid.GetCell(item->GetPosition()), battle.grid.GetCell(at));
    }
}

TEST_F(MonsterTest, SoldiersAndMonstersWithoutAListDropNothing) {
    // A probability of 1000 would be certain even on the master monsters' scale, so it is the
    // soldier's type that stops the drop.
    auto* soldier = Monster<PushMonster>(em_EntityType_PushMonster, kMelee, Cell(4, 4), 0, {{4001, 1, 1000}});
    auto* plain = Wild(Cell(8, 8));
    soldier->ChangeHP(0);
    plain->ChangeHP(0);
    EXPECT_TRUE(battle.registry.GetEquips().empty());
}

}  // namespace
