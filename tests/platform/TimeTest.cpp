/*
 * Steps the frame clock by hand: the first BeginFrame gives no elapsed time, the next adds what
 * the manual clock moved, and an explicit step is added as given, 0.016 + 0.5 = 0.516.
 */
#include <gtest/gtest.h>

#include "platform/time/Time.h"

using Engine::ManualClock;
using Engine::Time;

TEST(Time, FrameTimeFollowsTheManualClockFromTheSecondFrame) {
    Time::Reset();
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    Time::BeginFrame();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    clock->Advance(0.016);
    Time::BeginFrame();
    EXPECT_NEAR(Time::deltaTime(), 0.016f, 1e-6);
    EXPECT_NEAR(Time::time(), 0.016f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.016f, 1e-6);
    Time::BeginFrame(0.5);
    EXPECT_NEAR(Time::time(), 0.516f, 1e-6);
    Time::Reset();
}
