/*
 * Loads a small mixer from JSON and checks group lookup, snapshot transitions, values set by the
 * game and the volume a source ends up with. Values are in decibels and are read through GetFloat:
 * one set with SetFloat hides the snapshot's value, which in turn takes the place of the group's
 * own volume. Transitions advance with the frames, so tests start one and then use RunFor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolderTest.h"

using engine::audio::AudioMixer;
using ::testing::UnorderedElementsAre;

namespace {

class AudioMixerTest : public engine::testing::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        engine::Engine::SetFrameTime(0.125f);
        // Four groups are declared; the root, Master, is added by the mixer. The Music1 snapshot
        // leaves out MUSIC and SFX, and no snapshot sets MUSIC, so both fallbacks can be tested.
        WriteAsset("Audio/MainMixer.json", R"({
            "groups": ["SFX", {"name": "MUSIC", "volume": -6}, {"name": "Music1", "parent": "MUSIC"},
                      {"name": "Music2", "parent": "MUSIC"}],
            "snapshots": [{"name": "Music1", "values": {"Music1": 0, "Music2": -80}},
                          {"name": "Music2", "values": {"Music1": -80, "Music2": 0, "SFX": -10}}]})");
        mixer_ = engine::Resources::Load<AudioMixer>("Audio/MainMixer");
        ASSERT_NE(mixer_, nullptr);
    }
    float Value(const char* name) const {
        // An unlikely start value: GetFloat leaves it untouched on failure, so a failed read
        // cannot pass for a real level.
        float v = 12345.0f;
        EXPECT_TRUE(mixer_->GetFloat(name, v)) << name;
        return v;
    }
    std::vector<std::string> Names(
        const std::vector<std::shared_ptr<engine::audio::AudioMixerGroup>>& groups) {
        std::vector<std::string> out;
        for (const auto& g : groups) out.push_back(g->name());
        return out;
    }

    std::shared_ptr<AudioMixer> mixer_;
};

TEST_F(AudioMixerTest, StartsInItsFirstSnapshotAndFindsGroupsByPath) {
    EXPECT_EQ(mixer_->currentSnapshot()->name(), "Music1");
    EXPECT_FLOAT_EQ(Value("Music2"), -80.0f);
    EXPECT_FLOAT_EQ(Value("MUSIC"), -6.0f);  // left out by the snapshot: the group's own volume
    // A match brings the groups beneath it along, so MUSIC also yields its two children.
    EXPECT_THAT(Names(mixer_->FindMatchingGroups("MUSIC")),
                UnorderedElementsAre("MUSIC", "Music1", "Music2"));
    EXPECT_THAT(Names(mixer_->FindMatchingGroups("Master/SFX")), UnorderedElementsAre("SFX"));
    EXPECT_EQ(mixer_->FindMatchingGroups("").size(), 5u);
    EXPECT_EQ(mixer_->FindMatchingGroups("Music").size(), 0u);  // names match whole
    ASSERT_EQ(mixer_->FindMatchingGroups("Music1").size(), 1u);
    EXPECT_EQ(mixer_->FindMatchingGroups("Music1")[0]->path(), "Master/MUSIC/Music1");
}

TEST_F(AudioMixerTest, SnapshotTransitionMovesEveryParameterOverRealTime) {
    mixer_->SetFloat("SFX", -20.0f);  // held by the game: the snapshot moves beneath it
    // With game time stopped, the transition can only advance on real time.
    engine::Time::SetTimeScale(0.0f);
    mixer_->FindSnapshot("Music2")->TransitionTo(0.5f);
    RunFor(0.25f);
    // Halfway through, in straight decibels: 0 towards -80 and -80 towards 0 both stand at -40.
    EXPECT_FLOAT_EQ(Value("Music1"), -40.0f);
    EXPECT_FLOAT_EQ(Value("Music2"), -40.0f);
    EXPECT_FLOAT_EQ(Value("SFX"), -20.0f);
    EXPECT_TRUE(mixer_->isTransitioning());
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(Value("Music1"), -80.0f);
    EXPECT_FLOAT_EQ(Value("Music2"), 0.0f);
    EXPECT_FALSE(mixer_->isTransitioning());
    // Dropping the game's value uncovers the -10 that the snapshot reached beneath it.
    EXPECT_TRUE(mixer_->ClearFloat("SFX"));
    EXPECT_FLOAT_EQ(Value("SFX"), -10.0f);

    // A new transition starts from where the values are, and 0 s jumps.
    mixer_->FindSnapshot("Music1")->TransitionTo(1.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Value("Music1"), -40.0f);
    // Takes effect inside the call, with no frame in between, and replaces the transition still
    // under way.
    mixer_->FindSnapshot("Music2")->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(Value("Music1"), -80.0f);
    EXPECT_EQ(mixer_->currentSnapshot()->name(), "Music2");
}

TEST_F(AudioMixerTest, UnknownParametersAndBadDataChangeNothing) {
    float v = 7.0f;
    EXPECT_FALSE(mixer_->SetFloat("Voices", -3.0f));
    EXPECT_FALSE(mixer_->GetFloat("Voices", v));
    EXPECT_FLOAT_EQ(v, 7.0f);
    // NaN is refused outright, and the parameter does not count as set.
    EXPECT_FALSE(mixer_->SetFloat("SFX", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer_->IsSet("SFX"));

    // One bad reference rejects the whole mixer: Load returns null and the error names the
    // culprit.
    WriteAsset("Audio/Bad.json",
               R"({"groups": ["SFX"], "snapshots": [{"name": "S", "values": {"Voices": 0}}]})");
    EXPECT_EQ(engine::Resources::Load<AudioMixer>("Audio/Bad"), nullptr);
    ExpectLog("sets 'Voices', which is no exposed parameter", engine::LogType::Error);
    WriteAsset("Audio/Orphan.json", R"({"groups": [{"name": "A", "parent": "Nowhere"}]})");
    EXPECT_EQ(engine::Resources::Load<AudioMixer>("Audio/Orphan"), nullptr);
    ExpectLog("no parent group 'Nowhere'", engine::LogType::Error);
}

TEST_F(AudioMixerTest, SourceVolumeFoldsInItsGroupsAndTheListener) {
    auto* source = engine::GameObject::Create("Voice")->AddComponent<engine::audio::AudioSource>();
    source->SetClip(engine::audio::AudioClip::CreateSilent("Loop", 2.0f));
    source->SetVolume(0.5f);
    source->SetOutputAudioMixerGroup(mixer_->FindGroup("Music1"));
    source->Play();
    mixer_->SetFloat("MUSIC", -20.0f);
    // Decibels become factors along the path: -20 dB is 10^(-20/20) = 0.1 and Music1 at 0 dB is 1,
    // so 0.5 * 0.1 * 1 = 0.05.
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.05f);
    mixer_->SetFloat("Music1", -80.0f);
    // At -80 dB the result is exactly zero, not the tiny 0.000005 the formula would give, so that
    // level counts as silence.
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
}

}  // namespace
