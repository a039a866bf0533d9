#pragma once
// The sessions' clock: milliseconds on the monotonic clock from the first call, so that a change of wall
// time neither resends nor stalls anything. It wraps after 49 days, which the sessions' arithmetic allows.
#include <chrono>
#include <cstdint>

namespace Kcp {

inline uint32_t MonotonicMillis() {
    static const auto origin = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - origin;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace Kcp
