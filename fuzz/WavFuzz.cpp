// Feeds arbitrary bytes to the WAV reader. It may refuse them (ArgumentException) but never crash
// or leak, and a clip it answers must keep its promises: a description that adds up and every
// sample in -1..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::audio::AudioClip;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = AudioClip::FromWav("fuzz", std::span(data, size));
    } catch (const engine::ArgumentException&) {
        return 0;
    }
    if (!clip || clip->channels() < 1 || clip->frequency() < 1 || clip->frequency() > 1'000'000 ||
        clip->samples() < 0)
        std::abort();
    if (!clip->fromFile()) std::abort();
    const size_t count = static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels());
    if (clip->hasData() && clip->data().size() != count) std::abort();
    if (count <= AudioClip::kMaxKeptSamples && !clip->hasData() && count > 0) std::abort();
    // No more samples than the bytes can code (ADPCM packs two in a byte).
    if (clip->data().size() > size * 4 + 256) std::abort();
    for (float s : clip->data())
        if (!(s >= -1.0f && s <= 1.0f)) std::abort();  // NaN fails too
    if (!std::isfinite(clip->length()) || clip->length() < 0) std::abort();
    return 0;
}
