/*
 * Follows a PrefabHolder from its authored fields to the instance it creates, its callbacks and
 * its removal. SetUp writes the card template into a temporary Resources root and instantiates a
 * window with two holders, but runs no frame. Each test can therefore act on the holder before its
 * instance exists, and the first frame then creates it.
 */
#include <gtest/gtest.h>

#include "framework/res/PrefabHolder.h"
#include "framework/res/ResComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "support/TempDir.h"

namespace {

using Engine::GameObject;

constexpr const char* kCard = R"({"name": "Card", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]}})";
// Slot is moved by 10 so that the card's local and world positions differ. Empty has no Asset and
// stands for a holder with nothing to create.
constexpr const char* kWindow = R"({"name": "Window", "children": [
  {"name": "Slot", "id": "slot", "transform": {"position": [10, 0, 0]}},
  {"name": "Holder", "components": [{"type": "ZEL.PrefabHolder", "fields": {"Asset": "card.json", "Parent": {"ref": "slot"}}}]},
  {"name": "Empty", "components": [{"type": "ZEL.PrefabHolder"}]}]})";

class PrefabHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        ZEL::ResComponents::Register();
        // The file and the root must be there before the window is instantiated, because the Asset
        // name is looked up during Instantiate, not in the first frame.
        folder.Write("card.json", kCard);
        Engine::Resources::SetRoot(folder.String());
        Engine::ObjectTemplate::Parse("window", kWindow)->Instantiate();
        holder = GameObject::Find("Window/Holder")->GetComponent<ZEL::PrefabHolder>();
        ASSERT_NE(holder, nullptr);
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Resources::SetRoot("");
        Engine::Application::Reset();
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    TestSupport::TempDir folder;
    ZEL::PrefabHolder* holder = nullptr;
};

TEST_F(PrefabHolderTest, StartInstantiatesUnderTheParentKeepingLocalPlacement) {
    EXPECT_EQ(holder->GetPrefab(), nullptr);
    runtime.RunFrames(1);
    GameObject* card = holder->GetPrefab();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "Card");
    EXPECT_EQ(card->ParentObject(), GameObject::Find("Window/Slot"));
    EXPECT_NEAR(card->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(card->transform()->localScale().y, 2.0f, 1e-5f);
    // Slot's 10 plus the card's own 1 give 11. Had the card kept its world position instead, this
    // would be 1 and the local x would be -9.
    EXPECT_NEAR(card->transform()->position().x, 11.0f, 1e-5f);
    EXPECT_EQ(GameObject::Find("Window/Empty")->GetComponent<ZEL::PrefabHolder>()->GetPrefab(), nullptr);
}

TEST_F(PrefabHolderTest, LoadedCallsFireOnceInnerFirst) {
    std::vector<std::string> calls;
    holder->InnerCall = [&] { calls.push_back("inner"); };
    holder->AddLoadedCall([&] { calls.push_back("manual early"); });
    holder->AddLoadedCall([&] { calls.push_back("manual"); });  // replaces the one not yet fired
    // One frame is enough to create the instance; the other two show that the calls do not fire
    // again.
    runtime.RunFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "manual"}));
    holder->AddLoadedCall([&] { calls.push_back("late"); });  // the instance exists: fires now
    EXPECT_EQ(calls.back(), "late");
    runtime.RunFrames(1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(PrefabHolderTest, DestroyRemovesTheInstanceAndClearsEverything) {
    runtime.RunFrames(1);
    // A weak reference, since it turns empty once the card is destroyed, where a raw pointer would
    // dangle.
    const Engine::WeakRef<GameObject> card = holder->GetPrefab();
    ASSERT_TRUE(card);
    int fired = 0;
    holder->Destroy();
    // The component itself outlives its Destroy, which only drops the instance and the template,
    // so the holder can still be used here.
    holder->InnerCall = [&] { ++fired; };  // without a template no call fires any more
    runtime.RunFrames(1);
    EXPECT_FALSE(card);
    EXPECT_EQ(holder->GetPrefab(), nullptr);
    EXPECT_EQ(holder->Asset, nullptr);
    EXPECT_EQ(fired, 0);
}

TEST_F(PrefabHolderTest, UnknownTemplateIsAnError) {
    Engine::LogCapture capture;
    Engine::ObjectTemplate::Parse(
        "bad",
        R"({"name": "Bad", "components": [{"type": "ZEL.PrefabHolder", "fields": {"Asset": "none.json"}}]})")
        ->Instantiate();
    // No frame has run: the error comes from instantiating the template and names the object that
    // carries the holder.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "PrefabHolder on \"Bad\": no template"));
}

}  // namespace
