#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"

namespace QTR_Framework {

// A shuffle bag: every element comes out once per pass, in a new random order each pass, drawn
// from the engine's shared random source. With the flag set, a new pass never starts with the
// element the previous pass ended on (unless the bag holds only that element).
template <class T>
class ShuffledCollection {
public:
    explicit ShuffledCollection(std::vector<T> elements, bool preventShuffleStartsWithLastElement = false)
        : elements(std::move(elements)),
          preventShuffleStartsWithLastElement(preventShuffleStartsWithLastElement) {
        Shuffle();
    }

    // The current pass, in order.
    const std::vector<T>& List() const { return list; }

    void Shuffle() {
        std::vector<T> left = elements;
        list.clear();
        list.reserve(elements.size());
        bool first = true;
        while (!left.empty()) {
            const auto count = static_cast<int32_t>(left.size());
            int32_t pick = engine::Random::Range(0, count);
            // With one element there is nothing else to start with; picking again would never end.
            if (first && preventShuffleStartsWithLastElement && lastReturnedElement.has_value() &&
                count > 1) {
                const int32_t lastIndex = IndexOf(left, *lastReturnedElement);
                while (pick == lastIndex) pick = engine::Random::Range(0, count);
            }
            list.push_back(std::move(left[static_cast<std::size_t>(pick)]));
            left.erase(left.begin() + pick);
            first = false;
        }
    }

    // Throws engine::ArgumentOutOfRangeException on an empty bag.
    const T& GetNextElement() {
        if (currentShuffleListIndex == static_cast<int32_t>(elements.size())) {
            Shuffle();
            currentShuffleListIndex = 0;
        }
        if (currentShuffleListIndex >= static_cast<int32_t>(list.size())) {
            throw engine::ArgumentOutOfRangeException("index: the shuffle bag has no element at " +
                                                      std::to_string(currentShuffleListIndex));
        }
        const T& element = list[static_cast<std::size_t>(currentShuffleListIndex++)];
        lastReturnedElement = element;
        return element;
    }

    int32_t LeftElements() const { return static_cast<int32_t>(elements.size()) - currentShuffleListIndex; }

private:
    static int32_t IndexOf(const std::vector<T>& values, const T& value) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) return static_cast<int32_t>(i);
        }
        return -1;
    }

    std::vector<T> elements;
    int32_t currentShuffleListIndex = 0;
    std::optional<T> lastReturnedElement;
    bool preventShuffleStartsWithLastElement = false;
    std::vector<T> list;
};

}  // namespace QTR_Framework
