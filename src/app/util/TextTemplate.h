#pragma once
/// Substitution of numbered placeholders in language and downloaded texts: "{0}", "{1}" ... are replaced by
/// the parameters' texts and "{{" / "}}" stand for single braces. No printf-style formatter sees these texts.
#include <string>
#include <string_view>
#include <vector>

namespace GameDll {

/// The template with its placeholders replaced. A placeholder whose number has no parameter, and any brace
/// that is neither doubled nor part of a placeholder, is kept literally; one error line names the template
/// the first time it is seen.
std::string FormatTextTemplate(std::string_view pattern, const std::vector<std::string>& parameters);

}  // namespace GameDll
