#include "config/CellSplitter.h"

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

// A cell is the run of pieces from `start` up to a comma reached with an even quote count since `start`;
// joining pieces with commas therefore gives back the original text between those commas. The cells are
// found first so that the row is allocated once.
void SplitCollapsed(std::string_view text, std::vector<std::string>& cells) {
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
    if (!insideQuote) {
        found.push_back(Unquoted(text.substr(start)));
    }
    cells.reserve(found.size());
    for (const auto cell : found) {
        cells.emplace_back(cell);
    }
}
}  // namespace

void SplitCells(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    if (line.find("\"\"") == std::string_view::npos) {
        SplitCollapsed(line, cells);
        return;
    }
    SplitCollapsed(CollapseDoubledQuotes(line), cells);
}

}  // namespace GameDll
