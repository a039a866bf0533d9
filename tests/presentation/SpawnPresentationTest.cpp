// What the spawners tell a unit's render object once it is made: back-end, camp colour for the local
// player's group, shadow, experience and level, name, and the head bar.
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "battle/host/SpawnSteps.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "presentation/GameColor.h"
#include "presentation/UActor.h"
#include "presentation/UResourceFactory.h"
#include "space/entity/RenderObjectMaker.h"

using namespace GameDll;

namespace {

// The suite's switches are process-wide: the two factories installed here, the render object maker
// and the local group. TearDown clears the maker and sets the local group back to -1, so that a
// later test does not start with this one's maker or camp choice.
class SpawnPresentationTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Both installs must come before the first spawn, since the test expects the unit's render
        // object to exist, and to be a UActor, as soon as the spawn steps have run.
        BattleDll::EntityFactory::Install();
        UResourceFactory::Install();
    }
    void TearDown() override {
        BattleDll::RenderObjectMaker::Set(nullptr);
        GameColor::SetLocalGroup(-1);
        PresentationFixture::TearDown();
    }
};

TEST_F(SpawnPresentationTest, TheLookOfASpawnedUnitReachesItsRenderObjectWithTheLocalGroupAsFriend) {
    SpaceTest::TestBattle battle{8, 8};
    GameColor::SetLocalGroup(1);
    // With the local group at 1, the first pass spawns a friend (group 1) and the second an enemy
    // (group 0). Only the camp colour may differ between the passes; the other expectations hold
    // for both.
    for (const std::int32_t group : {1, 0}) {
        auto* hero = UnitsTest::Spawn<BattleDll::PushHero>(battle, BattleDll::em_EntityType_PushHero,
                                                           VInt3(0, 0, 0), group);
        BattleDll::SpawnSteps::Present(*hero, "hero_name_1", {false, 1, true, false, "PushHero"});
        auto* actor = dynamic_cast<UActor*>(hero->GetRender());
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->GetAnimator().m_AnimType, AnimType::None);
        EXPECT_EQ(actor->GetShadow().m_ShadowType, ShadowType::Simple);
        const UHudComponent* hud = actor->GetHudComponent();
        EXPECT_EQ(hud->m_CampColor, group == 1 ? GameColor::FriendGroup : GameColor::EnemyGroup);
        EXPECT_TRUE(hud->m_ShowExp);
        EXPECT_FALSE(hud->m_ShowLevel);
        EXPECT_EQ(hud->m_Name, "hero_name_1.");  // no language loaded: the id and a full stop
        EXPECT_TRUE(hud->IsHudEnabled());
        EXPECT_TRUE(hud->m_HudShow);
        EXPECT_TRUE(hud->m_HudShowName);
    }
}

}  // namespace
