// Towers: set-up from their rows, the choice of a target within the warning distance and of a ready skill
// that reaches it, attacks, losing a target, death with its experience and notices, and the held cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "UnitsFixture.h"
#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/Tower.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

constexpr std::int64_t kArrowTower = 6001;   // warning 8000 mm; normal 40001 reaches 8000 mm
constexpr std::int64_t kCannonTower = 6002;  // warning 9000 mm; normal 40002 reaches 9000, then 40001
constexpr std::int64_t kThreeSkills = 6901;  // warning 10000 mm; 40001 (8000), 40002 (9000), 40003 (7000)
constexpr std::int64_t kNoNormal = 6902;     // normal skill id without a row; 40001 then 40002
constexpr std::int64_t kLowModel = 6903;     // a model without fire or hit height
constexpr std::int64_t kKnight = 1;
constexpr std::int32_t kStart = 20000;  // skills are cooled down from the battle's first seconds on

// Starts from the hero tables and adds what the tower tests need: one more model row, three extra
// tower rows and the tower property table. The loop takes each entry by reference, so the model
// row is added to the table text itself and not to a copy.
std::vector<std::pair<std::string, std::string>> TowerTables() {
    auto tables = UnitsTest::HeroTables();
    for (auto& [name, text] : tables)
        if (name == "t_modelBean")
            text += "3900,model/tower_low,0+0+0,0+0+0,1000,head/tower_low,0,700,0,0,0,0\n";
    // The normal skill is the sixth value of a row and the other skills follow it, joined by plus
    // signs: 6901 lists 40001, then 40002 and 40003. Row 6903 points at model 3900, which the loop
    // above has added.
    tables.emplace_back("t_towerBean", UnitsTest::ContentTable("t_towerBean") +
                                           "6901,t,t,1,10000,40001,40002+40003,3001,0,0,0,1,,0,201,5\n"
                                           "6902,t,t,1,10000,99999,40001+40002,3001,0,0,0,1,,0,201,5\n"
                                           "6903,t,t,1,8000,40001,,3900,0,0,0,1,,0,201,5\n");
    tables.emplace_back("t_propertyTowerBean", UnitsTest::ContentTable("t_propertyTowerBean"));
    return tables;
}

// Member order matters here. The tables are built before the battle and destroyed after it, so
// their rows outlast every unit the battle holds. The two event objects also exist before the
// constructor body hands them out.
class TowerTest : public ::testing::Test {
protected:
    // Much of what is installed here is global, so the destructor has to undo it. The fixed seed
    // makes the random choice of a skill the same in each run.
    TowerTest() : battle(40, 40) {
        EntityFactory::Install();
        RecordingRenderObject::Install();
        IBattle::SetBattleEvent(hub);
        BattleUiLink::SetEvents(events);
        battle.battleTime = kStart;
        ZRandom::Seed(7u);
    }
    // The battle ends first, while the events and the recording render objects are still
    // installed. The static attack switch is set back to true because a test that stops halfway
    // with it off would silence the guard towers of the tests after it.
    ~TowerTest() override {
        UnitsTest::EndBattle(battle);
        BattleUiLink::SetEvents(nullptr);
        IBattle::SetBattleEvent(nullptr);
        RecordingRenderObject::Uninstall();
        GuardTower::OpenGuardTowerAttackRange = true;
    }

    VInt3 Centre() const { return battle.grid.GetCellPos(20, 20); }

    // The guard-tower steps of the main-match spawner, with the stand behaviour switched on.
    GuardTower* MakeTower(std::int64_t rowId, const VInt3& at, std::int64_t level = 1) {
        // The order of these steps matters. The id is given before the position, because the cell
        // is marked with the id of the tower that takes it. InitInstance registers the skills
        // before InitLevel gives the level, which is why they start at level 1. The cast to
        // GuardTower is unchecked, so the row's t_job must be one that yields a guard tower.
        const auto row = t_towerBean::GetConfig(rowId);
        auto* tower = static_cast<GuardTower*>(
            battle.registry.NewTower(static_cast<TowerType>(row->t_job), BattleType::ChessLevel));
        tower->SetBean(row);
        tower->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
        tower->SetGroup(GroupId::GuardGroupId);
        tower->SetId(battle.registry.AssignClientId());
        tower->CreateRender(nullptr, 4);
        tower->SetPosition(at);
        tower->InitInstance();
        tower->InitLevel(level);
        auto ai = AICreator::CreateAI(static_cast<std::int32_t>(AIEnum::AIStand));
        ai->Init(tower);
        tower->UseAI(ai);
        tower->SetAutoRecAI(false);
        tower->SetEnableAI(true);
        // From here on the registry's Update drives the tower, which is what Tick relies on.
        battle.registry.AddPropertyEntity(tower);
        return tower;
    }
    // The group decides the entity type as well: the guard group gives a guard hero, and any other
    // group, the wild one included, gives a push hero type. The group itself is passed on
    // unchanged, so a wild hero is still hostile by its group.
    MatchHero* MakeHero(const VInt3& at, std::int32_t group = GroupId::PushGroupId) {
        const emEntityType type =
            group == GroupId::GuardGroupId ? em_EntityType_GuardHero : em_EntityType_PushHero;
        return UnitsTest::SpawnHero<MatchHero>(battle, type, kKnight, at, group);
    }
    // The unchecked cast holds because the constructor installs the recording render object before
    // a test makes its units.
    static const RecordingRenderObject& Render(const Entity* unit) {
        return *static_cast<const RecordingRenderObject*>(unit->GetRender());
    }
    static emEntityState StateOf(Entity* unit) { return unit->GetStateManager()->GetCurrentStateType(); }
    static Skill* Casting(const Entity* unit) { return unit->GetSkillManager()->GetCurrentSkill(); }
    // One step of 40 ms, so 25 calls make a second. The clock moves first, so that cooldowns
    // compared with battleTime during the update see the time of this step.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }

    UnitsTest::CustomTables tables{TowerTables()};
    std::shared_ptr<BattleEvent> hub = std::make_shared<BattleEvent>();
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    SpaceTest::TestBattle battle;
};

TEST_F(TowerTest, SetUpTakesTheRowsAttributesSkillsAndStates) {
    auto* tower = MakeTower(kCannonTower, Centre(), 3);
    EXPECT_EQ(tower->GetBeanId(), kCannonTower);
    EXPECT_EQ(tower->GetWarningDist(), 9000);
    EXPECT_EQ(tower->GetMaxHP(), 7500 + 300 * 50);  // base HP + HP per point of strength
    EXPECT_EQ(tower->GetHP(), tower->GetMaxHP());
    EXPECT_EQ(tower->GetArmor(), 40);
    EXPECT_EQ(tower->GetMoveSpeed(), 0);
    EXPECT_FALSE(tower->CanMove());
    EXPECT_TRUE(tower->CanbeSelect());
    EXPECT_TRUE(tower->IsReceiveExp());
    EXPECT_FALSE(tower->CanAlive());
    EXPECT_FALSE(tower->IsBeingControlled());
    EXPECT_EQ(tower->GetAngularSpeed(), 720);
    EXPECT_TRUE(tower->GetVisiable());
    EXPECT_EQ(StateOf(tower), em_EntityState_Idle);
    EXPECT_EQ(Render(tower).m_Animation, "idle");
    EXPECT_NE(tower->GetBuffManager(), nullptr);

    // Set-up runs before the level is given: every skill starts at level 1.
    const SkillManager* skills = tower->GetSkillManager();
    ASSERT_EQ(skills->GetSkillCount(), 2);
    EXPECT_EQ(tower->GetNormalSkill()->GetSkillCfgId(), 40002);
    EXPECT_EQ(skills->GetSkillBySlot(1)->GetSkillCfgId(), 40001);
    EXPECT_EQ(skills->GetSkillBySlot(1)->GetLevel(), 1);

    // A skill put in later takes the tower's level, whatever level is asked for.
    tower->RegisterSkill(40003, 1, 1);
    // Slot 1 already held 40001, so 40003 takes its place and the count stays at two.
    EXPECT_EQ(skills->GetSkillCount(), 2);
    EXPECT_EQ(skills->GetSkillBySlot(1)->GetSkillCfgId(), 40003);
    EXPECT_EQ(skills->GetSkillBySlot(1)->GetLevel(), 3);
    auto* low = MakeTower(kArrowTower, Centre() + VInt3(3000, 0, 0));
    // Here the request is higher than the tower's level: level 3 is asked for, and the skill gets
    // level 1 from the tower.
    low->ReplaceSkill(40002, 3, 0);
    EXPECT_EQ(low->GetNormalSkill()->GetSkillCfgId(), 40002);
    EXPECT_EQ(low->GetNormalSkill()->GetLevel(), 1);

    // Buffs on the maximum HP count; the registry's tick reaches the tower's own update.
    tower->GetBuffManager()->m_PropertyData.ChangeProperty(PropertyType::maxHp, 500);
    // 7500 + 15000 from strength + 500 from the buff makes 23000.
    EXPECT_EQ(tower->GetMaxHP(), 7500 + 300 * 50 + 500);
}

TEST_F(TowerTest, RegisteringTwiceIsLoggedAndGoesOn) {
    Engine::LogCapture log;
    auto* tower = MakeTower(kArrowTower, Centre());
    // MakeTower has already registered the skills through InitInstance, so this second call meets
    // occupied slots. It must log the repeat and leave the count at two instead of doubling it.
    tower->RegisterSkills();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "重复注册技能"));
    EXPECT_EQ(tower->GetSkillManager()->GetSkillCount(), 2);
}

// One placement of a hero around the tower. The offset is in millimetres from the tower's
// position, and attacked is the expected outcome after a single tick.
struct TargetCase {
    const char* name;
    VInt3 offset;
    std::int32_t group;
    bool dead;
    bool attacked;
};

class TowerTargets : public TowerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TowerTargets, AnEnemyWithinTheWarningDistanceIsAttacked) {
    const TargetCase& c = GetParam();
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + c.offset, c.group);
    if (c.dead)
        hero->ChangeHP(0);
    // The hero is in place, and dead if the case wants it, before the first update, so one tick is
    // enough for the behaviour to search, choose and start the cast.
    Tick();
    EXPECT_EQ(tower->GetDefender() == hero, c.attacked);
    EXPECT_EQ(StateOf(tower), c.attacked ? em_EntityState_Attack : em_EntityState_Idle);
    if (c.attacked) {
        EXPECT_EQ(Casting(tower)->GetSkillCfgId(), 40001);
        EXPECT_EQ(Casting(tower)->GetDefender(), hero);
        // The expected direction is the offset flattened and scaled to length 1000. For the
        // diagonal case, 5000 and -6000 have a length of about 7810, which gives about 640 and
        // -768. Height is left out of the comparison.
        VInt3 facing = c.offset;
        facing.Normal2D();
        const VInt3 forward = tower->GetForward();  // derived from the rotation: within a few thousandths
        EXPECT_NEAR(forward.x, facing.x, 3);
        EXPECT_NEAR(forward.z, facing.z, 3);
    }
}

// The warning distance is an open limit: 7999 is attacked and 8000 is not. Skill 40001 would still
// reach 8000, as the cast distance includes its end, so it is the search that leaves this hero
// out. The diagonal offset is about 7810 long and so lies inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerTargets,
    ::testing::Values(TargetCase{"PushHeroNear", VInt3(3000, 0, 0), GroupId::PushGroupId, false, true},
                      TargetCase{"JustInside", VInt3(0, 0, 7999), GroupId::PushGroupId, false, true},
                      TargetCase{"AtTheWarningDistance", VInt3(0, 0, 8000), GroupId::PushGroupId, false,
                                 false},
                      TargetCase{"Diagonal", VInt3(5000, 0, -6000), GroupId::PushGroupId, false, true},
                      TargetCase{"HeightIgnored", VInt3(7000, 3000, 0), GroupId::PushGroupId, false, true},
                      TargetCase{"Beyond", VInt3(-9000, 0, 0), GroupId::PushGroupId, false, false},
                      TargetCase{"Friend", VInt3(2000, 0, 0), GroupId::GuardGroupId, false, false},
                      TargetCase{"Wild", VInt3(2000, 0, 0), GroupId::WildGroupId, false, true},
                      TargetCase{"Dead", VInt3(2000, 0, 0), GroupId::PushGroupId, true, false}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(TowerTest, OneReadySkillMustReachTheDefender) {
    auto* tower = MakeTower(kCannonTower, Centre());  // warning 9000; 40002 reaches 9000, 40001 8000
    auto* hero = MakeHero(Centre() + VInt3(8001, 0, 0));
    // With 40002 cooling down, its reach of 9000 must not count. The hero at 8001 is within the
    // warning distance, so the refusal below comes from the reach of 40001 alone.
    tower->GetNormalSkill()->SetCooldown(battle.battleTime);  // only 40001 is ready
    EXPECT_FALSE(tower->AttackRange(hero));
    // A refused attack must not leave a defender behind.
    EXPECT_EQ(tower->GetDefender(), nullptr);
    hero->SetPosition(Centre() + VInt3(8000, 0, 0));  // its cast distance exactly
    EXPECT_TRUE(tower->AttackRange(hero));
    EXPECT_EQ(Casting(tower)->GetSkillCfgId(), 40001);
    EXPECT_EQ(tower->GetDefender(), hero);
}

TEST_F(TowerTest, NoReadySkillStartsNothingAndDrawsNothing) {
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + VInt3(2000, 0, 0));
    tower->GetNormalSkill()->SetCooldown(battle.battleTime);
    // The random source is shared, so a needless draw here would shift the results of later draws.
    // Comparing what is left before and after the call shows that none was made.
    const std::int32_t left = ZRandom::GetLeft();
    EXPECT_FALSE(tower->AttackRange(hero));
    EXPECT_EQ(ZRandom::GetLeft(), left);
    EXPECT_EQ(StateOf(tower), em_EntityState_Idle);
    EXPECT_EQ(tower->CanAttack(tower->GetNormalSkill()), AttackFailedReason::NotCoolDown);
    EXPECT_EQ(tower->CanAttack(nullptr), AttackFailedReason::UnregisterSkill);
    // The cooldown was started at the old battle time, and one second later it is over. Only the
    // clock moves, with no update in between, so readiness is worked out from battleTime.
    battle.battleTime += 1000;
    EXPECT_EQ(tower->CanAttack(tower->GetNormalSkill()), AttackFailedReason::Success);
}

// At 7500 mm both 40001 (8000) and 40002 (9000) reach, so the tower has to draw between them. The
// test predicts the draw by making it itself from the same seed, and then checks that index 0
// stands for the lower slot.
TEST_F(TowerTest, SeveralReachingSkillsAreDrawnInSlotOrder) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        auto* tower = MakeTower(kThreeSkills, Centre());
        auto* hero = MakeHero(Centre() + VInt3(0, 0, 7500));  // 40003 (7000) does not reach
        // Seeding waits until both units exist, so that nothing drawn during their set-up can
        // shift the result. The second seeding rewinds the source for the tower's own draw.
        ZRandom::Seed(seed);
        const std::int32_t index = ZRandom::Random(0, 1);
        ZRandom::Seed(seed);
        ASSERT_TRUE(tower->AttackRange(hero));
        EXPECT_EQ(Casting(tower)->GetSkillCfgId(), index == 0 ? 40001 : 40002);
        // The cell must be given up before the next round, because a cell takes one tower only and
        // the next one is placed on the same spot. Removing the hero as well keeps each round to a
        // single target.
        tower->LeaveGrid();
        battle.registry.RemovePropertyEntity(tower, true);
        battle.registry.RemovePropertyEntity(hero, true);
    }
}

TEST_F(TowerTest, OnlyTheFirstSkillCountSlotsAreLookedAt) {
    auto* tower = MakeTower(kNoNormal, Centre());  // slots 1 (40001, 8000) and 2 (40002, 9000)
    ASSERT_EQ(tower->GetSkillManager()->GetSkillCount(), 2);
    // The normal skill's id has no row, so slot 0 stays empty while the two other skills sit in
    // slots 1 and 2. With a skill count of two, the search covers slots 0 and 1. At 8500 mm slot 1
    // falls short with its 8000, and at 7000 mm it reaches.
    EXPECT_EQ(tower->GetNormalSkill(), nullptr);
    auto* hero = MakeHero(Centre() + VInt3(8500, 0, 0));
    EXPECT_FALSE(tower->AttackRange(hero));  // slot 2 reaches but is never considered
    hero->SetPosition(Centre() + VInt3(7000, 0, 0));
    EXPECT_TRUE(tower->AttackRange(hero));
    EXPECT_EQ(Casting(tower)->GetSkillCfgId(), 40001);
}

TEST_F(TowerTest, TheStaticSwitchStopsEveryGuardTowerAttack) {
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + VInt3(2000, 0, 0));
    GuardTower::OpenGuardTowerAttackRange = false;
    Tick();
    EXPECT_EQ(tower->GetDefender(), nullptr);
    // The switch is tested inside AttackRange too, so a direct call is refused just as the
    // behaviour's search is.
    EXPECT_FALSE(tower->AttackRange(hero));
    GuardTower::OpenGuardTowerAttackRange = true;
    Tick();
    EXPECT_EQ(tower->GetDefender(), hero);
}

TEST_F(TowerTest, AShotLeavesTheFirePointAndHurtsTheDefender) {
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + VInt3(0, 0, 4000));
    const std::int64_t hp = hero->GetHP();
    Tick();
    ASSERT_NE(Casting(tower), nullptr);
    EXPECT_EQ(tower->GetForward(), VInt3(0, 0, 1000));
    // The fire point is 3500 mm up and 500 mm ahead of the tower. As the tower faces along
    // positive z, the offset in the world equals the local one checked below.
    EXPECT_EQ(Casting(tower)->GetCasterPos(), Centre() + VInt3(0, 3500, 500));  // ahead of the tower's face
    EXPECT_EQ(Casting(tower)->GetAttacker(), tower);
    EXPECT_EQ(tower->GetFirePointLocal(), VInt3(0, 3500, 500));
    EXPECT_FALSE(Casting(tower)->GetIsDirCast());
    // The shot needs time to fly, so the loop waits for the first loss of HP, for at most 100
    // ticks or 4 seconds.
    for (std::int32_t tick = 0; tick < 100 && hero->GetHP() == hp; ++tick) Tick();
    EXPECT_LT(hero->GetHP(), hp);
    // The normal attack cools down as its cast ends, so the behaviour shoots again at once; without it the
    // finished skill hands the tower back to Idle.
    tower->SetEnableAI(false);
    bool backToIdle = false;
    for (std::int32_t tick = 0; tick < 100 && !backToIdle; ++tick) {
        Tick();
        backToIdle = Casting(tower) == nullptr && StateOf(tower) == em_EntityState_Idle;
    }
    EXPECT_TRUE(backToIdle);  // the finished skill hands the tower back to Idle
}

TEST_F(TowerTest, CastsBySlotAndDirectionAimAsTold) {
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + VInt3(-3000, 0, 0));
    // The defender is found by the id passed in, while the direction turns the tower.
    tower->Attack(0, VInt3(-1000, 0, 0), hero->GetPosition(), hero->GetId());
    Skill* skill = Casting(tower);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->GetDefender(), hero);
    EXPECT_EQ(tower->GetForward(), VInt3(-1000, 0, 0));
    EXPECT_FALSE(skill->IsCooldown());
    tower->AttackFinish(AttackFinishReason::Break);
    EXPECT_EQ(Casting(tower), nullptr);
    EXPECT_EQ(StateOf(tower), em_EntityState_Idle);

    // Lets the cooldown of the first cast run out, so that slot 0 can be used again.
    battle.battleTime += 2000;
    // A cast by direction has no defender, so its aim point is worked out from the caster: the
    // direction of -1000 along z is stretched to the reach of 8000 mm.
    tower->AttackDir(0, VInt3(0, 0, -1000));
    skill = Casting(tower);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->GetIsDirCast());
    EXPECT_EQ(skill->GetDefender(), nullptr);
    EXPECT_EQ(skill->GetSkillPos(), Centre() + VInt3(0, 0, -8000));  // along the direction to its reach
    tower->AttackFinish(AttackFinishReason::Success);
    EXPECT_EQ(Casting(tower), nullptr);

    tower->Attack(5, VInt3(1000, 0, 0), hero->GetPosition(), hero->GetId());  // an empty slot
    EXPECT_EQ(Casting(tower), nullptr);
}

TEST_F(TowerTest, AModelWithoutHeightsFiresFromHalfAMetreWhenAskedForTheWorldPointFirst) {
    auto* first = MakeTower(kLowModel, Centre());
    // The order of these calls is the point of the test. Asking for the world point first stores
    // the default height of 500, and the local call then returns it. The second tower asks in the
    // other order and keeps zero for both, so the stored value belongs to the tower and not to the
    // model they share.
    EXPECT_EQ(first->GetFirePoint(), Centre() + VInt3(0, 500, 0));
    EXPECT_EQ(first->GetFirePointLocal(), VInt3(0, 500, 0));
    EXPECT_EQ(first->GetHitPoint(), Centre());
    auto* second = MakeTower(kLowModel, Centre() + VInt3(3000, 0, 0));
    EXPECT_EQ(second->GetFirePointLocal(), VInt3::zero);  // the shared cache keeps what ran first
    EXPECT_EQ(second->GetFirePoint(), second->GetPosition());
}

TEST_F(TowerTest, ATargetThatDiesOrLeavesIsLetGo) {
    auto* tower = MakeTower(kArrowTower, Centre());
    auto* hero = MakeHero(Centre() + VInt3(3000, 0, 0));
    Tick();
    ASSERT_EQ(tower->GetDefender(), hero);
    // Set by hand, so that the test can see the dead hero dropped from both references the tower
    // keeps.
    tower->SetAttackMe(hero);
    hero->ChangeHP(0);
    Tick();
    EXPECT_EQ(tower->GetDefender(), nullptr);
    EXPECT_EQ(tower->GetAttackMe(), nullptr);

    // A defender that walks out of reach is shot no more; a nearer enemy is taken instead.
    auto* runner = MakeHero(Centre() + VInt3(0, 0, 3000));
    // The tower may still be busy with its last cast or waiting for its cooldown, so it gets up to
    // 60 ticks, 2.4 seconds, to turn to the new hero.
    for (std::int32_t tick = 0; tick < 60 && tower->GetDefender() != runner; ++tick) Tick();
    ASSERT_EQ(tower->GetDefender(), runner);
    runner->SetPosition(Centre() + VInt3(0, 0, 12000));
    auto* other = MakeHero(Centre() + VInt3(-2000, 0, 0));
    for (std::int32_t tick = 0; tick < 60 && tower->GetDefender() != other; ++tick) Tick();
    EXPECT_EQ(tower->GetDefender(), other);
    // Between two shots there is no current skill, and the check then passes by itself. If a cast
    // is running, it must aim at the new defender.
    EXPECT_EQ(Casting(tower) ? Casting(tower)->GetDefender() : other, other);
}

TEST_F(TowerTest, DeathSharesExperienceRaisesTheNoticesAndEmptiesTheCell) {
    std::vector<std::int32_t> deadTowers;
    hub->OnChessTowerDead.Add(
        MulticastEvent<std::int32_t>::MakeHandler([&](std::int32_t id) { deadTowers.push_back(id); }));
    std::vector<Entity*> removedMarkers;
    events->RemoveMiniMap.AddFunction([&](Entity* ent) { removedMarkers.push_back(ent); });

    auto* tower = MakeTower(kArrowTower, Centre());
    // Without its behaviour the tower does not shoot, so the heroes' state changes through the
    // tower's death alone.
    tower->SetEnableAI(false);
    auto* near = MakeHero(Centre() + VInt3(4000, 0, 4000));
    auto* far = MakeHero(Centre() + VInt3(9000, 0, 0));
    auto* friendly = MakeHero(Centre() + VInt3(2000, 0, 0), GroupId::GuardGroupId);
    const std::int32_t id = tower->GetId();
    ASSERT_EQ(battle.grid.GetMapStaticUnit(20, 20), id);

    tower->ChangeHP(0);
    EXPECT_EQ(removedMarkers, (std::vector<Entity*>{tower}));
    EXPECT_EQ(StateOf(tower), em_EntityState_Dead);
    EXPECT_TRUE(tower->IsDead());
    EXPECT_EQ(deadTowers, (std::vector<std::int32_t>{id}));
    // A new hero has level 1 and no experience, a sum of 1. Adding the level keeps the check true
    // even if the gain is used up by a level-up.
    EXPECT_GT(near->GetExp() + near->GetLevel(), 1);  // the level row gives 200 + 80 x level
    EXPECT_EQ(far->GetExp(), 0);
    EXPECT_EQ(far->GetLevel(), 1);
    EXPECT_EQ(friendly->GetExp(), 0);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(20, 20), 0);
    EXPECT_EQ(tower->GetGridX(), kNoneId);
    EXPECT_EQ(Render(tower).m_Animation, "dead");

    tower->ChangeHP(0);  // already dead: no second notice
    EXPECT_EQ(deadTowers.size(), 1u);

    // The dead tower stays for 2000 ms, which is 50 ticks of 40. It is checked before each of
    // them, so it must survive 49 and be gone after the last.
    for (std::int32_t t = 0; t < 2000; t += 40) {
        ASSERT_FALSE(tower->IsDestroy()) << t;
        Tick();
    }
    EXPECT_TRUE(tower->IsDestroy());
    EXPECT_EQ(battle.registry.GetEntity(id), nullptr);
}

TEST_F(TowerTest, LeavingTheGridFreesOnlyWhatTheTowerHolds) {
    Engine::LogCapture log;
    auto* first = MakeTower(kArrowTower, Centre());
    // The shift of 100 mm stays within the cell of 1000 mm. The first tower keeps the mark and the
    // second only remembers the coordinates, so the two must be told apart by id when one leaves.
    auto* second = MakeTower(kArrowTower, Centre() + VInt3(100, 0, 100));  // the same cell
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "存在两个静态建筑或者防御塔需要占用同一个格子"), 1);
    EXPECT_TRUE(first->IsRegisteredInCell());
    EXPECT_FALSE(second->IsRegisteredInCell());
    EXPECT_EQ(second->GetGridX(), 20);  // held, though not listed in it

    second->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(20, 20), first->GetId());
    EXPECT_EQ(battle.grid.GetEntity(20, 20)->GetEntities(), (std::vector<IEntity*>{first}));
    EXPECT_EQ(second->GetGridX(), kNoneId);

    // The second tower dying there leaves the first one's mark in place too.
    second->SetPosition(Centre() + VInt3(200, 0, 0));
    second->ChangeHP(0);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(20, 20), first->GetId());

    first->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(20, 20), 0);
    EXPECT_FALSE(first->IsRegisteredInCell());
    // One cell width further along x, so the tower is marked in cell 21 and listed there again.
    first->SetPosition(Centre() + VInt3(1000, 0, 0));
    EXPECT_EQ(battle.grid.GetMapStaticUnit(21, 20), first->GetId());
    EXPECT_TRUE(first->IsRegisteredInCell());
}

TEST_F(TowerTest, WithoutAGridTheTowerHoldsNoCell) {
    auto* tower = MakeTower(kArrowTower, Centre());
    // With no running battle there is no grid to ask, so the move below leaves the stored cell at
    // 20, and LeaveGrid clears only the tower's own coordinates.
    IBattle::SetRunning(nullptr);
    tower->SetPosition(Centre() + VInt3(3000, 0, 0));
    EXPECT_EQ(tower->GetGridX(), 20);
    tower->LeaveGrid();
    EXPECT_EQ(tower->GetGridX(), kNoneId);
    // The battle has to be running again before the fixture ends it.
    IBattle::SetRunning(&battle);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(20, 20), tower->GetId());  // untouched without a grid
}

}  // namespace
