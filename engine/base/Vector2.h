#pragma once

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace engine
