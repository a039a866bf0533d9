#pragma once
/// Colours written in HTML notation: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a few colour names.
#include <string_view>

#include "platform/core/Color.h"

namespace Engine {

class ColorUtility {
public:
    /// True and `color` set when the text is a colour; false and `color` untouched otherwise.
    static bool TryParseHtmlString(std::string_view html, Color& color);
};

}  // namespace Engine
