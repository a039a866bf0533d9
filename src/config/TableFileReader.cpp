// Reading one table file: header lines, key type, data rows until the first empty line.
#include <cstring>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "config/CellParsing.h"
#include "config/CellSplitter.h"
#include "config/DataManager.h"
#include "config/LineReader.h"
#include "config/TableCatalogue.h"
#include "config/TableEncoding.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {
using Engine::Debug;

// The dictionaries offered by the caller, not owned. A null pointer means that rows with that kind
// of key have nowhere to go.
struct Targets {
    IntTable* ints;
    LongTable* longs;
    StringTable* strings;
};

// ReadCSV asks this before it touches a dictionary, because its later switches dereference the
// chosen pointer without another test.
bool HasTarget(const Targets& targets, KeyType type) {
    switch (type) {
        case KeyType::Int32:
            return targets.ints != nullptr;
        case KeyType::Int64:
            return targets.longs != nullptr;
        case KeyType::String:
            return targets.strings != nullptr;
    }
    return false;
}

// Logged when the key parser returns nothing. The text says that t_id is an empty string and asks
// to check the CSV for blank lines.
void WarnBadKey(std::string_view table, std::string_view line) {
    Debug::LogWarning(std::string("表：")
                          .append(table)
                          .append("读表错误,t_id字段是空字符串，检查CSV表是否有空行，行：")
                          .append(line));
}

// Logged after the fact: the text says that t_id is repeated and that the later row has
// overwritten the earlier one.
void WarnDuplicateKey(std::string_view table, std::string_view line) {
    Debug::LogWarning(std::string("表：")
                          .append(table)
                          .append("读表错误,t_id字段重复，后面的覆盖前面的数据，行：")
                          .append(line));
}

// Stores one split line: a bad key or a row shorter than its row class is logged and skipped.
template <class Table, class Parse>
void StoreRow(Table& table, Parse parse, Row& cells, std::string_view csv, std::string_view line,
              int lineNumber, int columnCount) {
    // A row without cells is treated as one with an empty key, because front() must not be called
    // on an empty row.
    auto key = parse(cells.empty() ? std::string_view() : std::string_view(cells.front()));
    if (!key) {
        WarnBadKey(csv, line);
        return;
    }
    // Only short rows are refused; extra cells are kept. With 11 columns required, 10 cells are
    // refused and 12 are stored. The test comes before the insertion, so a refused row cannot
    // replace a good one with the same key.
    if (static_cast<int>(cells.size()) < columnCount) {
        Debug::LogError(std::string("config table ")
                            .append(csv)
                            .append(": row with key ")
                            .append(cells.front())
                            .append(" at line ")
                            .append(std::to_string(lineNumber))
                            .append(" has ")
                            .append(std::to_string(cells.size()))
                            .append(" cells, its row class needs ")
                            .append(std::to_string(columnCount))
                            .append("; row refused: ")
                            .append(line));
        return;
    }
    // The key is a value of its own, not a view into the cells, so both can be moved in one call.
    // A false result is taken as a key that was already present.
    if (!table.InsertOrReplace(std::move(*key), std::move(cells))) {
        WarnDuplicateKey(csv, line);
    }
}

/// An upper bound of the data rows for tables with LF line ends, so the dictionary grows once.
std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    const char* end = text.data() + text.size();
    // Each search starts one byte after the last hit, so "a\nb\n" counts 2. After a final line
    // feed the remaining length is 0, memchr finds nothing and the loop ends.
    for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', end - at)));
         ++at) {
        ++count;
    }
    return count;
}

// Gives StoreRow the form of parser it expects: a cell in, an optional key out.
std::optional<int32_t> ParseIntKey(std::string_view cell) {
    return ParseInt32Cell(cell);
}
std::optional<int64_t> ParseLongKey(std::string_view cell) {
    return ParseInt64Cell(cell);
}
// An empty cell is no key; other text is taken unchanged, spaces included.
std::optional<std::string> ParseStringKey(std::string_view cell) {
    if (cell.empty()) {
        return std::nullopt;
    }
    return std::string(cell);
}
}  // namespace

// Uses the same splitter as ReadCSV, so a line gives the same cells here as in a table row.
std::vector<std::string> DataManager::GetStrings(std::string_view instr) {
    TM_HOTFIX_SLOT(GameDll::DataManager, GetStrings, nullptr, instr);
    std::vector<std::string> cells;
    SplitCells(instr, cells);
    return cells;
}

// Adds one table's rows to the dictionary that fits its key type: decodes the text, reads four
// header lines, compares the key type with the catalogue, then stores rows up to the first empty
// line or the end. Each early return is logged and happens before any dictionary is changed. Rows
// already in the dictionary stay unless their key comes again.
void DataManager::ReadCSV(std::string_view text, std::string_view csv, IntTable* int_table,
                          LongTable* long_table, StringTable* string_table) {
    // Declared outside the if because text points into it for the rest of the function.
    std::string converted;
    if (const TableEncoding encoding = EncodingOfByteOrderMark(text); encoding != TableEncoding::Utf8) {
        auto decoded = DecodeToUtf8(text, encoding);
        if (!decoded) {
            Debug::LogError(std::string("config table ")
                                .append(csv)
                                .append(": the text after its ")
                                .append(EncodingName(encoding))
                                .append(" byte-order mark does not decode, nothing read"));
            return;
        }
        converted = std::move(*decoded);
        text = converted;
    }
    LineReader lines(text);
    // The first two lines are skipped unread, so column names in them are not compared with the
    // row class.
    lines.Next();
    lines.Next();
    const auto typeLine = lines.Next();
    if (!typeLine) {
        Debug::LogError(
            std::string("config table ").append(csv).append(": fewer than three lines, nothing read"));
        return;
    }
    // The key is the first column, so only its type matters. Without a comma, find returns npos
    // and substr takes the whole line.
    const KeyType keyType = KeyTypeFromName(typeLine->substr(0, typeLine->find(',')));
    lines.Next();

    // A table missing from the catalogue is still read, but then a row needs only one cell.
    const TableInfo* rowClass = TableCatalogue::Find(csv);
    // A differing key type is logged without stopping: the rows go to the dictionary of the type
    // the file names, and the column count of the row class is no longer demanded.
    if (rowClass != nullptr && rowClass->keyType != keyType) {
        Debug::LogError(std::string("config table ")
                            .append(csv)
                            .append(": line 3 names key type ")
                            .append(KeyTypeName(keyType))
                            .append(" but its row class has ")
                            .append(KeyTypeName(rowClass->keyType))
                            .append(" keys; the row class finds no rows"));
    }
    const Targets targets{int_table, long_table, string_table};
    if (!HasTarget(targets, keyType)) {
        Debug::LogError(std::string("config table ")
                            .append(csv)
                            .append(": no dictionary given for its ")
                            .append(KeyTypeName(keyType))
                            .append(" keys, nothing read"));
        return;
    }
    // Rows must be at least as long as the row class so that no reader goes past their end.
    const int columnCount = rowClass != nullptr && rowClass->keyType == keyType ? rowClass->columnCount : 1;

    // The header lines are counted as well: 4 of them and 100 rows, each ended by LF, give 104.
    // Too high a number costs only some memory.
    const std::size_t expectedRows = CountLineFeeds(text);
    switch (keyType) {
        case KeyType::Int32:
            // The new rows are added to the present size because the dictionary may already hold
            // entries.
            int_table->Reserve(int_table->Size() + expectedRows);
            break;
        case KeyType::Int64:
            long_table->Reserve(long_table->Size() + expectedRows);
            break;
        case KeyType::String:
            string_table->Reserve(string_table->Size() + expectedRows);
            break;
    }

    int lineNumber = 4;
    Row cells;
    while (const auto line = lines.Next()) {
        // An empty line ends the table, even when more text follows it.
        if (line->empty()) {
            break;
        }
        ++lineNumber;
        SplitCells(*line, cells);
        switch (keyType) {
            case KeyType::Int32:
                StoreRow(*int_table, ParseIntKey, cells, csv, *line, lineNumber, columnCount);
                break;
            case KeyType::Int64:
                StoreRow(*long_table, ParseLongKey, cells, csv, *line, lineNumber, columnCount);
                break;
            case KeyType::String:
                StoreRow(*string_table, ParseStringKey, cells, csv, *line, lineNumber, columnCount);
                break;
        }
        // StoreRow may have moved the cells away, or left them in place on refusal; a fresh row
        // gives the next split the same start in both cases.
        cells = Row();
        if (lines.AtEnd()) {
            break;
        }
    }

    // The rows of t_tableBean name further tables in their second cell. These names are appended
    // to m_Tables, leaving out t_tableBean itself. The size test is needed because a row may have
    // a single cell when no matching row class set a higher minimum. The walk covers the whole
    // dictionary, including rows from before this call.
    if (csv == "t_tableBean" && int_table != nullptr && keyType == KeyType::Int32) {
        for (const auto& [key, row] : *int_table) {
            if (row.size() >= 2 && row[1] != "t_tableBean") {
                Data().m_Tables.push_back(row[1]);
            }
        }
    }
}

}  // namespace GameDll
