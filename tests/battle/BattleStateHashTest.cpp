/*
 * Holds the battle state hash to two promises: reading it twice gives the same value, and changing
 * a hashed value gives another. Each of the two large tests walks a table of named lambdas,
 * hashing twice, applying the change and hashing again. Nothing is undone between rows, so a row
 * starts from what the rows before it left, and some depend on that. The hash takes only a time as
 * its argument; it finds the battle through the running battle and also reads the global random
 * generator. The last test takes the battle away to show what remains.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UnitsFixture.h"
#include "battle/units/AI.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/Tower.h"
#include "battle/units/buffs/Buff.h"
#include "battle/units/skills/DamageCal.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

// A small battle with two monsters, an item and an effect object, for the values that the basic
// hash test changes one by one.
class BattleStateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntityFactory::Install();
        // The generator counts in the hash and is global, so it gets a known state instead of the
        // one the previous test left.
        ZRandom::Seed(5u);
        unit = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(1500, 0, 1500));
        other = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(3500, 0, 1500), 1);
        // Making an object and entering it are two steps: NewItem returns it, and AddItem puts it
        // into the registry. The effect object below follows the same pattern, and neither is
        // given an id here.
        item = static_cast<PickableItem*>(battle.registry.NewItem(em_EntityType_Item));
        battle.registry.AddItem(item);
        effect =
            static_cast<PlayableEffectObj*>(battle.registry.NewEffObject(emEffType::em_EntityType_Effect));
        battle.registry.AddEffObject(effect);
    }
    TestBattle battle{8, 8};
    // Plain pointers to objects held through the registry; the fixture does not delete them
    // itself.
    PushMonster* unit = nullptr;
    PushMonster* other = nullptr;
    PickableItem* item = nullptr;
    PlayableEffectObj* effect = nullptr;
};

// Covers the values by which two runs of a battle are told apart first: identity, place, health,
// state, target, the generator, the time and the order of the registry.
TEST_F(BattleStateHashTest, EveryHashedValueChangesTheHash) {
    struct Case {
        // Names the row in a failure message, since the rows share the same two assertions.
        const char* what;
        std::function<void()> change;
        // Time for the hash after the change only. The hash before it is taken at 40, so the
        // default leaves the lambda as the sole difference, while the "time" row has an empty
        // lambda and passes 80.
        std::int32_t time = 40;
    };
    // Changes are as small as the value allows where that matters: the position row moves the unit
    // by 1 mm, from 1500 to 1501. Since the rows add up, a new row has to set a value that differs
    // from what the rows above have left behind, or its hash will not change.
    const Case cases[] = {
        {"id", [this] { unit->SetId(99); }},
        {"kind", [this] { unit->SetObjectType(em_EntityType_WildMonster); }},
        {"group", [this] { unit->SetGroup(2); }},
        {"position", [this] { unit->SetPosition(VInt3(1501, 0, 1500)); }},
        {"facing", [this] { unit->SetForward(VInt3(0, 0, -1000)); }},
        {"hp", [this] { unit->SetHpRuntime(99); }},
        {"state", [this] { unit->GetStateManager()->ChangeState(em_EntityState_Attack); }},
        {"target", [this] { unit->SetDefender(other); }},
        {"item position", [this] { item->SetPosition(VInt3(500, 0, 700)); }},
        {"item group", [this] { item->SetGroup(1); }},
        {"effect position", [this] { effect->SetPosition(VInt3(900, 0, 100)); }},
        {"effect facing", [this] { effect->SetForward(VInt3(1000, 0, 0)); }},
        {"effect group", [this] { effect->SetGroup(1); }},
        {"generator", [] { ZRandom::Random(); }},
        {"time", [] {}, 80},
        {"registry order",
         [this] {
             // The object has to survive its removal, as the next line enters it again. It now
             // stands behind the other monster, so the contents are equal and only the order
             // differs.
             battle.registry.RemovePropertyEntity(unit, false);
             battle.registry.AddPropertyEntity(unit);
         }},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because the row before has already changed the battle.
        const std::uint64_t before = ComputeBattleStateHash(40);
        EXPECT_EQ(ComputeBattleStateHash(40), before) << c.what;  // reading changes nothing
        c.change();
        // A failure here means that the named value no longer reaches the hash, so two battles
        // differing in it alone would look equal.
        EXPECT_NE(ComputeBattleStateHash(c.time), before) << c.what;
    }
}

// Test classes that open the protected fields the hash reads and no public operation sets directly.
class ProbeMonster : public PushMonster {
public:
    using PushMonster::m_BackRange, PushMonster::m_CurrentSkill, PushMonster::m_Enemy, PushMonster::m_Exp,
        PushMonster::m_GridX, PushMonster::m_GridY, PushMonster::m_IsBackHome,
        PushMonster::m_IsMoveSamePosition, PushMonster::m_LastDefenderPositon,
        PushMonster::m_LastMovePosition, PushMonster::m_NormalSkill, PushMonster::m_BuffManager;
};
// The using-declaration only widens access. The class adds no data, so the hash meets the same
// fields as in a plain skill. The level, cooldown and targets have public setters and are not
// listed.
class ProbeSkill : public Skill {
public:
    using Skill::m_IsInComb, Skill::m_SkillBean, Skill::m_Values;
};
class ProbeBuff : public Buff {
public:
    // Gives the buff an empty row of its own, so that m_Bean is never null although no table is
    // loaded for it.
    ProbeBuff() { m_Bean = std::make_shared<t_buff>(); }
    // Replaces the start of a real buff: it notes the target, returns 0 and does not call the base
    // class, so adding the buff brings none of the base class's own work into the test.
    std::int32_t AddBuff(Entity* target) override {
        m_TargetEnt = target;
        return 0;
    }
    using Buff::m_AddTime, Buff::m_BuffClassId, Buff::m_EndTime, Buff::m_PassedTime, Buff::m_TemplateId;
};
// Opens the cell and the registered flag, so that a row can change them without moving the tower
// or touching the grid.
class ProbeTower : public GuardTower {
public:
    using GuardTower::m_GridX, GuardTower::m_RegisteredInCell;
};
// Lists only what is closed in PushCamp. Other camp fields that the table sets, such as
// m_LastSpawTime and m_MonsterPoint, are reachable without it.
class ProbeCamp : public PushCamp {
public:
    using PushCamp::m_ActiveCooldownStartTime, PushCamp::m_ActiveCooldownTime, PushCamp::m_BuildState,
        PushCamp::m_InActiveStartTime, PushCamp::m_InActiveTime, PushCamp::m_GridY;
};
// One field is enough: the table sets the well's map row and kind directly.
class ProbeWell : public SealEvilWell {
public:
    using SealEvilWell::m_LastAddExpTime;
};

/// One object of every class with state of its own, each with a skill or a buff where it keeps them.
class StatePartsHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntityFactory::Install();
        ZRandom::Seed(5u);
        // The last argument hands Spawn a finished probe object. One made by the factory would be
        // a plain monster, and treating it as a probe would be invalid.
        monster =
            Spawn<ProbeMonster>(battle, em_EntityType_PushMonster, VInt3(1500, 0, 1500), 0, new ProbeMonster);
        monster->m_NormalSkill = std::make_unique<ProbeSkill>();
        // The skill is assigned directly to the monster's field, so its registration with the
        // owner, in slot 0, has to be made by hand.
        monster->m_NormalSkill->OnSkillRegister(monster, 0);
        auto buff = std::make_unique<ProbeBuff>();
        // The pointer is taken before the move, which leaves the local unique_ptr empty. The buff
        // manager owns the object from then on, and the pointer is good as long as it keeps the
        // buff.
        monsterBuff = buff.get();
        monster->m_BuffManager.AddBuff(std::move(buff));
        hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(2500, 0, 2500));
        auto skill = std::make_unique<ProbeSkill>();
        // Same pattern as for the buff: the skill manager takes ownership, and the table reaches
        // the skill through this pointer.
        heroSkill = skill.get();
        hero->GetSkillManager()->RegisterSkill(std::move(skill), hero, 0);
        tower = Spawn<ProbeTower>(battle, em_EntityType_GuardTower, VInt3(4500, 0, 1500), 1, new ProbeTower);
        camp = Building<ProbeCamp>(em_EntityType_PushCamp, VInt3(5500, 0, 5500), new ProbeCamp);
        well = Building<ProbeWell>(em_EntityType_Well, VInt3(1500, 0, 5500), new ProbeWell);
        masterWell = Building<MasterSealEvilWell>(em_EntityType_MasterWell, VInt3(3500, 0, 6500));
        mainWell = Building<MasterMainSealEvilWell>(em_EntityType_MasterMainWell, VInt3(6500, 0, 3500));
        item = static_cast<PickableItem*>(battle.registry.NewItem(em_EntityType_Item));
        battle.registry.AddItem(item);
        // A bullet and a trigger are both made as effect objects; the enum value passed decides
        // the class, and the cast has to agree with it.
        bullet = static_cast<BulletObj*>(battle.registry.NewEffObject(emEffType::em_EntityType_Bullet));
        battle.registry.AddEffObject(bullet);
        trigger = static_cast<TriggerObj*>(battle.registry.NewEffObject(emEffType::em_EntityType_TriggerObj));
        battle.registry.AddEffObject(trigger);
    }
    // Both values are static and outlive the fixture. Rows of the table switch them on, and
    // without the reset later tests in the same process would run without damage and with skill
    // points.
    void TearDown() override {
        DamageCal::NoHurt = false;
        SkillManager::SetHasSkillPoint(false);
    }
    template <typename T>
    T* Building(emEntityType type, const VInt3& position, T* given = nullptr) {
        T* building = given != nullptr ? given : static_cast<T*>(battle.registry.NewCreature(type));
        building->SetObjectType(type);
        building->SetId(battle.registry.AssignClientId());
        building->SetBean(UnitsTest::BuildingRow(1000));
        building->SetPosition(position);
        battle.registry.AddPropertyEntity(building);
        return building;
    }
    // The cast holds because SetUp puts a ProbeSkill there; a test that replaces m_NormalSkill
    // with another class must not use this.
    ProbeSkill& MonsterSkill() { return static_cast<ProbeSkill&>(*monster->m_NormalSkill); }

    // Declared first, so it exists before SetUp fills it. The pointers below lead into this battle
    // and mean nothing once it is gone.
    TestBattle battle{8, 8};
    ProbeMonster* monster = nullptr;
    ProbeBuff* monsterBuff = nullptr;
    PushHero* hero = nullptr;
    ProbeSkill* heroSkill = nullptr;
    ProbeTower* tower = nullptr;
    ProbeCamp* camp = nullptr;
    ProbeWell* well = nullptr;
    MasterSealEvilWell* masterWell = nullptr;
    MasterMainSealEvilWell* mainWell = nullptr;
    PickableItem* item = nullptr;
    BulletObj* bullet = nullptr;
    TriggerObj* trigger = nullptr;
};

// Covers the state of the separate classes and of their parts, such as skills, buffs, the bag and
// the AI. No update runs in between, so what moves the hash is the row's own change.
TEST_F(StatePartsHashTest, EveryFieldOfEveryPartChangesTheHash) {
    // Order matters, as some rows come in pairs. The armor rows set 9 with 0 and then 9 with 2, so
    // the second changes only the part per level. The first bag row adds item 3001 and the second,
    // the same call again, raises its count. The AI rows go from no behaviour to standing and then
    // to wandering. The two bullet rows keep the attacker's id and change its group from 0 to 1. A
    // buff amount of 0 must count as well: an entry present with 0 differs from no entry.
    const std::pair<const char*, std::function<void()>> cases[] = {
        // Every entity.
        {"experience", [this] { monster->m_Exp = 7; }},
        {"AI wait", [this] { monster->SetWaitAITime(1234); }},
        {"visibility", [this] { monster->SetVisiable(false); }},
        {"revivable", [this] { monster->SetCanAlive(true); }},
        {"scale", [this] { monster->SetScale(VInt3(2000, 1000, 1000)); }},
        // Every unit.
        {"attacker", [this] { monster->SetAttackMe(hero); }},
        {"self-destruct", [this] { monster->SetWillDeadTime(3000); }},
        {"level", [this] { monster->_SetLevel(4); }},
        {"warning distance", [this] { monster->SetWarningDist(2500); }},
        {"revival time", [this] { monster->SetAliveTime(9000); }},
        {"AI pause", [this] { monster->SetPauseAIDuringTime(100); }},
        {"AI enabled", [this] { monster->SetEnableAI(true); }},
        {"AI recovery", [this] { monster->SetAutoRecAI(false); }},
        {"extra maximum HP", [this] { monster->SetExtraMaxHP(50); }},
        {"extra attack", [this] { monster->_SetExtraAtk(30); }},
        {"base armor", [this] { monster->SetBaseProperty(PropertyType::base_armor, 9, 0); }},
        {"armor per level", [this] { monster->SetBaseProperty(PropertyType::base_armor, 9, 2); }},
        {"base strength", [this] { monster->SetBaseProperty(PropertyType::base_strength, 5, 0); }},
        {"AI slot",
         [this] { monster->UseAI(AICreator::CreateAI(static_cast<std::int32_t>(AIEnum::AIStand))); }},
        {"AI kind",
         [this] { monster->UseAI(AICreator::CreateAI(static_cast<std::int32_t>(AIEnum::AIWander))); }},
        // Walking units.
        {"move speed", [this] { monster->SetMoveSpeed(1234); }},
        {"turn speed", [this] { monster->SetAngularSpeed(99); }},
        {"grid cell", [this] { monster->m_GridX = 3; }},
        {"grid row", [this] { monster->m_GridY = 4; }},
        {"same-position walk", [this] { monster->m_IsMoveSamePosition = true; }},
        {"last move point", [this] { monster->m_LastMovePosition = VInt3(1, 2, 3); }},
        {"last defender point", [this] { monster->m_LastDefenderPositon = VInt3(4, 5, 6); }},
        {"waypoints",
         [this] {
             // A single point is enough, since the unit never walks: the stored route itself has
             // to show in the hash.
             monster->GetPathMoveAgent()->SetWaypoints(
                 std::make_shared<std::vector<VInt3>>(std::vector<VInt3>{VInt3(2000, 0, 2000)}), 0);
         }},
        {"buff template", [this] { monsterBuff->m_TemplateId = 11; }},
        {"buff class", [this] { monsterBuff->m_BuffClassId = 1003; }},
        {"buff start", [this] { monsterBuff->m_AddTime = 80; }},
        {"buff end", [this] { monsterBuff->m_EndTime = 5000; }},
        {"buff elapsed", [this] { monsterBuff->m_PassedTime = 40; }},
        {"buff instance", [this] { monster->m_BuffManager.AddBuff(std::make_unique<ProbeBuff>()); }},
        {"buff amounts",
         [this] { monster->m_BuffManager.m_PropertyData.ChangeProperty(PropertyType::armor, 3); }},
        {"buff amount of zero",
         [this] { monster->m_BuffManager.m_PropertyData.ChangeProperty(PropertyType::agile, 0); }},
        {"buff amount of another id",
         [this] { monster->m_BuffManager.m_PropertyData.ChangeProperty(static_cast<PropertyType>(40), 1); }},
        // Monsters and their skill.
        {"leash", [this] { monster->m_BackRange = 100; }},
        {"born point", [this] { monster->SetBornPosition(VInt3(10, 0, 10)); }},
        {"going home", [this] { monster->m_IsBackHome = true; }},
        {"aggressive", [this] { monster->SetAggressive(true); }},
        {"enemy", [this] { monster->m_Enemy = hero; }},
        {"current skill", [this] { monster->m_CurrentSkill = monster->m_NormalSkill.get(); }},
        {"skill level", [this] { MonsterSkill().SetLevel(3); }},
        {"cooldown stamp", [this] { MonsterSkill().SetCooldown(440); }},
        {"cast stage", [this] { MonsterSkill().m_Values.m_CastStatus = SkillCastStatus::cast_point; }},
        {"cast start", [this] { MonsterSkill().m_Values.m_CastStartTime = 120; }},
        {"action stage", [this] { MonsterSkill().m_Values.m_ActionStageIndex = 1; }},
        {"action in combo", [this] { MonsterSkill().m_Values.m_ActionCombIndex = 2; }},
        {"in combo", [this] { MonsterSkill().m_IsInComb = true; }},
        {"attack speed", [this] { MonsterSkill().m_Values.m_AttackSpeed = 1500; }},
        {"skill slot", [this] { MonsterSkill().m_Values.m_Slot = 2; }},
        {"skill attacker", [this] { MonsterSkill().m_Values.m_AttackerId = hero->GetId(); }},
        {"skill attacker group", [this] { MonsterSkill().m_Values.m_AttackerGroup = 7; }},
        {"skill defender", [this] { MonsterSkill().SetDefender(hero); }},
        {"skill attack", [this] { MonsterSkill().SetAtk(std::int64_t{77}); }},
        {"directional cast", [this] { MonsterSkill().SetIsDirCast(true); }},
        {"skill direction", [this] { MonsterSkill().SetSkillDir(VInt3(0, 0, 1000)); }},
        {"skill point", [this] { MonsterSkill().SetSkillPos(VInt3(7, 0, 7)); }},
        {"caster point", [this] { MonsterSkill().SetCasterPos(VInt3(8, 0, 8)); }},
        {"skill row",
         [this] {
             // Swaps the whole row for a new one instead of writing into the present one, which
             // could be shared. Only its id is set, to 5.
             auto row = std::make_shared<t_skillBean>();
             row->t_id = 5;
             MonsterSkill().m_SkillBean = row;
         }},
        {"soldier's camp", [this] { monster->SetCamp(camp); }},
        {"soldier's tower", [this] { monster->SetCurrentTower(tower); }},
        {"soldier's well", [this] { monster->SetMainWell(well); }},
        // Heroes.
        {"money", [this] { hero->SetMoney(120); }},
        {"player", [this] { hero->SetBattlePlayerId(1001); }},
        {"hero born point", [this] { hero->SetBornPosition(VInt3(5, 0, 5)); }},
        {"silence", [this] { hero->SetInSilence(true); }},
        {"bag", [this] { EXPECT_TRUE(hero->GetHeroBag().AddEquip(0, 3001, 1)); }},
        {"bag count", [this] { EXPECT_TRUE(hero->GetHeroBag().AddEquip(0, 3001, 1)); }},
        {"bonus card", [this] { hero->GetThreeOnePropertyData()->ChangeProperty(PropertyType::baoji, 5); }},
        {"skill points switch", [] { SkillManager::SetHasSkillPoint(true); }},  // points count only with it
        {"skill points", [this] { hero->SetSkillLevelUpPoint(2); }},
        {"hero cast", [this] { hero->GetSkillManager()->EnterSkill(heroSkill); }},
        {"hero cooldown", [this] { heroSkill->SetCooldown(880); }},
        {"seat well", [this] { hero->SetSeatWell(well); }},
        // Towers.
        {"tower map row", [this] { tower->SetMapConfigId(12); }},
        {"tower turn speed", [this] { tower->SetAngularSpeed(10); }},
        {"tower cell", [this] { tower->m_GridX = 6; }},
        {"tower registered", [this] { tower->m_RegisteredInCell = !tower->m_RegisteredInCell; }},
        {"tower skill points", [this] { tower->GetSkillManager()->SetLevelUpPoint(1); }},
        // Buildings, camps and wells.
        {"build state", [this] { camp->m_BuildState = BuildActiveState::InActive; }},
        {"active cooldown", [this] { camp->m_ActiveCooldownTime = 1; }},
        {"active cooldown start", [this] { camp->m_ActiveCooldownStartTime = 2; }},
        {"active start", [this] { camp->m_InActiveStartTime = 3; }},
        {"active time", [this] { camp->m_InActiveTime = 4; }},
        {"building row", [this] { camp->m_GridY = 2; }},
        {"camp wave time", [this] { camp->m_LastSpawTime = 440; }},
        {"camp well", [this] { camp->SetMainWell(well); }},
        {"camp soldier point", [this] { camp->m_MonsterPoint = VInt3(1, 0, 1); }},
        {"camp hero point", [this] { camp->m_HeroPoint = VInt3(2, 0, 2); }},
        {"well map row", [this] { well->m_MapConfigId = 3; }},
        {"well kind", [this] { well->m_WellType = WellType::MainWell; }},
        {"well experience time", [this] { well->m_LastAddExpTime = 4000; }},
        {"master well unseal time", [this] { masterWell->m_AutoUnsealTime = 1; }},
        {"master well wave size", [this] { masterWell->m_PerSpawMonsterCount = 2; }},
        {"master well interval", [this] { masterWell->m_SpawerInterval = 3; }},
        {"main well boss point", [this] { mainWell->m_MonsterPoint = VInt3(3, 0, 3); }},
        {"main well boss", [this] { mainWell->m_BossHeroCfgId = 4; }},
        {"main well boss level", [this] { mainWell->m_BossLevel = 5; }},
        {"main well unseal time", [this] { mainWell->m_AutoUnsealTime = 6; }},
        // Items.
        {"item row", [this] { item->SetItemCfgId(3001); }},
        {"item count", [this] { item->SetItemCount(2); }},
        {"item owner", [this] { item->SetOwnerId(hero->GetId()); }},
        // Effect objects and bullets.
        {"effect hide time", [this] { bullet->SetHideTime(10); }},
        {"effect duration", [this] { bullet->SetDuringTime(20); }},
        {"effect removal", [this] { bullet->SetAutoDel(PlayableEffectDelType::Pool); }},
        {"effect pooled", [this] { bullet->SetPooled(true); }},
        {"bullet attacker", [this] { bullet->SetAttacker(monster->GetId(), 0); }},
        {"bullet group", [this] { bullet->SetAttacker(monster->GetId(), 1); }},
        {"bullet target", [this] { bullet->SetDefender(hero); }},
        {"bullet aim", [this] { bullet->SetDefenderPos(VInt3(9, 0, 9)); }},
        {"bullet damage", [this] { bullet->GetHurtInfo()->m_Hurt = 48; }},
        {"bullet critical", [this] { bullet->GetHurtInfo()->m_Baoji = 1500; }},
        {"trigger attacker", [this] { trigger->SetAttacker(hero->GetId()); }},
        {"trigger enemies", [this] { trigger->SetEnemyGroup(1); }},
        {"trigger buff", [this] { trigger->GetHurtInfo()->m_BuffCfgId = 2; }},
        // The battle.
        {"id counter", [this] { battle.registry.AssignClientId(); }},
        {"no hurt", [] { DamageCal::NoHurt = true; }},
    };
    // Time stays at 40 for the three hashes of a row, so unlike in the basic test no row can pass
    // through the time.
    for (const auto& [what, change] : cases) {
        const std::uint64_t before = ComputeBattleStateHash(40);
        // Guards against a hash that alters what it reads, for instance by drawing from the
        // generator or filling a cache that it hashes itself.
        EXPECT_EQ(ComputeBattleStateHash(40), before) << what;
        change();
        EXPECT_NE(ComputeBattleStateHash(40), before) << what;
    }
}

// Without a running battle the hash still has to work and must not touch a null battle.
TEST_F(BattleStateHashTest, OutsideABattleOnlyTimeAndGeneratorCount) {
    // Taken at the same time and generator state as the next hash, so that the battle alone makes
    // the difference.
    const std::uint64_t inBattle = ComputeBattleStateHash(0);
    IBattle::SetRunning(nullptr);
    const std::uint64_t outside = ComputeBattleStateHash(0);
    EXPECT_NE(outside, inBattle);
    EXPECT_NE(ComputeBattleStateHash(40), outside);
    // One draw moves the generator on. The hash below goes back to time 0, so the draw is the only
    // thing that sets it apart from the earlier value.
    ZRandom::Random();
    EXPECT_NE(ComputeBattleStateHash(0), outside);
    // The fixture's battle is still alive and is destroyed after the test, so it is made the
    // running one again.
    IBattle::SetRunning(&battle);
}

}  // namespace
