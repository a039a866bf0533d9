/*
 * Checks the generated row classes: how a table row becomes a typed object, how these objects and
 * the key lists are cached, and how the catalogue describes the tables. RowClasses writes two
 * small tables and loads them with DataManager::Init; GetConfig, GetKeys and Count are then called
 * on the classes. Rows and keys are cached in static members apart from the store, so they can
 * outlive it, and the base fixture empties them around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ConfigFixture.h"
#include "config/ConfigTables.h"

namespace {
using namespace ConfigTest;
using Engine::LogLevel;
using GameDll::DataManager;
using GameDll::KeyType;
using GameDll::TableCatalogue;

class RowClasses : public ConfigFixture {
protected:
    // Key 20 is listed twice. The later row wins, so its t_base_exp is 300 and not 100, while the
    // key keeps its first place before 10.
    void LoadLevels() {
        WriteTableOfTables({"t_levelBean", "t_soundBean"});
        WriteBuiltIn("t_levelBean",
                     "a\nb\nint64,int64\nd\n"
                     "20,100,50,10,5,,,,0\n"
                     "10,200,60,20,6,\"1+2|3\",4,coin,7\n"
                     "20,300,70,30,7,,,,0\n");
        WriteBuiltIn("t_soundBean", "a\nb\nint32,string\nd\n1,sound/hit\n");
        DataManager::Init();
    }
};

TEST_F(RowClasses, GetConfigBuildsTypedRowsOnceAndCachesThem) {
    LoadLevels();
    const auto row = t_levelBean::GetConfig(10);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->t_id, 10);
    EXPECT_EQ(row->t_base_exp, 200);
    EXPECT_EQ(row->t_level_exp, 60);
    EXPECT_EQ(row->t_base_cost_item, "1+2|3");
    EXPECT_EQ(row->t_level_cost_item, "4");
    EXPECT_EQ(row->t_level_cost_coin, 7);
    // A second lookup must give the very same object, not an equal one.
    EXPECT_EQ(t_levelBean::GetConfig(10), row);

    t_levelBean::ClearConfig();
    const auto rebuilt = t_levelBean::GetConfig(10);
    ASSERT_NE(rebuilt, nullptr);
    // The old row is still held and read here, so the handle from GetConfig has to keep its row
    // alive after the cache is emptied. Holding it also keeps the new row from getting the same
    // address.
    EXPECT_NE(rebuilt, row);
    EXPECT_EQ(rebuilt->t_base_cost_item, row->t_base_cost_item);
    EXPECT_EQ(t_levelBean::GetConfig(20)->t_base_exp, 300);
}

TEST_F(RowClasses, CachedRowsOutliveTheStoreUntilClearConfig) {
    LoadLevels();
    ASSERT_NE(t_soundBean::GetConfig(1), nullptr);
    EXPECT_EQ(t_soundBean::GetConfig(2), nullptr);
    DataManager::Destroy();  // the int32 store is gone; the cache still answers
    EXPECT_NE(t_soundBean::GetConfig(1), nullptr);
    t_soundBean::ClearConfig();
    // With the cache empty the lookup goes back to the store, where Destroy has removed the int32
    // tables.
    EXPECT_EQ(t_soundBean::GetConfig(1), nullptr);
}

// Neither the null row nor the empty key list of the early calls may be cached, or the loaded
// table would stay invisible.
TEST_F(RowClasses, LookupBeforeInitLeavesNoMissBehind) {
    EXPECT_EQ(t_levelBean::GetConfig(10), nullptr);
    EXPECT_TRUE(t_levelBean::GetKeys().empty());
    LoadLevels();
    EXPECT_NE(t_levelBean::GetConfig(10), nullptr);
    EXPECT_EQ(t_levelBean::GetKeys().size(), 2u);
}

TEST_F(RowClasses, KeysFollowFirstAppearanceAndSurviveClearConfig) {
    LoadLevels();
    // Count reports the size of the cached key list and does not fill it, so it is 0 until GetKeys
    // has run.
    EXPECT_EQ(t_levelBean::Count(), 0);
    auto& keys = t_levelBean::GetKeys();
    EXPECT_EQ(keys, (std::vector<int64_t>{20, 10}));
    EXPECT_EQ(&t_levelBean::GetKeys(), &keys);
    EXPECT_EQ(t_levelBean::Count(), 2);
    // This empties the row caches and leaves the key lists, so Count stays at 2.
    TableCatalogue::ClearAllConfigs();
    EXPECT_EQ(t_levelBean::Count(), 2);
    EXPECT_EQ(t_levelBean::GetKeys(), (std::vector<int64_t>{20, 10}));
}

// The accessors of the other key types answer -1 or an empty string, so a caller has to know the
// key type of the class.
TEST_F(RowClasses, KeyAccessorsAnswerOnlyForTheirKeyType) {
    t_levelBean level;
    level.t_id = 5;
    EXPECT_EQ(level.GetId_long(), 5);
    EXPECT_EQ(level.GetId_int(), -1);
    EXPECT_EQ(level.GetId_string(), "");
    t_soundBean sound;
    sound.t_id = 6;
    EXPECT_EQ(sound.GetId_int(), 6);
    EXPECT_EQ(sound.GetId_long(), -1);
    t_actionBean action;
    action.t_id = "attack_1";
    // Called through the base class to show that the accessors dispatch to the row class.
    const BeanBase& base = action;
    EXPECT_EQ(base.GetId_string(), "attack_1");
    EXPECT_EQ(base.GetId_long(), -1);
}

TEST_F(RowClasses, ColumnVisitorListsEveryColumnInFileOrderWithItsValue) {
    LoadLevels();
    using Value = std::variant<int32_t, int64_t, std::string>;
    // Comparing variants also compares the held type, so a column that turned from int64_t into
    // int32_t fails even with the same number.
    std::vector<std::pair<std::string, Value>> columns;
    t_levelBean::GetConfig(10)->ForEachColumn([&](std::string_view name, const auto& value) {
        columns.emplace_back(std::string(name), Value(value));
    });
    const std::vector<std::pair<std::string, Value>> expected{{"t_id", int64_t{10}},
                                                              {"t_base_exp", int64_t{200}},
                                                              {"t_level_exp", int64_t{60}},
                                                              {"t_dead_base_exp", int64_t{20}},
                                                              {"t_dead_level_exp", int64_t{6}},
                                                              {"t_base_cost_item", std::string("1+2|3")},
                                                              {"t_level_cost_item", std::string("4")},
                                                              {"t_base_cost_coin", std::string("coin")},
                                                              {"t_level_cost_coin", int64_t{7}}};
    EXPECT_EQ(columns, expected);
}

TEST_F(RowClasses, CopyFromCopiesEveryColumn) {
    LoadLevels();
    t_levelBean copy;
    copy.CopyFrom(*t_levelBean::GetConfig(10));
    EXPECT_EQ(copy.t_id, 10);
    EXPECT_EQ(copy.t_base_cost_coin, "coin");
    EXPECT_EQ(copy.t_level_cost_coin, 7);
}

TEST(TableCatalogueTest, HoldsTheFortyTablesWithTheirKeyTypes) {
    const auto tables = TableCatalogue::All();
    ASSERT_EQ(tables.size(), 40u);
    std::map<KeyType, int> byType;
    for (const auto& table : tables) {
        ++byType[table.keyType];
        // Comparing addresses shows that Find leads to the entry itself, and a name listed twice
        // would fail for one of its entries.
        EXPECT_EQ(TableCatalogue::Find(table.name), &table);
    }
    // The three counts add up to the 40 tables, so a table that changes its key type shows up
    // here.
    EXPECT_EQ(byType[KeyType::Int32], 17);
    EXPECT_EQ(byType[KeyType::Int64], 18);
    EXPECT_EQ(byType[KeyType::String], 5);
    EXPECT_EQ(TableCatalogue::Find("t_skillBean")->columnCount, 42);
    EXPECT_EQ(TableCatalogue::Find("t_buff")->columnCount, 22);
    // Find takes the bare table name; the extension belongs to m_FileName.
    EXPECT_EQ(TableCatalogue::Find("t_skillBean.csv"), nullptr);
    EXPECT_EQ(t_buff::m_FileName, "t_buff.csv");
    EXPECT_EQ(t_heroBean::m_FileName, "t_heroBean.csv");
}

}  // namespace
