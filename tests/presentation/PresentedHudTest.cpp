// The head bars and floating numbers of the presented main match against the simulation after every frame,
// on the start-up scene's kept UI tree: values, colours, levels, and every bar and number back in its pool.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "PresentedMatch.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaDomain.h"
#include "app/util/PluginsTool.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleManager.h"
#include "battle/units/Hero.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SkillManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SliderTween.h"
#include "presentation/GameColor.h"
#include "presentation/HudManager.h"
#include "presentation/ICamera.h"
#include "presentation/UResourceFactory.h"
#include "presentation/UUnit.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/BattleSound.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"
#include "uikit/CanvasWindows.h"
#include "uikit/UIMarkers.h"

using namespace BattleDll;
using namespace PresentedMatch;

namespace {

/// The HUD's side of the packaged tree: the UI bundles, the start-up scene's kept UI tree (the global canvas
/// with its "HUD" and "Effect" holders, and the UI camera), and the head-bar and number pools filled from
/// their templates.
class PackagedHud {
public:
    // Members are built in declaration order, so the UI tree exists before BuildGlobalUi runs. If
    // that returns null the constructor stops early, and the caller learns of it only through
    // Ready().
    PackagedHud() : m_GlobalUi(BuildGlobalUi()) {
        if (m_GlobalUi == nullptr)
            return;
        if (Engine::GameObject* camera = Engine::GameObject::Find("GlobalUI/UICamera"))
            RenderAPI::SetUICamera(camera->GetComponent<Engine::Camera>());
        GameDll::HudManager::Init();
        // Templates may arrive over several frames, so frames are stepped until all four kinds are
        // there. The wait gives up silently after 600 frames, which is 10 seconds of engine time
        // at 1/60 each; the test must therefore ask Ready() before going on.
        StepUntil([] {
            using GameDll::HudManager;
            return HudManager::HasTemplate(GameDll::HudType::Player) &&
                   HudManager::HasTemplate(GameDll::HudType::Monster) &&
                   HudManager::HasTemplate(GameDll::HpTextType::Hurt) &&
                   HudManager::HasTemplate(GameDll::HpTextType::Miss);
        });
    }
    ~PackagedHud() {
        // The manager is reset and the UI camera unset while the tree still exists, so neither is
        // left pointing into objects that the next call destroys.
        GameDll::HudManager::Reset();
        RenderAPI::SetUICamera(nullptr);
        Engine::Object::DestroyImmediate(m_GlobalUi);
        UiKit::CanvasRoot::Reset();
        // The test sets the local group to its first player's; -1 takes that choice back, since
        // the setting is static and outlives this object.
        GameDll::GameColor::SetLocalGroup(-1);
    }
    bool Ready() const {
        return m_UiTree.Ready() && m_GlobalUi != nullptr && RenderAPI::GetUICamera() != nullptr &&
               GameDll::HudManager::HasTemplate(GameDll::HpTextType::Miss) &&
               GameDll::HudManager::HasTemplate(GameDll::HudType::Player);
    }
    // Looks the holder up by path on each call and gives null when it is absent, in which case
    // Huds() and Numbers() return empty lists.
    static Engine::Transform* Holder(const char* name) {
        Engine::GameObject* holder = Engine::GameObject::Find(std::string("GlobalUI/GlobalCanvas/") + name);
        return holder != nullptr ? holder->transform() : nullptr;
    }

private:
    template <class Done>
    static void StepUntil(Done done) {
        // The condition is tested before each step, so nothing is stepped when it already holds.
        for (int i = 0; i < 600 && !done(); ++i) {
            Engine::Time::BeginFrame(1.0 / 60.0);
            Engine::Runtime::StepFrame();
        }
    }
    // Must stay declared before m_GlobalUi: this order builds it first and keeps it alive until
    // after the destructor body has destroyed the global UI.
    PackagedUiTree m_UiTree;
    Engine::GameObject* m_GlobalUi;
};

/// What the head bars and floating numbers show against the simulation, after every frame.
class HudChecker {
public:
    // Needs a running battle. The assertion returns from this method only, not from the test that
    // called it.
    void Check() {
        const ObjectManager* registry = IBattle::RunningRegistry();
        ASSERT_NE(registry, nullptr);
        // Shared by both loops below, so a bar held by two units is noticed even when one is a
        // creature and the other a camp, and its size is the number of distinct bars held.
        std::set<const ZEL::PlayerHud*> held;
        for (IEntity* entity : registry->GetCreatures()) CheckBar(*entity, held);
        for (const PushCamp* camp : *HostTest::MainMatch::Spawner()->GetPushCamps()) CheckBar(*camp, held);
        // A bar nobody holds is back in its cache by the next frame.
        const bool stray = GameDll::HudManager::HudsInUse() != held.size();
        // One frame of mismatch is tolerated, two in a row are not. With 12 bars in use and 11
        // held, the first frame only sets the flag; if the counts still differ on the next frame,
        // it fails.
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
        // The holder's children give the number made and the manager gives the number cached; Note
        // takes the difference as in use. A kind with no object yet reads as 0 from the map.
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
        // Parked bars stay children of the holder, so this list still reaches them after teardown.
        // Any one of the four references left set would tie a pooled bar to a battle that has
        // ended.
        for (const ZEL::PlayerHud* hud : Huds()) {
            const ZEL::HpBar* bar = hud->m_HpBar.Get();
            if (bar != nullptr &&
                (bar->IsFollowing() || bar->target.Get() != nullptr ||
                 bar->target_collider.Get() != nullptr || bar->m_WorldCamera.Get() != nullptr))
                Fail("a parked bar still follows something of the battle");
        }
        // With no bar in use, the pool sums now require every bar to be cached. Numbers may still
        // be playing at this point, and CheckNumbers allows that.
        CheckPools();
        CheckNumbers();
    }

    std::vector<std::string> problems;
    // These counters record comparisons really made. The test demands minimum values at the end,
    // so a run in which CheckBar kept returning early cannot pass.
    int barsChecked = 0;
    int expChecked = 0;
    int friendBars = 0;
    int enemyBars = 0;
    std::set<emEntityType> kindsWithBars;
    int numbersSeen = 0;

private:
    struct Pool {
        // The number of objects this kind is expected to have from Init, before any growth.
        size_t premade;
        size_t peakInUse = 0;
    };

    void Fail(const std::string& line) {
        // Keeps the first 20 problems, so a fault repeated on each frame does not flood the list;
        // the test prints only the first one.
        if (problems.size() < 20)
            problems.push_back("frame " + std::to_string(Engine::Time::frameCount()) + ": " + line);
    }

    // Lists bars in use and parked alike, since both are direct children of the holder. Children
    // without the component are skipped.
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
        // A unit with no such render, or one being destroyed, is skipped and its bar is not added
        // to held. That bar may count as stray for a frame, which Check() tolerates. The order of
        // the tests matters: hudPart is non-null only if render is, so render is not dereferenced
        // when null.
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
        // Recorded before the binding test below, so a bar whose model is not placed yet still
        // counts as held. A duplicate is reported, and the rest of the bar is still checked.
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
        // While the tween plays, the slider is between two values and cannot equal the current HP,
        // so only this comparison is skipped; colour and level are still checked.
        if (tween == nullptr || !tween->IsPlaying()) {
            const std::int64_t max = property->GetMaxHP();
            // The division is done in double to avoid integer truncation. 750 HP of 1000 gives
            // 0.75, 1200 of 1000 is clamped to 1, and a maximum of 0 or less gives 0 rather than a
            // division by zero.
            const float expected =
                max <= 0 ? 0.0f
                         : std::clamp(static_cast<float>(static_cast<double>(property->GetHP()) / max), 0.0f,
                                      1.0f);
            if (std::abs(blood->value() - expected) > 1e-4f)
                Fail(unit + " shows HP " + std::to_string(blood->value()) + " instead of " +
                     std::to_string(expected));
        }
        // The colour is parsed before it is compared, so an unparsable string or a missing fill
        // image fails with the same message as a wrong colour. Each bar that gets here is counted
        // as friend or enemy, and whatever does not match FriendGroup counts as enemy.
        const char* camp = GameDll::GameColor::CampColorOf(property->GetGroup());
        Engine::Color colour;
        const Engine::Image* fill = hud->m_BloodImage.Get();
        if (fill == nullptr || !Engine::ColorUtility::TryParseHtmlString(camp, colour) ||
            !(fill->color == colour))
            Fail(unit + " shows a bar not in its camp's colour " + camp);
        (camp == GameDll::GameColor::FriendGroup ? friendBars : enemyBars) += 1;
        if (const auto* hero = dynamic_cast<const Hero*>(&entity); hero != nullptr && hudPart->m_ShowExp)
            CheckExp(*hero, *hud, unit);
        // The level is compared as exact text, without padding or prefix. A bar that has no level
        // text is passed over.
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
        // Without a fill image or a level table there is nothing to compare, so the hero is left
        // out of expChecked.
        if (fill == nullptr || levels == nullptr)
            return;
        // The need grows linearly with level. With a base of 100 and 50 per level, a level 3 hero
        // needs 250, so 100 experience must show as 0.4.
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
        // Only kinds listed in m_HudPools are summed. A new kind has to be added there, or its
        // cached bars will be missing from the total below.
        for (auto& [type, pool] : m_HudPools) {
            const size_t cached = GameDll::HudManager::CachedHuds(type);
            barsCached += cached;
            CheckPool(pool, huds[type], cached, "bars");
        }
        // Each bar made must be either cached or in use, so one that was destroyed, lost or
        // counted twice breaks the sum.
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
        // Returns here because the counts are unsigned and made - cached would wrap to a huge
        // number.
        if (made < cached) {
            Fail(std::string("more ") + what + " cached than made");
            return;
        }
        // Noted before the growth test, so that this frame's use can justify this frame's size.
        Note(pool, made, cached);
        // With 40 premade and a peak of 43, a pool of 43 passes. At 45 made and 2 cached the peak
        // is still 43, so it fails: something was created while cached objects were free. At 45
        // made and none cached the peak becomes 45 and it passes.
        if (made > std::max(pool.premade, pool.peakInUse))
            Fail(std::string("a pool of ") + what + " grew past what is in use plus its cache");
    }

    static void Note(Pool& pool, size_t made, size_t cached) {
        // SamplePeaks calls this without comparing the counts first, so the guard against unsigned
        // wrap is repeated here.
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
            // Numbers are pooled, so the object alone does not identify one showing. Paired with
            // its start time, a number playing from 2.0 counts once over all its frames and again
            // when it is reused at 3.5.
            if (m_NumbersStarted.insert({number, number->m_StartTime}).second)
                ++numbersSeen;
            // One frame of lateness is allowed, because a number can only end on an update; the
            // extra 0.001 absorbs float rounding. Started at 10.0 with a total of 1.0 and a frame
            // of 0.033, it may play until about 11.034.
            if (now - number->m_StartTime > number->m_TweenTimeTotal + Engine::Time::deltaTime() + 1e-3f)
                Fail("a number plays on past its second and a frame");
        }
        if (playing != GameDll::HudManager::HpTextsInUse())
            Fail(std::to_string(GameDll::HudManager::HpTextsInUse()) + " numbers in use, " +
                 std::to_string(playing) + " playing");
    }

    // These sizes must follow what HudManager makes at Init. If Init makes more than is listed
    // here, CheckPool reports growth as soon as the peak in use is below the real size.
    std::map<GameDll::HudType, Pool> m_HudPools{{GameDll::HudType::Player, {10}},
                                                {GameDll::HudType::Monster, {40}}};
    std::map<GameDll::HpTextType, Pool> m_NumberPools{{GameDll::HpTextType::Hurt, {80}},
                                                      {GameDll::HpTextType::Miss, {10}}};
    std::set<std::pair<const ZEL::HpText*, float>> m_NumbersStarted;
    bool m_StrayLastFrame = false;
};

TEST(PresentedMainMatchTest, HeadBarsShowTheirUnitsAndEveryBarAndNumberGoesBackToItsPool) {
    // Locals are destroyed in reverse order, so the HUD goes first, then the match, then the
    // packaged tree.
    PackagedTree tree;
    ASSERT_TRUE(tree.Ready());
    HostTest::MainMatch match;
    PackagedHud hud;
    ASSERT_TRUE(hud.Ready());
    GameDll::UResourceFactory::Install();
    BattleDll::ICamera::InstallMaker();
    const std::vector<Packet_BattlePlayer> players = HostTest::MatchPlayers();
    // Set before the match starts, because the first Check() compares bar colours straight after
    // Start.
    GameDll::GameColor::SetLocalGroup(players.front().m_Group);
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, players);
    match.Start(data);

    HudChecker checker;
    // Checks the state right after the start, before any frame has run. The streamed front() is
    // evaluated only when the expectation fails, so it is not called on an empty list.
    checker.Check();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    // Ends on a result or when the battle time passes the limit. A timeout leaves the result empty
    // and is caught by the assertion after the loop.
    while (!match.Result() && BattleManager::GetBattleTime() <= HostTest::MainMatch::kDefaultLimit) {
        match.Frame();
        BattleManager::UpdateRender();
        // The ticks borrow, the frame's updates give back: the most in use is seen between the two.
        checker.SamplePeaks();
        // The engine step must come after UpdateRender and the sampling, and before Check(), which
        // compares what the HUD shows once its own updates have run.
        Engine::Runtime::StepFrame();
        checker.Check();
        ASSERT_TRUE(checker.problems.empty()) << checker.problems.front();
    }
    ASSERT_TRUE(match.Result().has_value());
    // Lower bounds that prove the loop compared real bars of both sides, experience and numbers,
    // instead of passing on empty lists.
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
    // One engine step after End, before looking at the pools, gives the HUD an update in which to
    // hand its bars back.
    Engine::Runtime::StepFrame();
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    // The numbers still rising end within their second.
    for (int i = 0; i < 4; ++i) {
        // The match has ended and Frame() is no longer called, so the clock is moved by hand and
        // the engine stepped to let the remaining numbers finish.
        match.Environment().AdvanceFrame(400.0);
        Engine::Runtime::StepFrame();
    }
    EXPECT_EQ(GameDll::HudManager::HpTextsInUse(), 0u);
    // Repeated now that no number is in use, which makes the same pool sums require every number
    // to be in its cache too.
    checker.CheckTornDown();
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.front();
    // Both makers are set through static calls and would outlive this test, so they are cleared
    // for whatever runs next in the process.
    BattleDll::RenderObjectMaker::Set(nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
}

}  // namespace
