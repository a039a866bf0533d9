// The 200-unit fight of the battle benchmarks with the render-object factory in place of the recorder (each
// unit's model handed in from memory, sounds and head-bar templates from the build's packaged bundle trees):
// one presentation frame (the registry's render pass, the effect pool's update, the battle camera following a
// unit, every unit's head bar following it on screen, a floating number and a placed hit sound for every hit
// and an attack sound for every attack of the last tick, the battle window's minimap refreshing an icon per
// unit and its four cooldown widgets, a sector skill's ground marks while the player aims, and a team fight's
// chain lightning between twenty pairs of opposing units) beside one logic tick, and heap allocations per
// steady frame. Goals: a frame costs no more than a tick, and a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "FightScenario.h"
#include "app/event/MainShared.h"
#include "app/event/RenderEvent.h"
#include "app/facade/RenderAPI.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/UnitLook.h"
#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/AnimationSlot.h"
#include "presentation/AudioManager.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/EntityAgent.h"
#include "presentation/HudManager.h"
#include "presentation/Lightning.h"
#include "presentation/MiniMap.h"
#include "presentation/ModelComponents.h"
#include "presentation/MoveCamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/SkillIndicator.h"
#include "presentation/UResourceFactory.h"
#include "space/entity/BattleSound.h"
#include "space/registry/ObjectManager.h"
#include "support/SourcePaths.h"

namespace {

using namespace BattleDll;

constexpr std::int32_t kPerSide = 100;
constexpr std::int32_t kWarmUpTicks = 300;
/// Frames, each after a tick, before a fight counts as steady.
constexpr int kWarmUpFrames = 180;
/// Frames in a row without a new sound source or floating number that end the warm-up: the pools keep one
/// object per sound or number showing at once, so they grow until the fight's busiest stretch has passed,
/// and a quiet spell shorter than this one was seen to end in a busier burst.
constexpr int kQuietPoolFrames = 1800;
/// The warm-up gives up waiting for quiet pools after this many frames.
constexpr int kMostWarmUpFrames = 6000;
constexpr double kFrameSeconds = 1.0 / 60.0;
/// Opposing pairs joined by a chain of lightning in the team fight.
constexpr std::size_t kLightningPairs = 20;
/// Cooldown widgets of the battle window, one per skill slot.
constexpr int kCooldownWidgets = 4;

/// Rows of the bundled sound table: the swordsmen's swing and hit, the archers' shot and arrow hit.
struct SkillSounds {
    std::int32_t attack;
    std::int32_t hit;
};
constexpr SkillSounds kSwordSounds{1, 2};
constexpr SkillSounds kBowSounds{3, 4};

std::shared_ptr<const t_skillBean> Skill(std::int32_t castDist, std::int32_t cooldown, SkillSounds sounds) {
    auto row = std::make_shared<t_skillBean>();
    row->t_cast_dist = castDist;
    row->t_cooldown = cooldown;
    row->t_base_atk = 20;
    row->t_level_atk = 5;
    row->t_attackSound = sounds.attack;
    row->t_hitSound = sounds.hit;
    return row;
}

UnitsTest::FighterStats Stats(std::int32_t reach, std::int32_t speed, SkillSounds sounds) {
    UnitsTest::FighterStats stats;
    stats.baseHp = 40000;
    stats.moveSpeed = speed;
    stats.warningDist = 6000;
    stats.normalSkill = Skill(reach, 1500, sounds);
    stats.secondSkill = Skill(reach + 500, 6000, sounds);
    return stats;
}

/// Runs frames until the condition holds, at most two seconds of them.
bool RunFramesUntil(Engine::ManualClock& clock, const std::function<bool()>& condition) {
    for (int i = 0; i < 120 && !condition(); ++i) {
        clock.Advance(kFrameSeconds);
        Engine::Time::BeginFrame(kFrameSeconds);
        Engine::Runtime::StepFrame();
    }
    return condition();
}

/// The build's packaged bundle trees and tables, "GameMain" with the main tree's loader, the global canvas
/// with its head-bar and number layers, a UI camera, the head-bar pools and the sound player with its mixer.
class PackagedAssets {
public:
    explicit PackagedAssets(Engine::ManualClock& clock) {
        const auto appData = TestSupport::BinaryDir() / "src/main/tarnmoor_Data";
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath(appData.string());
        ZEL::CoreTool::ResetCachedPaths();
        Engine::StandInComponents::Register();
        GameDll::RegisterModelComponents();
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot((appData / "Resources").string());
        GameDll::DataManager::Reset();
        t_soundBean::m_Keys.clear();
        GameDll::DataManager::Init();
        Engine::GameObject* gameMain = Engine::GameObject::Create("GameMain");
        Engine::Object::DontDestroyOnLoad(gameMain);
        GameDll::MainShared::SetGameMainObject(gameMain);
        std::optional<bool> main;
        std::optional<bool> ui;
        ZEL::Res::Initialize([&main](bool ok) { main = ok; });
        ZEL::UIRes::BundleModeSource = [] { return true; };
        ZEL::UIRes::Initialize([&ui](bool ok) { ui = ok; });
        if (!RunFramesUntil(clock, [&] { return main.has_value() && ui.has_value(); }) || !*main || !*ui)
            throw std::runtime_error("the packaged bundle trees did not start");
        Engine::GameObject* canvas = Engine::GameObject::Create("GlobalCanvas");
        canvas->transform()->SetParent(Engine::GameObject::Create("GlobalUI")->transform(), false);
        canvas->AddComponent<Engine::RectTransform>();
        for (const char* layer : {"HUD", "Effect"}) {
            Engine::GameObject* holder = Engine::GameObject::Create(layer);
            holder->transform()->SetParent(canvas->transform(), false);
            holder->AddComponent<Engine::RectTransform>();
        }
        RenderAPI::SetUICamera(Engine::GameObject::Create("UICamera")->AddComponent<Engine::Camera>());
        GameDll::HudManager::Init();
        bool mixer = false;
        GameDll::AudioManager::GetInstance()->Init([&mixer] { mixer = true; });
        using GameDll::HpTextType;
        using GameDll::HudType;
        if (!RunFramesUntil(clock, [&] {
                return mixer && GameDll::HudManager::HasTemplate(HudType::Player) &&
                       GameDll::HudManager::HasTemplate(HudType::Monster) &&
                       GameDll::HudManager::HasTemplate(HpTextType::Hurt) &&
                       GameDll::HudManager::HasTemplate(HpTextType::Miss);
            }))
            throw std::runtime_error("the head-bar templates or the mixer did not arrive");
        // Each skill sound's template is in before the fight, as the level's resource cache has it.
        std::vector<GameDll::AudioManager::AudioObject*> warm;
        for (const SkillSounds sounds : {kSwordSounds, kBowSounds})
            for (const std::int32_t id : {sounds.attack, sounds.hit})
                warm.push_back(
                    GameDll::AudioManager::GetInstance()->Play3D(id, {}, GameDll::MuteGroup::None));
        if (!RunFramesUntil(clock, [&] {
                return std::ranges::all_of(
                    warm, [](auto* entry) { return entry != nullptr && entry->m_Audio.Get() != nullptr; });
            }))
            throw std::runtime_error("the skill sounds did not arrive");
        GameDll::AudioManager::InstallBattleSounds();
    }
    ~PackagedAssets() {
        BattleDll::BattleSound::Set(nullptr);
        GameDll::HudManager::Reset();
        GameDll::AudioManager::GetInstance()->Reset();
        RenderAPI::SetUICamera(nullptr);
        GameDll::MainShared::SetGameMainObject(nullptr);
        Engine::World::Get().DestroyAll();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        Engine::BundleCache::ClearCache();
        AssetbundleLoader::ResetShared();
        ZEL::Res::Reset();
        ZEL::UIRes::Reset();
        ZEL::UIRes::BundleModeSource = nullptr;
        GameDll::DataManager::Reset();
        t_soundBean::m_Keys.clear();
        Engine::Resources::SetRoot(m_PreviousRoot);
        Engine::PlayerPrefs::Reset();
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    PackagedAssets(const PackagedAssets&) = delete;
    PackagedAssets& operator=(const PackagedAssets&) = delete;

private:
    std::string m_PreviousRoot;
};

/// The sources in the pools of the fight's four sounds.
std::size_t SoundSources() {
    std::size_t sources = 0;
    for (const SkillSounds sounds : {kSwordSounds, kBowSounds})
        for (const std::int32_t id : {sounds.attack, sounds.hit})
            sources += GameDll::AudioManager::GetInstance()
                           ->GetPool(t_soundBean::GetConfig(id)->t_res_abname)
                           .size();
    return sources;
}

/// A unit model with an agent, a mixer and clips for the states the fight asks for, so that the frame
/// includes the actors' smoothing and every animation request plays.
Engine::GameObject* UnitModel() {
    Engine::GameObject* model = Engine::GameObject::Create("unit");
    model->AddComponent<ZEL::EntityAgent>();
    model->AddComponent<Engine::AnimationMixer>();
    auto* slot = model->AddComponent<ZEL::AnimationSlot>();
    for (const char* state :
         {"idle", "walk", "run", "dead", "damage", "attack", "attack1", "attack2", "skill1"}) {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = state;
        clip->length = 0.8f;
        clip->isLooping = std::string_view(state) == "idle" || std::string_view(state) == "walk" ||
                          std::string_view(state) == "run";
        slot->m_Clips.push_back({state, clip});
    }
    return model;
}

/// A fight whose units show through the factory's render objects, each with a model of its own.
struct PresentedFight {
    PresentedFight() {
        Engine::Time::SetClock(clock);
        assets = std::make_unique<PackagedAssets>(*clock);
        EntityFactory::Install();
        fight = std::make_unique<UnitsTest::FightScenario>(kPerSide, Stats(1500, 3000, kSwordSounds),
                                                           Stats(3000, 2500, kBowSounds), 7u);
        Engine::GameObject* rig = Engine::GameObject::Create("CameraRig");
        rig->SetTag("MainCamera");
        Engine::GameObject* eye = Engine::GameObject::Create("CameraEye");
        eye->transform()->SetParent(rig->transform(), false);
        eye->AddComponent<Engine::Camera>();
        camera.OnLoadMap();
        for (UnitsTest::Fighter* fighter : fight->fighters) {
            std::unique_ptr<GameDll::UResource> render = GameDll::UResourceFactory::New_EntityObject(
                static_cast<std::int32_t>(GameDll::ResourceType::Actor), fighter->GetObjectType());
            render->SetId(fighter->GetId());
            render->SetCurrentCamera(camera.GetCurrentCamera());  // the bars' world camera
            render->LoadShowObjFromMemory(UnitModel());
            fighter->SetResource(std::move(render));
            fighter->GetRender()->SetCampColor(fighter->GetGroup());
            fighter->GetRender()->SetHpValue(fighter->GetHP(), fighter->GetMaxHP());
            UnitLook::ShowHud(*fighter);
        }
        camera.SetTarget(fight->fighters.front());
        BuildWindow();
        BuildLightning();
        BuildIndicator();
        for (std::int32_t i = 0; i < kWarmUpTicks; ++i) Tick();
        NoteHits();
        // Until the numbers and sounds of the fight have filled their pools.
        std::size_t pooled = PooledObjects();
        for (int frame = 0, quiet = 0;
             frame < kWarmUpFrames || (quiet < kQuietPoolFrames && frame < kMostWarmUpFrames); ++frame) {
            Tick();
            Frame();
            const std::size_t now = PooledObjects();
            quiet = now == pooled ? quiet + 1 : 0;
            pooled = now;
        }
    }
    ~PresentedFight() {
        camera.Destroy();
        fight.reset();
        assets.reset();
        Engine::World::Get().DestroyAll();
        Engine::Time::Reset();
    }
    std::uint64_t Tick() { return fight->Tick(); }
    void Frame() {
        // The skills count down by the frame and start again, so the widgets' texts and fills change.
        cooldownMs = cooldownMs > 16 ? cooldownMs - 16 : 6000;
        // The player keeps aiming: the knob circles the stick's rim.
        aimTurn += 0.05f;
        if (GameDll::SkillIndicator* aiming = indicator.Get()) {
            const Engine::Vector2 knob{std::cos(aimTurn) * 80.0f, std::sin(aimTurn) * 80.0f};
            aiming->OnPointerMoveHandler(knob, Engine::Vector2{knob.x / 80.0f, knob.y / 80.0f});
        }
        clock->Advance(kFrameSeconds);
        Engine::Time::BeginFrame(kFrameSeconds);
        ShowHits();
        ++framesRun;
        fight->battle.registry.UpdateRender();
        camera.Update();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();  // the mixers' clips, the bars, the numbers and the sounds advance
    }
    /// The fixture's fighters land their hits without the skills' sound and number calls: the attacks and
    /// hits of the last tick get them here, through the same hooks, at the rate the fight makes them.
    void ShowHits() {
        for (std::size_t i = 0; i < fight->fighters.size(); ++i) {
            UnitsTest::Fighter& fighter = *fight->fighters[i];
            const SkillSounds sounds = fighter.GetGroup() == GroupId::PushGroupId ? kSwordSounds : kBowSounds;
            const SkillSounds enemySounds = sounds.attack == kSwordSounds.attack ? kBowSounds : kSwordSounds;
            if (fighter.m_Hits != lastHits[i]) {
                BattleSound::Play3D(sounds.attack, fighter.GetPosition());
                ++attacksShown;
            }
            if (fighter.GetHP() < lastHp[i]) {
                BattleSound::Play3D(enemySounds.hit, fighter.GetPosition());
                if (IRenderObject* render = fighter.GetRender())
                    render->ShowNumber(NumberKind::Damage, lastHp[i] - fighter.GetHP(), 1);
                ++hitsShown;
            }
        }
        NoteHits();
    }
    void NoteHits() {
        lastHits.resize(fight->fighters.size());
        lastHp.resize(fight->fighters.size());
        for (std::size_t i = 0; i < fight->fighters.size(); ++i) {
            lastHits[i] = fight->fighters[i]->m_Hits;
            lastHp[i] = fight->fighters[i]->GetHP();
        }
    }
    /// Sound sources and floating numbers made so far.
    static std::size_t PooledObjects() {
        using GameDll::HpTextType;
        return SoundSources() + GameDll::HudManager::HpTextsInUse() +
               GameDll::HudManager::CachedHpTexts(HpTextType::Hurt) +
               GameDll::HudManager::CachedHpTexts(HpTextType::Miss);
    }
    bool BothSidesStand() const {
        return fight->Alive(GroupId::PushGroupId) != 0 && fight->Alive(GroupId::GuardGroupId) != 0;
    }

    /// The battle window's minimap over the fight's ground, an icon per unit, and its cooldown widgets.
    void BuildWindow() {
        Engine::GameObject* window = Engine::GameObject::Create("battle_wnd");
        Engine::GameObject* map = Engine::GameObject::Create("minimap");
        map->transform()->SetParent(window->transform(), false);
        auto* mini = map->AddComponent<ZEL::MiniMap>();
        mini->m_lbPos = Corner("lb", {0, 0, 0});
        mini->m_rtPos = Corner("rt", {200, 200, 0});
        for (auto* templ : {&mini->m_HeroTemplate, &mini->m_MonsterTemplate, &mini->m_TowerTemplate,
                            &mini->m_WellTemplate, &mini->m_CampTemplate}) {
            Engine::GameObject* icon = Engine::GameObject::Create("icon");
            icon->transform()->SetParent(map->transform(), false);
            icon->SetActive(false);
            *templ = icon;
        }
        mini->m_MainWell = Engine::GameObject::Create("mainWell");
        mini->Init();
        minimap = mini;
        mini->SetSceneNode(Corner("ground_lb", {0, 0, 0}), Corner("ground_rt", {120, 0, 120}));
        for (UnitsTest::Fighter* fighter : fight->fighters) GameDll::GRenderEvent->AddMiniMap.Raise(fighter);
        for (int slot = 0; slot < kCooldownWidgets; ++slot) {
            Engine::GameObject* widget = Engine::GameObject::Create("cooldown");
            widget->transform()->SetParent(window->transform(), false);
            auto* cd = widget->AddComponent<ZEL::SkillCDCtrl>();
            cd->m_NumberTxt = widget->AddComponent<Engine::Text>();
            cd->m_Image = widget->AddComponent<Engine::Image>();
            cd->m_TotalTime = 6000;
            cd->m_Slot = slot;
            cd->OnUpdateCDCall = [this, slot] { return slot % 2 == 0 ? cooldownMs : 0; };
        }
    }
    /// Chains between opposing units' models, rebuilt as the units move.
    void BuildLightning() {
        const std::size_t half = fight->fighters.size() / 2;
        for (std::size_t pair = 0; pair < kLightningPairs; ++pair) {
            Engine::GameObject* bolt = Engine::GameObject::Create("chain_lightning");
            auto* line = bolt->AddComponent<Engine::LineRenderer>();
            auto* chain = bolt->AddComponent<ZEL::ChainLightning>();
            chain->_lineRender = line;
            chain->yOffset = 1.0f;
            chain->StartTarget = Model(*fight->fighters[pair * half / kLightningPairs]);
            chain->EndTarget = Model(*fight->fighters[half + pair * half / kLightningPairs]);
            lines.emplace_back(line);
        }
    }
    /// The ground marks of a sector skill aimed by the followed unit at an enemy, shown for the whole run.
    void BuildIndicator() {
        Engine::GameObject* holder = Engine::GameObject::Create("indicator");
        auto* marks = holder->AddComponent<GameDll::SkillIndicator>();
        for (const char* name : {"outer", "innerCircle", "rect", "s30", "s60", "s90", "s120"}) {
            Engine::GameObject* templ = Engine::GameObject::Create(name);
            templ->SetActive(false);
            marks->m_allIndicatorElementTrans.emplace_back(templ->transform());
        }
        const std::size_t half = fight->fighters.size() / 2;
        marks->InitIndicator(
            fight->fighters.front()->GetId(), fight->fighters[half]->GetId(),
            GameDll::SkillIndicatorData{GameDll::IndicatorType::OuterCircle_InnerSector, 60, 6.0f},
            camera.GetEye());
        marks->OnPointerDownHandler({0.0f, 0.0f});
        indicator = marks;
    }
    static Engine::Transform* Model(UnitsTest::Fighter& fighter) {
        auto* render = static_cast<GameDll::UResource*>(fighter.GetRender());
        return render != nullptr && render->GetShowObj() != nullptr ? render->GetShowObj()->transform()
                                                                    : nullptr;
    }
    static Engine::Transform* Corner(const char* name, Engine::Vector3 at) {
        Engine::GameObject* corner = Engine::GameObject::Create(name);
        corner->transform()->SetPosition(at);
        return corner->transform();
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<PackagedAssets> assets;
    std::unique_ptr<UnitsTest::FightScenario> fight;
    MoveCamera camera;
    std::int32_t cooldownMs = 6000;
    Engine::WeakRef<ZEL::MiniMap> minimap;
    Engine::WeakRef<GameDll::SkillIndicator> indicator;
    float aimTurn = 0.0f;
    std::vector<Engine::WeakRef<Engine::LineRenderer>> lines;
    std::vector<std::int32_t> lastHits;
    std::vector<std::int64_t> lastHp;
    std::int64_t attacksShown = 0;
    std::int64_t hitsShown = 0;
    std::int64_t framesRun = 0;
};

/// What the last frame showed: minimap icons in use, ground marks of the aim and lightning line points, so a
/// run shows the window, the aim and the chains did their work.
void CountShown(benchmark::State& state, const PresentedFight& fight) {
    double icons = 0;
    if (const ZEL::MiniMap* map = fight.minimap.Get())
        icons = static_cast<double>(map->m_MonsterNodes.size() + map->m_HeroNodes.size());
    double points = 0;
    for (const auto& line : fight.lines)
        if (const Engine::LineRenderer* renderer = line.Get())
            points += renderer->positionCount();
    double marks = 0;
    if (GameDll::SkillIndicator* aiming = fight.indicator.Get())
        for (int element = 0;
             element <= static_cast<int>(GameDll::SkillIndicator::IndicatorElement::Sector120); ++element)
            if (const Engine::Transform* shown =
                    aiming->Instance(static_cast<GameDll::SkillIndicator::IndicatorElement>(element)))
                marks += shown->gameObject()->activeSelf() ? 1 : 0;
    double playing = 0;
    for (const SkillSounds sounds : {kSwordSounds, kBowSounds})
        for (const std::int32_t id : {sounds.attack, sounds.hit})
            for (const auto* entry :
                 GameDll::AudioManager::GetInstance()->GetPool(t_soundBean::GetConfig(id)->t_res_abname))
                if (const Engine::AudioSource* source = entry->m_Audio.Get())
                    playing += source->isPlaying() ? 1 : 0;
    state.counters["head_bars"] = static_cast<double>(GameDll::HudManager::HudsInUse());
    state.counters["numbers_shown"] = static_cast<double>(GameDll::HudManager::HpTextsInUse());
    state.counters["sound_sources"] = static_cast<double>(SoundSources());
    state.counters["sounds_playing"] = playing;
    state.counters["sounds_waiting"] =
        static_cast<double>(GameDll::AudioManager::GetInstance()->GetWaiting().size());
    state.counters["minimap_icons"] = icons;
    state.counters["aim_marks"] = marks;
    state.counters["lightning_points"] = points;
}

void BM_LogicTickWithRenderObjects(benchmark::State& state) {
    auto fight = std::make_unique<PresentedFight>();
    std::uint64_t allocations = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        if (!fight->BothSidesStand()) {
            state.PauseTiming();
            fight.reset();
            fight = std::make_unique<PresentedFight>();
            state.ResumeTiming();
        }
        const std::uint64_t before = SpaceBench::AllocationCount();
        benchmark::DoNotOptimize(fight->Tick());
        allocations += SpaceBench::AllocationCount() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}

void BM_PresentationFrame(benchmark::State& state) {
    auto fight = std::make_unique<PresentedFight>();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A logic tick lands between frames, as the level plays turns before its render update.
        state.PauseTiming();
        if (!fight->BothSidesStand()) {
            fight.reset();
            fight = std::make_unique<PresentedFight>();
        }
        fight->Tick();
        state.ResumeTiming();
        const std::uint64_t before = SpaceBench::AllocationCount();
        fight->Frame();
        allocations += SpaceBench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["sounds_per_frame"] =
        static_cast<double>(fight->attacksShown + fight->hitsShown) / static_cast<double>(fight->framesRun);
    CountShown(state, *fight);
}

// A fixed count, so that every build plays the same stretch of the fight: a faster one left free would run
// further into it, where fewer units stand and fewer numbers show.
constexpr benchmark::IterationCount kFramesTimed = 4000;
BENCHMARK(BM_LogicTickWithRenderObjects)->Iterations(kFramesTimed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentationFrame)->Iterations(kFramesTimed)->Unit(benchmark::kMicrosecond);

}  // namespace
