#pragma once
/// The one shape of every row class: typed row objects built from the raw rows of the table store on first
/// request, cached by key, and the table's key list. A row class is declared once by its column list (see
/// TM_DECLARE_ROW_CLASS); its reader, cache and catalogue entry all come from that list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "config/BeanBase.h"
#include "config/OrderedMap.h"
#include "platform/core/Debug.h"

namespace GameDll {

template <class Derived, class Key>
class RowClass : public ::BeanBase {
    static_assert(std::is_same_v<Key, int32_t> || std::is_same_v<Key, int64_t> ||
                      std::is_same_v<Key, std::string>,
                  "row keys are int32, int64 or string");

public:
    using KeyArg = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    using Ptr = std::shared_ptr<Derived>;
    static constexpr KeyType kKeyType = std::is_same_v<Key, int32_t>   ? KeyType::Int32
                                        : std::is_same_v<Key, int64_t> ? KeyType::Int64
                                                                       : KeyType::String;

    /// The table's file name: the class name followed by ".csv".
    inline static const std::string m_FileName = std::string(Derived::kName) + ".csv";
    /// The table's keys in key order, filled by the first GetKeys that finds rows.
    inline static std::vector<Key> m_Keys;
    /// The row cache; a key asked for without a row is cached as nullptr.
    inline static std::unordered_map<Key, Ptr, typename detail::IndexOf<Key>::Type::hasher,
                                     typename detail::IndexOf<Key>::Type::key_equal>
        m_Dic;

    /// The cached row of the key, built on the first request; nullptr when the table has no such row (the
    /// miss is cached too, until ClearConfig).
    static Ptr GetConfig(KeyArg key) {
        if (const auto found = m_Dic.find(key); found != m_Dic.end()) {
            return found->second;
        }
        Ptr row = GetConfigImp(key);
        m_Dic.emplace(Key(key), row);
        return row;
    }

    /// A new row object made from the stored row of the key, or nullptr when there is none.
    static Ptr GetConfigImp(KeyArg key) {
        const Row* cells = BeanBase::BeginRead(m_FileName, key);
        if (cells == nullptr) {
            return nullptr;
        }
        if (cells->size() < static_cast<std::size_t>(Derived::kColumnCount)) {
            Engine::Debug::LogError("config table " + m_FileName + ": stored row shorter than its row class");
            return nullptr;
        }
        auto row = std::make_shared<Derived>();
        std::size_t index = 0;
        Derived::VisitColumns(
            [&](std::string_view, auto member) { ReadCell((*cells)[index++], (*row).*member); });
        return row;
    }

    /// The table's keys in key order (the list itself), filled from the store while it is empty.
    static std::vector<Key>& GetKeys() { return BeanBase::GetKeys(Derived::kName, m_Keys); }

    /// The number of keys now in m_Keys; 0 until GetKeys has filled the list.
    static int32_t Count() { return static_cast<int32_t>(m_Keys.size()); }

    /// Empties the row cache; the key list stays.
    static void ClearConfig() { m_Dic.clear(); }

    /// Copies every column of `source` into this row, in column order.
    void CopyFrom(const Derived& source) {
        Derived::VisitColumns([&](std::string_view, auto member) { Self().*member = source.*member; });
    }

    /// Calls visit(column name, column value) for every column, in column order.
    template <class Visitor>
    void ForEachColumn(Visitor&& visit) {
        Derived::VisitColumns([&](std::string_view name, auto member) { visit(name, Self().*member); });
    }
    template <class Visitor>
    void ForEachColumn(Visitor&& visit) const {
        Derived::VisitColumns([&](std::string_view name, auto member) { visit(name, Self().*member); });
    }

    int64_t GetId_long() const override {
        if constexpr (std::is_same_v<Key, int64_t>) {
            return Self().t_id;
        } else {
            return BeanBase::GetId_long();
        }
    }
    int32_t GetId_int() const override {
        if constexpr (std::is_same_v<Key, int32_t>) {
            return Self().t_id;
        } else {
            return BeanBase::GetId_int();
        }
    }
    std::string GetId_string() const override {
        if constexpr (std::is_same_v<Key, std::string>) {
            return Self().t_id;
        } else {
            return BeanBase::GetId_string();
        }
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    static void ReadCell(const std::string& cell, int32_t& value) { value = ReadInt(cell); }
    static void ReadCell(const std::string& cell, int64_t& value) { value = ReadLong(cell); }
    static void ReadCell(const std::string& cell, std::string& value) { value = ReadString(cell); }
};

}  // namespace GameDll

// A table is declared by a column list macro TM_COLUMNS_<class>(COLUMN), one COLUMN(type, name) per column in
// file order (types int32_t, int64_t, std::string), and one entry TABLE(class, key type, column count) in its
// family's table list; TM_DECLARE_ROW_CLASS turns such an entry into the class.
#define TM_ROW_COLUMN_MEMBER(Type, Name) Type Name{};
#define TM_ROW_COLUMN_VISIT(Type, Name) visit(std::string_view(#Name), &Self::Name);
#define TM_ROW_COLUMN_COUNT(Type, Name) +1

#define TM_DECLARE_ROW_CLASS(ClassName, KeyType, ColumnCount)                                           \
    class ClassName final : public ::GameDll::RowClass<ClassName, KeyType> {                            \
    public:                                                                                             \
        using Self = ClassName;                                                                         \
        static constexpr std::string_view kName = #ClassName;                                           \
        static constexpr int kColumnCount = 0 TM_COLUMNS_##ClassName(TM_ROW_COLUMN_COUNT);              \
        TM_COLUMNS_##ClassName(TM_ROW_COLUMN_MEMBER) /** Calls visit(column name, pointer to the column \
                                                        member) for every column, in column order. */   \
            template <class Visitor>                                                                    \
            static constexpr void VisitColumns(Visitor&& visit) {                                       \
            TM_COLUMNS_##ClassName(TM_ROW_COLUMN_VISIT)                                                 \
        }                                                                                               \
    };                                                                                                  \
    static_assert(ClassName::kColumnCount == (ColumnCount), #ClassName " column count");                \
    static_assert(std::is_same_v<decltype(ClassName::t_id), KeyType>, #ClassName " key column type");
