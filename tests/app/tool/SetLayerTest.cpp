/*
 * Builds a small window from JSON and checks that its layer switch reaches the whole prefab
 * instance held by another object. The window's Holder names card.json as its asset, and the
 * Switch refers to that holder by id. The instance appears only once a frame has run, so the tests
 * run one before they look at the card.
 */
#include <gtest/gtest.h>

#include "app/tool/SceneFixture.h"
#include "app/tool/SetLayer.h"
#include "app/tool/ToolComponents.h"
#include "framework/res/PrefabHolder.h"
#include "framework/res/ResComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/LayerMask.h"
#include "platform/core/ObjectTemplate.h"
#include "support/TempDir.h"

namespace {

using Engine::GameObject;

// Face is inactive and has a child of its own, so a walk that skipped inactive objects would miss
// both Face and Gem.
constexpr const char* kCard = R"({"name": "Card", "children": [
  {"name": "Face", "active": false, "children": [{"name": "Gem"}]}, {"name": "Back"}]})";

// The asset name has to match the file written in SetUp, and the ref has to match the holder's id.
constexpr const char* kWindow = R"({"name": "Window", "children": [
  {"name": "Holder", "id": "holder", "components": [{"type": "ZEL.PrefabHolder", "fields": {"Asset": "card.json"}}]},
  {"name": "Switch", "components": [{"type": "ZEL.SetLayer", "fields": {"m_Layer": "UI", "m_Prefab": {"ref": "holder"}}}]}]})";

class SetLayerTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Both component sets must be registered before the template is instantiated, because the
        // JSON names its components by type.
        ZEL::ResComponents::Register();
        ToolComponents::Register();
        folder.Write("card.json", kCard);
        Engine::Resources::SetRoot(folder.String());
        Engine::ObjectTemplate::Parse("window", kWindow)->Instantiate();
        setLayer = GameObject::Find("Window/Switch")->GetComponent<ZEL::SetLayer>();
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        ASSERT_NE(setLayer, nullptr);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Engine::Resources::SetRoot("");
    }
    TestSupport::TempDir folder;
    ZEL::SetLayer* setLayer = nullptr;
};

TEST_F(SetLayerTest, SetsTheLayerOnTheInstanceAndEveryDescendantInactiveOnesIncluded) {
    setLayer->OnSetLayer();  // before the holder started: no instance, nothing happens
    runtime.RunFrames(1);
    GameObject* card = setLayer->m_Prefab->GetPrefab();
    ASSERT_NE(card, nullptr);
    // The card starts on layer 0, so neither the early call nor the frame itself has changed it;
    // the next call does.
    EXPECT_EQ(card->layer(), 0);
    setLayer->OnSetLayer();
    const int ui = Engine::LayerMask::NameToLayer("UI");
    EXPECT_EQ(card->layer(), ui);
    GameObject* face = card->ChildObject(0);
    // The layer changes while Face stays inactive, so the switch does not activate objects to
    // reach them.
    EXPECT_FALSE(face->activeSelf());
    EXPECT_EQ(face->layer(), ui);
    EXPECT_EQ(face->ChildObject(0)->layer(), ui);
    EXPECT_EQ(card->ChildObject(1)->layer(), ui);
}

TEST_F(SetLayerTest, DoesNothingWithoutALayerName) {
    runtime.RunFrames(1);
    // The name is cleared after the instance exists, so the missing name alone explains why the
    // layer stays at 0.
    setLayer->m_Layer.clear();
    setLayer->OnSetLayer();
    EXPECT_EQ(setLayer->m_Prefab->GetPrefab()->layer(), 0);
}

}  // namespace
