#pragma once

#include <cstdint>

namespace engine {

struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

}  // namespace engine
