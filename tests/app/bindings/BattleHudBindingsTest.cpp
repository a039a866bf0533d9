// The battle window components' operations as the module calls them.
#include <gtest/gtest.h>
#include <lua.h>

#include "app/bindings/BattleHudBindings.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/MiniMap.h"

namespace {

class BattleHudBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        BattleHudBindings::Register(domain);
    }
    // Publishes a scene object to the module under a global name. The pointer is wrapped as a
    // variant and pushed on the Lua stack, then lua_setglobal pops it, which leaves the stack
    // balanced. Later chunks see the name because they run in the same domain.
    template <class T>
    void Global(const char* name, T* value) {
        Script::PushVariant(domain.State(), HotFix::ToVariant(value));
        lua_setglobal(domain.State(), name);
    }
    Script::LuaDomain domain;
};

TEST_F(BattleHudBindingsTest, TheModuleGivesTheMinimapItsAnchorsAndBindsCooldownsAndMoney) {
    auto* map = Make("minimap")->AddComponent<ZEL::MiniMap>();
    Engine::GameObject* lb = Make("lb");
    Engine::GameObject* rt = Make("rt");
    Global("map", map);
    Global("lb", lb->transform());
    Global("rt", rt->transform());
    // The anchors are handed over as transforms and must arrive in order, lb first and rt second.
    // A minimap that has just been set up has no icons in use, hence 0.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "ZEL.MiniMap.Init(map) ZEL.MiniMap.SetSceneNode(map, lb, rt) "
                                       "return ZEL.MiniMap.GetIconsInUse(map)"),
              "0");
    EXPECT_EQ(map->m_lbScenePos.Get(), lb->transform());
    EXPECT_EQ(map->m_rtScenePos.Get(), rt->transform());

    auto* cd = Make("skill")->AddComponent<ZEL::SkillCDCtrl>();
    Global("cd", cd);
    // A Lua function becomes a native callback on the component. The last argument of
    // SetTotalTime, 2, ends up in m_Slot.
    TestSupport::EvaluateLua(domain,
                             "ZEL.SkillCDCtrl.set_OnUpdateCDCall(cd, function() return 1500 end) "
                             "ZEL.SkillCDCtrl.SetTotalTime(cd, 3000, 2)");
    // This has to be an ASSERT: the next line calls the callback, which must not happen when none
    // was stored.
    ASSERT_TRUE(static_cast<bool>(cd->OnUpdateCDCall));
    EXPECT_EQ(cd->OnUpdateCDCall(), 1500);
    EXPECT_EQ(cd->m_Slot, 2);
    // Passing nil empties the stored callback instead of wrapping nil as something callable, so
    // native code can test for its presence before calling.
    TestSupport::EvaluateLua(domain, "ZEL.SkillCDCtrl.set_OnUpdateCDCall(cd, nil)");
    EXPECT_FALSE(static_cast<bool>(cd->OnUpdateCDCall));

    auto* money = Make("money")->AddComponent<ChessMoneyCtrl>();
    Global("money", money);
    TestSupport::EvaluateLua(domain, "ChessMoneyCtrl.set_m_HeroId(money, 7)");
    EXPECT_EQ(money->m_HeroId, 7);

    Engine::LogCapture capture;
    // A nil component is reported under the full operation name, and the chunk goes on without
    // reaching a native object.
    TestSupport::EvaluateLua(domain, "ZEL.MiniMap.Init(nil)");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "ZEL.MiniMap.Init: the component is required"));
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.ChessLevel.GetSceneRoot()"),
              "nil");  // no level
}

TEST_F(BattleHudBindingsTest, UnitsAndTheirSkillsAreLookedUpByIdAndAnswerNothingWithoutABattle) {
    // The shape of the answer follows the kind of result: an entity lookup gives nil, while both
    // cooldown queries give the integer 0, so module code can do arithmetic on them without a nil
    // check.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return BattleDll.BattleAPI.GetEntity(1)"), "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return BattleDll.BattleAPI.GetSkillCooldownLeftTime(1, 1)"),
              "0");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return BattleDll.BattleAPI.GetSkillCooldownTime(1, 1)"), "0");
}

}  // namespace
