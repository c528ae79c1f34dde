#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

// Authoring helpers for the collection assets.
class AudioCollectionUtilities {
public:
    AudioCollectionUtilities() = delete;

    // Logs the two texts and answers 0: the assets themselves are written by hand.
    static int CreateAudioCollectionWithName(std::string_view name, std::string_view classType);
    // The collection kinds derived from `aType` (the base itself left out), in declaration order.
    // There is no run-time reflection here, so the known kinds are listed in one place.
    static std::vector<std::type_index> GetAllDerivedTypes(const std::type_info& aType);
};
