#pragma once

#include <cstdint>
#include <string>

// The track a sound collection plays on; the value names are the mixer track names and the
// preference keys of the player's levels.
enum class ACollectionGroup : int32_t { SFX = 0, MUSIC = 1 };

inline std::string ToString(ACollectionGroup group) {
    return group == ACollectionGroup::SFX ? "SFX" : "MUSIC";
}
