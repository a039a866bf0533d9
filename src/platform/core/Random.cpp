#include "platform/core/Random.h"

#include <cmath>
#include <random>

#include "platform/core/Mathf.h"

namespace Engine {
namespace {

// A PCG32 state: small, fast and the same sequence on every machine for a given seed.
struct Pcg32 {
    uint64_t state = 0;
    uint64_t increment = 1442695040888963407ULL;

    void Seed(uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + increment;
        const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
};

Pcg32& Generator() {
    static Pcg32 generator = [] {
        Pcg32 seeded;
        std::random_device device;
        seeded.Seed((static_cast<uint64_t>(device()) << 32u) | device());
        return seeded;
    }();
    return generator;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().Seed(seed);
}

uint32_t Random::NextBits() {
    return Generator().Next();
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min)
        return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for presentation and free of a modulo loop.
    const uint64_t scaled = (static_cast<uint64_t>(NextBits()) * span) >> 32u;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(scaled));
}

float Random::Value() {
    // 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 lets 1 itself be drawn.
    return static_cast<float>(NextBits() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 Random::onUnitSphere() {
    // A uniform height and a uniform angle around the vertical give a uniform point on the sphere.
    const float y = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: three uniform values give a uniformly spread unit quaternion.
    const float u1 = Value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace Engine
