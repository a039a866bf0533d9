// The shell's bindings: the battle-scene marker's anchors as the module reads them.
#include <gtest/gtest.h>
#include <lua.h>

#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/shell/ShellBindings.h"
#include "app/tool/SceneFixture.h"
#include "presentation/SceneRoot.h"

namespace {

// Gives each test its own script domain with the shell bindings registered, on top of the headless
// scene.
class ShellBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ShellBindings::Register(domain);
    }
    Script::LuaDomain domain;
};

TEST_F(ShellBindingsTest, TheModuleReadsTheSceneRootsAnchors) {
    auto* root = Make("root")->AddComponent<SceneRoot>();
    Engine::GameObject* lowerLeft = Make("lb");
    root->m_lbNode = lowerLeft;
    Script::PushVariant(domain.State(), HotFix::ToVariant(root));
    lua_setglobal(domain.State(), "root");
    // The same object is pushed a second time on its own, so the comparison below holds only if
    // separately pushed values for one object are equal in Lua.
    Script::PushVariant(domain.State(), HotFix::ToVariant(lowerLeft));
    lua_setglobal(domain.State(), "lowerLeft");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return SceneRoot.get_m_lbNode(root) == lowerLeft"), "true");
    // This anchor was not assigned, and a null object pointer reaches the script as nil.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return SceneRoot.get_m_rtNdoe(root)"), "nil");
}

}  // namespace
