#include "fixmath/Number.h"

#include <random>

std::int64_t Number::RandSeed() {
    // Drawn from the platform's source, never from the battle generator: it must not take a battle draw.
    static const std::int64_t seed = [] {
        std::random_device device;
        return static_cast<std::int64_t>(device() % 9999u) + 1;
    }();
    return seed;
}

std::int32_t Number::GetHashCode() const {
    const auto bits = static_cast<std::uint64_t>(Value());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^
                                     static_cast<std::uint32_t>(bits >> 32));
}
