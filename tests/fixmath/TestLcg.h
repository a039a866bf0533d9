#pragma once
// The tests' own fixed-seed generator (a 64-bit LCG with an output mix), independent of the battle generator.
#include <cstdint>

namespace FixmathTest {

class TestLcg {
public:
    explicit TestLcg(std::uint64_t seed) : m_State(seed) {}

    std::uint64_t Next64() {
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        std::uint64_t z = m_State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::int64_t NextInt64() { return static_cast<std::int64_t>(Next64()); }
    std::int32_t NextInt32() { return static_cast<std::int32_t>(Next64() >> 32); }
    /// A value with a random number of significant bits, so small and large magnitudes both occur.
    std::int64_t NextScaled64() { return NextInt64() >> (Next64() % 64); }
    std::int32_t NextScaled32() { return NextInt32() >> (Next64() % 32); }

private:
    std::uint64_t m_State;
};

}  // namespace FixmathTest
