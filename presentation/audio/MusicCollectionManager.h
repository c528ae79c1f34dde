#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/MonoBehaviour.h"

using StringAudioClipDictionary =
    std::map<std::string, std::shared_ptr<engine::audio::AudioClip>, std::less<>>;

// The music (and stray effect) clips the hub's facade plays by name.
class MusicCollectionManager : public engine::MonoBehaviour {
public:
    StringAudioClipDictionary _musicCollection;

    // Null when no clip has that name.
    std::shared_ptr<engine::audio::AudioClip> GetMusicByName(std::string_view musicName) const;
};
