#pragma once
/// The sensitive-word filter: tells whether a text holds a listed word (its letters in order, case ignored,
/// up to a few other characters between them) and masks such words with "*".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class MaskWord {
public:
    /// The parameters and result of one filter run.
    struct MaskWordParam {
        /// The words to look for; nullptr means none given.
        const std::vector<std::string>* s_filters = nullptr;
        /// The text to examine.
        std::string content;
        /// Out: the text after masking (replace mode) or the examined text (check mode).
        std::string result_str;
        /// The most other characters allowed between two consecutive matched letters.
        int32_t filter_deep = 1;
        /// True: stop at the first word found; false: mask every match.
        bool check_only = false;
        /// True: remove white space at both ends of `content` first.
        bool bTrim = false;
        /// Put in place of each character of a match; also removed from each word before matching.
        std::string replace_str = "*";
    };

    /// True when `str` holds a sensitive word of "t_maskWordBean.csv" (at most 3 characters between letters).
    static bool HasMaskWord(std::string_view str);
    /// `str` with every match of every sensitive word masked by one "*" per character.
    static std::string ReplaceMaskWord(std::string_view str);
    /// The matching routine; check mode: true when a word was found; replace mode: true when something was
    /// masked. The text is left in `param.result_str`.
    static bool filter(MaskWordParam& param);

    /// The sensitive words in key order, filled from the table store while empty.
    static const std::vector<std::string>& GetMaskWords();
    /// Forgets the word list, so the next call reads the table again (tests).
    static void Reset();

private:
    /// The shared parameters set for the two public calls: 3 characters between letters, mask "*".
    static MaskWordParam& PrepareDefaultRun(std::string_view str, bool checkOnly);
    static MaskWordParam& Param();
    static std::vector<std::string>& Words();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::MaskWord, "GameDll.MaskWord");
