/*
 * Loads the patcher's own texts and looks them up by key. Init takes the table of the persistent
 * folder if it can be read and the built-in one otherwise, never both, and passes it through
 * AddRows into the map that get_text reads.
 */
#include "framework/patch/UpdateLanguage.h"

#include "app/util/TextTemplate.h"
#include "framework/patch/QuotedCsv.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace ZEL {

namespace {
constexpr std::string_view TableName = "t_updateLanguage.csv";
constexpr size_t HeaderLines = 4;
}  // namespace

void UpdateLanguage::Init() {
    const std::string persistent = CoreTool::GetPersistentPath() + std::string(TableName) + ".bytes";
    if (std::optional<std::string> text = Engine::ReadFileBytes(persistent)) {
        AddRows(*text);
        return;
    }
    if (std::optional<std::string> text = Engine::Resources::LoadBytes(TableName)) {
        AddRows(*text);
    } else {
        // The keys are the Chinese texts themselves, so the patch screen still reads without the table.
        Engine::Debug::LogWarning("没有找到文件：" + std::string(TableName));
    }
}

void UpdateLanguage::AddRows(std::string_view tableText) {
    const auto rows = PatchCommon::ReadQuotedCsv(tableText);
    for (size_t index = HeaderLines; index < rows.size(); ++index) {
        const auto& row = rows[index];
        // An empty line arrives as a row of one empty cell and is skipped without a warning.
        if (row.size() == 1 && row[0].empty()) {
            continue;
        }
        if (row.size() < 3) {
            // Reading the first cell is valid because a row from the reader has at least one.
            Engine::Debug::LogWarning("patcher text row with fewer than three cells: " + row[0]);
            continue;
        }
        // The first row of a key wins; a later duplicate is dropped.
        m_ChTexts.try_emplace(row[0], LanCol{row[1], row[2]});
    }
}

std::string UpdateLanguage::get_text(std::string_view key, int32_t ver,
                                     const std::optional<std::vector<std::string>>& param) const {
    auto it = m_ChTexts.find(key);
    // An unknown key becomes the text itself and still has its placeholders filled below.
    std::string text = it == m_ChTexts.end() ? std::string(key) : (ver != 0 ? it->second.En : it->second.Ch);
    return param ? GameDll::FormatTextTemplate(text, *param) : text;
}

}  // namespace ZEL
