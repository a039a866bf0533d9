/*
 * Instantiates objects from JSON templates and checks that the holder components receive their
 * authored fields and act on them. Templates name components by type string, so SetUp registers
 * the types before a test parses anything. TearDown shuts the runtime down before the Application
 * settings are reset.
 */
#include <gtest/gtest.h>

#include "framework/res/HolderComponents.h"
#include "framework/res/ResComponents.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/StandInComponents.h"

namespace {

class HolderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        ZEL::ResComponents::Register();
        Engine::StandInComponents::Register();
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

// Entry 0 belongs to the renderer on Model and entry 1 to the one on its inactive child. If the
// lookup left inactive objects out, the second entry would have no renderer and index 3 would not
// arrive.
TEST_F(HolderComponentsTest, LightmapEntriesPairWithRenderersByPositionInactiveOnesIncluded) {
    Engine::ObjectTemplate::Parse("m", R"({"name": "Model", "components": [
        {"type": "MeshRenderer"},
        {"type": "ZEL.PrefabLightmapData", "fields": {"rendererList": [
          {"lightmapIndex": 2, "lightmapOffsetScale": [0.5, 0.5, 0, 0.25]}, {"lightmapIndex": 3}]}}],
      "children": [{"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}]})")
        ->Instantiate();
    auto* model = Engine::GameObject::Find("Model");
    ASSERT_NE(model, nullptr);
    model->GetComponent<ZEL::PrefabLightmapData>()->LoadLightmap();
    const auto renderers = model->GetComponentsInChildren<Engine::Renderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->lightmapIndex, 2);
    EXPECT_EQ(renderers[0]->lightmapScaleOffset[3], 0.25f);
    EXPECT_EQ(renderers[1]->lightmapIndex, 3);

    // A component added from code has no entries. LoadLightmap then only logs an info line with
    // the object's name.
    auto* empty = Engine::GameObject::Create("Bare")->AddComponent<ZEL::PrefabLightmapData>();
    Engine::LogCapture log;
    empty->LoadLightmap();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Bare 的 光照信息为空"));
}

TEST_F(HolderComponentsTest, HoldersCarryTheirAuthoredValues) {
    Engine::ObjectTemplate::Parse("w", R"({"name": "Card", "children": [
        {"name": "C3", "id": "c3"}, {"name": "C2", "id": "c2"},
        {"name": "Holder", "components": [
          {"type": "ZEL.PrefabCenter", "fields": {"m_Center3D": {"ref": "c3"}, "m_Center2D": {"ref": "c2"}}},
          {"type": "ZEL.StringHolder", "fields": {"Strings": ["攻击", "", 3]}}]}]})")
        ->Instantiate();
    auto* holder = Engine::GameObject::Find("Card/Holder");
    ASSERT_NE(holder, nullptr);
    // The references resolve through the template's "id" values, not object names: "c3" leads to
    // the object C3, and the getter gives its transform.
    EXPECT_EQ(holder->GetComponent<ZEL::PrefabCenter>()->Center3D(),
              Engine::GameObject::Find("Card/C3")->transform());
    EXPECT_EQ(holder->GetComponent<ZEL::PrefabCenter>()->Center2D(),
              Engine::GameObject::Find("Card/C2")->transform());
    // The number 3 is not a string and arrives as "". It keeps its place, so the list still has
    // three elements and later positions would not shift.
    EXPECT_EQ(holder->GetComponent<ZEL::StringHolder>()->Strings, (std::vector<std::string>{"攻击", "", ""}));
}

}  // namespace
