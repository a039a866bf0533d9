/*
 * Carries values between a Lua state and Variant, and places native operations where scripts can
 * call them. Going out, PushVariant recurses through arrays and wraps handles in userdata; coming
 * in, ValueReader copies plain list tables into arrays and keeps functions, tables with a
 * metatable and the like as LuaRef handles, which later push the same Lua value again.
 * RegisterFunction stores an operation behind a dotted global name, and CallNative runs it when a
 * script calls that name; CallFunction makes the opposite call. The Lua registry holds the
 * metatables and the table of signatures these functions share.
 */
#include "app/script/LuaBinding.h"

#include <lauxlib.h>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/hotfix/BattleEntityIds.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"
#include "platform/core/Debug.h"

namespace Script {

namespace {
// Registry name of the metatable that marks a userdata as an ObjectHandle; luaL_testudata checks
// it before a userdata is cast.
constexpr const char* HandleMetatable = "tm.ObjectHandle";
constexpr const char* FunctionMetatable = "tm.NativeFunction";
constexpr const char* BoundTableMetatable = "tm.BoundTable";

template <class T>
int CollectUserdata(lua_State* state) {
    // Lua owns and frees the block itself, so only the destructor runs here; deleting the pointer
    // would free it twice.
    static_cast<T*>(lua_touserdata(state, 1))->~T();
    return 0;
}

int HandleEquals(lua_State* state) {
    // Lua may call __eq with a userdata of another kind on one side; luaL_testudata gives null for
    // it and the result is false.
    auto* left = static_cast<ObjectHandle*>(luaL_testudata(state, 1, HandleMetatable));
    auto* right = static_cast<ObjectHandle*>(luaL_testudata(state, 2, HandleMetatable));
    bool same = left != nullptr && right != nullptr && left->ptr == right->ptr;
    // Handles of battle entities are made afresh at each crossing: two of the same entity are equal.
    if (!same && left != nullptr && right != nullptr && left->ptr != nullptr && right->ptr != nullptr &&
        HotFix::BattleEntityIds::IsHandleType(left->type) &&
        HotFix::BattleEntityIds::IsHandleType(right->type))
        same = *static_cast<const HotFix::BattleEntityId*>(left->ptr.get()) ==
               *static_cast<const HotFix::BattleEntityId*>(right->ptr.get());
    lua_pushboolean(state, same);
    return 1;
}

/// Reading a member that no binding provides: an error while the unbound check is on, nil otherwise.
int BoundTableIndex(lua_State* state) {
    // The flag is read from the registry on every miss, so switching it takes effect at once, even
    // for tables that already exist.
    lua_getfield(state, LUA_REGISTRYINDEX, CheckUnboundRegistryKey);
    const bool check = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    // A key that is not a string, such as t[1], reads as nil even while the check is on.
    if (check && lua_type(state, 2) == LUA_TSTRING) {
        return luaL_error(state, "no binding for member '%s'", lua_tostring(state, 2));
    }
    lua_pushnil(state);
    return 1;
}

void PushHandleUserdata(lua_State* state, const ObjectHandle& handle) {
    void* memory = lua_newuserdatauv(state, sizeof(ObjectHandle), 0);
    // The handle is constructed before the metatable is attached, so __gc can never run on raw
    // memory. The copy shares ownership of the pointee until Lua collects the userdata.
    new (memory) ObjectHandle(handle);
    // Returns true only the first time the name is used in a state, so the metamethods are set
    // once and later handles reuse the table.
    if (luaL_newmetatable(state, HandleMetatable)) {
        lua_pushcfunction(state, CollectUserdata<ObjectHandle>);
        lua_setfield(state, -2, "__gc");
        lua_pushcfunction(state, HandleEquals);
        lua_setfield(state, -2, "__eq");
    }
    lua_setmetatable(state, -2);
}

/// What a registered operation keeps in its userdata.
struct NativeOperation {
    // The full dotted name, which CurrentOperation reports while the function runs.
    std::string name;
    NativeFunction function;
};

/// Registry field of the table from each registered operation's name to its signature.
constexpr const char* OperationsRegistryKey = "tm.operations";

std::string& CurrentName() {
    static std::string name;
    return name;
}

/// Names the operation being called for as long as it runs; nested calls restore the outer name.
class CurrentOperationScope {
public:
    // When operation A calls a script that calls operation B, B's scope saves "A" here and its
    // destructor puts it back, also when B throws.
    explicit CurrentOperationScope(const std::string& name) : m_Outer(std::move(CurrentName())) {
        CurrentName() = name;
    }
    ~CurrentOperationScope() { CurrentName() = std::move(m_Outer); }

private:
    std::string m_Outer;
};

int CallNative(lua_State* state) {
    // RegisterFunction made the operation the closure's only upvalue, so it lives as long as the
    // closure can be called.
    auto* operation = static_cast<NativeOperation*>(lua_touserdata(state, lua_upvalueindex(1)));
    const int count = lua_gettop(state);
    VariantArray arguments;
    arguments.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        // An argument that is refused arrives as null, so the ones after it keep their positions.
        arguments.push_back(ToVariant(state, i));
    }
    std::string failure;
    try {
        const CurrentOperationScope scope(operation->name);
        Variant result = operation->function(arguments);
        // A failed push leaves nothing on the stack, so nil takes its place and the promised
        // single result exists.
        if (!PushVariant(state, result)) {
            lua_pushnil(state);
        }
        return 1;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The scope has already ended, so the current name is the outer one again when the Lua error
    // is raised.
    return luaL_error(state, "%s", failure.c_str());
}

/// Pushes the table at `name` inside the table on top, creating a bound table when missing.
void PushChildTable(lua_State* state, const std::string& name) {
    lua_pushlstring(state, name.data(), name.size());
    // Read raw: a bound parent would otherwise answer a missing name through BoundTableIndex,
    // which can raise an error instead of giving nil.
    lua_rawget(state, -2);
    if (lua_istable(state, -1)) {
        lua_remove(state, -2);
        return;
    }
    // A value that is not a table is dropped here and overwritten below by the new table.
    lua_pop(state, 1);
    lua_newtable(state);
    if (luaL_newmetatable(state, BoundTableMetatable)) {
        lua_pushcfunction(state, BoundTableIndex);
        lua_setfield(state, -2, "__index");
    }
    lua_setmetatable(state, -2);
    lua_pushlstring(state, name.data(), name.size());
    lua_pushvalue(state, -2);
    // The stack is parent, child, name, child, so -4 is the parent; the first child remains as the
    // result once the parent is removed.
    lua_rawset(state, -4);
    lua_remove(state, -2);
}

// Treats a table as a list when all its keys are integers and their number equals its raw length:
// {10, 20, 30} gives 3 and 3, {x = 1} stops at its first key, and an empty table passes with 0 and
// 0. The index must be absolute, because the keys pushed here would shift a relative one.
bool IsSequence(lua_State* state, int index) {
    lua_Integer count = 0;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        // Drops the value but keeps the key, which lua_next needs to find the following entry.
        lua_pop(state, 1);
        if (!lua_isinteger(state, -1)) {
            lua_pop(state, 1);
            return false;
        }
        ++count;
    }
    return count == static_cast<lua_Integer>(lua_rawlen(state, index));
}
}  // namespace

namespace {
/// Pushes one value, arrays at most `depthLeft` levels deep; false, with nothing pushed, when the value is
/// nested too deep or the stack cannot grow.
bool PushVariantAt(lua_State* state, const Variant& value, int depthLeft) {
    if (!lua_checkstack(state, 2)) {
        Engine::Debug::LogError("script value refused: the interpreter stack is full");
        return false;
    }
    switch (value.GetKind()) {
        case Variant::Kind::Null:
            lua_pushnil(state);
            return true;
        case Variant::Kind::Bool:
            lua_pushboolean(state, value.AsBool() ? 1 : 0);
            return true;
        case Variant::Kind::Int:
            lua_pushinteger(state, static_cast<lua_Integer>(value.AsInt()));
            return true;
        case Variant::Kind::Double:
            lua_pushnumber(state, value.AsDouble());
            return true;
        case Variant::Kind::String:
            lua_pushlstring(state, value.AsString().data(), value.AsString().size());
            return true;
        case Variant::Kind::Array: {
            // Each nested list passes on one level less, so MaxValueDepth nested lists still cross
            // and one more is refused. This also bounds the recursion.
            if (depthLeft == 0) {
                Engine::Debug::LogError("script value refused: lists nested deeper than " +
                                        std::to_string(MaxValueDepth) + " levels");
                return false;
            }
            const VariantArray& array = value.AsArray();
            lua_createtable(state, static_cast<int>(array.size()), 0);
            for (size_t i = 0; i < array.size(); ++i) {
                if (!PushVariantAt(state, array[i], depthLeft - 1)) {
                    // The failed element pushed nothing, so popping the half-filled table restores
                    // the stack for the caller.
                    lua_pop(state, 1);
                    return false;
                }
                // Element 0 goes to Lua index 1, and the call pops the element. A null element
                // leaves its slot nil, so the script may see a shorter length.
                lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
            }
            return true;
        }
        case Variant::Kind::Object: {
            const ObjectHandle& handle = value.AsObject();
            // Such a handle holds a LuaRef, so the script gets its own value back and not a
            // userdata around it.
            if (handle.type == LuaValueType && handle.ptr) {
                static_cast<const LuaRef*>(handle.ptr.get())->Push(state);
            } else if (!handle.ptr) {
                lua_pushnil(state);
            } else {
                PushHandleUserdata(state, handle);
            }
            return true;
        }
    }
    return false;
}

/// Reads tables into arrays while guarding against cycles, deep nesting and a full stack.
class ValueReader {
public:
    explicit ValueReader(lua_State* state) : m_State(state) {}

    /// The value at `index`; nothing, with the reason logged, when a table in it is refused.
    std::optional<Variant> Read(int index) {
        // The calls below push values, which would make a relative index such as -1 point
        // elsewhere.
        index = lua_absindex(m_State, index);
        if (!lua_checkstack(m_State, 3)) {
            Engine::Debug::LogError("script value refused: the interpreter stack is full");
            return std::nullopt;
        }
        // lua_getmetatable pushes only when there is a metatable, hence the pop in the other
        // branch alone. A table with a metatable stays a reference even when it looks like a list,
        // so its behaviour is kept.
        if (lua_type(m_State, index) == LUA_TTABLE && !lua_getmetatable(m_State, index)) {
            if (IsSequence(m_State, index)) {
                return ReadSequence(index);
            }
        } else if (lua_type(m_State, index) == LUA_TTABLE) {
            lua_pop(m_State, 1);
        }
        return ReadScalarOrHandle(index);
    }

private:
    std::optional<Variant> ReadSequence(int index) {
        const void* table = lua_topointer(m_State, index);
        // The path holds only the tables now being read, so a table listed twice side by side is
        // copied twice, while one found inside itself is refused.
        if (std::find(m_Path.begin(), m_Path.end(), table) != m_Path.end()) {
            Engine::Debug::LogError("script value refused: a table contains itself");
            return std::nullopt;
        }
        if (static_cast<int>(m_Path.size()) == MaxValueDepth) {
            Engine::Debug::LogError("script value refused: tables nested deeper than " +
                                    std::to_string(MaxValueDepth) + " levels");
            return std::nullopt;
        }
        m_Path.push_back(table);
        VariantArray array;
        const auto length = static_cast<lua_Integer>(lua_rawlen(m_State, index));
        array.reserve(static_cast<size_t>(length));
        for (lua_Integer i = 1; i <= length; ++i) {
            lua_rawgeti(m_State, index, i);
            std::optional<Variant> element = Read(-1);
            // Popped before the result is tested, so a refusal at any depth leaves the stack
            // balanced.
            lua_pop(m_State, 1);
            if (!element) {
                // The path keeps its entries here; that does no harm, since the refusal ends the
                // whole read and each ReadVariant call uses a new reader.
                return std::nullopt;
            }
            array.push_back(std::move(*element));
        }
        m_Path.pop_back();
        return Variant(std::move(array));
    }

    Variant ReadScalarOrHandle(int index) {
        switch (lua_type(m_State, index)) {
            case LUA_TBOOLEAN:
                return Variant(lua_toboolean(m_State, index) != 0);
            case LUA_TNUMBER:
                // Lua's two number forms stay apart: 3 becomes an Int and 3.0 a Double.
                if (lua_isinteger(m_State, index)) {
                    return Variant(static_cast<int64_t>(lua_tointeger(m_State, index)));
                }
                return Variant(static_cast<double>(lua_tonumber(m_State, index)));
            case LUA_TSTRING: {
                size_t length = 0;
                const char* text = lua_tolstring(m_State, index, &length);
                // The explicit length keeps zero bytes inside the string.
                return Variant(std::string(text, length));
            }
            case LUA_TUSERDATA:
                if (auto* handle =
                        static_cast<ObjectHandle*>(luaL_testudata(m_State, index, HandleMetatable))) {
                    return Variant(*handle);
                }
                break;
            case LUA_TNIL:
            case LUA_TNONE:
                return Variant{};
            default:
                break;
        }
        // PopFrom takes the top value, so a copy is pushed and the caller's slot stays in place.
        // Functions, tables that are not plain lists and foreign userdata end here.
        lua_pushvalue(m_State, index);
        auto ref = std::make_shared<LuaRef>(LuaRef::PopFrom(m_State));
        return Variant(ObjectHandle{ref, std::string(LuaValueType)});
    }

    lua_State* m_State;
    /// The tables being read, outermost first.
    std::vector<const void*> m_Path;
};
}  // namespace

bool PushVariant(lua_State* state, const Variant& value) {
    return PushVariantAt(state, value, MaxValueDepth);
}

std::optional<Variant> ReadVariant(lua_State* state, int index) {
    // Unlike ToVariant, this lets a caller tell a refused value, which is nullopt, from a real
    // nil, which is a null Variant.
    return ValueReader(state).Read(index);
}

Variant ToVariant(lua_State* state, int index) {
    return ReadVariant(state, index).value_or(Variant{});
}

bool PushArguments(lua_State* state, const VariantArray& arguments) {
    const int top = lua_gettop(state);
    for (const Variant& argument : arguments) {
        if (!PushVariant(state, argument)) {
            // Removes the arguments pushed so far, so callers clean up only what they pushed
            // themselves.
            lua_settop(state, top);
            return false;
        }
    }
    return true;
}

std::map<std::string, std::string> BoundOperations(lua_State* state) {
    std::map<std::string, std::string> operations;
    if (lua_getfield(state, LUA_REGISTRYINDEX, OperationsRegistryKey) == LUA_TTABLE) {
        lua_pushnil(state);
        while (lua_next(state, -2) != 0) {
            // Both are strings already, as RegisterFunction stores them. That matters for the key:
            // lua_tostring would convert a number in place and confuse lua_next.
            operations[lua_tostring(state, -2)] = lua_tostring(state, -1);
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    return operations;
}

const std::string& CurrentOperation() {
    // The reference follows the live name, which changes as calls nest and return, so copy it to
    // keep it. It is empty while no operation runs.
    return CurrentName();
}

void RegisterFunction(lua_State* state, std::string_view dottedName, Operation operation) {
    // The signature table is made on the first registration in a state; the copy pushed below is
    // consumed by lua_setfield while the original stays for use.
    if (lua_getfield(state, LUA_REGISTRYINDEX, OperationsRegistryKey) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, OperationsRegistryKey);
    }
    lua_pushlstring(state, dottedName.data(), dottedName.size());
    lua_pushlstring(state, operation.signature.data(), operation.signature.size());
    lua_rawset(state, -3);
    lua_pop(state, 1);
    lua_pushglobaltable(state);
    std::string_view rest = dottedName;
    // For "A.B.run" the loop enters or creates A, then B inside it, and leaves `rest` as "run"
    // with B on top of the stack. A name without dots goes straight into the globals.
    for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        PushChildTable(state, std::string(rest.substr(0, dot)));
        rest.remove_prefix(dot + 1);
    }
    void* memory = lua_newuserdatauv(state, sizeof(NativeOperation), 0);
    // Constructed before __gc is attached, as with handles. The closure then holds the userdata,
    // so the stored function is destroyed only after the closure is collected.
    new (memory) NativeOperation{std::string(dottedName), std::move(operation.call)};
    if (luaL_newmetatable(state, FunctionMetatable)) {
        lua_pushcfunction(state, CollectUserdata<NativeOperation>);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, CallNative, 1);
    lua_pushlstring(state, rest.data(), rest.size());
    // Moves the name below the closure, the key and value order lua_rawset expects. Registering a
    // name again replaces both function and signature.
    lua_insert(state, -2);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

// Leaves exactly one value on the stack: what the path names, or nil when a part is missing or a
// step is not a table.
void PushByPath(lua_State* state, std::string_view dottedName) {
    lua_pushglobaltable(state);
    std::string_view rest = dottedName;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        if (!lua_istable(state, -1)) {
            lua_pop(state, 1);
            lua_pushnil(state);
            return;
        }
        lua_pushlstring(state, part.data(), part.size());
        // Raw reads bypass BoundTableIndex, so probing for an absent name gives nil even while the
        // unbound check is on.
        lua_rawget(state, -2);
        lua_remove(state, -2);
        if (dot == std::string_view::npos) {
            return;
        }
        rest.remove_prefix(dot + 1);
    }
}

Variant CallFunction(LuaDomain& domain, const Variant& function, const VariantArray& arguments) {
    lua_State* state = domain.State();
    const ObjectHandle& handle = function.AsObject();
    // The type must match before the cast below, since other handles point at something that is
    // not a LuaRef.
    if (handle.type != LuaValueType || !handle.ptr) {
        Engine::Debug::LogError("script call: the value is not a Lua function");
        return Variant{};
    }
    if (!lua_checkstack(state, 1)) {
        Engine::Debug::LogError("script call refused: the interpreter stack is full");
        return Variant{};
    }
    static_cast<const LuaRef*>(handle.ptr.get())->Push(state);
    // The handle type covers any Lua value kept by reference, tables included, so the value itself
    // is tested too.
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        Engine::Debug::LogError("script call: the value is not a Lua function");
        return Variant{};
    }
    if (!PushArguments(state, arguments)) {
        lua_pop(state, 1);
        return Variant{};
    }
    if (!domain.ProtectedCall(static_cast<int>(arguments.size()), 1)) {
        return Variant{};
    }
    // Converted before the pop, while the result is still held on the stack.
    Variant result = ToVariant(state, -1);
    lua_pop(state, 1);
    return result;
}

}  // namespace Script
