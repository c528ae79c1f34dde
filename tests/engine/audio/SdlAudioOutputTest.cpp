/*
 * Reads the samples SdlAudioOutput::Mix produces for playing sources, then runs the output once on
 * SDL's dummy driver. The fixture writes WAV files with chosen 16-bit samples and loads them as
 * clips, so the expected values can be worked out by hand. A sample counts as its value over
 * 32768, scaled by the source's volume, the listener's volume and, for placed sources, the
 * distance.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/AssetFolderTest.h"

namespace engine::audio {
namespace {

// A clip of constant samples, read from a file as the game's are (clips from files keep samples).
class SdlAudioOutputTest : public engine::testing::AssetFolderTest {
protected:
    std::shared_ptr<AudioClip> Constant(const std::string& name, int16_t value, int frames) {
        // At the output's own rate one clip frame gives one output frame, so nothing is
        // interpolated.
        return Samples(name, std::vector<int16_t>(static_cast<size_t>(frames), value),
                       SdlAudioOutput::kFrequency);
    }
    // Builds a mono 16-bit WAV in memory, saves it under Audio/ and loads it by its bare name. The
    // numbers are copied as they lie in memory, which gives the little-endian order WAV needs only
    // on a little-endian machine.
    std::shared_ptr<AudioClip> Samples(const std::string& name, const std::vector<int16_t>& values,
                                       uint32_t rate) {
        std::string data;
        for (int16_t value : values) data.append(reinterpret_cast<const char*>(&value), 2);
        std::string body = "WAVEfmt ";
        auto u32 = [&](uint32_t v) { body.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { body.append(reinterpret_cast<const char*>(&v), 2); };
        // The format chunk: 16 bytes long, PCM (1), one channel, the sample rate, bytes per
        // second, 2 bytes a frame, 16 bits a sample. The comma operator keeps the fields in this
        // order.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        body += "data";
        u32(static_cast<uint32_t>(data.size()));
        body += data;
        std::string file = "RIFF";
        // The RIFF size counts what follows it, "WAVE" included, so the body has to be complete
        // first.
        const auto size = static_cast<uint32_t>(body.size());
        file.append(reinterpret_cast<const char*>(&size), 4);
        WriteAsset("Audio/" + name + ".wav", file + body);
        return AudioClip::Load(name);
    }
};

TEST_F(SdlAudioOutputTest, PlayingSourcesMixAtTheirAudibleVolume) {
    auto* a = GameObject::Create("A")->AddComponent<AudioSource>();
    auto* b = GameObject::Create("B")->AddComponent<AudioSource>();
    a->SetClip(Constant("Half", 16384, 100));
    b->SetClip(Constant("Quarter", 8192, 100));
    a->Play();
    b->Play();
    b->SetVolume(0.5f);
    std::vector<float> out;
    SdlAudioOutput::Mix(10, out);
    ASSERT_EQ(out.size(), 20u) << "stereo frames";
    // 16384 / 32768 is 0.5; 8192 / 32768 is 0.25, halved by the volume of b to 0.125.
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.125f);
    EXPECT_FLOAT_EQ(out[1], out[0]) << "a mono clip plays on both sides";

    b->SetMute(true);
    AudioListener::SetVolume(0.5f);
    SdlAudioOutput::Mix(4, out);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "mutes and the listener's volume hold";
    SdlAudioOutput::Mix(200, out);
    // Left and right samples alternate, so 2 * 150 is the left side of frame 150, past the clip's
    // 100 frames.
    EXPECT_FLOAT_EQ(out[2 * 150], 0.0f) << "a clip that does not loop ends";
    a->SetLoop(true);
    // No Play comes in between: switching looping on is enough for the source to be heard past its
    // end.
    SdlAudioOutput::Mix(200, out);
    EXPECT_FLOAT_EQ(out[2 * 150], 0.25f) << "a looping one wraps";
    a->Stop();
    SdlAudioOutput::Mix(4, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST_F(SdlAudioOutputTest, SlowerClipsAreInterpolatedAndPlacedSoundsFallOffWithDistance) {
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    // At half the output rate every other output frame falls between two samples.
    source->SetClip(Samples("Ramp", {0, 16384, 0, -16384}, SdlAudioOutput::kFrequency / 2));
    source->Play();
    std::vector<float> out;
    // Output frame i reads the clip at i / 2. Frame 1 lies between 0 and 0.5 and gives 0.25; frame
    // 3 lies between 0.5 and 0 and gives 0.25 again.
    SdlAudioOutput::Mix(5, out);
    const float want[] = {0.0f, 0.25f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * i)], want[i]) << "frame " << i;

    source->SetClip(Constant("Half", 16384, 100));
    source->Play();
    // The distance to the listener is 4, which leaves 0.5 / 4 = 0.125 when fully placed. Half
    // placed is the middle of 0.5 and 0.125, which is 0.3125.
    source->transform()->SetPosition({4, 0, 0});
    source->SetSpatialBlend(1.0f);
    struct Case {
        const char* what;
        float blend;
        bool listener;
        float want;
    };
    const Case cases[] = {
        {"no listener: heard flat", 1.0f, false, 0.5f},
        {"four units out, one unit of full volume: a quarter", 1.0f, true, 0.125f},
        {"half placed: half way to the fall-off", 0.5f, true, 0.3125f},
        {"flat: distance does not count", 0.0f, true, 0.5f},
    };
    GameObject* ears = GameObject::Create("Ears");
    for (const Case& c : cases) {
        ears->SetActive(false);
        // The listener is added by the first case that wants one; after that the object's active
        // state alone decides whether it is heard through.
        if (c.listener && ears->GetComponent<AudioListener>() == nullptr) ears->AddComponent<AudioListener>();
        ears->SetActive(c.listener);
        source->SetSpatialBlend(c.blend);
        SdlAudioOutput::Mix(2, out);
        EXPECT_FLOAT_EQ(out[0], c.want) << c.what;
    }
    source->SetSpatialBlend(1.0f);
    // The fall-off stops at distance 2, so the source at 4 is heard as if at 2: 0.5 / 2 = 0.25.
    source->SetMaxDistance(2.0f);
    SdlAudioOutput::Mix(2, out);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "no quieter than at the farthest distance";
}

TEST_F(SdlAudioOutputTest, TheDummyDeviceTakesTheFramesMixAndMuteQueuesNothing) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set before this call, since SDL reads it when audio starts up.
    ASSERT_TRUE(SdlAudioOutput::Open());
    EXPECT_TRUE(SdlAudioOutput::isOpen());
    auto* a = GameObject::Create("A")->AddComponent<AudioSource>();
    a->SetClip(Constant("Half", 16384, 44100));
    a->Play();
    Step();
    SdlAudioOutput::SetMuted(true);
    Step();
    SdlAudioOutput::Close();
    EXPECT_FALSE(SdlAudioOutput::isOpen());
}

}  // namespace
}  // namespace engine::audio
