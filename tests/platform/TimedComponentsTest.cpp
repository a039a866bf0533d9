// Playing sound sources and animation mixers only count frame time: these cases pin on which frames their
// time moves (the frames an Update would have run), the float sums it makes and the frame their end falls
// on, whatever happens to them or their object between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace EngineTest {
namespace {

using Engine::AnimationClip;
using Engine::AnimationMixer;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::GameObject;
using Kind = AudioSource::EventKind;

std::shared_ptr<AnimationClip> Take(const std::string& name, float length, bool looping = false) {
    return std::make_shared<AnimationClip>(AnimationClip{name, length, looping});
}

class TimedComponentsTest : public EngineFixture {
protected:
    // The event journal is static and shared by every source, so it is emptied before each test;
    // the counts of events below rely on that.
    void SetUp() override {
        EngineFixture::SetUp();
        AudioSource::ClearPlayed();
        runtime.Frame();  // the first frame has no frame time
    }
    void TearDown() override {
        // The journal is cleared after the base teardown, so that whatever is recorded while the
        // fixture comes down is dropped too.
        EngineFixture::TearDown();
        AudioSource::ClearPlayed();
    }
    /// Runs one frame whose frame time is `seconds` (any float, NaN and infinities included).
    void Frame(double seconds) {
        // NaN compares false with everything, so it takes the other branch along with zero and
        // negative steps, while positive infinity takes this one.
        if (seconds > 0.0) {
            Engine::Time::BeginFrame(seconds);
        } else {
            // Not a positive step: frame time is what the clock moved by.
            Engine::ManualClock* clock = runtime.manualClock();
            // Adding NaN makes the clock itself NaN, not just this one step; a step of zero leaves
            // the clock where it stands.
            clock->Set(clock->NowSeconds() + seconds);
            Engine::Time::BeginFrame();
        }
        // The frame time has to be set before this call, as the components stepped here count the
        // time that BeginFrame worked out.
        Engine::Runtime::StepFrame();
    }
    static std::vector<Kind> Kinds() {
        std::vector<Kind> kinds;
        for (const AudioSource::Event& event : AudioSource::Events()) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
};

/// Frame times that keep every partial sum apart.
float Step(int frame) {
    // No two frames have the same step, so counting the wrong frame shows even when the number of
    // frames is right: frames 0 to 2 add up to 0.033, frames 1 to 3 to 0.036.
    return 0.01f + 0.001f * static_cast<float>(frame);
}

/// Something that counts time while it plays, with the ways a test turns it off and on again.
struct Timed {
    // Reads the time through a raw component pointer, so it must not be called once the object is
    // destroyed.
    std::function<float()> time;
    GameObject* object = nullptr;
    // The makers below set either this or the mixer and leave the other null; the tests tell the
    // two kinds apart by that null.
    AudioSource* source = nullptr;
    AnimationMixer* mixer = nullptr;
};

// The clip lasts 100 seconds, far beyond the few hundredths that the tests run, so a source made
// here does not end by itself.
Timed PlayingSource(GameObject* object) {
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(std::make_shared<AudioClip>("long", 100.0f));
    source->Play();
    return {[source] { return source->time(); }, object, source, nullptr};
}

// The reader asks for current() on every call, so after another Play it reports the state now
// playing rather than the first one.
Timed PlayingMixer(GameObject* object) {
    auto* mixer = object->AddComponent<AnimationMixer>();
    mixer->Play(Take("long", 100.0f), 0.1f, Engine::FadeMode::FixedDuration);
    return {[mixer] { return mixer->current()->time(); }, object, nullptr, mixer};
}

struct GateCase {
    const char* name;
    // Set for cases that call through the source pointer, which is null for a mixer; the mixer
    // round must skip them.
    bool sourceOnly;
    std::function<void(Timed&)> off;
    std::function<void(Timed&)> on;
};

// Between frames 3 and 6 the component is off: those frames add nothing.
TEST_F(TimedComponentsTest, TimeMovesOnlyOnFramesTheComponentWouldUpdate) {
    const std::vector<GateCase> cases = {
        {"object inactive", false, [](Timed& t) { t.object->SetActive(false); },
         [](Timed& t) { t.object->SetActive(true); }},
        {"parent inactive", false,
         [](Timed& t) { t.object->transform()->parent()->gameObject()->SetActive(false); },
         [](Timed& t) { t.object->transform()->parent()->gameObject()->SetActive(true); }},
        {"component disabled", false,
         [](Timed& t) {
             (t.source != nullptr ? static_cast<Engine::Component*>(t.source) : t.mixer)->SetEnabled(false);
         },
         [](Timed& t) {
             (t.source != nullptr ? static_cast<Engine::Component*>(t.source) : t.mixer)->SetEnabled(true);
         }},
        {"paused", true, [](Timed& t) { t.source->Pause(); }, [](Timed& t) { t.source->UnPause(); }},
        {"unpaused twice", true, [](Timed& t) { t.source->UnPause(); },
         [](Timed& t) { t.source->UnPause(); }},
    };
    for (const bool mixer : {false, true}) {
        for (const GateCase& gate : cases) {
            if (mixer && gate.sourceOnly) {
                continue;
            }
            SCOPED_TRACE(std::string(gate.name) + (mixer ? " (mixer)" : " (source)"));
            GameObject* parent = GameObject::Create("parent");
            GameObject* object = GameObject::Create("timed");
            // The extra level is there for the case that switches off the parent while the
            // object's own active flag stays set.
            object->transform()->SetParent(parent->transform());
            Timed timed = mixer ? PlayingMixer(object) : PlayingSource(object);
            // UnPause on a source that is not paused must change nothing, so this one case expects
            // all nine frames to count.
            const bool stops = std::string(gate.name) != "unpaused twice";
            float expected = 0.0f;
            // The switches are thrown before the frame runs, so frame 3 is the first one missed
            // and frame 6 the first one counted again. A case that stops ends at 0.010 + 0.011 +
            // 0.012 + 0.016 + 0.017 + 0.018 = 0.084, the other at 0.126.
            for (int frame = 0; frame < 9; ++frame) {
                if (frame == 3) {
                    gate.off(timed);
                }
                if (frame == 6) {
                    gate.on(timed);
                }
                Frame(Step(frame));
                if (!stops || frame < 3 || frame >= 6) {
                    expected += Step(frame);
                }
                // Compared exactly: float sums depend on the order of the additions, so the
                // expected value is built by adding the same steps one at a time, as the component
                // must.
                EXPECT_EQ(timed.time(), expected) << "frame " << frame;
            }
            Engine::Object::DestroyImmediate(parent);
        }
    }
}

TEST_F(TimedComponentsTest, TimingStartsWithTheFirstUpdateAndStopsWithTheComponent) {
    // Played before its object is active: counted from the frame it starts.
    GameObject* late = GameObject::Create("late");
    // Switched off before Play, so that the sound is asked to play on an object that cannot run
    // yet.
    late->SetActive(false);
    Timed source = PlayingSource(late);
    GameObject* lateModel = GameObject::Create("late model");
    lateModel->SetActive(false);
    Timed mixer = PlayingMixer(lateModel);
    Frame(Step(0));
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(mixer.time(), 0.0f);
    late->SetActive(true);
    lateModel->SetActive(true);
    Frame(Step(1));
    Frame(Step(2));
    // Step(0) passed while both objects were inactive and is not made up later: the sum is 0.011 +
    // 0.012 = 0.023.
    EXPECT_EQ(source.time(), Step(1) + Step(2));
    EXPECT_EQ(mixer.time(), Step(1) + Step(2));

    // A stopped source starts over at its next Play; a mixer's clip played again does too.
    source.source->Stop();
    EXPECT_EQ(source.time(), 0.0f);
    Frame(Step(3));
    EXPECT_EQ(source.time(), 0.0f);
    source.source->Play();
    // Plays the very clip that is already current, without a stop in between; the time must still
    // go back to zero.
    mixer.mixer->Play(mixer.mixer->current()->clip, 0.0f, Engine::FadeMode::FixedDuration);
    EXPECT_EQ(mixer.time(), 0.0f);
    Frame(Step(4));
    EXPECT_EQ(source.time(), Step(4));
    EXPECT_EQ(mixer.time(), Step(4));

    // A mixer that never played has no state; one playing no clip counts nothing.
    auto* idle = GameObject::Create("idle")->AddComponent<AnimationMixer>();
    auto* empty = GameObject::Create("empty")->AddComponent<AnimationMixer>();
    // Playing a null clip still creates a state, which is why current() can be dereferenced for
    // this mixer but is null for the idle one.
    empty->Play(nullptr, 0.0f, Engine::FadeMode::FixedDuration);
    Frame(Step(5));
    EXPECT_EQ(idle->current(), nullptr);
    EXPECT_EQ(empty->current()->time(), 0.0f);
}

TEST_F(TimedComponentsTest, ASourceEndsOnTheFrameItsTimeReachesTheClipLength) {
    GameObject* object = GameObject::Create("horn");
    object->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    auto* source = object->AddComponent<AudioSource>();
    // Makes the sound fully spatial; the end event is then expected to be marked as placed and to
    // carry the object's position.
    source->spatialBlend = 1.0f;
    // Summed in the order in which the source adds its frames, so that after the third frame the
    // time equals the length to the last bit. This pins that reaching the length is enough to end;
    // after two frames the time is only 0.021 of 0.033.
    const float length = Step(0) + Step(1) + Step(2);
    source->SetClip(std::make_shared<AudioClip>("horn", length));
    source->Play();
    Frame(Step(0));
    Frame(Step(1));
    EXPECT_TRUE(source->isPlaying());
    Frame(Step(2));  // reaches the length exactly
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Fatal on a mismatch, because taking back() of an empty journal below would be undefined.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Start, Kind::End}));
    const AudioSource::Event& end = AudioSource::Events().back();
    EXPECT_EQ(end.object, "horn");
    EXPECT_TRUE(end.placed);
    EXPECT_EQ(end.position, Engine::Vector3(1.0f, 2.0f, 3.0f));
    // A frame after the end must neither move the time nor record a second End.
    Frame(Step(3));
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(AudioSource::Events().size(), 2u);
}

TEST_F(TimedComponentsTest, ALoopingSourceOrOneWithoutALengthHoldsItsTimeTillThatChanges) {
    auto* source = GameObject::Create("drone")->AddComponent<AudioSource>();
    source->SetClip(std::make_shared<AudioClip>("drone", 1.0f));
    source->Play();
    Frame(Step(0));
    // Looping is switched on while the sound plays: the time freezes at 0.01 instead of wrapping
    // or starting over, and the next two frames add nothing.
    source->SetLoop(true);
    Frame(Step(1));
    Frame(Step(2));
    EXPECT_EQ(source->time(), Step(0));
    source->SetLoop(false);
    Frame(Step(3));
    // Counting resumes from the held value, 0.01 + 0.013 = 0.023; the frames spent looping are not
    // added afterwards.
    EXPECT_EQ(source->time(), Step(0) + Step(3));
    // A length of zero stands for no known length. Were it compared like any other, the source
    // would end on the next frame.
    source->SetClip(std::make_shared<AudioClip>("unknown", 0.0f));
    Frame(Step(4));
    EXPECT_EQ(source->time(), Step(0) + Step(3));
    source->SetClip(nullptr);
    Frame(Step(5));
    EXPECT_EQ(source->time(), Step(0) + Step(3));
    EXPECT_TRUE(source->isPlaying());
    // Swapping the clip keeps both the playing state and the time, so the new length is measured
    // against the 0.023 already counted.
    source->SetClip(std::make_shared<AudioClip>("short", 0.05f));
    Frame(Step(6));  // 0.01 + 0.013 + 0.016 = 0.039
    EXPECT_TRUE(source->isPlaying());
    // Adds 0.017 to reach 0.056, past the length of 0.05.
    Frame(Step(7));
    EXPECT_FALSE(source->isPlaying());
}

// A NaN time never reaches a sound's length, but no longer lies below a clip's.
TEST_F(TimedComponentsTest, ANaNFrameSticksInTheTimeAndAnInfiniteOneEndsTheClip) {
    auto* stuck = GameObject::Create("stuck")->AddComponent<AudioSource>();
    stuck->SetClip(std::make_shared<AudioClip>("stuck", 1.0f));
    stuck->Play();
    auto* model = GameObject::Create("model")->AddComponent<AnimationMixer>();
    bool ended = false;
    model->Play(Take("stuck", 1.0f), 0.0f, Engine::FadeMode::FixedDuration)->SetEndEvent([&ended] {
        ended = true;
    });
    Frame(Step(0));
    EXPECT_FALSE(ended);
    // The two kinds compare differently: a sound ends when its time is at or above the length,
    // which NaN never is, while a mixer's clip counts as ended as soon as its time is not below
    // the length, which holds for NaN.
    Frame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(ended);
    // Ordinary steps cannot bring the time back, since NaN plus a number stays NaN.
    Frame(Step(1));
    Frame(Step(2));
    EXPECT_TRUE(std::isnan(stuck->time()));
    EXPECT_TRUE(stuck->isPlaying());
    EXPECT_TRUE(std::isnan(model->current()->time()));
    // Reset because the first mixer has already set it; the check at the end then needs an end
    // raised from here on.
    ended = false;

    auto* source = GameObject::Create("ended")->AddComponent<AudioSource>();
    source->SetClip(std::make_shared<AudioClip>("ended", 1.0f));
    source->Play();
    auto* other = GameObject::Create("other model")->AddComponent<AnimationMixer>();
    other->Play(Take("ended", 1.0f), 0.0f, Engine::FadeMode::FixedDuration)->SetEndEvent([&ended] {
        ended = true;
    });
    // The stuck source stays NaN even after adding infinity and plays on, whereas a time of
    // infinity is above any finite length and ends the new sound and clip.
    Frame(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(stuck->isPlaying());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSource::Events().back().kind, Kind::End);
    EXPECT_TRUE(ended);
}

TEST_F(TimedComponentsTest, AMixerRunsAtItsSpeedAndRaisesItsEndEventOnce) {
    auto* mixer = GameObject::Create("model")->AddComponent<AnimationMixer>();
    const float length = 0.05f;
    int ends = 0;
    mixer->Play(Take("attack", length), 0.1f, Engine::FadeMode::FixedDuration)->SetEndEvent([&ends] {
        ++ends;
    });
    float expected = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        // Set before the frame, so the new speed already applies to that frame's step and not just
        // from the next one.
        mixer->SetSpeed(frame < 2 ? 1.0f : 0.5f);
        Frame(Step(frame));
        expected += Step(frame) * (frame < 2 ? 1.0f : 0.5f);
        // The time runs on past the end: frame 6 brings it to 0.056, beyond the length of 0.05,
        // and frame 7 still adds its half step while the end count stays at 1.
        EXPECT_EQ(mixer->current()->time(), expected);
        // 0.01 + 0.011 + (0.012 + 0.013 + 0.014 + 0.015) / 2 = 0.048; the end falls on frame 6.
        EXPECT_EQ(ends, frame >= 6 ? 1 : 0) << "frame " << frame;
    }
    // A looping clip has no end.
    mixer->Play(Take("idle", 0.01f, true), 0.1f, Engine::FadeMode::FixedDuration)->SetEndEvent([&ends] {
        ++ends;
    });
    // Even at half speed these two frames come to 0.0105, more than the clip's 0.01, so a clip
    // that did not loop would have ended here.
    Frame(Step(0));
    Frame(Step(1));
    EXPECT_EQ(ends, 1);
    // An end event set on a state already past its length is raised on the next frame.
    auto* late = GameObject::Create("late")->AddComponent<AnimationMixer>();
    Engine::AnimationMixerState* state =
        late->Play(Take("once", 0.01f), 0.0f, Engine::FadeMode::FixedDuration);
    // Takes the state to 0.012, past its length of 0.01, while it has no end event to raise.
    Frame(Step(2));
    // Setting the event does not call it on the spot, as the unchanged count right below shows.
    state->SetEndEvent([&ends] { ++ends; });
    EXPECT_EQ(ends, 1);
    Frame(Step(3));
    EXPECT_EQ(ends, 2);
}

TEST_F(TimedComponentsTest, AnEndEventMayPlayDestroyOrStopWhatOthersTime) {
    // Three models end on the same (second) frame: the first plays its next clip, the second destroys the
    // third's object and the third's sound, and the sound of the fourth is stopped.
    std::vector<AnimationMixer*> mixers;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 4; ++i) {
        GameObject* object = GameObject::Create("model" + std::to_string(i));
        mixers.push_back(object->AddComponent<AnimationMixer>());
        sources.push_back(object->AddComponent<AudioSource>());
        sources.back()->SetClip(std::make_shared<AudioClip>("step", 100.0f));
        sources.back()->Play();
    }
    std::vector<std::string> ended;
    // Records the name before running the action, so the list shows the order of the calls
    // whatever the action does. Name and action are copied into the callback, which outlives this
    // call; the list is held by reference.
    const auto onEnd = [&ended](const std::string& name, std::function<void()> then) {
        return [&ended, name, then] {
            ended.push_back(name);
            then();
        };
    };
    mixers[0]
        ->Play(Take("jump", 0.015f), 0.0f, Engine::FadeMode::FixedDuration)
        ->SetEndEvent(onEnd("jump", [&mixers] {
            mixers[0]->Play(Take("land", 1.0f), 0.0f, Engine::FadeMode::FixedDuration);
        }));
    // Runs before the third mixer has had its turn in the same walk, so the walk must cope with an
    // entry vanishing ahead of it.
    mixers[1]
        ->Play(Take("cast", 0.015f), 0.0f, Engine::FadeMode::FixedDuration)
        ->SetEndEvent(
            onEnd("cast", [&mixers] { Engine::Object::DestroyImmediate(mixers[2]->gameObject()); }));
    // Its time would pass the length on the same frame, but its object is gone by then, so "fall"
    // must not appear in the list. The third mixer and source pointers dangle from there on and
    // are not used again.
    mixers[2]
        ->Play(Take("fall", 0.015f), 0.0f, Engine::FadeMode::FixedDuration)
        ->SetEndEvent(onEnd("fall", [] {}));
    mixers[3]
        ->Play(Take("hit", 0.015f), 0.0f, Engine::FadeMode::FixedDuration)
        ->SetEndEvent(onEnd("hit", [&sources] { sources[3]->Stop(); }));
    Frame(Step(0));
    // Brings all clips from 0.010 to 0.021, across their length of 0.015.
    Frame(Step(1));
    EXPECT_EQ(ended, (std::vector<std::string>{"jump", "cast", "hit"}));
    EXPECT_EQ(mixers[0]->current()->clip->name, "land");
    // The clip started from the end event does not receive the rest of the frame that started it;
    // its first step is the next frame's.
    EXPECT_EQ(mixers[0]->current()->time(), 0.0f);
    EXPECT_FALSE(sources[3]->isPlaying());
    Frame(Step(2));
    EXPECT_EQ(mixers[0]->current()->time(), Step(2));
    EXPECT_EQ(sources[0]->time(), Step(0) + Step(1) + Step(2));
    EXPECT_EQ(sources[1]->time(), Step(0) + Step(1) + Step(2));
    EXPECT_EQ(sources[3]->time(), 0.0f);
    // No new clip was played here, so the finished one keeps counting beyond its end, to 0.033.
    EXPECT_EQ(mixers[1]->current()->time(), Step(0) + Step(1) + Step(2));
}

TEST_F(TimedComponentsTest, SourcesEndingOnTheSameFrameAreJournalledInOrder) {
    for (const char* name : {"a", "b", "c"}) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        // The length equals Step(0), so all three sounds end on the first frame that is run.
        source->SetClip(std::make_shared<AudioClip>(name, 0.01f));
        source->Play();
    }
    // Drops what the Play calls recorded, so that only the ends remain to be checked.
    AudioSource::ClearPlayed();
    Frame(Step(0));
    std::vector<std::string> ended;
    for (const AudioSource::Event& event : AudioSource::Events()) {
        EXPECT_EQ(event.kind, Kind::End);
        ended.push_back(event.object);
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimedComponentsTest, PlayingSourcesAndMixersAreTimedWithoutBeingUpdated) {
    Engine::ComponentPasses& passes = Engine::World::Get().Passes();
    std::vector<Timed> timed;
    for (int i = 0; i < 6; ++i) {
        GameObject* object = GameObject::Create("timed" + std::to_string(i));
        // Even entries are sources and odd ones mixers; the uses of timed[0].source and timed[1]
        // below depend on this.
        timed.push_back(i % 2 == 0 ? PlayingSource(object) : PlayingMixer(object));
    }
    Frame(Step(0));
    Frame(Step(1));
    // None of them may sit in the update list, yet their times move: they are advanced from the
    // timer list alone.
    EXPECT_EQ(passes.updates().size(), 0u);
    EXPECT_EQ(passes.timers().size(), 6u);
    for (const Timed& each : timed) {
        EXPECT_EQ(each.time(), Step(0) + Step(1));
    }
    timed[0].source->Stop();
    timed[1].object->SetActive(false);
    Engine::Object::DestroyImmediate(timed[2].object);
    // Stopping, deactivating and destroying each take one entry out at once, without waiting for a
    // frame: 6 - 3 = 3.
    EXPECT_EQ(passes.timers().size(), 3u);
    Frame(Step(2));
    EXPECT_EQ(passes.updates().size(), 0u);
}

/// Plays its source from its Update.
class Player : public Engine::Component {
public:
    AudioSource* source = nullptr;
    void Update() override {
        if (source != nullptr) {
            source->Play();
            // Cleared after use, so each assignment leads to a single Play; playing again on every
            // frame would keep restarting the time.
            source = nullptr;
        }
    }
};

// Sources and mixers are timed before the Update pass: one played by an Update, even one lying ahead in the
// walk, first counts the next frame's time.
TEST_F(TimedComponentsTest, APlayMadeInTheUpdatePassIsTimedFromTheNextFrame) {
    auto* player = GameObject::Create("player")->AddComponent<Player>();
    auto* ahead = GameObject::Create("ahead")->AddComponent<AudioSource>();
    ahead->SetClip(std::make_shared<AudioClip>("ahead", 1.0f));
    // Runs while the player has nothing to play yet, so both components are past their first frame
    // before the Play under test.
    Frame(Step(0));
    player->source = ahead;
    Frame(Step(1));
    EXPECT_TRUE(ahead->isPlaying());
    EXPECT_EQ(ahead->time(), 0.0f);
    Frame(Step(2));
    // Only 0.012 is counted; the 0.011 of the frame in which Play was called is left out.
    EXPECT_EQ(ahead->time(), Step(2));
}

}  // namespace
}  // namespace EngineTest
