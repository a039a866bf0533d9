/*
 * Checks how the audio manager turns a sound id into a playing source, frame by frame. The first
 * play of a bundle waits for its template; when that arrives, the entry leaves the waiting list
 * for the pool named after the bundle's path. Later plays take an idle source from that pool or
 * copy a busy one. The tests follow this through the two lists, the names of the clips started,
 * the transport's count of fetches and the bundles held. Clear ends the cycle: it empties both
 * lists, cancels loads under way and gives the bundles back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PresentationFixture.h"
#include "config/DataManager.h"
#include "framework/res/Res.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "presentation/AudioManager.h"

using GameDll::AudioManager;
using GameDll::MuteGroup;

namespace {

// The tests lean on these rows of the sound table: 1 and 4 are both the click, 2 and 3 the two
// themes, 5 the blip. There is no row 42.
class AudioManagerTest : public PresentationTest::PresentationFixture {
protected:
    /// Plays a table sound flat and waits until its source plays.
    AudioManager::AudioObject* Playing(int32_t id, MuteGroup mute) {
        // The entry is used without a null check, so this suits only ids that the table has, and
        // only while new sounds aren't stopped.
        AudioManager::AudioObject* entry = audio->Play2D(id, mute);
        Await([entry] { return entry->m_Audio.Get() != nullptr; });
        return entry;
    }

    AudioManager* audio = AudioManager::GetInstance();
};

TEST_F(AudioManagerTest, MissingIdLogsItsTextAndPlaysNothing) {
    Engine::LogCapture capture;
    EXPECT_EQ(audio->Play2D(42, MuteGroup::None), nullptr);
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error), std::vector<std::string>{"音效没有找到，id：42"});
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
}

TEST_F(AudioManagerTest, StoppedNewSoundsPlayNothingAndLogNothing) {
    // The switch is looked at before the table: id 42, which logs an error in the test above,
    // stays quiet here.
    audio->m_StopNewAudio = true;
    Engine::LogCapture capture;
    EXPECT_EQ(audio->Play2D(1, MuteGroup::None), nullptr);
    EXPECT_EQ(audio->Play2D(42, MuteGroup::None), nullptr);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
    EXPECT_TRUE(audio->GetPool("sound/click.jpg").empty());
}

TEST_F(AudioManagerTest, FirstPlayLoadsTheTemplateThenStartsItsSourceAndCallsTheSettingCall) {
    Engine::AudioSource* given = nullptr;
    AudioManager::AudioObject* entry =
        audio->Play2D(1, MuteGroup::None, [&given](Engine::AudioSource* source) { given = source; });
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Audio.Get(), nullptr);  // its template comes in a later frame
    EXPECT_EQ(audio->GetWaiting(), std::vector<AudioManager::AudioObject*>{entry});
    // The entry that asked for the load has its bundle id from the start, several steps before it
    // has a source.
    ASSERT_NE(entry->m_AbId, nullptr);
    Await([entry] { return entry->m_Audio.Get() != nullptr; });
    EXPECT_EQ(given, entry->m_Audio.Get());
    EXPECT_TRUE(entry->m_Audio->isPlaying());
    EXPECT_FLOAT_EQ(entry->m_Audio->spatialBlend, 0.0f);
    EXPECT_FALSE(entry->m_3d);
    // The entry keeps the bundle path, and the same path is the key of its pool.
    EXPECT_EQ(entry->m_URL, "sound/click.jpg");
    EXPECT_EQ(Engine::AudioSource::Played(), std::vector<std::string>{"click"});
    EXPECT_EQ(audio->GetPool("sound/click.jpg"), std::vector<AudioManager::AudioObject*>{entry});
    EXPECT_TRUE(audio->GetWaiting().empty());
}

TEST_F(AudioManagerTest, BusySourcesAreCopiedAndAFinishedOneIsReused) {
    AudioManager::AudioObject* first = Playing(1, MuteGroup::None);
    // Forgets the fetches of the first play, so that the check at the end sees just those made by
    // the later ones.
    transport.uris.clear();
    AudioManager::AudioObject* second = audio->Play2D(4, MuteGroup::None);  // same bundle: same pool
    ASSERT_NE(second->m_Audio.Get(), nullptr);  // a copy of the busy source, at once
    EXPECT_NE(first, second);
    // A copy carries no bundle id. The id stays with the entry that loaded, so the bundle is given
    // back once and not once per copy.
    EXPECT_EQ(second->m_AbId, nullptr);
    EXPECT_TRUE(second->m_Audio->isPlaying());
    EXPECT_EQ(audio->GetPool("sound/click.jpg").size(), 2u);
    first->m_Audio->Stop();
    second->m_Audio->Stop();
    // With both sources idle, the first in the pool is taken and the pool doesn't grow.
    EXPECT_EQ(audio->Play2D(1, MuteGroup::None), first);
    EXPECT_EQ(audio->GetPool("sound/click.jpg").size(), 2u);
    // A load would need frames to reach the transport, so some are run before looking for one.
    for (int i = 0; i < 5; ++i) runtime.Frame();
    EXPECT_TRUE(transport.uris.empty());  // only the first play loaded the bundle
}

TEST_F(AudioManagerTest, AMusicSoundStopsTheOtherMusicWithALog) {
    // Of no mute group: it has to go on when the themes replace each other.
    AudioManager::AudioObject* effect = Playing(1, MuteGroup::None);
    AudioManager::AudioObject* themeA = Playing(2, MuteGroup::Music);
    Engine::LogCapture capture;
    // Starting the second sound of the Music group stops the first one, and the log names both
    // paths, the old one first.
    AudioManager::AudioObject* themeB = Playing(3, MuteGroup::Music);
    EXPECT_FALSE(themeA->m_Audio->isPlaying());
    EXPECT_TRUE(themeB->m_Audio->isPlaying());
    EXPECT_TRUE(effect->m_Audio->isPlaying());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info,
                                 "关闭背景音乐：sound/theme_a.jpg 替代者是：sound/theme_b.jpg"));
    // A sound of no group stops nothing.
    audio->Play2D(4, MuteGroup::None);
    EXPECT_TRUE(themeB->m_Audio->isPlaying());
}

TEST_F(AudioManagerTest, ClearGivesEveryHandleBackAndCancelsLoadsUnderWay) {
    Playing(1, MuteGroup::None);
    Playing(2, MuteGroup::Music);
    // Asked for but not yet loaded, so its bundle is missing from the held ones below, and Clear
    // meets a load under way.
    AudioManager::AudioObject* waiting = audio->Play2D(3, MuteGroup::None);
    EXPECT_EQ(ZEL::Res::HeldBundles(), (std::vector<std::string>{"sound/click.jpg", "sound/theme_a.jpg"}));
    audio->Clear();
    EXPECT_TRUE(audio->GetWaiting().empty());
    EXPECT_TRUE(audio->GetPool("sound/click.jpg").empty());
    // Gives the released bundles time to unload, and the cancelled load time to show itself if it
    // were still alive.
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
    EXPECT_TRUE(LoadedBundles().empty());
    // No frame ran between the play and Clear, so the cancelled load never got as far as a fetch.
    EXPECT_EQ(transport.Count("sound/theme_b.jpg"), 0);
    (void)waiting;
}

TEST_F(AudioManagerTest, ASoundWhoseBundleIsMissingNeverPlaysAndHoldsNothing) {
    builtIn.Write("config/t_soundBean.csv",
                  "t_id,t_res_abname\na,b\nint32,string\nall,all\n9,sound/nowhere.jpg\n");
    // The table has to be read again after the write; with id 9 still unknown, the play would
    // return null at once.
    GameDll::DataManager::Init();
    AudioManager::AudioObject* entry = audio->Play2D(9, MuteGroup::None);
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(entry->m_Audio.Get(), nullptr);
    EXPECT_EQ(entry->m_AbId, nullptr);  // the failed load was given back at once
    // The failed entry stays on the waiting list instead of being destroyed, because the caller
    // still holds its pointer.
    EXPECT_EQ(audio->GetWaiting(), std::vector<AudioManager::AudioObject*>{entry});
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
}

TEST_F(AudioManagerTest, PlaysOfASoundWhoseTemplateFailedPlayNothingUntilClear) {
    builtIn.Write("config/t_soundBean.csv",
                  "t_id,t_res_abname\na,b\nint32,string\nall,all\n9,sound/nowhere.jpg\n");
    GameDll::DataManager::Init();
    std::vector<AudioManager::AudioObject*> first;
    // Asked for before any frame ran, so the failure isn't known yet and each of the three gets an
    // entry. Once it is known, the same call returns null.
    for (int play = 0; play < 3; ++play) first.push_back(audio->Play3D(9, {}, MuteGroup::None));
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(audio->GetWaiting(), first);  // they never play, but stay valid
    // Taken as a base instead of a fixed number: what counts is that the 30 frames below add
    // nothing to it.
    const int asked = transport.Count("sound/nowhere.jpg");
    // A fight keeps asking for it: nothing more waits, nothing more is loaded.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(audio->Play3D(9, {}, MuteGroup::None), nullptr);
        runtime.Frame();
    }
    EXPECT_EQ(audio->GetWaiting().size(), 3u);
    EXPECT_EQ(transport.Count("sound/nowhere.jpg"), asked);
    // After Clear (a battle's teardown, a patched tree) it is tried again.
    audio->Clear();
    // Clear forgets the failure along with the entries, so the sound gets an entry again.
    EXPECT_NE(audio->Play3D(9, {}, MuteGroup::None), nullptr);
}

TEST_F(AudioManagerTest, ABurstOfPlacedPlaysWhileTheTemplateLoadsSharesOneLoad) {
    // Hit sounds of a team fight: several plays of two sounds in each of the frames the templates take.
    std::vector<AudioManager::AudioObject*> blips;
    std::vector<AudioManager::AudioObject*> clicks;
    // Four frames with five plays of each sound make 20 entries per sound, nearly all of them
    // asked for while a load may still be running.
    for (int frame = 0; frame < 4; ++frame) {
        for (int play = 0; play < 5; ++play) {
            const Engine::Vector3 at{static_cast<float>(play), 0.0f, static_cast<float>(frame)};
            blips.push_back(audio->Play3D(5, at, MuteGroup::None));
            clicks.push_back(audio->Play3D(1, at, MuteGroup::None));
        }
        runtime.Frame();
    }
    Await([this] { return audio->GetWaiting().empty(); });
    EXPECT_EQ(transport.Count("sound/blip.jpg"), 1);
    EXPECT_EQ(transport.Count("sound/click.jpg"), 1);
    // Each play has its own source, placed where it was asked; none of them loaded anything of its own.
    std::vector<const Engine::AudioSource*> sources;
    for (const auto* entry : blips) {
        ASSERT_NE(entry->m_Audio.Get(), nullptr);
        EXPECT_TRUE(entry->m_3d);
        EXPECT_FLOAT_EQ(entry->m_Audio->spatialBlend, 1.0f);
        // Copies made from the shared template must not keep its place: each source has to stand
        // where its own play asked.
        EXPECT_EQ(entry->m_Audio->transform()->position(), entry->m_Pos);
        sources.push_back(entry->m_Audio.Get());
    }
    // Each play has a source of its own.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(std::adjacent_find(sources.begin(), sources.end()), sources.end());
    EXPECT_EQ(audio->GetPool("sound/blip.jpg").size(), blips.size());
    EXPECT_LE(ZEL::Res::HeldBundles().size(), 2u);
    // Once the clips have ended, the next burst reuses them.
    for (int i = 0; i < 60; ++i) runtime.Frame();
    // Five plays find 20 idle sources, so the pool stays at 20.
    for (int play = 0; play < 5; ++play) audio->Play3D(5, {}, MuteGroup::None);
    EXPECT_EQ(audio->GetPool("sound/blip.jpg").size(), blips.size());
    Engine::LogCapture capture;
    audio->Clear();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, ""), 0);
}

TEST_F(AudioManagerTest, APlayStoppedWhileRidingAnotherPlaysLoadStaysIdle) {
    AudioManager::AudioObject* first = audio->Play3D(5, {1, 0, 0}, MuteGroup::None);
    AudioManager::AudioObject* second = audio->Play3D(5, {2, 0, 0}, MuteGroup::None);
    // The second entry has no source yet, so the stop is remembered by the entry. It mustn't
    // cancel the load, which belongs to the first.
    audio->StopAudio(second);
    Await([first] { return first->m_Audio.Get() != nullptr; });
    // The stopped entry still gets its source, just not started, and so it can go into the pool.
    ASSERT_NE(second->m_Audio.Get(), nullptr);
    EXPECT_TRUE(first->m_Audio->isPlaying());
    EXPECT_FALSE(second->m_Audio->isPlaying());
    EXPECT_EQ(Engine::AudioSource::Played(), std::vector<std::string>{"blip"});
    // The idle one serves the next play.
    EXPECT_EQ(audio->Play3D(5, {}, MuteGroup::None), second);
}

TEST_F(AudioManagerTest, ClearWithManyPlaysWaitingLogsNothing) {
    // No frame runs before Clear, so one entry with the load and 49 riding on it are dropped
    // together.
    for (int play = 0; play < 50; ++play) audio->Play3D(5, {}, MuteGroup::None);
    Engine::LogCapture capture;
    audio->Clear();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, ""), 0);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(transport.Count("sound/blip.jpg"), 0);
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
}

TEST_F(AudioManagerTest, AHundredPlaysInOneFrameAllStartWhenTheOneTemplateArrives) {
    std::vector<AudioManager::AudioObject*> plays;
    for (int play = 0; play < 100; ++play) plays.push_back(audio->Play3D(5, {}, MuteGroup::None));
    int frames = 0;
    // The limit ends the loop if an entry never leaves the waiting list; the check on the frame
    // count then fails instead of the test hanging.
    while (!audio->GetWaiting().empty() && frames < 200) {
        runtime.Frame();
        ++frames;
    }
    EXPECT_LE(frames, 5);  // the bundle and its one asset, not an asset load per play
    EXPECT_EQ(audio->GetPool("sound/blip.jpg").size(), plays.size());
    EXPECT_EQ(Engine::AudioSource::Played().size(), plays.size());
    // Out of 100 entries, one holds the bundle id: the one whose load the other 99 shared.
    EXPECT_EQ(std::ranges::count_if(plays, [](const auto* entry) { return entry->m_AbId != nullptr; }), 1);
}

}  // namespace
