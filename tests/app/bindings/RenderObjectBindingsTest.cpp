// The module makes render objects through the factory and reaches them by the ids it was given.
#include <gtest/gtest.h>

#include "app/bindings/RenderObjectBindings.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "presentation/AnimationController.h"
#include "presentation/UActor.h"
#include "presentation/UEffect.h"
#include "presentation/UPlayerActor.h"

namespace {

// Lua holds plain ids here, while the objects behind them and the patched slots sit in static
// registries. TearDown clears both so that a test starts with no objects and no patches from the
// one before.
class RenderObjectBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { RenderObjectBindings::Register(domain); }
    void TearDown() override {
        RenderObjectBindings::Clear();
        HotFix::SlotRegistry::ClearAll();
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    Script::LuaDomain domain;
};

// Sets several properties and reads them back in one chunk. The second argument of
// New_EntityObject returns as the entity type, 2, and the first text of SetResName returns from
// GetABName. Naming a resource does not load it, so IsObjectLoaded is still false.
TEST_F(RenderObjectBindingsTest, AFactoryMadeEntityKeepsWhatTheModuleSets) {
    EXPECT_EQ(Lua("local id = GameDll.UResourceFactory.New_EntityObject(1, 2) "
                  "GameDll.UResource.SetName(id, '骑士') "
                  "GameDll.UResource.SetPosition(id, {1.5, 0, -2}) "
                  "GameDll.UResource.SetLayer(id, 9) "
                  "GameDll.UResource.SetResName(id, 'model/hero_knight.jpg', 'hero_knight', false) "
                  "local p = GameDll.UResource.GetPosition(id) "
                  "return GameDll.UResource.GetName(id) .. ':' .. p[1] .. ',' .. p[3] .. ':' .. "
                  "GameDll.UResource.GetLayer(id) .. ':' .. GameDll.UResource.GetEntityType(id) .. ':' .. "
                  "GameDll.UResource.GetABName(id) .. ':' .. tostring(GameDll.UResource.IsObjectLoaded(id))"),
              "骑士:1.5,-2.0:9:2:model/hero_knight.jpg:false");
}

// The id carries no type in Lua, so each class operation has to check the object behind it at run
// time. The chunk returns the entity's id because the expected message contains it.
TEST_F(RenderObjectBindingsTest, ClassOperationsReachOnlyTheirClass) {
    Engine::LogCapture log;
    // Code 5 is an effect: its loop flag and play are its own; an entity refuses them.
    const std::string entity =
        Lua("local eff = GameDll.UResourceFactory.New_EntityObject(5, 0) "
            "GameDll.UEffect.SetLoop(eff, true) GameDll.UEffect.Play(eff) "
            "local bullet = GameDll.UResourceFactory.New_EntityObject(6, 0) "
            "GameDll.UBullet.BulletEmit(bullet) GameDll.UResource.SetMoveSpeed(bullet, 7.5) "
            "local ent = GameDll.UResourceFactory.New_EntityObject(1, 0) "
            "GameDll.UEffect.Play(ent) "
            "return ent");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "GameDll.UEffect.Play: render object " + entity + " is not a GameDll.UEffect"));
    // One error in total means that the effect and bullet calls before it were accepted.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 1);
}

// Each refusal is logged and the chunk goes on, so several bad calls can share one evaluation. A
// failed creation answers the id 0.
TEST_F(RenderObjectBindingsTest, BadCallsAreLoggedAndRefused) {
    Engine::LogCapture log;
    // A code without class makes nothing; a wrong argument type runs nothing; a destroyed id finds nothing.
    EXPECT_EQ(Lua("return GameDll.UResourceFactory.New_EntityObject(14, 0)"), "0");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "GameDll.UResourceFactory.New_EntityObject: no render-object class for code 14"));
    // SetName with 7 is refused even though Lua itself would turn a number into text, so the name
    // stays 'a'. After Destroy the id is still a valid number in Lua but leads to no object.
    EXPECT_EQ(Lua("gone = GameDll.UResourceFactory.New_EntityObject(1, 0) "
                  "GameDll.UResource.SetName(gone, 'a') GameDll.UResource.SetName(gone, 7) "
                  "local name = GameDll.UResource.GetName(gone) "
                  "GameDll.UResource.Destroy(gone) "
                  "return name .. ':' .. GameDll.UResource.GetName(gone)"),
              "a:");
    // The id was handed out at run time, so it is read back to build the expected message.
    const std::string gone = Lua("return gone");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "GameDll.UResource.SetName: argument 2 must be System.String, not an integer"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameDll.UResource.GetName: no render object " + gone));
}

// Three parents are tried: a real object, nil and an unknown id. The single error belongs to 99,
// which shows that nil is an accepted parent while an unknown id is not.
TEST_F(RenderObjectBindingsTest, AnEntityIsParentedUnderAnotherByItsId) {
    Engine::LogCapture log;
    Lua("local a = GameDll.UResourceFactory.New_EntityObject(1, 0) "
        "local b = GameDll.UResourceFactory.New_EntityObject(1, 0) "
        "GameDll.UEntity.SetParent(a, b, '', false) GameDll.UEntity.SetParent(a, nil, '', true) "
        "GameDll.UEntity.SetParent(a, 99, '', true)");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameDll.UEntity.SetParent: no render object 99"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 1);
}

TEST_F(RenderObjectBindingsTest, BoundOperationsRunTheirPatchedSlots) {
    using GameDll::UEffect;
    using GameDll::UEntity;
    // The slot name is worked out at compile time from the class, the method's type and its name.
    // GetName is taken from UEntity although the test calls it on an effect, so a patch on the
    // base class also serves the derived one.
    constexpr auto name = HotFix::SlotNameFor<UEntity, decltype(&UEntity::GetName), "GetName">;
    constexpr auto loop = HotFix::SlotNameFor<UEffect, decltype(&UEffect::SetLoop), "SetLoop">;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(
        name.View(), [](const Variant&, const VariantArray&) { return Variant(std::string("patched")); }));
    // Captured by reference, so the patch may run only while this test body is active. TearDown
    // clears the slots before another test can reach it.
    bool loopArgument = false;
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(loop.View(), [&](const Variant& self, const VariantArray& arguments) {
            // The object arrives separately as self, so the loop flag is argument 0 here although
            // it is the second argument in Lua.
            loopArgument = !self.IsNull() && arguments.at(0).AsBool();
            return Variant{};
        }));
    // The name was set to 'fire', yet 'patched' comes back, because the patch runs instead of the
    // method.
    EXPECT_EQ(Lua("local eff = GameDll.UResourceFactory.New_EntityObject(5, 0) "
                  "GameDll.UResource.SetName(eff, 'fire') GameDll.UEffect.SetLoop(eff, true) "
                  "return GameDll.UResource.GetName(eff)"),
              "patched");
    EXPECT_TRUE(loopArgument);
}

// The divisor is a static member shared by all actors. The setter is given the integer 400 and the
// getter answers 400.0, since the value is stored as a float.
TEST_F(RenderObjectBindingsTest, TheModuleTunesTheActorsSmoothingDivisor) {
    EXPECT_EQ(Lua("local before = GameDll.UActor.get_m_SpeedFix() "
                  "GameDll.UActor.set_m_SpeedFix(400) "
                  "return before .. ':' .. GameDll.UActor.get_m_SpeedFix()"),
              "200.0:400.0");
    // No fixture step resets this static, so the test restores it by hand; otherwise a later run
    // in the same process would not start from 200.
    GameDll::UActor::m_SpeedFix = 200.0f;
}

}  // namespace

namespace {

// Covers list arguments and class checks on the player hero. CreateFashions is patched from the
// start, while SetCombine first runs unpatched and gets its patch further down.
TEST_F(RenderObjectBindingsTest, TheModuleDressesAPlayerHeroThroughItsPatchableOperations) {
    using GameDll::UPlayerActor;
    constexpr auto combine =
        HotFix::SlotNameFor<UPlayerActor, decltype(&UPlayerActor::SetCombine), "SetCombine">;
    constexpr auto fashions =
        HotFix::SlotNameFor<UPlayerActor, decltype(&UPlayerActor::CreateFashions), "CreateFashions">;
    Variant patchedParts;
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(fashions.View(), [&](const Variant&, const VariantArray& arguments) {
            // Keeps the last list that reached the patch. The second CreateFashions call holds a
            // single part with slot 7, so a size of 2 below proves that it was refused before the
            // patch ran.
            patchedParts = arguments.at(0);
            return Variant{};
        }));
    Engine::LogCapture log;
    // Code 2 is the player hero; its parts cross as {slot, bundle, asset}.
    const std::string ids =
        Lua("hero = GameDll.UResourceFactory.New_EntityObject(2, 1) "
            "GameDll.UPlayerActor.SetCombine(hero, true, false) "
            "GameDll.UPlayerActor.CreateFashions(hero, {{3, 'fashion/feet.jpg', 'feet'}, "
            "{0, 'fashion/head.jpg', 'head'}}) "
            "GameDll.UPlayerActor.CreateFashions(hero, {{7, 'fashion/feet.jpg', 'feet'}}) "
            "local ent = GameDll.UResourceFactory.New_EntityObject(1, 0) "
            "GameDll.UPlayerActor.SetCombine(ent, true, true) "
            "return ent");
    // The patched slot ran with the parts as the module gave them; a slot out of range was refused.
    ASSERT_TRUE(patchedParts.IsArray());
    // The parts keep the module's order and are not sorted by slot: 3 comes first, then 0. Indexes
    // count from 0 here, so [1][2] is the asset of the second part, 'head'.
    ASSERT_EQ(patchedParts.AsArray().size(), 2u);
    EXPECT_EQ(patchedParts.AsArray()[1].AsArray()[2].AsString(), "head");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameDll.UPlayerActor.CreateFashions: argument 2"));
    // Despite its plural name, ids holds one id, that of the plain entity the chunk returned.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameDll.UPlayerActor.SetCombine: render object " +
                                                          ids + " is not a GameDll.UPlayerActor"));

    bool combineArguments = false;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(combine.View(), [&](const Variant&, const VariantArray& arguments) {
        // The flags differ on purpose, so arguments passed in the wrong order would fail.
        combineArguments = arguments.at(0).AsBool() && !arguments.at(1).AsBool();
        return Variant{};
    }));
    Lua("GameDll.UPlayerActor.SetCombine(hero, true, false)");
    EXPECT_TRUE(combineArguments);
}

}  // namespace

namespace {

TEST_F(RenderObjectBindingsTest, TheModuleStartsANodeChainThroughItsPatchableOperation) {
    // The fixture has no runtime of its own, so this test makes one. It is declared before the
    // scene objects are created and lasts until the test body ends.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    Engine::GameObject* banner = Engine::GameObject::Create("banner");
    auto* player = banner->AddComponent<Engine::Animation>();
    auto* controller = banner->AddComponent<ZEL::AnimationController>();
    controller->m_Player = player;
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "wave_clip";
    clip->length = 1.0f;
    // The node and its clip have different names, so the checks can tell them apart: Lua asks for
    // 'wave' and the player then reports "wave_clip".
    controller->m_Animations = {{"wave", 0, clip, "", nullptr, nullptr}};
    // Unlike the render objects above, a controller is handed to Lua as an object and not as an
    // id.
    Script::PushVariant(domain.State(), HotFix::ToVariant(controller));
    lua_setglobal(domain.State(), "controller");

    Lua("ZEL.AnimationController.PlayAnim(controller, 'wave')");
    EXPECT_EQ(player->currentState(), "wave_clip");
    EXPECT_EQ(controller->m_PlayState, ZEL::AnimationController::PlayState::Playing);

    // The patched slot runs in place of the chain, with the node's name.
    using ZEL::AnimationController;
    // Built after the unpatched run above, so the same Lua call is seen once with the real method
    // and once with the patch.
    constexpr auto slot =
        HotFix::SlotNameFor<AnimationController, decltype(&AnimationController::PlayAnim), "PlayAnim">;
    std::string patchedName;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot.View(), [&](const Variant&, const VariantArray& arguments) {
        patchedName = arguments.at(0).AsString();
        return Variant{};
    }));
    // Goes back to None because the first run left it at Playing. If the real method ran beside
    // the patch, the state could give it away.
    controller->m_PlayState = AnimationController::PlayState::None;
    // No node is called 'rest'. The patch still receives the name, so the binding does not look
    // nodes up itself.
    Lua("ZEL.AnimationController.PlayAnim(controller, 'rest')");
    EXPECT_EQ(patchedName, "rest");
    EXPECT_EQ(controller->m_PlayState, AnimationController::PlayState::None);
    // Removes the patch before the refusals below, so that they are tested against the plain
    // binding.
    HotFix::SlotRegistry::ClearAll();

    // No controller, a destroyed one or a name of the wrong kind: logged, nothing plays.
    Engine::LogCapture log;
    Lua("ZEL.AnimationController.PlayAnim(nil, 'wave') ZEL.AnimationController.PlayAnim(controller, 7)");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ZEL.AnimationController.PlayAnim: the controller is required"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ZEL.AnimationController.PlayAnim: argument 2"));
    // Takes effect at once, with no frame in between. The Lua global still refers to the
    // controller, which the binding now has to treat like a missing one.
    Engine::Object::DestroyImmediate(banner);
    Lua("ZEL.AnimationController.PlayAnim(controller, 'wave')");
    // One error comes from the nil controller and one from the destroyed one; the call with 7
    // failed on its second argument and is not counted here.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "the controller is required"), 2);
}

}  // namespace
