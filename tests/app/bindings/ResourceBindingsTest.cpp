// The module reaches the two bundle trees, the shader list and pictures on UI images.
#include <gtest/gtest.h>

#include "app/bindings/ResourceBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "framework/res/TextureManager.h"
#include "platform/core/Debug.h"

namespace {

// Drives the resource bindings through Lua chunks and checks what comes back as text, with
// EvaluateLua turning the chunk's result into a string such as "0", "false" or "nil". Registration
// into the domain comes before the first chunk. Lua globals set by one chunk, such as returned and
// back, are still there for the next chunk of the same test. The C++ side keeps its state in
// statics shared between tests, so the teardown resets both trees, the shader list and the texture
// manager.
class ResourceBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceBindings::Register(domain); }
    // The domain is a member and is destroyed after TearDown, so the Lua state is still alive
    // while these resets run.
    void TearDown() override {
        ZEL::Res::Reset();
        ZEL::UIRes::Reset();
        ShaderManager::Reset();
        ZEL::TextureManager::Reset();
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    Script::LuaDomain domain;
};

TEST_F(ResourceBindingsTest, OwnersHandTheirIdsBackInCollectionOrder) {
    // Owner 1 collects 7, 3, 7. Returning 7 takes out the first match and leaves 3, 7; returning 4
    // finds nothing and calls nothing; ReturnAll then hands over 3 and 7. Removing the later 7
    // instead would give 7,7,3.
    Lua("returned = {} function back(id) returned[#returned + 1] = id end "
        "for _, id in ipairs({7, 3, 7}) do ZEL.Res.ResouceIdCollect(1, id) end "
        "ZEL.Res.ResouceIdReturn(1, 7, back) ZEL.Res.ResouceIdReturn(1, 4, back) "
        "ZEL.Res.ResouceIdReturnAll(1, back)");
    EXPECT_EQ(Lua("return table.concat(returned, ',')"), "7,3,7");
    // The UI tree keeps its own lists.
    Lua("returned = {} ZEL.UIRes.ResouceIdCollect(1, 5) ZEL.Res.ResouceIdReturnAll(1, back)");
    // Zero also shows that the earlier ReturnAll emptied owner 1's list, since none of its three
    // ids comes back a second time.
    EXPECT_EQ(Lua("return #returned"), "0");
}

TEST_F(ResourceBindingsTest, OutsideBundleModeTheUITreeNeverCallsBack) {
    // Must be set before the calls below, which are expected to do nothing once it answers false.
    ZEL::UIRes::BundleModeSource = [] { return false; };
    EXPECT_EQ(
        Lua("called = false ZEL.UIRes.Initialize(function(ok) called = true end) "
            "return ZEL.UIRes.LoadPrefabAsync(0, 'ui/a.jpg', 'a', function(r, d) called = true end, nil)"),
        "nil");
    // The flag is a Lua global, so a call from either callback in the previous chunk would show
    // here.
    EXPECT_EQ(Lua("return called"), "false");
    EXPECT_EQ(Lua("return ZEL.UIRes.makeFullPath('ui/a.jpg')"), "");
}

TEST_F(ResourceBindingsTest, TheShaderListIsRequestedAndEmptyPicturesAreNoLoad) {
    EXPECT_EQ(Lua("return ShaderManager.IsLoadedShader()"), "false");
    Lua("ShaderManager.CacheShader()");
    // True straight after the request, with no frame run in between.
    EXPECT_EQ(Lua("return ShaderManager.IsLoadedShader()"), "true");
    // An empty picture name gives id 0, the value for no load.
    EXPECT_EQ(Lua("return ZEL.TextureManager.SetImageSprite('ui/icons.jpg', '', nil, nil, true)"), "0");
    Engine::LogCapture log;
    Lua("ZEL.TextureManager.ReturnImageSprite(0) ZEL.TextureManager.ReturnImageSprite(12)");
    // Id 12 was never handed out in this test, so returning it logs one error that names it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "12"), 1);
}

TEST_F(ResourceBindingsTest, ArgumentsAreChecked) {
    Engine::LogCapture log;
    // A number where the callback belongs is refused: the call gives nil, and the error names the
    // function and the position counted from 1.
    EXPECT_EQ(Lua("return ZEL.Res.LoadPrefabAsync(0, 'a.jpg', 'a', 5, nil)"), "nil");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ZEL.Res.LoadPrefabAsync: argument 4"));
    Lua("ZEL.Res.LoadLevel('scene/a.jpg', 'a', 'single', nil)");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ZEL.Res.LoadLevel: argument 3"));
}

}  // namespace
