// Costs of the hot fixed-point operations, with Q16.16 equivalents from libfixmath for comparison.
#include <benchmark/benchmark.h>
#include <libfixmath/fixmath.h>

#include <array>
#include <cstdint>

#include "fixmath/IntMath.h"
#include "fixmath/VTransform.h"
#include "fixmath/ZRandom.h"

namespace {

constexpr std::size_t kInputs = 1024;

/// Fixed pseudo-random inputs, so no operation is folded at compile time.
template <class T, class Make>
std::array<T, kInputs> Inputs(Make make) {
    std::array<T, kInputs> values{};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (T& value : values) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        value = make(static_cast<std::int32_t>(state >> 33));
    }
    return values;
}

const auto kScalars = Inputs<VInt>([](std::int32_t r) { return VInt(r % 2000000 + 1); });
const auto kVectors =
    Inputs<VInt3>([](std::int32_t r) { return VInt3(r % 100000, (r >> 7) % 100000, (r >> 3) % 100000 + 1); });
const auto kAngles = Inputs<VFactor>([](std::int32_t r) { return VFactor(r % 62832, 10000); });
const auto kFix16 =
    Inputs<fix16_t>([](std::int32_t r) { return static_cast<fix16_t>(r % (2000 << 16)) + 1; });
const auto kFix16Angles =
    Inputs<fix16_t>([](std::int32_t r) { return static_cast<fix16_t>(r % 411775); });  // ±2π
const auto kRoots =
    Inputs<std::int64_t>([](std::int32_t r) { return static_cast<std::int64_t>(r & 0x7FFFFFFF) * 997; });

template <class Body>
void Loop(benchmark::State& state, Body body) {
    std::size_t k = 0;
    for (auto _ : state) {
        body(k);
        k = (k + 1) % kInputs;
    }
}

void BM_VIntMultiply(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kScalars[k] * kScalars[(k + 1) % kInputs]); });
}
void BM_VIntDivide(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kScalars[k] / kScalars[(k + 1) % kInputs]); });
}
void BM_IntMathDivide(benchmark::State& state) {
    Loop(state, [](std::size_t k) {
        benchmark::DoNotOptimize(IntMath::Divide(kRoots[k], static_cast<std::int64_t>(kScalars[k].i)));
    });
}
void BM_IntMathSinCos(benchmark::State& state) {
    Loop(state, [](std::size_t k) {
        VFactor s;
        VFactor c;
        IntMath::sincos(s, c, kAngles[k]);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
    });
}
void BM_IntMathSqrt(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(IntMath::Sqrt(kRoots[k])); });
}
void BM_VInt3Normalize(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kVectors[k].normalized()); });
}
void BM_VInt3Magnitude(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kVectors[k].magnitude()); });
}
void BM_ZRandomRandom(benchmark::State& state) {
    BattleDll::ZRandom::Seed(12345u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BattleDll::ZRandom::Random());
    }
}
void BM_TransformWorldMatrix(benchmark::State& state) {
    BattleDll::VTransform root;
    root.Reset();
    BattleDll::VTransform child;
    child.Reset();
    child.SetParent(&root);
    root.forward(VInt3(600, 0, 800));
    root.position(VInt3(5000, 0, 7000));
    child.localPosition(VInt3(0, 1500, 300));
    for (auto _ : state) {
        benchmark::DoNotOptimize(child.localToWorldMatrix());
    }
}

void BM_Fix16Multiply(benchmark::State& state) {
    Loop(state,
         [](std::size_t k) { benchmark::DoNotOptimize(fix16_mul(kFix16[k], kFix16[(k + 1) % kInputs])); });
}
void BM_Fix16Divide(benchmark::State& state) {
    Loop(state,
         [](std::size_t k) { benchmark::DoNotOptimize(fix16_div(kFix16[k], kFix16[(k + 1) % kInputs])); });
}
void BM_Fix16Sin(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(fix16_sin(kFix16Angles[k])); });
}
void BM_Fix16Sqrt(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(fix16_sqrt(kFix16[k])); });
}

}  // namespace

BENCHMARK(BM_VIntMultiply);
BENCHMARK(BM_Fix16Multiply);
BENCHMARK(BM_VIntDivide);
BENCHMARK(BM_Fix16Divide);
BENCHMARK(BM_IntMathDivide);
BENCHMARK(BM_IntMathSinCos);
BENCHMARK(BM_Fix16Sin);
BENCHMARK(BM_IntMathSqrt);
BENCHMARK(BM_Fix16Sqrt);
BENCHMARK(BM_VInt3Normalize);
BENCHMARK(BM_VInt3Magnitude);
BENCHMARK(BM_ZRandomRandom);
BENCHMARK(BM_TransformWorldMatrix);
