// Coin bursts, single UI coin flights and tips on a 100-frames-a-second manual clock.
#include <gtest/gtest.h>

#include <set>

#include "app/tool/Tool.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/CoinFlights.h"

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The clock advances 0.01 s with each frame a test runs, so RunFrames(99) is 0.99 s, and a check
// can be placed just before or just after an event.
class CoinFlightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::StandInComponents::Register();  // copies of templates keep their texts and animations
        Engine::Random::InitState(127);
        runtime.Frame();
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    // Gives back a burster with one inactive prefab at index 0, the index the tests pass. The
    // prefab is set before the frame, and Instance() can be relied on after it.
    CoinsAnimation* Burster() {
        GameObject* coin = GameObject::Create("coin");
        coin->SetActive(false);
        auto* coins = GameObject::Create("coins")->AddComponent<CoinsAnimation>();
        coins->mCoinPrefab = {coin};
        runtime.Frame();  // started: the instance
        return coins;
    }
    /// Children of the burst's object made so far, by instance id.
    static void Collect(const CoinsAnimation& coins, std::set<int>& seen) {
        // Ids are added and not removed, so sampling before each frame counts the coins ever made,
        // landed ones included.
        for (int i = 0; i < coins.transform()->childCount(); ++i)
            seen.insert(coins.transform()->GetChild(i)->gameObject()->GetInstanceID());
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.01}};
};

// Play answers with the flight's length in seconds, or 0 without an instance. The last calls
// repeat this after a destruction, where a stale instance would show.
TEST_F(CoinFlightsTest, PlayWithoutAnInstanceShowsNothing) {
    EXPECT_EQ(CoinsAnimation::Play(0, {0, 0, 0}, {1, 0, 0}, 5), 0.0f);
    CoinsAnimation* coins = Burster();
    EXPECT_EQ(CoinsAnimation::Instance(), coins);
    EXPECT_FLOAT_EQ(CoinsAnimation::Play(0, {0, 0, 0}, {4, 0, 0}, 1), 2.0f);  // 4 units at 2 a second
    Engine::Object::Destroy(coins->gameObject());
    runtime.Frame();
    EXPECT_EQ(CoinsAnimation::Instance(), nullptr);
    EXPECT_EQ(CoinsAnimation::Play(0, {0, 0, 0}, {1, 0, 0}, 5), 0.0f);
}

// The 50 asked for are cut to 20. Nineteen gaps of 0.25 s put the last coin at about 4.75 s,
// inside the 8 s sampled, and 200 units at 2 a second make the 100 s of flight.
TEST_F(CoinFlightsTest, ABurstOfFiftyIsTwentyCoinsAQuarterSecondApart) {
    CoinsAnimation* coins = Burster();
    coins->BeginAnimation(0, {0, 0, 0}, {200, 0, 0}, 50);  // 100 s of flight: none lands meanwhile
    std::set<int> seen;
    std::vector<float> spawnTimes;
    for (int frame = 0; frame < 800; ++frame) {
        const size_t before = seen.size();
        Collect(*coins, seen);
        if (seen.size() > before)
            spawnTimes.push_back(Engine::Time::time());
        runtime.Frame();
    }
    ASSERT_EQ(seen.size(), 20u);
    for (size_t i = 1; i < spawnTimes.size(); ++i) {
        // New coins are noticed once per frame, so a gap may read slightly long; the upper bound
        // allows two frames.
        EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 0.25f - 1e-4f);
        EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 0.27f);
    }
    for (const auto& coin : coins->Coins()) EXPECT_GT(coin.mRotateSpeed.sqrMagnitude(), 0.0f);
}

TEST_F(CoinFlightsTest, ACoinAdvancesAtLeastATenthOfItsSpeedAndAFlightOfNoLengthLandsAtOnce) {
    CoinsAnimation* coins = Burster();
    // A curve of zero would leave the coin standing, which brings out the floor: a tenth of full
    // speed over a 0.01 s frame adds 0.001 to mMoveTime, on a flight of 2 / 2 = 1 s.
    coins->mMoveSpeedCurve = Engine::AnimationCurve::Constant(0.0f);
    coins->BeginAnimation(0, {0, 0, 0}, {2, 0, 0}, 1);  // 1 s of flight
    ASSERT_EQ(coins->Coins().size(), 1u);
    const float first = coins->Coins()[0].mMoveTime;
    runtime.Frame();
    ASSERT_EQ(coins->Coins().size(), 1u);
    EXPECT_NEAR(coins->Coins()[0].mMoveTime - first, 0.1f * 0.01f, 1e-6f);

    coins->mMoveSpeedCurve = Engine::AnimationCurve::Constant(1.0f);
    // This burst covers no distance, and the next would divide 3 units by a speed of 0. Both have
    // to answer 0, not NaN or infinity.
    EXPECT_EQ(coins->BeginAnimation(0, {3, 0, 0}, {3, 0, 0}, 3), 0.0f);
    coins->mMoveSpeed = 0.0f;
    EXPECT_EQ(coins->BeginAnimation(0, {0, 0, 0}, {3, 0, 0}, 1), 0.0f);
    // The third coin is due after 0.5 s, so 60 frames leave about 0.1 s for it to appear and land.
    runtime.RunFrames(60);  // three coins 0.25 s apart, each gone in its first step
    for (const auto& coin : coins->Coins()) EXPECT_LT(coin.mMoveTime, 1.0f);
}

// Counted from Play, the coin waits until 1 s, flies until 1.5 s, rests on the target, and is
// hidden and back in the cache by 2.55 s. The checks sit at 0.99, 1.25, 1.55 and 2.55 s.
TEST_F(CoinFlightsTest, AUiCoinWaitsFliesRestsAndReturnsHiddenToTheEndOfTheFreeList) {
    auto* eye = GameObject::Create("eye")->AddComponent<Engine::Camera>();
    eye->transform()->SetPosition({0, 0, -10});
    GameObject* canvas = GameObject::Create("canvas");
    auto* parent = canvas->AddComponent<Engine::RectTransform>();
    GameObject* templ = GameObject::Create("coin");
    templ->transform()->SetParent(canvas->transform(), false);
    auto* templRect = templ->AddComponent<Engine::RectTransform>();
    templ->SetActive(false);
    auto* fly = GameObject::Create("fly")->AddComponent<ZEL::FlyCoinCtrl>();
    fly->m_Template = templRect;
    fly->m_Speed = 100.0f;
    const Vector2 start = GameDll::Tool::WorldToCanvasPoint(parent, {0, 0, 0}, eye, nullptr);
    const Vector2 target = start + Vector2{50, 0};  // half a second of flight

    fly->Play(parent, {0, 0, 0}, eye, nullptr, target);
    ASSERT_EQ(canvas->transform()->childCount(), 2);
    auto* coin = canvas->transform()->GetChild(1)->gameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_TRUE(coin->gameObject()->activeSelf());  // shown at its start
    runtime.RunFrames(99);
    EXPECT_EQ(coin->anchoredPosition(), start);
    runtime.RunFrames(26);
    EXPECT_GT(coin->anchoredPosition().x, start.x);
    EXPECT_LT(coin->anchoredPosition().x, target.x);
    runtime.RunFrames(30);
    EXPECT_EQ(coin->anchoredPosition(), target);
    EXPECT_TRUE(coin->gameObject()->activeSelf());  // resting on the target
    EXPECT_TRUE(fly->m_CacheCoins.empty());
    runtime.RunFrames(100);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    ASSERT_EQ(fly->m_CacheCoins.size(), 1u);
    EXPECT_EQ(fly->m_CacheCoins.back().Get(), coin);

    fly->Play(parent, {0, 0, 0}, eye, nullptr, start);  // reused; no length: lands after its wait
    EXPECT_TRUE(fly->m_CacheCoins.empty());
    EXPECT_EQ(canvas->transform()->childCount(), 2);
    // The 1 s wait holds even for a flight of no length. The coin last rested 50 units away, so
    // standing at the start shows it was put back.
    runtime.RunFrames(102);
    EXPECT_EQ(coin->anchoredPosition(), start);
}

TEST_F(CoinFlightsTest, TipsAppearHalfASecondApartAndGoAfterTwoToThreeSeconds) {
    GameObject* templ = GameObject::Create("tipTemplate");
    templ->transform()->SetLocalPosition({0, 40, 0});
    templ->AddComponent<Engine::Animation>();
    GameObject* label = GameObject::Create("tip");
    label->transform()->SetParent(templ->transform(), false);
    label->AddComponent<Engine::Text>();
    templ->SetActive(false);
    auto* tips = GameObject::Create("tips")->AddComponent<TipCtrl>();
    tips->m_TipTemplate = templ;
    const float added = Engine::Time::time();
    for (const char* text : {"a", "b", "c"}) tips->AddTips(text);
    EXPECT_EQ(tips->m_TipCount, 3);

    std::vector<float> appeared, gone;
    for (int frame = 0; frame < 500; ++frame) {
        runtime.Frame();
        // Tips ever shown equal those showing plus those gone: with 3 appeared and 2 showing, one
        // departure is recorded. An arrival and a departure in the same frame would cancel out,
        // but the last tip comes at about 1.01 s and none may go before about 2.01 s.
        const float now = Engine::Time::time() - added;
        while (appeared.size() < tips->m_Tips.size() + gone.size()) appeared.push_back(now);
        while (gone.size() < appeared.size() - tips->m_Tips.size()) gone.push_back(now);
    }
    ASSERT_EQ(appeared.size(), 3u);
    // The tolerance is just over half a frame, so one frame early or late fails.
    EXPECT_NEAR(appeared[0], 0.01f, 0.006f);
    EXPECT_NEAR(appeared[1], 0.51f, 0.006f);
    EXPECT_NEAR(appeared[2], 1.01f, 0.006f);
    ASSERT_EQ(gone.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(gone[i] - appeared[i], 2.0f - 1e-3f);
        EXPECT_LE(gone[i] - appeared[i], 3.0f + 1e-3f);
    }
    EXPECT_EQ(tips->m_TipCount, 0);
    ASSERT_EQ(tips->m_CacheTips.size(), 3u);
    // Refers into the free list, so it is read before the next AddTips takes an entry out.
    const auto& first = tips->m_CacheTips.front();
    EXPECT_EQ(first.m_TipGo->transform()->localPosition(), (Vector3{0, 10000, 0}));
    EXPECT_EQ(first.m_Text->text(), "a");  // the oldest went first
    EXPECT_EQ(first.m_Animation->currentState(), "tip_up");

    tips->AddTips("d");  // from the free list, back at the template's place
    runtime.RunFrames(2);
    ASSERT_EQ(tips->m_Tips.size(), 1u);
    EXPECT_EQ(tips->m_Tips[0].m_Text->text(), "d");
    // Three children after four tips: the fourth made no new copy.
    EXPECT_EQ(tips->transform()->childCount(), 3);
}

}  // namespace
