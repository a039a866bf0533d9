/*
 * Builds the Markdown table of module operations from a map of names to signatures. The map
 * iterates in key order, so the same bindings give the same text whatever order they were
 * registered in, which keeps the page comparable with a stored copy.
 */
#include "app/bindings/ModuleOperations.h"

namespace ModuleOperations {

std::string Render(const std::map<std::string, std::string>& operations) {
    std::string text =
        "# Operations the module can reach\n"
        "\n"
        "Every compiled operation bound for the hot-update module, by the dotted name the module calls it "
        "by,\n"
        "with its parameter and result types (`A | B` for an operation that takes either form). Arguments "
        "are\n"
        "checked against these types: a wrong type, or a nil where a value is needed, is a logged error "
        "naming\n"
        "the operation and the argument, and the operation answers nil, false, 0 or \"\".\n"
        "\n"
        "This file is generated from the bindings by the build (`build/<preset>/module/OPERATIONS.md`, "
        "written by\n"
        "`tools/module-operations`); the app test suite fails when it and the bindings differ. After "
        "changing a\n"
        "binding, copy the generated file here.\n"
        "\n"
        "| Operation | Parameters and result |\n"
        "|---|---|\n";
    for (const auto& [name, signature] : operations) {
        std::string cell;
        // Signatures with two forms contain a bar, which would otherwise open a new column: `A |
        // B` is written as `A \| B`. The name is written unchanged.
        for (char c : signature) {
            // A bar inside a table cell must be escaped.
            if (c == '|')
                cell += '\\';
            cell += c;
        }
        text += "| `" + name + "` | `" + cell + "` |\n";
    }
    return text;
}

}  // namespace ModuleOperations
