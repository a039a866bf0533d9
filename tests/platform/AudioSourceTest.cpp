/*
 * Checks when a simulated audio source counts as playing, how its clip time advances with frames,
 * and what the shared journal of starts and events records. Frames last 1/60 s, so the expected
 * times are frame counts divided by 60. The journal is static and outlives a single source, which
 * is why the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::AudioSource::ClearPlayed();
    }
    // The runtime is shut down before the journal is cleared, so nothing recorded during shutdown
    // can reach the next test.
    void TearDown() override {
        runtime.Shutdown();
        Engine::AudioSource::ClearPlayed();
        Engine::Application::Reset();
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

TEST_F(AudioSourceTest, PlaysUntilStoppedOrPausedAndRecordsEachStart) {
    auto* source = Engine::GameObject::Create("drum")->AddComponent<Engine::AudioSource>();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Playing again after a pause is a new start with its own entry; stopping and pausing add
    // none.
    EXPECT_EQ(Engine::AudioSource::Played(), (std::vector<std::string>{"drum", "drum"}));
}

TEST_F(AudioSourceTest, ASourceSilentForFramesTimesItsClipFromPlayAndFromUnPause) {
    auto* source = Engine::GameObject::Create("horn")->AddComponent<Engine::AudioSource>();
    source->SetClip(std::make_shared<Engine::AudioClip>("horn", 0.5f));
    runtime.RunFrames(10);  // silent: nothing to time
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Play();
    runtime.RunFrames(15);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->Pause();
    runtime.RunFrames(60);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->UnPause();
    // 15 + 14 = 29 frames make 0.483 s, still inside the 0.5 s clip; two more make 0.517 s and
    // pass its end. The 60 paused frames do not count.
    runtime.RunFrames(14);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());  // the clip ended on its own
    source->Play();
    runtime.RunFrames(3);
    EXPECT_NEAR(source->time(), 0.05f, 1e-4f);
}

TEST_F(AudioSourceTest, AClipSwappedWhilePlayingEndsTheSourceByTheNewLength) {
    auto* source = Engine::GameObject::Create("bell")->AddComponent<Engine::AudioSource>();
    runtime.RunFrames(1);  // the first frame has no frame time
    // Clips kept apart from their counts, the old one freed before the new one is made: the new one is
    // likely to take the old one's address.
    source->SetClip(std::shared_ptr<Engine::AudioClip>(new Engine::AudioClip("long", 1.0f)));
    source->Play();
    runtime.RunFrames(10);
    source->SetClip(nullptr);
    source->SetClip(std::shared_ptr<Engine::AudioClip>(new Engine::AudioClip("short", 0.29f)));
    // The time played carries over the swap: 10 + 7 = 17 frames are 0.283 s, just short of 0.29.
    // Timing by the old length of 1 s would keep the source playing past frame 18.
    runtime.RunFrames(7);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFrames(1);  // 18 frames: 0.3 s
    EXPECT_FALSE(source->isPlaying());
    ASSERT_FALSE(Engine::AudioSource::Events().empty());
    EXPECT_EQ(Engine::AudioSource::Events().back().kind, Engine::AudioSource::EventKind::End);
    source->SetClip(std::make_shared<Engine::AudioClip>("endless", 0.0f));
    source->Play();
    runtime.RunFrames(120);
    EXPECT_TRUE(source->isPlaying());  // a clip of unknown length plays until stopped
}

TEST_F(AudioSourceTest, JournalKeepsTheLatestStartsOnly) {
    auto* source = Engine::GameObject::Create("tick")->AddComponent<Engine::AudioSource>();
    for (int i = 0; i < 1100; ++i) {
        source->gameObject()->SetName(std::to_string(i));
        source->Play();
    }
    EXPECT_LE(Engine::AudioSource::Played().size(), 1024u);
    EXPECT_EQ(Engine::AudioSource::Played().back(), "1099");
    // Of 1100 starts, 588 remain. Dropping one entry at a time at a limit of 1024 would leave "76"
    // in front; "512" shows that old entries go in a block.
    EXPECT_EQ(Engine::AudioSource::Played().front(), "512");
}

}  // namespace
