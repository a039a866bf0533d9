// The bundled main match played headless with the render-object factory in place of the recorder, on the
// build's packaged bundles: after every frame a checker reads the stand-in's journals and the render objects,
// and the per-tick hashes are those of the match without presentation (replay included).
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "app/battleview/BattleView.h"
#include "app/bindings/FacadeBindings.h"
#include "app/event/MainShared.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/shell/ShellBindings.h"
#include "app/util/PluginsTool.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleModes.h"
#include "battle/host/InputEvents.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "levels/CBattleLogic.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SliderTween.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/AudioManager.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/GameColor.h"
#include "presentation/HudManager.h"
#include "presentation/MiniMap.h"
#include "presentation/ModelComponents.h"
#include "presentation/MoveCamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/SceneRoot.h"
#include "presentation/SkillJoystick.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UResourceFactory.h"
#include "presentation/UUnit.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/BattleSound.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"
#include "support/SourcePaths.h"
#include "uikit/CanvasWindows.h"
#include "uikit/UIMarkers.h"
#include "uikit/UiKitComponents.h"

using namespace BattleDll;
using GameDll::UBullet;
using GameDll::UEffect;
using GameDll::UEntity;
using GameDll::UResource;

namespace {

constexpr std::uint32_t kSeed = HostTest::kGoldenMatchSeed;
constexpr std::int64_t kFightId = HostTest::kGoldenMatchFightId;

/// The build's packaged bundle tree with the main game object and its effect root, started before the match.
class PackagedTree {
public:
    PackagedTree() {
        const auto appData = TestSupport::BinaryDir() / "src/main/tarnmoor_Data";
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath(appData.string());
        ZEL::CoreTool::ResetCachedPaths();
        Engine::StandInComponents::Register();
        GameDll::RegisterModelComponents();
        Engine::Time::SetClock(m_Clock);
        gameMain = Engine::GameObject::Create("GameMain");
        Engine::Object::DontDestroyOnLoad(gameMain);
        Engine::GameObject* root = Engine::GameObject::Create("RenderEff");
        root->transform()->SetParent(gameMain->transform(), false);
        GameDll::MainShared::SetGameMainObject(gameMain);
        GameDll::RenderEffManager::GetInstance()->Init();
        ZEL::Res::Initialize([this](bool ok) { m_Ready = ok; });
        for (int i = 0; i < 120 && !m_Ready; ++i) {
            m_Clock->Advance(1.0 / 60.0);
            Engine::Time::BeginFrame(1.0 / 60.0);
            Engine::Runtime::StepFrame();
        }
    }
    ~PackagedTree() {
        GameDll::RenderEffManager::GetInstance()->Destroy();
        GameDll::MainShared::SetGameMainObject(nullptr);
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        Engine::BundleCache::ClearCache();
        AssetbundleLoader::ResetShared();
        ZEL::Res::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    bool Ready() const { return m_Ready.value_or(false); }

    Engine::GameObject* gameMain = nullptr;

private:
    std::shared_ptr<Engine::ManualClock> m_Clock = std::make_shared<Engine::ManualClock>();
    std::optional<bool> m_Ready;
};

/// What the checker found wrong, as readable lines; empty while all is well.
class PresentationChecker {
public:
    /// Reads the running battle after a frame.
    void Check() {
        const std::int64_t frame = Engine::Time::frameCount();
        ReadJournal();
        const ObjectManager* registry = IBattle::RunningRegistry();
        ASSERT_NE(registry, nullptr);
        for (IEntity* entity : registry->GetCreatures()) CheckUnit(*entity, frame);
        for (IEntity* entity : registry->GetEquips()) CheckUnit(*entity, frame);
        for (const PushCamp* camp : *HostTest::MainMatch::Spawner()->GetPushCamps()) CheckUnit(*camp, frame);
        std::set<const UBullet*> flyingSim;
        for (IEffectObject* effect : registry->GetEffObjects()) {
            const emEffType kind = effect->GetObjectType();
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
            if (kind != emEffType::em_EntityType_TriggerObj)
                CheckPlaced(*render, frame);
        }
        CheckBullets(flyingSim, frame);
        CheckDestroyedModels(frame);
        CheckAutoReturns();
    }

    /// Render objects still waiting for their model.
    int Waiting() const {
        int waiting = 0;
        for (const auto& [render, tracked] : m_Tracked)
            waiting +=
                !render->IsDestroy() && !render->IsObjectLoaded() && !render->GetABName().empty() ? 1 : 0;
        return waiting;
    }

    /// After teardown (and one more frame): no model of a render object is left.
    void CheckTornDown() {
        ReadJournal();
        for (const auto& [render, tracked] : m_Tracked) {
            if (tracked.modelId != 0 && m_DestroyedIds.count(tracked.modelId) == 0)
                Fail("a model outlived the battle's teardown");
        }
    }

    std::vector<std::string> problems;
    int unitsSeen = 0;
    int bulletsFlown = 0;
    int bulletsParked = 0;
    int modelsDestroyed = 0;

private:
    struct Tracked {
        std::int64_t firstFrame = 0;
        int modelId = 0;
        Engine::WeakRef<Engine::GameObject> model;
        std::int64_t destroyedFrame = -1;
    };
    struct BulletFlight {
        bool wasFlying = false;
        float leftFlightAt = -1.0f;
    };

    void Fail(const std::string& line) {
        if (problems.size() < 20)
            problems.push_back("frame " + std::to_string(Engine::Time::frameCount()) + ": " + line);
    }

    /// Takes the object journal's entries written since the last read.
    void ReadJournal() {
        for (const Engine::ObjectEvent& event : Engine::World::Get().ObjectJournal()) {
            if (event.sequence <= m_LastSequence)
                continue;
            m_LastSequence = event.sequence;
            if (!event.created)
                m_DestroyedIds[event.instanceId] = event.frame;
        }
    }

    Tracked& Track(const UResource& render, std::int64_t frame) {
        auto [entry, made] = m_Tracked.try_emplace(&render);
        if (made)
            entry->second.firstFrame = frame;
        return entry->second;
    }

    void CheckPlaced(UResource& render, std::int64_t frame) {
        Tracked& tracked = Track(render, frame);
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
        if (render->GetId() != entity.GetId())
            Fail("render object of unit " + std::to_string(entity.GetId()) + " has another id");
        CheckPlaced(*render, frame);
    }

    void CheckBullets(const std::set<const UBullet*>& flyingSim, std::int64_t frame) {
        const float now = Engine::Time::time();
        for (auto& [render, tracked] : m_Tracked) {
            const auto* bullet = dynamic_cast<const UBullet*>(render);
            const ProjectileMover* mover = bullet != nullptr ? bullet->GetMover() : nullptr;
            if (mover == nullptr)
                continue;
            BulletFlight& flight = m_Flights[bullet];
            if (mover->IsInFlight()) {
                if (!flight.wasFlying)
                    ++bulletsFlown;
                flight.wasFlying = true;
                flight.leftFlightAt = -1.0f;
                // A bullet the simulation has let go of is never still flying a frame later.
                if (flyingSim.count(bullet) == 0 && frame - tracked.firstFrame > 1)
                    Fail("a bullet flies on after its simulation object ended");
                continue;
            }
            if (flight.wasFlying && flight.leftFlightAt < 0.0f)
                flight.leftFlightAt = now;
            if (flight.leftFlightAt < 0.0f)
                continue;
            const bool parked =
                mover->gameObject()->transform()->position() == ProjectileMover::kParkingPlace;
            if (parked) {
                ++bulletsParked;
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
            if (tracked.model.Get() != nullptr && frame - tracked.destroyedFrame >= 1)
                Fail("a model outlived its render object's end by more than one frame");
            if (tracked.modelId != 0 && tracked.model.Get() == nullptr &&
                m_DestroyedIds.count(tracked.modelId))
                ++modelsDestroyed, tracked.modelId = 0;
        }
    }

    void CheckAutoReturns() {
        const float now = Engine::Time::realtimeSinceStartup();
        for (const GameDll::RenderEff* eff : GameDll::RenderEffManager::GetInstance()->GetAutoPoolEffs()) {
            if (eff != nullptr && now - eff->GetStartTime() > eff->GetDuringTime())
                Fail("an automatic-return effect is kept past its duration");
        }
    }

    std::map<const UResource*, Tracked> m_Tracked;
    std::map<const UBullet*, BulletFlight> m_Flights;
    std::map<int, std::int64_t> m_DestroyedIds;
    std::int64_t m_LastSequence = 0;
};

TEST(PresentedMainMatchTest, EveryObjectShowsItsModelAndTheHashesAreThoseOfTheMatchWithoutPresentation) {
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    HostTest::MainMatch match;
    GameDll::UResourceFactory::Install();
    ProjectileMover::m_SpeedFix = 1.0f;
    // The camera drives the battle scene's rig and hears the battle while it lives.
    BattleDll::ICamera::InstallMaker();
    GameDll::AudioManager::InstallBattleSounds();
    bool audioReady = false;
    GameDll::AudioManager::GetInstance()->Init([&audioReady] { audioReady = true; });
    for (int i = 0; i < 100 && !audioReady; ++i) {
        match.Environment().AdvanceFrame(1000.0 / 60.0);
        Engine::Runtime::StepFrame();
    }
    ASSERT_TRUE(audioReady);
    BattleData data;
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
        match.Frame();
        BattleManager::UpdateRender();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();
        checker.Check();
        ASSERT_TRUE(checker.problems.empty()) << checker.problems.front();
        ASSERT_EQ(Engine::AudioListener::Current(), eye->GetComponent<Engine::AudioListener>());
        // Once the glide has ended the foot stays within the follow's lag of the living local hero.
        const BattleDll::Entity* hero = camera->GetFollowed();
        if (hero != nullptr && !camera->IsTweening()) {
            const VInt3 at = hero->GetPosition();
            const Engine::Vector3 heroAt{at.x / 1000.0f, at.y / 1000.0f, at.z / 1000.0f};
            farthestFollow = std::max(farthestFollow, Engine::Vector3::Distance(rig->position(), heroAt));
            ++followedFrames;
        }
    }
    EXPECT_GT(followedFrames, 100);
    EXPECT_LT(farthestFollow, 2.5f);
    ASSERT_TRUE(match.PlayToResult(BattleManager::GetBattleTime())) << "no result";
    // Every model asked for arrives once the loader has caught up.
    for (int i = 0; i < 5000 && checker.Waiting() > 0; ++i) Engine::Runtime::StepFrame();
    EXPECT_EQ(checker.Waiting(), 0);
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::GuardGroupId);
    EXPECT_GT(checker.unitsSeen, 0);
    EXPECT_GT(checker.bulletsFlown, 0);
    EXPECT_GT(checker.bulletsParked, 0);
    EXPECT_GT(checker.modelsDestroyed, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "AnimationClips不包含StateName"), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "没有AnimationSlot"), 0);
    const std::vector<std::uint64_t> played = match.Hashes();

    match.End();
    Engine::Runtime::StepFrame();
    EXPECT_EQ(Engine::AudioListener::Current(), GameDll::AudioManager::GetInstance()->GetListener());
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();

    HostTest::ExpectGoldenAndReplayed(match, played, "main_match_hashes.txt", kFightId);
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
    BattleDll::BattleSound::Set(nullptr);
    GameDll::AudioManager::GetInstance()->Reset();
}

// The battle window on the presented match, opened, wired and closed by the module's own UI manager and
// battle driver (module/src) through the bound operations.

/// The packaged UI tree, started for the window's template.
class PackagedUiTree {
public:
    PackagedUiTree() {
        ZEL::UIRes::BundleModeSource = [] { return true; };
        ZEL::UIRes::Initialize([this](bool ok) { m_Ready = ok; });
        for (int i = 0; i < 120 && !m_Ready; ++i) Engine::Runtime::StepFrame();
    }
    ~PackagedUiTree() {
        ZEL::UIRes::Reset();
        ZEL::UIRes::BundleModeSource = nullptr;
    }
    bool Ready() const { return m_Ready.value_or(false); }

private:
    std::optional<bool> m_Ready;
};

/// The start-up scene's kept UI tree ("GlobalUI" of the bundled start-up scene), built as the scene builds
/// it.
Engine::GameObject* BuildGlobalUi() {
    std::ifstream in(TestSupport::ContentDir() / "scenes/startapp_dll.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const nlohmann::json& object : scene["objects"])
        if (object.value("name", "") == "GlobalUI")
            return Engine::ObjectBuilder::Build({&object}, nullptr).front();
    return nullptr;
}

/// The module's UI manager and battle driver on a domain with every bound operation.
class ModuleWindow {
public:
    ModuleWindow() {
        ShellBindings::Register(domain);
        FacadeBindings::Register(domain);
        for (const char* file : {"UIManager.lua", "BattleDriver.lua", "HotFixLoop.lua"}) {
            std::ifstream in(TestSupport::SourceDir() / "module/src" / file);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(Lua(text), "nil") << file;
        }
        Lua("ui = GameDllModule.UIManager.new() driver = GameDllModule.BattleDriver.new(ui)");
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    /// As the module's start: the kept UI tree's camera stored as the UI camera.
    void KeepUICamera() { EXPECT_EQ(Lua("GameDll.HotFixLoop:KeepUICamera()"), "nil"); }
    /// As the driver's start: the window from its bundle, its widgets found, the minimap and stick listening.
    bool Open(const std::function<void()>& frame) {
        EXPECT_EQ(
            Lua("opened = false ui:InstantiateWindow('battle_wnd', function(id) driver:OnWindowOpened(id) "
                "opened = true end)"),
            "nil");
        for (int i = 0; i < 100 && Lua("return opened") != "true"; ++i) frame();
        EXPECT_EQ(Lua("return opened"), "true");
        return Lua("return driver.window ~= nil") == "true";
    }
    /// As the driver once the units are made, with the scene root's two ground corners for the minimap (the
    /// match runs without a level, so the driver's own lookup finds none).
    void Wire(const SceneRoot& root) {
        Lua("driver:WireWindow()");
        Script::PushVariant(domain.State(), HotFix::ToVariant(root.m_lbNode->transform()));
        lua_setglobal(domain.State(), "lb");
        Script::PushVariant(domain.State(), HotFix::ToVariant(root.m_rtNdoe->transform()));
        lua_setglobal(domain.State(), "rt");
        Lua("ZEL.MiniMap.SetSceneNode(driver.window.minimap, lb, rt)");
    }
    void Close() { Lua("driver:CloseWindow()"); }
    int32_t WindowId() { return std::stoi(Lua("return driver.window.id")); }

    Script::LuaDomain domain;
};

/// The minimap kind of a unit type, as the minimap sorts them; None for a type without an icon.
enum class IconKind { None, Hero, Monster, Static };

IconKind IconKindOf(emEntityType type) {
    switch (type) {
        case em_EntityType_PushHero:
        case em_EntityType_GuardHero:
        case em_EntityType_MasterHero:
            return IconKind::Hero;
        case em_EntityType_PushMonster:
        case em_EntityType_WildMonster:
        case em_EntityType_MasterMonster:
            return IconKind::Monster;
        case em_EntityType_GuardTower:
        case em_EntityType_Well:
        case em_EntityType_MasterWell:
        case em_EntityType_MasterMainWell:
        case em_EntityType_PushCamp:
            return IconKind::Static;
        default:
            return IconKind::None;
    }
}

/// After every frame: one minimap icon per listed unit at its mapped place (monsters at most half a second
/// behind), the cooldown widgets following the local hero's skills, the money widget its money.
class WindowChecker {
public:
    explicit WindowChecker(Engine::GameObject* window) {
        m_Map = window->transform()->Find("MiniMap")->gameObject()->GetComponent<ZEL::MiniMap>();
        for (const int32_t slot : {1, 2})
            m_Cooldowns[slot] = window->transform()
                                    ->Find("skill" + std::to_string(slot))
                                    ->gameObject()
                                    ->GetComponent<ZEL::SkillCDCtrl>();
        m_Money = window->transform()->Find("Money")->gameObject()->GetComponent<ChessMoneyCtrl>();
        GameDll::RenderEvent& events = BattleUiLink::Events();
        m_Add = events.AddMiniMap.AddFunction([this](Entity* unit) {
            if (IconKindOf(unit->GetObjectType()) != IconKind::None)
                m_Listed[unit->GetId()] = IconKindOf(unit->GetObjectType());
        });
        m_Remove = events.RemoveMiniMap.AddFunction([this](Entity* unit) {
            // A main well keeps its icon.
            const auto* well = dynamic_cast<const SealEvilWell*>(unit);
            if (well == nullptr || well->GetWellType() != WellType::MainWell)
                m_Listed.erase(unit->GetId());
        });
    }
    ~WindowChecker() {
        BattleUiLink::Events().AddMiniMap.Remove(m_Add);
        BattleUiLink::Events().RemoveMiniMap.Remove(m_Remove);
    }

    /// The local hero whose skills and money the widgets show.
    void SetHero(int32_t heroId) { m_HeroId = heroId; }

    void Check() {
        const float now = Engine::Time::realtimeSinceStartup();
        CheckIcons(now);
        CheckCooldowns();
        CheckMoney(now);
        m_LastCheck = now;
    }

    /// At teardown: no icon in use, and the battle's table keeps no handler of the minimap.
    void CheckTornDown(const ZEL::MiniMap& map) {
        if (!map.m_HeroNodes.empty() || !map.m_MonsterNodes.empty() || !map.m_TowerNodes.empty() ||
            !map.m_WellNodes.empty() || !map.m_CampNodes.empty() || !map.m_MainWellNode.IsFree())
            Fail("an icon is in use after teardown");
    }

    std::vector<std::string> problems;
    int heroIconsChecked = 0;
    int monsterIconsChecked = 0;
    int staticIconsChecked = 0;
    int cooldownFramesShown = 0;
    int moneyFramesChecked = 0;
    std::set<int32_t> slotsCooled;

private:
    struct Seen {
        float at;
        Engine::Vector3 mapped;
    };

    void Fail(const std::string& line) {
        if (problems.size() < 20)
            problems.push_back("frame " + std::to_string(Engine::Time::frameCount()) + ": " + line);
    }

    Engine::Vector3 Mapped(const Entity& unit) {
        const VInt3 at = unit.GetPosition();
        return m_Map->Convert2MiniMap({at.x * 0.001f, at.y * 0.001f, at.z * 0.001f});
    }
    static bool Near(Engine::Vector3 icon, Engine::Vector3 mapped) {
        return std::abs(icon.x - mapped.x) < 0.01f && std::abs(icon.y - mapped.y) < 0.01f;
    }

    void CheckIcons(float now) {
        std::map<int32_t, int> nodesOf;
        std::set<const Engine::GameObject*> icons;
        const auto count = [&](const ZEL::MiniMap::EntityNode& node) {
            ++nodesOf[node.m_EntityId];
            if (!icons.insert(node.m_Point.Get()).second || node.m_Point.Get() == nullptr)
                Fail("two icons share one object, or an icon has none");
        };
        for (const auto* nodes : {&m_Map->m_HeroNodes, &m_Map->m_MonsterNodes, &m_Map->m_TowerNodes,
                                  &m_Map->m_WellNodes, &m_Map->m_CampNodes})
            for (const auto& node : *nodes) count(node);
        if (!m_Map->m_MainWellNode.IsFree())
            count(m_Map->m_MainWellNode);
        for (const auto& [id, kind] : m_Listed)
            if (nodesOf[id] != 1)
                Fail("unit " + std::to_string(id) + " has " + std::to_string(nodesOf[id]) + " icons");
        for (const auto& [id, nodes] : nodesOf)
            if (m_Listed.count(id) == 0)
                Fail("an icon of unit " + std::to_string(id) + ", which is not listed");
        const ObjectManager* registry = IBattle::RunningRegistry();
        const auto iconAt = [](const ZEL::MiniMap::EntityNode& node) {
            return node.m_Point.Get()->transform()->position();
        };
        for (const auto& node : m_Map->m_HeroNodes) {
            const auto* hero = dynamic_cast<const Entity*>(registry->GetEntity(node.m_EntityId));
            if (hero != nullptr && !Near(iconAt(node), Mapped(*hero)))
                Fail("hero " + std::to_string(node.m_EntityId) + "'s icon is not at its mapped place");
            heroIconsChecked += hero != nullptr ? 1 : 0;
        }
        for (const auto* nodes : {&m_Map->m_TowerNodes, &m_Map->m_WellNodes, &m_Map->m_CampNodes}) {
            for (const auto& node : *nodes) {
                const auto* unit = dynamic_cast<const Entity*>(registry->GetEntity(node.m_EntityId));
                if (unit != nullptr && !Near(iconAt(node), Mapped(*unit)))
                    Fail("unit " + std::to_string(node.m_EntityId) + "'s icon is not at its mapped place");
                staticIconsChecked += unit != nullptr ? 1 : 0;
            }
        }
        // A monster's icon stands where its monster was at a check no longer than half a second and a frame
        // ago; one just listed was placed at its spawn, within the frame's ticks.
        const float window = m_Map->m_UpdateInterval + (now - m_LastCheck);
        std::map<int32_t, std::vector<Seen>> history;
        for (const auto& node : m_Map->m_MonsterNodes) {
            const auto* monster = dynamic_cast<const Entity*>(registry->GetEntity(node.m_EntityId));
            if (monster == nullptr)
                continue;
            std::vector<Seen>& seen = m_MonsterHistory[node.m_EntityId];
            seen.push_back({now, Mapped(*monster)});
            std::erase_if(seen, [&](const Seen& entry) { return now - entry.at > window + 1e-4f; });
            const bool fresh = m_FirstListed.try_emplace(node.m_EntityId, now).first->second > now - window;
            const bool matches = std::any_of(seen.begin(), seen.end(), [&](const Seen& entry) {
                return Near(iconAt(node), entry.mapped);
            });
            if (!matches && !fresh)
                Fail("monster " + std::to_string(node.m_EntityId) +
                     "'s icon is more than half a second behind");
            monsterIconsChecked += matches ? 1 : 0;
            history[node.m_EntityId] = std::move(seen);
        }
        m_MonsterHistory = std::move(history);
    }

    /// Each widget shows its skill's remaining cooldown of this frame or of one of the three before: a
    /// cooldown that ends passes through a frame of its own and a frame of checking before the next one
    /// shows.
    void CheckCooldowns() {
        const SkillManager* skills = BattleAPI::GetSkillManager(m_HeroId);
        for (const auto& [slot, widget] : m_Cooldowns) {
            const Skill* skill = skills != nullptr ? skills->GetSkillBySlot(slot) : nullptr;
            const int32_t left = skill != nullptr ? skill->GetCooldownLeftTime() : 0;
            std::deque<std::string>& recent = m_RecentCooldownTexts[slot];
            recent.push_front(left > 0 ? ZEL::SkillCDCtrl::CooldownText(left) : "");
            if (recent.size() > 4)
                recent.pop_back();
            const std::string shown = widget->m_NumberTxt->text();
            if (std::find(recent.begin(), recent.end(), shown) == recent.end())
                Fail("slot " + std::to_string(slot) + "'s cooldown shows \"" + shown + "\", not \"" +
                     recent.front() + "\"");
            if (!shown.empty()) {
                ++cooldownFramesShown;
                slotsCooled.insert(slot);
            }
        }
    }

    /// The money shown is the hero's as of a check within the widget's interval and a frame.
    void CheckMoney(float now) {
        auto* battle = dynamic_cast<ChessBattle*>(BattleManager::GetBattle());
        const Hero* hero = battle != nullptr ? battle->GetBattleSpawer()->GetHero(m_HeroId) : nullptr;
        if (hero == nullptr)
            return;
        m_MoneyHistory.push_back({now, std::to_string(hero->GetMoney())});
        const float window = m_Money->m_UpdateInterval + 2.0f * (now - m_LastCheck);
        std::erase_if(m_MoneyHistory, [&](const auto& entry) { return now - entry.first > window + 1e-4f; });
        const std::string shown = m_Money->m_Text->text();
        if (m_FirstMoneyCheck < 0.0f)
            m_FirstMoneyCheck = now;
        if (now - m_FirstMoneyCheck <= window)
            return;  // the first refresh is a second after the widget started
        ++moneyFramesChecked;
        if (std::none_of(m_MoneyHistory.begin(), m_MoneyHistory.end(),
                         [&](const auto& entry) { return entry.second == shown; }))
            Fail("the money widget shows \"" + shown + "\", not the hero's money of the last second");
    }

    ZEL::MiniMap* m_Map = nullptr;
    std::map<int32_t, ZEL::SkillCDCtrl*> m_Cooldowns;
    ChessMoneyCtrl* m_Money = nullptr;
    int32_t m_HeroId = 0;
    GameDll::RenderEvent::Callback<void(Entity*)>::Handler m_Add, m_Remove;
    std::map<int32_t, IconKind> m_Listed;
    std::map<int32_t, std::vector<Seen>> m_MonsterHistory;
    std::map<int32_t, float> m_FirstListed;
    std::map<int32_t, std::deque<std::string>> m_RecentCooldownTexts;
    std::vector<std::pair<float, std::string>> m_MoneyHistory;
    float m_FirstMoneyCheck = -1.0f;
    float m_LastCheck = 0.0f;
};

/// The first hero of the logged-in player in the running battle.
int32_t LocalHeroId(int64_t playerId) {
    for (IEntity* entity : IBattle::RunningRegistry()->GetCreatures())
        if (const auto* hero = dynamic_cast<const Hero*>(entity);
            hero != nullptr && hero->GetBattlePlayerId() == playerId)
            return hero->GetId();
    return 0;
}

TEST(PresentedMainMatchTest,
     TheBattleWindowShowsEveryListedUnitOnItsMinimapAndTheLocalHerosCooldownsAndMoney) {
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    PackagedUiTree uiTree;
    ASSERT_TRUE(uiTree.Ready());
    UiKit::UiKitComponents::Register();
    UiKit::CanvasRoot::Reset();
    Engine::GameObject* globalUi = BuildGlobalUi();
    ASSERT_NE(globalUi, nullptr);
    HostTest::MainMatch match;
    // The minimap and the stick listen on the process's callback table; the match fixture raises on its own.
    const std::shared_ptr<GameDll::RenderEvent> processTable = GameDll::GRenderEvent;
    GameDll::GRenderEvent =
        std::shared_ptr<GameDll::RenderEvent>(&BattleUiLink::Events(), [](GameDll::RenderEvent*) {});
    GameDll::UResourceFactory::Install();
    ProjectileMover::m_SpeedFix = 1.0f;
    BattleDll::ICamera::InstallMaker();
    const int64_t localPlayer = HostTest::MatchPlayers().front().m_ID;
    GameDll::CBattleLogic::GetInstance()->SetLoginPlayerId(localPlayer);

    const size_t listenersBefore = BattleUiLink::Events().AddMiniMap.Handlers().size();
    ModuleWindow module;
    // One UI camera, the kept tree's, whichever way it is asked for.
    PluginsTool::m_UICamera = nullptr;
    module.KeepUICamera();
    Engine::Camera* uiCamera = RenderAPI::GetUICamera();
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_EQ(uiCamera->gameObject(), Engine::GameObject::Find("GlobalUI/UICamera"));
    EXPECT_EQ(PluginsTool::UICamera(), uiCamera);
    EXPECT_EQ(UiKit::CanvasRoot::UICamera(), uiCamera);
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag("UICamera").size(), 1u);
    // A window without a bundle is a logged error, answered with no id, and makes nothing.
    {
        Engine::LogCapture log;
        module.Lua("missing = 'none' ui:InstantiateWindow('no_such_wnd', function(id) missing = id end)");
        for (int i = 0; i < 100 && module.Lua("return missing") == "none"; ++i) {
            match.Environment().AdvanceFrame(1000.0 / 60.0);
            Engine::Runtime::StepFrame();
        }
        EXPECT_EQ(module.Lua("return missing"), "nil");
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, "GameDll: the window no_such_wnd could not be loaded"));
        EXPECT_EQ(UiKit::CanvasWindows::OpenCount(), 0);
    }
    ASSERT_TRUE(module.Open([&match] {
        match.Environment().AdvanceFrame(1000.0 / 60.0);
        Engine::Runtime::StepFrame();
    }));
    Engine::GameObject* window = UiKit::CanvasWindows::Find(module.WindowId());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->transform()->parent()->gameObject(), Engine::GameObject::Find("GlobalUI/GlobalCanvas"));
    auto* map = window->transform()->Find("MiniMap")->gameObject()->GetComponent<ZEL::MiniMap>();
    WindowChecker checker(window);
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, HostTest::MatchPlayers());
    match.Start(data);
    // The battle scene replaced the loaded ones; the kept UI tree and the window on it are still there.
    ASSERT_EQ(Engine::GameObject::Find("GlobalUI/GlobalCanvas/battle_wnd"), window);
    const int32_t heroId = LocalHeroId(localPlayer);
    ASSERT_NE(heroId, 0);
    auto* root = Engine::FindObjectOfType<SceneRoot>();
    ASSERT_NE(root, nullptr);
    module.Wire(*root);
    checker.SetHero(heroId);
    while (!match.Result() && BattleManager::GetBattleTime() <= HostTest::MainMatch::kDefaultLimit) {
        match.Frame();
        BattleManager::UpdateRender();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();
        checker.Check();
        ASSERT_TRUE(checker.problems.empty()) << checker.problems.front();
    }
    ASSERT_TRUE(match.Result().has_value());
    EXPECT_GT(checker.heroIconsChecked, 1000);
    EXPECT_GT(checker.monsterIconsChecked, 1000);
    EXPECT_GT(checker.staticIconsChecked, 1000);
    EXPECT_GT(checker.moneyFramesChecked, 100);
    EXPECT_GT(checker.cooldownFramesShown, 10);
    EXPECT_EQ(checker.slotsCooled, (std::set<int32_t>{1, 2}));

    // Teardown as the driver's: the widgets let go of the battle, the window closes, the battle ends.
    module.Close();
    checker.CheckTornDown(*map);
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    EXPECT_EQ(BattleUiLink::Events().AddMiniMap.Handlers().size(), listenersBefore + 1);  // the checker's own
    match.End();
    Engine::Runtime::StepFrame();
    EXPECT_EQ(UiKit::CanvasWindows::OpenCount(), 0);
    EXPECT_EQ(Engine::GameObject::Find("GlobalUI/GlobalCanvas/battle_wnd"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("GlobalUI/GlobalCanvas/HUD"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("GlobalUI/GlobalCanvas/Effect"), nullptr);
    EXPECT_EQ(module.Lua("return driver.window"), "nil");
    // The battle scene's load and teardown kept the UI camera, still the only one.
    EXPECT_EQ(RenderAPI::GetUICamera(), uiCamera);
    EXPECT_EQ(PluginsTool::UICamera(), uiCamera);
    EXPECT_EQ(UiKit::CanvasRoot::UICamera(), uiCamera);
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag("UICamera").size(), 1u);

    GameDll::GRenderEvent = processTable;
    Engine::Object::DestroyImmediate(globalUi);
    UiKit::CanvasRoot::Reset();
    UiKit::CanvasWindows::Reset();
    RenderAPI::SetUICamera(nullptr);
    PluginsTool::m_UICamera = nullptr;
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
}

/// The window's stick, its indicator and the local hero's slot-1 skill, aimed as the module aims: the stick
/// shown on the pressed skill button, dragged, released.
class StickAim {
public:
    StickAim(ModuleWindow& module, Engine::GameObject* window, int32_t heroId)
        : m_Module(module), m_HeroId(heroId) {
        auto* stick =
            window->transform()->Find("SkillStick")->gameObject()->GetComponent<GameDll::SkillJoystick>();
        m_Indicator = stick->m_SkillIndicator.Get();
        m_Button = window->transform()->Find("skill1")->position();
    }
    const Skill* SlotOne() const {
        const SkillManager* skills = BattleAPI::GetSkillManager(m_HeroId);
        return skills != nullptr ? skills->GetSkillBySlot(1) : nullptr;
    }
    bool Ready() const { return SlotOne() != nullptr && SlotOne()->GetCooldownLeftTime() <= 0; }
    bool HeroAlive() const {
        const IEntity* hero = BattleAPI::GetEntity(m_HeroId);
        return hero != nullptr && !hero->IsDead();
    }
    /// Shows the stick on the button, drags it 60 pixels to the right and 30 up, releases it for slot 1.
    void Aim() {
        const Engine::Vector3 screen = PluginsTool::UICamera()->WorldToScreenPoint(m_Button);
        char chunk[640];
        std::snprintf(
            chunk, sizeof chunk,
            "local stick = driver.window.stick "
            "GameDll.SkillJoystick.ShowStick(stick, BattleDll.BattleAPI.GetEntity(%d), nil, {%f, %f, %f}, "
            "{1, 0, 6}) "
            "GameDll.SkillJoystick.OnDrag(stick, {%f, %f}) "
            "GameDll.SkillJoystick.OnDragEnd(stick, 1, false)",
            m_HeroId, m_Button.x, m_Button.y, m_Button.z, screen.x + 60.0f, screen.y + 30.0f);
        EXPECT_EQ(m_Module.Lua(chunk), "nil");
        aims.push_back(m_Indicator->IndicatorForward);
    }

    std::vector<VInt3> aims;

private:
    ModuleWindow& m_Module;
    int32_t m_HeroId;
    GameDll::SkillIndicator* m_Indicator = nullptr;
    Engine::Vector3 m_Button;
};

/// Every skill command of the recorded fight, in frame order.
std::vector<InputEvent_UseJoystickSkill> RecordedJoystickSkills(int64_t fightId) {
    std::vector<InputEvent_UseJoystickSkill> found;
    FC_BattleData info;
    if (!ReplayManager::LoadRecord(fightId, info))
        return found;
    for (const FramePtr& frame : ReplayManager::GetFrames())
        for (const auto& command : frame->m_CmdList)
            if (command->m_type == emInputEvent_UseJoystickSkill)
                found.push_back(static_cast<const InputEvent_UseJoystickSkill&>(*command));
    ReplayManager::GetFrames().clear();
    return found;
}

TEST(PresentedMainMatchTest, ASkillAimedWithTheWindowsStickIsCommandTenInTheReplayWhichPlaysTheSame) {
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    PackagedUiTree uiTree;
    ASSERT_TRUE(uiTree.Ready());
    UiKit::UiKitComponents::Register();
    UiKit::CanvasRoot::Reset();
    PluginsTool::m_UICamera = nullptr;
    Engine::GameObject* globalUi = BuildGlobalUi();
    ASSERT_NE(globalUi, nullptr);
    HostTest::MainMatch match;
    const std::shared_ptr<GameDll::RenderEvent> processTable = GameDll::GRenderEvent;
    GameDll::GRenderEvent =
        std::shared_ptr<GameDll::RenderEvent>(&BattleUiLink::Events(), [](GameDll::RenderEvent*) {});
    GameDll::UResourceFactory::Install();
    ProjectileMover::m_SpeedFix = 1.0f;
    BattleDll::ICamera::InstallMaker();
    // Entity handles of the module find their units in the running battle.
    GameDll::BattleView::Install();
    const int64_t localPlayer = HostTest::MatchPlayers().front().m_ID;
    GameDll::CBattleLogic::GetInstance()->SetLoginPlayerId(localPlayer);
    ModuleWindow module;
    ASSERT_TRUE(module.Open([&match] {
        match.Environment().AdvanceFrame(1000.0 / 60.0);
        Engine::Runtime::StepFrame();
    }));
    Engine::GameObject* window = UiKit::CanvasWindows::Find(module.WindowId());
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, HostTest::MatchPlayers());
    match.Start(data);
    const int32_t heroId = LocalHeroId(localPlayer);
    ASSERT_NE(heroId, 0);
    module.Wire(*Engine::FindObjectOfType<SceneRoot>());
    // The level names the player's unit to the input reader (the match runs without a level), and the
    // player takes the hero from its AI, by command as the module would.
    BattleUiLink::SetUIUnitIdSource([heroId] { return heroId; });
    EXPECT_EQ(
        module.Lua("BattleDll.InputEventSender.SendOp_SetEnableAI(" + std::to_string(heroId) + ", false)"),
        "nil");
    StickAim stick(module, window, heroId);
    const auto frame = [&match] {
        match.Frame();
        BattleManager::UpdateRender();
        Engine::Runtime::StepFrame();
    };
    // Aims once the slot is ready, until three casts went through; each cast starts the slot's cooldown
    // within two frames of its release.
    int casts = 0;
    for (int i = 0; i < 1500 && casts < 3 && !match.Result(); ++i) {
        frame();
        if (i < 20 || !stick.Ready() || !stick.HeroAlive())
            continue;
        stick.Aim();
        for (int wait = 0; wait < 2 && stick.Ready(); ++wait) frame();
        casts += stick.Ready() ? 0 : 1;
    }
    EXPECT_EQ(casts, 3);
    EXPECT_TRUE(match.PlayToResult());
    const std::vector<std::uint64_t> played = match.Hashes();
    module.Close();
    match.End();
    Engine::Runtime::StepFrame();

    // Every aim sent is in the replay, as command 10 of the hero's slot 1 with the aim's x and z.
    const std::vector<InputEvent_UseJoystickSkill> recorded = RecordedJoystickSkills(kFightId);
    ASSERT_EQ(recorded.size(), stick.aims.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_NE(stick.aims[i], VInt3(0, 0, 0)) << "a drag aims somewhere";
        EXPECT_EQ(recorded[i].m_Slot, 1);
        EXPECT_EQ(recorded[i].m_EntityId, heroId);
        EXPECT_EQ(recorded[i].m_x, stick.aims[i].x) << i;
        EXPECT_EQ(recorded[i].m_y, stick.aims[i].z) << i;
    }
    // The replay plays every tick of the aimed run again.
    BattleUiLink::SetUIUnitIdSource(nullptr);
    ASSERT_TRUE(match.StartReplay(kFightId));
    match.PlayToEnd();
    const std::vector<std::uint64_t> replayed = match.Hashes();
    ASSERT_EQ(replayed.size(), played.size() + 1);
    for (std::size_t tick = 0; tick < played.size(); ++tick)
        ASSERT_EQ(replayed[tick], played[tick]) << "replay differs at tick " << tick + 1;

    GameDll::GRenderEvent = processTable;
    Engine::Object::DestroyImmediate(globalUi);
    UiKit::CanvasRoot::Reset();
    UiKit::CanvasWindows::Reset();
    PluginsTool::m_UICamera = nullptr;
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
}

/// The HUD's side of the packaged tree: the UI bundles, the start-up scene's kept UI tree (the global canvas
/// with its "HUD" and "Effect" holders, and the UI camera), and the head-bar and number pools filled from their
/// templates.
class PackagedHud {
public:
    PackagedHud() : m_GlobalUi(BuildGlobalUi()) {
        if (m_GlobalUi == nullptr)
            return;
        if (Engine::GameObject* camera = Engine::GameObject::Find("GlobalUI/UICamera"))
            RenderAPI::SetUICamera(camera->GetComponent<Engine::Camera>());
        GameDll::HudManager::Init();
        StepUntil([] {
            using GameDll::HudManager;
            return HudManager::HasTemplate(GameDll::HudType::Player) &&
                   HudManager::HasTemplate(GameDll::HudType::Monster) &&
                   HudManager::HasTemplate(GameDll::HpTextType::Hurt) &&
                   HudManager::HasTemplate(GameDll::HpTextType::Miss);
        });
    }
    ~PackagedHud() {
        GameDll::HudManager::Reset();
        RenderAPI::SetUICamera(nullptr);
        Engine::Object::DestroyImmediate(m_GlobalUi);
        UiKit::CanvasRoot::Reset();
        GameDll::GameColor::SetLocalGroup(-1);
    }
    bool Ready() const {
        return m_UiTree.Ready() && m_GlobalUi != nullptr && RenderAPI::GetUICamera() != nullptr &&
               GameDll::HudManager::HasTemplate(GameDll::HpTextType::Miss) &&
               GameDll::HudManager::HasTemplate(GameDll::HudType::Player);
    }
    static Engine::Transform* Holder(const char* name) {
        Engine::GameObject* holder = Engine::GameObject::Find(std::string("GlobalUI/GlobalCanvas/") + name);
        return holder != nullptr ? holder->transform() : nullptr;
    }

private:
    template <class Done>
    static void StepUntil(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            Engine::Time::BeginFrame(1.0 / 60.0);
            Engine::Runtime::StepFrame();
        }
    }
    PackagedUiTree m_UiTree;
    Engine::GameObject* m_GlobalUi;
};

/// What the head bars and floating numbers show against the simulation, after every frame.
class HudChecker {
public:
    void Check() {
        const ObjectManager* registry = IBattle::RunningRegistry();
        ASSERT_NE(registry, nullptr);
        std::set<const ZEL::PlayerHud*> held;
        for (IEntity* entity : registry->GetCreatures()) CheckBar(*entity, held);
        for (const PushCamp* camp : *HostTest::MainMatch::Spawner()->GetPushCamps()) CheckBar(*camp, held);
        // A bar nobody holds is back in its cache by the next frame.
        const bool stray = GameDll::HudManager::HudsInUse() != held.size();
        if (stray && m_StrayLastFrame)
            Fail(std::to_string(GameDll::HudManager::HudsInUse()) + " bars in use, " +
                 std::to_string(held.size()) + " held by living units");
        m_StrayLastFrame = stray;
        CheckPools();
        CheckNumbers();
    }

    /// Notes how many objects of each kind are in use.
    void SamplePeaks() {
        std::map<GameDll::HudType, size_t> huds;
        for (const ZEL::PlayerHud* hud : Huds()) ++huds[hud->m_Type];
        for (auto& [type, pool] : m_HudPools) Note(pool, huds[type], GameDll::HudManager::CachedHuds(type));
        std::map<GameDll::HpTextType, size_t> numbers;
        for (const ZEL::HpText* number : Numbers()) ++numbers[number->m_Type];
        for (auto& [type, pool] : m_NumberPools)
            Note(pool, numbers[type], GameDll::HudManager::CachedHpTexts(type));
    }

    /// After teardown: every bar in its cache, holding nothing of the battle.
    void CheckTornDown() {
        if (GameDll::HudManager::HudsInUse() != 0)
            Fail(std::to_string(GameDll::HudManager::HudsInUse()) + " bars not returned at teardown");
        for (const ZEL::PlayerHud* hud : Huds()) {
            const ZEL::HpBar* bar = hud->m_HpBar.Get();
            if (bar != nullptr &&
                (bar->m_EnableUpdate || bar->target.Get() != nullptr ||
                 bar->target_collider.Get() != nullptr || bar->m_WorldCamera.Get() != nullptr))
                Fail("a parked bar still follows something of the battle");
        }
        CheckPools();
        CheckNumbers();
    }

    std::vector<std::string> problems;
    int barsChecked = 0;
    int expChecked = 0;
    int friendBars = 0;
    int enemyBars = 0;
    std::set<emEntityType> kindsWithBars;
    int numbersSeen = 0;

private:
    struct Pool {
        size_t premade;
        size_t peakInUse = 0;
    };

    void Fail(const std::string& line) {
        if (problems.size() < 20)
            problems.push_back("frame " + std::to_string(Engine::Time::frameCount()) + ": " + line);
    }

    static std::vector<const ZEL::PlayerHud*> Huds() {
        std::vector<const ZEL::PlayerHud*> huds;
        if (Engine::Transform* holder = PackagedHud::Holder("HUD"))
            for (int i = 0; i < holder->childCount(); ++i)
                if (const auto* hud = holder->GetChild(i)->gameObject()->GetComponent<ZEL::PlayerHud>())
                    huds.push_back(hud);
        return huds;
    }
    static std::vector<const ZEL::HpText*> Numbers() {
        std::vector<const ZEL::HpText*> numbers;
        if (Engine::Transform* holder = PackagedHud::Holder("Effect"))
            for (int i = 0; i < holder->childCount(); ++i)
                if (const auto* number = holder->GetChild(i)->gameObject()->GetComponent<ZEL::HpText>())
                    numbers.push_back(number);
        return numbers;
    }

    void CheckBar(const IEntity& entity, std::set<const ZEL::PlayerHud*>& held) {
        auto* render = dynamic_cast<GameDll::UUnit*>(entity.GetRender());
        const GameDll::UHudComponent* hudPart = render != nullptr ? render->GetHudComponent() : nullptr;
        if (hudPart == nullptr || render->IsDestroy())
            return;
        const std::string unit = "unit " + std::to_string(entity.GetId());
        // Every spawner shows the unit's head bar with its name.
        if (!hudPart->IsHudEnabled() || !hudPart->m_HudShowName || hudPart->m_Name.empty()) {
            Fail(unit + " was spawned without its head bar or its name");
            return;
        }
        const ZEL::PlayerHud* hud = hudPart->GetHud();
        if (hud == nullptr) {
            Fail(unit + " has its head bar enabled but holds no bar");
            return;
        }
        if (!held.insert(hud).second)
            Fail(unit + " holds a bar another unit holds");
        const ZEL::HpBar* follower = hud->m_HpBar.Get();
        if (follower == nullptr || follower->target.Get() == nullptr)
            return;  // not bound before the model is placed
        const auto* property = dynamic_cast<const PropertyEntity*>(&entity);
        const Engine::Slider* blood = hud->m_Blood.Get();
        const Engine::SliderTween* tween = hud->m_HpTweenSlider.Get();
        if (property == nullptr || blood == nullptr)
            return;
        ++barsChecked;
        kindsWithBars.insert(entity.GetObjectType());
        if (tween == nullptr || !tween->IsPlaying()) {
            const std::int64_t max = property->GetMaxHP();
            const float expected =
                max <= 0 ? 0.0f
                         : std::clamp(static_cast<float>(static_cast<double>(property->GetHP()) / max), 0.0f,
                                      1.0f);
            if (std::abs(blood->value() - expected) > 1e-4f)
                Fail(unit + " shows HP " + std::to_string(blood->value()) + " instead of " +
                     std::to_string(expected));
        }
        const char* camp = GameDll::GameColor::CampColorOf(property->GetGroup());
        Engine::Color colour;
        const Engine::Image* fill = hud->m_BloodImage.Get();
        if (fill == nullptr || !Engine::ColorUtility::TryParseHtmlString(camp, colour) ||
            !(fill->color == colour))
            Fail(unit + " shows a bar not in its camp's colour " + camp);
        (camp == GameDll::GameColor::FriendGroup ? friendBars : enemyBars) += 1;
        if (const auto* hero = dynamic_cast<const Hero*>(&entity); hero != nullptr && hudPart->m_ShowExp)
            CheckExp(*hero, *hud, unit);
        if (hudPart->m_ShowLevel)
            if (const Engine::Text* level = hud->m_txtLevel.Get();
                level != nullptr && level->text() != std::to_string(property->GetLevel()))
                Fail(unit + " shows level " + level->text() + " at level " +
                     std::to_string(property->GetLevel()));
    }

    /// The experience bar shows the experience over what the hero's level needs.
    void CheckExp(const Hero& hero, const ZEL::PlayerHud& hud, const std::string& unit) {
        const Engine::Image* fill = hud.m_imgExp.Get();
        const t_heroBean* row = hero.GetHeroBean();
        const std::shared_ptr<const t_levelBean> levels =
            row != nullptr ? t_levelBean::GetConfig(row->t_level_class) : nullptr;
        if (fill == nullptr || levels == nullptr)
            return;
        const std::int64_t need = levels->t_base_exp + hero.GetLevel() * levels->t_level_exp;
        const float expected =
            need <= 0 ? 0.0f
                      : std::clamp(static_cast<float>(static_cast<double>(hero.GetExp()) / need), 0.0f, 1.0f);
        ++expChecked;
        if (std::abs(fill->fillAmount - expected) > 1e-4f)
            Fail(unit + " shows experience " + std::to_string(fill->fillAmount) + " instead of " +
                 std::to_string(expected));
    }

    /// Each kind's pool holds what it made at Init and grows only while every object is in use.
    void CheckPools() {
        std::map<GameDll::HudType, size_t> huds;
        for (const ZEL::PlayerHud* hud : Huds()) ++huds[hud->m_Type];
        std::map<GameDll::HpTextType, size_t> numbers;
        for (const ZEL::HpText* number : Numbers()) ++numbers[number->m_Type];
        size_t barsCached = 0;
        for (auto& [type, pool] : m_HudPools) {
            const size_t cached = GameDll::HudManager::CachedHuds(type);
            barsCached += cached;
            CheckPool(pool, huds[type], cached, "bars");
        }
        if (barsCached + GameDll::HudManager::HudsInUse() != Huds().size())
            Fail("bars neither cached nor in use: " + std::to_string(barsCached) + " cached, " +
                 std::to_string(GameDll::HudManager::HudsInUse()) + " in use, " +
                 std::to_string(Huds().size()) + " made");
        size_t numbersCached = 0;
        for (auto& [type, pool] : m_NumberPools) {
            const size_t cached = GameDll::HudManager::CachedHpTexts(type);
            numbersCached += cached;
            CheckPool(pool, numbers[type], cached, "numbers");
        }
        if (numbersCached + GameDll::HudManager::HpTextsInUse() != Numbers().size())
            Fail("numbers neither cached nor in use");
    }
    void CheckPool(Pool& pool, size_t made, size_t cached, const char* what) {
        if (made < cached) {
            Fail(std::string("more ") + what + " cached than made");
            return;
        }
        Note(pool, made, cached);
        if (made > std::max(pool.premade, pool.peakInUse))
            Fail(std::string("a pool of ") + what + " grew past what is in use plus its cache");
    }

    static void Note(Pool& pool, size_t made, size_t cached) {
        if (made >= cached)
            pool.peakInUse = std::max(pool.peakInUse, made - cached);
    }

    /// Every number playing started less than its second and a frame ago; the rest are parked in the cache.
    void CheckNumbers() {
        const float now = Engine::Time::realtimeSinceStartup();
        size_t playing = 0;
        for (const ZEL::HpText* number : Numbers()) {
            if (number->m_State != ZEL::HpText::State::Playing)
                continue;
            ++playing;
            if (m_NumbersStarted.insert({number, number->m_StartTime}).second)
                ++numbersSeen;
            if (now - number->m_StartTime > number->m_TweenTimeTotal + Engine::Time::deltaTime() + 1e-3f)
                Fail("a number plays on past its second and a frame");
        }
        if (playing != GameDll::HudManager::HpTextsInUse())
            Fail(std::to_string(GameDll::HudManager::HpTextsInUse()) + " numbers in use, " +
                 std::to_string(playing) + " playing");
    }

    std::map<GameDll::HudType, Pool> m_HudPools{{GameDll::HudType::Player, {10}},
                                                {GameDll::HudType::Monster, {40}}};
    std::map<GameDll::HpTextType, Pool> m_NumberPools{{GameDll::HpTextType::Hurt, {80}},
                                                      {GameDll::HpTextType::Miss, {10}}};
    std::set<std::pair<const ZEL::HpText*, float>> m_NumbersStarted;
    bool m_StrayLastFrame = false;
};

TEST(PresentedMainMatchTest, HeadBarsShowTheirUnitsAndEveryBarAndNumberGoesBackToItsPool) {
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    HostTest::MainMatch match;
    PackagedHud hud;
    ASSERT_TRUE(hud.Ready());
    GameDll::UResourceFactory::Install();
    BattleDll::ICamera::InstallMaker();
    const std::vector<Packet_BattlePlayer> players = HostTest::MatchPlayers();
    GameDll::GameColor::SetLocalGroup(players.front().m_Group);
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, players);
    match.Start(data);

    HudChecker checker;
    checker.Check();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    while (!match.Result() && BattleManager::GetBattleTime() <= HostTest::MainMatch::kDefaultLimit) {
        match.Frame();
        BattleManager::UpdateRender();
        // The ticks borrow, the frame's updates give back: the most in use is seen between the two.
        checker.SamplePeaks();
        Engine::Runtime::StepFrame();
        checker.Check();
        ASSERT_TRUE(checker.problems.empty()) << checker.problems.front();
    }
    ASSERT_TRUE(match.Result().has_value());
    EXPECT_GT(checker.barsChecked, 1000);
    EXPECT_GT(checker.expChecked, 100);
    EXPECT_GT(checker.friendBars, 0);
    EXPECT_GT(checker.enemyBars, 0);
    EXPECT_GT(checker.numbersSeen, 100);
    // Heroes, towers, wells, camps, the camps' soldiers and the wild monsters all show their bars.
    for (const emEntityType kind :
         {em_EntityType_PushHero, em_EntityType_GuardHero, em_EntityType_GuardTower, em_EntityType_Well,
          em_EntityType_PushCamp, em_EntityType_PushMonster, em_EntityType_WildMonster})
        EXPECT_TRUE(checker.kindsWithBars.count(kind)) << "no bar of kind " << static_cast<int>(kind);

    match.End();
    Engine::Runtime::StepFrame();
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    // The numbers still rising end within their second.
    for (int i = 0; i < 4; ++i) {
        match.Environment().AdvanceFrame(400.0);
        Engine::Runtime::StepFrame();
    }
    EXPECT_EQ(GameDll::HudManager::HpTextsInUse(), 0u);
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
}

}  // namespace
