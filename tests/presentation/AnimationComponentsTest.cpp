// The animation and shadow companions of unit render objects on models built in place, and the node chain
// of the scene component that plays legacy animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "presentation/AnimationController.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EntityAgent.h"
#include "presentation/UAnimatorComponent.h"
#include "presentation/UEntity.h"
#include "presentation/UShadowComponent.h"

using namespace GameDll;
using Engine::GameObject;

namespace {

// The clip's name is what Playing() returns, and tests give it a name other than its slot state:
// state "run" holds clip "run_01", so finding "run_01" shows that the lookup went through the
// slot.
std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->isLooping = loop;
    return clip;
}

/// A render object with the two companions, placed on a model built by the test.
class Owner final : public UEntity {
public:
    // Both companions are bound to their owner here, so that a test can send them requests before
    // Place has given it a model.
    Owner() {
        animator.SetResource(this);
        shadow.SetResource(this);
    }
    // When the base refuses the object, the animator never hears of it and the failure is passed
    // on. The shadow companion gets no call from here.
    bool LoadShowObjImp(GameObject* obj) override {
        if (!UEntity::LoadShowObjImp(obj))
            return false;
        animator.LoadShowObjImp(obj);
        return true;
    }
    // Looked up on the present model at each call, so it is null before placement and can't go
    // stale when another model is placed.
    ZEL::EntityAgent* GetEntityAgent() override {
        GameObject* model = GetShowObj();
        return model != nullptr ? model->GetComponent<ZEL::EntityAgent>() : nullptr;
    }
    /// Places the model and runs what waited for it.
    void Place(GameObject* model) {
        // The model has to be shown before the waiting calls run, because those calls act on it.
        LoadShowObjFromMemory(model);
        OnAfterLoadedCall();
    }
    UAnimatorComponent animator;
    UShadowComponent shadow;
};

// The mixer checks go through one pointer to the model built last, so a test with several owners
// has to finish reading one before it builds the next.
class AnimationComponentsTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // With a fixed seed, the draw among several clips of one state gives the same sequence in
        // each run.
        Engine::Random::InitState(5);
        // The quality level belongs to the application and not to the test, so it is kept here and
        // put back in TearDown.
        m_Quality = Engine::Application::QualityLevel();
    }
    void TearDown() override {
        Engine::Application::SetQualityLevel(m_Quality, false);
        PresentationFixture::TearDown();
    }
    /// A model with a mixer and the given slot entries.
    GameObject* MixerModel(std::vector<ZEL::AnimationClipData> clips) {
        // Moves the mixer pointer to the new model: from here on Playing() no longer tells
        // anything about a model built earlier.
        GameObject* model = GameObject::Create("unit");
        mixer = model->AddComponent<Engine::AnimationMixer>();
        model->AddComponent<ZEL::AnimationSlot>()->m_Clips = std::move(clips);
        return model;
    }
    // Gives an empty name when the mixer has played nothing yet, which tests use to show that a
    // request had no effect.
    std::string Playing() const {
        const Engine::AnimationMixerState* state = mixer->current();
        return state != nullptr ? state->clip->name : "";
    }
    // Time moves on before the step, so that what runs in the step sees the new time. Against a
    // clip of 0.5 seconds, one call with 0.3 stays inside it and a second one, at 0.6, is past its
    // end.
    void Frame(double seconds) {
        Advance(seconds);
        Engine::Time::BeginFrame(seconds);
        Engine::Runtime::StepFrame();
    }

    // Null until MixerModel has run, so Playing() needs a model first.
    Engine::AnimationMixer* mixer = nullptr;

private:
    int m_Quality = 0;
};

TEST_F(AnimationComponentsTest, WalkAndRunStandInForEachOtherAndALoopingStateIsNotRestarted) {
    Owner owner;
    owner.Place(MixerModel({{"run", Clip("run_01", 1.0f, true)}}));
    // The slot has no "walk", so "run" is taken instead, and the name kept is that of the state
    // found, not of the one asked for.
    owner.animator.PlayAnimation("walk", "", 0.3f, false);
    EXPECT_EQ(Playing(), "run_01");
    EXPECT_EQ(owner.animator.m_CurAniStateName, "run");
    // Halfway through the clip of one second, so that a restart by the next two requests would
    // show as a time of 0 instead of 0.5.
    Frame(0.5);
    owner.animator.PlayAnimation("run", "", 0.3f, false);
    owner.animator.PlayAnimation("walk", "", 0.3f, false);
    EXPECT_EQ(mixer->plays().size(), 1u);
    EXPECT_FLOAT_EQ(mixer->current()->time(), 0.5f);

    // The same exchange the other way round. Building this model also turns the mixer pointer to
    // it, so the checks below read the walker's plays.
    Owner walker;
    walker.Place(MixerModel({{"walk", Clip("walk_01", 1.0f, true)}}));
    walker.animator.PlayAnimation("run", "", 0.2f, false);
    EXPECT_EQ(Playing(), "walk_01");
    EXPECT_FLOAT_EQ(mixer->plays().back().fadeDuration, 0.2f);
    EXPECT_EQ(mixer->plays().back().fadeMode, Engine::FadeMode::FixedDuration);
}

TEST_F(AnimationComponentsTest, AOneShotStateIsRestartedAndSeveralClipsAreDrawnAmong) {
    Owner owner;
    owner.Place(MixerModel({{"attack", Clip("a1", 0.5f, false)},
                            {"attack", Clip("a2", 0.5f, false)},
                            {"attack", Clip("a3", 0.5f, false)}}));
    std::vector<std::string> drawn;
    for (int i = 0; i < 30; ++i) {
        // The state doesn't loop, so a request for the state already playing counts as a new play,
        // even with no frame between them: 30 requests make 30 plays.
        owner.animator.PlayAnimation("attack", "", 0.3f, false);
        drawn.push_back(Playing());
    }
    EXPECT_EQ(mixer->plays().size(), 30u);
    // The index goes up by one with each play, which keeps replays of the same clip apart.
    EXPECT_EQ(owner.animator.m_LastMixerStateIndex, 30);
    // If three clips are drawn evenly, one given clip stays out of 30 draws with a chance of
    // (2/3)^30, about 5 in a million, so a clip missing here points to the draw and not to bad
    // luck.
    for (const char* name : {"a1", "a2", "a3"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;
}

TEST_F(AnimationComponentsTest, AnEndStateFollowsOnceAndANewRequestClearsThePendingChain) {
    Owner owner;
    owner.Place(MixerModel({{"attack", Clip("attack_01", 0.5f, false)},
                            {"idle", Clip("idle_01", 2.0f, true)},
                            {"hit", Clip("hit_01", 0.5f, false)}}));
    // The second name is the state to play once the first has ended.
    owner.animator.PlayAnimation("attack", "idle", 0.3f, false);
    // At 0.3 of 0.5 seconds the attack still runs; the next frame reaches 0.6 and hands over to
    // the end state.
    Frame(0.3);
    EXPECT_EQ(Playing(), "attack_01");
    Frame(0.3);
    EXPECT_EQ(Playing(), "idle_01");
    EXPECT_EQ(owner.animator.m_CurAniStateName, "idle");
    // The end state is cleared at the handover. If it stayed, the end of "idle" would have a
    // follower too.
    EXPECT_TRUE(owner.animator.m_AniEndStateName.empty());

    // One step deep: the end state chains nothing further, and a new request drops the old chain.
    owner.animator.PlayAnimation("attack", "idle", 0.3f, false);
    // Asked for while "idle" still waits behind "attack". Had that chain survived, "idle" would
    // show up once 0.5 seconds have passed.
    owner.animator.PlayAnimation("hit", "", 0.3f, false);
    Frame(0.3);
    Frame(0.3);
    EXPECT_EQ(Playing(), "hit_01");
    // At 0.9 seconds the hit is long over, yet the mixer still names it: without an end state, the
    // finished clip stays the current one.
    Frame(0.3);
    EXPECT_EQ(Playing(), "hit_01");
}

TEST_F(AnimationComponentsTest, RequestsBeforePlacementWaitAndMissingSlotsOrStatesAreLogged) {
    Owner owner;
    owner.animator.PlayAnimation("idle", "", 0.3f, false);
    // An empty name is ignored and doesn't wipe out the request that waits for the model.
    owner.animator.PlayAnimation("", "", 0.3f, false);
    EXPECT_EQ(owner.animator.m_AniStateName, "idle");
    owner.Place(MixerModel({{"idle", Clip("idle_01", 1.0f, true)}}));
    EXPECT_EQ(Playing(), "idle_01");

    Engine::LogCapture capture;
    // A state the slot lacks leaves the running clip alone. The log names the model, "unit", and
    // not the owner.
    owner.animator.PlayAnimation("dead", "", 0.3f, false);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "AnimationClips不包含StateName：dead actor:unit"), 1);
    EXPECT_EQ(Playing(), "idle_01");

    Owner bare;
    // A mixer without a slot is reported once on placement; a later request then fails in the same
    // way as an unknown state. The two texts differ, so one capture can count both.
    GameObject* noSlot = GameObject::Create("bare");
    noSlot->AddComponent<Engine::AnimationMixer>();
    bare.Place(noSlot);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "没有AnimationSlot 组件, name:bare"), 1);
    bare.animator.PlayAnimation("idle", "", 0.3f, false);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "AnimationClips不包含StateName：idle actor:bare"), 1);
}

TEST_F(AnimationComponentsTest, TheOtherBackEndsAndTheSpeedOfEach) {
    Owner legacy;
    // The back end is chosen before placement, so that the model's matching component is picked up
    // when it arrives.
    legacy.animator.m_AnimType = AnimType::animation;
    GameObject* legacyModel = GameObject::Create("legacy");
    auto* player = legacyModel->AddComponent<Engine::Animation>();
    player->states = {{"idle", 1.0f}, {"run", 1.0f}};
    legacy.animator.SetAnimationSpeed(1.5f);  // before placement, before any request: no state to speed up
    legacy.Place(legacyModel);
    legacy.animator.PlayAnimation("run", "idle", 0.25f, true);
    EXPECT_EQ(player->currentState(), "run");
    EXPECT_FLOAT_EQ(player->lastFadeLength(), 0.25f);
    // On this back end the speed belongs to the state now playing: "run" goes to 2 while "idle"
    // keeps 1.
    legacy.animator.SetAnimationSpeed(2.0f);
    EXPECT_FLOAT_EQ(player->GetState("run")->speed, 2.0f);
    EXPECT_FLOAT_EQ(player->GetState("idle")->speed, 1.0f);

    Owner machine;
    machine.animator.m_AnimType = AnimType::animator;
    GameObject* machineModel = GameObject::Create("machine");
    auto* animator = machineModel->AddComponent<Engine::Animator>();
    machine.Place(machineModel);
    machine.animator.PlayAnimation("run", "", 0.3f, false);
    EXPECT_EQ(animator->GetCurrentState(0), "run");
    // A cross-fade over the fade time from the state's start, not a start 30 per cent in.
    EXPECT_FLOAT_EQ(animator->lastTransitionDuration(), 0.3f);
    EXPECT_FLOAT_EQ(animator->lastNormalizedTime(), 0.0f);
    // The fade of 0.1 leaves no trace: a state that is already current is left alone, so the last
    // transition remains the one of 0.3.
    machine.animator.PlayAnimation("run", "", 0.1f, false);
    EXPECT_FLOAT_EQ(animator->lastTransitionDuration(), 0.3f);  // already there: not started again
    // On this back end a true last argument fires a trigger of that name instead of a cross-fade,
    // so the current state stays "run". The legacy player above was given true as well and still
    // faded.
    machine.animator.PlayAnimation("jump", "", 0.3f, true);
    EXPECT_EQ(animator->triggers(), std::vector<std::string>{"jump"});
    EXPECT_EQ(animator->GetCurrentState(0), "run");
    machine.animator.SetAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);

    Owner mixed;
    // Unlike on the legacy player, a speed set before placement is kept here and reaches the mixer
    // with the model.
    mixed.animator.SetAnimationSpeed(3.0f);
    mixed.Place(MixerModel({{"idle", Clip("idle_01", 1.0f, true)}}));
    EXPECT_FLOAT_EQ(mixer->speed(), 3.0f);

    Owner none;
    // The model has a working mixer and slot, so the type alone is what keeps the request and the
    // speed from reaching it.
    none.animator.m_AnimType = AnimType::None;
    GameObject* still = MixerModel({{"idle", Clip("idle_01", 1.0f, true)}});
    none.Place(still);
    none.animator.PlayAnimation("idle", "", 0.3f, false);
    none.animator.SetAnimationSpeed(4.0f);
    EXPECT_EQ(Playing(), "");
    EXPECT_FLOAT_EQ(mixer->speed(), 1.0f);
}

TEST_F(AnimationComponentsTest, ShadowByTypeAndQualityLevel) {
    // Casting depends on the quality level: at 1 a Cast shadow falls back to the blob, at 2 the
    // renderers cast and the blob goes. A Simple shadow shows the blob at level 0 as well as at 4.
    const struct {
        ShadowType type;
        int quality;
        bool blob;
        bool casts;
    } cases[] = {
        {ShadowType::None, 4, false, false},  {ShadowType::Simple, 4, true, false},
        {ShadowType::Cast, 1, true, false},   {ShadowType::Cast, 2, false, true},
        {ShadowType::Simple, 0, true, false},
    };
    for (const auto& c : cases) {
        Engine::Application::SetQualityLevel(c.quality, false);
        GameObject* model = GameObject::Create("unit");
        GameObject* body = GameObject::Create("body");
        GameObject* blob = GameObject::Create("blob");
        body->transform()->SetParent(model->transform(), false);
        blob->transform()->SetParent(model->transform(), false);
        // One renderer sits on a child and one on the root, so the setting has to reach the whole
        // model and not just one of the two.
        auto* bodyRenderer = body->AddComponent<Engine::MeshRenderer>();
        auto* rootRenderer = model->AddComponent<Engine::MeshRenderer>();
        model->AddComponent<ZEL::EntityAgent>()->m_Shadow = blob;
        Owner owner;
        owner.shadow.SetShadowType(c.type);  // waits for the model
        owner.Place(model);
        // Works because c is a reference into the array: its address less the array's start is the
        // row number that a failure prints. A copy of the element would break it.
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(blob->activeSelf(), c.blob) << row;
        for (const Engine::Renderer* renderer :
             {static_cast<Engine::Renderer*>(bodyRenderer), static_cast<Engine::Renderer*>(rootRenderer)}) {
            // Receiving is off in each row, even where the model casts.
            EXPECT_FALSE(renderer->receiveShadows) << row;
            EXPECT_EQ(renderer->shadowCastingMode == Engine::ShadowCastingMode::On, c.casts) << row;
        }
        owner.shadow.SetShadowType(ShadowType::None);  // placed: at once
        EXPECT_FALSE(blob->activeSelf()) << row;
    }
}

TEST_F(AnimationComponentsTest, TheNodeChainRepeatsANodeItsLoopCountThenMovesOnAndStops) {
    GameObject* object = GameObject::Create("banner");
    auto* player = object->AddComponent<Engine::Animation>();
    auto* controller = object->AddComponent<ZEL::AnimationController>();
    controller->m_Player = player;
    std::vector<std::string> calls;
    // The returned call holds the list by reference, so it may run only while the test body does;
    // the text is a literal and outlives it.
    const auto log = [&calls](const char* what) {
        return [&calls, what](const std::string& node) { calls.push_back(std::string(what) + node); };
    };
    // Each node has its name, its repeats, its clip, the node after it, then the end call before
    // the start call. The repeats come on top of the first play: 2 makes three plays, 0 makes one.
    controller->m_Animations = {
        {"wave", 2, Clip("wave_clip", 1.0f, false), "rest", log("end "), log("start ")},
        {"rest", 0, Clip("rest_clip", 1.0f, false), "", log("end "), log("start ")},
    };
    controller->PlayAnim("wave");
    EXPECT_EQ(player->currentState(), "wave_clip");
    EXPECT_EQ(controller->m_PlayState, ZEL::AnimationController::PlayState::Playing);
    // The four plays need four seconds. The fifth leaves time for a play too many to show in the
    // list of calls.
    for (int i = 0; i < 10; ++i) Frame(0.5);  // five seconds: three plays of wave, one of rest
    EXPECT_EQ(calls, (std::vector<std::string>{"start wave", "end wave", "start wave", "end wave",
                                               "start wave", "end wave", "start rest", "end rest"}));
    // Stopping keeps the last clip as the player's current state; the controller's own state and a
    // node index of -1 tell that the chain is over.
    EXPECT_EQ(player->currentState(), "rest_clip");
    EXPECT_EQ(controller->m_PlayState, ZEL::AnimationController::PlayState::Stop);
    EXPECT_EQ(controller->m_CurNode, -1);

    // An unknown node starts nothing and makes no call, so the list stays at its eight entries.
    controller->PlayAnim("missing");
    EXPECT_EQ(controller->m_CurNode, -1);
    EXPECT_EQ(calls.size(), 8u);
}

}  // namespace
