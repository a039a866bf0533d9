// The texts of the current language.
#include "app/hotfix/HotFixSlot.h"
#include "config/DataManager.h"
#include "platform/core/Debug.h"

namespace GameDll {

// A refused code returns before anything changes, so the previous language stays in use. Otherwise
// the old texts go first, and if the new table is not found, each lookup gives its key plus ".".
void DataManager::LoadLanguage(std::string_view lan) {
    TM_HOTFIX_SLOT(GameDll::DataManager, LoadLanguage, nullptr, lan);
    if (!IsPlainName(lan)) {
        Engine::Debug::LogError(std::string("language code refused, not a plain file name: ").append(lan));
        return;
    }
    auto& data = Data();
    data.m_LanName = std::string(lan);
    data.m_LanguageDatas.Clear();
    ++s_LanguageVersion;
    StringTable texts;
    // Only a string dictionary is given, so the file must have string keys; "EN" reads
    // t_languageENBean.
    LoadCSV("t_language" + std::string(lan) + "Bean", nullptr, nullptr, &texts);
    data.m_LanguageDatas.Reserve(texts.Size());
    for (auto& [key, row] : texts) {
        // Cell 0 is the key and cell 1 the text.
        if (row.size() >= 2) {
            data.m_LanguageDatas.InsertOrReplace(key, row[1]);
        }
    }
}

std::string DataManager::GetLanguageByKey(std::string_view key) {
    TM_HOTFIX_SLOT(GameDll::DataManager, GetLanguageByKey, nullptr, key);
    // A text that is present but empty is returned empty, without the fallback.
    if (const std::string* text = Data().m_LanguageDatas.Find(key)) {
        return *text;
    }
    return std::string(key).append(".");
}

const std::string& DataManager::GetLanNameShort() {
    TM_HOTFIX_SLOT(GameDll::DataManager, GetLanNameShort, nullptr);
    return Data().m_LanName;
}

}  // namespace GameDll
