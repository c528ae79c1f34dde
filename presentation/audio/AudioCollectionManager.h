#pragma once

#include <map>
#include <memory>

#include "engine/runtime/MonoBehaviour.h"
#include "presentation/audio/ACollectionType.h"
#include "presentation/audio/BaseAudioCollection.h"

using StringAudioSerializableDictionary = std::map<ACollectionType, std::shared_ptr<AudioCollection>>;

// The sound collections by key, as the hub's object is set up.
class AudioCollectionManager : public engine::MonoBehaviour {
public:
    StringAudioSerializableDictionary _audioCollection;

    // Null when the key has no collection.
    std::shared_ptr<AudioCollection> GetCollectionByName(ACollectionType name) const;
};
