#pragma once

#include <cstdint>

// The tabs of the window "Storage".
enum class StorageFilter : int32_t { None = 0, Vegetable = 1, Fruit = 2, Flower = 3, Cereal = 4, All = 5 };
