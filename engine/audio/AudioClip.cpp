#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

namespace engine::audio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatALaw = 6;
constexpr uint16_t kFormatMuLaw = 7;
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

// The samples promise -1..1: float files may hold anything, so out-of-range values are clamped
// (infinities to the nearest end) and NaN is silence. Narrowing a double beyond float's range is
// undefined, so the clamp comes first.
float ClampSample(double v) {
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

struct WavFormat {
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataSize = 0;
};

// Our own walk over the chunks, only for what SDL's loader does not decode (64-bit float).
bool ReadFormat(const Bytes& b, WavFormat& f) {
    if (!b.Has(0, 12) || !b.Tag(0, "RIFF") || !b.Tag(8, "WAVE")) return false;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (b.Has(at, 8)) {
        const uint32_t size = b.U32(at + 4);
        const size_t body = at + 8;
        if (!b.Has(body, size)) return false;
        if (b.Tag(at, "fmt ")) {
            if (size < 16) return false;
            f.format = b.U16(body);
            f.channels = b.U16(body + 2);
            f.rate = b.U32(body + 4);
            f.blockAlign = b.U16(body + 12);
            f.bits = b.U16(body + 14);
            if (f.format == kFormatExtensible) {
                if (size < 40) return false;
                f.format = b.U16(body + 24);  // the sub-format's first two bytes name the coding
            }
            haveFormat = true;
        } else if (b.Tag(at, "data")) {
            f.dataAt = body;
            f.dataSize = size;
            haveData = true;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    return haveFormat && haveData;
}

// A chunk's name for a message: its four letters when they are printable, else a description.
std::string TagName(const Bytes& b, size_t at) {
    std::string tag(reinterpret_cast<const char*>(b.At(at)), 4);
    for (char c : tag)
        if (c < ' ' || c > '~') return "damaged";
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    return tag.empty() ? std::string("unnamed") : tag;
}

// What SDL's loader would take on trust, checked before it sees the file. It sets aside as many
// bytes as a chunk claims before it reads any (a 54-byte file claiming 4 GB of samples asks for
// 4 GB), so every chunk up to the format and the samples must lie inside the file; chunks after
// both are not read, and not checked. And it counts frames by the block size even when that is
// only a part of a frame of plain samples, reading past the end of the samples by as much again.
void CheckHeader(const std::string& name, const Bytes& b) {
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; b.Has(at, 8) && !(haveFormat && haveData);) {
        const uint32_t size = b.U32(at + 4);
        const size_t body = at + 8;
        if (!b.Has(body, size))
            Bad(name, "its " + TagName(b, at) + " chunk claims " + std::to_string(size) +
                          " bytes, but only " + std::to_string(b.size() - body) + " follow");
        if (b.Tag(at, "fmt ") && !haveFormat && size >= 16) {
            uint16_t format = b.U16(body);
            if (format == kFormatExtensible && size >= 40) format = b.U16(body + 24);
            const uint16_t channels = b.U16(body + 2), blockAlign = b.U16(body + 12), bits = b.U16(body + 14);
            const bool plain = format == kFormatPcm || format == kFormatFloat || format == kFormatALaw ||
                               format == kFormatMuLaw;
            const bool wholeBytes = bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 64;
            if (plain && wholeBytes && blockAlign != channels * (bits / 8))
                Bad(name, "its block size " + std::to_string(blockAlign) + " does not match its " +
                              std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits");
        }
        haveFormat = haveFormat || b.Tag(at, "fmt ");
        haveData = haveData || b.Tag(at, "data");
        at = body + size + (size & 1u);
    }
}

double Float64At(const uint8_t* p) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

void CheckShape(const std::string& name, int channels, int64_t rate, size_t frames) {
    if (channels < 1) Bad(name, "it has no channels");
    if (rate < 1 || rate > 1'000'000)
        Bad(name, "its sample rate " + std::to_string(rate) + " is out of range");
    if (frames > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Bad(name, "it is too long");
}

// SDL hands samples over in its own formats; all become floats in -1..1.
float SdlSample(const uint8_t* p, SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_U8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case AUDIO_S8:
            return static_cast<float>(static_cast<int8_t>(p[0])) / 128.0f;
        case AUDIO_S16LSB:
            return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32768.0f;
        case AUDIO_S16MSB:
            return static_cast<float>(static_cast<int16_t>((p[0] << 8) | p[1])) / 32768.0f;
        case AUDIO_S32LSB: {
            const auto v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
        case AUDIO_F32LSB: {
            const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
            float f;
            std::memcpy(&f, &u, sizeof f);
            return ClampSample(f);
        }
        default:
            return 0.0f;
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
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) Bad(name, "it is too large");
    CheckHeader(name, b);

    // A file shorter than its data chunk claims is damaged, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec decoded{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &decoded, &buffer,
                       &length) == nullptr) {
        const std::string why = SDL_GetError();
        WavFormat f;
        if (!ReadFormat(b, f) || f.format != kFormatFloat || f.bits != 64) Bad(name, why);
        if (f.blockAlign != f.channels * 8) Bad(name, "its block size does not match its channels and bits");
        const size_t frames = f.dataSize / (f.blockAlign == 0 ? 1 : f.blockAlign);
        CheckShape(name, f.channels, f.rate, frames);
        auto clip =
            Create(std::move(name), static_cast<int32_t>(frames), f.channels, static_cast<int>(f.rate));
        clip->fromFile_ = true;
        const size_t count = frames * f.channels;
        if (count <= kMaxKeptSamples) {
            clip->data_.resize(count);
            for (size_t i = 0; i < count; ++i)
                clip->data_[i] = ClampSample(Float64At(b.At(f.dataAt + i * 8)));
        }
        return clip;
    }
    const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
    const size_t sampleBytes = SDL_AUDIO_BITSIZE(decoded.format) / 8;
    const size_t frameBytes = sampleBytes * decoded.channels;
    const size_t frames = frameBytes == 0 ? 0 : length / frameBytes;
    CheckShape(name, decoded.channels, decoded.freq, frames);
    auto clip = Create(std::move(name), static_cast<int32_t>(frames), decoded.channels, decoded.freq);
    clip->fromFile_ = true;
    const size_t count = frames * decoded.channels;
    if (count <= kMaxKeptSamples) {
        clip->data_.resize(count);
        for (size_t i = 0; i < count; ++i)
            clip->data_[i] = SdlSample(buffer + i * sampleBytes, decoded.format);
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
