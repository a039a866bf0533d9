/*
 * Fills numbered placeholders in one pass from left to right. Substitute copies the template,
 * collapses doubled braces and asks MatchPlaceholder whether a single opening brace starts a
 * placeholder. Inserted parameter text is not scanned again, so braces inside a parameter stay as
 * they are. A brace that cannot be resolved is copied and the template is reported once through
 * ReportOnce.
 */
#include "app/util/TextTemplate.h"

#include <set>

#include "platform/core/Debug.h"

namespace GameDll {

namespace {

/// Length of "{digits}" at the start of text, 0 when it is not one; index receives the number.
size_t MatchPlaceholder(std::string_view text, size_t& index) {
    if (text.size() < 3 || text[0] != '{')
        return 0;
    size_t position = 1;
    index = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // Checked before each further digit, this keeps the number far from overflow: "{1234567}"
        // is refused when its seventh digit is reached, and counts as ordinary text.
        if (index > 100000)
            return 0;
        index = index * 10 + static_cast<size_t>(text[position] - '0');
        ++position;
    }
    // Position 1 means no digit followed the brace, as in "{}" or "{name}".
    if (position == 1 || position >= text.size() || text[position] != '}')
        return 0;
    return position + 1;
}

// Texts are refreshed often: each faulty template is reported the first time only.
void ReportOnce(std::string_view pattern, size_t parameterCount) {
    static std::set<std::string, std::less<>> reported;
    // The insert succeeds only for a template not seen before, whatever its parameter count was.
    // The set keeps its own copy, since the view may not outlive the call.
    if (reported.insert(std::string(pattern)).second) {
        Engine::Debug::LogError("text template kept a placeholder it could not fill (" +
                                std::to_string(parameterCount) + " parameters): " + std::string(pattern));
    }
}

template <typename Parameters>
void Substitute(std::string_view pattern, const Parameters& parameters, std::string& text) {
    // The output is emptied before the template is read, so neither the pattern nor a parameter
    // may point into it.
    text.clear();
    text.reserve(pattern.size());
    bool keptLiterally = false;
    size_t position = 0;
    while (position < pattern.size()) {
        const char c = pattern[position];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}", while
        // "{{{0}}}" gives the first parameter inside braces.
        if ((c == '{' || c == '}') && position + 1 < pattern.size() && pattern[position + 1] == c) {
            text.push_back(c);
            position += 2;
            continue;
        }
        if (c == '{') {
            size_t index = 0;
            const size_t length = MatchPlaceholder(pattern.substr(position), index);
            if (length > 0 && index < parameters.size()) {
                text.append(parameters[index]);
                position += length;
                continue;
            }
            keptLiterally = true;
        } else if (c == '}') {
            keptLiterally = true;
        }
        // Only this one character is copied for a failed placeholder; its digits and closing brace
        // follow in later rounds.
        text.push_back(c);
        ++position;
    }
    if (keptLiterally)
        ReportOnce(pattern, parameters.size());
}

}  // namespace

std::string FormatTextTemplate(std::string_view pattern, const std::vector<std::string>& parameters) {
    std::string text;
    Substitute(pattern, parameters, text);
    return text;
}

void FormatTextTemplate(std::string_view pattern, std::span<const std::string_view> parameters,
                        std::string& text) {
    Substitute(pattern, parameters, text);
}

}  // namespace GameDll
