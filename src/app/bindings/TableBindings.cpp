#include "app/bindings/TableBindings.h"

#include <lua.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bindings/Binder.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"
#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "platform/core/Debug.h"

namespace {
using Binding::Bind;
using GameDll::DataManager;
using Script::RegisterFunction;

/// A Lua integer, or a float holding a whole number (what the module's arithmetic may hand over).
std::optional<int64_t> IntegerOf(const Variant& value) {
    if (value.IsInt()) {
        return value.AsInt();
    }
    if (value.IsDouble()) {
        const double number = value.AsDouble();
        // 2^63 itself is out of range; every double below it converts exactly.
        constexpr double kLimit = 9223372036854775808.0;
        if (number >= -kLimit && number < kLimit && number == std::trunc(number)) {
            return static_cast<int64_t>(number);
        }
    }
    return std::nullopt;
}

/// The key of a row class's key type, or nothing when the value is not one.
template <class Key>
std::optional<Key> KeyOf(const Variant& value) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return value.IsString() ? std::optional<Key>(value.AsString()) : std::nullopt;
    } else {
        const std::optional<int64_t> integer = IntegerOf(value);
        if (!integer || *integer < std::numeric_limits<Key>::min() ||
            *integer > std::numeric_limits<Key>::max()) {
            return std::nullopt;
        }
        return static_cast<Key>(*integer);
    }
}

/// Keeps the table on top of the stack as a value the binding helper pushes back unchanged.
Variant KeepTopTable(lua_State* state) {
    return Variant(ObjectHandle{std::make_shared<Script::LuaRef>(Script::LuaRef::PopFrom(state)),
                                std::string(Script::LuaValueType)});
}

void PushValue(lua_State* state, int32_t value) {
    lua_pushinteger(state, static_cast<lua_Integer>(value));
}
void PushValue(lua_State* state, int64_t value) {
    lua_pushinteger(state, static_cast<lua_Integer>(value));
}
void PushValue(lua_State* state, const std::string& value) {
    lua_pushlstring(state, value.data(), value.size());
}

/// The stored cells of a row as a sequence of strings, or nil.
Variant RawRow(const GameDll::Row* row) {
    if (row == nullptr) {
        return Variant{};
    }
    VariantArray cells;
    cells.reserve(row->size());
    for (const std::string& cell : *row) {
        cells.emplace_back(cell);
    }
    return Variant(std::move(cells));
}

/// A whole stored table as a Lua table from key to its row's cells, or nil when the store lacks it. A Lua
/// table has no order: the module walks a table in key order through GetKeys.
template <class Key>
Variant WholeTable(lua_State* state, const GameDll::OrderedMap<Key, GameDll::Row>* table) {
    if (table == nullptr) {
        return Variant{};
    }
    lua_createtable(state, 0, static_cast<int>(table->Size()));
    for (const auto& [key, row] : *table) {
        PushValue(state, key);
        Script::PushVariant(state, RawRow(&row));
        lua_rawset(state, -3);
    }
    return KeepTopTable(state);
}

/// A row object as a Lua table from column name to value.
template <class RowType>
Variant RowTable(lua_State* state, const RowType& row) {
    lua_createtable(state, 0, RowType::kColumnCount);
    row.ForEachColumn([state](std::string_view name, const auto& value) {
        lua_pushlstring(state, name.data(), name.size());
        PushValue(state, value);
        lua_rawset(state, -3);
    });
    return KeepTopTable(state);
}

template <class RowType>
Variant GetConfig(Script::LuaDomain& domain, decltype(RowType::t_id) key) {
    const typename RowType::Ptr row = RowType::GetConfig(key);
    return row ? RowTable(domain.State(), *row) : Variant{};
}

template <class RowType>
std::vector<decltype(RowType::t_id)> GetKeys() {
    return RowType::GetKeys();
}

template <class RowType>
int32_t Count() {
    return static_cast<int32_t>(RowType::Count());
}

template <class RowType>
void RegisterRowClass(Script::LuaDomain& domain) {
    const std::string name(RowType::kName);
    lua_State* state = domain.State();
    RegisterFunction(state, name + ".GetConfig", Bind<&GetConfig<RowType>>(domain));
    RegisterFunction(state, name + ".GetKeys", Bind<&GetKeys<RowType>>(domain));
    RegisterFunction(state, name + ".get_Count", Bind<&Count<RowType>>(domain));
    RegisterFunction(state, name + ".ClearConfig", Bind<&RowType::ClearConfig>(domain));
}

std::vector<std::string> GetStrings(const std::string& line) {
    return DataManager::GetStrings(line);
}

// One name for the three key types: an integer key is looked up among the int32 and then the int64 tables
// (a table holds its rows in the store of its own key type only), a string among the string ones.
Variant BeginRead(const std::string& csv, const Variant& key) {
    if (key.IsString()) {
        return RawRow(DataManager::BeginRead(csv, std::string_view(key.AsString())));
    }
    const std::optional<int64_t> integer = IntegerOf(key);
    if (!integer) {
        Binding::LogInvalidArgument(2, "System.Int64 or System.String", key);
        return Variant{};
    }
    const GameDll::Row* row = nullptr;
    if (const std::optional<int32_t> small = KeyOf<int32_t>(key)) {
        row = DataManager::BeginRead(csv, *small);
    }
    return RawRow(row != nullptr ? row : DataManager::BeginRead(csv, *integer));
}

/// The keys of whichever store holds the table's rows, in key order.
Variant GetTableKeys(const std::string& table) {
    std::vector<int32_t> intKeys;
    std::vector<int64_t> longKeys;
    std::vector<std::string> stringKeys;
    DataManager::GetKeys(table, intKeys);
    DataManager::GetKeys(table, longKeys);
    DataManager::GetKeys(table, stringKeys);
    VariantArray keys;
    keys.insert(keys.end(), intKeys.begin(), intKeys.end());
    keys.insert(keys.end(), longKeys.begin(), longKeys.end());
    for (std::string& key : stringKeys) {
        keys.emplace_back(std::move(key));
    }
    return Variant(std::move(keys));
}

Variant GetAllIntRows(Script::LuaDomain& domain, const std::string& csv) {
    return WholeTable(domain.State(), DataManager::GetAllIntRows(csv));
}
Variant GetAllLongRows(Script::LuaDomain& domain, const std::string& csv) {
    return WholeTable(domain.State(), DataManager::GetAllLongRows(csv));
}
Variant GetAllStringRows(Script::LuaDomain& domain, const std::string& csv) {
    return WholeTable(domain.State(), DataManager::GetAllStringRows(csv));
}
void LoadLanguage(const std::string& lan) {
    DataManager::LoadLanguage(lan);
}
std::string GetLanguageByKey(const std::string& key) {
    return DataManager::GetLanguageByKey(key);
}

void RegisterStore(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "GameDll.DataManager.Init", Bind<&DataManager::Init>(domain));
    RegisterFunction(state, "GameDll.DataManager.Destroy", Bind<&DataManager::Destroy>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetStrings", Bind<&GetStrings>(domain));
    RegisterFunction(state, "GameDll.DataManager.BeginRead", Bind<&BeginRead>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetKeys", Bind<&GetTableKeys>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetAllIntRows", Bind<&GetAllIntRows>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetAllLongRows", Bind<&GetAllLongRows>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetAllStringRows", Bind<&GetAllStringRows>(domain));
    RegisterFunction(state, "GameDll.DataManager.LoadLanguage", Bind<&LoadLanguage>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetLanguageByKey", Bind<&GetLanguageByKey>(domain));
    RegisterFunction(state, "GameDll.DataManager.GetLanNameShort",
                     Bind<&DataManager::GetLanNameShort>(domain));
}
}  // namespace

void TableBindings::Register(Script::LuaDomain& domain) {
    RegisterStore(domain);
#define TM_BIND_ROW_CLASS(ClassName, KeyType, ColumnCount) RegisterRowClass<ClassName>(domain);
    TM_ALL_CONFIG_TABLES(TM_BIND_ROW_CLASS)
#undef TM_BIND_ROW_CLASS
}
