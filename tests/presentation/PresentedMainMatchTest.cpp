// The bundled main match played headless with the render-object factory in place of the recorder, on the
// build's packaged bundles: after every frame a checker reads the stand-in's journals and the render objects,
// and the per-tick hashes are those of the match without presentation (replay included).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "app/event/MainShared.h"
#include "app/facade/RenderAPI.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/units/Hero.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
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
#include "presentation/GameColor.h"
#include "presentation/HudManager.h"
#include "presentation/ModelComponents.h"
#include "presentation/MoveCamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UResourceFactory.h"
#include "presentation/UUnit.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/BattleSound.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"
#include "support/SourcePaths.h"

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
    BattleDll::MoveCamera::Install();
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

/// The HUD's side of the packaged tree: the UI bundles, the global canvas with its "HUD" and "Effect" holders
/// and a UI camera, and the head-bar and number pools filled from their templates.
class PackagedHud {
public:
    PackagedHud() {
        ZEL::UIRes::BundleModeSource = [] { return true; };
        std::optional<bool> ready;
        ZEL::UIRes::Initialize([&ready](bool ok) { ready = ok; });
        StepUntil([&ready] { return ready.has_value(); });
        m_UiReady = ready.value_or(false);
        // Kept across the battle scene's load, as the start-up scene's global canvas is.
        Engine::GameObject* global = Engine::GameObject::Create("GlobalUI");
        Engine::Object::DontDestroyOnLoad(global);
        Engine::GameObject* canvas = Engine::GameObject::Create("GlobalCanvas");
        canvas->transform()->SetParent(global->transform(), false);
        canvas->AddComponent<Engine::RectTransform>();
        for (const char* name : {"HUD", "Effect"}) {
            Engine::GameObject* holder = Engine::GameObject::Create(name);
            holder->transform()->SetParent(canvas->transform(), false);
            holder->AddComponent<Engine::RectTransform>();
        }
        Engine::GameObject* uiCamera = Engine::GameObject::Create("UICamera");
        uiCamera->transform()->SetParent(global->transform(), false);
        RenderAPI::SetUICamera(uiCamera->AddComponent<Engine::Camera>());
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
        ZEL::UIRes::Reset();
        ZEL::UIRes::BundleModeSource = nullptr;
        GameDll::GameColor::SetLocalGroup(-1);
    }
    bool Ready() const {
        return m_UiReady && GameDll::HudManager::HasTemplate(GameDll::HpTextType::Miss) &&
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
    bool m_UiReady = false;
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
    BattleDll::MoveCamera::Install();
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
