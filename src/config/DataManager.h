#pragma once
/// The store of design tables: every table of the table of tables, read once into raw rows by file name and
/// key, and the texts of the current language.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "config/ConfigTypes.h"

namespace GameDll {

class DataManager {
public:
    /// Loads the table of tables, then every table it lists, and logs the load time.
    static void Init();
    /// Locates the table file (folder of the platform first, then, once the UI tree has started, the table's
    /// bundle "config/<csv>.jpg" through its bundle manager, then the built-in resource "config/" + csv +
    /// ".csv") and reads it
    /// into the dictionary of its key type. `csv` is the table name without ".csv" and must be a plain file
    /// name (letters, digits, '_').
    static void LoadCSV(std::string_view csv, IntTable* int_table, LongTable* long_table,
                        StringTable* string_table);
    /// Reads one table file given as its whole text; the dictionary of the file's key type must be given.
    static void ReadCSV(std::string_view text, std::string_view csv, IntTable* int_table,
                        LongTable* long_table, StringTable* string_table);
    /// The cell splitter, for one line.
    static std::vector<std::string> GetStrings(std::string_view instr);

    /// The stored row of the key, or nullptr; `csv` is the file name with ".csv".
    static const Row* BeginRead(std::string_view csv, int32_t key);
    static const Row* BeginRead(std::string_view csv, int64_t key);
    static const Row* BeginRead(std::string_view csv, std::string_view key);

    /// Appends the table's keys in key order; `table` is the name without ".csv".
    static void GetKeys(std::string_view table, std::vector<int32_t>& keys);
    static void GetKeys(std::string_view table, std::vector<int64_t>& keys);
    static void GetKeys(std::string_view table, std::vector<std::string>& keys);

    /// The stored key-to-row dictionary of a table, or nullptr; `csv` is the file name with ".csv".
    static const IntTable* GetAllIntRows(std::string_view csv);
    static const LongTable* GetAllLongRows(std::string_view csv);
    static const StringTable* GetAllStringRows(std::string_view csv);

    /// Empties the int32 store; the other stores, the table list and the language texts stay.
    static void Destroy();

    /// Makes `lan` the current language and loads the texts of "t_language" + lan + "Bean".
    static void LoadLanguage(std::string_view lan);
    /// The text of the id in the current language, or the id followed by "." when it has none.
    static std::string GetLanguageByKey(std::string_view key);
    /// The current language code ("CN" until a language is loaded).
    static const std::string& GetLanNameShort();
    /// Changes whenever the language texts are replaced (loaded or reset): readers may keep texts till then.
    static uint64_t GetLanguageVersion() { return s_LanguageVersion; }

    /// The names of the tables to load, in the order of the table of tables.
    static const std::vector<std::string>& GetTableNames();
    /// True for a name usable as a file name: non-empty, letters, digits and '_' only.
    static bool IsPlainName(std::string_view name);

    /// Returns every store, the table list and the language to their start state (tests).
    static void Reset();

private:
    template <class Key>
    using Store = std::map<std::string, OrderedMap<Key, Row>, std::less<>>;
    struct State {
        Store<int32_t> m_IntDatas;
        Store<int64_t> m_LongDatas;
        Store<std::string> m_StringDatas;
        std::vector<std::string> m_Tables;
        std::string m_LanName = "CN";
        OrderedMap<std::string, std::string> m_LanguageDatas;
    };
    static State& Data();
    static inline uint64_t s_LanguageVersion = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::DataManager, "GameDll.DataManager");
