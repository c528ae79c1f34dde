#pragma once

#include <cstdint>

// The two places of the main camera.
enum class CameraPositions : int32_t { Farm = 0, SellArea = 1 };
