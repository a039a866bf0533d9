// A battle's teardown puts back every process-wide value that the battle or the module changed during it,
// so that the next battle of the process starts as the first did.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LockStep.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/MasterWells.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/DamageCal.h"

using namespace BattleDll;

namespace {

// Each value is moved away from its start value while a battle runs, so an expectation below can
// hold only if Destroy has put that value back. These are statics, and one left changed would
// carry over into later tests of the process.
TEST(BattleTeardownTest, EveryProcessWideBattleValueIsBackToItsStart) {
    HostTest::HostEnvironment env;
    BattleData data;
    data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
    BattleManager::Init(data, 0, false, 1);
    // Init brings this one about; the test does not set it. It must be false again after the
    // teardown.
    EXPECT_TRUE(SkillManager::HasSkillPoint());
    DamageCal::NoHurt = true;
    LockStep::TestMode = true;
    InputEventSender::m_bUseKcp = true;
    GuardTower::OpenGuardTowerAttackRange = false;
    PassTower::OpenPassTowerAttackRange = false;
    PushCamp::m_GMSpaw = false;
    MasterSealEvilWell::m_GMSpaw = false;
    MasterMainSealEvilWell::m_GMSpaw = false;
    ChessWildMonsterSpawer::m_OpenChessSpaw = false;
    // Here the start value is -1 and not a bool, so 1 serves as the changed value.
    State_Attack::m_GMGroupNotAttack = 1;
    BattleManager::Destroy();

    EXPECT_FALSE(DamageCal::NoHurt);
    EXPECT_FALSE(SkillManager::HasSkillPoint());
    EXPECT_FALSE(LockStep::TestMode);
    EXPECT_FALSE(InputEventSender::m_bUseKcp);
    EXPECT_TRUE(GuardTower::OpenGuardTowerAttackRange);
    EXPECT_TRUE(PassTower::OpenPassTowerAttackRange);
    EXPECT_TRUE(PushCamp::m_GMSpaw);
    EXPECT_TRUE(MasterSealEvilWell::m_GMSpaw);
    EXPECT_TRUE(MasterMainSealEvilWell::m_GMSpaw);
    EXPECT_TRUE(ChessWildMonsterSpawer::m_OpenChessSpaw);
    EXPECT_EQ(State_Attack::m_GMGroupNotAttack, -1);
}

}  // namespace
