/*
 * Checks the audio manager from start-up onwards: stored volumes, the listener, stopped and
 * preloaded sounds, battle sounds and sounds from web addresses. Most tests first run Start, which
 * brings the mixer and the listener; Restart then drops the manager's state but keeps the
 * preferences, so a restored volume shows in the mixer's journal. Volumes are kept as whole
 * numbers from 0 to 80 and reach the mixer as that value less 80. The web tests fetch from a small
 * server on a thread of its own, so they mix real pauses with simulated frames.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "PresentationFixture.h"
#include "framework/net/WebAudioLoader.h"
#include "framework/res/Res.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "presentation/AudioManager.h"
#include "space/entity/BattleSound.h"

using Engine::PlayerPrefs;
using GameDll::AudioManager;
using GameDll::MuteGroup;

namespace {

/// The manager's start-up, volumes, listener, placed and stopped plays, and web sounds.
class AudioStartTest : public PresentationTest::PresentationFixture {
protected:
    // Empties the preferences, so that each test begins as the first start of the game, and the
    // two journals, so that their entries come from the test itself.
    void SetUp() override {
        PresentationFixture::SetUp();
        PlayerPrefs::Reset();
        PlayerPrefs::DeleteAll();
        Engine::AudioMixer::ClearJournal();
        Engine::AudioListener::ClearJournal();
    }
    void TearDown() override {
        // InstallBattleSounds hooks the manager into the battle code. The hook is taken out here
        // so that it doesn't reach into a later test.
        BattleDll::BattleSound::Set(nullptr);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Reset();
        PresentationFixture::TearDown();
    }

    /// Init, run until its call came.
    void Start() {
        // The call writes to a local variable, so this must not return before Init has made it;
        // Await sees to that.
        bool called = false;
        audio->Init([&called] { called = true; });
        Await([&called] { return called; });
    }
    /// A later start of the game: a new manager state over the stored preferences.
    void Restart() {
        // The old state goes first and the journal is cleared before the new start, so what the
        // journal then shows was set by that start alone.
        audio->Reset();
        Engine::AudioMixer::ClearJournal();
        Start();
    }
    // Needs the mixer, so it belongs after Start. A group without a value gives NaN, which equals
    // nothing and so fails the check instead of passing as 0.
    float Level(const char* group) const { return audio->GetMixer()->GetFloat(group).value_or(NAN); }
    /// The last value the mixer journal shows for a parameter.
    static float LastSet(const std::string& parameter) {
        // Walks the whole journal, so a later entry replaces an earlier one. NaN is left when the
        // parameter was never set.
        float value = NAN;
        for (const auto& set : Engine::AudioMixer::Journal())
            if (set.parameter == parameter)
                value = set.value;
        return value;
    }

    AudioManager* audio = AudioManager::GetInstance();
};

TEST_F(AudioStartTest, FirstStartStoresTheAuthoredLevelsAndTheNextStartRestoresThem) {
    Start();
    ASSERT_NE(audio->GetMixer(), nullptr);
    // This flag marks the first start as done. The next start finds it and restores the stored
    // levels instead of storing the authored ones.
    EXPECT_EQ(PlayerPrefs::GetInt("InitAudioVolume"), 1);
    // The levels 60, 70 and 80 stand for -20, -10 and 0 on the mixer. The default of -1 can't be
    // mistaken for a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("background_sound", -1), 60);
    EXPECT_EQ(PlayerPrefs::GetInt("ui_sound", -1), 70);
    EXPECT_EQ(PlayerPrefs::GetInt("sound3d_sound", -1), 80);
    EXPECT_TRUE(Engine::AudioMixer::Journal().empty());  // nothing is set on the first start
    // "SoundManager" carries the listener and survives scene loads.
    Engine::GameObject* root = audio->GetSoundManagerObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "SoundManager");
    EXPECT_EQ(audio->GetListener(), root->GetComponent<Engine::AudioListener>());

    PlayerPrefs::SetInt("background_sound", 55);
    Restart();
    // 55 less 80 gives -25; the two untouched groups come back as 70 - 80 = -10 and 80 - 80 = 0.
    EXPECT_FLOAT_EQ(LastSet("background_sound"), -25.0f);
    EXPECT_FLOAT_EQ(LastSet("ui_sound"), -10.0f);
    EXPECT_FLOAT_EQ(LastSet("sound3d_sound"), 0.0f);
}

TEST_F(AudioStartTest, StoredLevelsMissingAfterTheFirstStartReadAsSilentMusicAndFullWorldSounds) {
    // Sets the flag without any level, as if the stored levels had been lost. The missing ones
    // then read as 0, which is -80 on the mixer, except for the world sounds, which read as 80 and
    // so 0.
    PlayerPrefs::SetInt("InitAudioVolume", 1);
    Start();
    EXPECT_FLOAT_EQ(Level("background_sound"), -80.0f);
    EXPECT_FLOAT_EQ(Level("ui_sound"), -80.0f);
    EXPECT_FLOAT_EQ(Level("sound3d_sound"), 0.0f);
}

TEST_F(AudioStartTest, VolumesSetTheMixerLevelAndStoreTheTruncatedClampedValue) {
    Start();
    // These lambdas capture nothing, which is what lets them turn into the plain function pointers
    // of the table.
    const auto SetBackground = [](AudioManager& manager, float value) { manager.SetBackgroundVolume(value); };
    const auto SetUI = [](AudioManager& manager, float value) { manager.SetUIVolume(value); };
    const auto SetSound3d = [](AudioManager& manager, float value) { manager.SetSound3dVolume(value); };
    struct Case {
        void (*set)(AudioManager&, float);
        const char* group;
        float value;
        float level;
        int stored;
    };
    // The mixer gets the fraction and the store doesn't: 55.7 gives a level of -24.3 and a stored
    // 55. Clamping comes before both, so 120 acts as 80 and -5 as 0.
    const Case cases[] = {
        {SetBackground, "background_sound", 55.7f, -24.3f, 55},
        {SetUI, "ui_sound", 80.0f, 0.0f, 80},
        {SetSound3d, "sound3d_sound", 0.0f, -80.0f, 0},
        {SetUI, "ui_sound", 120.0f, 0.0f, 80},                  // clamped
        {SetBackground, "background_sound", -5.0f, -80.0f, 0},  // clamped
    };
    for (const Case& c : cases) {
        c.set(*audio, c.value);
        // 55.7 has no exact float value, so the levels are compared with a small tolerance.
        EXPECT_NEAR(Level(c.group), c.level, 1e-4) << c.group << " " << c.value;
        EXPECT_EQ(PlayerPrefs::GetInt(c.group, -1), c.stored) << c.group << " " << c.value;
    }
    audio->SetVolume("sound3d_sound", 40.0f);
    EXPECT_FLOAT_EQ(Level("sound3d_sound"), -40.0f);
    // The fraction is lost over a restart: the level was -24.3, but just 55 was stored, so it
    // comes back as -25.
    audio->SetBackgroundVolume(55.7f);
    Restart();
    EXPECT_FLOAT_EQ(LastSet("background_sound"), -25.0f);
}

TEST_F(AudioStartTest, PlaysAndVolumesBeforeInitWarnOnceAndVolumesApplyWhenTheMixerArrives) {
    Engine::LogCapture capture;
    // There is no mixer to set yet. The value is stored at once and kept for the mixer's arrival.
    audio->SetBackgroundVolume(30.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("background_sound", -1), 30);
    AudioManager::AudioObject* flat = audio->Play2D(1, MuteGroup::None);
    ASSERT_NE(flat, nullptr);
    Await([flat] { return flat->m_Audio.Get() != nullptr; });
    EXPECT_TRUE(flat->m_Audio->isPlaying());
    EXPECT_EQ(flat->m_Audio->transform()->position(),
              Engine::Vector3::zero());  // no listener yet: the origin
    // The volume and the play both came too early, and together they give one warning; the count
    // is still 1 after Start.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "before Init"), 1);
    Start();  // a first start: the authored levels are stored, then the early volume wins
    // 30 less 80 is -50. The authored 60 mustn't overwrite the early choice, while the untouched
    // "ui_sound" still gets its authored 70.
    EXPECT_FLOAT_EQ(Level("background_sound"), -50.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("background_sound", -1), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("ui_sound", -1), 70);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "before Init"), 1);
}

TEST_F(AudioStartTest, FlatSoundsPlayAtTheListenerAndTheListenerSwitches) {
    Start();
    // Moved away from the origin, where a flat sound lands without a listener, so that the
    // position below proves that the listener was used.
    audio->GetSoundManagerObject()->transform()->SetPosition({3, 4, 5});
    AudioManager::AudioObject* flat = audio->Play2D(1, MuteGroup::None);
    Await([flat] { return flat->m_Audio.Get() != nullptr; });
    EXPECT_EQ(flat->m_Audio->transform()->position(), Engine::Vector3(3, 4, 5));
    // As a child of the listener's object, the source moves along with it.
    EXPECT_EQ(flat->m_Audio->transform()->parent(), audio->GetSoundManagerObject()->transform());
    EXPECT_EQ(Engine::AudioListener::Current(), audio->GetListener());
    audio->EnabledListener(false);
    EXPECT_EQ(Engine::AudioListener::Current(), nullptr);
    audio->EnabledListener(true);
    // Creating the listener in Start left no entry, so the journal holds just the two switches,
    // off and then on.
    ASSERT_EQ(Engine::AudioListener::Journal().size(), 2u);
    EXPECT_FALSE(Engine::AudioListener::Journal()[0].enabled);
    EXPECT_TRUE(Engine::AudioListener::Journal()[1].enabled);
    EXPECT_EQ(Engine::AudioListener::Journal()[1].object, "SoundManager");
}

TEST_F(AudioStartTest, APlacedSoundStillLoadingStartsPlacedWhereAskedOnArrival) {
    Start();
    AudioManager::AudioObject* placed = audio->Play3D(1, {7, 0, -2}, MuteGroup::None);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_Audio.Get(), nullptr);
    EXPECT_TRUE(placed->m_3d);
    Await([placed] { return placed->m_Audio.Get() != nullptr; });
    ASSERT_EQ(Engine::AudioSource::Events().size(), 1u);
    // The event records the position at the moment of the start, so it proves that the source was
    // placed before it began to play and not moved afterwards.
    const Engine::AudioSource::Event& start = Engine::AudioSource::Events()[0];
    EXPECT_EQ(start.kind, Engine::AudioSource::EventKind::Start);
    EXPECT_TRUE(start.placed);
    EXPECT_EQ(start.position, Engine::Vector3(7, 0, -2));
}

TEST_F(AudioStartTest, ClipsEndOnFrameTimeSoAFinishedSourceIsReusedAndOverlapsMakeASecond) {
    Start();
    AudioManager::AudioObject* first = audio->Play2D(5, MuteGroup::None);
    Await([first] { return first->m_Audio.Get() != nullptr; });
    // The first is still playing, so this play gets a copy and the pool grows to two.
    AudioManager::AudioObject* second = audio->Play3D(5, {1, 0, 0}, MuteGroup::None);  // overlaps
    EXPECT_NE(second, first);
    EXPECT_EQ(audio->GetPool("sound/blip.jpg").size(), 2u);
    Await([first] { return !first->m_Audio->isPlaying(); });  // the 0.5 s clip ran out
    EXPECT_FALSE(second->m_Audio->isPlaying());
    // The entry began as a flat sound; on reuse its blend goes from 0 to 1, so nothing of the
    // earlier play sticks.
    EXPECT_EQ(audio->Play3D(5, {2, 0, 0}, MuteGroup::None), first);
    EXPECT_FLOAT_EQ(first->m_Audio->spatialBlend, 1.0f);
    EXPECT_EQ(audio->GetPool("sound/blip.jpg").size(), 2u);
}

TEST_F(AudioStartTest, StoppingASoundStillLoadingKeepsItSilentOnArrival) {
    Start();
    AudioManager::AudioObject* entry = audio->Play2D(1, MuteGroup::None);
    audio->StopAudio(entry);
    // Stopping doesn't cancel the load: the entry still leaves the waiting list, gets its source
    // and goes into the pool unstarted.
    Await([this] { return audio->GetWaiting().empty(); });
    ASSERT_NE(entry->m_Audio.Get(), nullptr);
    EXPECT_FALSE(entry->m_Audio->isPlaying());
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
    // The earlier stop holds for that one play. Taken again from the pool, the same entry starts
    // normally.
    EXPECT_EQ(audio->Play2D(1, MuteGroup::None), entry);  // idle in its pool
    EXPECT_TRUE(entry->m_Audio->isPlaying());
}

TEST_F(AudioStartTest, EntriesHandedOutStayValidAfterClearAndStoppingThemDoesNothing) {
    Start();
    AudioManager::AudioObject* pooled = audio->Play2D(1, MuteGroup::None);
    Await([pooled] { return pooled->m_Audio.Get() != nullptr; });
    // Still loading when Clear runs, so the test has one entry of each kind: one in a pool and one
    // waiting.
    AudioManager::AudioObject* loading = audio->Play2D(2, MuteGroup::Music);
    audio->Clear();
    // Clear takes the source and the bundle from the entry but not the entry itself, since callers
    // may still hold the pointer.
    EXPECT_EQ(pooled->m_Audio.Get(), nullptr);
    EXPECT_EQ(pooled->m_AbId, nullptr);
    EXPECT_EQ(pooled->m_URL, "sound/click.jpg");  // still readable
    audio->StopAudio(pooled);
    audio->StopAudio(loading);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(loading->m_Audio.Get(), nullptr);
    EXPECT_TRUE(audio->GetWaiting().empty());
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
    // The manager plays on afterwards.
    AudioManager::AudioObject* again = audio->Play2D(1, MuteGroup::None);
    Await([again] { return again->m_Audio.Get() != nullptr; });
    // The old entry isn't handed out again, so its former holder can't stop a sound that belongs
    // to somebody else.
    EXPECT_NE(again, pooled);
}

TEST_F(AudioStartTest, PreloadingLeavesOneIdleSourcePerRow) {
    Start();
    audio->CacheAudio();
    // The blip may be ready before the other rows, so some more frames follow for the rest to
    // finish.
    Await([this] { return audio->GetPool("sound/blip.jpg").size() == 1; });
    for (int i = 0; i < 5; ++i) runtime.Frame();
    EXPECT_EQ(audio->GetPool("sound/click.jpg").size(), 2u);  // rows 1 and 4 share the bundle
    for (AudioManager::AudioObject* idle : audio->GetPool("sound/click.jpg")) {
        ASSERT_NE(idle->m_Audio.Get(), nullptr);
        // A preloaded source is switched off as well as silent, and it has to be enabled when a
        // play takes it.
        EXPECT_FALSE(idle->m_Audio->enabled());
    }
    EXPECT_TRUE(Engine::AudioSource::Played().empty());
    AudioManager::AudioObject* played = audio->Play2D(2, MuteGroup::None);
    // The source is there as soon as the call returns, which is why no Await stands before the
    // next check.
    EXPECT_EQ(played, audio->GetPool("sound/theme_a.jpg").front());  // at once, no load
    EXPECT_TRUE(played->m_Audio->isPlaying());
}

TEST_F(AudioStartTest, BattleSoundsPlayPlacedAtTheirBattlePositionInMetres) {
    Start();
    AudioManager::InstallBattleSounds();
    // Battle positions count in thousandths of a metre: 2000 becomes 2.0 and -1500 becomes -1.5.
    BattleDll::BattleSound::Play3D(5, VInt3(2000, 0, -1500));
    BattleDll::BattleSound::Play3D(0, VInt3(0, 0, 0));  // "no sound"
    // Two plays were sent and one entry waits, so id 0 was dropped without an entry.
    ASSERT_EQ(audio->GetWaiting().size(), 1u);
    AudioManager::AudioObject* entry = audio->GetWaiting().front();
    Await([entry] { return entry->m_Audio.Get() != nullptr; });
    ASSERT_EQ(Engine::AudioSource::Events().size(), 1u);
    EXPECT_TRUE(Engine::AudioSource::Events()[0].placed);
    EXPECT_EQ(Engine::AudioSource::Events()[0].position, Engine::Vector3(2.0f, 0.0f, -1.5f));
}

/// RIFF/WAVE bytes of `seconds` of 8 kHz 8-bit mono.
std::string Wav(double seconds) {
    // One sample is one byte, so 0.25 seconds make 2000 samples and 2000 bytes of data.
    const uint32_t rate = 8000;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    // Builds the number low byte first, whatever the machine's own order: 8000, or 0x1f40, becomes
    // 40 1f 00 00. The shift binds tighter than the mask, so each byte is moved down before it is
    // cut out.
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                           static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24 & 0xff)};
    };
    // The lengths are given because the literals contain zero bytes, at which a string built
    // without a length would end. The rate appears twice, as samples and as bytes per second,
    // which are equal at one byte per sample.
    std::string fmt =
        std::string("\x01\x00\x01\x00", 4) + le32(rate) + le32(rate) + std::string("\x01\x00\x08\x00", 4);
    // The 16 is the size of the format block, four times four bytes. For unsigned 8-bit samples
    // 0x80 is the middle value, so the sound is silence.
    std::string body =
        "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(samples) + std::string(samples, '\x80');
    // The size counts what follows it: for 0.25 seconds 36 bytes of headers and 2000 of samples,
    // 2036 in all.
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

// Adds a local server with one wave and one file that isn't a wave; any other path is answered as
// not found.
class WebSoundTest : public AudioStartTest {
protected:
    void SetUp() override {
        AudioStartTest::SetUp();
        server.Get("/short.wav", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Wav(0.25), "audio/wav");
        });
        server.Get("/raw.bin", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not a wave", "application/octet-stream");
        });
        // Bound before the thread starts, so that the port is known when Url first needs it.
        // Taking any free port avoids a clash with other programs.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks its caller, hence the thread. The loop after it holds the test back
        // until the server runs, so no fetch can come too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The stop has to come first: it ends the listening, and without that the join would wait
        // forever. The thread must be joined before it is destroyed, or the program terminates.
        server.stop();
        thread.join();
        AudioStartTest::TearDown();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    /// Frames with a short real pause each, so the fetch on the worker can end.
    bool RunReal(const std::function<bool()>& condition) {
        // At least two seconds of real time, 400 times 5 milliseconds, before giving up. The
        // condition is looked at once more after the last frame, and false lets the caller's
        // assertion fail.
        for (int i = 0; i < 400; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runtime.Frame();
        }
        return condition();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(WebSoundTest, AFetchedWaveKeepsItsBytesAndHeaderLengthAndStopsByItself) {
    Start();
    AudioManager::AudioObject* entry = audio->Play3D(Url("/short.wav"), {1, 2, 3}, MuteGroup::None);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->m_IsRaw);
    // Both parts are needed: the source exists before the fetch has ended and has no clip until
    // then.
    ASSERT_TRUE(
        RunReal([entry] { return entry->m_Audio.Get() != nullptr && entry->m_Audio->clip() != nullptr; }));
    Engine::AudioSource* source = entry->m_Audio.Get();
    // The length comes from the wave's header: 2000 bytes at 8000 per second are 0.25 seconds.
    EXPECT_NEAR(source->clip()->length(), 0.25f, 1e-4);
    EXPECT_EQ(source->clip()->bytes(), Wav(0.25));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->transform()->position(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(audio->GetPool(Url("/short.wav")), std::vector<AudioManager::AudioObject*>{entry});
    ASSERT_TRUE(RunUntil([source] { return !source->isPlaying(); }, 30));
    // A busy pool's copy plays the fetched clip without a new fetch.
    audio->Play2D(Url("/short.wav"), MuteGroup::None);
    AudioManager::AudioObject* copy = audio->Play2D(Url("/short.wav"), MuteGroup::None);
    ASSERT_NE(copy->m_Audio.Get(), nullptr);
    // The same clip object and not an equal one, so the fetched bytes are shared between the
    // sources.
    EXPECT_EQ(copy->m_Audio->clip(), source->clip());
    EXPECT_TRUE(copy->m_Audio->isPlaying());
}

TEST_F(WebSoundTest, OtherBytesPlayUntilStoppedAndAMissingAddressIsLogged) {
    Start();
    AudioManager::AudioObject* raw = audio->Play2D(Url("/raw.bin"), MuteGroup::None);
    ASSERT_TRUE(RunReal([raw] { return raw->m_Audio.Get() != nullptr && raw->m_Audio->clip() != nullptr; }));
    // Without a wave header there is no length to read, and a length of 0 means that the source
    // doesn't end by itself. It still plays after 120 frames and until StopAudio.
    EXPECT_FLOAT_EQ(raw->m_Audio->clip()->length(), 0.0f);
    for (int i = 0; i < 120; ++i) runtime.Frame();
    EXPECT_TRUE(raw->m_Audio->isPlaying());
    audio->StopAudio(raw);
    EXPECT_FALSE(raw->m_Audio->isPlaying());

    Engine::LogCapture capture;
    AudioManager::AudioObject* missing = audio->Play2D(Url("/none.wav"), MuteGroup::None);
    // The failure shows in the log, so the test waits for that line. The entry was handed out
    // before and keeps a source without a clip, which never starts.
    ASSERT_TRUE(RunReal([&capture] { return capture.Count(Engine::LogLevel::Info, " url:") > 0; }));
    EXPECT_EQ(missing->m_Audio->clip(), nullptr);
    EXPECT_FALSE(missing->m_Audio->isPlaying());
}

}  // namespace
