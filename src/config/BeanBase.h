#pragma once
/// Base of every row class: the key accessors, the cell readers and the store forwarding that the row
/// classes are built on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigTypes.h"

/// Global, as every row class: the module reaches them by their bare names.
class BeanBase {
public:
    virtual ~BeanBase() = default;

    /// The row's key when its table has int64 keys, else -1.
    virtual int64_t GetId_long() const { return -1; }
    /// The row's key when its table has int32 keys, else -1.
    virtual int32_t GetId_int() const { return -1; }
    /// The row's key when its table has string keys, else "".
    virtual std::string GetId_string() const { return std::string(); }

    /// The cell as an int32; 0 when it is not a decimal number or does not fit.
    static int32_t ReadInt(std::string_view data);
    /// The cell as an int64; 0 when it is not a decimal number or does not fit.
    static int64_t ReadLong(std::string_view data);
    /// The cell unchanged.
    static std::string ReadString(std::string_view data) { return std::string(data); }

    /// The stored row of a key; `csv` is the file name with ".csv".
    static const GameDll::Row* BeginRead(std::string_view csv, int32_t key);
    static const GameDll::Row* BeginRead(std::string_view csv, int64_t key);
    static const GameDll::Row* BeginRead(std::string_view csv, std::string_view key);

    /// Fills an empty list with the table's keys; a list that already holds keys comes back unchanged.
    static std::vector<int32_t>& GetKeys(std::string_view bean, std::vector<int32_t>& keys);
    static std::vector<int64_t>& GetKeys(std::string_view bean, std::vector<int64_t>& keys);
    static std::vector<std::string>& GetKeys(std::string_view bean, std::vector<std::string>& keys);

protected:
    BeanBase() = default;
    BeanBase(const BeanBase&) = default;
    BeanBase& operator=(const BeanBase&) = default;
};
