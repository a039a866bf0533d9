#pragma once
/// The patcher's texts, "t_updateLanguage.csv": four header lines, then rows of key, Chinese and English.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class UpdateLanguage {
public:
    struct LanCol {
        std::string Ch;
        std::string En;
    };
    std::map<std::string, LanCol, std::less<>> m_ChTexts;

    /// Loads the table from the persistent folder's "t_updateLanguage.csv.bytes", else from the built-in
    /// resource; keys already present keep their texts.
    void Init();
    /// Adds the rows of one table text (header lines included).
    void AddRows(std::string_view tableText);
    void UnInit() { m_ChTexts.clear(); }
    /// The English text when `ver` is not 0, else the Chinese one; the key itself when it is unknown;
    /// "{0}", "{1}" ... filled from `param` when given.
    std::string get_text(std::string_view key, int32_t ver,
                         const std::optional<std::vector<std::string>>& param = std::nullopt) const;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::UpdateLanguage, "ZEL.UpdateLanguage");
