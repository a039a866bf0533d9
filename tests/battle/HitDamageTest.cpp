// Hit resolution and damage: the critical roll, armour and spell-resistance reduction, HP clamping, numbers,
// control effects, the dodge roll of direct hits and the area shapes.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/States.h"
#include "battle/units/skills/DamageCal.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Checks how a hit becomes lost hit points, partly by handing a HurtInfo straight to
// DamageCal::Cal and partly by letting a caster Attack and the skill work out its hurt. The skill
// calls add the dodge roll and the search for units in the area. Results are read from the unit's
// HP, its events and the numbers kept by its recording render object. ZRandom is shared with the
// code under test, so tests that depend on a roll seed it first.
class HitDamageTest : public ::testing::Test {
protected:
    // Skill 1 deals 333, skill 2 nothing, and skill 3 repeats 100 through a keep phase. Their
    // common action reaches its cast point at frame 3 of 30 a second, which is 100 ms.
    HitDamageTest()
        : tables({{"t_actionBean",
                   {{{"t_id", "a"},
                     {"t_ac_name", "a"},
                     {"t_ac_cast_point", "3"},
                     {"t_ac_finish", "6"},
                     {"t_frame_rate", "30"}}}},
                  {"t_skillBean",
                   {{{"t_id", "1"},
                     {"t_class_Id", "1001"},
                     {"t_action", "a"},
                     {"t_base_atk", "333"},
                     {"t_aoe_hurt", "1"},
                     {"t_aoe_hurt_percent", "500"},
                     {"t_hurt_param_type", "0"},
                     {"t_hurt_param0", "1000"},
                     {"t_hurt_type", "2"}},
                    {{"t_id", "2"}, {"t_class_Id", "1001"}, {"t_action", "a"}, {"t_base_atk", "0"}},
                    {{"t_id", "3"},
                     {"t_class_Id", "1001"},
                     {"t_action", "a"},
                     {"t_base_atk", "100"},
                     {"t_aoe_hurt", "1"},
                     {"t_aoe_hurt_percent", "1000"},
                     {"t_hurt_param_type", "2"},
                     {"t_hurt_param0", "1000"},
                     {"t_hurt_type", "2"},
                     {"t_keep_time", "300"},
                     {"t_hurt_interval", "100"}}}}}) {
        EntityFactory::Install();
    }

    // The units update before the clock moves, so the fourth tick from time 0 runs at 120, the
    // first step past the 100 ms cast point.
    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }

    static const RecordingRenderObject& Render(const Entity* unit) {
        return *static_cast<const RecordingRenderObject*>(unit->GetRender());
    }

    UnitsTest::SkillTables tables;
    SpaceTest::TestBattle battle{16, 16};
    Engine::LogCapture log;
};

// The expected losses fit a reduction of 1000 * value / (value + 602) per mille, whose share of
// the hurt is truncated before it is taken off. Armour 200 gives 249, 100 * 249 / 1000 gives 24,
// and 76 HP are lost. MagAtk passes armour untouched, and PureAtk ignores both values.
TEST_F(HitDamageTest, DamageByHurtTypeAndResistance) {
    struct Case {
        std::int64_t hurt;
        HurtType type;
        std::int64_t armor;
        std::int64_t spell;
        std::int64_t hpLost;
    };
    // A type outside the three named ones costs no HP. HP stays between 0 and the maximum of 1000:
    // from 800, a hurt of 5000 takes 800, and a hurt of -300 gives back only 200.
    const std::vector<Case> cases = {
        {100, HurtType::PhyAtk, 200, 0, 76},     {100, HurtType::PhyAtk, 602, 0, 50},
        {1000, HurtType::MagAtk, 900, 0, 1000},  {100, HurtType::MagAtk, 0, 602, 50},
        {100, HurtType::PureAtk, 602, 602, 100}, {100, static_cast<HurtType>(3), 0, 0, 0},
        {5000, HurtType::PureAtk, 0, 0, 1000},   {-300, HurtType::PureAtk, 0, 0, -200},
    };
    for (const Case& c : cases) {
        auto* defender = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 1);
        defender->SetHpRuntime(800);
        defender->SetArmorValue(c.armor);
        defender->SetSpellResistanceValue(c.spell);
        HurtInfo info;
        info.m_Hurt = c.hurt;
        info.m_HurtType = c.type;
        DamageCal::Cal(info, defender);
        EXPECT_EQ(800 - defender->GetHP(), std::min<std::int64_t>(c.hpLost, 800)) << c.hurt;
        ASSERT_EQ(Render(defender).m_Numbers.size(), 1u);
        const auto& [kind, amount, size] = Render(defender).m_Numbers.front();
        // A hurt below 1 shows as the HP it gives back; the presentation makes the text.
        EXPECT_EQ(kind, c.hurt < 1 ? NumberKind::Heal : NumberKind::Damage);
        // The number shows the hurt as it came in, before reduction and clamping: 100 while 76 HP
        // go, 5000 while 800 go.
        EXPECT_EQ(amount, c.hurt < 1 ? -c.hurt : c.hurt);
        EXPECT_EQ(size, 1);
    }
    // A value of -602 would make the divisor of the reduction zero, and the result must be 0.
    EXPECT_EQ(DamageCal::CalReduction(-602), 0);
    EXPECT_EQ(DamageCal::CalReduction(200), 249);
}

TEST_F(HitDamageTest, ACriticalRollDrawsOnlyWithChanceAndBonus) {
    auto* defender = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 1);
    HurtInfo info;
    info.m_Hurt = 101;
    info.m_HurtType = HurtType::PureAtk;
    info.m_BaojiLv = 300;
    info.m_Baoji = 500;
    // Find seeds whose first draw of 0..1000 is a critical one and one that is not.
    for (const bool critical : {true, false}) {
        std::uint32_t seed = 1;
        // The search uses the same range as the roll in Cal. It spends draws, so the seed is set
        // again before the hit.
        for (;; ++seed) {
            ZRandom::Seed(seed);
            if ((ZRandom::Random(0, 1000) <= 300) == critical)
                break;
        }
        defender->SetHpRuntime(1000);
        ZRandom::Seed(seed);
        DamageCal::Cal(info, defender);
        // A critical hit adds 500 per mille: 101 * 1500 / 1000 is 151 after truncation. The second
        // round reuses info and expects 101, so a critical hit must leave m_Hurt as it was.
        EXPECT_EQ(1000 - defender->GetHP(), critical ? 151 : 101);
    }
    // With either the chance or the bonus at 0 the roll is skipped. A needless draw would shift
    // the random results that follow.
    for (const auto& [lv, bonus] : {std::pair<std::int64_t, std::int64_t>{0, 500}, {300, 0}}) {
        info.m_BaojiLv = lv;
        info.m_Baoji = bonus;
        ZRandom::Seed(9u);
        DamageCal::Cal(info, defender);
        const std::uint32_t next = ZRandom::Random();
        ZRandom::Seed(9u);
        EXPECT_EQ(ZRandom::Random(), next);  // nothing drawn
    }
}

TEST_F(HitDamageTest, NoHurtKeepsHpAndAHitOfZeroStillRaisesTheEvents) {
    auto* defender = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 1);
    std::int32_t raised = 0;
    defender->GetEvent()->OnActorHPChanged.Add(MulticastEvent<>::MakeHandler([&raised] { ++raised; }));
    HurtInfo info;
    info.m_HurtType = HurtType::PureAtk;
    DamageCal::Cal(info, defender);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(std::get<2>(Render(defender).m_Numbers.back()), 0);  // size 0 when the hurt is 0
    // The switch is static and would outlast the test, so it is turned off again right after the
    // call. While it is on, HP and the event stay still but the number is shown.
    DamageCal::NoHurt = true;
    info.m_Hurt = 500;
    DamageCal::Cal(info, defender);
    DamageCal::NoHurt = false;
    EXPECT_EQ(defender->GetHP(), 1000);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Render(defender).m_Numbers.size(), 2u);
}

TEST_F(HitDamageTest, ADirectHitRollsADodgeOnlyWhenItHurts) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(1500, 0, 500), 1);
    target->SetAgile(1000);  // capped at 800: r <= 800 dodges
    ASSERT_TRUE(caster->AddSkill(1, 1));
    Skill* skill = caster->m_Skills.GetSkillBySlot(1);
    // The dodge round comes first because nothing in the loop clears the target's attacker: after
    // a landed hit GetAttackMe would no longer be null.
    for (const bool dodge : {true, false}) {
        std::uint32_t seed = 1;
        for (;; ++seed) {
            ZRandom::Seed(seed);
            if ((ZRandom::Random(0, 1000) <= 800) == dodge)
                break;
        }
        target->SetHpRuntime(1000);
        ZRandom::Seed(seed);
        caster->Attack(skill, VInt3(1000, 0, 0), target->GetPosition(), target);
        skill->OnCalHurt();
        EXPECT_EQ(target->GetHP(), dodge ? 1000 : 667);
        EXPECT_EQ(std::get<0>(Render(target).m_Numbers.back()),
                  dodge ? NumberKind::Miss : NumberKind::Damage);
        EXPECT_EQ(target->GetAttackMe(), dodge ? nullptr : caster);
    }
    ASSERT_TRUE(caster->AddSkill(2, 2));
    Skill* harmless = caster->m_Skills.GetSkillBySlot(2);
    caster->Attack(harmless, VInt3(1000, 0, 0), target->GetPosition(), target);
    ZRandom::Seed(3u);
    harmless->OnCalHurt();
    const std::uint32_t next = ZRandom::Random();
    ZRandom::Seed(3u);
    EXPECT_EQ(ZRandom::Random(), next);  // hurt 0: no dodge draw
}

// The area has a radius of 1000 around the main target: 1000 away is inside and 1001 is outside.
// The friend and the unit being born both stand 500 from the centre, so only their group and state
// keep them out.
TEST_F(HitDamageTest, AnAreaHitsOtherGroupsInsideItWithItsShareOfTheHurt) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* main = UnitsTest::SpawnCaster(battle, VInt3(5000, 0, 5000), 1);
    auto* onEdge = UnitsTest::SpawnCaster(battle, VInt3(6000, 0, 5000), 1);
    auto* outside = UnitsTest::SpawnCaster(battle, VInt3(6001, 0, 5000), 1);
    auto* friendNear = UnitsTest::SpawnCaster(battle, VInt3(5000, 0, 5500), 0);
    auto* born = UnitsTest::SpawnCaster(battle, VInt3(5000, 0, 4500), 1);
    born->GetStateManager()->AddState(em_EntityState_Born, NewGeneralState(em_EntityState_Born));
    born->GetStateManager()->ChangeState(em_EntityState_Born);
    ASSERT_TRUE(born->IsInBorn());
    ASSERT_TRUE(caster->AddSkill(1, 1));
    Skill* skill = caster->m_Skills.GetSkillBySlot(1);
    main->SetAgile(0);
    ZRandom::Seed(1u);
    caster->Attack(skill, VInt3(1000, 0, 0), main->GetPosition(), main);
    skill->OnCalHurt();
    EXPECT_EQ(onEdge->GetHP(), 1000 - 166);  // 500 per mille of 333, truncated
    EXPECT_EQ(outside->GetHP(), 1000);
    EXPECT_EQ(friendNear->GetHP(), 1000);
    EXPECT_EQ(born->GetHP(), 1000);
    // An area share on top of the direct hit would leave 501, which neither value allows.
    EXPECT_TRUE(main->GetHP() == 1000 - 333 || main->GetHP() == 1000);  // hit or dodged, never in the area
}

TEST_F(HitDamageTest, EachPassOfAKeepPhaseHitsWhoIsInsideTheAreaAtAimingTime) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* stays = UnitsTest::SpawnCaster(battle, VInt3(1200, 0, 500), 1);
    auto* leaves = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 1200), 1);
    ASSERT_TRUE(caster->AddSkill(3, 1));
    // With no target and a skill position far from both units, only the area around the caster can
    // hurt them. Both stand 700 from it, within the range of 1000.
    caster->Attack(caster->m_Skills.GetSkillBySlot(1), VInt3(1000, 0, 0), VInt3(5000, 0, 500), nullptr);
    caster->SetPosition(VInt3(5500, 0, 5500));  // the caster shapes stay where it aimed from
    while (battle.battleTime <= 160) Tick();    // the first pass: cast point 100 ms passed at 120
    EXPECT_EQ(stays->GetHP(), 900);
    EXPECT_EQ(leaves->GetHP(), 900);
    leaves->SetPosition(VInt3(500, 0, 3000));
    for (std::int32_t i = 0; i < 10; ++i) Tick();  // one more pass 100 ms later, then the keep time is over
    EXPECT_EQ(stays->GetHP(), 800);
    EXPECT_EQ(leaves->GetHP(), 900);
}

TEST_F(HitDamageTest, TheShapesTestPositionsInThePlane) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(3000, 0, 0), 1);
    struct Case {
        HurtParamType shape;
        std::int32_t range, angle, chang, kuan;
        VInt3 position;
        bool hit;
    };
    // Height is ignored, or the first case would lie 3041 away. The angle of 90000 is 90 degrees,
    // 45 to each side of the direction: (3000, 2000) lies at about 34 degrees, (2000, 2500) at
    // about 51. The rectangle cases lie on either side of 1000, half of chang in thousandths. An
    // unknown shape hits nothing, whatever its range.
    const std::vector<Case> cases = {
        {HurtParamType::CasterCircle, 3000, 0, 0, 0, VInt3(3000, 500, 0), true},
        {HurtParamType::SkillPosCircle, 2999, 0, 0, 0, VInt3(3000, 0, 0), false},
        {HurtParamType::CasterAngle, 4000, 90000, 0, 0, VInt3(3000, 0, 2000), true},
        {HurtParamType::CasterAngle, 4000, 90000, 0, 0, VInt3(2000, 0, 2500), false},
        {HurtParamType::CasterRect, 0, 0, 2000000, 7000000, VInt3(3000, 0, 900), true},
        {HurtParamType::CasterRect, 0, 0, 2000000, 7000000, VInt3(3000, 0, 1200), false},
        {static_cast<HurtParamType>(7), 100000, 0, 0, 0, VInt3(3000, 0, 0), false},
    };
    for (const Case& c : cases) {
        unit->SetPosition(c.position);
        HitTestData data;
        data.hitType = c.shape;
        data.range = c.range;
        data.angle = c.angle;
        data.chang = c.chang;
        data.kuan = c.kuan;
        data.dir = VInt3(1000, 0, 0);
        EXPECT_EQ(DamageCal::IsHitEnemy(data, unit), c.hit)
            << static_cast<int>(c.shape) << " " << c.position.ToString();
    }
}

}  // namespace
