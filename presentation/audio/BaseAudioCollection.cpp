/*
 * Turns JSON documents into clip collections and answers lookups on them by index, by name or at
 * random. The asset loaders read the document and hand it to the type's FromJson, which parses it
 * into a plain record, checks it and only then fills the collection. A clip that does not load is
 * left out, so a loaded collection may hold fewer clips than its document lists.
 */
#include "presentation/audio/BaseAudioCollection.h"

#include "engine/audio/Playlist.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Random.h"

using engine::audio::AudioClip;

namespace {

// The authored fields, read as one record so a damaged asset changes nothing.
struct CollectionRecord {
    int32_t audioGroup = 1;
    float volume = 1.0f;
    float spatialBlend = 1.0f;
    int32_t priority = 128;
    std::vector<engine::audio::PlaylistEntry> audioClips;
    std::vector<engine::audio::PlaylistEntry> musicCollection;
};
ENGINE_RECORD(CollectionRecord, audioGroup, volume, spatialBlend, priority, audioClips, musicCollection)

CollectionRecord Read(const nlohmann::ordered_json& document) {
    CollectionRecord record;
    engine::JsonUtility::FromJsonValue(document, record);
    // Checked before ReadCommon casts the number to ACollectionGroup, so 2 or -1 ends in an
    // exception and not in an enum value without a name.
    if (record.audioGroup != 0 && record.audioGroup != 1)
        throw engine::ArgumentException("audioGroup: " + std::to_string(record.audioGroup) +
                                        " is no track (0 SFX, 1 MUSIC)");
    return record;
}

// Null covers both a missing document and a damaged one, but only the damaged one is logged here.
// Exceptions other than ArgumentException pass through to the caller.
template <class T>
std::shared_ptr<T> LoadAsset(const std::string& path) {
    auto document = engine::Resources::ReadDocument(path);
    if (!document) return nullptr;
    try {
        return T::FromJson(*document);
    } catch (const engine::ArgumentException& e) {
        engine::Resources::LogDamaged(path, e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<AudioClip> BaseAudioCollection::operator[](int i) const {
    // The sign is tested before the cast; -1 as size_t would be a huge index.
    if (i < 0 || static_cast<size_t>(i) >= audioClips.size()) return nullptr;
    return audioClips[static_cast<size_t>(i)];
}

std::shared_ptr<AudioClip> BaseAudioCollection::audioClip() const {
    if (audioClips.empty()) return nullptr;
    // The size itself is the upper bound, so this relies on Range excluding it: three clips give
    // index 0, 1 or 2.
    return audioClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(audioClips.size())))];
}

std::shared_ptr<AudioClip> BaseAudioCollection::clipByName(std::string_view value) const {
    if (audioClips.empty() || value.empty()) return nullptr;
    std::shared_ptr<AudioClip> found;
    for (const auto& clip : audioClips)
        if (clip && clip->name() == value) found = clip;
    return found ? found : audioClips.front();
}

void BaseAudioCollection::ReadCommon(const nlohmann::ordered_json& document) {
    // Parsing and checking finish before the first assignment, so a throw leaves the object's
    // fields as they were.
    const CollectionRecord record = Read(document);
    audioGroup = static_cast<ACollectionGroup>(record.audioGroup);
    volume = record.volume;
    spatialBlend = record.spatialBlend;
    priority = record.priority;
    audioClips.clear();
    // Skipped clips close the gap: if the second of three entries fails to load, the third answers
    // to index 1.
    for (const auto& entry : record.audioClips)
        if (auto clip = AudioClip::Load(entry.name, entry.length)) audioClips.push_back(std::move(clip));
}

std::shared_ptr<AudioCollection> AudioCollection::FromJson(const nlohmann::ordered_json& document) {
    auto collection = std::make_shared<AudioCollection>();
    collection->ReadCommon(document);
    return collection;
}

std::shared_ptr<AudioClip> MusicCollection::GetMusicByName(std::string_view musicName) const {
    auto it = musicCollection.find(musicName);
    return it == musicCollection.end() ? nullptr : it->second;
}

std::shared_ptr<MusicCollection> MusicCollection::FromJson(const nlohmann::ordered_json& document) {
    auto collection = std::make_shared<MusicCollection>();
    collection->ReadCommon(document);
    // The document is parsed again because ReadCommon keeps only the shared fields. The loop's
    // reference to the member keeps the whole temporary record alive until the loop ends. With a
    // repeated name the last clip that loads wins.
    for (const auto& entry : Read(document).musicCollection)
        if (auto clip = AudioClip::Load(entry.name, entry.length))
            collection->musicCollection[entry.name] = clip;
    return collection;
}

namespace engine {

std::shared_ptr<AudioCollection> AssetLoader<AudioCollection>::Load(const std::string& path) {
    return LoadAsset<AudioCollection>(path);
}

std::shared_ptr<MusicCollection> AssetLoader<MusicCollection>::Load(const std::string& path) {
    return LoadAsset<MusicCollection>(path);
}

}  // namespace engine
