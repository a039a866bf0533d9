#pragma once
/// Short display texts of large numbers with a magnitude suffix (1.2K, 3.45M, 7.1AB).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class NumberExtension {
public:
    /// Suffix of the magnitude 1000^(index+1): "K", "M", "B", "T", then "AA" .. "DZ".
    static const std::array<std::string, 108> toLargeNumSign;

    /// -999..999 plainly; larger magnitudes cut to at most two decimals and a suffix.
    static std::string ToLargeNum(int32_t value, int32_t dotRightCount = 1);
    /// Same as the 32-bit form.
    static std::string ToLargeNum(int64_t value, int32_t dotRightCount = 1);
    /// Values strictly between -1000 and 1000 with exactly dotRightCount decimals; others shortened.
    static std::string ToLargeNum(float value, int32_t dotRightCount = 1);
    /// Same as the float form.
    static std::string ToLargeNum(double value, int32_t dotRightCount = 1);
    /// The shortening step: digits is a whole number of at least four digits, with an optional '-'.
    static std::string GetToLargeNum(std::string_view digits, int32_t dotRightCount);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::NumberExtension, "ZEL.NumberExtension");
