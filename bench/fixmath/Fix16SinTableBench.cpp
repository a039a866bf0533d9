// The sine race against libfixmath's table build (FIXMATH_SIN_LUT), which bench_fixmath cannot hold beside
// the polynomial build: both define the same functions. Same angles as bench_fixmath's sine rows, both signs.
#include <benchmark/benchmark.h>
#include <libfixmath/fixmath.h>

#include <cstdint>

#include "FixmathInputs.h"
#include "fixmath/IntMath.h"

namespace {

using namespace FixmathBench;

const auto kAngles = Inputs<VFactor>(3, [](std::int32_t r) { return VFactor(Radians1024(r), 1024); });
const auto kFix16Angles =
    Inputs<fix16_t>(3, [](std::int32_t r) { return static_cast<fix16_t>(Radians1024(r) * 64); });

void BM_IntMathSin(benchmark::State& state) {
    Loop(state,
         [](std::size_t k) { benchmark::DoNotOptimize(IntMath::sin(kAngles[k].nom, kAngles[k].den)); });
}
void BM_Fix16SinTable(benchmark::State& state) {
    state.SetLabel("libfixmath table build (FIXMATH_SIN_LUT) from source with this build's flags");
    Loop(state, [](std::size_t k) { benchmark::DoNotOptimize(fix16_sin(kFix16Angles[k])); });
}

}  // namespace

BENCHMARK(BM_IntMathSin);
BENCHMARK(BM_Fix16SinTable);
