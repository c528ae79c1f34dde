#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/SystemRandom.h"

// Shuffles and swaps on any indexable list (std::vector, std::deque, std::array, ...).
class ListExtensionMethods {
public:
    // In-place Fisher-Yates: while n > 1, pick k in 0 .. n - 1, decrease n, swap k and n.
    template <class List>
    static void Shuffle(List& list) {
        Shuffle(list, 0);
    }

    // The same, leaving the first `keep` elements where they are. A negative keep is an
    // ArgumentOutOfRangeException.
    template <class List>
    static void Shuffle(List& list, int32_t keep) {
        if (keep < 0)
            throw engine::ArgumentOutOfRangeException("keep: must not be negative (" + std::to_string(keep) +
                                                      ")");
        auto n = static_cast<int64_t>(list.size());
        while (n > static_cast<int64_t>(keep) + 1) {
            const int64_t k = Generator().Next(keep, static_cast<int32_t>(n));
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // Indices outside the list are an ArgumentOutOfRangeException.
    template <class List>
    static void Swap(List& list, int32_t itemA, int32_t itemB) {
        const auto count = static_cast<int64_t>(list.size());
        if (itemA < 0 || itemA >= count || itemB < 0 || itemB >= count) {
            throw engine::ArgumentOutOfRangeException("index: " + std::to_string(itemA) + " or " +
                                                      std::to_string(itemB) + " is outside the list of " +
                                                      std::to_string(count));
        }
        using std::swap;
        swap(list[static_cast<std::size_t>(itemA)], list[static_cast<std::size_t>(itemB)]);
    }

    // One generator for every shuffle, seeded once from the clock: a new clock-seeded generator
    // per call gives two shuffles in the same clock tick the same order.
    static engine::SystemRandom& Generator();
};
