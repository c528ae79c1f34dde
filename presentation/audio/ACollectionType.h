#pragma once

#include <cstdint>

// The key of a sound collection.
enum class ACollectionType : int32_t { Tabbies = 0, SFX = 1 };
