#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Resources.h"

// The mixer: a tree of groups under "Master", one exposed volume parameter per group, in
// decibels and named like the group ("SFX", "MUSIC"), and snapshots, each a set of values for
// those parameters. Headless nothing is heard, but every value is kept and readable, and a
// source's audibleVolume() folds its group's levels in.
//
// A parameter follows the snapshots until SetFloat sets it; from then on it keeps that value
// (snapshots go on moving the value beneath) until ClearFloat hands it back. TransitionTo(seconds)
// moves every parameter from its current snapshot value to the snapshot's, linearly over that
// many seconds of real (unscaled) time, in the engine's audio stage.
//
// Data form (data/<path>.json, Resources::Load<engine::audio::AudioMixer>):
//   {"groups": ["SFX", {"name": "MUSIC", "parent": "Master", "volume": -6}],
//    "snapshots": [{"name": "Snapshot", "values": {"MUSIC": 0}}, {"name": "Quiet", "values": {"MUSIC":
//    -20}}]}
// The first snapshot is the one the mixer starts in; a parameter a snapshot leaves out keeps its
// group's starting volume there.
namespace engine::audio {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    // "Master/MUSIC/Layers"
    std::string path() const;
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    // Moves the mixer to this snapshot over `seconds` (0: at once).
    void TransitionTo(float seconds) const;
    // This snapshot's value of a parameter (its group's starting volume when it sets none).
    std::optional<float> GetValue(std::string_view parameter) const;

private:
    friend class AudioMixer;
    std::string name_;
    std::map<std::string, float, std::less<>> values_;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinDecibels = -80.0f;  // this or lower is silence

    // A mixer with its "Master" group and a starting snapshot named "Snapshot".
    static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
    // Reads the data form above (ArgumentException naming the fault).
    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::ordered_json& document, std::string name);

    const std::string& name() const { return name_; }

    // A group under `parent` (a group name, "Master" by default) with its exposed parameter at
    // `volumeDb` in every snapshot that has no value for it. ArgumentException for an empty or
    // repeated name or an unknown parent.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string_view parent = "Master",
                                              float volumeDb = 0.0f);
    // A snapshot with values for some parameters. ArgumentException for an empty or repeated
    // name, or a value for a parameter the mixer does not have.
    std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name,
                                                    std::map<std::string, float> values = {});

    // Groups whose path holds `subPath` as whole names ending at the group or at one of its
    // parents: "" and "Master" give every group, "MUSIC" gives MUSIC and the groups below it,
    // "Music1" finds that group wherever it sits, "Mus" finds nothing.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    const std::vector<std::shared_ptr<AudioMixerSnapshot>>& snapshots() const { return snapshots_; }
    std::vector<std::string> exposedParameters() const;

    // False (and nothing changes) for a name that is not an exposed parameter, or a value that
    // is not finite.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);
    // Whether SetFloat holds the parameter.
    bool IsSet(std::string_view name) const;

    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    bool isTransitioning() const { return transition_.has_value(); }
    // The snapshot last transitioned to (the starting one before any).
    std::shared_ptr<AudioMixerSnapshot> currentSnapshot() const { return current_.lock(); }

    // The linear gain of a group and its parents (10^(dB/20) each, 0 at kMinDecibels or lower).
    float GroupGain(const AudioMixerGroup* group) const;
    static float DecibelsToGain(float decibels);

    // Moves a running transition on by `unscaledDelta` seconds.
    void Advance(float unscaledDelta);
    // Moves every mixer with a running transition on by the frame's unscaled time.
    static void UpdateAll();
    // Puts UpdateAll in the frame's audio stage (engine::RegisterModules does, once).
    static void RegisterFrameStage();

private:
    struct Parameter {
        float start = 0.0f;         // the group's starting volume
        float value = 0.0f;         // as the snapshots have it
        std::optional<float> held;  // set with SetFloat
        float from = 0.0f;          // transition start
        float to = 0.0f;            // transition end
    };
    struct Transition {
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    friend class AudioMixerSnapshot;
    AudioMixer() = default;
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::optional<Transition> transition_;
    std::weak_ptr<AudioMixerSnapshot> current_;
};

}  // namespace engine::audio

namespace engine {

// data/<path>.json; a document that is not a valid mixer is logged with its path and answers null.
template <>
struct AssetLoader<audio::AudioMixer> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<audio::AudioMixer> Load(const std::string& path);
};

}  // namespace engine
