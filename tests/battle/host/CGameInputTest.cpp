/*
 * Drives the static input reader with a virtual stick, keys, a camera yaw and a hand-moved clock,
 * and checks which commands come out. In network mode hooks catch the calls to the command sender
 * and turn each into a line of text. In local mode the real sender runs, and the tests look at the
 * hero's state, its casts and the next local frame. Reader, input and hooks are process-wide, so
 * the fixture resets them before or after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFixture.h"
#include "app/hotfix/SlotRegistry.h"
#include "battle/host/CGameInput.h"
#include "battle/host/FrameManager.h"
#include "battle/host/LocalServer.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace {

using namespace BattleDll;
using HostTest::CommandBattle;

// The hook is looked up by this exact text, which includes the parameter types, so a change of the
// method's signature needs a change here.
constexpr const char* kMoveSlot =
    "__BattleDll_InputEventSender__OnInputMove_System_Int32_System_Int32_System_Int32_System_Void__Delegate";
constexpr const char* kStopSlot =
    "__BattleDll_InputEventSender__OnInputStopMove_System_Int32_System_Void__Delegate";
constexpr const char* kKeySlot =
    "__BattleDll_InputEventSender__OnSkillKeyInput_System_Int32_System_Int32_System_Int32_System_Void__"
    "Delegate";

// The reader against the fixture match: a movement stick, a clock started a second in, input on.
class CGameInputTest : public ::testing::Test {
protected:
    // The reader and the input are reset first because an earlier test may have left a stick or
    // keys behind. Only the network mode is hooked, since the offline tests need the sender's real
    // effect.
    explicit CGameInputTest(ServerMode mode = ServerMode::Net) : battle(mode) {
        CGameInput::Reset();
        Engine::Input::Reset();
        stick = Engine::GameObject::Create("stick")->AddComponent<Engine::VirtualJoystick>();
        CGameInput::SetJoystick(stick);
        battle.env.AdvanceFrame(1000);
        CGameInput::SetEnableInput(true);
        if (mode == ServerMode::Net)
            RecordSender();
    }
    // The hooks hold a pointer to this fixture, so they must be cleared before it is gone; a later
    // send would otherwise write into a dead object.
    ~CGameInputTest() override {
        HotFix::SlotRegistry::Clear(kMoveSlot);
        HotFix::SlotRegistry::Clear(kStopSlot);
        HotFix::SlotRegistry::Clear(kKeySlot);
        CGameInput::Reset();
        Engine::Input::Reset();
    }
    // What the command sender was asked to send, one line per command.
    void RecordSender() {
        // The outer function binds the name of the command, the inner one is the hook. It joins
        // the arguments with spaces, so a move of (1000, 0) for unit 1 reads "move 1000 0 1".
        auto record = [this](const char* kind) {
            return [this, kind](const Variant&, const VariantArray& args) {
                std::string line = kind;
                for (const Variant& arg : args) {
                    line += ' ';
                    line += std::to_string(arg.AsInt());
                }
                sent.push_back(line);
                return Variant{};
            };
        };
        ASSERT_TRUE(HotFix::SlotRegistry::Set(kMoveSlot, record("move")));
        ASSERT_TRUE(HotFix::SlotRegistry::Set(kStopSlot, record("stop")));
        ASSERT_TRUE(HotFix::SlotRegistry::Set(kKeySlot, record("key")));
    }
    // One engine frame of `ms`, then the reader's read.
    void Frame(double ms) {
        battle.env.AdvanceFrame(ms);
        CGameInput::Update();
    }
    // Empties the list as it returns it, so each check sees only the commands sent since the last
    // one.
    std::vector<std::string> Take() { return std::exchange(sent, {}); }

    CommandBattle battle;
    Engine::VirtualJoystick* stick = nullptr;
    std::vector<std::string> sent;
};

TEST_F(CGameInputTest, DisabledInputProducesNothing) {
    CGameInput::SetEnableInput(false);
    stick->Drag(1.0f, 0.0f);
    Frame(20);
    stick->PointerUp();
    Frame(20);
    EXPECT_TRUE(sent.empty());
}

// The first move goes out at time 0. At 60 and 110 ms it is too early, and at 130 ms the 120 ms
// have passed, so the same move is sent again although the stick has not changed.
TEST_F(CGameInputTest, AnIdleUnitGetsAMoveAtOnceThenAtMostEvery120Milliseconds) {
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    EXPECT_EQ(Take(), std::vector<std::string>{"move 1000 0 1"});
    Frame(60);
    Frame(50);
    EXPECT_TRUE(sent.empty());
    Frame(20);
    EXPECT_EQ(Take(), std::vector<std::string>{"move 1000 0 1"});
}

// The stick is released before another frame passes. The stop still follows the move, and a
// further frame with the stick at rest does not repeat it.
TEST_F(CGameInputTest, AQuickFlickEndsInAStop) {
    stick->Drag(0.0f, 1.0f);
    CGameInput::Update();
    stick->PointerUp();
    Frame(16);
    EXPECT_EQ(Take(), (std::vector<std::string>{"move 0 1000 1", "stop 1"}));
    Frame(16);
    EXPECT_TRUE(sent.empty());
}

// A new direction waits until it has settled: nothing is sent at 100 ms, and it goes out at 200
// ms. A drag to (0.04, 0.98) differs from the recorded (0, 1) by 0.04 and 0.02, both under 0.05,
// so even 500 ms later nothing is sent.
TEST_F(CGameInputTest, AMovingUnitGetsOneMovePer400MillisecondsAndTheSettledChange) {
    battle.hero->Move(1000, 0);
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    EXPECT_EQ(Take(), std::vector<std::string>{"move 1000 0 1"});
    stick->Drag(0.0f, 1.0f);
    Frame(100);
    EXPECT_TRUE(sent.empty());  // the change waits
    Frame(100);
    EXPECT_EQ(Take(), std::vector<std::string>{"move 0 1000 1"});  // settled: sent
    stick->Drag(0.04f, 0.98f);
    Frame(500);
    EXPECT_TRUE(sent.empty());  // within 0.05 of the recorded values
    stick->Drag(1.0f, 0.0f);
    Frame(500);
    EXPECT_EQ(Take(), std::vector<std::string>{"move 1000 0 1"});
    stick->PointerUp();
    Frame(16);
    Frame(16);
    EXPECT_EQ(Take(), std::vector<std::string>{"stop 1"});
}

TEST_F(CGameInputTest, AUnitHeldByASkillThatMayNotBreakGetsNothing) {
    battle.hero->StartSkill(1);
    battle.hero->Skill(1)->breakable = false;
    stick->Drag(1.0f, 0.0f);
    Frame(16);
    // The 500 ms are longer than either sending interval, so the silence comes from the skill and
    // not from the timing.
    Frame(500);
    EXPECT_TRUE(sent.empty());
}

TEST_F(CGameInputTest, DisablingAfterAMoveSendsOneStop) {
    battle.hero->Move(1000, 0);
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    // Throws away the move, so that only what the disabling sends is left to compare. The second
    // disabling must add nothing.
    Take();
    CGameInput::SetEnableInput(false);
    CGameInput::SetEnableInput(false);
    EXPECT_EQ(Take(), std::vector<std::string>{"stop 1"});
}

// With a yaw of 90 degrees, stick forward (0, 1) becomes the world direction (1000, 0). The sine
// and cosine are floats, so the sent value may come out as 999. Without a yaw there is no camera
// to turn by, and no move is sent.
TEST_F(CGameInputTest, TheMoveIsTurnedByTheCameraYaw) {
    battle.camera->yaw = 90.0f;
    stick->Drag(0.0f, 1.0f);
    CGameInput::Update();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0] == "move 1000 0 1" || sent[0] == "move 999 0 1") << sent[0];
    EXPECT_EQ(CGameInput::GetJoyStickDir(), VInt3(1000, 0, 0));
    battle.camera->yaw.reset();
    stick->Drag(1.0f, 0.0f);
    Frame(200);
    EXPECT_EQ(sent.size(), 1u);  // no camera: nothing is sent
}

// Both keys are released at once, and L wins with slot 2, which is why a skill is registered there
// first. The line reads slot 2, caster 1, target 2.
TEST_F(CGameInputTest, KeysCastTheHighestReleasedSlotAtTheNearestAttackableEnemy) {
    battle.hero->skills.RegisterSkill(std::make_unique<HostTest::CommandSkill>(6000, 0), battle.hero, 2);
    Engine::Input::SetKey(Engine::KeyCode::J, false, true);
    Engine::Input::SetKey(Engine::KeyCode::L, false, true);
    CGameInput::SkillKeyInput();
    EXPECT_EQ(Take(), std::vector<std::string>{"key 2 1 2"});
    EXPECT_EQ(battle.castFinished, std::vector<int32_t>{1});
}

// The hero's current target, the well, is used as it is. With no target and the enemy moved far
// off, the command still goes out, carrying kNoTargetId. The empty slot 4 sends no command, yet
// the cast notice is raised a third time.
TEST_F(CGameInputTest, AKeyCastPrefersTheCurrentTargetAndElseFindsNone) {
    battle.hero->SetDefender(battle.well);
    CGameInput::OnUseSkill(1);
    battle.hero->SetDefender(nullptr);
    battle.enemy->SetPosition(VInt3(9500, 0, 9500));
    CGameInput::OnUseSkill(1);
    CGameInput::OnUseSkill(4);  // no skill in that slot: only the notice
    EXPECT_EQ(Take(), (std::vector<std::string>{"key 1 1 " + std::to_string(battle.well->GetId()),
                                                "key 1 1 " + std::to_string(kNoTargetId)}));
    EXPECT_EQ(battle.castFinished, (std::vector<int32_t>{1, 1, 1}));
}

// The default scale is 0.1: a drag of 0.5 reads 0.05 and one of -0.25 reads -0.025. With the scale
// at 1 the raw -0.25 comes through. "Mouse X" and "Horizontal" name the same axis.
TEST_F(CGameInputTest, CameraAxesAreScaledAndZeroWithoutACameraStick) {
    EXPECT_EQ(CGameInput::GetCameraAxisValue("Vertical"), 0.0f);
    auto* camera = Engine::GameObject::Create("camera stick")->AddComponent<Engine::VirtualJoystick>();
    CGameInput::SetCameraJoystick(camera);
    camera->Drag(0.5f, -0.25f);
    EXPECT_FLOAT_EQ(CGameInput::GetCameraAxisValue("Mouse X"), 0.05f);
    EXPECT_FLOAT_EQ(CGameInput::GetCameraAxisValue("Horizontal"), 0.05f);
    EXPECT_FLOAT_EQ(CGameInput::GetCameraAxisValue("Vertical"), -0.025f);
    CGameInput::SetCameraAxisValueScale(1.0f);
    EXPECT_FLOAT_EQ(CGameInput::GetCameraAxisValue("Mouse Y"), -0.25f);
}

class OfflineInputTest : public CGameInputTest {
protected:
    OfflineInputTest() : CGameInputTest(ServerMode::Local_InputEvent) {}
    // The commands of the next local frame.
    std::vector<int32_t> FrameTypes() {
        // 41 ms is just over one 40 ms tick, enough for the local server to have a frame ready. No
        // frame and a frame without commands both give an empty list.
        battle.env.AdvanceFrame(41);
        BattleManager::GetLocalServer()->Update();
        FramePtr frame = BattleManager::GetFrameManager()->LockFrameTurn();
        std::vector<int32_t> types;
        if (frame)
            for (const auto& command : frame->m_CmdList) types.push_back(command->m_type);
        return types;
    }
};

// The state is checked right after the read, before a local frame is taken, so the commands must
// have acted directly. The empty frame at the end shows that they were not queued as well.
TEST_F(OfflineInputTest, MovesStopsAndCastsActAtOnceAndStayOutOfFrames) {
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    EXPECT_EQ(battle.hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Move);
    stick->PointerUp();
    Frame(16);
    EXPECT_EQ(battle.hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    CGameInput::OnUseSkill(0, VInt3(0, 0, 1000));
    ASSERT_EQ(battle.hero->casts.size(), 1u);
    EXPECT_EQ(battle.hero->casts[0].direction, VInt3(0, 0, 1000));
    EXPECT_TRUE(FrameTypes().empty());
}

// With recording on, the same input leaves the hero idle and without casts, because the commands
// wait in the next local frame. They come out in the order they were made, and a cast by direction
// has another type than a cast by key.
TEST_F(OfflineInputTest, WhileRecordingTheyGoThroughTheLocalFrameSource) {
    battle.camera->record = true;
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    stick->PointerUp();
    CGameInput::Update();
    CGameInput::OnUseSkill(0, VInt3(0, 0, 1000));
    CGameInput::OnUseSkill(1);
    EXPECT_EQ(battle.hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_TRUE(battle.hero->casts.empty());
    EXPECT_EQ(FrameTypes(), (std::vector<int32_t>{emInputEvent_Move, emInputEvent_StopMove,
                                                  emInputEvent_UseJoystickSkill, emInputEvent_UseKeySkill}));
}

// During a replay input takes neither path: the hero does not react and the local frame holds no
// command, so a player cannot disturb the recorded match.
TEST_F(OfflineInputTest, DuringAReplayNothingReachesTheBattle) {
    battle.camera->replay = true;
    stick->Drag(1.0f, 0.0f);
    CGameInput::Update();
    CGameInput::OnUseSkill(0, VInt3(0, 0, 1000));
    EXPECT_EQ(battle.hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_TRUE(battle.hero->casts.empty());
    EXPECT_TRUE(FrameTypes().empty());
}

}  // namespace
