// The module's campaign start record and line-up records cross as lists; wrong kinds are logged and refused.
#include <gtest/gtest.h>

#include "app/bindings/BattleRecordBinding.h"
#include "app/bindings/CampaignBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "levels/CBattleLogic.h"
#include "platform/core/Debug.h"

namespace {

// The leading 0 selects the campaign kind, so the nested list fills m_PassBattleData and the other
// battle pointer stays null. The nested list is read by position: {1, 3, 88} gives stage 1, seed 3
// and fight id 88.
TEST(CampaignStartRecordTest, TypeZeroTakesTheCampaignRecordAndWrongKindsAreLogged) {
    const auto read = BattleRecord::LevelInputFromList(Variant(
        VariantArray{Variant(int64_t{0}), Variant(false), Variant(false), Variant(true), Variant(true),
                     Variant(VariantArray{Variant(int64_t{1}), Variant(int64_t{3}), Variant(int64_t{88})})}));
    ASSERT_TRUE(read.has_value());
    // Stops the test on a null record, since the checks below read through this pointer.
    ASSERT_NE(read->m_BattleData.m_PassBattleData, nullptr);
    EXPECT_EQ(read->m_BattleData.m_FC_BattleData, nullptr);
    EXPECT_EQ(read->m_BattleData.m_PassBattleData->m_Stage, 1);
    EXPECT_EQ(read->m_BattleData.m_PassBattleData->m_Seed, 3u);
    EXPECT_EQ(read->m_BattleData.m_PassBattleData->m_FightId, 88);
    EXPECT_TRUE(read->m_OpenRecord);

    // Each row breaks one rule of the three-integer record: an element too few, text in place of
    // the stage, an element too many, and a seed with a fraction. Text that looks like a number,
    // "1", is not converted.
    const VariantArray wrong[] = {
        {Variant(int64_t{1}), Variant(int64_t{3})},
        {Variant(std::string("1")), Variant(int64_t{3}), Variant(int64_t{88})},
        {Variant(int64_t{1}), Variant(int64_t{3}), Variant(int64_t{88}), Variant(int64_t{4})},
        {Variant(int64_t{1}), Variant(1.5), Variant(int64_t{88})},
    };
    for (const VariantArray& start : wrong) {
        // A new capture for every row makes each one log its own error; a shared capture would let
        // the first message satisfy the later rows.
        Engine::LogCapture log;
        EXPECT_FALSE(BattleRecord::LevelInputFromList(
                         Variant(VariantArray{Variant(int64_t{0}), Variant(false), Variant(false),
                                              Variant(false), Variant(true), Variant(start)}))
                         .has_value());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "campaign start record"));
    }
}

TEST(CampaignBindingsTest, WithoutACampaignLevelTheOperationsAnswerNeutralValues) {
    Script::LuaDomain domain;
    CampaignBindings::Register(domain);
    // The neutral answers below hold only while no level scene exists. The battle logic is a
    // singleton shared with other tests, so this precondition is checked first.
    ASSERT_EQ(GameDll::CBattleLogic::GetInstance()->GetScene(), nullptr);
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.TrackManager.GetState()"), "-1");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.TrackManager.FightBoss()"), "false");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.PassDatas.AddActorData({1, 1, {}, {}, {}})"),
              "false");
    // The length operator raises an error on nil, so an answer of 0 also proves that the operation
    // returns an empty list.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return #GameDll.TrackManager.GetHeroIds()"), "0");
}

}  // namespace
