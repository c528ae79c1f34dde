#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/storage/Resources.h"
#include "presentation/audio/ACollectionGroup.h"

// Sound collections: clips grouped with the track, volume and spatial blend they play with.
//
// Data form (data/<path>.json, Resources::Load<AudioCollection> or <MusicCollection>):
//   {"audioGroup": 0, "volume": 1, "spatialBlend": 0, "priority": 128,
//    "audioClips": [{"name": "FX_Plop", "length": 0.4}],
//    "musicCollection": [{"name": "GameMusic", "length": 60}]}      (music collections only)
// Each name is a clip of data/Audio/; `length` is the silent stand-in's length when the clip has
// no file. Missing members keep their defaults.
class BaseAudioCollection {
public:
    virtual ~BaseAudioCollection() = default;

    ACollectionGroup audioGroup = ACollectionGroup::MUSIC;
    float volume = 1.0f;
    float spatialBlend = 1.0f;  // fully spatial
    int32_t priority = 128;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> audioClips;

    // Null when the list is empty or `i` is outside it.
    std::shared_ptr<engine::audio::AudioClip> operator[](int i) const;
    // A clip drawn uniformly from the list (the engine's shared random source); null when empty.
    std::shared_ptr<engine::audio::AudioClip> audioClip() const;
    // The last clip named `value`; the first clip when none is. Null for an empty list or name.
    std::shared_ptr<engine::audio::AudioClip> clipByName(std::string_view value) const;

protected:
    // Reads the members every collection has; ArgumentException naming the fault.
    void ReadCommon(const nlohmann::ordered_json& document);
};

class AudioCollection : public BaseAudioCollection {
public:
    static std::shared_ptr<AudioCollection> FromJson(const nlohmann::ordered_json& document);
};

class MusicCollection : public BaseAudioCollection {
public:
    std::map<std::string, std::shared_ptr<engine::audio::AudioClip>, std::less<>> musicCollection;

    std::shared_ptr<engine::audio::AudioClip> GetMusicByName(std::string_view musicName) const;

    static std::shared_ptr<MusicCollection> FromJson(const nlohmann::ordered_json& document);
};

namespace engine {

// A document that is not a collection is logged with its path and answers null.
template <>
struct AssetLoader<AudioCollection> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<AudioCollection> Load(const std::string& path);
};

template <>
struct AssetLoader<MusicCollection> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<MusicCollection> Load(const std::string& path);
};

}  // namespace engine
