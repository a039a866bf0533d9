#pragma once
/// The closed set of row classes, known when the program is built: what the loader checks files against and
/// what the battle host walks to empty every row cache at the start of a battle.
#include <span>
#include <string_view>

#include "app/hotfix/HotFixTypeName.h"
#include "config/ConfigTypes.h"

namespace GameDll {

/// One row class of the catalogue.
struct TableInfo {
    std::string_view name;  ///< class name, also the table name ("t_heroBean")
    KeyType keyType;        ///< key type of `t_id`
    int columnCount;        ///< columns, the key included
    void (*clearConfig)();  ///< the class's ClearConfig
};

class TableCatalogue {
public:
    /// Every row class, in declaration order.
    static std::span<const TableInfo> All();
    /// The row class of a table name (without ".csv"), or nullptr.
    static const TableInfo* Find(std::string_view tableName);
    /// Empties the row cache of every row class; key lists and the table store stay.
    static void ClearAllConfigs();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::TableCatalogue, "GameDll.TableCatalogue");
TM_HOTFIX_TYPE_NAME(GameDll::TableInfo, "GameDll.TableInfo");
