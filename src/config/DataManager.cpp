/*
 * Loads the design tables into one store per key type and answers lookups on them. Init reads
 * t_tableBean first, then passes each listed plain name to LoadCSV, which picks a source and hands
 * its whole text to ReadCSV. BeginRead, GetKeys and the GetAll calls search only the store of
 * their own key type. All of this shares the single State behind Data(), and rows are handed out
 * as pointers into it, so a row pointer holds only until its table is loaded again or its store is
 * emptied.
 */
#include "config/DataManager.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/hotfix/HotFixSlot.h"
#include "config/TableCatalogue.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/BundleManager.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace GameDll {

namespace {
using Engine::Application;
using Engine::Debug;
using Engine::RuntimePlatform;

/// The folder of table files of the running platform; "" means the bare file name in the working folder.
std::string TableFolder() {
    // LoadCSV appends the file name directly to this result, so a folder must end with its
    // separator.
    switch (Application::Platform()) {
        case RuntimePlatform::Android:
            return Application::PersistentDataPath() + "/android/codeconfig/config/";
        case RuntimePlatform::IPhonePlayer:
            return Application::PersistentDataPath() + "/ios/codeconfig/config/";
        case RuntimePlatform::WindowsPlayer:
            return Application::PersistentDataPath() + "/windows/codeconfig/config/";
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::OSXEditor:
            return ZEL::CoreTool::GetDevelopTablePath();
        default:
            return "";
    }
}

/// The table's bundle "config/<table>.jpg" of the UI tree, read through the tree's bundle manager (the
/// patched copy before the packaged one) and released at once; nothing before the UI tree has started or
/// when its manifest lists no bundle for the table.
std::optional<std::string> ReadTableBundle(std::string_view table) {
    AssetbundleLoader* loader = ZEL::UIRes::Loader();
    const auto* manager = loader != nullptr ? loader->Manager().get() : nullptr;
    if (manager == nullptr || !manager->Initialized()) {
        return std::nullopt;
    }
    const std::string bundle = "config/" + std::string(table) + ".jpg";
    // The manifest is asked first, so a table without a bundle falls through to the built-in
    // resource instead of starting a bundle load.
    const std::vector<std::string> listed = manager->Manifest()->GetAllAssetBundles();
    if (std::ranges::find(listed, bundle) == listed.end()) {
        return std::nullopt;
    }
    return loader->LoadTextNow(bundle, std::string(table));
}

template <class Store, class Key>
const Row* FindRow(const Store& store, std::string_view csv, const Key& key) {
    // The stores compare with std::less<>, so the string_view is searched without building a
    // string. An unknown table and an unknown key both give nullptr.
    const auto table = store.find(csv);
    return table == store.end() ? nullptr : table->second.Find(key);
}

// Adds to what `keys` already holds: two keys plus a table of three give five, and a second call
// repeats the three. An unknown table leaves the list as it was.
template <class Store, class Key>
void AppendKeys(const Store& store, std::string_view table, std::vector<Key>& keys) {
    const auto found = store.find(std::string(table) + ".csv");
    if (found == store.end()) {
        return;
    }
    keys.reserve(keys.size() + found->second.Size());
    for (const auto& entry : found->second) {
        keys.push_back(entry.first);
    }
}

template <class Store>
const typename Store::mapped_type* FindTable(const Store& store, std::string_view csv) {
    // The address is that of a map node, so it stays valid while other tables are added; reloading
    // the same table replaces the rows behind it.
    const auto found = store.find(csv);
    return found == store.end() ? nullptr : &found->second;
}
}  // namespace

DataManager::State& DataManager::Data() {
    static State state;
    return state;
}

// Dots, slashes and non-ASCII bytes all fail, so a name cannot lead out of the table folder:
// "t_tableBean" passes, "t_tableBean.csv" and "../x" do not.
bool DataManager::IsPlainName(std::string_view name) {
    TM_HOTFIX_SLOT(GameDll::DataManager, IsPlainName, nullptr, name);
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

void DataManager::Init() {
    TM_HOTFIX_SLOT(GameDll::DataManager, Init, nullptr);
    const auto started = std::chrono::steady_clock::now();
    auto& data = Data();

    IntTable tableOfTables;
    LoadCSV("t_tableBean", &tableOfTables, nullptr, nullptr);
    data.m_IntDatas.insert_or_assign("t_tableBean.csv", std::move(tableOfTables));

    // A copy, so the loop stays valid even if m_Tables changes while a table is loading.
    const std::vector<std::string> names = data.m_Tables;
    for (const auto& name : names) {
        // LoadCSV checks the name too, but skipping here also keeps empty entries for a refused
        // name out of the stores.
        if (!IsPlainName(name)) {
            Debug::LogError("config table name refused, not a plain file name: " + name);
            continue;
        }
        // The key type is known only once the file is read, so all three dictionaries are offered
        // and all three stored. A loaded table therefore has an empty entry in the stores of the
        // other key types, and one that was not found is empty in all three.
        IntTable ints;
        LongTable longs;
        StringTable strings;
        LoadCSV(name, &ints, &longs, &strings);
        const std::string file = name + ".csv";
        data.m_IntDatas.insert_or_assign(file, std::move(ints));
        data.m_LongDatas.insert_or_assign(file, std::move(longs));
        data.m_StringDatas.insert_or_assign(file, std::move(strings));
    }
    // A row asked for before the tables were here must not stay cached as missing.
    TableCatalogue::ClearAllConfigs();

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Debug::Log("加载配置表耗时：" + std::to_string(elapsed.count()) + "ms");
}

// The first source that yields text ends the search, even if ReadCSV gets no rows from it. When
// none does, the dictionaries stay untouched and the error is only logged.
void DataManager::LoadCSV(std::string_view csv, IntTable* int_table, LongTable* long_table,
                          StringTable* string_table) {
    if (!IsPlainName(csv)) {
        Debug::LogError(std::string("config table name refused, not a plain file name: ").append(csv));
        return;
    }
    const std::string file = std::string(csv) + ".csv";
    // Only a regular file counts: a folder or a device of that name leaves the built-in table.
    if (auto text = Engine::ReadFileBytes(TableFolder() + file)) {
        ReadCSV(*text, csv, int_table, long_table, string_table);
        return;
    }
    if (auto text = ReadTableBundle(csv)) {
        ReadCSV(*text, csv, int_table, long_table, string_table);
        return;
    }
    if (auto text = Engine::Resources::LoadBytes("config/" + file)) {
        ReadCSV(*text, csv, int_table, long_table, string_table);
        return;
    }
    Debug::LogError(
        std::string("config table not found, neither as a file, packaged nor built in: ").append(file));
}

// The C++ type of the key picks the store, so an int32 key finds nothing in a table keyed by
// int64, even when the number matches.
const Row* DataManager::BeginRead(std::string_view csv, int32_t key) {
    return FindRow(Data().m_IntDatas, csv, key);
}
const Row* DataManager::BeginRead(std::string_view csv, int64_t key) {
    return FindRow(Data().m_LongDatas, csv, key);
}
const Row* DataManager::BeginRead(std::string_view csv, std::string_view key) {
    return FindRow(Data().m_StringDatas, csv, key);
}

void DataManager::GetKeys(std::string_view table, std::vector<int32_t>& keys) {
    AppendKeys(Data().m_IntDatas, table, keys);
}
void DataManager::GetKeys(std::string_view table, std::vector<int64_t>& keys) {
    AppendKeys(Data().m_LongDatas, table, keys);
}
void DataManager::GetKeys(std::string_view table, std::vector<std::string>& keys) {
    AppendKeys(Data().m_StringDatas, table, keys);
}

const IntTable* DataManager::GetAllIntRows(std::string_view csv) {
    return FindTable(Data().m_IntDatas, csv);
}
const LongTable* DataManager::GetAllLongRows(std::string_view csv) {
    return FindTable(Data().m_LongDatas, csv);
}
const StringTable* DataManager::GetAllStringRows(std::string_view csv) {
    return FindTable(Data().m_StringDatas, csv);
}

void DataManager::Destroy() {
    TM_HOTFIX_SLOT(GameDll::DataManager, Destroy, nullptr);
    Data().m_IntDatas.clear();
}

const std::vector<std::string>& DataManager::GetTableNames() {
    TM_HOTFIX_SLOT(GameDll::DataManager, GetTableNames, nullptr);
    return Data().m_Tables;
}

void DataManager::Reset() {
    TM_HOTFIX_SLOT(GameDll::DataManager, Reset, nullptr);
    Data() = State();
    // The counter lives outside State and keeps rising; starting again at 0 could match a version
    // some reader had already seen.
    ++s_LanguageVersion;
}

}  // namespace GameDll
