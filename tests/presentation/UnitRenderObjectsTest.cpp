// The render objects of unit models on models built in place: the smoothing of actors, towers and workers,
// dashes, facings, weapon effects, barrel and navigation tag, and the item's look trigger.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SameBits.h"
#include "platform/core/Transform.h"
#include "presentation/EntityAgent.h"
#include "presentation/ModelHooks.h"
#include "presentation/UActor.h"
#include "presentation/UBuilding.h"
#include "presentation/UItem.h"
#include "presentation/UTower.h"

using namespace GameDll;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// Compares by distance, strictly below the tolerance. Checks on values that went through a
// rotation or a smoothing step pass a wider one, mostly 1e-3.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    return (a - b).magnitude() < tolerance;
}

/// A unit model: an agent on the root with a base part, a barrel, a navigation tag (hidden), a blob shadow,
/// one weapon effect group of two objects (hidden) and fire and body-centre slots.
struct UnitModel {
    UnitModel() {
        // The root has to exist before the first Child call, which parents the new object to it.
        root = GameObject::Create("unit");
        base = Child("base");
        barrel = Child("barrel");
        navTag = Child("nav");
        navTag->SetActive(false);
        GameObject* weapon = Child("weapon");
        glowA = Child("glowA");
        glowB = Child("glowB");
        glowA->SetActive(false);
        glowB->SetActive(false);
        GameObject* fire = Child("fire");
        fire->transform()->SetLocalPosition({0, 2, 0});
        GameObject* body = Child("body");
        body->transform()->SetLocalPosition({0, 1, 0});
        auto* group = weapon->AddComponent<weapon_eff>();
        group->m_Effs = {glowA, glowB};
        agent = root->AddComponent<ZEL::EntityAgent>();
        agent->m_Base = base;
        agent->m_Paotong = barrel;
        agent->m_NavObj = navTag;
        agent->m_WeaponEffs = {group};
        // The fire slot lies 2 above the root and the body centre 1 above it, the very points the
        // tower test expects back. There is no HudSlot entry, so that a lookup can also come up
        // empty.
        agent->m_EquipSlot = {{ZEL::EntitySlotType::FireSlot, fire, {}},
                              {ZEL::EntitySlotType::BodyCenterSlot, body, {}}};
    }
    GameObject* Child(const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(root->transform(), false);
        return child;
    }
    // Plain pointers that this struct never destroys. They stay usable for checks after the root
    // has been handed to a render object.
    GameObject* root;
    GameObject* base;
    GameObject* barrel;
    GameObject* navTag;
    GameObject* glowA;
    GameObject* glowB;
    ZEL::EntityAgent* agent;
};

// Stands in for a finished load: the model is handed over first, then the calls queued by earlier
// setters are run. The order matters, because those calls work on the model.
template <class T>
void Place(T& unit, GameObject* model) {
    unit.LoadShowObjFromMemory(model);
    unit.OnAfterLoadedCall();
}

class UnitRenderObjectsTest : public PresentationTest::PresentationFixture {
protected:
    void TearDown() override {
        // The divisor is static and the smoothing test overwrites it for each row, so it is put
        // back here for the tests that count on 200.
        UActor::m_SpeedFix = 200.0f;
        PresentationFixture::TearDown();
    }
    /// Moves real time on and begins a frame of that length.
    void Frame(double seconds) {
        // Dashes go by real time and smoothing by the length of the frame, so both are moved by
        // the same amount.
        Advance(seconds);
        Engine::Time::BeginFrame(seconds);
    }
};

// The share of the gap closed in one step is frame time * speed / divisor, held at 1. The first
// row gives 0.02 * 3000 / 200 = 0.3, hence 3 of 10 units. The third gives 0.05 * 4000 / 200 = 1,
// the whole gap. With the divisor at 600 the share falls to 0.1, hence 1 unit, and a divisor of 0
// closes the gap at once.
TEST_F(UnitRenderObjectsTest, PositionSmoothingClosesTheShareOfTheGapThatFrameTimeAndSpeedGive) {
    const struct {
        float dt;
        float speed;
        float divisor;
        float moved;  // of a 10-unit gap
    } rows[] = {
        {0.02f, 3000.0f, 200.0f, 3.0f}, {0.02f, 10000.0f, 200.0f, 10.0f}, {0.05f, 4000.0f, 200.0f, 10.0f},
        {0.02f, 0.0f, 200.0f, 0.0f},    {0.02f, 3000.0f, 600.0f, 1.0f},   {0.02f, 3000.0f, 0.0f, 10.0f},
    };
    for (const auto& row : rows) {
        // Set before the step, since the actor under test has to work with this row's divisor.
        UActor::m_SpeedFix = row.divisor;
        UActor actor;
        UnitModel model;
        Place(actor, model.root);
        actor.SetRenderSelfPosition(true);
        actor.SetMoveSpeed(row.speed);
        actor.SetPosition(Vector3{10, 0, 0});  // only stored while the model moves itself
        EXPECT_TRUE(Near(model.root->transform()->position(), {}));
        Frame(row.dt);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {row.moved, 0, 0}, 1e-3f))
            << row.dt << " " << row.speed << " " << row.divisor;
    }
}

/// An actor that moves and turns itself, its model under a holder that may sit under a top object.
struct SmoothedActor {
    SmoothedActor() {
        top = GameObject::Create("top");
        holder = GameObject::Create("holder");  // at the origin, as the game's main object
        model = GameObject::Create("unit");
        model->transform()->SetParent(holder->transform(), false);
        Place(actor, model);
        actor.SetRenderSelfPosition(true);
        actor.SetMoveSpeed(3000.0f);
        // Both values are pushed after placement, so the actor has a target and a facing of its
        // own while the model still stands where it was created.
        actor.SetForward(forward);
        actor.SetPosition(position);
        // Turned away from its facing, so that the turn has work to do before it settles.
        model->transform()->SetRotation(Engine::Quaternion::identity());
    }
    /// The same pushed values and the same poses, with no step taken yet.
    void CopyInto(SmoothedActor& twin) const {
        twin.actor.SetForward(forward);
        twin.actor.SetPosition(position);
        for (auto [from, to] : {std::pair{top, twin.top}, {holder, twin.holder}, {model, twin.model}}) {
            to->transform()->SetLocalPosition(from->transform()->localPosition());
            to->transform()->SetLocalRotation(from->transform()->localRotation());
            to->transform()->SetLocalScale(from->transform()->localScale());
        }
        // The poses are copied as local ones and the parent is set afterwards, in the same way as
        // the row that changes it, so the twin's chain of parents ends up with the same world
        // pose.
        if (holder->transform()->parent() != nullptr)
            twin.holder->transform()->SetParent(twin.top->transform(), false);
    }
    // Bits are compared, not distances: a step that took another path to nearly the same pose must
    // fail. Local poses suffice because CopyInto has made the parents equal.
    bool SamePoseAs(const SmoothedActor& other) const {
        const Engine::Transform* mine = model->transform();
        const Engine::Transform* theirs = other.model->transform();
        return SameBits(mine->localPosition(), theirs->localPosition()) &&
               SameBits(mine->localRotation(), theirs->localRotation());
    }
    UActor actor;
    GameObject* top;
    GameObject* holder;
    GameObject* model;
    // The last values pushed to the actor. A row that pushes a new one must store it here too, as
    // the assignments inside the calls do, or CopyInto would give the twin the old value.
    Vector3 forward{1, 0, 0};
    Vector3 position{4, 0, 4};
};

// A model that has come to rest has nothing to do, and this test guards against it staying at rest
// when it should move. For each row an actor is settled, one thing is changed, and a new actor is
// given the same values and poses. Both then take one step in the same frame and must agree bit
// for bit. Code that makes the step depend on a further input needs a further row here.
TEST_F(UnitRenderObjectsTest, ASettledModelStepsAgainExactlyAsAFreshOneWhenAnythingItReadsChanges) {
    const struct {
        const char* what;
        std::function<void(SmoothedActor&)> change;
        bool work = true;  // the step has something to change
        // The length of the compared step. Only the last row departs from 0.02, to show that a
        // longer frame alone does not disturb a settled model.
        double frame = 0.02;
    } rows[] = {
        {"nothing", [](SmoothedActor&) {}, false},
        {"the model turned from outside",
         [](SmoothedActor& s) { s.model->transform()->SetRotation(Engine::Quaternion::Euler(0, 30, 0)); }},
        {"the model moved from outside", [](SmoothedActor& s) { s.model->transform()->SetPosition({}); }},
        {"the holder turned",
         [](SmoothedActor& s) { s.holder->transform()->SetRotation(Engine::Quaternion::Euler(0, 45, 0)); }},
        {"the holder moved",
         [](SmoothedActor& s) {
             // The model keeps its local pose and is carried off its target in the world, though
             // nothing was pushed to the actor or set on the model itself.
             s.holder->transform()->SetPosition({3, 0, -1});
         }},
        {"the holder scaled",
         [](SmoothedActor& s) {
             // A model settled at about (4, 0, 4) under the holder is carried to about (8, 0, 8)
             // by this scale, so it has to walk back to its target.
             s.holder->transform()->SetLocalScale({2, 2, 2});
         }},
        {"the holder went under a turned top",
         [](SmoothedActor& s) {
             // Changes two things above the model at once: the holder gains a parent, and that
             // parent is already turned, so both position and facing are off.
             s.top->transform()->SetRotation(Engine::Quaternion::Euler(0, 20, 0));
             s.holder->transform()->SetParent(s.top->transform(), false);
         }},
        {"a new facing",
         [](SmoothedActor& s) {
             s.actor.SetForward(s.forward = Vector3{0, 0, -1});
         }},
        {"a new target",
         [](SmoothedActor& s) {
             s.actor.SetPosition(s.position = Vector3{-2, 0, 1});
         }},
        {"a longer frame", [](SmoothedActor&) {}, false, 0.05},
    };
    for (const auto& row : rows) {
        SmoothedActor settled;
        // 600 frames of 0.02 are 12 seconds, enough for the pose to stop changing in its last bit,
        // which the assertions below check with one more step.
        for (int frame = 0; frame < 600; ++frame) {
            Frame(0.02);
            settled.actor.Update();
        }
        const Vector3 position = settled.model->transform()->localPosition();
        const Engine::Quaternion rotation = settled.model->transform()->localRotation();
        Frame(0.02);
        settled.actor.Update();
        ASSERT_TRUE(SameBits(settled.model->transform()->localPosition(), position)) << "settled";
        ASSERT_TRUE(SameBits(settled.model->transform()->localRotation(), rotation)) << "settled";
        // From the identity to a facing along x is a quarter turn, so more than 80 degrees proves
        // that the actor turned rather than never having started.
        EXPECT_GT(Engine::Quaternion::Angle(rotation, Engine::Quaternion::identity()), 80.0f) << "it turned";

        // The change comes before the copy, so that the twin receives the changed poses and values
        // and differs only in having no steps behind it.
        row.change(settled);
        SmoothedActor fresh;
        settled.CopyInto(fresh);
        Frame(row.frame);
        settled.actor.Update();
        fresh.actor.Update();
        EXPECT_TRUE(settled.SamePoseAs(fresh)) << row.what;
        // Equality alone would also hold if both actors stood still, so rows with work to do must
        // leave the settled pose.
        if (row.work) {
            EXPECT_FALSE(SameBits(settled.model->transform()->localRotation(), rotation) &&
                         SameBits(settled.model->transform()->localPosition(), position))
                << row.what << ": the step had work to do";
        }
    }
}

// The position along a dash comes from the real time since StartDash, not from the number of
// updates. The run at three step lengths must therefore give the same points.
TEST_F(UnitRenderObjectsTest, ADashFollowsRealTimeWaitsForItsStartAndAZeroLengthLandsAtOnce) {
    for (const double step : {0.02, 0.05, 0.1}) {
        UActor actor;
        UnitModel model;
        Place(actor, model.root);
        actor.SetMoveType(MoveType::Dash);
        actor.SetDashTotalTime(0.4f);
        actor.SetDashStartPosition(Vector3{0, 0, 0});
        actor.SetDashTargetPosition(Vector3{8, 0, 0});
        // Time that passes before StartDash must not count towards the dash.
        Frame(step);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {})) << "held until StartDash";
        actor.StartDash();
        // Runs frames for 0.2 seconds, four of them at a step of 0.05. The small addend keeps
        // rounding in the sum from adding a frame too many. Only one Update follows, and half of
        // the 0.4 seconds puts the model at 4 of 8 units.
        for (double t = 0.0; t + 1e-9 < 0.2; t += step) Frame(step);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {4, 0, 0}, 1e-3f)) << step;
        Frame(0.2);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {8, 0, 0})) << step;
        // Time well past the end must not carry the model beyond the target.
        Frame(1.0);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {8, 0, 0})) << step;

        // A new dash after a finished one stays put until its own start.
        actor.SetMoveType(MoveType::Dash);
        actor.SetDashStartPosition(Vector3{8, 0, 0});
        actor.SetDashTargetPosition(Vector3{8, 0, 8});
        actor.SetDashTotalTime(0.0f);
        Frame(step);
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {8, 0, 0})) << step;
        actor.StartDash();
        // No frame is run between the start and this step: with a length of zero the end is
        // reached with no time elapsed.
        actor.Update();
        EXPECT_TRUE(Near(model.root->transform()->position(), {8, 0, 8})) << "zero length: at its end";
    }
}

TEST_F(UnitRenderObjectsTest, ATowerBaseFacesAtOnceWhileItsRootTurnsByTheRatePerFrame) {
    UTower tower;
    UnitModel model;
    // Taken before placement, to show that placing the model does not turn the base by itself.
    const Engine::Quaternion baseBefore = model.base->transform()->rotation();
    Place(tower, model.root);
    // No facing yet: the zero base facing leaves the template's.
    EXPECT_NEAR(Engine::Quaternion::Angle(model.base->transform()->rotation(), baseBefore), 0.0f, 1e-3f);
    tower.SetForward(Vector3{1, 0, 0});
    EXPECT_TRUE(Near(model.base->transform()->forward(), {1, 0, 0}, 1e-3f));
    const Engine::Quaternion target = Engine::Quaternion::LookRotation({1, 0, 0});
    Engine::Quaternion expected = Engine::Quaternion::identity();
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.02);
        tower.Update();
        // Repeats the expected step by hand: each update closes 0.08 of what is left of the turn,
        // so the steps shrink as the root nears its facing.
        expected = Engine::Quaternion::Lerp(expected, target, 0.08f);
        EXPECT_NEAR(Engine::Quaternion::Angle(model.root->transform()->rotation(), expected), 0.0f, 0.05f);
    }
    // Three steps cover about 19 of the 90 degrees. The large remainder shows that the root did
    // not jump along with the base.
    EXPECT_GT(Engine::Quaternion::Angle(model.root->transform()->rotation(), target), 30.0f);
    tower.SetForward(Vector3{});  // ignored
    // After 200 updates hardly anything of the turn is left. The root ends on the facing along x,
    // so the zero vector did not replace the stored one.
    for (int frame = 0; frame < 200; ++frame) tower.Update();
    EXPECT_NEAR(Engine::Quaternion::Angle(model.root->transform()->rotation(), target), 0.0f, 0.1f);
}

TEST_F(UnitRenderObjectsTest, WorkersSmoothBothWaysBuildingsNeverTurnAndOnlyWorkersTakeATurnRate) {
    UWorker worker;
    UnitModel workerModel;
    Place(worker, workerModel.root);
    worker.SetRenderSelfPosition(true);
    worker.SetPosition(Vector3{10, 0, 0});
    Frame(0.02);
    worker.Update();
    EXPECT_NEAR(workerModel.root->transform()->position().x, 10.0f * 0.02f / 0.11f, 1e-3f);  // about 18 %
    // At this speed 0.02 * 5.5 / 0.11 is 1, so the next step closes all that is left of the gap.
    worker.SetMoveSpeed(5.5f);
    worker.Update();
    EXPECT_TRUE(Near(workerModel.root->transform()->position(), {10, 0, 0}));

    UActor actor;
    // The actor keeps its rate of 720 whatever is set, while the worker below takes the 100.
    actor.SetAngularSpeed(100);
    EXPECT_EQ(actor.GetAngularSpeed(), 720);
    worker.SetAngularSpeed(100);
    EXPECT_EQ(worker.GetAngularSpeed(), 100);
    worker.SetForward(Vector3{1, 0, 0});  // the entity form turns the model at once
    // Undoes the immediate turn, so that the following update has to start from the identity. Its
    // share is 0.02 * 100 / 180, about 0.011, which is roughly 0.9 of the 90 degrees.
    workerModel.root->transform()->SetRotation(Engine::Quaternion::identity());
    worker.Update();
    const Engine::Quaternion slow = Engine::Quaternion::Lerp(
        Engine::Quaternion::identity(), Engine::Quaternion::LookRotation({1, 0, 0}), 0.02f * 100.0f / 180.0f);
    EXPECT_NEAR(Engine::Quaternion::Angle(workerModel.root->transform()->rotation(), slow), 0.0f, 0.05f);

    UBuilding building;
    UnitModel buildingModel;
    // A facing is pushed once before and once after placement, as the two could take different
    // paths. Neither may turn the model or change what GetForward reports.
    building.SetForward(Vector3{1, 0, 0});
    Place(building, buildingModel.root);
    building.SetForward(Vector3{-1, 0, 0});
    for (int frame = 0; frame < 10; ++frame) building.Update();
    EXPECT_TRUE(Near(buildingModel.root->transform()->forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(building.GetForward(), {0, 0, 1}));
}

TEST_F(UnitRenderObjectsTest, WeaponEffectsBarrelAndNavigationTagBeforeAndAfterPlacement) {
    UTower tower;
    UnitModel model;
    // The effect and tag switches are remembered and applied on placement, but the barrel's facing
    // is not: it has to be pushed again once the model is there.
    tower.ShowWeaponEff(true);
    tower.SetEnableNavTag(true);
    tower.SetPaoTongForward(Vector3{1, 0, 0});
    EXPECT_TRUE(Near(tower.GetWeaponFirePoint(), {}));  // not placed: the position
    Place(tower, model.root);
    EXPECT_TRUE(model.glowA->activeSelf());
    EXPECT_TRUE(model.glowB->activeSelf());
    EXPECT_TRUE(model.navTag->activeSelf());
    EXPECT_TRUE(Near(model.barrel->transform()->forward(), {0, 0, 1}));  // stored only before placement
    tower.SetPaoTongForward(Vector3{1, 0, 0});
    EXPECT_TRUE(Near(model.barrel->transform()->forward(), {1, 0, 0}, 1e-3f));
    tower.ShowWeaponEff(false);
    EXPECT_FALSE(model.glowA->activeSelf());
    tower.SetEnableNavTag(false);
    EXPECT_FALSE(model.navTag->activeSelf());
    EXPECT_TRUE(Near(tower.GetWeaponFirePoint(), {0, 2, 0}));
    EXPECT_TRUE(Near(tower.GetHitPoint(), {0, 1, 0}));
    // No id was given to the tower, so its agent stays at 0. The actor below gets its id before
    // placement and must pass it on to the agent.
    EXPECT_EQ(model.agent->m_Id, 0);

    UActor actor;
    actor.SetId(12);
    UnitModel actorModel;
    actor.ShowWeaponEff(true);
    actor.SetForward(Vector3{0, 0, -1});
    Place(actor, actorModel.root);
    EXPECT_EQ(actorModel.agent->m_Id, 12);
    EXPECT_TRUE(actorModel.glowB->activeSelf());
    actor.SetForward(Vector3{0, 0, -1});  // placed: the root turns and the base keeps the base facing
    EXPECT_TRUE(Near(actorModel.root->transform()->forward(), {0, 0, -1}, 1e-3f));
    // The base is a child of the root and would turn with it; it has to be set back to its own
    // facing, which only SetBaseForward changes.
    EXPECT_TRUE(Near(actorModel.base->transform()->forward(), {0, 0, 1}, 1e-3f));
    actor.SetBaseForward(Vector3{1, 0, 0});
    EXPECT_TRUE(Near(actorModel.base->transform()->forward(), {1, 0, 0}, 1e-3f));
    EXPECT_EQ(actor.GetEntitySlotConfig(ZEL::EntitySlotType::HudSlot), nullptr);
    EXPECT_NE(actor.GetEntitySlotConfig(ZEL::EntitySlotType::FireSlot), nullptr);
}

TEST_F(UnitRenderObjectsTest, AnItemFiresTheLastTriggerNameOncePerQueuedCall) {
    UItem item;
    GameObject* model = GameObject::Create("item");
    // The animator sits on a child, so the item has to search below the model's root for it.
    GameObject* look = GameObject::Create("look");
    look->transform()->SetParent(model->transform(), false);
    auto* animator = look->AddComponent<Engine::Animator>();
    item.SwitchShow("gold");
    // Two calls are now queued, and each reads the name when it runs, not when it was queued. Both
    // therefore fire "silver", and "gold" is never fired at this stage.
    item.SwitchShow("silver");
    Place(item, model);
    EXPECT_EQ(animator->triggers(), (std::vector<std::string>{"silver", "silver"}));
    // With the model in place the trigger fires at once, as the third in the list.
    item.SwitchShow("gold");
    EXPECT_EQ(animator->triggers().back(), "gold");
    EXPECT_EQ(animator->triggers().size(), 3u);

    // A model with no animator must be accepted; the name is still kept and can be read back.
    UItem bare;
    bare.SwitchShow("gold");
    Place(bare, GameObject::Create("bare"));
    EXPECT_EQ(bare.GetAnimationCond(), "gold");
}

}  // namespace
