// The presentation and level classes carry their hot-patch slots under the names the module uses.
#include <gtest/gtest.h>

#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "levels/BattleRenderData.h"
#include "levels/CBattleLogic.h"
#include "levels/ChessLevel.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UBullet.h"
#include "presentation/UResource.h"
#include "presentation/UResourceFactory.h"
#include "presentation/USimpleEff.h"

namespace {

// Each name is built from the class, the method, its argument types and last its return type.
// OnClickGrid_Engine_Vector3_System_Void takes a vector and returns nothing, while
// GetUIUnitId_System_Int32 has no arguments and returns an integer. A changed signature therefore
// needs a changed name. The order matters too, because a test below picks its slot by index.
constexpr std::string_view SlotNames[] = {
    "__GameDll_RenderEffManager__Update_System_Void__Delegate",
    "__GameDll_RenderEffManager__CreateRenderEff_System_Int32_GameDll_RenderEff__Delegate",
    "__GameDll_RenderEffManager__SetAutoPool_GameDll_RenderEff_System_Void__Delegate",
    "__GameDll_RenderEff__SetDuringTime_System_Single_System_Void__Delegate",
    "__GameDll_UResource__GetShowObj_Engine_GameObject__Delegate",
    "__GameDll_UResource__SetShadowType_GameDll_ShadowType_System_Void__Delegate",
    "__GameDll_BattleRenderData__GetUIUnitId_System_Int32__Delegate",
    "__GameDll_BattleRenderData__OnClickGrid_Engine_Vector3_System_Void__Delegate",
    "__GameDll_CBattleLogic__StartBattleLogic_System_Int64_System_Void__Delegate",
    "__GameDll_ChessLevel__Update_System_Void__Delegate",
    "__GameDll_ChessLevel__OnGameUpdate_System_Void__Delegate",
    "__GameDll_ChessLevel__GetMapRes_System_String__Delegate",
    "__GameDll_ChessLevel__OnGameResult_System_Void__Delegate",
    "__GameDll_ChessLevel__Destroy_System_Void__Delegate",
    "__GameDll_MasterLevel__GetConfigMap_System_String__Delegate",
    "__GameDll_UResource__SetPosition_Engine_Vector3_System_Void__Delegate",
    "__GameDll_UEntity__SetForward_Engine_Vector3_System_Void__Delegate",
    "__GameDll_UEntity__AddRenderEffect_System_Int32_System_Int32_System_Void__Delegate",
    "__GameDll_UEffect__Play_System_Void__Delegate",
    "__GameDll_UBullet__BulletEmit_System_Void__Delegate",
    "__GameDll_USimpleEff__Replay_System_Void__Delegate",
    "__GameDll_RenderEff__SetPosition_Engine_Vector3_System_Void__Delegate",
    "__GameDll_BattleRenderData__ShowClickEffect_System_Int32_System_Int32_System_Void__Delegate",
    "__GameDll_IBattleScene__SetLightInfo_System_Void__Delegate",
};

TEST(PresentationSlotsTest, EveryPatchableMethodHasItsSlot) {
    // Slots register with their class's code, which a test links only when it uses the class.
    GameDll::UResource render;
    // The level is created directly, without CBattleLogic, and stays in Init because nothing
    // updates it.
    GameDll::MasterLevel level;
    EXPECT_TRUE(level.GetSceneStatus() == GameDll::ESceneState::Init);
    GameDll::CBattleLogic::GetInstance();
    // Nothing has been loaded for this object, so it has no game object to show.
    EXPECT_EQ(render.GetShowObj(), nullptr);
    GameDll::USimpleEff simple;
    EXPECT_EQ(GameDll::UResourceFactory::New_EntityObject(6, 22)->GetShowObj(), nullptr);
    for (std::string_view name : SlotNames) {
        // An expectation, not an assertion, so the loop goes on and one run reports each missing
        // name.
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST(PresentationSlotsTest, SetSlotReplacesTheBodyAndClearingRestoresIt) {
    // Index 6, counted from 0, is the GetUIUnitId entry; inserting a name before it would select
    // another slot.
    constexpr std::string_view slot = SlotNames[6];
    // The field holds 3 while the replacement returns 77, so the result tells which body ran.
    GameDll::BattleRenderData::m_UIUnitId = 3;
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(slot, [](const Variant&, const VariantArray&) { return Variant(77); }));
    EXPECT_EQ(GameDll::BattleRenderData::GetUIUnitId(), 77);
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_EQ(GameDll::BattleRenderData::GetUIUnitId(), 3);
    // The field is static and outlives the test, so it is set back to zero for the tests that
    // follow.
    GameDll::BattleRenderData::m_UIUnitId = 0;
}

TEST(PresentationSlotsTest, APatchedBulletLaunchReplacesTheBody) {
    constexpr std::string_view slot = "__GameDll_UBullet__BulletEmit_System_Void__Delegate";
    GameDll::UBullet bullet;
    int calls = 0;
    // The replacement captures `calls` by reference, so the slot has to be cleared before this
    // function returns. The empty Variant stands for the void result.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&calls](const Variant&, const VariantArray&) {
        ++calls;
        return Variant();
    }));
    bullet.BulletEmit();
    EXPECT_EQ(calls, 1);
    // The method's own body marks the launch as pending, as the last check shows. With the slot
    // set the mark is absent, so the replacement ran instead of the body and not in addition to
    // it.
    EXPECT_FALSE(bullet.IsEmitPending());
    HotFix::SlotRegistry::Clear(slot);
    bullet.BulletEmit();
    EXPECT_TRUE(bullet.IsEmitPending());
}

}  // namespace
