/*
 * Turns a rectangle into text: both ToString forms go through Compose, which formats the four
 * fields and gathers their failures in one flag.
 */
#include "fixmath/VRect.h"

#include "fixmath/NumberText.h"
#include "platform/core/Debug.h"

namespace {

// known is cleared here but never set, so callers start it at true, and several failing fields
// still give one log entry.
std::string Field(std::int32_t value, const std::string& format, bool& known) {
    std::string text;
    if (!NumberText::FormatInteger(value, format, text)) {
        known = false;
        text = std::to_string(value);
    }
    return text;
}

std::string Compose(const VRect& r, const std::string& format, bool& known) {
    return "(x:" + Field(r.m_XMin, format, known) + ", y:" + Field(r.m_YMin, format, known) +
           ", width:" + Field(r.m_Width, format, known) + ", height:" + Field(r.m_Height, format, known) +
           ")";
}

}  // namespace

std::string VRect::ToString() const {
    bool known = true;
    return Compose(*this, "F2", known);
}

std::string VRect::ToString(const std::string& format) const {
    bool known = true;
    std::string text = Compose(*this, format, known);
    if (!known) {
        Engine::Debug::LogError("VRect: unknown number format " + format);
    }
    return text;
}
