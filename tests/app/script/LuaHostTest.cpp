// The interpreter domain and the entry adaptor: lookups by name and parameter count, protected calls.
#include <gtest/gtest.h>
#include <lauxlib.h>

#include <string>

#include "app/script/IGameHotFixInterfaceAdapter.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "platform/core/Debug.h"

namespace {
using Engine::LogCapture;
using Engine::LogLevel;

// The methods append to calls, which is a global so that a chunk run from C++ can read it
// afterwards. Update asks for an extra parameter on purpose, so it does not match the count the
// host looks for.
constexpr const char* RecordingModule = R"(
calls = {}
GameDll = GameDll or {}
local HotFixLoop = {}
GameDll.HotFixLoop = HotFixLoop
function HotFixLoop:Start() calls[#calls + 1] = "Start" end
function HotFixLoop:Update(extra) calls[#calls + 1] = "Update" end
function HotFixLoop:OnDestroy() calls[#calls + 1] = "OnDestroy" end
function HotFixLoop:OnCore2GameDll(func, data)
  calls[#calls + 1] = "OnCore2GameDll:" .. func .. ":" .. #data
  return func .. "!"
end
)";

// Joins the recorded calls inside Lua, copies the text while it is still on the stack and pops it,
// leaving the stack as it was. The domain must hold a module that defines calls.
std::string Calls(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    luaL_dostring(state, "return table.concat(calls, ',')");
    std::string text = lua_tostring(state, -1);
    lua_pop(state, 1);
    return text;
}

TEST(LuaHostTest, EntryMethodsNeedTheirParameterCount) {
    Script::LuaDomain domain;
    LogCapture log;
    auto entry = TestSupport::EnterModule(domain, RecordingModule);
    ASSERT_NE(entry, nullptr);
    entry->Start();
    entry->Update();
    entry->Update();
    entry->OnApplicationQuit();
    // The argument list arrives in Lua as a table with two elements, which gives the recorded text
    // OnCore2GameDll:Ping:2, and the returned string comes back as a Variant.
    const Variant answer = entry->OnCore2GameDll("Ping", {Variant(1), Variant("x")});
    entry->OnDestroy();
    // Update takes one parameter besides self, so it is never called; OnApplicationQuit does not exist.
    EXPECT_EQ(Calls(domain), "Start,OnCore2GameDll:Ping:2,OnDestroy");
    EXPECT_EQ(answer.AsString(), "Ping!");
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST(LuaHostTest, LookupsAreCachedFoundOrNot) {
    Script::LuaDomain domain;
    auto entry = TestSupport::EnterModule(domain, RecordingModule);
    // The recorder's Update has one parameter too many, so this call finds no match and the miss
    // is cached. Start has not been looked up yet, which is why its first replacement below is
    // still picked up.
    entry->Update();
    // A method that appears later is not looked up again; one that is replaced keeps its cached reference.
    luaL_dostring(domain.State(),
                  "function GameDll.HotFixLoop:Update() calls[#calls + 1] = 'LateUpdate' end "
                  "function GameDll.HotFixLoop:Start() calls[#calls + 1] = 'NewStart' end");
    entry->Start();
    entry->Update();
    luaL_dostring(domain.State(), "function GameDll.HotFixLoop:Start() calls[#calls + 1] = 'Newer' end");
    // The cached reference is to the function object found at the first call, not to its name, so
    // assigning a new function to the class does not change what runs.
    entry->Start();
    EXPECT_EQ(Calls(domain), "NewStart,NewStart");
}

TEST(LuaHostTest, ModuleErrorIsLoggedWithTracebackAndTheProcessGoesOn) {
    Script::LuaDomain domain;
    LogCapture log;
    auto entry = TestSupport::EnterModule(domain, R"(
GameDll = {}
GameDll.HotFixLoop = {}
function GameDll.HotFixLoop:Start() error("start failed") end
function GameDll.HotFixLoop:OnCore2GameDll(func, data) return nil end
)");
    ASSERT_NE(entry, nullptr);
    entry->Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "start failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stack traceback"));
    // The entry object still works after the failed Start, and a nil result from Lua becomes a
    // null Variant.
    EXPECT_TRUE(entry->OnCore2GameDll("x", {}).IsNull());
}

// string.dump produces a binary chunk, which Lua itself could load. The domain accepts only source
// text, so it has to refuse the image even though it is well formed.
TEST(LuaHostTest, PrecompiledImagesAreRefused) {
    Script::LuaDomain domain;
    lua_State* state = domain.State();
    ASSERT_EQ(luaL_dostring(state, "return string.dump(function() x = 1 end)"), LUA_OK);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    // Binary chunks can contain zero bytes, so the copy uses the explicit length. It is made
    // before the pop, because Lua may free the string once nothing refers to it.
    const std::string binary(bytes, length);
    lua_pop(state, 1);
    LogCapture log;
    EXPECT_FALSE(domain.LoadImage(binary, "GameDll"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script load error"));
}

// The module text itself loads without error. What fails is the lookup of the entry class, and the
// log has to name that class.
TEST(LuaHostTest, MissingEntryClassGivesNoEntryObject) {
    Script::LuaDomain domain;
    LogCapture log;
    auto entry = TestSupport::EnterModule(domain, "GameDll = {}");
    EXPECT_EQ(entry, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameDll.HotFixLoop"));
}

TEST(LuaHostTest, VariantsRoundTripThroughLua) {
    Script::LuaDomain domain;
    Script::RegisterFunction(domain.State(), "Core.Echo",
                             Script::Operation{[](const VariantArray& arguments) {
                                                   return arguments.empty() ? Variant{} : arguments[0];
                                               },
                                               "(test)"});
    luaL_dostring(domain.State(), "function echo(v) return Core.Echo(v) end");
    lua_getglobal(domain.State(), "echo");
    // The Variant keeps its own reference to the Lua function, so it can still be called after the
    // stack slot is popped.
    auto function = Script::ToVariant(domain.State(), -1);
    lua_pop(domain.State(), 1);
    // The values cover what a conversion could lose: 1 << 40 does not fit 32 bits, 2.5 must not
    // become an integer, the text is not ASCII, and the empty inner list must stay a list and not
    // turn into null.
    const Variant values[] = {Variant{},
                              Variant(true),
                              Variant(int64_t{1} << 40),
                              Variant(2.5),
                              Variant("文字"),
                              Variant(VariantArray{Variant(1), Variant("a"), Variant(VariantArray{})})};
    for (const Variant& value : values) {
        EXPECT_EQ(Script::CallFunction(domain, function, {value}), value);
    }
    int object = 0;
    // A borrowed handle refers to the variable without owning it, so a stack object can be used.
    // It has to come back equal after passing through Lua.
    const Variant handle(ObjectHandle::Borrow(&object, "Test.Object"));
    EXPECT_EQ(Script::CallFunction(domain, function, {handle}), handle);
}

// With the switch off, a member missing from a bound class reads as nil, as in any Lua table. With
// it on, the same read raises an error that names the member, so a forgotten binding shows up at
// once.
TEST(LuaHostTest, UnboundMemberSwitch) {
    Script::LuaDomain domain;
    Script::RegisterFunction(domain.State(), "GameDll.Bound.Call",
                             Script::Operation{[](const VariantArray&) { return Variant(1); }, "(test)"});
    LogCapture log;
    domain.SetCheckUnboundMethods(false);
    EXPECT_EQ(luaL_dostring(domain.State(), "assert(GameDll.Bound.Missing == nil)"), LUA_OK);
    domain.SetCheckUnboundMethods(true);
    EXPECT_TRUE(domain.CheckUnboundMethods());
    EXPECT_NE(luaL_dostring(domain.State(), "return GameDll.Bound.Missing"), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(domain.State(), -1)).find("Missing"), std::string::npos);
}

// Looking up a method can itself run module code, here an __index function that raises an error.
// Outside a protected call that error would reach Lua's panic handler and end the process. Caught,
// it counts as a missing method and leaves a warning.
TEST(LuaHostTest, StrictClassLookupsRunProtected) {
    Script::LuaDomain domain;
    LogCapture log;
    auto entry = TestSupport::EnterModule(domain, R"(
calls = {}
GameDll = {}
GameDll.HotFixLoop = setmetatable({}, {__index = function(_, key) error("no member " .. key) end})
function GameDll.HotFixLoop:Start() calls[#calls + 1] = "Start" end
)");
    ASSERT_NE(entry, nullptr);
    entry->Start();
    entry->OnApplicationQuit();
    entry->Update();
    EXPECT_TRUE(entry->OnCore2GameDll("x", {}).IsNull());
    EXPECT_EQ(Calls(domain), "Start");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no member OnApplicationQuit"));
}

/// Echoes its one argument back; the suites below send refused values through it.
Variant EchoThroughLua(Script::LuaDomain& domain, const std::string& makeValue) {
    Script::RegisterFunction(domain.State(), "Core.Echo",
                             Script::Operation{[](const VariantArray& arguments) {
                                                   return arguments.empty() ? Variant{} : arguments[0];
                                               },
                                               "(test)"});
    // makeValue has to declare a local named value, which the appended code passes to Core.Echo.
    // The result is true when nil came back, meaning that the value was refused on its way to C++.
    const std::string result =
        TestSupport::EvaluateLua(domain, makeValue + " return Core.Echo(value) == nil");
    return Variant(result == "true");
}

struct RefusedTable {
    const char* name;
    // Lua statements that leave the table to be refused in a local called value.
    const char* makeValue;
    const char* reason;
};

class RefusedTables : public ::testing::TestWithParam<RefusedTable> {};

TEST_P(RefusedTables, ReadAsNullWithTheReasonLogged) {
    Script::LuaDomain domain;
    LogCapture log;
    EXPECT_TRUE(EchoThroughLua(domain, GetParam().makeValue).AsBool());
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason));
    EXPECT_EQ(lua_gettop(domain.State()), 0);
}

// The first two rows are cycles and must be reported as such, not as too deep. The others have no
// cycle and hit the depth limit. At 100000 levels, a conversion that recursed to the bottom before
// checking could exhaust the C++ stack.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTables,
    ::testing::Values(
        RefusedTable{"SelfContaining", "local value = {1} value[2] = value", "a table contains itself"},
        RefusedTable{"CycleOfTwo", "local a, b = {}, {} a[1] = b b[1] = a local value = a",
                     "a table contains itself"},
        RefusedTable{"HundredDeep", "local value = {} for i = 1, 100 do value = {value} end",
                     "nested deeper than 32"},
        RefusedTable{"HundredThousandDeep", "local value = {} for i = 1, 100000 do value = {value} end",
                     "nested deeper than 32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LuaHostTest, TablesAtTheDepthLimitCrossWhole) {
    Script::LuaDomain domain;
    Script::RegisterFunction(
        domain.State(), "Core.Depth",
        Script::Operation{[](const VariantArray& arguments) {
                              int depth = 0;
                              // Walks down through the first element of each list and counts the
                              // levels. An empty list still counts as one and ends the walk, and a
                              // refused argument arrives as null and gives 0.
                              for (const Variant* value = arguments.empty() ? nullptr : &arguments[0];
                                   value && value->IsArray();
                                   value = value->AsArray().empty() ? nullptr : &value->AsArray()[0]) {
                                  ++depth;
                              }
                              return Variant(depth);
                          },
                          "(test)"});
    // The innermost empty table is a level too: 31 wraps make 32 levels, which is the limit, and
    // 32 wraps make 33, which is refused as a whole and not cut short.
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "local v = {} for i = 1, 31 do v = {v} end return Core.Depth(v)"),
        "32");
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "local v = {} for i = 1, 32 do v = {v} end return Core.Depth(v)"),
        "0");
    // A table met twice without a cycle crosses as two copies.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "local s = {1} return Core.Depth({s, s})"), "2");
}

// Covers the other direction, from C++ into Lua. The function returns a string for any argument,
// nil included, so a null result shows that it did not run with a shortened list.
TEST(LuaHostTest, CoreListsTooDeepForLuaAreRefused) {
    Script::LuaDomain domain;
    luaL_dostring(domain.State(), "function count(v) return v == nil and 'nil' or 'value' end");
    lua_getglobal(domain.State(), "count");
    const Variant function = Script::ToVariant(domain.State(), -1);
    lua_pop(domain.State(), 1);
    Variant deep(VariantArray{});
    // Forty wraps around the empty list make 41 levels, well over the limit of 32.
    for (int i = 0; i < 40; ++i) {
        deep = Variant(VariantArray{deep});
    }
    LogCapture log;
    EXPECT_TRUE(Script::CallFunction(domain, function, {Variant(1), deep}).IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lists nested deeper than 32"));
    // The first argument converts without trouble before the second is refused, so the failed call
    // must also remove whatever it had already pushed.
    EXPECT_EQ(lua_gettop(domain.State()), 0);
}

}  // namespace
