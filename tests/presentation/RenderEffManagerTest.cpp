/*
 * Tests the pool of configured effects: loading an effect's template, showing it, returning it
 * after its duration and handing it out again. An effect object exists as soon as it is created,
 * while its template arrives some frames later, so many cases act in the gap between the two and
 * then wait for the arrival. Time moves only when a test advances the clock, which makes expiry
 * exact, and the list of held bundles shows whether load handles were given back.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "config/DataManager.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "presentation/RenderEffManager.h"

using Engine::Vector3;
using GameDll::RenderEff;
using GameDll::RenderEffManager;

namespace {

class RenderEffManagerTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject::Create("RenderEff")->transform()->SetParent(gameMain->transform(), false);
        // Init comes after the effect root has been created under the main object, because the
        // pool puts its effects below that root.
        pool->Init();
    }
    /// A new effect of the row whose template has arrived.
    RenderEff* Loaded(int32_t cfgId) {
        RenderEff* eff = pool->CreateRenderEff(cfgId);
        Await([eff] { return eff->GetEff() != nullptr; });
        return eff;
    }
    /// A loaded effect of the row, shown and handed over for automatic return.
    RenderEff* ShowAuto(int32_t cfgId) {
        RenderEff* eff = Loaded(cfgId);
        // Showing stamps the start time from which the automatic return counts, so it is done
        // before the hand-over.
        eff->ShowEff(false, Vector3::zero(), Vector3::zero(), Vector3::one());
        pool->SetAutoPool(eff);
        return eff;
    }

    // The manager is a singleton shared with other tests, which is why SetUp initialises it anew
    // for each one.
    RenderEffManager* pool = RenderEffManager::GetInstance();
};

TEST_F(RenderEffManagerTest, NewEffectLoadsItsRowsTemplateUnderTheEffectRoot) {
    RenderEff* plain = pool->CreateRenderEff(1);
    EXPECT_EQ(plain->GetEff(), nullptr);  // the template comes in a later frame
    ASSERT_NE(plain->GetLoadHandle(), nullptr);
    EXPECT_FLOAT_EQ(plain->GetDuringTime(), 0.5f);
    EXPECT_EQ(plain->GetParent(), pool->GetRenderEffParent());
    EXPECT_NE(pool->GetRenderEffParent(), nullptr);
    Await([plain] { return plain->GetEff() != nullptr; });
    EXPECT_EQ(plain->GetEff()->name(), "hit_slash");
    EXPECT_EQ(plain->GetEff()->transform()->parent(), pool->GetRenderEffParent());
    EXPECT_TRUE(plain->GetEff()->activeSelf());  // shown on arrival
    EXPECT_EQ(ZEL::Res::HeldBundles(), std::vector<std::string>{"effect/hit_slash.jpg"});

    RenderEff* templated = Loaded(2);
    EXPECT_EQ(templated->GetEff()->transform()->childCount(), 1);  // the template's tree
}

TEST_F(RenderEffManagerTest, UnknownRowLogsAndYieldsAnEffectWithoutObject) {
    Engine::LogCapture capture;
    RenderEff* eff = pool->CreateRenderEff(99);
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(eff->GetEff(), nullptr);
    EXPECT_EQ(eff->GetLoadHandle(), nullptr);
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error),
              std::vector<std::string>{"特效资源没有找到，cfg id:99"});
    // Showing an effect that will never have an object must still work, and it marks the effect
    // active.
    eff->ShowEff(false, Vector3::zero(), Vector3::zero(), Vector3::one());
    EXPECT_TRUE(eff->IsActive());
}

TEST_F(RenderEffManagerTest, ShowEffPlacesInTheParentsSpaceAndStampsRealTime) {
    Engine::GameObject* holder = Engine::GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    Advance(3.0);
    RenderEff* eff = Loaded(1);
    int calls = 0;
    eff->OnLoadedCall = [&calls] { ++calls; };
    eff->SetParent(holder->transform());
    // The offset is applied in the holder's space: the holder stands at x = 10, so a local x of 1
    // ends at 11 in the world.
    eff->ShowEff(true, {1, 2, 3}, Vector3::zero(), {2, 2, 2});
    // The repeated show uses the same values, so everything but the callback count must come out
    // as after a single one.
    eff->ShowEff(true, {1, 2, 3}, Vector3::zero(), {2, 2, 2});

    Engine::Transform* placed = eff->GetEff()->transform();
    EXPECT_EQ(placed->parent(), holder->transform());
    EXPECT_EQ(placed->position(), Vector3(11, 2, 3));
    EXPECT_EQ(placed->localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(eff->GetEff()->activeSelf());
    EXPECT_FLOAT_EQ(eff->GetStartTime(), 3.0f);
    EXPECT_EQ(calls, 1);  // the one-shot callback runs at the first show only
}

TEST_F(RenderEffManagerTest, AnEffectShownBeforeItsTemplateIsPlacedAndRestartedOnArrival) {
    Engine::GameObject* holder = Engine::GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    RenderEff* eff = pool->CreateRenderEff(2);
    eff->SetParent(holder->transform());
    eff->ShowEff(true, {1, 2, 3}, Vector3::zero(), Vector3::one());
    // The clock moves between showing and arrival, so a start time taken at the show would read 0
    // and not 1.5.
    Advance(1.5);
    Await([eff] { return eff->GetEff() != nullptr; });
    EXPECT_EQ(eff->GetEff()->transform()->position(), Vector3(11, 2, 3));
    EXPECT_TRUE(eff->GetEff()->activeSelf());
    EXPECT_FLOAT_EQ(eff->GetStartTime(), 1.5f);  // its duration counts from the arrival
}

TEST_F(RenderEffManagerTest, AnEffectPooledBeforeItsTemplateWaitsThereHidden) {
    RenderEff* eff = pool->CreateRenderEff(1);
    pool->PoolRenderEff(eff);
    Await([eff] { return eff->GetEff() != nullptr; });
    EXPECT_FALSE(eff->GetEff()->activeSelf());
    EXPECT_EQ(eff->GetEff()->transform()->parent(), pool->GetRenderEffParent());
}

TEST_F(RenderEffManagerTest, ADestroyedEffectGivesItsHandleBackAndNeverAppears) {
    RenderEff* eff = pool->CreateRenderEff(1);
    // Destroyed in the same frame it was created, before the loader had a frame to ask for the
    // bundle; the transport count below depends on that.
    eff->Destroy();
    EXPECT_EQ(eff->GetLoadHandle(), nullptr);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(eff->GetEff(), nullptr);
    EXPECT_EQ(transport.Count("effect/hit_slash.jpg"), 0);  // cancelled before the bundle was asked for
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
}

TEST_F(RenderEffManagerTest, ABundleMissingFromTheTreeLeavesTheEffectWithoutObject) {
    // A CSV with three further header lines below the column names, then row 7, which names a
    // bundle that does not exist. The tables must be read again by DataManager::Init before the
    // row can be found.
    builtIn.Write("config/t_effectBean.csv",
                  "t_id,t_abname,t_scale,t_time\na,b,c,d\nint32,string,int32,int32\nall,all,all,all\n"
                  "7,effect/nowhere.jpg,1000,500\n");
    GameDll::DataManager::Init();
    Engine::LogCapture capture;
    RenderEff* eff = pool->CreateRenderEff(7);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(eff->GetEff(), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "资源加载失败effect/nowhere.jpg"));
    eff->Destroy();
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
}

TEST_F(RenderEffManagerTest, PooledEffectsKeepTheirBundleUntilThePoolIsDestroyed) {
    RenderEff* first = ShowAuto(1);
    RenderEff* second = ShowAuto(2);
    // Three seconds exceed both the 0.5 s of row 1 and the 2 s of row 2, so a single update
    // returns both.
    Advance(3.0);
    pool->Update();
    EXPECT_TRUE(first->IsPooled());
    EXPECT_TRUE(second->IsPooled());
    EXPECT_EQ(ZEL::Res::HeldBundles(),
              (std::vector<std::string>{"effect/hit_slash.jpg", "effect/spark.jpg"}));
    EXPECT_EQ(pool->CreateRenderEff(1), first);  // reused: no second load
    // Put back so that the pool owns both effects again when it is destroyed, which is what
    // releases their bundles.
    pool->PoolRenderEff(first);
    pool->Destroy();
    EXPECT_TRUE(ZEL::Res::HeldBundles().empty());
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(RenderEffManagerTest, ExpiryWalkGoesFromTheLastEntryToTheFirst) {
    RenderEff* first = ShowAuto(1);
    RenderEff* second = ShowAuto(1);
    RenderEff* third = ShowAuto(1);
    // All three were shown at the same time and last 0.5 s, so they expire in one update and only
    // the direction of the walk decides their order in the pool.
    Advance(0.6);
    pool->Update();
    EXPECT_TRUE(pool->GetAutoPoolEffs().empty());
    // Pooled in walk order, so the last handed over is given out first.
    EXPECT_EQ(pool->GetPooledEffects(1), (std::vector<RenderEff*>{third, second, first}));
    EXPECT_FALSE(first->GetEff()->activeSelf());
    // The pool gives out the front of its list, here the third.
    EXPECT_EQ(pool->CreateRenderEff(1), third);
}

TEST_F(RenderEffManagerTest, AgeMustExceedTheDurationStrictly) {
    RenderEff* exact = ShowAuto(1);   // 0.5 s
    RenderEff* zero = ShowAuto(3);    // 0 s
    RenderEff* longer = ShowAuto(2);  // 2 s
    pool->Update();
    EXPECT_EQ(pool->GetAutoPoolEffs().size(), 3u);  // no real time has passed: even the zero one stays
    // At an age of exactly 0.5 s the first effect stays, since 0.5 is not greater than 0.5, while
    // the one of 0 s goes. A further 0.25 s makes it 0.75 and it goes too, leaving the one of 2 s.
    Advance(0.5);
    pool->Update();
    EXPECT_EQ(pool->GetAutoPoolEffs(), (std::vector<RenderEff*>{exact, longer}));
    EXPECT_TRUE(zero->IsPooled());
    Advance(0.25);
    pool->Update();
    EXPECT_EQ(pool->GetAutoPoolEffs(), std::vector<RenderEff*>{longer});
}

TEST_F(RenderEffManagerTest, ReusedEffectKeepsItsLastDurationAndIsFiledOnce) {
    RenderEff* eff = pool->CreateRenderEff(2);
    // Set by hand to differ from the row's 2 s, so the value read after reuse shows that the row
    // is not applied again.
    eff->SetDuringTime(7.0f);
    pool->PoolRenderEff(eff);
    // Handing back an effect that is already pooled must not add it twice, or two later requests
    // would receive the same object.
    pool->PoolRenderEff(eff);
    EXPECT_EQ(pool->GetPooledEffects(2).size(), 1u);
    RenderEff* again = pool->CreateRenderEff(2);
    EXPECT_EQ(again, eff);
    EXPECT_FALSE(again->IsPooled());
    EXPECT_FLOAT_EQ(again->GetDuringTime(), 7.0f);
    // A null hand-over is ignored and leaves no empty entry in the automatic list.
    pool->SetAutoPool(nullptr);
    EXPECT_TRUE(pool->GetAutoPoolEffs().empty());
}

}  // namespace
