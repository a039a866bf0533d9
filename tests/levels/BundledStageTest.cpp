// The bundled first stage as the campaign level loads it: its scene and map configuration from the content
// folder, the default module's line-up placed on their markers, and the stage played the module's way (the
// next run after each won wave, the boss fight after the third) to its result.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "LevelFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "framework/res/Res.h"
#include "levels/CBattleLogic.h"
#include "levels/LevelLink.h"
#include "levels/PassLevel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "presentation/PassCamera.h"
#include "space/map/PassSpawPoint.h"
#include "support/SourcePaths.h"

namespace {

using GameDll::ESceneState;
using GameDll::PassLevel;

class BundledStageTest : public LevelTest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        const auto content = TestSupport::ContentDir();
        AddBundle("scenes/pass_stage1.jpg", {{Engine::BundleEntryKind::Scene, "pass_stage1",
                                              TestSupport::ReadFile(content / "scenes/pass_stage1.json")}});
        AddBundle("mapconfig/pass_stage1.jpg",
                  {ResTest::Template("pass_stage1",
                                     TestSupport::ReadFile(content / "mapconfig/pass_stage1.json"))});
        WriteManifest();
        std::optional<bool> started;
        ZEL::Res::Initialize([&](bool ok) { started = ok; });
        ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));

        GameDll::RenderEvent& events = *GameDll::GRenderEvent;
        m_Success = events.OnPassStageSuccess.AddFunction([this](int32_t, bool boss) {
            if (boss) {
                won = true;
                return;
            }
            ++wavesWon;
            Level()->GetTrackManager().ResetFight();
            if (wavesWon == 3)
                bossAccepted = Level()->GetTrackManager().FightBoss();
        });
        m_Fail = events.OnPassStageFail.AddFunction([this] { won = false; });
    }
    void TearDown() override {
        GameDll::GRenderEvent->OnPassStageSuccess.Remove(m_Success);
        GameDll::GRenderEvent->OnPassStageFail.Remove(m_Fail);
        LevelFixture::TearDown();
    }
    static std::shared_ptr<PassLevel> Level() {
        return std::dynamic_pointer_cast<PassLevel>(GameDll::CBattleLogic::GetInstance()->GetScene());
    }
    static void Start(uint32_t seed) {
        auto start = std::make_shared<BattleDll::PassBattleData>();
        start->m_Stage = 1;
        start->m_Seed = seed;
        start->m_FightId = 1;
        GameDll::LevelInputData data;
        data.m_BattleType = 0;
        data.m_BattleData.m_PassBattleData = std::move(start);
        GameDll::LevelLink().CreateBattle(data);
    }
    /// The default module's line-up: everything at level 1, the heroes and towers with their normal
    /// attack and their rows' skills by slot; `acidTowerSkills` replaces the acid tower's.
    static void HandInLineUp(GameDll::PassDatas& datas,
                             const std::vector<int64_t>& acidTowerSkills = {40001, 40003}) {
        for (const int64_t row : {7004, 7006, 7008}) datas.AddBuildingData({row, 1});
        datas.AddTowerData({6001, 1, {40001}, {1}});
        datas.AddTowerData({6003, 1, acidTowerSkills, std::vector<int64_t>(acidTowerSkills.size(), 1)});
        datas.AddActorData({1, 1, {10001, 10002, 10003}, {1, 1, 1}, {}});
        datas.AddActorData({2, 1, {10101, 10102, 10103}, {1, 1, 1}, {}});
    }
    /// Frames until the stage has its result, `frames` at most.
    void Play(int frames) {
        for (int frame = 0; frame < frames && !won.has_value(); ++frame) Frame();
    }

    int wavesWon = 0;
    bool bossAccepted = false;
    std::optional<bool> won;

private:
    GameDll::RenderEvent::Callback<void(int32_t, bool)>::Handler m_Success;
    GameDll::RenderEvent::Callback<void()>::Handler m_Fail;
};

TEST_F(BundledStageTest, TheLineUpStandsOnItsMarkersAndThePlayedStageReachesItsBossAndResult) {
    Start(3);
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame)) << State();
    auto level = Level();
    EXPECT_EQ(level->GetTrackManager().GetMonsterSpawers().size(), 3u);
    HandInLineUp(level->GetPassDatas());
    ASSERT_TRUE(RunUntilState(ESceneState::Loop));
    GameDll::TrackManager& runner = level->GetTrackManager();
    EXPECT_EQ(runner.GetPassBuildings().GetBuildings().size(), 3u);
    EXPECT_EQ(runner.GetPassTowers().GetTowers().size(), 2u);
    EXPECT_EQ(runner.GetPassActors().GetActors().size(), 2u);
    // Each building stands on the marker of its row, facing the waves.
    for (const BattleDll::PropertyEntity* building : runner.GetPassBuildings().GetBuildings()) {
        const ZEL::PassBuildingSpawPoint* marker = nullptr;
        for (const auto* candidate : Engine::FindObjectsOfType<ZEL::PassBuildingSpawPoint>())
            if (candidate->m_BuildingCfgId == building->GetBeanId())
                marker = candidate;
        ASSERT_NE(marker, nullptr) << building->GetBeanId();
        EXPECT_EQ(building->GetPosition(), ZEL::MarkerPosition(*marker)) << building->GetBeanId();
    }
    // The heroes' altar is served where the line-up brings it: the knights' altar, not the archers'.
    EXPECT_NE(runner.GetPassBuildings().GetHeroBuilding(1), nullptr);
    EXPECT_EQ(runner.GetPassBuildings().GetHeroBuilding(2), nullptr);

    // Ten minutes of battle at most.
    Play(15000);
    ASSERT_TRUE(won.has_value()) << "waves won " << wavesWon << ", state "
                                 << static_cast<int>(runner.GetState());
    EXPECT_EQ(wavesWon, 3);
    EXPECT_TRUE(bossAccepted);
    EXPECT_TRUE(*won) << "the line-up beats the boss of seed 3";
    // Both wild groups came out, two monsters each.
    EXPECT_EQ(runner.GetPassWildMonsters().GetMonsters().size(), 4u);
}

// The campaign's camera, made with its battle through the installed maker: over the heroes' start marker
// once the map has loaded, hearing the stage, following a hero when told, and handing listening back when
// the level goes.
TEST_F(BundledStageTest, TheCampaignCameraStartsOverTheHeroesAndFollowsWhatItIsTold) {
    Engine::RegisterRenderComponents();  // the rig's camera and listener
    BattleDll::ICamera::InstallMaker();
    Start(3);
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame)) << State();
    auto level = Level();
    auto* camera =
        dynamic_cast<BattleDll::PassCamera*>(BattleDll::BattleManager::GetBattle()->GetCameraManager());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetViewPosition(), Engine::Vector3(19, 0, 21));
    ASSERT_NE(level->GetActiveCamera(), nullptr);
    EXPECT_EQ(level->GetActiveCamera(), camera->GetCurrentCamera());
    EXPECT_EQ(level->GetCameraRoot(), camera->GetFoot());
    ASSERT_NE(Engine::AudioListener::Current(), nullptr);
    EXPECT_EQ(Engine::AudioListener::Current()->gameObject()->name(), "CameraEye");

    HandInLineUp(level->GetPassDatas());
    ASSERT_TRUE(RunUntilState(ESceneState::Loop));
    const BattleDll::Entity* hero = level->GetTrackManager().GetPassActors().GetActors().front();
    camera->FollowEntity(hero->GetId());
    // The follow trails a walking hero by about half a second of its walk.
    for (int frame = 0; frame < 400; ++frame) {
        Frame();
        const VInt3 at = hero->GetPosition();
        ASSERT_LT(Engine::Vector3::Distance(camera->GetViewPosition(),
                                            {at.x / 1000.0f, at.y / 1000.0f, at.z / 1000.0f}),
                  frame < 200 ? 20.0f : 2.5f)
            << "frame " << frame;
    }

    GameDll::CBattleLogic::GetInstance()->StopBattleLogic();
    EXPECT_NE(Engine::AudioListener::Current() != nullptr
                  ? Engine::AudioListener::Current()->gameObject()->name()
                  : std::string(),
              "CameraEye");
    BattleDll::BattleCameraMaker::Set(nullptr);
}

// The acid tower's skills handed in by slot: its row's own (the normal attack, then the acid fog), as the
// module hands them in, and the fog alone in the normal attack's slot, which leaves a wave monster at the
// tower unhurt by it. Either way the heroes walk up to a monster that stands at a tower out of their sight
// and every seed ends in time.
class BundledStageAcidTowerTest
    : public BundledStageTest,
      public ::testing::WithParamInterface<std::tuple<std::vector<int64_t>, uint32_t>> {};

TEST_P(BundledStageAcidTowerTest, EverySeedEndsWonWithinTwentyMinutes) {
    const auto& [skills, seed] = GetParam();
    Start(seed);
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame)) << State();
    auto level = Level();
    HandInLineUp(level->GetPassDatas(), skills);
    ASSERT_TRUE(RunUntilState(ESceneState::Loop));
    const BattleDll::PropertyEntity* acid = level->GetTrackManager().GetPassTowers().GetTowers().back();
    ASSERT_EQ(acid->GetBeanId(), 6003);
    EXPECT_EQ(acid->GetSkillManager()->GetSkillBySlot(0)->GetSkillCfgId(), skills.front());
    EXPECT_EQ(acid->GetSkillManager()->GetSkillBySlot(1)->GetSkillCfgId(), 40003);
    Play(30000);
    ASSERT_TRUE(won.has_value()) << "seed " << seed << ": waves won " << wavesWon;
    EXPECT_TRUE(*won);
    EXPECT_EQ(wavesWon, 3);
}

INSTANTIATE_TEST_SUITE_P(RowSkillsAndFogAlone, BundledStageAcidTowerTest,
                         ::testing::Combine(::testing::Values(std::vector<int64_t>{40001, 40003},
                                                              std::vector<int64_t>{40003}),
                                            ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u)));

}  // namespace
