// The module draws from the battle's generator and runs the fixed-point geometry tests.
#include <gtest/gtest.h>

#include "app/bindings/SimulationBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

namespace {

// Compares the Lua view of the random generator and the geometry tests with values known from C++
// or worked out by hand. The generator is static and shared by both sides, so a draw from either
// one moves the same sequence and seeding rewinds it. Points cross as plain Lua lists of integers,
// and results come back as text.
class SimulationBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { SimulationBindings::Register(domain); }
    Script::LuaDomain domain;
};

TEST_F(SimulationBindingsTest, DrawsFollowTheBattleSequence) {
    // Seeding with 77 here and again in Lua starts both sides from the same state. The draws must
    // keep the same order, plain first and ranged second, because each one advances the sequence.
    BattleDll::ZRandom::Seed(int32_t{77});
    const uint32_t first = BattleDll::ZRandom::Random();
    const int32_t ranged = BattleDll::ZRandom::Random(1, 6);
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "BattleDll.ZRandom.Seed(77) "
                                       "return BattleDll.ZRandom.Random() .. ',' .. "
                                       "BattleDll.ZRandom.RandomBetween(1, 6)"),
              std::to_string(first) + "," + std::to_string(ranged));
}

TEST_F(SimulationBindingsTest, GeometryTestsTakePointsAsMillimetreLists) {
    // With legs of 1000 on x and z, a point is inside while x + z stays within 1000: here 100 +
    // 100 = 200.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "return BattleDll.VGeometry.PointInTriangle("
                                       "{100, 0, 100}, {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000})"),
              "true");
    // 900 + 900 = 1800 lies beyond the long side, although each coordinate alone is within 1000.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "return BattleDll.VGeometry.PointInTriangle("
                                       "{900, 0, 900}, {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000})"),
              "false");
    // The result is twice the triangle's area: 10 * 10 = 100 for an area of 50.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return BattleDll.VGeometry.TriArea2D(0, 0, 10, 0, 0, 10)"),
              "100");
    // The segment at height 5 runs from -10 to 20 and so passes through (5, 5), between the two
    // corners.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "return BattleDll.VGeometry.checkOverlapSegment("
                                       "{-10, 5}, {20, 5}, {0, 0}, {10, 10})"),
              "true");
    // The form with a number before the last two points: height 15 is 5 above the top value 10,
    // more than the 4 given.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "return BattleDll.VGeometry.checkOverlapSegment("
                                       "{-10, 15}, {20, 15}, 4, {0, 0}, {10, 10})"),
              "false");
    // The segment lies in the triangle's own plane, y = 0, so there is no single crossing point
    // and the answer is nil.
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain,
                                 "return BattleDll.VGeometry.IntersectSegmentTriangle("
                                 "{100, 0, 100}, {100, 0, 200}, {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000})"),
        "nil");
}

TEST_F(SimulationBindingsTest, APointMustHaveItsComponents) {
    Engine::LogCapture log;
    // A list of two numbers cannot become a VInt3. The call still answers false rather than nil,
    // so the log is what tells a refused point from one outside the triangle.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "return BattleDll.VGeometry.PointInTriangle("
                                       "{1, 2}, {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000})"),
              "false");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "BattleDll.VGeometry.PointInTriangle: argument 1 must be VInt3, not a list"));
}

}  // namespace
