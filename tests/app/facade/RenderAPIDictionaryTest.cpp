/*
 * Checks the dictionary operations of the facade, first from C++ and then from Lua. Keys and
 * values are Variants, entries keep their insertion order, and a key must be a scalar that is not
 * yet present. The C++ tests start from one small dictionary with mixed key types. The Lua test
 * registers the bindings and works on a single dictionary handle through a series of scripts, so
 * each step depends on the ones before it.
 */
#include <gtest/gtest.h>
#include <lauxlib.h>

#include <stdexcept>

#include "app/bindings/FacadeBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "platform/core/Debug.h"

namespace {

// The keys are a string, an integer and a boolean, added in an order that no sorting by value
// would suggest, so a loss of insertion order would show.
VariantDictionary Filled() {
    VariantDictionary dic;
    RenderAPI::DicAdd(&dic, Variant("b"), Variant(int64_t{2}));
    RenderAPI::DicAdd(&dic, Variant(int64_t{1}), Variant("one"));
    RenderAPI::DicAdd(&dic, Variant(true), Variant(1.5));
    return dic;
}

TEST(RenderAPIDictionary, EntriesInInsertionOrderAndLookups) {
    VariantDictionary dic = Filled();
    EXPECT_EQ(RenderAPI::DicGetCount(&dic), 3);
    std::vector<Variant> keys;
    RenderAPI::DicForeach(&dic, [&](const Variant& key, const Variant&) {
        keys.push_back(key);
        return true;
    });
    EXPECT_EQ(keys, (std::vector<Variant>{Variant("b"), Variant(int64_t{1}), Variant(true)}));
    EXPECT_EQ(RenderAPI::DicGetValue(&dic, Variant(1.0)).AsString(), "one");  // 1.0 and 1 are one key
    EXPECT_TRUE(RenderAPI::DicContainsKey(&dic, Variant("b")));
    EXPECT_FALSE(RenderAPI::DicContainsKey(&dic, Variant("B")));
    RenderAPI::DicRemove(&dic, Variant("b"));
    // Removing an absent key is accepted and changes nothing, so the count falls from 3 to 2 and
    // not further.
    RenderAPI::DicRemove(&dic, Variant("absent"));
    EXPECT_EQ(RenderAPI::DicGetCount(&dic), 2);
    EXPECT_TRUE(RenderAPI::DicGetValue(&dic, Variant("b")).IsNull());
}

TEST(RenderAPIDictionary, DuplicateOrNonScalarKeyIsRefusedAndChangesNothing) {
    VariantDictionary dic = Filled();
    // The first is a plain duplicate, and 1.0 counts as the existing key 1. The null and the array
    // are refused because they are not scalars.
    const Variant rejected[] = {Variant("b"), Variant(1.0), Variant{}, Variant(VariantArray{Variant(1)})};
    for (const Variant& key : rejected) {
        EXPECT_THROW(RenderAPI::DicAdd(&dic, key, Variant("x")), std::invalid_argument);
    }
    EXPECT_EQ(RenderAPI::DicGetCount(&dic), 3);
    // The old value 2 proves that a refused duplicate does not overwrite the entry.
    EXPECT_EQ(RenderAPI::DicGetValue(&dic, Variant("b")).AsInt(), 2);
}

TEST(RenderAPIDictionary, ForeachStopsAtTheFirstFalse) {
    VariantDictionary dic = Filled();
    int visits = 0;
    RenderAPI::DicForeach(&dic, [&](const Variant&, const Variant&) {
        ++visits;
        // Returning false ends the walk, so one of the three entries is visited.
        return false;
    });
    EXPECT_EQ(visits, 1);
}

TEST(RenderAPIDictionary, ModuleUsesDictionariesThroughHandles) {
    Script::LuaDomain domain;
    FacadeBindings::Register(domain);
    // The variable d is a Lua global, so the later scripts in the same domain can go on using it.
    ASSERT_EQ(TestSupport::EvaluateLua(domain, R"(
d = VariantDictionary.New()
RenderAPI.DicAdd(d, 'hp', 10)
RenderAPI.DicAdd(d, 'mp', 5)
RenderAPI.DicAdd(d, 3, 'three')
return RenderAPI.DicGetCount(d))"),
              "3");
    // The function records an entry before it answers, so mp is still listed although it stops the
    // walk, and key 3 is not reached.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, R"(
local seen = {}
RenderAPI.DicForeach(d, function(k, v) seen[#seen + 1] = tostring(k) .. '=' .. tostring(v); return k ~= 'mp' end)
return table.concat(seen, ','))"),
              "hp=10,mp=5");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.DicGetValue(d, 'none')"), "nil");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.DicContainsKey(d, 3)"), "true");
    // A failed script gives its error message back as the result, so the test looks for part of
    // the text.
    EXPECT_NE(TestSupport::EvaluateLua(domain, "RenderAPI.DicAdd(d, 'hp', 1)").find("same key"),
              std::string::npos);
    // A plain Lua table is not taken as a dictionary, even though it could be counted.
    EXPECT_NE(TestSupport::EvaluateLua(domain, "return RenderAPI.DicGetCount({1, 2})")
                  .find("a dictionary is required"),
              std::string::npos);
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "RenderAPI.DicRemove(d, 'hp'); return RenderAPI.DicGetValue(d, 'mp')"),
              "5");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.DicGetCount(d)"), "2");
}

}  // namespace
