#pragma once
/// The presentation side's static toolbox: tolerant float comparison, list parsing of table cells, unit
/// conversions, and debug aids.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameDll {

class Tool {
public:
    /// Argument of bezierat: the four control values and the curve parameter.
    struct bezieratParam {
        float a = 0;
        float b = 0;
        float c = 0;
        float d = 0;
        float t = 0;
    };

    /// Held for the module; the core neither sets nor raises it.
    static std::function<void(float)> s_UpdateOnceFrame;
    /// Tolerance of every equality test.
    static constexpr float m_fToleranceValues = 0.001f;
    /// The all-zero GUID.
    static constexpr std::array<uint8_t, 16> NullGuid{};
    /// A shared text builder for the module.
    static std::string StringBuilder;
    static constexpr float FMaxValue = 10000.0f;

    /// True when |a - b| <= 0.001, allowing one unit in the last place of the larger operand.
    static bool IsEqual(float a, float b);
    /// True when |a| <= 0.001.
    static bool IsEqualZero(float a);

    /// One int per '+'-separated item; a bad item logs "字符串转int出错！" and leaves 0. None for "".
    static std::optional<std::vector<int32_t>> splitStringToIntArray(std::string_view src, char sign = '+');
    /// Clears iDatas and appends the items up to the first one that is not an int32; false only for "".
    static bool ParseInts(std::vector<int32_t>& iDatas, std::string_view str, char spliter = ';');
    /// New list of the valid prefix; none for "".
    static std::optional<std::vector<int32_t>> ParseInts(std::string_view str, char spliter = ';');
    /// Same as ParseInts with int64 items.
    static bool ParseLongs(std::vector<int64_t>& iDatas, std::string_view str, char spliter = ';');
    /// Same as ParseInts with int64 items.
    static std::optional<std::vector<int64_t>> ParseLongs(std::string_view str, char spliter = ';');
    /// Clears iDatas and appends every item, empty ones included; false for "".
    static bool ParseStrings(std::vector<std::string>& iDatas, std::string_view str, char spliter = ';');
    /// The valid prefix of float items; a bad item (an empty text too) logs an error.
    static std::vector<float> ParseFloats(std::string_view str, char spliter = ';');

    /// cm x 0.01.
    static float ConvertCM2M(int32_t cm);
    /// Milliseconds to seconds.
    static float ConvertMM2Second(int32_t mm);
    /// num x jindu.
    static float Convert2Float(int32_t num, float jindu = 0.001f);
    /// value x jindu, truncated toward zero.
    static int32_t Convert2Int(float value, int32_t jindu = 1000);
    /// num rounded to pointCount decimals (ties to even) in its shortest text.
    static std::string ConvertFloatString(float num, int32_t pointCount = 2);

    /// The cubic Bezier value at t.
    static float bezierat(const bezieratParam& param);

    /// File name without directory and without its last extension: "ui/hero_01.jpg" gives "hero_01".
    static std::string GetAssetName(std::string_view abName);

    /// Assertion: when bError is false logs "Check Error:" + message ("Check Error" for an empty message,
    /// "Check Error:" for an absent one).
    static void Check(bool bError, const std::optional<std::string>& message = std::string());
    /// The message at information level.
    static void AIDebug(std::string_view message);
};

}  // namespace GameDll
