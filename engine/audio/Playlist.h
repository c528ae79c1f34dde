#pragma once

#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// A list of clips by name, as authored (data/<path>.json, Resources::Load<engine::audio::Playlist>):
//   {"clips": [{"name": "Sunny Acre"}, {"name": "FX_Plop", "length": 0.4}]}
// Each name is a clip in data/Audio/; `length` is the length of the silent stand-in used when the
// clip has no file (the default silent length when left out).
namespace engine::audio {

struct PlaylistEntry {
    std::string name;
    float length = -1.0f;
};
ENGINE_RECORD(PlaylistEntry, name, length)

struct Playlist {
    std::vector<PlaylistEntry> clips;
};
ENGINE_RECORD(Playlist, clips)

}  // namespace engine::audio
