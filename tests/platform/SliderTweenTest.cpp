/*
 * Checks that a tween moves a slider evenly over frame time, comes to rest at its end value and
 * can be played again. Durations are given as multiples of kFrame, so expected values follow from
 * counting frames. The order in which objects are made matters: components on the driver update
 * before the tween does.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SliderTween.h"

namespace EngineTest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SliderTweenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        driver = Engine::GameObject::Create("driver");
        Engine::GameObject* object = Engine::GameObject::Create("bar");
        slider = object->AddComponent<Engine::Slider>();
        slider->maxValue = 100.0f;
        tween = object->AddComponent<Engine::SliderTween>();
        runtime.RunFrames(1);  // the first frame has no frame time
    }
    /// Made before the tween's object, so its components update before the tween does.
    Engine::GameObject* driver = nullptr;
    Engine::Slider* slider = nullptr;
    Engine::SliderTween* tween = nullptr;
};

/// Starts the tween from its own Update in a chosen frame.
class Replayer final : public Engine::Component {
public:
    Engine::SliderTween* tween = nullptr;
    int framesLeft = 0;
    void Update() override {
        // Counts on below zero after firing, so the tween is started once only.
        if (--framesLeft == 0)
            tween->PlayForward(0.0f, 100.0f, 10.0f * kFrame);
    }
};

TEST_F(SliderTweenTest, ATweenAtRestMovesAgainWhenReplayed) {
    tween->PlayForward(0.0f, 100.0f, 30.0f * kFrame);
    // 15 of 30 frames cover half the way, which gives 50.
    runtime.RunFrames(15);
    EXPECT_NEAR(slider->value(), 50.0f, 1e-3f);
    runtime.RunFrames(15);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    EXPECT_FALSE(tween->IsPlaying());
    // A long rest, to show that an idle tween can still be restarted.
    runtime.RunFrames(60);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    tween->PlayForward(100.0f, 0.0f, 10.0f * kFrame);
    EXPECT_TRUE(tween->IsPlaying());
    // 4 of 10 frames from 100 down to 0 leave 60.
    runtime.RunFrames(4);
    EXPECT_NEAR(slider->value(), 60.0f, 1e-3f);
    runtime.RunFrames(6);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(tween->IsPlaying());
    tween->PlayForward(0.0f, 70.0f, 0.0f);  // no time: at once, nothing left to run
    EXPECT_FLOAT_EQ(slider->value(), 70.0f);
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(slider->value(), 70.0f);
}

TEST_F(SliderTweenTest, AReplayEarlierInTheUpdatePassMovesTheSliderInThatFrame) {
    auto* replayer = driver->AddComponent<Replayer>();
    replayer->tween = tween;
    replayer->framesLeft = 5;
    runtime.RunFrames(4);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // The replayer fires in this fifth frame and the tween, updating later in the same pass,
    // already takes its first step: 100 / 10 = 10. Nine more frames finish it.
    runtime.RunFrames(1);
    EXPECT_NEAR(slider->value(), 10.0f, 1e-3f);
    runtime.RunFrames(9);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
}

}  // namespace
}  // namespace EngineTest
