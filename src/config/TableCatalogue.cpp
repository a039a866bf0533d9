/*
 * Turns the project's list of row classes into one constant array, which Find scans by name and
 * ClearAllConfigs walks to call each entry's function pointer.
 */
#include "config/TableCatalogue.h"

#include <array>

#include "app/hotfix/HotFixSlot.h"
#include "config/ConfigTables.h"

namespace GameDll {

namespace {
// The key type and count given in the list are ignored here; both values come from the constants
// of the class.
#define TM_CATALOGUE_ENTRY(ClassName, KeyType, ColumnCount) \
    TableInfo{ClassName::kName, ClassName::kKeyType, ClassName::kColumnCount, &ClassName::ClearConfig},
// Each list entry becomes +1, so three entries would size the array as 0 +1 +1 +1 = 3.
#define TM_COUNT_TABLE(ClassName, KeyType, ColumnCount) +1

constexpr std::array<TableInfo, 0 TM_ALL_CONFIG_TABLES(TM_COUNT_TABLE)> kTables{
    {TM_ALL_CONFIG_TABLES(TM_CATALOGUE_ENTRY)}};

#undef TM_CATALOGUE_ENTRY
#undef TM_COUNT_TABLE
}  // namespace

std::span<const TableInfo> TableCatalogue::All() {
    return kTables;
}

const TableInfo* TableCatalogue::Find(std::string_view tableName) {
    TM_HOTFIX_SLOT(GameDll::TableCatalogue, Find, nullptr, tableName);
    for (const auto& table : kTables) {
        if (table.name == tableName) {
            return &table;
        }
    }
    return nullptr;
}

void TableCatalogue::ClearAllConfigs() {
    TM_HOTFIX_SLOT(GameDll::TableCatalogue, ClearAllConfigs, nullptr);
    for (const auto& table : kTables) {
        table.clearConfig();
    }
}

}  // namespace GameDll
