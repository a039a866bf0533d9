/*
 * Gives row classes their cell readers and store access, passing number parsing to the cell
 * parsers and lookups to DataManager. Key lists belong to the caller and double as a cache.
 */
#include "config/BeanBase.h"

#include "config/CellParsing.h"
#include "config/DataManager.h"

using GameDll::DataManager;
using GameDll::Row;

namespace {
template <class Key>
std::vector<Key>& FillKeys(std::string_view bean, std::vector<Key>& keys) {
    // Emptiness is the only sign of an unfilled list, so a table without keys is asked again on
    // each call.
    if (keys.empty()) {
        DataManager::GetKeys(bean, keys);
    }
    return keys;
}
}  // namespace

int32_t BeanBase::ReadInt(std::string_view data) {
    // The caller cannot tell a bad cell from a real zero: "abc", "0" and 2147483648, one above the
    // range, each give 0.
    return GameDll::ParseInt32Cell(data).value_or(0);
}
int64_t BeanBase::ReadLong(std::string_view data) {
    return GameDll::ParseInt64Cell(data).value_or(0);
}

const Row* BeanBase::BeginRead(std::string_view csv, int32_t key) {
    return DataManager::BeginRead(csv, key);
}
const Row* BeanBase::BeginRead(std::string_view csv, int64_t key) {
    return DataManager::BeginRead(csv, key);
}
const Row* BeanBase::BeginRead(std::string_view csv, std::string_view key) {
    return DataManager::BeginRead(csv, key);
}

std::vector<int32_t>& BeanBase::GetKeys(std::string_view bean, std::vector<int32_t>& keys) {
    return FillKeys(bean, keys);
}
std::vector<int64_t>& BeanBase::GetKeys(std::string_view bean, std::vector<int64_t>& keys) {
    return FillKeys(bean, keys);
}
std::vector<std::string>& BeanBase::GetKeys(std::string_view bean, std::vector<std::string>& keys) {
    return FillKeys(bean, keys);
}
