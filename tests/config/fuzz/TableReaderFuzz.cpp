// Fuzz entry for the table file reader, the cell splitter and the word filter: the first input byte picks
// the table name (and so the row class the rows are checked against), the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/CellSplitter.h"
#include "config/DataManager.h"
#include "config/LineReader.h"
#include "config/MaskWord.h"
#include "config/TableCatalogue.h"
#include "config/Utf16Text.h"
#include "platform/core/Debug.h"

namespace {
using namespace GameDll;

constexpr std::string_view kNames[] = {"t_sample",     "t_tableBean", "t_skillBean",
                                       "t_actionBean", "t_bullet",    "t_languageCNBean"};

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

template <class Table>
void CheckRows(const Table& table, std::size_t minimumCells) {
    for (const auto& [key, row] : table) {
        Check(row.size() >= minimumCells);
        Check(table.Find(key) == &row);
    }
}

void CheckSplitter(std::string_view text) {
    LineReader lines(text);
    std::vector<std::string> cells;
    while (const auto line = lines.Next()) {
        SplitCells(*line, cells);
        std::size_t commas = 0;
        for (const char c : *line) {
            commas += c == ',' ? 1 : 0;
        }
        std::size_t length = 0;
        for (const auto& cell : cells) {
            length += cell.size();
        }
        Check(cells.size() <= commas + 1);
        Check(length <= line->size());
    }
}

/// The mask: "*" when the selector says so, else the second cell of the first string row (at most eight
/// bytes) or "#!" without one, so that masks sharing letters with the words are tried.
std::string PickMask(const StringTable& strings, uint8_t selector) {
    if ((selector & 0x40) != 0) {
        return "*";
    }
    for (const auto& [key, row] : strings) {
        if (row.size() >= 2 && !row[1].empty()) {
            return row[1].substr(0, 8);
        }
        break;
    }
    return "#!";
}

void CheckWordFilter(std::string_view text, const std::vector<std::string>& words, const std::string& mask,
                     uint8_t selector) {
    MaskWord::MaskWordParam param;
    param.s_filters = &words;
    param.content = std::string(text.substr(0, 512));
    param.filter_deep = selector % 5;
    param.check_only = (selector & 0x10) != 0;
    param.bTrim = (selector & 0x20) != 0;
    param.replace_str = mask;
    const bool found = MaskWord::filter(param);
    if (param.check_only || !found) {
        Check(param.result_str.size() <= param.content.size());
        return;
    }
    // Every match begins at a character of the text not yet masked and spans at most the word's letters and
    // the gaps, each of its characters becoming one mask: the result grows at most linearly.
    std::size_t longestSpan = 0;
    for (const auto& word : words) {
        longestSpan =
            std::max(longestSpan, ToUtf16(word).size() * (static_cast<std::size_t>(param.filter_deep) + 1));
    }
    const std::size_t length = ToUtf16(param.content).size();
    Check(ToUtf16(param.result_str).size() <= length + length * longestSpan * ToUtf16(mask).size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    const std::string_view name = kNames[selector % std::size(kNames)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    IntTable ints;
    LongTable longs;
    StringTable strings;
    DataManager::ReadCSV(text, name, &ints, &longs, &strings);
    const TableInfo* rowClass = TableCatalogue::Find(name);
    const std::size_t minimum = rowClass != nullptr ? static_cast<std::size_t>(rowClass->columnCount) : 1;
    if (rowClass == nullptr || rowClass->keyType == KeyType::Int32) {
        CheckRows(ints, rowClass != nullptr ? minimum : 1);
    }
    if (rowClass == nullptr || rowClass->keyType == KeyType::Int64) {
        CheckRows(longs, rowClass != nullptr ? minimum : 1);
    }
    if (rowClass == nullptr || rowClass->keyType == KeyType::String) {
        CheckRows(strings, rowClass != nullptr ? minimum : 1);
    }
    DataManager::Reset();  // the table of tables appends to the table list

    CheckSplitter(text);

    std::vector<std::string> words;
    for (const auto& [key, row] : strings) {
        if (words.size() < 4) {
            words.push_back(key);
        }
    }
    CheckWordFilter(text, words, PickMask(strings, selector), selector);
    return 0;
}
