#include "config/MaskWord.h"

#include "app/hotfix/HotFixSlot.h"
#include "config/DataManager.h"
#include "config/Utf16Text.h"

namespace GameDll {

namespace {
struct Match {
    std::size_t first;
    std::size_t last;
};

/// The word's letters in order in `upperText`, from the first occurrence of its first letter on, with at
/// most `deep` other characters between consecutive letters.
bool FindChain(const std::u16string& upperText, const std::u16string& upperWord, int32_t deep, Match& match) {
    std::size_t next = 0;
    bool started = false;
    for (const char16_t letter : upperWord) {
        if (next >= upperText.size()) {
            return false;
        }
        const std::size_t position = upperText.find(letter, next);
        if (position == std::u16string::npos) {
            return false;
        }
        if (started && static_cast<int64_t>(position - next) > deep) {
            return false;
        }
        if (!started) {
            match.first = position;
            started = true;
        }
        match.last = position;
        next = position + 1;
    }
    return started;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const auto begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

std::string RemoveAll(std::string word, std::string_view part) {
    for (auto at = word.find(part); at != std::string::npos; at = word.find(part, at)) {
        word.erase(at, part.size());
    }
    return word;
}
}  // namespace

MaskWord::MaskWordParam& MaskWord::Param() {
    static MaskWordParam param;
    return param;
}

std::vector<std::string>& MaskWord::Words() {
    static std::vector<std::string> words;
    return words;
}

const std::vector<std::string>& MaskWord::GetMaskWords() {
    TM_HOTFIX_SLOT(GameDll::MaskWord, GetMaskWords, nullptr);
    auto& words = Words();
    if (words.empty()) {
        if (const IntTable* table = DataManager::GetAllIntRows("t_maskWordBean.csv")) {
            for (const auto& [key, row] : *table) {
                if (row.size() >= 2) {
                    words.push_back(row[1]);
                }
            }
        }
    }
    return words;
}

void MaskWord::Reset() {
    TM_HOTFIX_SLOT(GameDll::MaskWord, Reset, nullptr);
    Words().clear();
    Param() = MaskWordParam();
}

bool MaskWord::filter(MaskWordParam& param) {
    const std::string_view examined =
        param.bTrim ? TrimWhiteSpace(param.content) : std::string_view(param.content);
    param.result_str = std::string(examined);
    if (param.s_filters == nullptr || param.replace_str.empty()) {
        return false;
    }
    std::u16string text = ToUtf16(examined);
    std::u16string upperText = ToUpperInvariant(text);
    const std::u16string mask = ToUtf16(param.replace_str);
    const std::u16string upperMask = ToUpperInvariant(mask);
    bool replaced = false;

    for (const auto& listed : *param.s_filters) {
        const std::string word = RemoveAll(listed, param.replace_str);
        if (word.empty()) {
            continue;
        }
        const std::u16string upperWord = ToUpperInvariant(ToUtf16(word));
        // A mask holding letters of the word could be matched again forever; every true match covers at
        // least one character of the text, so the text's length bounds the rounds.
        std::size_t roundsLeft = text.size();
        Match match{};
        while (roundsLeft-- > 0 && FindChain(upperText, upperWord, param.filter_deep, match)) {
            if (param.check_only) {
                return true;
            }
            std::u16string masked;
            std::u16string upperMasked;
            const std::size_t count = match.last - match.first + 1;
            for (std::size_t i = 0; i < count; ++i) {
                masked += mask;
                upperMasked += upperMask;
            }
            text.replace(match.first, count, masked);
            upperText.replace(match.first, count, upperMasked);
            replaced = true;
        }
    }
    if (replaced) {
        param.result_str = ToUtf8(text);
    }
    return replaced;
}

bool MaskWord::HasMaskWord(std::string_view str) {
    TM_HOTFIX_SLOT(GameDll::MaskWord, HasMaskWord, nullptr, str);
    if (str.empty()) {
        return false;
    }
    return filter(PrepareDefaultRun(str, true));
}

std::string MaskWord::ReplaceMaskWord(std::string_view str) {
    TM_HOTFIX_SLOT(GameDll::MaskWord, ReplaceMaskWord, nullptr, str);
    if (str.empty()) {
        return std::string(str);
    }
    auto& param = PrepareDefaultRun(str, false);
    filter(param);
    return param.result_str;
}

MaskWord::MaskWordParam& MaskWord::PrepareDefaultRun(std::string_view str, bool checkOnly) {
    auto& param = Param();
    param.s_filters = &GetMaskWords();
    param.content.assign(str);
    param.result_str.clear();
    param.filter_deep = 3;
    param.check_only = checkOnly;
    param.bTrim = false;
    param.replace_str.assign(1, '*');
    return param;
}

}  // namespace GameDll
