#pragma once
// Random numbers from the engine's one seedable source, digit counts and the
// nearest of a set of components.

#include <cstdlib>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace TAVRIN {

class Helper {
public:
    // min included, max excluded.
    static int RandomInt(int min, int max) { return engine::GameRandom().Range(min, max); }
    // Both bounds included.
    static float RandomFloat(float min, float max) { return engine::GameRandom().Range(min, max); }
    // 0 for 0, else the number of decimal digits of |val| (-45 gives 2).
    static int DigitCount(long long val) {
        if (val == 0) return 0;
        unsigned long long v = val < 0 ? 0ull - static_cast<unsigned long long>(val) : val;
        int n = 0;
        for (; v; v /= 10) ++n;
        return n;
    }
    // The element nearest to `source`; the first on a tie. `items` must not be empty.
    template <class T>
    static T* Nearest(const std::vector<T*>& items, const engine::Transform& source) {
        T* best = nullptr;
        float bestDistance = 0;
        for (T* item : items) {
            const float d = glm::distance(item->transform().position(), source.position());
            if (!best || d < bestDistance) {
                best = item;
                bestDistance = d;
            }
        }
        return best;
    }
};

}  // namespace TAVRIN
