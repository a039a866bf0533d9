#include "config/CellSplitter.h"

#include <algorithm>

namespace GameDll {

namespace {
/// Doubled quotes collapsed to one, scanning from the left without overlap.
std::string CollapseDoubledQuotes(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
        }
    }
    return out;
}

std::string_view Unquoted(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        return cell.substr(1, cell.size() - 2);
    }
    return cell;
}

// The tables' own rule, on the line with doubled quotes collapsed: a cell is the run of pieces from `start`
// up to a comma reached with an even quote count since `start`. False, with nothing appended, when the line
// ends inside an open quote: that rule would drop the rest of the line. The cells are found first so that
// the row is allocated once.
bool SplitCollapsed(std::string_view text, std::vector<std::string>& cells) {
    thread_local std::vector<std::string_view> found;
    found.clear();
    std::size_t start = 0;
    bool insideQuote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            insideQuote = !insideQuote;
        } else if (c == ',' && !insideQuote) {
            found.push_back(Unquoted(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (insideQuote) {
        return false;
    }
    found.push_back(Unquoted(text.substr(start)));
    cells.reserve(found.size());
    for (const auto cell : found) {
        cells.emplace_back(cell);
    }
    return true;
}

// Standard CSV cells: a cell that begins with a quote runs to the closing quote, a doubled quote inside it
// standing for one quote; text after the closing quote up to the comma is kept, and a quote left open at the
// end of the line closes there. Quotes inside an unquoted cell are plain characters.
void SplitStandard(std::string_view line, std::vector<std::string>& cells) {
    std::size_t i = 0;
    while (true) {
        std::string cell;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    cell.push_back(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    cell.push_back('"');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        const std::size_t comma = std::min(line.find(',', i), line.size());
        cell.append(line.substr(i, comma - i));
        cells.push_back(std::move(cell));
        if (comma == line.size()) {
            return;
        }
        i = comma + 1;
    }
}
}  // namespace

void SplitCells(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    const bool whole = line.find("\"\"") == std::string_view::npos
                           ? SplitCollapsed(line, cells)
                           : SplitCollapsed(CollapseDoubledQuotes(line), cells);
    if (!whole) {
        SplitStandard(line, cells);
    }
}

}  // namespace GameDll
