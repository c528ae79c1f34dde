#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

namespace engine::audio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian fields of a byte buffer, every read checked against its end.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    size_t size() const { return data_.size(); }
    bool Has(size_t offset, size_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(data_[at]) | (static_cast<uint32_t>(data_[at + 1]) << 8) |
               (static_cast<uint32_t>(data_[at + 2]) << 16) | (static_cast<uint32_t>(data_[at + 3]) << 24);
    }
    bool Tag(size_t at, const char* tag) const { return std::memcmp(data_.data() + at, tag, 4) == 0; }
    const uint8_t* At(size_t at) const { return data_.data() + at; }

private:
    std::span<const uint8_t> data_;
};

[[noreturn]] void Bad(const std::string& name, const std::string& why) {
    throw ArgumentException("the clip '" + name + "' is not a readable WAVE file: " + why);
}

float Sample(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
            float f;
            std::memcpy(&f, &u, sizeof f);
            return std::isfinite(f) ? f : 0.0f;
        }
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
    }
    switch (bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32768.0f;
        case 24: {
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
    }
}

}  // namespace

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples < 0 || channels < 1 || frequency < 1)
        throw ArgumentException("AudioClip::Create('" + name +
                                "'): length must be 0 or more, channels and frequency 1 or more");
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->frames_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds, int channels,
                                                   int frequency) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw ArgumentException("AudioClip::CreateSilent('" + name +
                                "'): the length must be 0 or more seconds");
    const double frames = std::round(static_cast<double>(seconds) * frequency);
    if (frames > std::numeric_limits<int32_t>::max())
        throw ArgumentException("AudioClip::CreateSilent('" + name + "'): too long");
    return Create(std::move(name), static_cast<int32_t>(frames), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
    const Bytes b(bytes);
    if (!b.Has(0, 12)) Bad(name, "it is shorter than a RIFF header");
    if (!b.Tag(0, "RIFF") || !b.Tag(8, "WAVE")) Bad(name, "it does not start with RIFF....WAVE");

    bool haveFormat = false, haveData = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataSize = 0;
    size_t at = 12;
    while (b.Has(at, 8)) {
        const uint32_t size = b.U32(at + 4);
        const size_t body = at + 8;
        if (!b.Has(body, size)) Bad(name, "a chunk runs past the end of the file");
        if (b.Tag(at, "fmt ")) {
            if (size < 16) Bad(name, "the format chunk is too short");
            format = b.U16(body);
            channels = b.U16(body + 2);
            rate = b.U32(body + 4);
            blockAlign = b.U16(body + 12);
            bits = b.U16(body + 14);
            if (format == kFormatExtensible) {
                if (size < 40) Bad(name, "the extensible format chunk is too short");
                format = b.U16(body + 24);  // the sub-format's first two bytes name the coding
            }
            haveFormat = true;
        } else if (b.Tag(at, "data")) {
            dataAt = body;
            dataSize = size;
            haveData = true;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!haveFormat) Bad(name, "it has no format chunk");
    if (!haveData) Bad(name, "it has no data chunk");
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt)
        Bad(name,
            "coding " + std::to_string(format) + " with " + std::to_string(bits) + " bits is not supported");
    if (channels < 1) Bad(name, "it has no channels");
    if (rate < 1 || rate > 1'000'000)
        Bad(name, "its sample rate " + std::to_string(rate) + " is out of range");
    if (blockAlign != channels * (bits / 8)) Bad(name, "its block size does not match its channels and bits");

    const size_t frames = dataSize / blockAlign;
    if (frames > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Bad(name, "it is too long");
    auto clip = Create(std::move(name), static_cast<int32_t>(frames), channels, static_cast<int>(rate));
    clip->fromFile_ = true;
    const size_t count = frames * channels;
    if (count <= kMaxKeptSamples) {
        clip->data_.resize(count);
        const size_t step = bits / 8;
        for (size_t i = 0; i < count; ++i) clip->data_[i] = Sample(b.At(dataAt + i * step), format, bits);
    }
    return clip;
}

float AudioClip::DefaultSilentSeconds() {
    const float s = Settings::Get<float>("audio.silentClipSeconds", 1.0f);
    return std::isfinite(s) && s >= 0.0f ? s : 1.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name, float silentSeconds) {
    const std::string path = "Audio/" + std::string(name);
    if (!Resources::IsValidPath(path)) {
        Debug::LogError("AudioClip: refused the clip name \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (auto clip = Resources::Load<AudioClip>(path)) return clip;
    return CreateSilent(std::string(name), silentSeconds >= 0.0f ? silentSeconds : DefaultSilentSeconds());
}

}  // namespace engine::audio

namespace engine {

std::shared_ptr<audio::AudioClip> AssetLoader<audio::AudioClip>::Load(const std::string& path) {
    std::filesystem::path file = std::filesystem::path(Files::AssetRoot()) / path;
    file += ".wav";
    const std::string name = Resources::AssetName(path);
    try {
        auto bytes = Files::ReadAllText(file);
        if (!bytes) return nullptr;
        return audio::AudioClip::FromWav(
            name, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
        // IOException or a malformed file: the sound is lost, the game is not.
        Resources::LogDamaged(path, e.what());
        return audio::AudioClip::CreateSilent(name, audio::AudioClip::DefaultSilentSeconds());
    }
}

}  // namespace engine
