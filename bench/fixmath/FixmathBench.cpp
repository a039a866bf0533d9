// Costs of the hot fixed-point operations, with Q16.16 equivalents from libfixmath raced on the same real
// values.
#include <benchmark/benchmark.h>
#include <libfixmath/fixmath.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FixmathInputs.h"
#include "fixmath/IntMath.h"
#include "fixmath/VTransform.h"
#include "fixmath/ZRandom.h"

namespace {

using namespace FixmathBench;

#if TM_FIXMATH_REFERENCE_OPTIMISED
// ReferenceLoop puts this label on the libfixmath rows, so the output itself tells how the
// reference was built.
constexpr const char* kReferenceLabel = "libfixmath built from source with this build's flags";
#else
constexpr const char* kReferenceLabel = "libfixmath Debian archive, unoptimised: no ratio";
#endif

// The same seed gives both formats the same draw at each index. A draw of 12 eighths becomes 1500
// thousandths here and 12 * 8192 = 98304 in kFix16, which are both 1.5.
const auto kScalars = Inputs<VInt>(1, [](std::int32_t r) { return VInt(Eighths(r) * 125); });
// Seed 2 makes the second operand independent of the first. Eighths replaces 0 by 1, so these
// values can serve as divisors.
const auto kOtherScalars = Inputs<VInt>(2, [](std::int32_t r) { return VInt(Eighths(r) * 125); });
const auto kFix16 =
    Inputs<fix16_t>(1, [](std::int32_t r) { return static_cast<fix16_t>(Eighths(r) * 8192); });
const auto kOtherFix16 =
    Inputs<fix16_t>(2, [](std::int32_t r) { return static_cast<fix16_t>(Eighths(r) * 8192); });
// One draw gives both forms of the angle: 1024 becomes 1024/1024 here and 1024 * 64 = 65536 in
// Q16.16, both 1 radian.
const auto kAngles = Inputs<VFactor>(3, [](std::int32_t r) { return VFactor(Radians1024(r), 1024); });
const auto kFix16Angles =
    Inputs<fix16_t>(3, [](std::int32_t r) { return static_cast<fix16_t>(Radians1024(r) * 64); });
// Roots of the same magnitudes: thousandths scaled by 1000 give the root in thousandths.
const auto kRoots = Inputs<std::int64_t>(
    1, [](std::int32_t r) { return static_cast<std::int64_t>(std::abs(Eighths(r)) * 125) * 1000; });
// Seed 1 again, so index k holds the same magnitude as kRoots. For 18 eighths, 2.25, kRoots has
// 2,250,000 with root 1500 thousandths, and this has 147,456; both roots are 1.5.
const auto kFix16Roots =
    Inputs<fix16_t>(1, [](std::int32_t r) { return static_cast<fix16_t>(std::abs(Eighths(r)) * 8192); });
// Shifts take the three components from different bits of one draw. Each stays within 100,000 in
// magnitude.
const auto kVectors = Inputs<VInt3>(
    4, [](std::int32_t r) { return VInt3(r % 100000, (r >> 7) % 100000, (r >> 3) % 100000 + 1); });

// Runs the same timing loop as our own operations, so the loop's overhead is equal on both sides,
// and adds only the label.
template <class Body>
void ReferenceLoop(benchmark::State& state, Body body) {
    state.SetLabel(kReferenceLabel);
    Loop(state, body);
}

void BM_VIntMultiply(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kScalars[k] * kOtherScalars[k]); });
}
void BM_VIntDivide(benchmark::State& state) {
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(kScalars[k] / kOtherScalars[k]); });
}
// Both operands come from seed 1: the dividend is 125,000 times the magnitude and the divisor 125
// times the signed value. The operands vary, but the exact quotient is 1000 or -1000.
void BM_IntMathDivide(benchmark::State& state) {
    Loop(state, [](std::size_t k) {
        benchmark::DoNotOptimize(IntMath::Divide(kRoots[k], static_cast<std::int64_t>(kScalars[k].i)));
    });
}
void BM_IntMathSin(benchmark::State& state) {
    Loop(state,
         [](std::size_t k) { benchmark::DoNotOptimize(IntMath::sin(kAngles[k].nom, kAngles[k].den)); });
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
// The generator is static state, so it is seeded before the loop to give the same sequence
// whatever ran earlier.
void BM_ZRandomRandom(benchmark::State& state) {
    BattleDll::ZRandom::Seed(12345u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BattleDll::ZRandom::Random());
    }
}
// Measures a child under a turned and moved parent. The direction (600, 0, 800) has length 1000,
// and nothing changes inside the loop, so each pass asks for the matrix of the same pose.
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
    ReferenceLoop(state,
                  [](std::size_t k) { benchmark::DoNotOptimize(fix16_mul(kFix16[k], kOtherFix16[k])); });
}
void BM_Fix16Divide(benchmark::State& state) {
    ReferenceLoop(state,
                  [](std::size_t k) { benchmark::DoNotOptimize(fix16_div(kFix16[k], kOtherFix16[k])); });
}
void BM_Fix16Sin(benchmark::State& state) {
    ReferenceLoop(state, [](std::size_t k) { benchmark::DoNotOptimize(fix16_sin(kFix16Angles[k])); });
}
void BM_Fix16Sqrt(benchmark::State& state) {
    ReferenceLoop(state, [](std::size_t k) { benchmark::DoNotOptimize(fix16_sqrt(kFix16Roots[k])); });
}

}  // namespace

// Registration order is output order: each libfixmath row follows directly after the operation it
// is compared with.
BENCHMARK(BM_VIntMultiply);
BENCHMARK(BM_Fix16Multiply);
BENCHMARK(BM_VIntDivide);
BENCHMARK(BM_Fix16Divide);
BENCHMARK(BM_IntMathDivide);
BENCHMARK(BM_IntMathSin);
BENCHMARK(BM_Fix16Sin);
BENCHMARK(BM_IntMathSqrt);
BENCHMARK(BM_Fix16Sqrt);
BENCHMARK(BM_VInt3Normalize);
BENCHMARK(BM_VInt3Magnitude);
BENCHMARK(BM_ZRandomRandom);
BENCHMARK(BM_TransformWorldMatrix);
