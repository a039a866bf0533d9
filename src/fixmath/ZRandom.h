#pragma once
/// The only source of chance of the simulation: one generator per process in the Mersenne Twister's seeding
/// and reload form, whose 623 draws between reloads are tempered counter values. Every peer draws the same
/// sequence from the same seed; main thread only.
#include <array>
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class ZRandom {
public:
    static constexpr std::uint32_t N = 624;
    static constexpr std::uint32_t M = 397;
    static constexpr std::uint32_t K = 0x9908B0DFu;

    /// Refills the state from the seed and arms a reload for the next draw.
    static void Seed(std::uint32_t seed);
    /// Seeds with the magnitude of the seed (−2147483648 becomes 2147483648).
    static void Seed(std::int32_t seed);
    /// The next 32-bit output.
    static std::uint32_t Random();
    /// A value between the two bounds, both included, in either order; equal bounds take no draw.
    static std::int32_t Random(std::int32_t min, std::int32_t max);
    /// Regenerates the state and gives its first output; seeds with 4357 when no seed was ever given.
    static std::uint32_t Reload();

    /// The whole generator state (words, next counter value, draws left), read by determinism checks.
    static const std::array<std::uint32_t, N + 1>& GetState() { return state; }
    static std::uint32_t GetNextRand() { return nextRand; }
    static std::int32_t GetLeft() { return left; }
    /// The last seed given and the reloads since: only Seed and Reload write the words, so these two name
    /// the words exactly, and a determinism check reads them instead of all 624 words.
    static std::uint32_t GetSeed() { return seedGiven; }
    static std::uint32_t GetReloads() { return reloads; }

    static constexpr std::uint32_t HighestBit(std::uint32_t u) { return u & 0x80000000u; }
    static constexpr std::uint32_t LowestBit(std::uint32_t u) { return u & 1u; }
    static constexpr std::uint32_t LowestBits(std::uint32_t u) { return u & 0x7FFFFFFFu; }
    static constexpr std::uint32_t MixBits(std::uint32_t u, std::uint32_t v) {
        return HighestBit(u) | LowestBits(v);
    }

private:
    static std::uint32_t Temper(std::uint32_t y);

    /// Words 0 to 623 and a spare word 624 that is read by the reload and never written.
    static std::array<std::uint32_t, N + 1> state;
    /// The next counter value to temper between reloads.
    static std::uint32_t nextRand;
    /// Draws left before the next reload; −1 before any seed.
    static std::int32_t left;
    static std::uint32_t seedGiven;
    static std::uint32_t reloads;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ZRandom, "BattleDll.ZRandom");
