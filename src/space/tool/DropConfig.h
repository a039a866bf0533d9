#pragma once
/// One drop entry of a drop list.
#include <cstdint>

namespace ZEL {

/// Item row, count and probability in per mille (1000 always drops).
class DropConfig {
public:
    std::int64_t m_ItemCfgId = 0;
    std::int64_t m_ItemCount = 0;
    std::int32_t m_Probability = 1000;
};

}  // namespace ZEL
