// Engine objects cross to the module as ids: a handle kept past its object's end reads as null.
#include <gtest/gtest.h>

#include "app/bindings/FacadeBindings.h"
#include "app/hotfix/EngineObjectIds.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {
using HotFix::FromVariant;
using HotFix::ToVariant;

class EngineObjectIdsTest : public AppTest::SceneFixture {};

TEST_F(EngineObjectIdsTest, HandlesOfOneObjectShareItsId) {
    Engine::GameObject* object = Make("a");
    // Converting the same object twice gives equal variants, so handles can be compared to tell
    // whether they mean one object.
    EXPECT_EQ(ToVariant(object), ToVariant(object));
    EXPECT_EQ(FromVariant<Engine::GameObject*>(ToVariant(object)), object);
    EXPECT_NE(ToVariant(object), ToVariant(Make("b")));
}

TEST_F(EngineObjectIdsTest, AHandleKeptPastItsObjectReadsAsNull) {
    Engine::GameObject* object = Make("kept");
    const Variant handle = ToVariant(object);
    const Variant transform = ToVariant(object->transform());
    // The transform goes with its object, so both handles have to read as null. The checks wait
    // for a frame to run, because the destruction is complete only then.
    Engine::Object::Destroy(object);
    runtime.Frame();
    // The object's memory is gone now; the ids are still safe to look up.
    EXPECT_EQ(FromVariant<Engine::GameObject*>(handle), nullptr);
    EXPECT_EQ(FromVariant<Engine::Transform*>(transform), nullptr);
}

TEST_F(EngineObjectIdsTest, AReusedSlotDoesNotAnswerAStaleId) {
    std::vector<Variant> stale;
    // Two hundred objects exist one after another, never together, so a freed slot can be taken
    // again many times. An id must therefore tell apart the successive users of a slot, or an old
    // handle would reach a newer object.
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject* object = Make("short-lived");
        stale.push_back(ToVariant(object));
        Engine::Object::Destroy(object);
        runtime.Frame();
    }
    // Created last, this object may sit in a slot that stale ids once named. They must read as
    // null while its own handle still works.
    Engine::GameObject* live = Make("live");
    const Variant handle = ToVariant(live);
    for (const Variant& old : stale) {
        EXPECT_EQ(FromVariant<Engine::GameObject*>(old), nullptr);
    }
    EXPECT_EQ(FromVariant<Engine::GameObject*>(handle), live);
    // Dead objects' slots are reused instead of growing without end.
    EXPECT_LT(HotFix::EngineObjectIds::LiveCount(), 16u);
}

TEST_F(EngineObjectIdsTest, TheModuleAsksIsNullOfAHandleKeptPastItsFrame) {
    Script::LuaDomain domain;
    FacadeBindings::Register(domain);
    Make("kept_by_module");
    // The script stores the handle in a global, so it outlasts this chunk and the later calls on
    // the same domain can use it again.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "kept = Engine.GameObject.Find('kept_by_module') "
                                       "return RenderAPI.IsNull(kept)"),
              "false");
    Engine::Object::Destroy(Engine::GameObject::Find("kept_by_module"));
    runtime.Frame();
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.IsNull(kept)"), "true");
    // Asking a dead handle for its active state gives false instead of raising a script error.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetActive(kept)"), "false");
}

}  // namespace
