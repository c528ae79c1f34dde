#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Resources.h"

// A piece of sound: name, length, channels, frequency and sample count, and the samples
// themselves when a file gave them and they are cheap to keep. Headless nothing is heard, so a
// clip without a file is a silent clip of a given length; the game's sounds then still take the
// time they would take.
//
// Clips are assets, shared: Resources::Load<engine::audio::AudioClip>("Audio/FX_Plop") reads
// data/Audio/FX_Plop.wav. AudioClip::Load("FX_Plop") does the same and falls back to a silent clip.
namespace engine::audio {

class AudioClip {
public:
    // Samples are kept in memory up to this many (all channels); longer clips keep only their
    // description.
    static constexpr size_t kMaxKeptSamples = size_t{1} << 20;

    // A silent clip of `lengthSamples` frames (ArgumentException for values below 1, or a length
    // below 0).
    static std::shared_ptr<AudioClip> Create(std::string name, int32_t lengthSamples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds, int channels = 2,
                                                   int frequency = 44100);
    // A clip read from the bytes of a RIFF/WAVE file, decoded by SDL's loader (PCM of 8, 16, 24 or
    // 32 bits, 32-bit float, ADPCM, A-law, mu-law) plus 64-bit float, which SDL does not read.
    // Float samples are clamped to -1..1 (NaN is 0). ArgumentException naming the fault for
    // anything else.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes);

    // data/Audio/<name>.wav when it exists; else a silent clip of `silentSeconds` (below 0: the
    // setting "audio.silentClipSeconds", 1 s by default). A damaged file is logged and gives a
    // silent clip as well. A name that cannot be an asset path is logged and answers null.
    static std::shared_ptr<AudioClip> Load(std::string_view name, float silentSeconds = -1.0f);
    static float DefaultSilentSeconds();

    const std::string& name() const { return name_; }
    float length() const;                        // seconds
    int32_t samples() const { return frames_; }  // per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Whether the clip came from a file (false: a made-up silent clip).
    bool fromFile() const { return fromFile_; }
    // The samples, interleaved by channel, -1..1; empty when none are kept.
    const std::vector<float>& data() const { return data_; }
    bool hasData() const { return !data_.empty(); }

private:
    AudioClip() = default;

    std::string name_;
    int32_t frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    bool fromFile_ = false;
    std::vector<float> data_;
};

}  // namespace engine::audio

namespace engine {

// data/<path>.wav; null when there is none. A file that is not a readable WAVE is logged with its
// path and answers a silent clip of the default length, so the game goes on.
template <>
struct AssetLoader<audio::AudioClip> {
    static std::vector<std::string> Extensions() { return {".wav"}; }
    static std::shared_ptr<audio::AudioClip> Load(const std::string& path);
};

}  // namespace engine
