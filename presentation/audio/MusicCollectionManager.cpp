/*
 * Finds a clip by exact name, searching with the string_view without building a string.
 */
#include "presentation/audio/MusicCollectionManager.h"

std::shared_ptr<engine::audio::AudioClip> MusicCollectionManager::GetMusicByName(
    std::string_view musicName) const {
    auto it = _musicCollection.find(musicName);
    return it == _musicCollection.end() ? nullptr : it->second;
}
