#include "PresentationFixture.h"

#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/AudioManager.h"
#include "presentation/ModelComponents.h"
#include "presentation/RenderEffManager.h"
#include "space/event/BattleEvent.h"

namespace PresentationTest {

FakeBattle::FakeBattle() {
    registry.Init();
    BattleDll::IBattle::SetRunning(this);
    BattleDll::IBattle::SetBattleEvent(std::make_shared<BattleDll::BattleEvent>());
}

FakeBattle::~FakeBattle() {
    BattleDll::IBattle::SetRunning(nullptr);
}

void PresentationFixture::SetUp() {
    Engine::Application::Reset();
    Engine::StandInComponents::Register();
    GameDll::RegisterModelComponents();
    runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{true, 1.0 / 60.0});
    Engine::Time::SetClock(clock);
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(builtIn.String());
    Engine::Application::SetPersistentDataPath(persistent.String());
    ZEL::CoreTool::ResetCachedPaths();
    builtIn.Write("config/t_tableBean.csv",
                  "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_effectBean\n2,t_soundBean\n");
    builtIn.Write("config/t_effectBean.csv",
                  "t_id,t_abname,t_scale,t_time\na,b,c,d\nint32,string,int32,int32\nall,all,all,all\n"
                  "1,effect/hit_slash,1000,500\n2,effect/spark,1000,2000\n3,effect/flash,1000,0\n");
    builtIn.Write("effect/spark.json", R"({"name": "spark", "children": [{"name": "glow"}]})");
    builtIn.Write("config/t_soundBean.csv",
                  "t_id,t_res_abname\na,b\nint32,string\nall,all\n"
                  "1,sound/click.jpg\n2,sound/theme_a.jpg\n3,sound/theme_b.jpg\n4,sound/click.jpg\n");
    GameDll::DataManager::Reset();
    t_effectBean::ClearConfig();
    t_soundBean::ClearConfig();
    GameDll::DataManager::Init();
    Engine::AudioSource::ClearPlayed();
}

void PresentationFixture::TearDown() {
    GameDll::RenderEffManager::GetInstance()->Destroy();
    GameDll::AudioManager::GetInstance()->Clear();
    GameDll::AudioManager::GetInstance()->m_StopNewAudio = false;
    runtime->Shutdown();
    runtime.reset();
    t_effectBean::ClearConfig();
    t_soundBean::ClearConfig();
    GameDll::DataManager::Reset();
    Engine::Resources::SetRoot(m_PreviousRoot);
    ZEL::CoreTool::ResetCachedPaths();
    Engine::Time::Reset();
    Engine::Application::Reset();
}

}  // namespace PresentationTest
