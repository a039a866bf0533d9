// The state hash over what the running battle mode keeps beside its objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "HostFixture.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/BattleStatistical.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/ThreeOneManager.h"
#include "platform/core/Runtime.h"

using namespace BattleDll;

namespace {

// Starts a network battle of type 1 for the hash to read. The destructor body runs before the
// members are destroyed, so the battle goes while the runtime and the environment still exist.
class BattleStateHashModeTest : public ::testing::Test {
protected:
    BattleStateHashModeTest() {
        EntityFactory::Install();
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        BattleManager::Init(data, static_cast<int32_t>(ServerMode::Net), false, 1);
    }
    ~BattleStateHashModeTest() override { BattleManager::Destroy(); }

    static BattleMode& Mode() { return *BattleManager::GetBattle(); }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    HostTest::HostEnvironment env;
};

TEST_F(BattleStateHashModeTest, TheModesCountersChangeTheHash) {
    // The cases run in order on one battle and their changes add up. The two offers are equal but
    // for m_DelTime, 3000 against 3040, so the last case checks that the time itself is hashed.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"progress", [] { Mode().GetBattleProgress()->Update(40); }},
        {"dead wells", [] { Mode().GetBattleStat()->OnWellDead(9); }},
        {"bonus offer",
         [] {
             auto offer = std::make_unique<ThreeOneData>();
             offer->m_OwnerId = 1;
             offer->m_CfgIds = {11, 12, 13};
             offer->m_DelTime = 3000;
             Mode().GetThreeOneManager()->AddThreeOneData(1, std::move(offer));
         }},
        {"offer time",
         [] {
             auto offer = std::make_unique<ThreeOneData>();
             offer->m_OwnerId = 1;
             offer->m_CfgIds = {11, 12, 13};
             offer->m_DelTime = 3040;
             Mode().GetThreeOneManager()->AddThreeOneData(1, std::move(offer));
         }},
    };
    // The counters belong to the mode this spawner runs in, so another spawner would make the
    // cases meaningless.
    ASSERT_NE(dynamic_cast<BRKBattleSpawer*>(Mode().GetBattleSpawer()), nullptr);
    for (const auto& [what, change] : cases) {
        const std::uint64_t before = ComputeBattleStateHash(40);
        // Hashing twice with the same argument must give the same value. Computing the hash
        // therefore changes nothing, and the difference found after the change can only come from
        // the change.
        EXPECT_EQ(ComputeBattleStateHash(40), before) << what;
        change();
        EXPECT_NE(ComputeBattleStateHash(40), before) << what;
    }
}

}  // namespace
