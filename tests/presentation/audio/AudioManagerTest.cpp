#include "presentation/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/runtime/Time.h"
#include "tests/presentation/audio/AudioTestRig.h"

namespace {

using Corvane::AudioManagement::AudioPoolItem;
using engine::Vector3;

class AudioManagerTest : public AudioRigTest {
protected:
    void SetUp() override {
        AudioRigTest::SetUp();
        BuildRig();
        a = engine_;
        shortClip = Clip("short", 1.0f);
        longClip = Clip("long", 30.0f);
    }

    uint64_t PlayAt(float distance, const std::shared_ptr<engine::audio::AudioClip>& clip,
                    bool loop = false) {
        return a->PlayOneShotSound("SFX", clip, Vector3(distance, 0, 0), 1.0f, 1.0f, 128, loop);
    }
    const AudioPoolItem* VoiceOf(uint64_t id) const {
        for (const auto& v : a->voices())
            if (v.Playing && v.ID == id) return &v;
        return nullptr;
    }
    // The music source playing `clip`, null when none does.
    const AudioPoolItem* MusicOn(const std::shared_ptr<engine::audio::AudioClip>& clip) const {
        for (const auto& m : a->musicSources())
            if (m.Playing && m.audioSource->clip() == clip) return &m;
        return nullptr;
    }

    Corvane::AudioManagement::AudioManager* a = nullptr;
    std::shared_ptr<engine::audio::AudioClip> shortClip, longClip;
};

TEST_F(AudioManagerTest, InitialisationBuildsEverySourceOnceAndIdsCountFromTwoAcrossKinds) {
    EXPECT_EQ(a->voices().size(), 10u);
    EXPECT_EQ(a->musicSources().size(), 2u);
    EXPECT_EQ(a->layerSources().size(), 4u);
    EXPECT_EQ(hub->transform()->Find("NimboAudioPoolItem")->gameObject()->activeSelf(), false);
    a->InitializeAudioManagement();  // a second call builds nothing more
    EXPECT_EQ(a->voices().size(), 10u);
    EXPECT_EQ(hub->transform()->childCount(), 16);

    EXPECT_EQ(PlayAt(0, shortClip), 2u);
    EXPECT_EQ(a->PlayMusicWithLoop("MUSIC", longClip, 0.1f, 0.05f, 0), 3u);
    EXPECT_EQ(a->PlayAdaptiveSound("MUSIC", longClip, 1, 0, false, 0, true, 0), 4u);
    EXPECT_EQ(PlayAt(0, shortClip), 5u);
}

TEST_F(AudioManagerTest, RefusedRequestsAnswerZeroAndChangeNothing) {
    EXPECT_EQ(a->PlayOneShotSound("Nope", shortClip, {}, 1, 1, 128, false), 0u);
    EXPECT_EQ(a->PlayOneShotSound("SFX", nullptr, {}, 1, 1, 128, false), 0u);
    EXPECT_EQ(a->PlayOneShotSound("SFX", shortClip, {}, 0.0f, 1, 128, false), 0u);
    EXPECT_EQ(a->PlayAdaptiveSound("Nope", longClip, 1, 0, false, 0, true, 0), 0u);
    EXPECT_EQ(a->PlayAdaptiveSound("MUSIC", longClip, 0.0f, 0, false, 0, true, 0), 0u);
    EXPECT_EQ(a->PlayMusicWithLoop("MUSIC", longClip, 0.1f, 0.05f, 31.0f), 0u) << "start beyond the clip";
    EXPECT_EQ(a->PlayMusicWithLoop("Nope", longClip, 0.1f, 0.05f, 0), 0u);
    EXPECT_EQ(a->activeSoundCount(), 0u);
    EXPECT_EQ(a->activeLayerCount(), 0u);
    EXPECT_EQ(MusicOn(longClip), nullptr);
    EXPECT_EQ(a->GetTrackVolume("Nope"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(a->GetAudioGroupFromTrackName("Nope"), nullptr);
    EXPECT_EQ(a->GetAudioGroupFromTrackName("SFX")->name(), "SFX");
    // The id counter was not used by any refusal.
    EXPECT_EQ(PlayAt(0, shortClip), 2u);
}

TEST_F(AudioManagerTest, WithAllTenVoicesBusyOnlyAMoreImportantSoundTakesTheLeastImportantVoice) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(PlayAt(static_cast<float>(i + 1), longClip));
    ASSERT_EQ(a->activeSoundCount(), 10u);
    const uint64_t farthest = ids.back();  // at 10 m: unimportance 100/128

    // As far as the farthest: not more important, so nothing plays.
    EXPECT_EQ(PlayAt(10.0f, shortClip), 0u);
    // Further still: refused as well.
    EXPECT_EQ(PlayAt(50.0f, shortClip), 0u);
    // Nearer: takes the farthest one's voice, which now sits where the new sound is.
    const uint64_t near = PlayAt(0.5f, shortClip);
    ASSERT_NE(near, 0u);
    EXPECT_EQ(VoiceOf(farthest), nullptr);
    const AudioPoolItem* voice = VoiceOf(near);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->audioSource->clip(), shortClip);
    EXPECT_FLOAT_EQ(voice->transform->position().x, 0.5f);
    EXPECT_FLOAT_EQ(voice->Unimportance, 0.25f / 128.0f);
    EXPECT_EQ(a->activeSoundCount(), 10u);

    // A priority scales the measure: the same distance with priority 1 is 128 times less important.
    EXPECT_EQ(a->PlayOneShotSound("SFX", shortClip, Vector3(9.5f, 0, 0), 1, 1, 1, false), 0u);
}

TEST_F(AudioManagerTest, ATakenOverVoiceIsNotStoppedByItsOldSoundsScheduledStop) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < 9; ++i) ids.push_back(PlayAt(1.0f, longClip));
    const uint64_t brief = PlayAt(20.0f, shortClip);  // least important, stops itself after 1 s
    const uint64_t taker = PlayAt(0.0f, longClip, true);
    ASSERT_NE(taker, 0u);
    EXPECT_EQ(VoiceOf(brief), nullptr);
    RunFor(1.5f);  // past the brief sound's own end
    const AudioPoolItem* voice = VoiceOf(taker);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->audioSource->isPlaying());
    a->StopSound(brief, 0);  // the old id is ignored
    RunFrames(2);
    EXPECT_NE(VoiceOf(taker), nullptr);
}

TEST_F(AudioManagerTest, AStopFreesTheVoiceForTheNextSound) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(PlayAt(1.0f, longClip, true));
    EXPECT_EQ(PlayAt(1.0f, shortClip), 0u);
    const AudioPoolItem* looping = VoiceOf(ids[3]);
    RunFor(40.0f);
    EXPECT_TRUE(looping->audioSource->isPlaying()) << "a looping sound plays until it is stopped";

    a->StopSound(ids[3], 0.5f);
    RunFor(0.4f);
    EXPECT_TRUE(looping->Playing);
    RunFor(0.2f);
    EXPECT_FALSE(looping->Playing);
    EXPECT_FALSE(looping->gameObject->activeSelf());
    EXPECT_EQ(looping->audioSource->clip(), nullptr);
    EXPECT_EQ(a->activeSoundCount(), 9u);
    const uint64_t next = PlayAt(1.0f, shortClip);
    EXPECT_EQ(VoiceOf(next), looping);

    // A one-shot frees its voice by itself at its clip's end.
    RunFor(1.1f);
    EXPECT_EQ(VoiceOf(next), nullptr);
    EXPECT_EQ(a->activeSoundCount(), 9u);
}

TEST_F(AudioManagerTest, ADelayedSoundPlaysAfterItsWait) {
    a->PlayOneShotSoundDelayed("SFX", shortClip, {}, 1, 1, 0.5f, 128);
    RunFor(0.4f);
    EXPECT_EQ(a->activeSoundCount(), 0u);
    RunFor(0.2f);
    EXPECT_EQ(a->activeSoundCount(), 1u);
}

TEST_F(AudioManagerTest, TheSameMusicTwiceWarnsAndKeepsPlaying) {
    const uint64_t id = a->PlayMusicWithLoop("MUSIC", longClip, 0.1f, 0.05f, 2.0f);
    ASSERT_NE(id, 0u);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(MusicOn(longClip)->audioSource->volume(), 1.0f);
    EXPECT_NEAR(a->GetCurrentTimeOfMusic(id), 3.0f, 0.05f);
    EXPECT_EQ(a->PlayMusicWithLoop("MUSIC", longClip, 0.1f, 0.05f, 0), 0u);
    ExpectLog("Not playing a new track since it's the same as the one running", engine::LogType::Warning);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(MusicOn(longClip)->audioSource->volume(), 1.0f);
    EXPECT_EQ(a->GetCurrentTimeOfMusic(999), 0.0f);
}

TEST_F(AudioManagerTest, QuickMusicChangesEndWithTheLastAskedForMusicPlaying) {
    auto first = Clip("First", 30), second = Clip("Second", 30), third = Clip("Third", 30);
    a->PlayMusicWithLoop("MUSIC", first, 0.1f, 0.05f, 0);
    RunFor(0.6f);
    a->PlayMusicWithLoop("MUSIC", second, 0.1f, 0.05f, 0);
    RunFrames(3);
    // Both sources are busy (first fading out, second fading in): the third takes over the one
    // on its way out instead of being dropped.
    const uint64_t id = a->PlayMusicWithLoop("MUSIC", third, 0.1f, 0.05f, 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(MusicOn(first), nullptr);
    RunFor(1.5f);
    ASSERT_NE(MusicOn(third), nullptr);
    EXPECT_FLOAT_EQ(MusicOn(third)->audioSource->volume(), 1.0f);
    EXPECT_EQ(MusicOn(second), nullptr);
    EXPECT_EQ(MusicOn(third)->ID, id);
}

TEST_F(AudioManagerTest, AskingAgainForMusicOnItsWayOutBringsItBack) {
    auto first = Clip("First", 30), second = Clip("Second", 30);
    const uint64_t firstId = a->PlayMusicWithLoop("MUSIC", first, 0.1f, 0.05f, 0);
    RunFor(0.6f);
    a->PlayMusicWithLoop("MUSIC", second, 0.1f, 0.05f, 0);
    RunFrames(6);
    EXPECT_LT(MusicOn(first)->audioSource->volume(), 1.0f);
    EXPECT_EQ(a->PlayMusicWithLoop("MUSIC", first, 0.1f, 0.05f, 0), firstId);
    ExpectNoLog("Not playing a new track");
    RunFor(1.5f);
    ASSERT_NE(MusicOn(first), nullptr);
    EXPECT_FLOAT_EQ(MusicOn(first)->audioSource->volume(), 1.0f);
    EXPECT_EQ(MusicOn(second), nullptr);

    a->StopMusic();
    RunFor(1.6f);
    EXPECT_EQ(MusicOn(first), nullptr);
}

TEST_F(AudioManagerTest, ALayerReplacesAnotherInStepAndEveryStopFreesItsSource) {
    auto base = Clip("Base", 20), busy = Clip("Busy", 20);
    const uint64_t calm = a->PlayAdaptiveSound("MUSIC", base, 1, 0, true, 0, true, 0);
    RunFor(2.0f);
    const float at = a->GetCurrentTimeOfItem(calm);
    EXPECT_NEAR(at, 2.0f, 0.05f);
    const uint64_t loud = a->PlayAdaptiveSound("MUSIC", busy, 1, 0, true, at, true, calm);
    EXPECT_NEAR(a->GetCurrentTimeOfItem(loud), at, 1e-4f);
    RunFor(2.0f);  // the old layer has faded out (0.01 per frame) and is free again
    EXPECT_EQ(a->activeLayerCount(), 1u);
    EXPECT_EQ(a->GetCurrentTimeOfItem(calm), 0.0f);

    // Started and stopped many more times than there are layer sources, by each kind of stop.
    for (int round = 0; round < 6; ++round) {
        const uint64_t looped = a->PlayAdaptiveSound("MUSIC", base, 1, 0, false, 0, true, 0);
        const uint64_t once = a->PlayAdaptiveSound("MUSIC", Clip("Sting", 0.5f), 1, 0, false, 0, false, 0);
        ASSERT_NE(looped, 0u) << round;
        ASSERT_NE(once, 0u) << round;
        a->StopAdativeSound(looped, 0.1f);
        RunFor(0.6f);  // the sting's own scheduled stop
        EXPECT_EQ(a->activeLayerCount(), 1u) << round;
    }
    int sounding = 0;
    for (const auto& layer : a->layerSources()) sounding += layer.audioSource->isPlaying() ? 1 : 0;
    EXPECT_EQ(sounding, 1);
}

// A replacement looks for a source before the layer it replaces fades: refused, the old layer
// plays on; with none free, the quietest layer already fading out is taken over.
TEST_F(AudioManagerTest, AReplacementWithoutASourceLeavesTheOldLayerPlaying) {
    auto clip = Clip("Layer", 20);
    std::vector<uint64_t> layers;
    for (int i = 0; i < 4; ++i) layers.push_back(a->PlayAdaptiveSound("MUSIC", clip, 1, 0, true, 0, true, 0));
    ASSERT_EQ(a->activeLayerCount(), 4u);
    const auto volumeOf = [&](uint64_t id) {
        for (const auto& layer : a->layerSources())
            if (layer.Playing && layer.ID == id) return layer.audioSource->volume();
        return -1.0f;
    };

    EXPECT_EQ(a->PlayAdaptiveSound("MUSIC", clip, 1, 0, true, 0, true, layers[0]), 0u);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(volumeOf(layers[0]), 1.0f);  // not faded into silence

    a->StopAdativeSound(layers[3], 0.0f);
    Step();
    const uint64_t first = a->PlayAdaptiveSound("MUSIC", clip, 1, 0, true, 0, true, layers[0]);
    ASSERT_NE(first, 0u);
    RunFrames(10);
    // Fading out on its own source at its pace: a hundredth of the volume each frame.
    EXPECT_NEAR(volumeOf(layers[0]), 0.9f, 0.015f);
    RunFrames(20);
    EXPECT_NEAR(volumeOf(layers[0]), 0.7f, 0.015f);

    // Every source busy, one of them fading: that one is taken over.
    const uint64_t second = a->PlayAdaptiveSound("MUSIC", clip, 1, 0, true, 0, true, layers[1]);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(volumeOf(layers[0]), -1.0f);
    EXPECT_FLOAT_EQ(volumeOf(first), 1.0f);
    EXPECT_FLOAT_EQ(volumeOf(layers[2]), 1.0f);
    EXPECT_EQ(a->activeLayerCount(), 4u);
}

TEST_F(AudioManagerTest, TrackFadesRunOnRealTimeAndStopTheFadeBefore) {
    a->SetTrackVolume("SFX", -20.0f, 0.0f);
    EXPECT_FLOAT_EQ(a->GetTrackVolume("SFX"), -20.0f);
    engine::Time::SetTimeScale(0.0f);
    a->SetTrackVolume("SFX", -60.0f, 0.5f);
    RunFor(0.25f);
    EXPECT_NEAR(a->GetTrackVolume("SFX"), -40.0f, 1.5f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(a->GetTrackVolume("SFX"), -60.0f);

    // A new level stops the running fade: it does not come back.
    a->SetTrackVolume("MUSIC", -80.0f, 1.0f);
    RunFor(0.2f);
    a->SetTrackVolume("MUSIC", 0.0f, 0.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(a->GetTrackVolume("MUSIC"), 0.0f);
    a->SetTrackVolume("Nope", -5.0f, 0.0f);  // nothing, no error
    ExpectNoErrors();
}

class AudioManagerWithoutMixerTest : public engine::testing::EngineTest {};

TEST_F(AudioManagerWithoutMixerTest, DoesNothing) {
    auto* go = engine::GameObject::Create("NoMixer");
    auto* a = go->AddComponent<Corvane::AudioManagement::AudioManager>();
    a->InitializeAudioManagement();
    EXPECT_FALSE(a->IsInitialized());
    EXPECT_EQ(go->transform()->childCount(), 0);
    a->SetTrackVolume("SFX", -10.0f, 0.0f);
    EXPECT_EQ(
        a->PlayOneShotSound("SFX", engine::audio::AudioClip::CreateSilent("x", 1), {}, 1, 1, 128, false), 0u);
}

}  // namespace
