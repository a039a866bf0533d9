#pragma once
/// Substitution of numbered placeholders in language and downloaded texts: "{0}", "{1}" ... are replaced by
/// the parameters' texts and "{{" / "}}" stand for single braces. No printf-style formatter sees these texts.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameDll {

/// The template with its placeholders replaced. A placeholder whose number has no parameter, and any brace
/// that is neither doubled nor part of a placeholder, is kept literally; one error line names the template
/// the first time it is seen.
std::string FormatTextTemplate(std::string_view pattern, const std::vector<std::string>& parameters);
/// The same substitution written over `text`, whose capacity is kept: a text reused for every call stops
/// allocating once it has held the longest result.
void FormatTextTemplate(std::string_view pattern, std::span<const std::string_view> parameters,
                        std::string& text);

}  // namespace GameDll
