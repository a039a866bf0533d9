// The module reaches the sound player by sound ids and the running battle's camera by entity ids.
#include <gtest/gtest.h>

#include "app/bindings/AudioBindings.h"
#include "app/bindings/CameraBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "platform/core/Debug.h"
#include "presentation/AudioManager.h"
#include "presentation/MoveCamera.h"

namespace {

// Each test gets a fresh Lua domain, but the audio manager singleton and the static ShowGridClick
// flag outlive it. TearDown therefore puts both back, so that a switch turned on by one test
// cannot change the answers of the next.
class AudioCameraBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioBindings::Register(domain);
        CameraBindings::Register(domain);
    }
    void TearDown() override {
        GameDll::AudioManager::GetInstance()->Reset();
        BattleDll::MoveCamera::ShowGridClick = false;
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    Script::LuaDomain domain;
};

TEST_F(AudioCameraBindingsTest, SwitchesCrossAndAPlayWithoutRowAnswersNoSound) {
    Lua("GameDll.AudioManager.SetStopNewAudio(true)");
    EXPECT_TRUE(GameDll::AudioManager::GetInstance()->m_StopNewAudio);
    EXPECT_EQ(Lua("return GameDll.AudioManager.GetStopNewAudio()"), "true");
    // The stop switch is still on here, so the play answers 0, the value that stands for no sound.
    // The switch goes off again before the 3D play, so that its 0 comes from the failed row lookup
    // and not from the switch.
    EXPECT_EQ(Lua("return GameDll.AudioManager.Play2D(1, 0)"), "0");
    Lua("GameDll.AudioManager.SetStopNewAudio(false)");
    // Capture starts just before the play whose id has no row, and the logged message must carry
    // that same id, 424242.
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return GameDll.AudioManager.Play3D(424242, {1, 2, 3}, 0)"), "0");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "音效没有找到，id：424242"));
    Lua("GameDll.AudioManager.StopAudio(99)");  // an unknown sound id does nothing
    Lua("BattleDll.MoveCamera.SetShowGridClick(true)");
    EXPECT_TRUE(BattleDll::MoveCamera::ShowGridClick);
}

TEST_F(AudioCameraBindingsTest, CameraOperationsWithoutARunningBattleDoNothing) {
    // The whole chain runs in one chunk, so an error raised by any call would replace the expected
    // answer. The position comes back as a list of three floats: their sum prints as 0.0, where
    // integers would print 0.
    EXPECT_EQ(Lua("BattleDll.ICamera.SetEnableZoom(true) BattleDll.ICamera.SetTarget(5) "
                  "BattleDll.ICamera.SetViewPosition({1, 0, 1}, true) BattleDll.ICamera.Destroy() "
                  "local p = BattleDll.ICamera.GetViewPosition() return p[1] + p[2] + p[3]"),
              "0.0");
}

// A nil target is accepted and read back as nil, and Update still runs on the camera without a
// rig. The rotation is a single-precision -54.1 widened to a Lua number, which prints with 14
// significant digits as -54.099998474121, so the expected text depends on the value being stored
// as a float.
TEST_F(AudioCameraBindingsTest, TheModuleMakesAndDrivesItsOwnFollowCameraAndAbsentTargetsAreLogged) {
    // No rig in this scene: the camera is made and driven, and stays inert.
    EXPECT_EQ(
        Lua("local c = BattleDll.FollowCamera.New() BattleDll.FollowCamera.Init(c) "
            "BattleDll.FollowCamera.SetOffsetScale(c, 2) BattleDll.FollowCamera.SetEnableLookAt(c, false) "
            "BattleDll.FollowCamera.SetTarget(c, nil) BattleDll.FollowCamera.Update(c) "
            "return tostring(BattleDll.FollowCamera.GetTarget(c)) .. ' ' .. "
            "BattleDll.FollowCamera.GetYRot(c) .. ' ' .. "
            "tostring(BattleDll.FollowCamera.GetCurrentCamera(c))"),
        "nil -54.099998474121 nil");
    Engine::LogCapture log;
    Lua("BattleDll.FollowCamera.Update(nil) ZEL.WanderMap.StartWander(nil, function() end) "
        "ZEL.WanderMap.JumpWander(nil)");
    // Comparing the full list pins both order and number: each nil call logs one error, and the
    // chunk carries on to the next call instead of stopping at the first.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"BattleDll.FollowCamera.Update: the camera is required",
                                        "ZEL.WanderMap.StartWander: the component is required",
                                        "ZEL.WanderMap.JumpWander: the component is required"}));
}

}  // namespace
