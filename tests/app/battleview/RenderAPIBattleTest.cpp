/*
 * Checks the battle side of RenderAPI: when damage numbers show, how effects are placed and
 * pooled, how an agent leads to its entity, which clip an animation request plays, and what hooked
 * widgets sound like. The fixtures install the battle view and a local player, and tests that need
 * a running battle add a FakeBattle. Later tests go through the Lua bindings and check that entity
 * handles read as nil once their battle is gone. One test runs without the fixture, to see the
 * answers given with no battle view installed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "PresentationFixture.h"
#include "app/battleview/BattleView.h"
#include "app/bindings/FacadeBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "battle/units/Building.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "battle/units/PropertyEntity.h"
#include "levels/BattleRenderData.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EntityAgent.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UResource.h"

using Engine::GameObject;
using Engine::Vector3;
using GameDll::BattleRenderData;

namespace {

/// A render object whose model carries an agent, as the animated classes answer.
class AgentRender : public GameDll::UResource {
public:
    // Null while no model is loaded, and also when the model carries no agent, so a search over
    // creatures has to cope with both.
    ZEL::EntityAgent* GetEntityAgent() override {
        GameObject* model = GetShowObj();
        return model != nullptr ? model->GetComponent<ZEL::EntityAgent>() : nullptr;
    }
};

// Sets up the state that the rules compare against: own unit id 5 and a current player in group 2.
// These are statics that outlive a test, so TearDown puts them back and removes the battle view
// link before the base fixture is torn down.
class RenderAPIBattleTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        GameDll::BattleView::Install();
        BattleRenderData::m_UIUnitId = 5;
        player->m_Group = 2;
        BattleRenderData::SetCurPlayer(player);
    }
    void TearDown() override {
        BattleRenderData::m_UIUnitId = 0;
        BattleRenderData::SetCurPlayer(nullptr);
        RenderAPI::SetBattleViewLink(nullptr);
        PresentationFixture::TearDown();
    }

    GameDll::RenderEffManager* pool = GameDll::RenderEffManager::GetInstance();
    std::shared_ptr<BattleDll::BattlePlayer> player = std::make_shared<BattleDll::BattlePlayer>();
};

// --- IsNeedShowNumber ---

struct NumberCase {
    const char* name;
    bool baoji;
    int32_t entId;
    // The two ids are compared with the own unit id 5 and the group with the player's group 2,
    // both set by the fixture.
    int32_t defenderId;
    int32_t group;
    float high;
    float distance;
    bool shown;
};

class IsNeedShowNumberTest : public RenderAPIBattleTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IsNeedShowNumberTest, FollowsTheCameraRule) {
    const NumberCase& c = GetParam();
    PresentationTest::FakeBattle battle;
    battle.cameraManager.high = c.high;
    battle.cameraManager.viewPosition = {1, 0, 1};
    // The number is placed along x from the view position (1, 0, 1), so the distance between them
    // is exactly c.distance: for 10 it stands at (11, 0, 1).
    EXPECT_EQ(RenderAPI::IsNeedShowNumber({1 + c.distance, 0, 1}, c.group, c.entId, c.defenderId, c.baoji),
              c.shown);
}

// A critical hit or the own unit on either side shows the number even at height 100 and distance
// 100. Otherwise it takes the player's group, a height below 5 and a distance below 10, both
// strict: 4.9 and 9.9 pass, while exactly 5 or exactly 10 hides it. The rows at the limits keep
// the other values well inside, so just one condition decides.
INSTANTIATE_TEST_SUITE_P(
    Table, IsNeedShowNumberTest,
    ::testing::Values(NumberCase{"CriticalWhateverTheCamera", true, 1, 2, 1, 100, 100, true},
                      NumberCase{"OwnAttacker", false, 5, 2, 1, 100, 100, true},
                      NumberCase{"OwnDefender", false, 1, 5, 1, 100, 100, true},
                      NumberCase{"LowNearOwnGroup", false, 1, 2, 2, 4.9f, 9.9f, true},
                      NumberCase{"HeightExactlyLimit", false, 1, 2, 2, 5.0f, 1, false},
                      NumberCase{"DistanceExactlyLimit", false, 1, 2, 2, 1, 10.0f, false},
                      NumberCase{"OtherGroup", false, 1, 2, 1, 1, 1, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RenderAPIBattleTest, NumbersOfOthersAreHiddenOutsideABattle) {
    // No FakeBattle is made here, so there is no camera to measure against. The group matches the
    // player's, which leaves the absent battle as the reason for hiding; the critical hit below
    // needs no camera.
    EXPECT_FALSE(RenderAPI::IsNeedShowNumber({}, 2, 1, 2, false));
    EXPECT_TRUE(RenderAPI::IsNeedShowNumber({}, 2, 1, 2, true));
}

// --- PlayEntityEff ---

TEST_F(RenderAPIBattleTest, EffectOnAnAbsentOrUnloadedModelIsNoneAndTakesNothing) {
    // Puts one effect in the pool beforehand: had a failed call taken it, the pool size checked
    // below would have dropped from 1 to 0.
    pool->PoolRenderEff(pool->CreateRenderEff(1));
    GameDll::UResource unloaded;
    Engine::LogCapture capture;
    EXPECT_EQ(RenderAPI::PlayEntityEff(&unloaded, 1, true), nullptr);
    EXPECT_EQ(RenderAPI::PlayEntityEff(nullptr, 1, true), nullptr);
    EXPECT_EQ(pool->GetPooledEffects(1).size(), 1u);
    EXPECT_TRUE(pool->GetAutoPoolEffs().empty());
    EXPECT_TRUE(capture.Texts(Engine::LogLevel::Error).empty());
}

TEST_F(RenderAPIBattleTest, EffectSitsAtTheModelsOriginAndReturnsAfterTheRowsDuration) {
    GameObject* model = GameObject::Create("hero");
    // A position away from the world origin, so the check below can tell an effect placed at the
    // model from one left at zero.
    model->transform()->SetPosition({3, 0, 4});
    GameDll::UResource render;
    render.LoadShowObjFromMemory(model);

    GameDll::RenderEff* kept = RenderAPI::PlayEntityEff(&render, 1, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(pool->GetAutoPoolEffs().empty());  // the caller owns it

    GameDll::RenderEff* eff = RenderAPI::PlayEntityEff(&render, 2, true);
    ASSERT_NE(eff, nullptr);
    Await([eff] { return eff->GetEff() != nullptr; });  // shown at the model once its template has come
    EXPECT_EQ(eff->GetEff()->transform()->parent(), model->transform());
    EXPECT_EQ(eff->GetEff()->transform()->position(), Vector3(3, 0, 4));
    EXPECT_TRUE(eff->GetEff()->activeSelf());
    EXPECT_FLOAT_EQ(eff->GetDuringTime(), 2.0f);
    EXPECT_EQ(pool->GetAutoPoolEffs(), std::vector<GameDll::RenderEff*>{eff});
    // At exactly 2 seconds, the effect's full duration, the update still leaves it out; the
    // further 0.1 takes it past the end and it returns to the pool. The effect played without
    // automatic pooling stays out through both updates.
    Advance(2.0);
    pool->Update();
    EXPECT_FALSE(eff->IsPooled());
    Advance(0.1);
    pool->Update();
    EXPECT_TRUE(eff->IsPooled());
    EXPECT_FALSE(kept->IsPooled());
}

// --- GetEntityByAgent ---

class EntityByAgentTest : public RenderAPIBattleTest {
protected:
    void SetUp() override {
        RenderAPIBattleTest::SetUp();
        // Installed before the battle is made, as HeroShowing asks the battle's registry to create
        // heroes by type.
        BattleDll::EntityFactory::Install();
        battle = std::make_unique<PresentationTest::FakeBattle>();
    }
    void TearDown() override {
        // The battle goes first, while the presentation set up by the base fixture still stands.
        battle.reset();
        RenderAPIBattleTest::TearDown();
    }
    /// A registered hero whose render object shows model.
    BattleDll::Entity* HeroShowing(GameObject* model) {
        auto* hero =
            static_cast<BattleDll::Entity*>(battle->registry.NewCreature(BattleDll::em_EntityType_PushHero));
        // The id and the render object are given before the hero is entered in the registry, so it
        // is complete for a lookup by either.
        hero->SetId(battle->registry.AssignClientId());
        auto render = std::make_unique<AgentRender>();
        render->LoadShowObjFromMemory(model);
        hero->SetResource(std::move(render));
        battle->registry.AddPropertyEntity(hero);
        return hero;
    }

    std::unique_ptr<PresentationTest::FakeBattle> battle;
};

TEST_F(EntityByAgentTest, AgentWithAnIdNamesItsEntity) {
    BattleDll::Entity* first = HeroShowing(GameObject::Create("a"));
    BattleDll::Entity* second = HeroShowing(GameObject::Create("b"));
    // The picked object is neither hero's model, so the right answer can come only from the id on
    // its agent. Changing that id then changes the answer.
    GameObject* picked = GameObject::Create("picked");
    picked->AddComponent<ZEL::EntityAgent>()->m_Id = second->GetId();
    EXPECT_EQ(RenderAPI::GetEntityByAgent(picked->GetComponent<ZEL::EntityAgent>()), second);
    picked->GetComponent<ZEL::EntityAgent>()->m_Id = first->GetId();
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(picked->transform(), false);
    EXPECT_EQ(RenderAPI::GetEntityByAgent(child), first);  // the nearest ancestor's agent
}

TEST_F(EntityByAgentTest, AgentWithoutIdIsFoundAmongTheCreaturesModels) {
    // Neither agent is given an id, so the match has to come from comparing the creatures' own
    // agents. The hero showing "other" is registered first and has no agent at all, which the
    // search must pass over. The stray agent belongs to no creature's model and gives null.
    GameObject* model = GameObject::Create("model");
    auto* agent = model->AddComponent<ZEL::EntityAgent>();
    GameObject* stray = GameObject::Create("stray");
    auto* strayAgent = stray->AddComponent<ZEL::EntityAgent>();
    HeroShowing(GameObject::Create("other"));
    BattleDll::Entity* owner = HeroShowing(model);
    EXPECT_EQ(RenderAPI::GetEntityByAgent(agent), owner);
    EXPECT_EQ(RenderAPI::GetEntityByAgent(strayAgent), nullptr);
}

TEST_F(EntityByAgentTest, AbsentTargetsAndOtherComponentsAreNone) {
    GameObject* plain = GameObject::Create("plain");
    Engine::LogCapture capture;
    // The cast chooses the GameObject overload, which a bare nullptr would leave open.
    EXPECT_EQ(RenderAPI::GetEntityByAgent(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(RenderAPI::GetEntityByAgent(plain), nullptr);
    EXPECT_TRUE(capture.Texts(Engine::LogLevel::Error).empty());
    // A component of another class is reported as an error, unlike a null target or an object
    // without an agent, which gave null silently above.
    EXPECT_EQ(RenderAPI::GetEntityByAgent(plain->AddComponent<Engine::Camera>()), nullptr);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "not a ZEL.EntityAgent"), 1);
}

// --- PlayAnimation ---

std::shared_ptr<Engine::AnimationClip> Clip(const char* name, float length = 1.0f) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class PlayAnimationTest : public RenderAPIBattleTest {
protected:
    /// A model with a mixer and the slot [attack a1, idle i1, attack a2].
    GameObject* SlottedModel() {
        GameObject* model = GameObject::Create("model");
        model->AddComponent<Engine::AnimationMixer>();
        // The name "attack" stands twice with different clips, on both sides of "idle", so the
        // clip that plays shows how far the walk through the slot went. The 0.5 second length of
        // a1 lets a test reach its end in a few frames.
        model->AddComponent<ZEL::AnimationSlot>()->m_Clips = {
            {"attack", Clip("a1", 0.5f)}, {"idle", Clip("i1")}, {"attack", Clip("a2")}};
        return model;
    }
    static std::string Playing(GameObject* model) {
        const Engine::AnimationMixerState* state = model->GetComponent<Engine::AnimationMixer>()->current();
        return state != nullptr ? state->clip->name : "";
    }
};

// The walk goes through the whole slot and a later match replaces an earlier one, so a2 is what
// plays in the end. The 0.2 passed in becomes the fade duration.
TEST_F(PlayAnimationTest, WithoutEndStateTheLastPairOfTheNamePlays) {
    GameObject* model = SlottedModel();
    RenderAPI::PlayAnimation(model, "attack", 0.2f, "");
    EXPECT_EQ(Playing(model), "a2");
    EXPECT_FLOAT_EQ(model->GetComponent<Engine::AnimationMixer>()->current()->fadeDuration, 0.2f);
    EXPECT_EQ(model->GetComponent<Engine::AnimationMixer>()->current()->fadeMode,
              Engine::FadeMode::FixedSpeed);
}

// The walk finds a1, then i1, and stops before a2, which would otherwise have replaced a1. At 60
// frames a second, 20 frames are about 0.33 seconds, still inside the 0.5 of a1; 40 frames are
// about 0.67, so by then the end state has followed.
TEST_F(PlayAnimationTest, WithEndStateTheWalkStopsOnceBothAreFoundAndTheEndIsChained) {
    GameObject* model = SlottedModel();
    RenderAPI::PlayAnimation(model, "attack", 0.2f, "idle");
    EXPECT_EQ(Playing(model), "a1");
    runtime.RunFrames(20);  // a third of a second
    EXPECT_EQ(Playing(model), "a1");
    runtime.RunFrames(20);
    EXPECT_EQ(Playing(model), "i1");
}

// An unknown state leaves the mixer with no current clip and is no failure. A slot without a mixer
// gives one warning that names the object.
TEST_F(PlayAnimationTest, MissingStateOrMixer) {
    GameObject* model = SlottedModel();
    RenderAPI::PlayAnimation(model, "run", 0.2f, "");
    EXPECT_EQ(Playing(model), "");
    GameObject* noMixer = GameObject::Create("noMixer");
    noMixer->AddComponent<ZEL::AnimationSlot>();
    Engine::LogCapture capture;
    RenderAPI::PlayAnimation(noMixer, "idle", 0.2f, "");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "noMixer"), 1);
}

TEST_F(PlayAnimationTest, WithoutSlotOnlyTheAnimatorsFadeWhenThereAreAny) {
    GameObject* model = GameObject::Create("model");
    auto* legacy = model->AddComponent<Engine::Animation>();
    GameObject* partA = GameObject::Create("a");
    GameObject* partB = GameObject::Create("b");
    partA->transform()->SetParent(model->transform(), false);
    partB->transform()->SetParent(model->transform(), false);
    auto* animatorA = partA->AddComponent<Engine::Animator>();
    auto* animatorB = partB->AddComponent<Engine::Animator>();
    RenderAPI::PlayAnimation(model, "run", 0.3f, "idle");
    EXPECT_EQ(animatorA->currentState(), "run");
    EXPECT_EQ(animatorB->currentState(), "run");
    EXPECT_FLOAT_EQ(animatorB->lastTransitionDuration(), 0.3f);
    // The legacy Animation on the root stays untouched while active animators are found below it.
    EXPECT_EQ(legacy->currentState(), "");

    // With both animators inactive the request falls to the legacy Animation, and animatorA keeps
    // the state from the first call.
    partA->SetActive(false);
    partB->SetActive(false);
    RenderAPI::PlayAnimation(model, "walk", 0.1f, "");
    EXPECT_EQ(legacy->currentState(), "walk");  // inactive animators do not count
    EXPECT_EQ(animatorA->currentState(), "run");
}

// --- the click sound of hooked widgets ---

TEST_F(RenderAPIBattleTest, HookedSoundTakesTheGlobalIdOnceAndForGood) {
    // Loads the two sounds used here: id 1 plays "click" and id 3 plays "theme_b".
    WarmSounds({1, 3});
    int32_t captured = RenderAPI::kGlobalSoundId;
    // The id is passed by reference and the placeholder is replaced with the global id at this
    // first play. From then on it is an ordinary id, so the 2 given next changes nothing. A widget
    // that starts with its own id, as with 3 below, ignores the global one from the beginning.
    RenderAPI::PlayHookedSound(captured, 1);
    EXPECT_EQ(captured, 1);
    RenderAPI::PlayHookedSound(captured, 2);
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(Engine::AudioSource::Played(), (std::vector<std::string>{"click", "click"}));
    int32_t own = 3;
    RenderAPI::PlayHookedSound(own, 1);
    EXPECT_EQ(Engine::AudioSource::Played().back(), "theme_b");
}

TEST_F(RenderAPIBattleTest, HookedWidgetsPlayTheirSoundBeforeTheCallback) {
    WarmSounds({1, 3});
    auto* button = GameObject::Create("button")->AddComponent<Engine::Button>();
    std::vector<std::string> order;
    RenderAPI::AddButtonClick(button,
                              [&] { order.push_back("call after " + Engine::AudioSource::Played().back()); });
    // The global id is a static shared with other tests, so it is saved here and put back after
    // the clicks.
    const int32_t savedGlobal = RenderAPI::m_GlobalSoundId_ButtonClick;
    RenderAPI::m_GlobalSoundId_ButtonClick = 1;
    button->onClick.Invoke();
    RenderAPI::m_GlobalSoundId_ButtonClick = 3;  // a listener that has played keeps its resolved id
    button->onClick.Invoke();
    RenderAPI::m_GlobalSoundId_ButtonClick = savedGlobal;
    EXPECT_EQ(order, (std::vector<std::string>{"call after click", "call after click"}));

    auto* toggle = GameObject::Create("toggle")->AddComponent<Engine::Toggle>();
    // No callback is given, and the sound must still play. It does so for both changes, on and
    // off, which is why two entries are expected.
    RenderAPI::AddToggleChanged(toggle, nullptr, 0, 3);
    Engine::AudioSource::ClearPlayed();
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(Engine::AudioSource::Played(), (std::vector<std::string>{"theme_b", "theme_b"}));
}

// --- bindings ---

TEST_F(RenderAPIBattleTest, ModuleReachesTheBattleOperations) {
    // Drives the same operations from Lua, with positions as plain tables and absent objects as
    // nil. No battle is running, so a critical number shows and an ordinary one does not, as in
    // the direct calls.
    Script::LuaDomain domain;
    FacadeBindings::Register(domain);
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.IsNeedShowNumber({0, 0, 0}, 1, 1, 2, true)"),
              "true");
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return RenderAPI.IsNeedShowNumber({0, 0, 0}, 1, 1, 2, false)"),
        "false");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.PlayEntityEff(nil, 1, true)"), "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetEntityByAgent(nil)"), "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.PlayAnimation(nil, 'idle', 0.2, '')"),
              "nil");
}

}  // namespace

namespace {

// Uses plain TEST, so no battle view is installed here, and the fixture's TearDown has removed the
// link left by earlier tests. Even a critical number is then answered with false, whereas with the
// view installed it shows without a battle.
TEST(RenderAPIWithoutBattleView, AnswersNeutrallyAndSaysWhy) {
    Engine::LogCapture log;
    EXPECT_EQ(RenderAPI::PlayEntityEff(nullptr, 17, true), nullptr);
    EXPECT_EQ(RenderAPI::GetEntityByAgent(static_cast<Engine::Component*>(nullptr)), nullptr);
    EXPECT_FALSE(RenderAPI::IsNeedShowNumber(Vector3::zero(), 0, 0, 0, true));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PlayEntityEff: no battle presentation is installed"));
}

}  // namespace

// --- entity handles held by the module ---

TEST_F(EntityByAgentTest, EntityHandleReadsAsItsEntityOnlyWhileItsBattleHoldsIt) {
    BattleDll::Entity* hero = HeroShowing(GameObject::Create("a"));
    const Variant handle = HotFix::ToVariant(hero);
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Entity*>(handle), hero);
    EXPECT_EQ(HotFix::FromVariant<BattleDll::IEntity*>(handle), hero);
    // Made for the base, read back as the class the entity really is.
    EXPECT_EQ(HotFix::FromVariant<BattleDll::PropertyEntity*>(HotFix::ToVariant<BattleDll::IEntity*>(hero)),
              dynamic_cast<BattleDll::PropertyEntity*>(hero));
    // Asking for a class the entity does not have gives null, not a wrongly typed pointer.
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Building*>(handle), nullptr);

    battle->registry.RemovePropertyEntity(hero, true);
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Entity*>(handle), nullptr);
    EXPECT_TRUE(HotFix::ToVariant(hero).IsNull());  // a destroyed entity crosses as nil
}

TEST_F(EntityByAgentTest, HandleFromATornDownBattleStaysNilInTheNextOne) {
    const Variant kept = HotFix::ToVariant(HeroShowing(GameObject::Create("a")));
    battle.reset();  // the registry and its entities are freed
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Entity*>(kept), nullptr);
    battle = std::make_unique<PresentationTest::FakeBattle>();
    BattleDll::Entity* sameId = HeroShowing(GameObject::Create("b"));
    // Ids start again in the new battle, so this hero has the same id as the one behind the kept
    // handle. The assertion makes sure of that, as otherwise the null below would not show that a
    // handle is tied to more than an id.
    ASSERT_EQ(sameId->GetId(), 1);
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Entity*>(kept), nullptr);
    EXPECT_EQ(HotFix::FromVariant<BattleDll::Entity*>(HotFix::ToVariant(sameId)), sameId);
}

TEST_F(EntityByAgentTest, ModuleKeepingAnEntityPastTeardownReadsNil) {
    GameObject* model = GameObject::Create("picked");
    // The agent takes the id of the hero that shows this same model, so the lookup from Lua by
    // object name leads to that hero.
    model->AddComponent<ZEL::EntityAgent>()->m_Id = HeroShowing(model)->GetId();
    Script::LuaDomain domain;
    FacadeBindings::Register(domain);
    // Sends the entity through an event and back into Lua: the listener must receive something
    // equal to the handle kept, and equal to a fresh lookup. Both kept and seen are globals, so
    // they last in the domain for the second script.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, R"(
        kept = RenderAPI.GetEntityByAgent(Engine.GameObject.Find("picked"))
        RenderAPI.GRenderEvent.AddMiniMap.Add(function(entity) seen = entity end)
        RenderAPI.GRenderEvent.AddMiniMap.Raise(kept)
        return kept ~= nil and seen == kept and seen == RenderAPI.GetEntityByAgent(Engine.GameObject.Find("picked")))"),
              "true");
    battle.reset();
    Engine::LogCapture capture;
    // Setting seen to false first tells two cases apart: if the listener did not run it would stay
    // false, while nil shows that it ran and received the dead entity as nil. Set(nil) then
    // removes the listener before the domain it lives in is destroyed.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, R"(
        seen = false
        RenderAPI.GRenderEvent.AddMiniMap.Raise(kept)
        RenderAPI.GRenderEvent.AddMiniMap.Set(nil)
        return seen == nil)"),
              "true");
    EXPECT_TRUE(capture.Texts(Engine::LogLevel::Error).empty());
}
