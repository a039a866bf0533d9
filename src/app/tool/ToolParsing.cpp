/*
 * Turns separator-delimited text into vectors of integers, floats or strings. SplitItems cuts the
 * text and ParseInteger or ParseFloat converts each piece; the int and long parsers share one
 * template and differ only in the range they pass. A bad item ends ParseInts, ParseLongs and
 * ParseFloats early with the values before it kept, while splitStringToIntArray stores 0 in its
 * place and goes on. Empty text gives false or nullopt, except in ParseFloats, which has no
 * failure result.
 */
#include <limits>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/ListParsing.h"
#include "app/tool/Tool.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {

template <typename T>
bool ParseIntegerList(std::vector<T>& out, std::string_view str, char spliter) {
    // Tested before the clear, so on empty text the caller's vector keeps its old contents.
    if (str.empty()) {
        Engine::Debug::LogError("ParseInts str is null or empty");
        return false;
    }
    out.clear();
    for (const auto item : SplitItems(str, spliter)) {
        const auto value = ParseInteger(item, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        // With ',' the text "1,x,3" logs once, leaves {1} and still returns true.
        if (!value) {
            Engine::Debug::LogError("ParseInts error,datas[i] is not a number");
            break;
        }
        out.push_back(static_cast<T>(*value));
    }
    // The valid prefix counts as a result.
    return true;
}

template <typename T>
std::optional<std::vector<T>> ParseIntegerListNew(std::string_view str, char spliter) {
    std::vector<T> out;
    if (!ParseIntegerList(out, str, spliter))
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<int32_t>> Tool::splitStringToIntArray(std::string_view src, char sign) {
    if (src.empty())
        return std::nullopt;
    std::vector<int32_t> values;
    for (const auto item : SplitItems(src, sign)) {
        const auto value =
            ParseInteger(item, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        if (!value)
            Engine::Debug::LogError("字符串转int出错！");
        // A bad item keeps its slot, so later values stay at their positions: "1,x,3" gives {1, 0,
        // 3}.
        values.push_back(value ? static_cast<int32_t>(*value) : 0);
    }
    return values;
}

bool Tool::ParseInts(std::vector<int32_t>& iDatas, std::string_view str, char spliter) {
    return ParseIntegerList(iDatas, str, spliter);
}

std::optional<std::vector<int32_t>> Tool::ParseInts(std::string_view str, char spliter) {
    return ParseIntegerListNew<int32_t>(str, spliter);
}

bool Tool::ParseLongs(std::vector<int64_t>& iDatas, std::string_view str, char spliter) {
    return ParseIntegerList(iDatas, str, spliter);
}

std::optional<std::vector<int64_t>> Tool::ParseLongs(std::string_view str, char spliter) {
    return ParseIntegerListNew<int64_t>(str, spliter);
}

bool Tool::ParseStrings(std::vector<std::string>& iDatas, std::string_view str, char spliter) {
    // As with the integer lists, empty text leaves iDatas untouched, but nothing is logged.
    if (str.empty())
        return false;
    iDatas.clear();
    for (const auto item : SplitItems(str, spliter)) iDatas.emplace_back(item);
    return true;
}

std::vector<float> Tool::ParseFloats(std::string_view str, char spliter) {
    TM_HOTFIX_SLOT(GameDll::Tool, ParseFloats, nullptr, str, spliter);
    std::vector<float> values;
    for (const auto item : SplitItems(str, spliter)) {
        const auto value = ParseFloat(item);
        if (!value) {
            Engine::Debug::LogError("ParseFloats error,datas[i] is not a float number");
            break;
        }
        values.push_back(*value);
    }
    return values;
}

}  // namespace GameDll
