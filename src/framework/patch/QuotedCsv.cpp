/*
 * Walks the text once, character by character, collecting a cell, then a row, then the list of
 * rows; the quoted flag decides whether commas and line breaks separate or belong to the cell.
 */
#include "framework/patch/QuotedCsv.h"

namespace PatchCommon {

std::vector<std::vector<std::string>> ReadQuotedCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (index + 1 < text.size() && text[index + 1] == '"') {
                // Inside quotes, a doubled quote is one character of the cell: "a""b" reads as
                // a"b.
                cell += '"';
                ++index;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n' || (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n')) {
            if (c == '\r') {
                ++index;
            }
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    // Adds a last row that has no line break. After a final line break both are empty, so no extra
    // row appears.
    if (!cell.empty() || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace PatchCommon
