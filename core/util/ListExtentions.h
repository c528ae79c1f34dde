#pragma once

#include <cstdint>
#include <utility>

#include "engine/base/Random.h"

namespace Utility::ListExtentions {

class ListExtentions {
public:
    // Unbiased Fisher-Yates from the engine's shared random source: from the last index down to
    // 1, each element swapped with a position at or before it, so every order is equally likely.
    // (Swapping every position with any position favours some orders.) Lists of int included.
    template <class List>
    static void Shuffle(List& list) {
        for (auto i = static_cast<int64_t>(list.size()) - 1; i > 0; --i) {
            const auto j = engine::Random::Range(0, static_cast<int32_t>(i + 1));
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace Utility::ListExtentions
