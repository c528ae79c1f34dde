/*
 * Models a tree of volume groups in decibels and turns a group's chain of parents into one linear
 * gain. Each group has a parameter of the same name, and a snapshot stores only the parameters it
 * sets. TransitionTo fixes the start and target of every parameter, then UpdateAll, run as a frame
 * stage, moves the listed mixers along until they arrive. A value given to SetFloat lies over the
 * transition's value until ClearFloat removes it. Groups have to exist before the snapshots or
 * child groups that name them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::audio {

namespace {

// Names the root group and its parameter alike, so AddGroup refuses a second group of this name as
// a duplicate.
constexpr const char* kMaster = "Master";

// Mixers with a running transition; each drops out when it ends or its mixer is gone.
std::vector<std::weak_ptr<AudioMixer>>& Running() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // source files are set up.
    static std::vector<std::weak_ptr<AudioMixer>> list;
    return list;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::audio::AudioMixer>(),
                               [] { Running().clear(); }};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

void AudioMixer::RegisterFrameStage() {
    // After the sources (order 0): a frame's mixer values are those the next frame plays with.
    Engine::AddFrameStage(
        FrameStage::Audio, engine::QualifiedTypeName<engine::audio::AudioMixer>(),
        [] { AudioMixer::UpdateAll(); }, 1);
}

// Recurses up to the root, giving for example "Master/Music/Drums".
std::string AudioMixerGroup::path() const {
    return parent_ != nullptr ? parent_->path() + "/" + name_ : name_;
}

// Does nothing once the mixer is gone, since the snapshot holds it only weakly.
void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (auto mixer = mixer_.lock()) mixer->TransitionTo(*this, seconds);
}

// A value the snapshot sets wins; a group it leaves out answers with its own starting volume. An
// unknown name, or a parameter not set here once the mixer is gone, gives nullopt.
std::optional<float> AudioMixerSnapshot::GetValue(std::string_view parameter) const {
    auto it = values_.find(parameter);
    if (it != values_.end()) return it->second;
    auto mixer = mixer_.lock();
    if (!mixer) return std::nullopt;
    // The result of Find is used unchecked because a group and its parameter are always added
    // together.
    for (const auto& g : mixer->groups())
        if (g->name() == parameter) return mixer->Find(parameter)->start;
    return std::nullopt;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto mixer = std::shared_ptr<AudioMixer>(new AudioMixer());
    mixer->name_ = std::move(name);
    auto master = std::make_shared<AudioMixerGroup>();
    master->name_ = kMaster;
    master->mixer_ = mixer;
    mixer->groups_.push_back(master);
    mixer->parameters_[kMaster] = Parameter{};
    // The mixer must already be owned by a shared_ptr here, because AddSnapshot takes
    // weak_from_this().
    mixer->AddSnapshot("Snapshot");
    return mixer;
}

// All checks come before the first change, so a refused group leaves the mixer as it was.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string_view parent,
                                                      float volumeDb) {
    if (name.empty()) throw ArgumentException("AudioMixer " + Quoted(name_) + ": a group needs a name");
    if (FindGroup(name))
        throw ArgumentException("AudioMixer " + Quoted(name_) + ": group " + Quoted(name) +
                                " is defined twice");
    auto up = FindGroup(parent);
    if (!up) throw ArgumentException("AudioMixer " + Quoted(name_) + ": no parent group " + Quoted(parent));
    if (!std::isfinite(volumeDb))
        throw ArgumentException("AudioMixer " + Quoted(name_) + ": the volume of " + Quoted(name) +
                                " is not finite");
    auto group = std::make_shared<AudioMixerGroup>();
    group->name_ = name;
    // The parent must already be in groups_, which owns it, so the chain of parents cannot form a
    // loop.
    group->parent_ = up.get();
    group->mixer_ = weak_from_this();
    groups_.push_back(group);
    Parameter p;
    // start stays as the fallback for snapshots that do not mention the group, while value moves
    // with transitions.
    p.start = p.value = volumeDb;
    parameters_[std::move(name)] = p;
    return group;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name,
                                                            std::map<std::string, float> values) {
    if (name.empty()) throw ArgumentException("AudioMixer " + Quoted(name_) + ": a snapshot needs a name");
    if (FindSnapshot(name))
        throw ArgumentException("AudioMixer " + Quoted(name_) + ": snapshot " + Quoted(name) +
                                " is defined twice");
    auto snapshot = std::make_shared<AudioMixerSnapshot>();
    snapshot->name_ = std::move(name);
    snapshot->mixer_ = weak_from_this();
    // The snapshot joins the list only after this loop, so one bad value leaves the mixer without
    // a half-filled snapshot.
    for (auto& [parameter, value] : values) {
        if (!Find(parameter))
            throw ArgumentException("AudioMixer " + Quoted(name_) + ": snapshot " + Quoted(snapshot->name_) +
                                    " sets " + Quoted(parameter) + ", which is no exposed parameter");
        if (!std::isfinite(value))
            throw ArgumentException("AudioMixer " + Quoted(name_) + ": snapshot " + Quoted(snapshot->name_) +
                                    " sets " + Quoted(parameter) + " to a value that is not finite");
        snapshot->values_.emplace(parameter, value);
    }
    snapshots_.push_back(snapshot);
    // The first snapshot becomes current by name only; its values are not applied here. FromJson
    // does that itself at its end.
    if (snapshots_.size() == 1) current_ = snapshot;
    return snapshot;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    const std::string s(subPath);
    for (const auto& g : groups_) {
        // subPath as whole names of the path, ending at the group itself or at one of its parents.
        const std::string p = g->path();
        // With the path "Master/Music/Drums", "Music" matches both the Music group and Drums below
        // it, "Music/Drums" matches only Drums, and "Mus" matches neither. An empty text matches
        // every group.
        const bool match = s.empty() || p == s || p.starts_with(s + "/") || p.ends_with("/" + s) ||
                           p.find("/" + s + "/") != std::string::npos;
        if (match) out.push_back(g);
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s->name() == name) return s;
    return nullptr;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    // Follows the order in which groups were added, not the sorted order of the parameter map.
    for (const auto& g : groups_) out.push_back(g->name());
    return out;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = Find(name);
    if (p == nullptr || !std::isfinite(value)) return false;
    // Kept apart from value, so a running transition goes on underneath without being heard or
    // disturbed.
    p->held = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (p == nullptr) return false;
    value = p->held ? *p->held : p->value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = Find(name);
    if (p == nullptr) return false;
    // The parameter returns to wherever the transition has brought value by now, not to what it
    // was when SetFloat was called.
    p->held.reset();
    return true;
}

bool AudioMixer::IsSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p != nullptr && p->held.has_value();
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    if (snapshot.audioMixer().get() != this)
        throw ArgumentException("AudioMixer " + Quoted(name_) + ": snapshot " + Quoted(snapshot.name()) +
                                " belongs to another mixer");
    for (auto& [name, p] : parameters_) {
        // Starts from the present value, so interrupting a fade causes no jump: halfway from 0 to
        // -20 dB, the next one starts at -10. Held values play no part.
        p.from = p.value;
        p.to = snapshot.GetValue(name).value_or(p.start);
    }
    // The target counts as current from the start of the transition, not from its end.
    current_ = FindSnapshot(snapshot.name());
    // Applying such durations at once also keeps Advance from dividing by zero.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        for (auto& [name, p] : parameters_) p.value = p.to;
        transition_.reset();
        return;
    }
    transition_ = Transition{seconds, 0.0f};
    auto& running = Running();
    auto self = weak_from_this();
    // Two weak pointers share an owner when neither orders before the other. A mixer listed twice
    // would advance twice a frame and finish a 2 s transition in 1 s.
    if (std::none_of(running.begin(), running.end(),
                     [&](const auto& w) { return !w.owner_before(self) && !self.owner_before(w); }))
        running.push_back(self);
}

void AudioMixer::Advance(float unscaledDelta) {
    if (!transition_ || !std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) return;
    transition_->elapsed += unscaledDelta;
    const float t = std::min(1.0f, transition_->elapsed / transition_->duration);
    // The blend is linear in decibels, not in gain: 0.5 s into a 2 s move from 0 to -20 dB gives t
    // = 0.25 and -5 dB. At the end the target is copied, so no rounding error remains.
    for (auto& [name, p] : parameters_) p.value = t >= 1.0f ? p.to : p.from + (p.to - p.from) * t;
    if (t >= 1.0f) transition_.reset();
}

void AudioMixer::UpdateAll() {
    auto& running = Running();
    if (running.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    auto copy = running;
    for (const auto& weak : copy)
        if (auto mixer = weak.lock()) mixer->Advance(dt);
    // Runs after the advance, so a mixer that arrives in this frame leaves the list in this frame.
    std::erase_if(running, [](const std::weak_ptr<AudioMixer>& w) {
        auto m = w.lock();
        return !m || !m->isTransitioning();
    });
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated test so that NaN gives silence too. Above the floor, 0 dB is a gain of
    // 1 and -20 dB is 0.1.
    if (!(decibels > kMinDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// Multiplying gains adds the decibels: a group at -6 dB under a master at -6 dB plays at -12 dB,
// about 0.25. One silent parent silences everything below it, and a null group gives 1.
float AudioMixer::GroupGain(const AudioMixerGroup* group) const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = group; g != nullptr; g = g->parent()) {
        float db = 0.0f;
        if (GetFloat(g->name(), db)) gain *= DecibelsToGain(db);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::ordered_json& document, std::string name) {
    // Always throws, so the code after each check can rely on it. It quotes name by reference,
    // which is why name is copied, not moved, into the mixer.
    auto fail = [&](const std::string& why) -> void {
        throw ArgumentException("AudioMixer " + Quoted(name) + ": " + why);
    };
    if (!document.is_object()) fail("the document is not an object");
    // Repeats the setup of Create instead of calling it, because Create adds a snapshot of its own
    // that would come first and be the starting one.
    auto mixer = std::shared_ptr<AudioMixer>(new AudioMixer());
    mixer->name_ = name;
    auto master = std::make_shared<AudioMixerGroup>();
    master->name_ = kMaster;
    master->mixer_ = mixer;
    mixer->groups_.push_back(master);
    mixer->parameters_[kMaster] = Parameter{};

    if (document.contains("groups")) {
        const auto& groups = document["groups"];
        if (!groups.is_array()) fail("\"groups\" is not a list");
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto& g = groups[i];
            const std::string where = "group " + std::to_string(i);
            // A bare text is a short form that takes AddGroup's default parent and volume.
            if (g.is_string()) {
                mixer->AddGroup(g.get<std::string>());
                continue;
            }
            if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) fail(where + " has no name");
            std::string parent = kMaster;
            if (g.contains("parent")) {
                if (!g["parent"].is_string()) fail(where + ": \"parent\" is not a text");
                // The parent has to stand earlier in the list, since AddGroup looks it up among
                // the groups added so far.
                parent = g["parent"].get<std::string>();
            }
            float volume = 0.0f;
            if (g.contains("volume")) {
                if (!g["volume"].is_number()) fail(where + ": \"volume\" is not a number");
                volume = g["volume"].get<float>();
            }
            mixer->AddGroup(g["name"].get<std::string>(), parent, volume);
        }
    }
    // Read after the groups, because AddSnapshot refuses values for parameters that do not exist
    // yet.
    if (document.contains("snapshots")) {
        const auto& snapshots = document["snapshots"];
        if (!snapshots.is_array()) fail("\"snapshots\" is not a list");
        for (size_t i = 0; i < snapshots.size(); ++i) {
            const auto& s = snapshots[i];
            const std::string where = "snapshot " + std::to_string(i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) fail(where + " has no name");
            std::map<std::string, float> values;
            if (s.contains("values")) {
                if (!s["values"].is_object()) fail(where + ": \"values\" is not an object");
                for (const auto& [k, v] : s["values"].items()) {
                    if (!v.is_number()) fail(where + ": the value of " + Quoted(k) + " is not a number");
                    values[k] = v.get<float>();
                }
            }
            mixer->AddSnapshot(s["name"].get<std::string>(), std::move(values));
        }
    }
    // Guarantees that front() below has an element. A group at -6 dB that the first snapshot sets
    // to -20 starts at -20; left out of it, the group starts at -6.
    if (mixer->snapshots_.empty()) mixer->AddSnapshot("Snapshot");
    // The mixer starts in its first snapshot.
    for (auto& [parameter, p] : mixer->parameters_)
        p.value = mixer->snapshots_.front()->GetValue(parameter).value_or(p.start);
    return mixer;
}

}  // namespace engine::audio

namespace engine {

// A missing document and a malformed one both answer null, but only the malformed one is logged
// here. Exceptions other than ArgumentException pass on to the caller.
std::shared_ptr<audio::AudioMixer> AssetLoader<audio::AudioMixer>::Load(const std::string& path) {
    auto document = Resources::ReadDocument(path);
    if (!document) return nullptr;
    try {
        return audio::AudioMixer::FromJson(*document, Resources::AssetName(path));
    } catch (const ArgumentException& e) {
        Resources::LogDamaged(path, e.what());
        return nullptr;
    }
}

}  // namespace engine
