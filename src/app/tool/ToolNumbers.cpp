/*
 * Number helpers for table values, plus the trimming of asset names. IsEqual widens the fixed
 * tolerance by RepresentationSlack, whereas IsEqualZero uses the tolerance alone. The conversions
 * multiply in single precision, so large integers may lose their low digits. The static callback
 * and text buffer defined first are shared by the whole program.
 */
#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/util/DecimalText.h"

namespace GameDll {

std::function<void(float)> Tool::s_UpdateOnceFrame;
std::string Tool::StringBuilder;

namespace {

/// One unit in the last place of the larger operand: table values are decimals stored in floats, so two
/// values that are decimally 0.001 apart may differ by a hair more once stored.
float RepresentationSlack(float a, float b) {
    // fmax of the absolute values makes the slack independent of sign and argument order, and it
    // grows with the size of the values.
    const float larger = std::fmax(std::fabs(a), std::fabs(b));
    return std::nextafter(larger, INFINITY) - larger;
}

}  // namespace

bool Tool::IsEqual(float a, float b) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsEqual, bool (*)(float, float), nullptr, a, b);
    // 1.001f - 1.0f is about 0.00100005, just over the tolerance; the slack of about 0.00000012
    // makes the two equal.
    return std::fabs(a - b) <= m_fToleranceValues + RepresentationSlack(a, b);
}

bool Tool::IsEqualZero(float a) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsEqualZero, bool (*)(float), nullptr, a);
    return std::fabs(a) <= m_fToleranceValues;
}

float Tool::ConvertCM2M(int32_t cm) {
    TM_HOTFIX_SLOT(GameDll::Tool, ConvertCM2M, nullptr, cm);
    return static_cast<float>(cm) * 0.01f;
}

float Tool::ConvertMM2Second(int32_t mm) {
    TM_HOTFIX_SLOT(GameDll::Tool, ConvertMM2Second, nullptr, mm);
    return static_cast<float>(mm) * 0.001f;
}

float Tool::Convert2Float(int32_t num, float jindu) {
    TM_HOTFIX_SLOT(GameDll::Tool, Convert2Float, nullptr, num, jindu);
    return static_cast<float>(num) * jindu;
}

int32_t Tool::Convert2Int(float value, int32_t jindu) {
    TM_HOTFIX_SLOT(GameDll::Tool, Convert2Int, nullptr, value, jindu);
    // The fraction is cut off, not rounded: 1.2345 x 1000 gives 1234, and -0.0015 x 1000 gives -1.
    // The product must fit an int32, because the cast is undefined outside that range.
    return static_cast<int32_t>(value * static_cast<float>(jindu));
}

std::string Tool::ConvertFloatString(float num, int32_t pointCount) {
    TM_HOTFIX_SLOT(GameDll::Tool, ConvertFloatString, nullptr, num, pointCount);
    // The value is scaled up, rounded to a whole number and scaled back: 0.125 with two decimals
    // goes 12.5, 12, 0.12. A pointCount of 0 or less skips both loops and rounds to a whole
    // number.
    float scaled = num;
    for (int32_t i = 0; i < pointCount; ++i) scaled *= 10.0f;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    float rounded = static_cast<float>(std::nearbyint(static_cast<double>(scaled)));
    for (int32_t i = 0; i < pointCount; ++i) rounded /= 10.0f;
    return ZEL::FormatGeneral(rounded);
}

float Tool::bezierat(const bezieratParam& p) {
    const float u = 1.0f - p.t;
    // The weights add up to 1, so t = 0 gives a, t = 1 gives d, and t = 0.5 gives (a + 3b + 3c +
    // d) / 8. t is not clamped, so values outside 0 to 1 extend the curve.
    return u * u * u * p.a + 3.0f * p.t * u * u * p.b + 3.0f * p.t * p.t * u * p.c + p.t * p.t * p.t * p.d;
}

std::string Tool::GetAssetName(std::string_view abName) {
    TM_HOTFIX_SLOT(GameDll::Tool, GetAssetName, nullptr, abName);
    const size_t slash = abName.rfind('/');
    std::string_view file = slash == std::string_view::npos ? abName : abName.substr(slash + 1);
    // The directory is removed first, so a dot in a folder name cannot cut the result. Only the
    // last extension goes: "a.b/hero.tar.gz" gives "hero.tar".
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos)
        file = file.substr(0, dot);
    return std::string(file);
}

}  // namespace GameDll
