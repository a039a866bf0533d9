#pragma once
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine {

// The presentation's random source: one process-wide generator, seeded from the machine at start and
// re-seedable for tests. The battle never draws from it (it has its own, in step on every client).
class Random {
public:
    static void InitState(uint64_t seed);

    // An integer in [min, max): max itself is never drawn; min when the range is empty.
    static int32_t Range(int32_t min, int32_t max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    // A point on the sphere of radius 1, uniformly spread.
    static Vector3 onUnitSphere();
    // A rotation drawn uniformly from all rotations.
    static Quaternion rotationUniform();

private:
    static uint32_t NextBits();
};

}  // namespace Engine
