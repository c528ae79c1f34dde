/*
 * Answers which collection kinds derive from a given type by scanning a fixed table, and offers a
 * creation call that logs its arguments.
 */
#include "presentation/audio/AudioCollectionUtilities.h"

#include <string>

#include "engine/base/Debug.h"
#include "presentation/audio/BaseAudioCollection.h"

int AudioCollectionUtilities::CreateAudioCollectionWithName(std::string_view name,
                                                            std::string_view classType) {
    engine::Debug::Log(std::string(name));
    engine::Debug::Log(std::string(classType));
    return 0;
}

std::vector<std::type_index> AudioCollectionUtilities::GetAllDerivedTypes(const std::type_info& aType) {
    // Every collection kind with its bases, nearest first.
    struct Kind {
        std::type_index type;
        std::vector<std::type_index> bases;
    };
    // A new collection kind must be added here with its bases, or the search cannot find it.
    // Asking for BaseAudioCollection yields AudioCollection, then MusicCollection; asking for
    // AudioCollection yields an empty list, since no row names it as a base.
    static const std::vector<Kind> kinds = {
        {typeid(BaseAudioCollection), {}},
        {typeid(AudioCollection), {typeid(BaseAudioCollection)}},
        {typeid(MusicCollection), {typeid(BaseAudioCollection)}},
    };
    std::vector<std::type_index> out;
    const std::type_index wanted(aType);
    for (const auto& kind : kinds)
        for (const auto& base : kind.bases)
            if (base == wanted) out.push_back(kind.type);
    return out;
}
