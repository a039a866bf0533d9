// The render objects of simulated entities, effects and bullets on small bundles: the factory's table,
// deferred setters, model names, re-parenting, attached effects, the bullet's launch and parking, the simple
// effect's replay, and the simulation link's conversions.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <typeinfo>

#include "PresentationFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/EntityAgent.h"
#include "presentation/ProjectileMover.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UActor.h"
#include "presentation/UBuilding.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UItem.h"
#include "presentation/UPlayerActor.h"
#include "presentation/UResourceFactory.h"
#include "presentation/USimpleEff.h"
#include "presentation/UTower.h"
#include "presentation/USound.h"

using namespace GameDll;
using Engine::Vector3;

namespace {

// Compares by distance with a tolerance of 0.0001, because positions and directions pass through
// float conversions and rotations.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).magnitude() < 1e-4f;
}

class RenderObjectsTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        RenderEffManager::GetInstance()->Init();
        // The speed factor is static and shared by all bullets. It is set here and again in
        // TearDown, so a test that changes it cannot affect another's launch speeds.
        ProjectileMover::m_SpeedFix = 1.0f;
    }
    void TearDown() override {
        ProjectileMover::m_SpeedFix = 1.0f;
        PresentationFixture::TearDown();
    }
    // Makes a render object with id 7 and its bundle and asset names, but does not start the load.
    // Each test calls CreateObject itself and so decides which calls come before the model.
    template <class T>
    std::unique_ptr<T> Make(const std::string& path, const std::string& asset) {
        auto made = std::make_unique<T>();
        made->SetId(7);
        made->SetResName(path, asset, false);
        return made;
    }
    /// One engine frame of the given length.
    void Frame(double seconds = 1.0 / 60.0) {
        // The clock is moved first, then the frame is opened with the same length, then the engine
        // steps. Time-based parts such as the bullet's hide delay see the given seconds pass in
        // one frame.
        Advance(seconds);
        Engine::Time::BeginFrame(seconds);
        Engine::Runtime::StepFrame();
    }
};

TEST_F(RenderObjectsTest, TheFactoryMakesTheClassOfEachCodeWithTheEntityTypeSet) {
    // Codes -1 and 14 lie just outside the known range and must give nothing. Several codes share
    // a class, for example 3, 9 and 11.
    const struct {
        int32_t code;
        const std::type_info* made;
    } table[] = {
        {-1, nullptr},         {0, &typeid(UEntity)},    {1, &typeid(UEntity)},  {2, &typeid(UPlayerActor)},
        {3, &typeid(UActor)},  {4, &typeid(UTower)},     {5, &typeid(UEffect)},  {6, &typeid(UBullet)},
        {7, &typeid(USound)}, {8, &typeid(UItem)},      {9, &typeid(UActor)},   {10, &typeid(UTower)},
        {11, &typeid(UActor)}, {12, &typeid(UBuilding)}, {13, &typeid(UWorker)}, {14, nullptr}};
    for (const auto& row : table) {
        const std::unique_ptr<UResource> made = UResourceFactory::New_EntityObject(row.code, 22);
        if (row.made == nullptr) {
            EXPECT_EQ(made, nullptr) << row.code;
            continue;
        }
        ASSERT_NE(made, nullptr) << row.code;
        // The reference is needed for typeid to give the class of the object itself; applied to
        // the pointer it would give only the pointer's static type.
        const UResource& object = *made;
        EXPECT_EQ(typeid(object), *row.made) << row.code;
        // The second argument of New_EntityObject, 22, comes back as the effect type whatever
        // class the code chose.
        EXPECT_EQ(made->GetEntityType(), BattleDll::em_EntityType_Effect) << row.code;
    }
}

TEST_F(RenderObjectsTest, SettersBeforeTheLoadApplyAfterPlacementAndPositionsAreOnlyStored) {
    auto entity = Make<UEntity>("model/knight.jpg", "knight");
    entity->CreateObject();
    Vector3 placedAt{-1, -1, -1};
    // Placement writes the position before the queue drains, so the first queued call sees it.
    entity->AddLoadedCall([&] { placedAt = entity->GetShowObj()->transform()->position(); });
    // Queued calls run in the order they were made, so this facing is replaced by the later one
    // and the model ends up looking along negative z.
    entity->SetForward(Vector3{1, 0, 0});
    entity->SetScale(Vector3{2, 2, 2});
    entity->SetActive(false);
    entity->SetLayer(9);
    entity->SetName("Bob");
    entity->SetGameObjectName("PushHero1");
    entity->SetForward(Vector3{0, 0, -1});
    // Positions do not go through the queue; each one overwrites the stored value, and only the
    // last, x = 3, is written to the model at placement.
    for (const float x : {1.0f, 2.0f, 3.0f}) entity->SetPosition(Vector3{x, 0, 4});
    EXPECT_TRUE(Near(entity->GetPosition(), {3, 0, 4}));  // the stored value before the load
    Await([&] { return entity->IsObjectLoaded(); });
    Engine::GameObject* model = entity->GetShowObj();
    EXPECT_TRUE(Near(placedAt, {3, 0, 4}));
    EXPECT_TRUE(Near(model->transform()->forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(model->transform()->localScale(), {2, 2, 2}));
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->layer(), 9);
    // The model's name is built from the asset, the name and the game object name, joined by
    // underscores.
    EXPECT_EQ(model->name(), "knight_Bob_PushHero1");
    EXPECT_EQ(model->transform()->parent(), gameMain->transform());
    EXPECT_EQ(model->GetComponent<ZEL::EntityAgent>()->m_Id, 7);
    // Placed: setters apply at once, and a model that moves itself keeps its place.
    entity->SetScale(Vector3{1, 1, 1});
    EXPECT_TRUE(Near(model->transform()->localScale(), {1, 1, 1}));
    entity->SetRenderSelfPosition(true);
    // Once the model moves itself, a pushed position is ignored and GetPosition reads the model's
    // place instead of the stored value.
    entity->SetPosition(Vector3{9, 0, 9});
    EXPECT_TRUE(Near(entity->GetPosition(), model->transform()->position()));
    EXPECT_FALSE(Near(entity->GetPosition(), {9, 0, 9}));
}

TEST_F(RenderObjectsTest, AModelNamedWithUnsetPartsKeepsBothSeparators) {
    auto entity = Make<UEntity>("model/knight.jpg", "knight");
    entity->CreateObject();
    Await([&] { return entity->IsObjectLoaded(); });
    // Setting even an empty name rebuilds the model's name. The empty middle part leaves two
    // underscores together, and the game object name falls back to UObject.
    entity->SetName("");
    EXPECT_EQ(entity->GetShowObj()->name(), "knight__UObject");
}

TEST_F(RenderObjectsTest, ReparentingAppliesAtOnceWhenPlacedAndOtherwiseWaitsForBothModels) {
    auto rider = Make<UEntity>("model/knight.jpg", "knight");
    auto mount = Make<UEntity>("model/hero.jpg", "hero");
    rider->CreateObject();
    // Called while neither object has a model. The rider arrives first and stays under the main
    // object until the mount's model is there as well.
    rider->SetParent(mount.get(), "", true);
    Await([&] { return rider->IsObjectLoaded(); });
    EXPECT_EQ(rider->GetShowObj()->transform()->parent(),
              gameMain->transform());  // the mount has no model yet
    mount->CreateObject();
    Await([&] { return mount->IsObjectLoaded(); });
    EXPECT_EQ(rider->GetShowObj()->transform()->parent(), mount->GetShowObj()->transform());
    // A placed model moves at once, also to the top level, and a path naming nothing leaves it.
    rider->SetParent(static_cast<Engine::GameObject*>(nullptr), "", false);
    EXPECT_EQ(rider->GetShowObj()->transform()->parent(), nullptr);
    // The path cannot be resolved, so the rider stays at the top level where the call before put
    // it.
    rider->SetParent(gameMain, "missing/child", false);
    EXPECT_EQ(rider->GetShowObj()->transform()->parent(), nullptr);
    rider->SetParent(gameMain, "RenderEff", false);
    EXPECT_EQ(rider->GetShowObj()->transform()->parent(), effectRoot->transform());
}

TEST_F(RenderObjectsTest, AttachedEffectsFollowExpireAtTheFirstFramePastTheirTimeAndGoBackOnDestroy) {
    auto entity = Make<UEntity>("model/knight.jpg", "knight");
    entity->CreateObject();
    Await([&] { return entity->IsObjectLoaded(); });
    // Durations are given in milliseconds, and 0 means the time from the effect's configuration
    // row.
    entity->AddRenderEffect(1, 500);  // 0.5 s
    entity->AddRenderEffect(2, 0);    // the row's 2 s
    entity->PlayEffect(1);            // the row's 0.5 s
    ASSERT_EQ(entity->GetRenderEffects().size(), 3u);
    RenderEff* kept = entity->GetRenderEffects()[1];
    EXPECT_FLOAT_EQ(kept->GetDuringTime(), 2.0f);
    entity->SetPosition(Vector3{5, 0, 1});
    // The entity's Update carries its attached effects to the current position and removes those
    // whose time is over; without this call neither would happen.
    entity->Update();
    Await([&] { return kept->GetEff() != nullptr; });
    entity->Update();
    EXPECT_TRUE(Near(kept->GetEff()->transform()->position(), {5, 0, 1}));
    const float shown = entity->GetRenderEffects()[0]->GetStartTime();
    // Advances by just what is missing to an age of 0.5 s, because waiting for the template may
    // already have moved the clock.
    Advance(shown + 0.5 - Engine::Time::realtimeSinceStartup());
    entity->Update();
    EXPECT_EQ(entity->GetRenderEffects().size(), 3u);  // exactly its time: still there
    Advance(0.01);
    // Both effects of 0.5 s, the first and the third, are now past their time and go back to the
    // pool of row 1. The one of 2 s stays until the entity is destroyed.
    entity->Update();
    EXPECT_EQ(entity->GetRenderEffects().size(), 1u);
    EXPECT_EQ(RenderEffManager::GetInstance()->GetPooledEffects(1).size(), 2u);
    entity->Destroy();
    EXPECT_TRUE(entity->GetRenderEffects().empty());
    EXPECT_EQ(RenderEffManager::GetInstance()->GetPooledEffects(2).size(), 1u);
}

TEST_F(RenderObjectsTest, KeptEffectsAreReleasedByHandleAndAllGoBackWithTheEntity) {
    auto entity = Make<UEntity>("model/knight.jpg", "knight");
    entity->CreateObject();
    Await([&] { return entity->IsObjectLoaded(); });
    // AttachEffect returns a handle by which the effect is released later. These effects do not
    // run out by time but stay until the handle or the entity goes.
    const int32_t stun = entity->AttachEffect(2, false);
    // The point is in simulation millimetres, so 2000 and -3000 end up at 2 and -3 in the world.
    // The other effect is placed under the model itself.
    const int32_t mark = entity->AttachEffectAt(1, VInt3(2000, 0, -3000));
    EXPECT_NE(stun, mark);
    ASSERT_NE(entity->GetKeptEffect(mark), nullptr);
    Await([&] { return entity->GetKeptEffect(mark)->GetEff() != nullptr; });
    EXPECT_TRUE(Near(entity->GetKeptEffect(mark)->GetEff()->transform()->position(), {2, 0, -3}));
    EXPECT_EQ(entity->GetKeptEffect(stun)->GetParent(), entity->GetShowObj()->transform());
    entity->ReleaseEffect(mark);
    // Releasing the same handle twice, or handle 0, must do nothing. A second return would show
    // below as more than one pooled effect of row 1.
    entity->ReleaseEffect(mark);  // a released handle is gone
    entity->ReleaseEffect(0);
    EXPECT_EQ(entity->GetKeptEffect(mark), nullptr);
    EXPECT_EQ(RenderEffManager::GetInstance()->GetPooledEffects(1).size(), 1u);
    entity->Destroy();
    EXPECT_EQ(RenderEffManager::GetInstance()->GetPooledEffects(2).size(), 1u);
}

TEST_F(RenderObjectsTest, ALaunchBeforePlacementHappensAtPlacementWithTheLastSpeed) {
    auto bullet = Make<UBullet>("effect/bolt.jpg", "bolt");
    bullet->CreateObject();
    BattleDll::IRenderObject& link = *bullet;
    link.SetPosition(VInt3(1000, 0, 0));
    link.SetMoveSpeed(5000);
    // With no model there is nothing to launch yet, so the request is only remembered. The speed
    // is read when the launch really happens: 12000 / 1000 gives a start speed of 12, not 5.
    link.BulletEmit();
    link.SetMoveSpeed(12000);
    link.SetPosition(VInt3(2000, 0, 0));
    EXPECT_TRUE(bullet->IsEmitPending());
    Await([&] { return bullet->IsObjectLoaded(); });
    ProjectileMover* mover = bullet->GetMover();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsInFlight());
    EXPECT_FALSE(bullet->IsEmitPending());
    Engine::ParticleSystem* main = mover->m_MainParticleSystem.Get();
    // The launch is carried by a particle system, in which the bullet itself is the single
    // particle emitted.
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->startSpeed, 12.0f);
    EXPECT_EQ(main->particleCount(), 1);
    // The hit and flash effects wait under the effect root.
    EXPECT_EQ(mover->m_HitEff->transform()->parent(), effectRoot->transform());
}

TEST_F(RenderObjectsTest, ABoomBeforePlacementCancelsTheLaunchAndABoomedBulletParksAfterTheHideDelay) {
    auto early = Make<UBullet>("effect/bolt.jpg", "bolt");
    early->CreateObject();
    early->BulletEmit();
    // The hit comes while the launch is still pending and withdraws it; otherwise the bullet would
    // start flying at placement, after it had already hit.
    early->BulletBoom(Vector3{}, Vector3{0, 0, 1});
    Await([&] { return early->IsObjectLoaded(); });
    EXPECT_FALSE(early->GetMover()->IsInFlight());

    auto bullet = Make<UBullet>("effect/bolt.jpg", "bolt");
    bullet->CreateObject();
    Await([&] { return bullet->IsObjectLoaded(); });
    bullet->SetMoveSpeed(10000.0f);
    bullet->SetPosition(Vector3{1, 0, 1});  // out of its parking place
    bullet->BulletEmit();
    ProjectileMover* mover = bullet->GetMover();
    // Remembered so that the hit with a zero normal can be seen to leave the rotation alone. A
    // zero vector gives no direction to turn to.
    const Engine::Quaternion before = mover->m_HitEff->transform()->rotation();
    bullet->BulletBoom(Vector3{4, 0, 4}, Vector3{});  // a zero normal keeps the hit's rotation
    EXPECT_EQ(mover->m_HitEff->transform()->rotation(), before);
    EXPECT_TRUE(Near(mover->m_HitEff->transform()->position(), {4, 0, 4}));
    bullet->SetActive(false);  // the hide delay started by the boom goes on
    // After 0.5 s the hide delay is still running and the bullet has not been moved away. The next
    // frame brings the total to 1.1 s, past the delay, and it must be parked with its particles
    // cleared.
    Frame(0.5);
    EXPECT_FALSE(Near(mover->gameObject()->transform()->position(), ProjectileMover::kParkingPlace));
    Frame(0.6);
    EXPECT_TRUE(Near(mover->gameObject()->transform()->position(), ProjectileMover::kParkingPlace));
    EXPECT_EQ(mover->m_MainParticleSystem->particleCount(), 0);
    EXPECT_TRUE(mover->m_MainParticleSystem->isStopped());
}

TEST_F(RenderObjectsTest, TheSpeedFixScalesTheStartSpeed) {
    ProjectileMover::m_SpeedFix = 0.73f;
    auto bullet = Make<UBullet>("effect/bolt.jpg", "bolt");
    bullet->CreateObject();
    Await([&] { return bullet->IsObjectLoaded(); });
    // Called through the interface because the simulation pushes its speed this way. The start
    // speed becomes 10000 / 1000 * 0.73 = 7.3.
    static_cast<BattleDll::IRenderObject&>(*bullet).SetMoveSpeed(10000);
    bullet->BulletEmit();
    EXPECT_NEAR(bullet->GetMover()->m_MainParticleSystem->startSpeed, 7.3f, 1e-5f);
}

TEST_F(RenderObjectsTest, AnEffectPlaysAndStopsItsParticlesAndDoesNothingWithoutASystem) {
    auto effect = Make<UEffect>("effect/fizz.jpg", "fizz");
    effect->CreateObject();
    effect->SetLoop(true);
    // Both calls are made before the model exists and are queued. The last wish counts, so the
    // system must be playing after placement even though Pause was called first.
    effect->Pause();
    effect->Play();  // both run at placement, both with playing wanted
    Await([&] { return effect->IsObjectLoaded(); });
    Engine::ParticleSystem* system = effect->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(system->loop);
    EXPECT_NE(effect->GetShowObj()->transform()->parent(),
              gameMain->transform());  // effects stay where they are
    effect->Pause();
    EXPECT_TRUE(system->isStopped());

    // This model has no particle system, so Play and Pause must pass without touching one.
    auto bare = Make<UEffect>("model/hero.jpg", "hero");
    bare->CreateObject();
    Await([&] { return bare->IsObjectLoaded(); });
    bare->Play();
    bare->Pause();
    EXPECT_EQ(bare->GetParticleSystem(), nullptr);
}

TEST_F(RenderObjectsTest, ASimpleEffectsReplayResetsItsHooksAndRestartsItsParticles) {
    USimpleEff effect;
    effect.SetResName("effect/burst.jpg", "burst", false);
    effect.CreateObject();
    effect.SetPosition(Vector3{1, 2, 3});
    Await([&] { return effect.IsObjectLoaded(); });
    EXPECT_TRUE(Near(effect.GetShowObj()->transform()->position(), {1, 2, 3}));
    effect.SetPosition(Vector3{4, 0, 0});
    EXPECT_TRUE(Near(effect.GetShowObj()->transform()->position(), {4, 0, 0}));
    Engine::Transform* spin = effect.GetShowObj()->transform()->Find("spin");
    auto* particles = effect.GetShowObj()->GetComponent<Engine::ParticleSystem>();
    // Run twice to show that a replay can be repeated: the second round starts from a system
    // already playing after the first.
    for (int round = 0; round < 2; ++round) {
        // Moves the child away from its starting angle, so the 90 degrees read afterwards can only
        // come from the replay.
        spin->SetLocalEulerAngles({0, 10, 0});
        // Leaves one live particle behind, so a count of 0 after the replay shows that the old
        // ones were cleared before the restart.
        particles->Emit(1);
        effect.Replay();
        EXPECT_NEAR(spin->localEulerAngles().y, 90.0f, 1e-3f);
        EXPECT_EQ(particles->particleCount(), 0);
        EXPECT_TRUE(particles->isPlaying());
    }
}

TEST_F(RenderObjectsTest, TheLinkConvertsSimulationUnitsOnce) {
    auto entity = Make<UEntity>("model/knight.jpg", "knight");
    entity->CreateObject();
    Await([&] { return entity->IsObjectLoaded(); });
    BattleDll::IRenderObject& link = *entity;
    const Engine::Transform* model = entity->GetShowObj()->transform();
    // Each row pushes one value through the interface and tests what the model shows. The rows run
    // in order on the same entity, so a later row sees the effects of the earlier ones.
    const struct {
        const char* call;
        std::function<void()> push;
        std::function<bool()> shown;
    } table[] = {
        {"position mm", [&] { link.SetPosition(VInt3(1500, 250, -2000)); },
         [&] {
             return Near(model->position(), {1.5f, 0.25f, -2.0f});
         }},
        {"facing normalised", [&] { link.SetForward(VInt3(0, 0, -3000)); },
         [&] {
             // Only the direction is kept: a length of 3000 becomes 1.
             return Near(model->forward(), {0, 0, -1});
         }},
        {"scale per mille", [&] { link.SetScale(VInt3(2000, 1000, 500)); },
         [&] {
             // Scales are in thousandths, so 500 becomes half size.
             return Near(model->localScale(), {2, 1, 0.5f});
         }},
        {"shown", [&] { link.SetActive(false); }, [&] { return !entity->GetShowObj()->activeSelf(); }},
        {"effect with the row's time", [&] { link.PlayEffect(2); },
         [&] { return entity->GetRenderEffects().back()->GetDuringTime() == 2.0f; }},
        {"effect at a point", [&] { link.PlayEffectAt(3, VInt3(1000, 0, 1000)); },
         [&] { return RenderEffManager::GetInstance()->GetAutoPoolEffs().size() == 1; }},
    };
    for (const auto& row : table) {
        row.push();
        EXPECT_TRUE(row.shown()) << row.call;
    }
    // Move speeds pass unchanged: a bullet launches at the pushed speed / 1000.
    auto bullet = Make<UBullet>("effect/bolt.jpg", "bolt");
    bullet->CreateObject();
    Await([&] { return bullet->IsObjectLoaded(); });
    BattleDll::IRenderObject& bulletLink = *bullet;
    bulletLink.SetMoveSpeed(9000);
    // The model is already placed, so the launch happens inside the call and the start speed can
    // be read straight away.
    bulletLink.BulletEmit();
    EXPECT_FLOAT_EQ(bullet->GetMover()->m_MainParticleSystem->startSpeed, 9.0f);
    bulletLink.BulletBoom(entity.get());  // at the defender's hit point, along the bullet's forward
    EXPECT_FALSE(bullet->GetMover()->IsInFlight());
}

TEST_F(RenderObjectsTest, AFailedLoadReleasesItsHandleAndReportsFalse) {
    Engine::LogCapture capture;
    UEntity entity;
    // The bundle exists but holds no asset of this name, so the failure comes from looking up the
    // asset and not from fetching the bundle.
    entity.SetResName("model/knight.jpg", "nothing_here", false);
    // An optional tells an answer of false from no answer yet, and the wait below depends on the
    // difference.
    std::optional<bool> reported;
    entity.LoadShowObjFromFileAsync([&](bool ok, UResource*) { reported = ok; });
    EXPECT_FALSE(entity.IsLoadEnded());
    Await([&] { return reported.has_value(); });
    EXPECT_FALSE(*reported);
    EXPECT_EQ(entity.GetLoadHandle(), nullptr);
    EXPECT_FALSE(entity.IsObjectLoaded());
    // The campaign waits on this answer, not on loaded calls, which a failed model never makes.
    EXPECT_TRUE(entity.IsLoadEnded());
    EXPECT_FALSE(capture.Texts(Engine::LogLevel::Warning).empty());  // the warning came first
}

TEST_F(RenderObjectsTest, ARenderObjectFreedWithoutDestroyTakesItsModelAndEffectsWithIt) {
    Engine::WeakRef<Engine::GameObject> model;
    {
        auto entity = Make<UEntity>("model/knight.jpg", "knight");
        entity->CreateObject();
        Await([&] { return entity->IsObjectLoaded(); });
        model = entity->GetShowObj();
        entity->AddRenderEffect(1, 0);
    }
    // The effect returns to the pool as part of the destructor, whereas the model needs one more
    // frame before it is gone.
    EXPECT_EQ(RenderEffManager::GetInstance()->GetPooledEffects(1).size(), 1u);
    Frame();
    EXPECT_EQ(model.Get(), nullptr);
    // One freed before its model came gives the load back, and nothing shows later.
    {
        auto entity = Make<UEntity>("model/knight.jpg", "knight");
        entity->CreateObject();
    }
    // Ten frames give a load that was wrongly left running time to deliver its model before the
    // search.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Engine::GameObject::Find("knight"), nullptr);
}

TEST_F(RenderObjectsTest, ALateTemplateShowsInTheSpaceItWasGiven) {
    // The root is moved away from the origin so that the two spaces differ: read as local, the
    // effect's x of 1 would end at 11 in the world.
    effectRoot->transform()->SetPosition({10, 0, 0});
    RenderEffManager* pool = RenderEffManager::GetInstance();
    RenderEff* eff = pool->CreateRenderEff(1);
    eff->ShowEff(false, Vector3{1, 0, 0}, Vector3{}, Vector3::one());
    Await([&] { return eff->GetEff() != nullptr; });
    EXPECT_TRUE(Near(eff->GetEff()->transform()->position(), {1, 0, 0}));  // world space, under the root
    EXPECT_EQ(eff->GetEff()->transform()->parent(), effectRoot->transform());
    eff->SetPosition(Vector3{2, 0, 0});
    EXPECT_TRUE(Near(eff->GetEff()->transform()->position(), {2, 0, 0}));
    eff->SetActive(false);
    EXPECT_FALSE(eff->IsActive());
    EXPECT_FALSE(eff->GetEff()->activeSelf());
}

TEST_F(RenderObjectsTest, ADestroyedEffectHandedBackIsDroppedNotFiledForReuse) {
    RenderEffManager* pool = RenderEffManager::GetInstance();
    RenderEff* eff = pool->CreateRenderEff(1);
    eff->Destroy();
    // A destroyed effect has lost its object and handle, so filing it would give a later caller an
    // effect that can never appear.
    pool->PoolRenderEff(eff);
    EXPECT_TRUE(pool->GetPooledEffects(1).empty());
    // The next request for the same row must therefore make a new effect. The destroyed one still
    // has to exist for this comparison of addresses to mean something.
    EXPECT_NE(pool->CreateRenderEff(1), eff);
}

}  // namespace
