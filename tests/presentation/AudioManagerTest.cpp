#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "presentation/AudioManager.h"

using GameDll::AudioManager;
using GameDll::MuteGroup;

namespace {

class AudioManagerTest : public PresentationTest::PresentationFixture {
protected:
    AudioManager* audio = AudioManager::GetInstance();
};

TEST_F(AudioManagerTest, MissingIdLogsItsTextAndPlaysNothing) {
    Engine::LogCapture capture;
    EXPECT_EQ(audio->Play2D(42, MuteGroup::None), nullptr);
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error), std::vector<std::string>{"音效没有找到，id：42"});
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
}

TEST_F(AudioManagerTest, StoppedNewSoundsPlayNothingAndLogNothing) {
    audio->m_StopNewAudio = true;
    Engine::LogCapture capture;
    EXPECT_EQ(audio->Play2D(1, MuteGroup::None), nullptr);
    EXPECT_EQ(audio->Play2D(42, MuteGroup::None), nullptr);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
    EXPECT_TRUE(audio->GetPool("sound/click.jpg").empty());
}

TEST_F(AudioManagerTest, FlatPlayStartsASourceAndCallsTheSettingCall) {
    Engine::AudioSource* given = nullptr;
    AudioManager::AudioObject* entry =
        audio->Play2D(1, MuteGroup::None, [&given](Engine::AudioSource* source) { given = source; });
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_Audio.Get(), nullptr);
    EXPECT_EQ(given, entry->m_Audio.Get());
    EXPECT_TRUE(entry->m_Audio->isPlaying());
    EXPECT_FLOAT_EQ(entry->m_Audio->spatialBlend, 0.0f);
    EXPECT_FALSE(entry->m_3d);
    EXPECT_EQ(entry->m_URL, "sound/click.jpg");
    EXPECT_EQ(Engine::AudioSource::Played(), std::vector<std::string>{"click"});
}

TEST_F(AudioManagerTest, BusySourcesGrowThePoolAndAFinishedOneIsReused) {
    AudioManager::AudioObject* first = audio->Play2D(1, MuteGroup::None);
    AudioManager::AudioObject* second = audio->Play2D(4, MuteGroup::None);  // same bundle: same pool
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->GetPool("sound/click.jpg").size(), 2u);
    first->m_Audio->Stop();
    second->m_Audio->Stop();
    EXPECT_EQ(audio->Play2D(1, MuteGroup::None), first);
    EXPECT_EQ(audio->GetPool("sound/click.jpg").size(), 2u);
}

TEST_F(AudioManagerTest, AMusicSoundStopsTheOtherMusicWithALog) {
    AudioManager::AudioObject* effect = audio->Play2D(1, MuteGroup::None);
    AudioManager::AudioObject* themeA = audio->Play2D(2, MuteGroup::Music);
    Engine::LogCapture capture;
    AudioManager::AudioObject* themeB = audio->Play2D(3, MuteGroup::Music);
    EXPECT_FALSE(themeA->m_Audio->isPlaying());
    EXPECT_TRUE(themeB->m_Audio->isPlaying());
    EXPECT_TRUE(effect->m_Audio->isPlaying());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info,
                                 "关闭背景音乐：sound/theme_a.jpg 替代者是：sound/theme_b.jpg"));
    // A sound of no group stops nothing.
    audio->Play2D(4, MuteGroup::None);
    EXPECT_TRUE(themeB->m_Audio->isPlaying());
}

}  // namespace
