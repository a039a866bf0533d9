#pragma once
/// The thin binding helper between compiled code and Lua: values cross as Variant, compiled functions are
/// registered under dotted names ("GameDll.MessageManager.RegMessages") and receive their arguments as an
/// array.
#include <lua.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/hotfix/Variant.h"

namespace Script {

class LuaDomain;

/// A compiled function callable from Lua.
using NativeFunction = std::function<Variant(const VariantArray& arguments)>;

/// A bound operation: the function and its parameter and result types as the module sees them
/// ("(System.String, System.Int32) -> System.Boolean"). Made by the binder (app/bindings/Binder.h).
struct Operation {
    NativeFunction call;
    std::string signature;
};

/// Every operation registered on this state, by dotted name, with its signature.
std::map<std::string, std::string> BoundOperations(lua_State* state);

/// Dotted name of the operation the module is calling, for the binder's error lines; "" outside a call.
const std::string& CurrentOperation();

/// Type name of handles that keep a Lua value (tables, functions) on the compiled side.
inline constexpr std::string_view LuaValueType = "Lua";

/// Registry field that holds the unbound-member switch of a domain.
inline constexpr const char* CheckUnboundRegistryKey = "tm.checkUnbound";

/// How deep lists and tables may nest when they cross; deeper values are refused.
inline constexpr int MaxValueDepth = 32;

/// Pushes one value: arrays become sequences, handles of Lua values push that value, other handles push a
/// userdata that carries the handle. False, logged, with nothing pushed, when the value nests deeper than
/// MaxValueDepth or the stack cannot grow.
bool PushVariant(lua_State* state, const Variant& value);
/// Pushes every argument in order; false, logged, with nothing left pushed, when one is refused.
bool PushArguments(lua_State* state, const VariantArray& arguments);
/// Reads the value at a stack index. A table without metatable whose keys are 1..n reads as an array;
/// other tables and functions read as handles of type "Lua". A table that contains itself or nests deeper
/// than MaxValueDepth is refused: nothing, with the reason logged.
std::optional<Variant> ReadVariant(lua_State* state, int index);
/// ReadVariant, with a refused value read as null.
Variant ToVariant(lua_State* state, int index);

/// Registers an operation under a dotted name, creating the tables on the way, and records it in
/// BoundOperations.
void RegisterFunction(lua_State* state, std::string_view dottedName, Operation operation);

/// Pushes the value at a dotted path from the globals, or nil when a part is missing; never raises.
void PushByPath(lua_State* state, std::string_view dottedName);

/// Calls a Lua function kept in a handle with the arguments, protected; a failure is logged and gives null.
Variant CallFunction(LuaDomain& domain, const Variant& function, const VariantArray& arguments);

}  // namespace Script
