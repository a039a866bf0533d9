/*
 * Runs a small battle, writes its snapshot and compares the text with an expected string, then
 * checks which record names are accepted and what happens when no stream is open. The battle must
 * be initialised before its file name is asked for, and ended before the file is read back. One
 * line of hashes per frame is expected in a second file beside the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "HostFixture.h"
#include "battle/host/BattleMode.h"
#include "battle/host/SnapshotManager.h"
#include "battle/units/EntityFactory.h"
#include "support/TempDir.h"

using namespace BattleDll;

namespace {

class SnapshotTest : public ::testing::Test {
protected:
    HostTest::HostEnvironment env;
};

TEST_F(SnapshotTest, HeaderAndTickTextsWithTheirExactSeparators) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
    EntityFactory::Install();
    BattleManager::Init(data, 0, true, 1);
    const std::string path = SnapshotManager::GetFullFileName();
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path().filename(), "snapshot");
    // The battle token given to MakeStartData leads the file name; the 18 digits differ from run
    // to run, so only their number is checked.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("42_sn_[0-9]{18}\\.txt")))
        << file.filename();

    BattleMode* battle = BattleManager::GetBattle();
    ObjectManager& registry = *battle->GetObjectManager();
    auto* hero = static_cast<PushHero*>(registry.NewCreature(em_EntityType_PushHero));
    hero->SetId(registry.AssignClientId());
    hero->SetBaseHp(100);
    hero->SetPosition(VInt3(1500, 0, -2260));
    hero->InitInstance();
    hero->InitLevel(1);
    registry.AddPropertyEntity(hero);
    BattleManager::LogicUpdate();
    BattleManager::LogicUpdate();
    SnapshotManager::SaveSnapshot(true);
    BattleManager::Destroy();

    const std::string text = TestSupport::ReadFile(path);
    // Positions are printed in metres with one decimal: 1500 becomes 1.5 and -2260 becomes -2.3.
    // The hero never moves, so both frames repeat this text.
    const std::string unit =
        "实体基础信息：\nId：1 Name:VisiableTrue类型:em_EntityType_PushHero 位置:(1.5, 0.0, -2.3) ";
    EXPECT_EQ(text,
              "\xEF\xBB\xBF"
              "clientVersion:10004RoomSizeType:2battleToken:42stage:3seed:7playrCount:2"
              "player_id:1001player_name:甲player_group:0player_id:1002player_name:botplayer_group:1"
              "id：0 time：0 " +
                  unit + "id：1 time：40 " + unit);
    const std::string hashes = TestSupport::ReadFile(path + ".hash");
    EXPECT_TRUE(std::regex_match(hashes, std::regex("0 [0-9a-f]{16}\n1 [0-9a-f]{16}\n"))) << hashes;
}

TEST_F(SnapshotTest, OnlyPlainNamesMakeASnapshotPath) {
    EXPECT_EQ(std::filesystem::path(SnapshotManager::GetRecordFileName("fight_42-b")).filename(),
              "fight_42-b.txt");
    // One name per forbidden case: empty, parent folder, slash, space, dot and non-ASCII letters.
    // Each gives an empty path.
    for (const char* name : {"", "../x", "a/b", "a b", "x.txt", "名字"})
        EXPECT_EQ(SnapshotManager::GetRecordFileName(name), "") << name;
}

TEST_F(SnapshotTest, NoStreamNoText) {
    FC_BattleData data;
    SnapshotManager::WriteHeader(data);
    SnapshotManager::UpdateFrame(0, 0);
    EXPECT_EQ(SnapshotManager::GetStream(), nullptr);
}

}  // namespace
