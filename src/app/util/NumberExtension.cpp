/*
 * Shortens numbers for display by working on their decimal digits as text. The ToLargeNum
 * overloads widen int32 to int64 and float to double, print small values directly and pass the
 * rest to GetToLargeNum as whole-number text. That step picks the suffix from the digit count and
 * cuts the digits without rounding, so 1999 with one decimal shows as 1.9K.
 */
#include "app/util/NumberExtension.h"

#include "app/hotfix/HotFixSlot.h"
#include "app/util/DecimalText.h"

namespace ZEL {

namespace {

std::array<std::string, 108> MakeSuffixTable() {
    std::array<std::string, 108> table;
    table[0] = "K";
    table[1] = "M";
    table[2] = "B";
    table[3] = "T";
    size_t index = 4;
    // Four leading letters times 26 second letters give 104 entries, which with the four above
    // fill the 108 slots exactly; a change to either loop must change the array size too.
    for (char first = 'A'; first <= 'D'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) table[index++] = std::string{first, second};
    }
    return table;
}

// Rounds to a whole number first, as GetToLargeNum counts every character after the sign as a
// digit: 1234.6 becomes "1235" and then "1.2K".
std::string ShortenWhole(double value, int32_t dotRightCount) {
    return NumberExtension::GetToLargeNum(FormatFixed(value, 0), dotRightCount);
}

}  // namespace

const std::array<std::string, 108> NumberExtension::toLargeNumSign = MakeSuffixTable();

std::string NumberExtension::ToLargeNum(int32_t value, int32_t dotRightCount) {
    TM_HOTFIX_SLOT_OF(ZEL::NumberExtension, ToLargeNum, std::string(*)(int32_t, int32_t), nullptr, value,
                      dotRightCount);
    return ToLargeNum(static_cast<int64_t>(value), dotRightCount);
}

std::string NumberExtension::ToLargeNum(int64_t value, int32_t dotRightCount) {
    TM_HOTFIX_SLOT_OF(ZEL::NumberExtension, ToLargeNum, std::string(*)(int64_t, int32_t), nullptr, value,
                      dotRightCount);
    if (value >= -999 && value <= 999)
        return std::to_string(value);
    return GetToLargeNum(std::to_string(value), dotRightCount);
}

std::string NumberExtension::ToLargeNum(float value, int32_t dotRightCount) {
    TM_HOTFIX_SLOT_OF(ZEL::NumberExtension, ToLargeNum, std::string(*)(float, int32_t), nullptr, value,
                      dotRightCount);
    return ToLargeNum(static_cast<double>(value), dotRightCount);
}

std::string NumberExtension::ToLargeNum(double value, int32_t dotRightCount) {
    TM_HOTFIX_SLOT_OF(ZEL::NumberExtension, ToLargeNum, std::string(*)(double, int32_t), nullptr, value,
                      dotRightCount);
    // NaN and infinities fail this test; their three-letter texts then pass through GetToLargeNum
    // without a suffix.
    if (value > -1000.0 && value < 1000.0)
        return FormatFixed(value, dotRightCount);
    return ShortenWhole(value, dotRightCount);
}

std::string NumberExtension::GetToLargeNum(std::string_view digits, int32_t dotRightCount) {
    TM_HOTFIX_SLOT(ZEL::NumberExtension, GetToLargeNum, nullptr, digits, dotRightCount);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    const size_t length = digits.size();
    if (length < 4)
        return std::string(negative ? "-" : "") + std::string(digits);
    // Digits are grouped in threes from the right, leaving one to three in front. "12345" gives
    // group 0 and two integer digits, so 12.3K; "1234567" gives group 1 and one integer digit, so
    // 1.23M with two decimals.
    const size_t group = (length - 4) / 3;
    const size_t integerDigits = (length - 4) % 3 + 1;
    std::string text(negative ? "-" : "");
    text.append(digits.substr(0, integerDigits));
    if (dotRightCount >= 1) {
        text.push_back('.');
        // At least three digits follow the integer part once the length is four or more, so both
        // decimal reads stay inside the text.
        text.push_back(digits[integerDigits]);
        if (dotRightCount >= 2)
            text.push_back(digits[integerDigits + 1]);
    }
    // Numbers beyond the table keep the last suffix, DZ.
    text.append(toLargeNumSign[group < toLargeNumSign.size() ? group : toLargeNumSign.size() - 1]);
    return text;
}

}  // namespace ZEL
