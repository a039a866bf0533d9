// The bundled main match played headless with the render-object factory in place of the recorder, on the
// build's packaged bundles: after every frame a checker reads the stand-in's journals and the render objects,
// and the per-tick hashes are those of the match without presentation (replay included).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "PresentedMatch.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaDomain.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/InputEvents.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/Heroes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "framework/res/CoreTool.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "presentation/AudioManager.h"
#include "presentation/ICamera.h"
#include "presentation/Lightning.h"
#include "presentation/MiniMap.h"
#include "presentation/MoveCamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UResourceFactory.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/BattleSound.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"
#include "uikit/CanvasWindows.h"

using namespace BattleDll;
using namespace PresentedMatch;
using GameDll::UBullet;
using GameDll::UEffect;
using GameDll::UEntity;
using GameDll::UResource;

namespace {

/// What the checker found wrong, as readable lines; empty while all is well.
class PresentationChecker {
public:
    /// Reads the running battle after a frame.
    void Check() {
        const std::int64_t frame = Engine::Time::frameCount();
        // The journal is read first so that CheckDestroyedModels, later in the same call, already
        // knows the models destroyed up to this frame.
        ReadJournal();
        const ObjectManager* registry = IBattle::RunningRegistry();
        // A fatal assertion returns from Check alone, so the rest of this frame's checks are
        // skipped while the calling test carries on with its own next statement.
        ASSERT_NE(registry, nullptr);
        for (IEntity* entity : registry->GetCreatures()) CheckUnit(*entity, frame);
        for (IEntity* entity : registry->GetEquips()) CheckUnit(*entity, frame);
        for (const PushCamp* camp : *HostTest::MainMatch::Spawner()->GetPushCamps()) CheckUnit(*camp, frame);
        // Collects the bullet render objects that the registry still lists this frame.
        // CheckBullets compares it with the movers in flight, so it must be filled before that
        // call.
        std::set<const UBullet*> flyingSim;
        for (IEffectObject* effect : registry->GetEffObjects()) {
            const emEffType kind = effect->GetObjectType();
            // The cast gives null both for a missing render object and for one of a foreign class,
            // so the single test below covers both cases.
            auto* render = dynamic_cast<UResource*>(effect->GetRender());
            if (render == nullptr) {
                Fail("effect object without a render object of the factory");
                continue;
            }
            if (kind == emEffType::em_EntityType_Bullet) {
                auto* bullet = dynamic_cast<UBullet*>(render);
                if (bullet == nullptr)
                    Fail("bullet without a bullet render object");
                else
                    flyingSim.insert(bullet);
            } else if (dynamic_cast<UEffect*>(render) == nullptr) {
                Fail("effect object without an effect render object");
            }
            // Trigger objects must have a render object of the right class but are not tracked.
            // CheckPlaced is what enters an object into m_Tracked, so they take no part in the
            // waiting count or the model checks either.
            if (kind != emEffType::em_EntityType_TriggerObj)
                CheckPlaced(*render, frame);
        }
        // These passes walk m_Tracked instead of the registry, so they still see render objects
        // whose simulation object has already left it. They run after the loops above because
        // those add this frame's newcomers.
        CheckBullets(flyingSim, frame);
        CheckDestroyedModels(frame);
        CheckAutoReturns();
    }

    /// Render objects still waiting for their model.
    int Waiting() const {
        int waiting = 0;
        // An object with an empty bundle name is left out because it has nothing to load; counting
        // it would keep the result above zero for good.
        for (const auto& [render, tracked] : m_Tracked)
            waiting +=
                !render->IsDestroy() && !render->IsObjectLoaded() && !render->GetABName().empty() ? 1 : 0;
        return waiting;
    }

    /// After teardown (and one more frame): no model of a render object is left.
    void CheckTornDown() {
        ReadJournal();
        // Works from the recorded model ids and never follows the render pointers, so it can run
        // after the render objects are gone. An id of 0 means that no model was seen, or that its
        // destruction was already counted by CheckDestroyedModels.
        for (const auto& [render, tracked] : m_Tracked) {
            if (tracked.modelId != 0 && m_DestroyedIds.count(tracked.modelId) == 0)
                Fail("a model outlived the battle's teardown");
        }
    }

    std::vector<std::string> problems;
    // Counts one for each unit in each frame, not distinct units: 10 units checked over 3 frames
    // give 30. The test only needs it to be above zero.
    int unitsSeen = 0;
    // Counts launches, so a bullet that is reused adds one for each flight.
    int bulletsFlown = 0;
    int bulletsParked = 0;
    int modelsDestroyed = 0;

private:
    // What is remembered about one render object from the first frame it was checked. The model is
    // held both by id, to look it up in the journal, and by weak reference, to see whether it
    // still exists.
    struct Tracked {
        std::int64_t firstFrame = 0;
        int modelId = 0;
        Engine::WeakRef<Engine::GameObject> model;
        // Stays at -1 until the render object is first found destroyed. This is the frame of the
        // finding, from which the one frame of grace is counted.
        std::int64_t destroyedFrame = -1;
    };
    // Follows one bullet from launch to parking. A negative leftFlightAt means that no hide delay
    // is being timed: the bullet has never flown, is flying now, or has been parked since its last
    // flight.
    struct BulletFlight {
        bool wasFlying = false;
        float leftFlightAt = -1.0f;
    };

    void Fail(const std::string& line) {
        // Keeps the first 20 lines, so a fault repeated in every frame cannot flood the list and
        // the earliest one stays at the front, where the test prints it.
        if (problems.size() < 20)
            problems.push_back("frame " + std::to_string(Engine::Time::frameCount()) + ": " + line);
    }

    /// Takes the object journal's entries written since the last read.
    void ReadJournal() {
        // The whole journal is walked each time and entries already taken are passed over by
        // sequence number. With 40 as the last number, entries 39 and 40 are skipped and 41 is
        // taken. This needs numbers that rise in journal order and start above 0.
        for (const Engine::ObjectEvent& event : Engine::World::Get().ObjectJournal()) {
            if (event.sequence <= m_LastSequence)
                continue;
            m_LastSequence = event.sequence;
            if (!event.created)
                m_DestroyedIds[event.instanceId] = event.frame;
        }
    }

    Tracked& Track(const UResource& render, std::int64_t frame) {
        // An existing entry is left as it is, so firstFrame keeps the frame of the first sighting
        // however often the object is checked.
        auto [entry, made] = m_Tracked.try_emplace(&render);
        if (made)
            entry->second.firstFrame = frame;
        return entry->second;
    }

    void CheckPlaced(UResource& render, std::int64_t frame) {
        Tracked& tracked = Track(render, frame);
        // The model is recorded once, when it first appears. While modelId is set, later calls
        // leave both the id and the weak reference alone.
        if (Engine::GameObject* model = render.GetShowObj(); model != nullptr && tracked.modelId == 0) {
            tracked.modelId = model->GetInstanceID();
            tracked.model = model;
        }
        // The loader serves one asset of a bundle per frame, so a model may wait; it never waits without a
        // load.
        if (!render.IsDestroy() && !render.IsObjectLoaded() && !render.GetLoadHandle() &&
            frame - tracked.firstFrame >= 1)
            Fail("no model and no load for " + render.GetABName());
    }

    void CheckUnit(const IEntity& entity, std::int64_t frame) {
        auto* render = dynamic_cast<UEntity*>(entity.GetRender());
        if (render == nullptr) {
            Fail("unit " + std::to_string(entity.GetId()) + " without an entity render object");
            return;
        }
        ++unitsSeen;
        // A wrong id is reported without returning, so the placement check still runs for the same
        // unit.
        if (render->GetId() != entity.GetId())
            Fail("render object of unit " + std::to_string(entity.GetId()) + " has another id");
        CheckPlaced(*render, frame);
    }

    // Takes each tracked bullet through flying, waiting out its hide delay, and parked. For
    // example, with a delay of 1 s and frames of 0.02 s, a bullet that left flight at 10.00 is
    // reported once the clock passes 11.02 and it is still not at the parking place.
    void CheckBullets(const std::set<const UBullet*>& flyingSim, std::int64_t frame) {
        const float now = Engine::Time::time();
        for (auto& [render, tracked] : m_Tracked) {
            const auto* bullet = dynamic_cast<const UBullet*>(render);
            // Null for render objects that are not bullets and for bullets that have no mover to
            // look at; neither has a flight to follow.
            const ProjectileMover* mover = bullet != nullptr ? bullet->GetMover() : nullptr;
            if (mover == nullptr)
                continue;
            BulletFlight& flight = m_Flights[bullet];
            if (mover->IsInFlight()) {
                // Only the change from not flying to flying is counted, so a flight of many frames
                // adds one.
                if (!flight.wasFlying)
                    ++bulletsFlown;
                flight.wasFlying = true;
                flight.leftFlightAt = -1.0f;
                // A bullet the simulation has let go of is never still flying a frame later.
                if (flyingSim.count(bullet) == 0 && frame - tracked.firstFrame > 1)
                    Fail("a bullet flies on after its simulation object ended");
                continue;
            }
            // Set in the first frame the bullet is seen out of flight, so the measured wait may
            // start up to a frame late. The later frames of the wait must not move it.
            if (flight.wasFlying && flight.leftFlightAt < 0.0f)
                flight.leftFlightAt = now;
            // Skips bullets that have not flown since they were last parked; one still waiting for
            // its first launch is under no deadline.
            if (flight.leftFlightAt < 0.0f)
                continue;
            const bool parked =
                mover->gameObject()->transform()->position() == ProjectileMover::kParkingPlace;
            if (parked) {
                ++bulletsParked;
                // Clearing the flight ends the watch until the next launch. Without it, a bullet
                // resting at the parking place would be counted as parked again in every frame.
                flight = BulletFlight{};
            } else if (now - flight.leftFlightAt >
                       mover->m_DelayHideProjectileTime + Engine::Time::deltaTime()) {
                Fail("a bullet was not parked within its hide delay and a frame");
            }
        }
    }

    void CheckDestroyedModels(std::int64_t frame) {
        for (auto& [render, tracked] : m_Tracked) {
            if (!render->IsDestroy())
                continue;
            if (tracked.destroyedFrame < 0)
                tracked.destroyedFrame = frame;
            // The frame in which the end is noticed is allowed to still show the model; from the
            // next one on it must be gone.
            if (tracked.model.Get() != nullptr && frame - tracked.destroyedFrame >= 1)
                Fail("a model outlived its render object's end by more than one frame");
            // Counted only when the weak reference is empty and the journal also has the
            // destruction. Setting the id to 0 then keeps the same model from being counted again
            // next frame.
            if (tracked.modelId != 0 && tracked.model.Get() == nullptr &&
                m_DestroyedIds.count(tracked.modelId))
                ++modelsDestroyed, tracked.modelId = 0;
        }
    }

    void CheckAutoReturns() {
        // Effect durations run on real time, whereas the bullets' hide delay above is measured on
        // the game clock.
        const float now = Engine::Time::realtimeSinceStartup();
        for (const GameDll::RenderEff* eff : GameDll::RenderEffManager::GetInstance()->GetAutoPoolEffs()) {
            // An age equal to the duration is still allowed, as in the manager's own expiry rule.
            // The check relies on RenderEffManager::Update having run earlier in the frame, as the
            // match loop does.
            if (eff != nullptr && now - eff->GetStartTime() > eff->GetDuringTime())
                Fail("an automatic-return effect is kept past its duration");
        }
    }

    // Entries are never removed. The keys are plain pointers that Waiting, CheckBullets and
    // CheckDestroyedModels follow, so those may be called only while the render objects exist.
    std::map<const UResource*, Tracked> m_Tracked;
    std::map<const UBullet*, BulletFlight> m_Flights;
    std::map<int, std::int64_t> m_DestroyedIds;
    std::int64_t m_LastSequence = 0;
};

// Plays the match to its result with the checker run after each frame, lets the outstanding loads
// finish, tears the battle down and checks for leftover models, then compares the hashes with the
// golden file and a replay.
TEST(PresentedMainMatchTest, EveryObjectShowsItsModelAndTheHashesAreThoseOfTheMatchWithoutPresentation) {
    // Declared before the match so that it is destroyed after it: the bundles and the main game
    // object outlast everything the match built from them.
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    HostTest::MainMatch match;
    // The factory, camera maker and sounds have to be in place before match.Start, since the
    // battle creates its units and its camera through them.
    GameDll::UResourceFactory::Install();
    ProjectileMover::m_SpeedFix = 1.0f;
    // The camera drives the battle scene's rig and hears the battle while it lives.
    BattleDll::ICamera::InstallMaker();
    GameDll::AudioManager::InstallBattleSounds();
    bool audioReady = false;
    GameDll::AudioManager::GetInstance()->Init([&audioReady] { audioReady = true; });
    // Waits for the callback for at most 100 frames of 16.67 ms, about 1.7 s, so a start that
    // never answers fails at the assertion below instead of hanging.
    for (int i = 0; i < 100 && !audioReady; ++i) {
        match.Environment().AdvanceFrame(1000.0 / 60.0);
        Engine::Runtime::StepFrame();
    }
    ASSERT_TRUE(audioReady);
    BattleData data;
    // The golden fight id and seed give the match whose recorded hashes are compared at the end;
    // another seed would have no matching record.
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, HostTest::MatchPlayers());
    match.Start(data);
    auto* camera = dynamic_cast<BattleDll::MoveCamera*>(BattleManager::GetBattle()->GetCameraManager());
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetFoot(), nullptr) << "the battle scene has no camera rig";
    Engine::Transform* rig = camera->GetFoot();
    Engine::GameObject* eye = camera->GetEye()->gameObject();

    PresentationChecker checker;
    // Every animation the match asks for is a state of the bundled unit templates.
    Engine::LogCapture log;
    float farthestFollow = 0.0f;
    int followedFrames = 0;
    while (!match.Result() && BattleManager::GetBattleTime() <= HostTest::MainMatch::kDefaultLimit) {
        // The order matters: the simulation moves first, its state is pushed to the render
        // objects, expired effects go back to the pool, then the engine frame runs. The checker
        // looks at the finished frame.
        match.Frame();
        BattleManager::UpdateRender();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();
        checker.Check();
        // Asserted in every frame so that the run stops at the first fault, with its frame number,
        // instead of playing on to the end.
        ASSERT_TRUE(checker.problems.empty()) << checker.problems.front();
        ASSERT_EQ(Engine::AudioListener::Current(), eye->GetComponent<Engine::AudioListener>());
        // Once the glide has ended the foot stays within the follow's lag of the living local hero.
        const BattleDll::Entity* hero = camera->GetFollowed();
        if (hero != nullptr && !camera->IsTweening()) {
            const VInt3 at = hero->GetPosition();
            // Simulation positions are in millimetres and the rig's in metres: 2500 becomes 2.5.
            const Engine::Vector3 heroAt{at.x / 1000.0f, at.y / 1000.0f, at.z / 1000.0f};
            farthestFollow = std::max(farthestFollow, Engine::Vector3::Distance(rig->position(), heroAt));
            ++followedFrames;
        }
    }
    // Makes sure the next expectation was put to the test: with no followed frames the distance
    // would still be 0 and pass.
    EXPECT_GT(followedFrames, 100);
    EXPECT_LT(farthestFollow, 2.5f);
    ASSERT_TRUE(match.PlayToResult(BattleManager::GetBattleTime())) << "no result";
    // Every model asked for arrives once the loader has caught up.
    for (int i = 0; i < 5000 && checker.Waiting() > 0; ++i) Engine::Runtime::StepFrame();
    // The loop above gives up after 5000 frames, so a model that never arrives shows up here as a
    // count above zero.
    EXPECT_EQ(checker.Waiting(), 0);
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::GuardGroupId);
    // These four counters show that the checker had units, flights, parkings and destroyed models
    // to judge; an empty match would otherwise pass without a single problem.
    EXPECT_GT(checker.unitsSeen, 0);
    EXPECT_GT(checker.bulletsFlown, 0);
    EXPECT_GT(checker.bulletsParked, 0);
    EXPECT_GT(checker.modelsDestroyed, 0);
    // The two messages say that the animation clips lack the asked state and that there is no
    // animation slot. Neither may be logged at any point of the match.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "AnimationClips不包含StateName"), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "没有AnimationSlot"), 0);
    // A copy taken before the match ends, so that it holds the ticks played with presentation when
    // the comparison below is made.
    const std::vector<std::uint64_t> played = match.Hashes();

    match.End();
    // Destroyed objects go away with an engine frame, so one has to pass before leftover models
    // can be told from ones on their way out.
    Engine::Runtime::StepFrame();
    // The camera's listener went with the battle, and the audio manager's own is current again.
    EXPECT_EQ(Engine::AudioListener::Current(), GameDll::AudioManager::GetInstance()->GetListener());
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();

    HostTest::ExpectGoldenAndReplayed(match, played, "main_match_hashes.txt", kFightId);
    // The makers and the sound hook are static and would otherwise stay installed for whichever
    // test runs next in the process.
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
    BattleDll::BattleSound::Set(nullptr);
    GameDll::AudioManager::GetInstance()->Reset();
}


/// The world point of a simulation point in millimetres.
Engine::Vector3 WorldOf(const VInt3& at) {
    return {at.x * 0.001f, at.y * 0.001f, at.z * 0.001f};
}

// Seats a hero at a well by command and compares the chain effect's ends with the simulation's hit
// points after each frame. Both sides are read in the same frame, so a chain lagging one frame
// behind a moving end would be noticed.
TEST(PresentedMainMatchTest, ASeatedHerosChainRunsFromTheHeroToItsWellWhileItChannels) {
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    HostTest::MainMatch match;
    GameDll::UResourceFactory::Install();
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, HostTest::MatchPlayers());
    match.Start(data);
    // One frame in the same order as in the match test: simulation, render update, effect pool,
    // engine step.
    const auto frame = [&match] {
        match.Frame();
        BattleManager::UpdateRender();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();
    };
    // A push hero taken from its AI, seated by command at a well.
    PushHero* hero = nullptr;
    SealEvilWell* well = nullptr;
    for (IEntity* entity : IBattle::RunningRegistry()->GetCreatures()) {
        if (auto* push = dynamic_cast<PushHero*>(entity); push != nullptr && hero == nullptr)
            hero = push;
    }
    ASSERT_NE(hero, nullptr);
    for (IEntity* entity : IBattle::RunningRegistry()->GetCreatures())
        if (auto* candidate = dynamic_cast<SealEvilWell*>(entity); candidate != nullptr && well == nullptr)
            well = candidate;
    ASSERT_NE(well, nullptr);
    const int32_t heroId = hero->GetId(), wellId = well->GetId();
    // With its AI on, the hero could choose another action and leave the well. The 60 frames that
    // follow let it finish what it was doing and come to rest.
    InputEventSender::SendOp_SetEnableAI(heroId, false);
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    InputEventSender::SendOp_SeatWell(heroId, wellId);

    // After every frame of the channel the one chain shown runs from the hero's hit point to the well's.
    int seatedFrames = 0, chainFrames = 0, unbuiltFrames = 0;
    for (int i = 0; i < 300; ++i) {
        frame();
        // The command takes effect in a later frame and the channel may end before the 300 frames
        // are over, so only frames in the seated state are judged.
        if (hero->GetStateManager()->GetCurrentStateType() != em_EntityState_SeatWell)
            continue;
        ++seatedFrames;
        const std::vector<ZEL::ChainLightning*> chains = Engine::FindObjectsOfType<ZEL::ChainLightning>();
        if (chains.empty())
            continue;  // the effect's template is still loading
        ASSERT_EQ(chains.size(), 1u);
        const ZEL::ChainLightning& chain = *chains.front();
        // The tolerance of 0.001 is one simulation millimetre, so it allows for rounding in the
        // conversion but not for a misplaced end.
        EXPECT_LT(Engine::Vector3::Distance(chain.StartPosition, WorldOf(hero->GetHitPoint())), 0.001f);
        EXPECT_LT(Engine::Vector3::Distance(chain.EndPosition, WorldOf(well->GetHitPoint())), 0.001f);
        if (chain.m_PosList.empty()) {
            ++unbuiltFrames;  // made this frame: it draws from its first update on
            continue;
        }
        EXPECT_LT(Engine::Vector3::Distance(chain.m_PosList.front(), chain.StartPosition), 0.001f);
        EXPECT_LT(Engine::Vector3::Distance(chain.m_PosList.back(), chain.EndPosition), 0.001f);
        ++chainFrames;
    }
    EXPECT_GT(seatedFrames, 100) << "the hero did not stay seated";
    // At most nine seated frames may pass without a drawn chain, for the template's load and the
    // first unbuilt frame. With 200 seated frames, at least 191 must show it.
    EXPECT_GT(chainFrames, seatedFrames - 10);
    EXPECT_LE(unbuiltFrames, 1);
    match.End();
    Engine::Runtime::StepFrame();
    BattleDll::RenderObjectMaker::Set(nullptr);
}

}  // namespace
