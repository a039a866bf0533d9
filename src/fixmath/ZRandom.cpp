/*
 * Produces the simulation's random numbers from one shared static state. Seed fills the words and
 * sets left to 0, so the next draw falls through to Reload, which twists the words and returns the
 * first output. Later draws temper a counter that goes up by one until left runs out. A change to
 * the number or order of draws shifts what later callers get.
 */
#include "fixmath/ZRandom.h"

#include "app/hotfix/HotFixSlot.h"

namespace BattleDll {

std::array<std::uint32_t, ZRandom::N + 1> ZRandom::state{};
std::uint32_t ZRandom::nextRand = 0;
std::int32_t ZRandom::left = -1;
std::uint32_t ZRandom::seedGiven = 0;
std::uint32_t ZRandom::reloads = 0;

void ZRandom::Seed(std::uint32_t seed) {
    TM_HOTFIX_SLOT_OF(BattleDll::ZRandom, Seed, void (*)(std::uint32_t), nullptr, seed);
    seedGiven = seed;
    reloads = 0;
    left = 0;
    nextRand = 0;  // the reload sets it; cleared so that nothing of an earlier sequence stays in the state
    // Forcing the low bit keeps the words odd, so seeds 6 and 7 give the same sequence.
    std::uint32_t x = seed | 1u;
    state[0] = x;
    for (std::uint32_t i = 1; i < N; ++i) {
        x *= 69069u;
        state[i] = x;
    }
}

void ZRandom::Seed(std::int32_t seed) {
    TM_HOTFIX_SLOT_OF(BattleDll::ZRandom, Seed, void (*)(std::int32_t), nullptr, seed);
    const std::uint32_t bits = static_cast<std::uint32_t>(seed);
    Seed(seed < 0 ? 0u - bits : bits);
}

std::uint32_t ZRandom::Temper(std::uint32_t y) {
    TM_HOTFIX_SLOT(BattleDll::ZRandom, Temper, nullptr, y);
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
}

std::uint32_t ZRandom::Random() {
    TM_HOTFIX_SLOT_OF(BattleDll::ZRandom, Random, std::uint32_t(*)(), nullptr);
    --left;
    if (left < 0) {
        return Reload();
    }
    const std::uint32_t y = nextRand;
    nextRand = y + 1u;
    return Temper(y);
}

std::uint32_t ZRandom::Reload() {
    TM_HOTFIX_SLOT(BattleDll::ZRandom, Reload, nullptr);
    // A draw after seeding arrives with left at -1; a first draw without a seed goes from -1 to -2
    // and gets the default seed.
    if (left < -1) {
        Seed(4357u);
    }
    left = static_cast<std::int32_t>(N) - 1;
    // Must be read before the twist overwrites word 1: the counter starts from the old word.
    nextRand = state[1];

    const auto twist = [](std::uint32_t from, std::uint32_t s0, std::uint32_t s1) {
        return from ^ (MixBits(s0, s1) >> 1) ^ ((s1 & 1u) != 0 ? K : 0u);
    };
    std::uint32_t s0 = state[0];
    std::uint32_t s1 = state[1];
    std::uint32_t p = 2;
    for (std::uint32_t j = 0; j < N - M; ++j) {
        state[j] = twist(state[j + M], s0, s1);
        s0 = s1;
        s1 = state[p++];
    }
    // The last pass reads the spare word 624 into s1, which is replaced before use.
    for (std::uint32_t j = 0; j < M - 1; ++j) {
        state[N - M + j] = twist(state[j], s0, s1);
        s0 = s1;
        s1 = state[p++];
    }
    // Word 0 is already the new one here; it closes the ring and is also the output returned.
    s1 = state[0];
    state[N - 1] = twist(state[M - 1], s0, s1);
    ++reloads;
    return Temper(s1);
}

std::int32_t ZRandom::Random(std::int32_t min, std::int32_t max) {
    TM_HOTFIX_SLOT_OF(BattleDll::ZRandom, Random, std::int32_t(*)(std::int32_t, std::int32_t), nullptr, min,
                      max);
    if (min == max) {
        return min;
    }
    const std::int32_t lo = min < max ? min : max;
    const std::int32_t hi = min < max ? max : min;
    // For bounds 5 and 1, lo is 1 and range 5; a value of 12 leaves 2, so the result is 3.
    const std::uint32_t a = Random() % 0x7FFFFFFFu;
    const std::uint32_t range = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    // a fits in an int32; the signed remainder of a non-negative a equals the unsigned one, except that a
    // range that wrapped negative (more than 2^31 values) leaves a below it unchanged.
    const auto signedRange = static_cast<std::int32_t>(range);
    const auto signedA = static_cast<std::int32_t>(a);
    // The range wraps to 0 when the bounds span all of int32; the test avoids a remainder by zero.
    const std::int32_t offset = signedRange == 0 ? signedA : signedA % signedRange;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(offset));
}

}  // namespace BattleDll
