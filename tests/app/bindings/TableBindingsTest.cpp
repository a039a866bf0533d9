// The module reads the design tables through the generated row class bindings and the store's operations.
#include <gtest/gtest.h>
#include <lauxlib.h>

#include <string>

#include "app/bindings/TableBindings.h"
#include "app/script/IGameHotFixInterfaceAdapter.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "config/ConfigFixture.h"

namespace {
using Engine::LogLevel;

// Writes three small design tables, loads the store and reads them back from Lua, both as typed
// rows through the row classes and as raw cells through DataManager. The tables have int64, string
// and int32 keys, so each key type is covered. The files must exist before DataManager::Init. The
// log capture comes from the base fixture and is used to show that a missing key is silent while a
// wrong key type is an error.
class TableBindingsTest : public ConfigTest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // t_towerBean is left out of the list, and the tests use it as the table that cannot be
        // found.
        WriteTableOfTables({"t_heroBean", "t_actionBean", "t_soundBean"});
        // Four header lines come before the rows, and the first column is the key. 9000000000 does
        // not fit in 32 bits, and the keys 9000000000, 2, 5 are unsorted, so file order can be
        // told from sorted order.
        WriteBuiltIn(
            "t_heroBean",
            "t_id,t_name,t_job,t_desc,t_normal_skill_id,t_skill_id,t_model,t_ai_id,t_cost,t_active_item,"
            "t_active_money,t_property,t_group,t_level_class\nh\nint64,string\nall\n"
            "9000000000,hero_9,3,d9,10001,10002+10003,1001,1,1000,4003+5|4004+6,6000,1,0,1\n"
            "2,hero_2,2,d2,10101,10102,1002,1,2000,4003+10,7000,2,0,1\n"
            "5,hero_5,1,d5,10201,10202,1003,1,3000,,8000,3,0,1\n");
        // The quoted "x,y" is one cell with a comma in it, and attack_1 leaves the same column
        // empty.
        WriteBuiltIn("t_actionBean",
                     "t_id,t_ac_name,t_ac_warm_up,t_ac_cast_point,t_ac_finish,t_ac_comb,t_frame_rate\na\n"
                     "string,string\nall\nskill_1,skill1,3,15,36,\"x,y\",30\nattack_1,attack1,0,10,24,,30\n");
        WriteBuiltIn("t_soundBean", "t_id,t_res_abname\np\nint32,string\nall\n7,ui/click\n3,ui/open\n");
        GameDll::DataManager::Init();
        TableBindings::Register(domain);
    }

    Script::LuaDomain domain;
};

TEST_F(TableBindingsTest, ModuleReadsRowsOfEveryKeyTypeAndKeysInFileOrder) {
    // The count is read twice on purpose: before is taken after a row has been read but before
    // GetKeys, and the second count comes after it.
    constexpr const char* kModule = R"(
GameDll = GameDll or {}
local HotFixLoop = {}
GameDll.HotFixLoop = HotFixLoop
function HotFixLoop:Start()
  local hero = t_heroBean.GetConfig(9000000000)
  local action = t_actionBean.GetConfig("skill_1")
  local sound = t_soundBean.GetConfig(3)
  local before = t_heroBean.get_Count()
  local keys = t_heroBean.GetKeys()
  read = table.concat({hero.t_id, hero.t_name, hero.t_job, hero.t_active_item, action.t_id,
                       action.t_ac_cast_point, action.t_ac_comb, sound.t_res_abname, before,
                       table.concat(keys, "+"), t_heroBean.get_Count(),
                       table.concat(t_actionBean.GetKeys(), "+")}, "|")
end
)";
    auto entry = TestSupport::EnterModule(domain, kModule);
    ASSERT_NE(entry, nullptr);
    entry->Start();
    // Reading one row leaves the count at 0, and GetKeys raises it to 3, so it counts the key list
    // and not the rows read. The bar inside 4003+5|4004+6 belongs to the cell, though it looks
    // like the separator.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return read"),
              "9000000000|hero_9|3|4003+5|4004+6|skill_1|15|x,y|ui/open|0|9000000000+2+5|3|skill_1+attack_1");
    EXPECT_EQ(m_Log.Count(LogLevel::Error, ""), 0);
}

TEST_F(TableBindingsTest, IntegerColumnsAreLuaIntegersAndARowIsACopy) {
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return math.type(t_heroBean.GetConfig(2).t_cost)"),
              "integer");
    // The float 2.0 has an exact integer value and is accepted as key 2. The write changes the Lua
    // table alone, and the C++ row still holds 2000 afterwards.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "local row = t_heroBean.GetConfig(2.0) row.t_cost = 1 return row.t_cost"),
              "1");
    EXPECT_EQ(t_heroBean::GetConfig(2)->t_cost, 2000);
}

TEST_F(TableBindingsTest, AbsentKeyOrTableGivesNilWithoutError) {
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return t_heroBean.GetConfig(404)"), "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return t_actionBean.GetConfig('none')"), "nil");
    // Listed nowhere: the row class finds no rows.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return t_towerBean.GetConfig(1)"), "nil");
    // An unknown table gives an empty key list, not nil, so the length operator works on it.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return #t_towerBean.GetKeys()"), "0");
    // Key 2 exists, but BeginRead wants the name with .csv, so the bare table name finds nothing.
    // GetKeys, in contrast, takes the bare name.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.DataManager.BeginRead('t_heroBean', 2)"),
              "nil");
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return GameDll.DataManager.GetAllLongRows('t_towerBean.csv')"),
        "nil");
    EXPECT_EQ(m_Log.Count(LogLevel::Error, ""), 0);
}

// One refused call: the Lua expression without its return, and the error text it must log.
struct WrongKeyCase {
    const char* call;
    const char* message;
};

// Combines the loaded tables of the fixture with one case per run, so each refused call starts
// from a fresh log.
class TableBindingsWrongKeyTest : public TableBindingsTest,
                                  public ::testing::WithParamInterface<WrongKeyCase> {};

TEST_P(TableBindingsWrongKeyTest, WrongKeyTypeIsLoggedAndGivesNil) {
    EXPECT_EQ(TestSupport::EvaluateLua(domain, std::string("return ") + GetParam().call), "nil");
    EXPECT_TRUE(m_Log.Contains(LogLevel::Error, GetParam().message)) << GetParam().call;
    // Exactly one error: the refusal is not reported a second time further down.
    EXPECT_EQ(m_Log.Count(LogLevel::Error, ""), 1);
    // The tables stay readable after the refused call.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return t_soundBean.GetConfig(7).t_res_abname"), "ui/click");
}

const WrongKeyCase kWrongKeys[] = {
    {"t_heroBean.GetConfig('2')", "t_heroBean.GetConfig: argument 1 must be System.Int64, not a string"},
    {"t_heroBean.GetConfig(2.5)", "t_heroBean.GetConfig: argument 1 must be System.Int64, not a number"},
    {"t_heroBean.GetConfig()", "t_heroBean.GetConfig: argument 1 must be System.Int64, not nil"},
    {"t_soundBean.GetConfig(3000000000)",
     "t_soundBean.GetConfig: argument 1 must be System.Int32, not an integer"},
    {"t_actionBean.GetConfig(1)", "t_actionBean.GetConfig: argument 1 must be System.String, not an integer"},
    {"GameDll.DataManager.BeginRead('t_heroBean.csv', {})",
     "GameDll.DataManager.BeginRead: argument 2 must be System.Int64 or System.String, not a list"},
    {"GameDll.DataManager.GetKeys(5)", "GameDll.DataManager.GetKeys: argument 1 must be System.String"},
};
INSTANTIATE_TEST_SUITE_P(Keys, TableBindingsWrongKeyTest, ::testing::ValuesIn(kWrongKeys));

TEST_F(TableBindingsTest, StoreOperationsAnswerRawCells) {
    // The empty cell between 3000 and 8000 keeps its place, so later columns do not shift.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return table.concat(GameDll.DataManager.BeginRead('t_heroBean.csv', 5), ',')"),
              "5,hero_5,1,d5,10201,10202,1003,1,3000,,8000,3,0,1");
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return GameDll.DataManager.BeginRead('t_soundBean.csv', 7)[2]"),
        "ui/click");
    // Lua lists count from 1, so 6 is t_ac_comb. The quotes are gone and the comma remains.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return GameDll.DataManager.BeginRead('t_actionBean.csv', 'skill_1')[6]"),
              "x,y");
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return table.concat(GameDll.DataManager.GetKeys('t_soundBean'), ',')"),
              "7,3");
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return GameDll.DataManager.GetAllLongRows('t_heroBean.csv')[2][2]"),
        "hero_2");
    // The table's keys are int64, so asking for int rows gives an empty table, where an unlisted
    // table gives nil.
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return next(GameDll.DataManager.GetAllIntRows('t_heroBean.csv'))"),
        "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return GameDll.DataManager.GetAllStringRows('t_actionBean.csv').attack_1[2]"),
              "attack1");
    // The quoted comma does not split and the trailing comma opens an empty third cell: a, then
    // b,c, then nothing.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return table.concat(GameDll.DataManager.GetStrings('a,\"b,c\",'), '|')"),
              "a|b,c|");
}

TEST_F(TableBindingsTest, ClearConfigKeepsTheKeyList) {
    // GetKeys finds 7 and 3, and the count is still 2 after ClearConfig.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "t_soundBean.GetKeys() t_soundBean.ClearConfig() return t_soundBean.get_Count()"),
              "2");
    // A row can be read again after the clear, with no new Init.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return t_soundBean.GetConfig(7).t_id"), "7");
}

}  // namespace
