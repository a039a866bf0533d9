/*
 * These tests drive the base render object through its life: taking a model, running the calls
 * deferred until that model is there, and giving everything up on Destroy. A model arrives either
 * from memory, in which case Destroy leaves it alive, or from a bundle loaded over several frames,
 * in which case the instance and the held bundle go with the render object. Setters and loads only
 * start work, so the asynchronous tests pump frames before they look at the result.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "framework/res/Res.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EntityAgent.h"
#include "presentation/UResource.h"

using GameDll::UResource;

namespace {

class UResourceTest : public PresentationTest::PresentationFixture {};

TEST_F(UResourceTest, ShowObjIsTheModelOnlyWhileLoaded) {
    UResource render;
    EXPECT_EQ(render.GetShowObj(), nullptr);
    EXPECT_FALSE(render.IsObjectLoaded());

    Engine::GameObject* model = Engine::GameObject::Create("model");
    render.LoadShowObjFromMemory(model);
    EXPECT_EQ(render.GetShowObj(), model);
    EXPECT_EQ(render.GetEntityAgent(), nullptr);  // the base render object has no agent

    render.Destroy();
    EXPECT_EQ(render.GetShowObj(), nullptr);
    EXPECT_TRUE(render.IsDestroy());
    EXPECT_FALSE(model->IsDestroyed());  // a model handed in stays its giver's
}

TEST_F(UResourceTest, ShadowTypeIsIgnoredByTheBase) {
    UResource render;
    Engine::GameObject* model = Engine::GameObject::Create("model");
    render.LoadShowObjFromMemory(model);
    render.SetShadowType(GameDll::ShadowType::Cast);
    render.SetShadowNone();
    EXPECT_EQ(render.GetShowObj(), model);
    EXPECT_EQ(render.GetName(), "");
}

TEST_F(UResourceTest, IdZeroIsKeptAndLogged) {
    UResource render;
    // The capture has to stand before the first SetId to see its message. Exactly one error is
    // expected, so setting 7 afterwards must log nothing.
    Engine::LogCapture capture;
    render.SetId(0);
    render.SetId(7);
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error), std::vector<std::string>{"id == 0"});
    EXPECT_EQ(render.GetId(), 7);
}

// The queue is drained by OnAfterLoadedCall, and a call added while it drains still runs in that
// same pass, behind those already waiting. Here 0 to 6 are queued, then a call that adds 99, then
// a null, then 7, which gives 0 to 7 followed by 99.
TEST_F(UResourceTest, DeferredCallsRunInOrderOnceAndCallsQueuedMeanwhileRunLast) {
    UResource render;
    std::vector<int> order;
    for (int i = 0; i < 7; ++i) render.AddLoadedCall([&order, i] { order.push_back(i); });
    render.AddLoadedCall([&] { render.AddLoadedCall([&order] { order.push_back(99); }); });
    // A null call must be harmless: it neither stops the pass nor leaves a mark in the order.
    render.AddLoadedCall(nullptr);
    render.AddLoadedCall([&order] { order.push_back(7); });
    render.OnAfterLoadedCall();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 99}));
    // A second pass finds the queue empty, so the count stays at 9 instead of doubling.
    render.OnAfterLoadedCall();
    EXPECT_EQ(order.size(), 9u);
    render.Destroy();
    // After Destroy a newly added call is not run, even when a pass is asked for.
    render.AddLoadedCall([&order] { order.push_back(100); });
    render.OnAfterLoadedCall();
    EXPECT_EQ(order.size(), 9u);
}

TEST_F(UResourceTest, ModelComponentsReadTheirAuthoredValues) {
    // The second clip leaves out "loop", so the last expectation of this test covers the default
    // of false.
    builtIn.Write("unit/hero.json", R"({"name": "hero", "components": [
        {"type": "ZEL.EntityAgent", "fields": {"m_Id": 12}},
        {"type": "ZEL.AnimationSlot", "fields": {"m_Clips": [
            {"m_StateName": "idle", "m_Clip": {"name": "idle_01", "length": 1.5, "loop": true}},
            {"m_StateName": "attack", "m_Clip": {"name": "attack_01", "length": 0.8}}]}}]})");
    const auto objectTemplate = Engine::Resources::LoadTemplate("unit/hero.json");
    ASSERT_NE(objectTemplate, nullptr);
    Engine::GameObject* hero = objectTemplate->Instantiate();
    ASSERT_NE(hero->GetComponent<ZEL::EntityAgent>(), nullptr);
    EXPECT_EQ(hero->GetComponent<ZEL::EntityAgent>()->m_Id, 12);
    const auto* slot = hero->GetComponent<ZEL::AnimationSlot>();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->m_Clips.size(), 2u);
    EXPECT_EQ(slot->m_Clips[0].m_StateName, "idle");
    EXPECT_EQ(slot->m_Clips[0].m_Clip->name, "idle_01");
    EXPECT_TRUE(slot->m_Clips[0].m_Clip->isLooping);
    EXPECT_FLOAT_EQ(slot->m_Clips[1].m_Clip->length, 0.8f);
    EXPECT_FALSE(slot->m_Clips[1].m_Clip->isLooping);
}

TEST_F(UResourceTest, AModelLoadedFromItsBundlePlacesItRunsTheQueuedCallsAndCallsBack) {
    UResource render;
    render.SetResName("model/hero.jpg", "hero", false);
    std::vector<std::string> order;
    render.AddLoadedCall([&order] { order.push_back("queued"); });
    render.LoadShowObjFromFileAsync(
        [&order](bool ok, UResource*) { order.push_back(ok ? "loaded" : "failed"); });
    ASSERT_NE(render.GetLoadHandle(), nullptr);
    EXPECT_FALSE(render.IsObjectLoaded());
    Await([&render] { return render.IsObjectLoaded(); });
    EXPECT_EQ(render.GetShowObj()->name(), "hero");
    // Calls queued before the load run ahead of the load's own callback, so a callback sees an
    // object on which the earlier settings have been applied.
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "loaded"}));
    EXPECT_EQ(ZEL::Res::HeldBundles(), std::vector<std::string>{"model/hero.jpg"});

    // The instance is watched through a weak reference because a plain pointer would dangle once
    // Destroy takes effect. One frame is run before the check.
    const Engine::WeakRef<Engine::GameObject> model(render.GetShowObj());
    render.Destroy();
    runtime.Frame();
    EXPECT_EQ(model.Get(), nullptr);  // made from the template: it goes with the render object
    EXPECT_EQ(render.GetLoadHandle(), nullptr);
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
}

TEST_F(UResourceTest, ARenderObjectDestroyedBeforeItsModelArrivesShowsNothing) {
    UResource render;
    render.SetResName("model/hero.jpg", "hero", false);
    bool called = false;
    render.LoadShowObjFromFileAsync([&called](bool, UResource*) { called = true; });
    // One frame gets the load under way, so Destroy interrupts it rather than forestalls it.
    runtime.Frame();
    render.Destroy();
    // Ten more frames give the abandoned load time to come in. It must then neither attach a model
    // nor call back, and no bundle may stay held or loaded.
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_FALSE(render.IsObjectLoaded());
    EXPECT_FALSE(called);
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
    EXPECT_TRUE(LoadedBundles().empty());
}

}  // namespace
