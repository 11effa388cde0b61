#pragma once
// The one seedable source of game randomness (xoshiro128**), so a headless
// run with the same seed repeats exactly. Process-wide: GameRandom().

#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both bounds reachable.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value() { return Range(0.f, 1.f); }
    // Uniform point in the axis-aligned box with this centre and full size.
    Vec3 PointInBox(const Vec3& center, const Vec3& size);

private:
    uint32_t s_[4];
};

// The engine's shared source; the host seeds it from --seed.
Random& GameRandom();

}  // namespace engine
