/*
 * Builds small WAVE files byte by byte and checks how AudioClip turns them into float samples or
 * refuses them. FromWav parses bytes in memory and throws an ArgumentException that gives the
 * reason. Load finds a file under Audio/ by its bare name and, when the file is damaged, logs the
 * reason as an error and returns a silent clip instead. Damaged inputs are mostly made by patching
 * the output of Wav at fixed offsets, so those tests depend on the exact layout it writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/testing/AssetFolderTest.h"

using engine::audio::AudioClip;

namespace {

// Writes the low byte first, as WAVE files require, whatever the byte order of the machine: 8000
// (0x1F40) becomes 40 1F.
void U16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void U32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Describes a valid file by default, 16-bit stereo PCM, so a test sets only what it varies. Format
// 1 is integer PCM and 3 is floating point. Sizes that follow from these fields are worked out in
// Wav.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 2;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::string samples;          // the data chunk's bytes
    bool listChunkFirst = false;  // an odd-sized chunk before "fmt " (padding must be skipped)
};

// Without the LIST chunk, the "fmt " size sits at byte 16, the block size at 32, the "data" tag at
// 36, its size at 40 and the samples at 44. The tests below patch and cut at these offsets; the
// LIST chunk would shift them all by 12.
std::string Wav(const WavSpec& w) {
    std::string body = "WAVE";
    if (w.listChunkFirst) {
        body += "LIST";
        // The size excludes the pad byte: a reader that trusts it alone would look for "fmt " one
        // byte too early.
        U32(body, 3);
        body += "abc";
        body += '\0';  // pad byte
    }
    body += "fmt ";
    U32(body, 16);
    U16(body, w.format);
    U16(body, w.channels);
    U32(body, w.rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
    U32(body, w.rate * w.channels * (w.bits / 8));
    U16(body, static_cast<uint16_t>(w.channels * (w.bits / 8)));
    U16(body, w.bits);
    body += "data";
    U32(body, static_cast<uint32_t>(w.samples.size()));
    body += w.samples;
    std::string file = "RIFF";
    // Counts what follows this field, so it is 8 less than the file: 52 for a 60-byte file with 16
    // bytes of samples.
    U32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// Four stereo frames of 16-bit samples: full scale negative, half positive, silence, ...
std::string FourStereoFrames() {
    // Left and right alternate, so value 5 is the right channel of the third frame.
    std::string s;
    for (int16_t v : {int16_t(-32768), int16_t(16384), int16_t(0), int16_t(0), int16_t(8192), int16_t(-8192),
                      int16_t(32767), int16_t(1)})
        U16(s, static_cast<uint16_t>(v));
    // The cast to unsigned above keeps the bit pattern, so -32768 is stored as 0x8000.
    return s;
}

class AudioClipTest : public engine::testing::AssetFolderTest {};

TEST_F(AudioClipTest, WaveFileGivesItsDescriptionAndSamples) {
    WavSpec spec;
    spec.samples = FourStereoFrames();
    spec.listChunkFirst = true;
    WriteAsset("Audio/FX_Plop.wav", Wav(spec));
    auto clip = AudioClip::Load("FX_Plop");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->fromFile());
    EXPECT_EQ(clip->name(), "FX_Plop");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // Counts frames, not single values: eight values over two channels make four.
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
    ASSERT_EQ(clip->data().size(), 8u);
    // 16-bit values are divided by 32768: -32768 gives -1, 16384 gives 0.5 and -8192 gives -0.25.
    EXPECT_FLOAT_EQ(clip->data()[0], -1.0f);
    EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[5], -0.25f);
    // Shared, as assets are.
    EXPECT_EQ(AudioClip::Load("FX_Plop"), clip);
}

TEST_F(AudioClipTest, OtherCodingsReadToTheSameScale) {
    struct Case {
        uint16_t format, bits;
        std::string sample;  // one mono sample
        float expected;
    };
    // 8-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) / 128 = 0.5. The wider
    // integers are signed and little-endian: 0xC00000 in 24 bits is -4194304 / 8388608 = -0.5. The
    // explicit lengths keep the zero bytes, which would otherwise end the string.
    const Case cases[] = {
        {1, 8, std::string(1, '\xC0'), 0.5f},
        {1, 24, std::string("\x00\x00\xC0", 3), -0.5f},
        {1, 32, std::string("\x00\x00\x00\x40", 4), 0.5f},
        {3, 32, std::string("\x00\x00\x40\x3F", 4), 0.75f},
    };
    for (const auto& c : cases) {
        WavSpec spec;
        spec.format = c.format;
        spec.bits = c.bits;
        spec.channels = 1;
        spec.samples = c.sample;
        // Named because the span only points into it; the bytes must live until FromWav returns.
        const std::string bytes = Wav(spec);
        auto read =
            AudioClip::FromWav("x", std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_EQ(read->data().size(), 1u) << c.bits;
        EXPECT_FLOAT_EQ(read->data()[0], c.expected) << c.bits << " bits, coding " << c.format;
    }
}

// Float files may hold anything; the clip promises -1..1 (infinities go to the nearest end, NaN to
// silence), and a double beyond float's range must not be narrowed as it stands.
TEST_F(AudioClipTest, FloatSamplesAreClampedToFullScale) {
    // Appends the raw bytes of each argument, so the argument's type sets the sample width: floats
    // for the 32-bit case, doubles for the 64-bit one.
    auto floats = [](auto... values) {
        std::string s;
        (s.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
        return s;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        uint16_t bits;
        std::string samples;
    };
    const Case cases[] = {
        {32, floats(2.5f, -static_cast<float>(inf), static_cast<float>(nan), 0.25f, -1e30f)},
        {64, floats(1e300, -inf, nan, 0.25, -1e300)},
    };
    for (const auto& c : cases) {
        WavSpec spec;
        spec.format = 3;
        spec.bits = c.bits;
        spec.channels = 1;
        spec.samples = c.samples;
        const std::string bytes = Wav(spec);
        auto clip =
            AudioClip::FromWav("x", std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_EQ(clip->data().size(), 5u) << c.bits;
        // Both widths must give the same result. The 0.25 shows that values already in range pass
        // through unchanged, and the exact comparison allows no drift at the ends.
        const float expected[] = {1.0f, -1.0f, 0.0f, 0.25f, -1.0f};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(clip->data()[i], expected[i]) << c.bits << " bits, sample " << i;
    }
}

TEST_F(AudioClipTest, DamagedFilesAreLoggedAndPlayAsSilence) {
    WavSpec good;
    good.samples = FourStereoFrames();
    const std::string valid = Wav(good);
    struct Case {
        const char* name;
        std::string bytes;
        const char* complaint;
    };
    WavSpec badBits = good;
    badBits.bits = 12;
    WavSpec noChannels = good;
    noChannels.channels = 0;
    std::string overlong = valid;
    // Lowest byte of the data size, turning 16 into 127.
    overlong[40] = '\x7F';  // the data chunk claims more than the file holds
    // Stereo 24-bit whose block size is one sample, not one frame: SDL would count 2 frames in 6
    // bytes and read 6 bytes past them.
    WavSpec stereo24 = good;
    stereo24.bits = 24;
    stereo24.samples = std::string(6, '\x10');
    std::string partBlock = Wav(stereo24);
    // Low byte of the block size, which should be 2 channels * 3 bytes = 6.
    partBlock[32] = 3;
    // "NotWave" is split into two literals because "\x00" followed by the A of AVI would read as
    // one longer hex escape. "Truncated" still claims 16 bytes while 13 remain, and "NoData" is
    // cut at byte 36, just before the "data" tag.
    const Case cases[] = {
        {"Short", "RIFF", "shorter than a RIFF header"},
        {"NotWave",
         std::string("RIFF\x04\x00\x00\x00"
                     "AVI LIST",
                     16),
         "does not start with RIFF....WAVE"},
        {"Truncated", valid.substr(0, valid.size() - 3), "data chunk"},
        {"Overlong", overlong, "its data chunk claims 127 bytes, but only 16 follow"},
        {"PartBlock", partBlock, "its block size 3 does not match its 2 channel(s) of 24 bits"},
        {"Bits", Wav(badBits), "not supported"},
        {"NoChannels", Wav(noChannels), "number of channels"},
        {"NoData", valid.substr(0, 36), "Missing data chunk"},
    };
    // Differs from the 1 s that an unconfigured silent clip lasts, so the length check proves that
    // the setting is used.
    engine::Settings::Set("audio.silentClipSeconds", 2.5);
    for (const auto& c : cases) {
        WriteAsset(std::string("Audio/") + c.name + ".wav", c.bytes);
        // Drops the previous case's messages, so the complaint expected below must come from this
        // file.
        ClearLog();
        auto clip = AudioClip::Load(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_FALSE(clip->fromFile()) << c.name;
        EXPECT_FLOAT_EQ(clip->length(), 2.5f) << c.name;
        ExpectLog(c.complaint, engine::LogType::Error);
    }
}

// SDL's loader sets aside what a chunk claims before reading it: a 54-byte file whose data chunk
// claims 4 GB is refused before it gets there, with the sizes in the message.
TEST_F(AudioClipTest, AChunkClaimingMoreThanTheFileIsRefusedBeforeLoading) {
    WavSpec spec;
    spec.channels = 1;
    spec.samples = std::string(10, '\0');
    std::string huge = Wav(spec);
    // 44 bytes of headers plus 10 of samples; confirms the offsets used below.
    ASSERT_EQ(huge.size(), 54u);
    huge.replace(40, 4, "\xF0\xFF\xFF\xFF");  // the data chunk's size: 4,294,967,280 bytes
    // Returns the message of the refusal, or "read" if the bytes were accepted, so that the whole
    // text can be compared.
    const auto refusal = [](const std::string& bytes) -> std::string {
        try {
            AudioClip::FromWav("Huge",
                               std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        } catch (const engine::ArgumentException& e) {
            return e.what();
        }
        return "read";
    };
    EXPECT_EQ(
        refusal(huge),
        "the clip 'Huge' is not a readable WAVE file: its data chunk claims 4294967280 bytes, but only 10 "
        "follow");
    std::string hugeFormat = Wav(spec);
    // From the end of this size field at byte 20, 54 - 20 = 34 bytes remain, the number quoted in
    // the message.
    hugeFormat.replace(16, 4, "\xFF\xFF\xFF\x7F");  // the "fmt " chunk's size
    EXPECT_EQ(
        refusal(hugeFormat),
        "the clip 'Huge' is not a readable WAVE file: its fmt chunk claims 2147483647 bytes, but only 34 "
        "follow");

    // Through Load the same refusal does not throw: it becomes a logged error and a silent clip.
    WriteAsset("Audio/Huge.wav", huge);
    auto clip = AudioClip::Load("Huge");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->fromFile());
    ExpectLog("claims 4294967280 bytes", engine::LogType::Error);
}

TEST_F(AudioClipTest, MissingFileGivesASilentClipOfTheLengthAskedFor) {
    auto clip = AudioClip::Load("Sunny Acre", 3.0f);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Sunny Acre");
    EXPECT_FALSE(clip->hasData());
    EXPECT_FLOAT_EQ(clip->length(), 3.0f);
    EXPECT_FLOAT_EQ(AudioClip::Load("Other")->length(), 1.0f);
    // A missing file is an accepted case and logs nothing, unlike a damaged one.
    ExpectNoErrors();

    // A name that climbs out of the asset folder gets no silent substitute, only null and an
    // error.
    EXPECT_EQ(AudioClip::Load("../secrets"), nullptr);
    ExpectLog("refused", engine::LogType::Error);
    EXPECT_THROW(AudioClip::CreateSilent("x", -1.0f), engine::ArgumentException);
}

}  // namespace
