#pragma once

#include <cstdint>

namespace engine {

// Integer cell or pixel coordinate.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace engine
