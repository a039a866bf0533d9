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

#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"
#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "platform/core/Debug.h"

namespace {
using GameDll::DataManager;
using Script::RegisterFunction;

const Variant& Argument(const VariantArray& arguments, size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

/// The value as an error line shows it: its kind, and its text when short.
std::string Describe(const Variant& value) {
    switch (value.GetKind()) {
        case Variant::Kind::Null:
            return "nil";
        case Variant::Kind::Bool:
            return value.AsBool() ? "boolean true" : "boolean false";
        case Variant::Kind::Int:
            return "integer " + std::to_string(value.AsInt());
        case Variant::Kind::Double: {
            char text[32];
            std::snprintf(text, sizeof(text), "%.17g", value.AsDouble());
            return std::string("number ") + text;
        }
        case Variant::Kind::String:
            return "string \"" + value.AsString() + "\"";
        case Variant::Kind::Object:
            return "object";
        case Variant::Kind::Array:
            return "table";
    }
    return "value";
}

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

/// The text argument of a store operation; a missing or non-text one is logged and gives nothing.
std::optional<std::string> TextArgument(const VariantArray& arguments, size_t index, std::string_view where) {
    const Variant& value = Argument(arguments, index);
    if (!value.IsString()) {
        Engine::Debug::LogError(std::string(where) + ": argument " + std::to_string(index + 1) +
                                " must be a string, not " + Describe(value));
        return std::nullopt;
    }
    return value.AsString();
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
void RegisterRowClass(lua_State* state) {
    using Key = decltype(RowType::t_id);
    const std::string name(RowType::kName);

    RegisterFunction(state, name + ".GetConfig", [state, name](const VariantArray& arguments) {
        const Variant& value = Argument(arguments, 0);
        const std::optional<Key> key = KeyOf<Key>(value);
        if (!key) {
            Engine::Debug::LogError(name + ".GetConfig: the key must be " +
                                    GameDll::KeyTypeName(RowType::kKeyType) + ", not " + Describe(value));
            return Variant{};
        }
        const typename RowType::Ptr row = RowType::GetConfig(*key);
        return row ? RowTable(state, *row) : Variant{};
    });
    RegisterFunction(state, name + ".GetKeys", [](const VariantArray&) {
        const std::vector<Key>& keys = RowType::GetKeys();
        VariantArray list;
        list.reserve(keys.size());
        for (const Key& key : keys) {
            list.emplace_back(key);
        }
        return Variant(std::move(list));
    });
    RegisterFunction(state, name + ".get_Count",
                     [](const VariantArray&) { return Variant(RowType::Count()); });
    RegisterFunction(state, name + ".ClearConfig", [](const VariantArray&) {
        RowType::ClearConfig();
        return Variant{};
    });
}

void RegisterStore(lua_State* state) {
    RegisterFunction(state, "GameDll.DataManager.Init", [](const VariantArray&) {
        DataManager::Init();
        return Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.Destroy", [](const VariantArray&) {
        DataManager::Destroy();
        return Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.GetStrings", [](const VariantArray& arguments) {
        const auto line = TextArgument(arguments, 0, "GameDll.DataManager.GetStrings");
        if (!line) {
            return Variant{};
        }
        VariantArray cells;
        for (std::string& cell : DataManager::GetStrings(*line)) {
            cells.emplace_back(std::move(cell));
        }
        return Variant(std::move(cells));
    });
    // One name for the three key types: an integer key is looked up among the int32 and then the int64
    // tables (a table holds its rows in the store of its own key type only), a string among the string ones.
    RegisterFunction(state, "GameDll.DataManager.BeginRead", [](const VariantArray& arguments) {
        constexpr const char* where = "GameDll.DataManager.BeginRead";
        const auto csv = TextArgument(arguments, 0, where);
        if (!csv) {
            return Variant{};
        }
        const Variant& key = Argument(arguments, 1);
        if (key.IsString()) {
            return RawRow(DataManager::BeginRead(*csv, std::string_view(key.AsString())));
        }
        const std::optional<int64_t> integer = IntegerOf(key);
        if (!integer) {
            Engine::Debug::LogError(std::string(where) + ": the key must be an integer or a string, not " +
                                    Describe(key));
            return Variant{};
        }
        const GameDll::Row* row = nullptr;
        if (const std::optional<int32_t> small = KeyOf<int32_t>(key)) {
            row = DataManager::BeginRead(*csv, *small);
        }
        return RawRow(row != nullptr ? row : DataManager::BeginRead(*csv, *integer));
    });
    // The keys of whichever store holds the table's rows, in key order.
    RegisterFunction(state, "GameDll.DataManager.GetKeys", [](const VariantArray& arguments) {
        const auto table = TextArgument(arguments, 0, "GameDll.DataManager.GetKeys");
        if (!table) {
            return Variant{};
        }
        std::vector<int32_t> intKeys;
        std::vector<int64_t> longKeys;
        std::vector<std::string> stringKeys;
        DataManager::GetKeys(*table, intKeys);
        DataManager::GetKeys(*table, longKeys);
        DataManager::GetKeys(*table, stringKeys);
        VariantArray keys;
        keys.insert(keys.end(), intKeys.begin(), intKeys.end());
        keys.insert(keys.end(), longKeys.begin(), longKeys.end());
        for (std::string& key : stringKeys) {
            keys.emplace_back(std::move(key));
        }
        return Variant(std::move(keys));
    });
    RegisterFunction(state, "GameDll.DataManager.GetAllIntRows", [state](const VariantArray& arguments) {
        const auto csv = TextArgument(arguments, 0, "GameDll.DataManager.GetAllIntRows");
        return csv ? WholeTable(state, DataManager::GetAllIntRows(*csv)) : Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.GetAllLongRows", [state](const VariantArray& arguments) {
        const auto csv = TextArgument(arguments, 0, "GameDll.DataManager.GetAllLongRows");
        return csv ? WholeTable(state, DataManager::GetAllLongRows(*csv)) : Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.GetAllStringRows", [state](const VariantArray& arguments) {
        const auto csv = TextArgument(arguments, 0, "GameDll.DataManager.GetAllStringRows");
        return csv ? WholeTable(state, DataManager::GetAllStringRows(*csv)) : Variant{};
    });

    RegisterFunction(state, "GameDll.DataManager.LoadLanguage", [](const VariantArray& arguments) {
        if (const auto lan = TextArgument(arguments, 0, "GameDll.DataManager.LoadLanguage")) {
            DataManager::LoadLanguage(*lan);
        }
        return Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.GetLanguageByKey", [](const VariantArray& arguments) {
        const auto key = TextArgument(arguments, 0, "GameDll.DataManager.GetLanguageByKey");
        return key ? Variant(DataManager::GetLanguageByKey(*key)) : Variant{};
    });
    RegisterFunction(state, "GameDll.DataManager.GetLanNameShort",
                     [](const VariantArray&) { return Variant(DataManager::GetLanNameShort()); });
}
}  // namespace

void TableBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterStore(state);
#define TM_BIND_ROW_CLASS(ClassName, KeyType, ColumnCount) RegisterRowClass<ClassName>(state);
    TM_ALL_CONFIG_TABLES(TM_BIND_ROW_CLASS)
#undef TM_BIND_ROW_CLASS
}
