#pragma once
/// The bindings of the design tables: the table store's operations and every row class, generated from the
/// row classes' column lists, so a new table needs no binding code of its own.
namespace Script {
class LuaDomain;
}

class TableBindings {
public:
    /// Registers GameDll.DataManager (Init, GetStrings, BeginRead, GetKeys, GetAllIntRows, GetAllLongRows,
    /// GetAllStringRows, Destroy and the language texts) and, for every row class under its bare name,
    /// GetConfig(key), GetKeys(), get_Count() and ClearConfig(). Rows reach the module as tables from column
    /// name to value: copies, so a change made by the module never reaches the core's cached row.
    static void Register(Script::LuaDomain& domain);
};
