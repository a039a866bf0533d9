// The battle window on the presented main match, opened, wired and closed by the module's own UI manager and
// battle driver (module/src) through the bound operations: the minimap, cooldowns and money against the
// simulation after every frame, and a skill aimed with the window's stick as command 10 of the replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "PresentedMatch.h"
#include "app/battleview/BattleView.h"
#include "app/bindings/FacadeBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/shell/ShellBindings.h"
#include "app/util/PluginsTool.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleModes.h"
#include "battle/host/InputEvents.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "framework/res/CoreTool.h"
#include "levels/CBattleLogic.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/ICamera.h"
#include "presentation/MiniMap.h"
#include "presentation/ProjectileMover.h"
#include "presentation/RenderEffManager.h"
#include "presentation/SceneRoot.h"
#include "presentation/SkillJoystick.h"
#include "presentation/UResourceFactory.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"
#include "support/SourcePaths.h"
#include "uikit/CanvasWindows.h"
#include "uikit/UIMarkers.h"
#include "uikit/UiKitComponents.h"

using namespace BattleDll;
using namespace PresentedMatch;

namespace {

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

/// The window tests' presented match: the packaged and UI trees, the start-up scene's kept UI tree, the
/// process's callback table pointed at the battle's (the minimap and the stick listen there; the match fixture
/// raises on its own), the factory and the camera maker, and the local player logged in; all undone at the end.
class WindowedMatch {
public:
    WindowedMatch() {
        UiKit::UiKitComponents::Register();
        UiKit::CanvasRoot::Reset();
        PluginsTool::m_UICamera = nullptr;
        m_GlobalUi = BuildGlobalUi();
        GameDll::GRenderEvent =
            std::shared_ptr<GameDll::RenderEvent>(&BattleUiLink::Events(), [](GameDll::RenderEvent*) {});
        GameDll::UResourceFactory::Install();
        ProjectileMover::m_SpeedFix = 1.0f;
        BattleDll::ICamera::InstallMaker();
        GameDll::CBattleLogic::GetInstance()->SetLoginPlayerId(localPlayer);
    }
    ~WindowedMatch() {
        GameDll::GRenderEvent = m_ProcessTable;
        Engine::Object::DestroyImmediate(m_GlobalUi);
        UiKit::CanvasRoot::Reset();
        UiKit::CanvasWindows::Reset();
        RenderAPI::SetUICamera(nullptr);
        PluginsTool::m_UICamera = nullptr;
        BattleDll::RenderObjectMaker::Set(nullptr);
        BattleDll::BattleCameraMaker::Set(nullptr);
    }
    bool Ready() const { return m_Tree.Ready() && m_UiTree.Ready() && m_GlobalUi != nullptr; }

private:
    PackagedTree m_Tree;
    PackagedUiTree m_UiTree;
    Engine::GameObject* m_GlobalUi = nullptr;
    const std::shared_ptr<GameDll::RenderEvent> m_ProcessTable = GameDll::GRenderEvent;

public:
    HostTest::MainMatch match;
    const int64_t localPlayer = HostTest::MatchPlayers().front().m_ID;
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
    WindowedMatch windowed;
    ASSERT_TRUE(windowed.Ready());
    HostTest::MainMatch& match = windowed.match;
    const int64_t localPlayer = windowed.localPlayer;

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
    ASSERT_TRUE(match.PlayToResult(BattleManager::GetBattleTime())) << "no result";
    const std::vector<std::uint64_t> played = match.Hashes();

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
    // The window only reads the battle: the match is the golden one, and its replay plays it again.
    HostTest::ExpectGoldenAndReplayed(match, played, "main_match_hashes.txt", kFightId);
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
    WindowedMatch windowed;
    ASSERT_TRUE(windowed.Ready());
    HostTest::MainMatch& match = windowed.match;
    const int64_t localPlayer = windowed.localPlayer;
    // Entity handles of the module find their units in the running battle.
    GameDll::BattleView::Install();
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

}

}  // namespace
