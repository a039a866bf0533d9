#include "config/MaskWord.h"

#include <algorithm>
#include <utility>

#include "app/hotfix/HotFixSlot.h"
#include "config/DataManager.h"
#include "config/Utf16Text.h"

namespace GameDll {

namespace {
struct Match {
    std::size_t first;
    std::size_t last;
};

/// The text being filtered: its code units, their upper case, and which units belong to a mask put in by
/// this filter call.
struct WorkText {
    std::u16string units;
    std::u16string upper;
    std::string masked;  // '\1' for a unit of a mask

    void Reserve(std::size_t size) {
        units.reserve(size);
        upper.reserve(size);
        masked.reserve(size);
    }
    void AppendFrom(const WorkText& from, std::size_t begin, std::size_t end) {
        units.append(from.units, begin, end - begin);
        upper.append(from.upper, begin, end - begin);
        masked.append(from.masked, begin, end - begin);
    }
    void AppendMask(const std::u16string& mask, const std::u16string& upperMask, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            units += mask;
            upper += upperMask;
            masked.append(mask.size(), '\1');
        }
    }
};

/// The word's letters in order in the text from `from` on, none of them part of a mask put in by this call:
/// the first letter at its first such occurrence, each further letter at its next one, with at most `deep`
/// other characters before it.
bool FindChain(const WorkText& text, const std::u16string& upperWord, int32_t deep, std::size_t from,
               Match& match) {
    const std::u16string& upper = text.upper;
    auto isLetter = [&](std::size_t at, char16_t letter) {
        return upper[at] == letter && text.masked[at] == '\0';
    };
    std::size_t first = from;
    while (first < upper.size() && !isLetter(first, upperWord.front())) {
        ++first;
    }
    if (first >= upper.size()) {
        return false;
    }
    std::size_t last = first;
    for (std::size_t k = 1; k < upperWord.size(); ++k) {
        // Only the next occurrence counts, so the search ends after `deep` characters.
        const std::size_t end = deep < 0 ? last + 1
                                         : static_cast<std::size_t>(std::min<uint64_t>(
                                               upper.size(), uint64_t(last) + 2 + uint64_t(deep)));
        std::size_t position = last + 1;
        while (position < end && !isLetter(position, upperWord[k])) {
            ++position;
        }
        if (position >= end) {
            return false;
        }
        last = position;
    }
    match = Match{first, last};
    return true;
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
    WorkText text;
    text.units = ToUtf16(examined);
    text.upper = ToUpperInvariant(text.units);
    text.masked.assign(text.units.size(), '\0');
    const std::u16string mask = ToUtf16(param.replace_str);
    const std::u16string upperMask = ToUpperInvariant(mask);
    bool replaced = false;

    WorkText next;
    for (const auto& listed : *param.s_filters) {
        const std::string word = RemoveAll(listed, param.replace_str);
        if (word.empty()) {
            continue;
        }
        const std::u16string upperWord = ToUpperInvariant(ToUtf16(word));
        // Each match is masked and the word is sought again. Text before a match holds no first letter
        // outside a mask, so the search goes on after the new mask; and as no letter is matched inside a mask
        // of this call, a mask sharing letters with the word cannot be matched again and again.
        std::size_t done = 0;
        Match match{};
        while (FindChain(text, upperWord, param.filter_deep, done, match)) {
            if (param.check_only) {
                return true;
            }
            if (done == 0) {
                next = WorkText();
                next.Reserve(text.units.size() + mask.size() * (match.last - match.first + 1));
            }
            next.AppendFrom(text, done, match.first);
            next.AppendMask(mask, upperMask, match.last - match.first + 1);
            done = match.last + 1;
        }
        if (done > 0) {
            next.AppendFrom(text, done, text.units.size());
            std::swap(text, next);
            replaced = true;
        }
    }
    if (replaced) {
        param.result_str = ToUtf8(text.units);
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
