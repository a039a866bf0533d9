#pragma once
// Inputs and the timing loop that the fixed-point races share: the same real values on both sides.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FixmathBench {

constexpr std::size_t kInputs = 1000000;

/// A million fixed pseudo-random values of both signs, so no operation is folded at compile time and no
/// branch is learnt.
template <class T, class Make>
std::vector<T> Inputs(std::uint64_t seed, Make make) {
    std::vector<T> values(kInputs);
    std::uint64_t state = seed;
    for (T& value : values) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        value = make(static_cast<std::int32_t>(state >> 32));
    }
    return values;
}

// Multiples of 1/8 (125 thousandths, 8192 / 65536) from -128 to 128 without 0, whose products and quotients
// overflow neither format; angles are multiples of 1/1024 rad within +-2 pi.
inline std::int32_t Eighths(std::int32_t r) {
    const std::int32_t eighths = r % 1024;
    return eighths != 0 ? eighths : 1;
}
inline std::int32_t Radians1024(std::int32_t r) {
    return r % 6434;
}

template <class Body>
void Loop(benchmark::State& state, Body body) {
    std::size_t k = 0;
    for (auto _ : state) {
        body(k);
        k = k + 1 == kInputs ? 0 : k + 1;
    }
}

}  // namespace FixmathBench
