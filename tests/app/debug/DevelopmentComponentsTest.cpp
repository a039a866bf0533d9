/*
 * Exercises development helpers: a tower's fire point, a one-time profiling load, a method that
 * can be replaced through a slot, and integer maths shown on scene objects. Positions, scales and
 * rotations in the integer types count thousandths, so expected values are 1000 times the scene's.
 * Components are driven by running frames, while the tower and the injected method are called
 * directly.
 */
#include <gtest/gtest.h>

#include "app/debug/DevelopmentComponents.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/tool/SceneFixture.h"
#include "fixmath/IntMath.h"

namespace {

class DevelopmentComponentsTest : public AppTest::SceneFixture {
protected:
    void TearDown() override {
        // Slots are static and the replacement below refers to a local variable of its test, so it
        // must be gone before another test can call it.
        HotFix::SlotRegistry::ClearAll();
        SceneFixture::TearDown();
    }
};

TEST_F(DevelopmentComponentsTest, TowerFirePointSitsAboveAndAheadOfTheTower) {
    ::Test::Tower tower;
    tower.init();
    const VInt3 fire = tower.m_FirePoint.position();
    EXPECT_EQ(fire.x, 0);
    EXPECT_EQ(fire.y, 2000);
    EXPECT_EQ(fire.z, 7000);
    const VInt3 initial = tower.m_InitFirePoint.position();
    // The starting fire point is at 4000, so the final one lies 3000 further along z.
    EXPECT_EQ(initial.z, 4000);
    EXPECT_EQ(tower.m_FirePointGo->name(), "m_FirePointGo");
}

TEST_F(DevelopmentComponentsTest, ProfilingLoadRunsOnce) {
    auto* profile = Make("profile")->AddComponent<TestProfile>();
    profile->m_TestOnce = true;
    // The flag is a request that the component clears when it has run, so after two frames it must
    // be down.
    runtime.RunFrames(2);
    EXPECT_FALSE(profile->m_TestOnce);
}

TEST_F(DevelopmentComponentsTest, DefaultArgumentReachesAReplacement) {
    Variant seen = Variant("unset");
    // The slot is looked up by this string, which spells out the class, the method and its types,
    // so it has to match exactly.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(
        "__GameDll_TestInject__TestDefaultParam_System_String_System_Void__Delegate",
        [&](const Variant&, const VariantArray& arguments) {
            seen = arguments.at(0);
            return Variant{};
        }));
    GameDll::TestInject inject;
    inject.TestDefaultParam();
    // The variable began as a text, so a null here shows that the replacement did run and was
    // handed an absent argument.
    EXPECT_TRUE(seen.IsNull());
    inject.TestDefaultParam(std::string("x"));
    EXPECT_EQ(seen.AsString(), "x");
}

}  // namespace

namespace {

class TestIntMathTest : public AppTest::SceneFixture {};

TEST_F(TestIntMathTest, QuarterTurnChainAndTheCubesRotation) {
    const VInt3 leaf = ::Test::TestIntMath::test0();
    // A quarter turn in table trigonometry is a few thousandths short of exact.
    EXPECT_NEAR(leaf.x, 4000, 20);
    EXPECT_NEAR(leaf.y, 5000, 20);
    EXPECT_NEAR(leaf.z, -1000, 20);
    auto* component = Make("math")->AddComponent<::Test::TestIntMath>();
    runtime.RunFrames(1);
    // The test never assigns the cube; the component must have supplied it by the end of its first
    // frame.
    ASSERT_NE(component->m_Cube, nullptr);
    // The fixed-point w, x, y, z land on the engine's x, y, z, w in thousandths.
    const BattleDll::VQuaternion expected = IntMath::GetQuaternion(VInt3(1000, 1000, 1000).normalized());
    Engine::Quaternion shown;
    shown.x = expected.x * 0.001f;
    shown.y = expected.y * 0.001f;
    shown.z = expected.z * 0.001f;
    shown.w = expected.w * 0.001f;
    const Engine::Quaternion actual = component->m_Cube->transform()->rotation();
    // Rounding to thousandths leaves the length slightly off one, so the quaternion is normalized
    // before comparing.
    const Engine::Quaternion normal = shown.normalized();
    EXPECT_NEAR(actual.x, normal.x, 1e-4f);
    EXPECT_NEAR(actual.w, normal.w, 1e-4f);
}

TEST_F(TestIntMathTest, SceneObjectTakesTheIntegerTransform) {
    BattleDll::VTransform node;
    node.localPosition(VInt3(1500, 0, -250));
    node.localScale(VInt3(2000, 2000, 2000));
    Engine::GameObject* go = Make("go");
    ::Test::TestIntMath::SetGameObjectTrans(go, node);
    AppTest::ExpectNear(go->transform()->position(), {1.5f, 0, -0.25f});
    AppTest::ExpectNear(go->transform()->localScale(), {2, 2, 2});
}

}  // namespace
