/*
 * Looks collections up with find, so asking for a missing key adds no empty entry.
 */
#include "presentation/audio/AudioCollectionManager.h"

std::shared_ptr<AudioCollection> AudioCollectionManager::GetCollectionByName(ACollectionType name) const {
    auto it = _audioCollection.find(name);
    return it == _audioCollection.end() ? nullptr : it->second;
}
