/*
 * Loads the real content tables and checks that they agree with each other, so a broken row shows
 * up here and not in play. The fixture points the resource root at the content folder and loads
 * the tables before each test. The tests then walk the keys of the row classes and look up each id
 * a row refers to, splitting list cells with Items and Groups. EXPECT is used where the walk can
 * go on after a failure, ASSERT where the next lines would read through a null row or a missing
 * item. The last test clears the row caches and checks that the rows are built anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "support/SourcePaths.h"

namespace {
using namespace ConfigTest;
using Engine::LogLevel;
using GameDll::DataManager;
using GameDll::TableCatalogue;

/// Splits "a+b|c" at both separators into its items.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // The added separator flushes the last item, which would otherwise stay in the buffer. Empty
    // items are dropped, so "a++b|" gives a and b, and an empty text gives no items.
    for (const char c : text + "|") {
        if (c == '+' || c == '|') {
            if (!item.empty()) {
                items.push_back(item);
            }
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    return items;
}

/// The groups of "a+b|c+d", each split at '+'.
std::vector<std::vector<std::string>> Groups(const std::string& text) {
    std::vector<std::vector<std::string>> groups;
    std::stringstream stream(text);
    // "1+2+3|4+5+6" gives two groups of three. An empty text gives no groups, so loops over an
    // optional cell simply do nothing. A doubled '|' gives an empty group, which the size checks
    // of the callers then reject.
    for (std::string group; std::getline(stream, group, '|');) {
        groups.push_back(Items(group));
    }
    return groups;
}

class BundledTables : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // The root has to be set before Init, which loads the tables from it. The messages logged
        // during that load are what the first test looks at.
        Engine::Resources::SetRoot(TestSupport::ContentDir().string());
        DataManager::Init();
    }
};

TEST_F(BundledTables, EveryListedTableLoadsWithoutAWarning) {
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_Log.Texts(LogLevel::Warning).empty()) << m_Log.Texts(LogLevel::Warning).front();
    EXPECT_TRUE(m_Log.Texts(LogLevel::Error).empty()) << m_Log.Texts(LogLevel::Error).front();
    std::set<std::string> listed(DataManager::GetTableNames().begin(), DataManager::GetTableNames().end());
    for (const auto& table : TableCatalogue::All()) {
        // The language tables are loaded by LoadLanguage and so are not in the list; t_tableBean
        // is exempt as well. Any other catalogue entry has to be listed, or Init would leave it
        // out unnoticed.
        if (std::string(table.name).starts_with("t_language") || table.name == "t_tableBean") {
            continue;
        }
        EXPECT_TRUE(listed.count(std::string(table.name))) << table.name;
    }
    for (const auto& name : DataManager::GetTableNames()) {
        const auto file = name + ".csv";
        // Rows are counted over all three key kinds, so the check works without knowing which kind
        // a table uses. A table that loaded but holds no rows fails.
        const auto rows = DataManager::GetAllIntRows(file)->Size() +
                          DataManager::GetAllLongRows(file)->Size() +
                          DataManager::GetAllStringRows(file)->Size();
        EXPECT_GT(rows, 0u) << name;
    }
}

TEST_F(BundledTables, EveryLanguageLoadsWithoutAWarningAndHoldsTheSameIds) {
    std::vector<std::string> cnIds;
    DataManager::GetKeys("t_languageCNBean", cnIds);
    EXPECT_TRUE(cnIds.empty());  // language tables are read on request, not listed
    for (const char* code : {"CN", "EN", "JP", "KR"}) {
        DataManager::LoadLanguage(code);
        EXPECT_EQ(DataManager::GetLanNameShort(), code);
        // A key without a text is expected to come back with a dot added, as "hero_name_1.", so a
        // final dot here means the text is missing.
        EXPECT_EQ(DataManager::GetLanguageByKey("hero_name_1").back() == '.', false) << code;
        EXPECT_EQ(DataManager::GetLanguageByKey("sub_hp"), "<color={0}>-{1}</color>");
    }
    // The log also holds what Init wrote in SetUp, so this covers the listed tables and the four
    // language loads together.
    EXPECT_TRUE(m_Log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(m_Log.Texts(LogLevel::Error).empty());
    DataManager::LoadLanguage("EN");
    // These two texts need quoting in a CSV file, so they show that a comma and inner quotes
    // survive the whole load, not just the cell splitter.
    EXPECT_EQ(DataManager::GetLanguageByKey("text_with_comma"), "Hello, hero, welcome");
    EXPECT_EQ(DataManager::GetLanguageByKey("text_with_quote"), "He said \"go\"");
}

TEST_F(BundledTables, EveryShownNameHasATextInEveryLanguage) {
    // The t_name cells hold language keys, not texts. They are gathered once and then looked up
    // under each language; a key used by several rows is merely checked more than once.
    std::vector<std::string> names;
    for (const auto id : t_heroBean::GetKeys()) {
        names.push_back(t_heroBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_monsterBean::GetKeys()) {
        names.push_back(t_monsterBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_smallMonsterBean::GetKeys()) {
        names.push_back(t_smallMonsterBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_towerBean::GetKeys()) {
        names.push_back(t_towerBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_buildingBean::GetKeys()) {
        names.push_back(t_buildingBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_itemBean::GetKeys()) {
        names.push_back(t_itemBean::GetConfig(id)->t_name);
    }
    for (const auto id : t_passMapBean::GetKeys()) {
        names.push_back(t_passMapBean::GetConfig(id)->t_name);
    }
    // The campaign's tips and floating texts.
    names.insert(names.end(),
                 {"add_res_coin", "add_res_gem", "sub_hp", "add_hp", "fighting_boss", "waiting_for_result"});
    for (const char* code : {"CN", "EN", "JP", "KR"}) {
        // Lookups answer from the language loaded last, so the load must come before the inner
        // loop.
        DataManager::LoadLanguage(code);
        for (const auto& name : names) {
            // A missing text comes back as the key and a dot: "sub_hp" would give "sub_hp.".
            EXPECT_NE(DataManager::GetLanguageByKey(name), name + ".") << code << " " << name;
        }
    }
}

TEST_F(BundledTables, UnitsReferToRowsThatExist) {
    // Checks the normal skill, which must exist, and then each id in the list cell. An empty list
    // leaves only the normal skill to check. The owner text names the faulty row in the failure
    // message.
    const auto expectSkills = [](int64_t normal, const std::string& more, const std::string& owner) {
        EXPECT_NE(t_skillBean::GetConfig(normal), nullptr) << owner;
        for (const auto& id : Items(more)) {
            EXPECT_NE(t_skillBean::GetConfig(BeanBase::ReadLong(id)), nullptr) << owner << " skill " << id;
        }
    };
    // A loop over an empty table would pass without checking anything, so a minimum number of
    // heroes is demanded first.
    ASSERT_GE(t_heroBean::GetKeys().size(), 4u);
    for (const auto id : t_heroBean::GetKeys()) {
        const auto hero = t_heroBean::GetConfig(id);
        expectSkills(hero->t_normal_skill_id, hero->t_skill_id, "hero " + std::to_string(id));
        // The list must name at least two skills besides the normal one, which has its own column.
        EXPECT_GE(Items(hero->t_skill_id).size(), 2u);
        EXPECT_NE(t_modelBean::GetConfig(hero->t_model), nullptr);
        EXPECT_NE(t_propertyHeroBean::GetConfig(hero->t_property), nullptr);
        EXPECT_NE(t_levelBean::GetConfig(hero->t_level_class), nullptr);
    }
    for (const auto id : t_monsterBean::GetKeys()) {
        const auto monster = t_monsterBean::GetConfig(id);
        expectSkills(monster->t_normal_skill_id, monster->t_skill_id, "monster " + std::to_string(id));
        EXPECT_NE(t_modelBean::GetConfig(monster->t_model), nullptr);
        // Monsters take their properties from the hero table; only the small monsters below use
        // t_propertyMonsterBean.
        EXPECT_NE(t_propertyHeroBean::GetConfig(monster->t_property), nullptr);
        EXPECT_NE(t_levelBean::GetConfig(monster->t_level_class), nullptr);
    }
    for (const auto id : t_smallMonsterBean::GetKeys()) {
        const auto soldier = t_smallMonsterBean::GetConfig(id);
        // No skill list is checked for small monsters, so an empty text is passed and just the
        // normal skill is looked up.
        expectSkills(soldier->t_normal_skill_id, "", "small monster " + std::to_string(id));
        EXPECT_NE(t_propertyMonsterBean::GetConfig(soldier->t_property), nullptr);
        EXPECT_NE(t_levelBean::GetConfig(soldier->t_level_class), nullptr);
        EXPECT_GT(soldier->t_frame_rate, 0);
    }
    for (const auto id : t_towerBean::GetKeys()) {
        const auto tower = t_towerBean::GetConfig(id);
        expectSkills(tower->t_normal_skill_id, tower->t_skill_id, "tower " + std::to_string(id));
        EXPECT_NE(t_modelBean::GetConfig(tower->t_model), nullptr);
        EXPECT_NE(t_propertyTowerBean::GetConfig(tower->t_property), nullptr);
        EXPECT_NE(t_levelBean::GetConfig(tower->t_level_class), nullptr);
    }
    std::set<int32_t> heroBuildingJobs;
    for (const auto id : t_buildingBean::GetKeys()) {
        const auto building = t_buildingBean::GetConfig(id);
        EXPECT_NE(t_levelBean::GetConfig(building->t_level_class), nullptr);
        // The type decides which table t_detail points into: 1 is looked up in t_resBuildingBean,
        // 2 in t_heroBuildingBean. The same number can therefore mean different rows, and for
        // other types it is not checked.
        if (building->t_type == 1) {
            EXPECT_NE(t_resBuildingBean::GetConfig(building->t_detail), nullptr);
        } else if (building->t_type == 2) {
            const auto detail = t_heroBuildingBean::GetConfig(building->t_detail);
            ASSERT_NE(detail, nullptr);
            // insert reports false for a value already in the set, so if two hero buildings both
            // have job 3, the second one fails.
            EXPECT_TRUE(heroBuildingJobs.insert(detail->t_job).second) << "one hero building per job";
        }
    }
}

TEST_F(BundledTables, SkillsAndBuffsReferToRowsThatExist) {
    for (const auto id : t_skillBean::GetKeys()) {
        const auto skill = t_skillBean::GetConfig(id);
        const std::string owner = "skill " + std::to_string(id);
        // Only skills of class 1002 must name an existing bullet; for the other classes the column
        // is not looked at.
        if (skill->t_class_Id == 1002) {
            EXPECT_NE(t_bullet::GetConfig(skill->t_bullet_id), nullptr) << owner;
        }
        // Zero stands for no effect and is accepted; any other number must be a row. Sounds and
        // buffs below follow the same rule.
        for (const int32_t effect : {skill->t_attacker_eff, skill->t_hitEff, skill->t_trap_effect}) {
            EXPECT_TRUE(effect == 0 || t_effectBean::GetConfig(effect) != nullptr)
                << owner << " effect " << effect;
        }
        for (const int32_t sound : {skill->t_attackSound, skill->t_hitSound}) {
            EXPECT_TRUE(sound == 0 || t_soundBean::GetConfig(sound) != nullptr)
                << owner << " sound " << sound;
        }
        EXPECT_TRUE(skill->t_buff_id == 0 || t_buff::GetConfig(skill->t_buff_id) != nullptr) << owner;
        EXPECT_GE(skill->t_class_Id, 1001);
        EXPECT_LE(skill->t_class_Id, 1004);
        ASSERT_FALSE(skill->t_action.empty()) << owner;
        // Actions are keyed by text, so the items go to GetConfig as they are, without ReadLong.
        // The cell was checked for being empty, but one made only of separators would give no
        // items and skip this loop.
        for (const auto& action : Items(skill->t_action)) {
            const auto row = t_actionBean::GetConfig(action);
            ASSERT_NE(row, nullptr) << owner << " action " << action;
            EXPECT_GT(row->t_frame_rate, 0);
        }
    }
    for (const auto id : t_buff::GetKeys()) {
        const auto buff = t_buff::GetConfig(id);
        // The buff classes start at 1002, so 1001, though valid for a skill, is refused here.
        EXPECT_TRUE(buff->t_class_id >= 1002 && buff->t_class_id <= 1004) << id;
        EXPECT_TRUE(buff->t_buff_addEffect == 0 ||
                    t_effectBean::GetConfig(buff->t_buff_addEffect) != nullptr);
    }
    // No row needs to refer to these ids, so the loops above would not notice if one of them went
    // missing.
    for (const int32_t effect : {10, 16, 17, 21, 22}) {  // effects the battle plays by id
        EXPECT_NE(t_effectBean::GetConfig(effect), nullptr) << effect;
    }
    EXPECT_EQ(t_threeOneBean::GetKeys().size(), 7u);
}

TEST_F(BundledTables, MapsAndStagesReferToRowsThatExist) {
    const auto map = t_mapBean::GetConfig(1);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->t_res.empty());
    // Follows the references from row 1 of each table: the master level leads to its map and boss,
    // the stage to its map and from there to two content files. Other rows are not covered by this
    // test.
    const auto master = t_masterLevelBean::GetConfig(1);
    ASSERT_NE(master, nullptr);
    ASSERT_NE(t_masterMapBean::GetConfig(master->t_map), nullptr);
    EXPECT_NE(t_monsterBean::GetConfig(master->t_boss_hero_id), nullptr);
    const auto stage = t_passLevelBean::GetConfig(1);
    ASSERT_NE(stage, nullptr);
    const auto stageMap = t_passMapBean::GetConfig(stage->t_map);
    ASSERT_NE(stageMap, nullptr);
    // The stage's scene and map configuration are content files, packed under the names the row gives.
    EXPECT_TRUE(std::filesystem::exists(TestSupport::ContentDir() / (stageMap->t_scene + ".json")));
    EXPECT_TRUE(std::filesystem::exists(TestSupport::ContentDir() / (stageMap->t_map_config + ".json")));
    EXPECT_GT(stageMap->t_block_time, 0);
    for (const auto& group : Groups(stage->t_block_monster_ids)) {
        // The first item is the monster id. The count is asserted before group[0] is read, since
        // an empty group has no first item.
        ASSERT_EQ(group.size(), 3u);
        EXPECT_NE(t_smallMonsterBean::GetConfig(BeanBase::ReadLong(group[0])), nullptr) << group[0];
    }
    for (const auto& group : Groups(stage->t_boss_ids)) {
        ASSERT_EQ(group.size(), 3u);
        EXPECT_NE(t_monsterBean::GetConfig(BeanBase::ReadLong(group[0])), nullptr) << group[0];
    }
    // A drop group starts with an item id and needs at least one more value. An empty drop cell
    // gives no groups and passes.
    for (const auto& drops : {stage->t_monster_drop, stage->t_boss_drop, master->t_boss_drop}) {
        for (const auto& group : Groups(drops)) {
            ASSERT_GE(group.size(), 2u);
            EXPECT_NE(t_itemBean::GetConfig(BeanBase::ReadLong(group[0])), nullptr) << group[0];
        }
    }
}

TEST_F(BundledTables, ResettingTheCachesEmptiesEveryRowClass) {
    // Holds a table name and a check for each row class that has rows. The checks are made before
    // the reset and run after it, so each can compare the old row with the new one.
    std::vector<std::pair<std::string_view, std::function<bool()>>> rebuilt;
// Expanded once for each table in the list, which passes three arguments though only the class
// name is used here. The key is copied into the check because keys refers to the class's own list,
// which the reset may change. A new address shows the cached row was dropped, and a row that is
// not null shows it can be loaded again.
#define TM_EXPECT_CACHE_RESET(ClassName, KeyType, ColumnCount)                                      \
    {                                                                                               \
        auto& keys = ClassName::GetKeys();                                                          \
        if (!keys.empty()) {                                                                        \
            const auto before = ClassName::GetConfig(keys.front());                                 \
            rebuilt.emplace_back(ClassName::kName, [before, key = keys.front()] {                   \
                return ClassName::GetConfig(key) != before && ClassName::GetConfig(key) != nullptr; \
            });                                                                                     \
        }                                                                                           \
    }
    TM_ALL_CONFIG_TABLES(TM_EXPECT_CACHE_RESET)
#undef TM_EXPECT_CACHE_RESET
    EXPECT_EQ(rebuilt.size(), 36u);  // every table but the four language tables, which are read on request
    // Has to stay between the two loops: the old rows must be fetched before it, and the checks
    // must run after it.
    TableCatalogue::ClearAllConfigs();
    for (const auto& [name, isNew] : rebuilt) {
        EXPECT_TRUE(isNew()) << name;
    }
}

}  // namespace
