/*
 * Runs a battle level on bundles written by the test, so that loading, play and teardown can be
 * stepped frame by frame. SetUp prepares the tables, the level link and a listener that collects
 * notices; WriteMap must then run before a level is started, as it writes the bundles and starts
 * resource loading. OfflineRecord makes the start data, and the frame helpers drive the level held
 * by CBattleLogic. That holder, the tables and the render event are shared by the whole process,
 * so TearDown resets them for the next test.
 */
#include "LevelFixture.h"

#include "battle/host/BattleManager.h"
#include "battle/host/CGameInput.h"
#include "battle/host/ReplayManager.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "framework/res/ResComponents.h"
#include "levels/BattleRenderData.h"
#include "levels/CBattleLogic.h"
#include "levels/LevelLink.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "space/SpaceComponents.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace LevelTest {

void LevelFixture::SetUp() {
    BundleTreeFixture::SetUp();
    ZEL::ResComponents::Register();
    BattleDll::RegisterSpaceComponents();
    Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("GameMain"));
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    GameDll::DataManager::Init();
    GameDll::LevelLink::Install();
    GameDll::BattleRenderData::Reset();
    // Each notice is kept for the tests and also logged, which fixes its place among the level's
    // own log lines. The handler captures this fixture, so TearDown has to remove it through the
    // stored handle.
    m_Notice = GameDll::GRenderEvent->OnCallFunction.AddFunction(
        [this](const std::string& name, const std::string&) {
            notices.push_back(name);
            Engine::Debug::Log("notice " + name);
            return std::string();
        });
}

void LevelFixture::TearDown() {
    // The level is stopped first, while the listener, link and tables it may use are still
    // present. Tests that have stopped it themselves reach this with no level held.
    GameDll::CBattleLogic::GetInstance()->StopBattleLogic();
    GameDll::CBattleLogic::GetInstance()->SetLoginPlayerId(0);
    BattleDll::ReplayManager::ClearReplay();
    BattleDll::BattleManager::Destroy();
    BattleDll::CGameInput::Reset();
    GameDll::GRenderEvent->OnCallFunction.Remove(m_Notice);
    GameDll::LevelLink::Uninstall();
    GameDll::BattleRenderData::Reset();
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    Engine::Resources::SetRoot(m_PreviousRoot);
    BundleTreeFixture::TearDown();
}

// Each flag leaves out one part of the map. With `mapConfigAsset` false the configuration bundle
// still exists, but its asset is named "other", so the bundle loads and the lookup inside it
// fails; the flag has no effect when `mapConfig` is false.
void LevelFixture::WriteMap(bool scene, bool mapConfig, bool mapConfigAsset) {
    // The bundled main-match map as the content folder holds it.
    const std::filesystem::path content = TestSupport::ContentDir();
    if (scene)
        AddBundle("scenes/chess_battle.jpg", {{Engine::BundleEntryKind::Scene, "chess_battle",
                                               TestSupport::ReadFile(content / "scenes/chess_battle.json")}});
    if (mapConfig)
        AddBundle("mapconfig/chess_battle.jpg",
                  {ResTest::Template(mapConfigAsset ? "chess_battle" : "other",
                                     TestSupport::ReadFile(content / "mapconfig/chess_battle.json"))});
    // An empty mesh: two zero counts.
    AddBundle("pathmesh/chess_battle.jpg",
              {{Engine::BundleEntryKind::Bytes, "chess_battle_path", std::string(8, '\0')}});
    WriteManifest();
    // Empty means that no answer has come yet, which is kept apart from an answer of false: the
    // wait ends on any answer, and the last line checks that it was a success.
    std::optional<bool> started;
    ZEL::Res::Initialize([&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    ASSERT_TRUE(*started);
}

// Each call allocates a new record, so a test may change its copy freely. The battle type is set
// to 1 in both the record and the level data.
GameDll::LevelInputData LevelFixture::OfflineRecord(int64_t fightId, uint32_t seed) {
    auto start = std::make_shared<BattleDll::FC_BattleData>();
    start->m_Seed = seed;
    start->m_Stage = 1;
    start->m_FightId = fightId;
    start->m_BattleType = 1;
    start->m_Players.push_back({"甲", 1001, 0, 1, 1, 1});
    start->m_Players.push_back({"乙", 1002, 1, 2, 1, 1});
    GameDll::LevelInputData data;
    data.m_BattleType = 1;
    data.m_OpenRecord = true;
    data.m_IsLocalServer = true;
    data.m_BattleData.m_FC_BattleData = std::move(start);
    return data;
}

void LevelFixture::Frame() {
    GameDll::CBattleLogic::GetInstance()->Update();
    runtime.Frame();
}

bool LevelFixture::RunUntilState(GameDll::ESceneState state, int limit) {
    // The state is tested before each frame, so a level already in the wanted state runs no frame
    // at all.
    for (int i = 0; i < limit && State() != static_cast<int>(state); ++i) Frame();
    return State() == static_cast<int>(state);
}

int LevelFixture::State() {
    const auto level = GameDll::CBattleLogic::GetInstance()->GetScene();
    // Without a level the result is -1, which cannot be mistaken for Init, whose value is 0.
    return level != nullptr ? static_cast<int>(level->GetSceneStatus()) : -1;
}

}  // namespace LevelTest
