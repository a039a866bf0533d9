#include <gtest/gtest.h>

#include "app/debug/DevelopmentComponents.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/tool/SceneFixture.h"

namespace {

class DevelopmentComponentsTest : public AppTest::SceneFixture {
protected:
    void TearDown() override {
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
    EXPECT_EQ(initial.z, 4000);
    EXPECT_EQ(tower.m_FirePointGo->name(), "m_FirePointGo");
}

TEST_F(DevelopmentComponentsTest, ProfilingLoadRunsOnce) {
    auto* profile = Make("profile")->AddComponent<TestProfile>();
    profile->m_TestOnce = true;
    runtime.RunFrames(2);
    EXPECT_FALSE(profile->m_TestOnce);
}

TEST_F(DevelopmentComponentsTest, DefaultArgumentReachesAReplacement) {
    Variant seen = Variant("unset");
    ASSERT_TRUE(HotFix::SlotRegistry::Set(
        "__GameDll_TestInject__TestDefaultParam_System_String_System_Void__Delegate",
        [&](const Variant&, const VariantArray& arguments) {
            seen = arguments.at(0);
            return Variant{};
        }));
    GameDll::TestInject inject;
    inject.TestDefaultParam();
    EXPECT_TRUE(seen.IsNull());
    inject.TestDefaultParam(std::string("x"));
    EXPECT_EQ(seen.AsString(), "x");
}

}  // namespace
