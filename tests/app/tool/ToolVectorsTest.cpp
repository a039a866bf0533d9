/*
 * Covers the Tool helpers that compare, convert, parse, read and rotate vectors. Most of them turn
 * plain numbers into a Vector3 or back, so each expected value follows from a short calculation.
 * Rotation results are checked with ExpectNear because sines and cosines bring small rounding
 * errors.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "platform/core/Debug.h"

using Engine::Vector3;
using GameDll::Tool;

namespace {

TEST(ToolVectors, ComparisonsAndDistances) {
    // The tolerance applies to each axis by itself, so two axes may be off by 0.001 at once.
    EXPECT_TRUE(Tool::IsEqual(Vector3{1, 2, 3}, Vector3{1.001f, 2, 2.999f}));
    EXPECT_FALSE(Tool::IsEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3.0011f}));
    EXPECT_TRUE(Tool::IsEqualZero(Vector3{0.001f, -0.001f, 0}));
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr({3, 4, 0}, {0, 0, 0}), 25.0f);
    // The limit is inclusive: the distance is exactly 5, and 4.99 already fails.
    EXPECT_TRUE(Tool::NoGreaterThan({3, 4, 0}, {0, 0, 0}, 5));
    EXPECT_FALSE(Tool::NoGreaterThan({3, 4, 0}, {0, 0, 0}, 4.99f));
    // The radii are taken off the distance between the centres. Here 3 - 2 - 2 is -1, and
    // overlapping bounds give 0 and not a negative distance; below, 3 - 1 - 0.5 is 1.5.
    EXPECT_FLOAT_EQ(Tool::DistanceWithBound({0, 0, 0}, 2, {3, 0, 0}, 2), 0.0f);
    EXPECT_FLOAT_EQ(Tool::DistanceWithBound({0, 0, 0}, 1, {3, 0, 0}, 0.5f), 1.5f);
    EXPECT_EQ(Tool::GetMaxVector3(), (Vector3{10000, 10000, 10000}));
}

struct VInt3Case {
    Vector3 input;
    VInt3 expected;
};

class Convert2VInt3Table : public ::testing::TestWithParam<VInt3Case> {};

TEST_P(Convert2VInt3Table, TruncatesTowardZero) {
    const VInt3 value = Tool::Convert2VInt3(GetParam().input);
    EXPECT_EQ(value.x, GetParam().expected.x);
    EXPECT_EQ(value.y, GetParam().expected.y);
    EXPECT_EQ(value.z, GetParam().expected.z);
}

// Each axis is multiplied by 1000 and cut: 1234.5 becomes 1234 and -0.9 becomes 0.
INSTANTIATE_TEST_SUITE_P(Table, Convert2VInt3Table,
                         ::testing::Values(VInt3Case{{0.0015f, -0.0015f, 2.5f}, {1, -1, 2500}},
                                           VInt3Case{{1.2345f, -0.0009f, 2.0f}, {1234, 0, 2000}},
                                           VInt3Case{{-1.5f, 0, 0}, {-1500, 0, 0}}));

// A wrong number of items gives the zero vector without a log line. A bad item gives the same
// vector, but the float parser logs it first.
TEST(ToolVectors, ParseVector3NeedsExactlyThreeNumbers) {
    Engine::LogCapture capture;
    EXPECT_EQ(Tool::ParseVector3("1;2;3"), (Vector3{1, 2, 3}));
    EXPECT_EQ(Tool::ParseVector3("1;2"), Vector3::zero());
    EXPECT_EQ(Tool::ParseVector3("1;2;3;4"), Vector3::zero());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(Tool::ParseVector3("1;x;3"), Vector3::zero());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "ParseFloats error,datas[i] is not a float number"), 1);
}

// The length 16 has to be passed because the data contains zero bytes, at which a plain C string
// would end.
TEST(ToolVectors, ReadsLittleEndianFloatsInOrder) {
    // 1.0f, 2.0f, -0.5f, 0.25f
    const std::string bytes("\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x00\xBF\x00\x00\x80\x3E", 16);
    std::istringstream reader(bytes);
    EXPECT_EQ(Tool::ReadVector3(reader), (Vector3{1.0f, 2.0f, -0.5f}));
    // The first read has used up 12 bytes, so the quaternion gets a fresh stream. Its w comes
    // last, after x, y and z.
    std::istringstream again(bytes);
    const Engine::Quaternion q = Tool::ReadQuaternion(again);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 2.0f);
    EXPECT_EQ(q.z, -0.5f);
    EXPECT_EQ(q.w, 0.25f);
}

TEST(ToolVectors, RotationsAboutTheVerticalAxis) {
    AppTest::ExpectNear(Tool::ConvertToRelatedCoord(90, 0, 1), {1, 0, 0});
    AppTest::ExpectNear(Tool::ConvertToRelatedCoord(0, 1, 2), {1, 0, 2});
    // The offset from the pivot is (1, 0, 0). A quarter turn about y makes it (0, 0, -1), and
    // adding the pivot (1, 0, 1) gives (1, 0, 0).
    AppTest::ExpectNear(Tool::RotatePointAroundPivot({2, 0, 1}, {1, 0, 1}, {0, 90, 0}), {1, 0, 0});
    AppTest::ExpectNear(Tool::Convert2Vector3(1500, -250, 0), {1.5f, -0.25f, 0});
}

}  // namespace
