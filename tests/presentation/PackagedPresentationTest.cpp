// What a battle's presentation loads from the build's own packaged folder: every effect and sound row's
// template, held while in use and all given back at teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/Tool.h"
#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/AudioManager.h"
#include "presentation/RenderEffManager.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {

using GameDll::AudioManager;
using GameDll::RenderEff;
using GameDll::RenderEffManager;

// SetUp points the engine at the built application's data folder, so the tests read the shipped
// tables and bundles instead of small ones made here. Singletons, key lists and cached paths
// outlive a test, so whatever SetUp changes in them has to be put back by TearDown.
class PackagedPresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto appData = TestSupport::BinaryDir() / "src/main/tarnmoor_Data";
        Engine::Application::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath(appData.string());
        Engine::Application::SetPersistentDataPath(user.String());
        // Follows the path setters, so that paths worked out under earlier settings are not used
        // again.
        ZEL::CoreTool::ResetCachedPaths();
        Engine::PlayerPrefs::Reset();
        Engine::StandInComponents::Register();
        Engine::Time::SetClock(clock);
        // Read before SetRoot replaces it; TearDown hands this value back.
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot((appData / "Resources").string());
        GameDll::DataManager::Reset();
        // The key lists are kept once filled: the build's tables must fill them anew.
        t_effectBean::m_Keys.clear();
        t_soundBean::m_Keys.clear();
        GameDll::DataManager::Init();
        // The effect root has to hang under "GameMain" before the pool's Init below, which takes
        // it as its root.
        Engine::GameObject* gameMain = Engine::GameObject::Create("GameMain");
        Engine::Object::DontDestroyOnLoad(gameMain);
        Engine::GameObject::Create("RenderEff")->transform()->SetParent(gameMain->transform(), false);
        RenderEffManager::GetInstance()->Init();
        // Three states: empty while initialization runs, then true or false. RunUntil waits only
        // for an answer, and the second assertion tells a failed start from one that did not
        // finish.
        std::optional<bool> ready;
        ZEL::Res::Initialize([&ready](bool ok) { ready = ok; });
        ASSERT_TRUE(RunUntil([&ready] { return ready.has_value(); }));
        ASSERT_TRUE(*ready);
    }
    // The effect pool and the sounds let go of their objects first, while the runtime and the
    // bundles still exist. The runtime, bundles, cache and loader follow, then tables and paths;
    // the clock goes last.
    void TearDown() override {
        RenderEffManager::GetInstance()->Destroy();
        AudioManager::GetInstance()->Clear();
        runtime.Shutdown();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        Engine::BundleCache::ClearCache();
        AssetbundleLoader::ResetShared();
        ZEL::Res::Reset();
        GameDll::DataManager::Reset();
        t_effectBean::m_Keys.clear();
        t_soundBean::m_Keys.clear();
        Engine::Resources::SetRoot(m_PreviousRoot);
        Engine::PlayerPrefs::Reset();
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
        Engine::Time::Reset();
    }
    // Tests the condition before each frame, so one that already holds costs no frame. After at
    // most 120 frames it is tested once more, which lets a change made by the last frame still
    // count.
    bool RunUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 120 && !condition(); ++i) runtime.Frame();
        return condition();
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    TestSupport::TempDir user;
    // Declared after the clock and the temporary folder, so it is destroyed before both.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};

private:
    std::string m_PreviousRoot;
};

// Loads every row of both tables at once, compares the held bundles with the names in the rows,
// then releases everything and expects the starting state.
TEST_F(PackagedPresentationTest, EveryEffectAndSoundLoadsAndNoBundleStaysHeldAfterTeardown) {
    // The baseline is taken after start-up, so bundles that initialization itself holds are not
    // mistaken for a leak at the end.
    const std::vector<std::string> before = ZEL::Res::HeldBundles();
    RenderEffManager* pool = RenderEffManager::GetInstance();
    std::vector<RenderEff*> effects;
    std::vector<std::string> expected;
    for (const int32_t id : t_effectBean::GetKeys()) {
        RenderEff* eff = pool->CreateRenderEff(id);
        eff->ShowEff(false, Engine::Vector3::zero(), Engine::Vector3::zero(), Engine::Vector3::one());
        // Hands the effect to the pool's automatic return, which the later Update relies on to
        // take it back without a call per effect.
        pool->SetAutoPool(eff);
        effects.push_back(eff);
        expected.push_back(t_effectBean::GetConfig(id)->t_abname);
    }
    std::vector<AudioManager::AudioObject*> sounds;
    for (const int32_t id : t_soundBean::GetKeys()) {
        sounds.push_back(AudioManager::GetInstance()->Play2D(id, GameDll::MuteGroup::None));
        expected.push_back(t_soundBean::GetConfig(id)->t_res_abname);
    }
    // Without these checks an empty table would pass, because all_of is true for an empty range.
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(sounds.empty());
    // Templates arrive over several frames, so the effects and sources are still null right after
    // the calls above.
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(effects.begin(), effects.end(),
                           [](RenderEff* eff) { return eff->GetEff() != nullptr; }) &&
               std::all_of(sounds.begin(), sounds.end(),
                           [](auto* sound) { return sound->m_Audio.Get() != nullptr; });
    }));
    // The created object must carry the asset name taken from its row's path, which shows that
    // each effect got its own template and not another row's.
    for (RenderEff* eff : effects) {
        EXPECT_EQ(eff->GetEff()->name(),
                  GameDll::Tool::GetAssetName(t_effectBean::GetConfig(eff->GetCfgId())->t_abname));
    }
    for (auto* sound : sounds) EXPECT_TRUE(sound->m_Audio->isPlaying());
    // Rows may share a bundle, but a held bundle is listed once: names b, a, b become a, b. The
    // comparison is exact, so a bundle held beyond those of the rows fails it too.
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(ZEL::Res::HeldBundles(), expected);

    // The battle is over: its effects expire into the pool, then the pool and the sounds are let go.
    clock->Advance(60.0);
    // No frame runs after the clock moved, so this call alone has to return the expired effects.
    pool->Update();
    EXPECT_TRUE(pool->GetAutoPoolEffs().empty());
    // TearDown calls Destroy and Clear again, so both have to bear a second call with nothing left
    // to release.
    pool->Destroy();
    AudioManager::GetInstance()->Clear();
    EXPECT_EQ(ZEL::Res::HeldBundles(), before);
    // Stricter than the line before: no bundle may remain loaded, whether or not it counts as
    // held.
    EXPECT_TRUE(Engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(PackagedPresentationTest, PlacedSoundsAtAFightsRateKeepTheirPoolsToTheirOverlap) {
    // Ten seconds of a team fight: every frame three attack or hit sounds, cycling through the table's rows.
    const std::vector<int32_t> ids = t_soundBean::GetKeys();
    // The row index below is taken modulo this size, so an empty table must stop the test here.
    ASSERT_FALSE(ids.empty());
    AudioManager* audio = AudioManager::GetInstance();
    constexpr int kFrames = 600;
    constexpr int kPlaysPerFrame = 3;
    // Runs on across frames instead of restarting. With seven rows, frame 0 plays indices 0, 1, 2,
    // frame 1 plays 3, 4, 5 and frame 2 plays 6, 0, 1.
    std::size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int play = 0; play < kPlaysPerFrame; ++play)
            audio->Play3D(ids[next++ % ids.size()], {static_cast<float>(play), 0.0f, 0.0f},
                          GameDll::MuteGroup::None);
        // Time moves before the frame, so the frame already sees the new time when it handles
        // sounds that have ended.
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }
    EXPECT_TRUE(audio->GetWaiting().empty());
    // A row's sound is asked for every ids.size() / kPlaysPerFrame frames and lasts at most a second (plus
    // the frames its template took to come): its pool holds no more sources than that many overlapping plays.
    const std::size_t overlap = 60 * kPlaysPerFrame / ids.size() + 1;
    // With 20 rows, overlap is 180 / 20 + 1 = 10, and the added 3 * 4 = 12 plays allow for
    // loading, so a pool may hold up to 22 sources.
    for (const int32_t id : ids) {
        const std::string& url = t_soundBean::GetConfig(id)->t_res_abname;
        EXPECT_LE(audio->GetPool(url).size(), overlap + kPlaysPerFrame * 4) << url;
    }
    // Starts after the fight, so only warnings logged by Clear are counted.
    Engine::LogCapture capture;
    audio->Clear();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, ""), 0);
}

}  // namespace
