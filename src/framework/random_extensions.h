#pragma once
// In-place Fisher-Yates shuffle, from the end toward the front. It draws from
// the engine's seedable source so that a headless run with a given seed
// repeats exactly (a clock-seeded generator per call would not).

#include <utility>
#include <vector>

#include "platform/core/random.h"

namespace TAVRIN {

class RandomExtensions {
public:
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        return Shuffle(list, static_cast<int>(list.size()));
    }
    // `size` does not limit the shuffle: the whole list is always shuffled.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list, int /*size*/) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::GameRandom().Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
        return list;
    }
};

}  // namespace TAVRIN
