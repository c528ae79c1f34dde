/*
 * Steps audio sources through simulated frames and checks where the playhead, the one-shots and
 * the playing flag stand afterwards. The fixture gives each test a source holding a silent
 * one-second clip and fixes the frame at 0.125 s, an exact binary fraction, so the times add up
 * without rounding. One-shots run beside the main clip and keep the source playing by themselves.
 * The other tests follow the main clip through pitch, looping, delay, pauses and activation.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::audio::AudioClip;
using engine::audio::AudioListener;
using engine::audio::AudioSource;

namespace {

class AudioSourceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::SetFrameTime(0.125f);
        go_ = GameObject::Create("Speaker");
        source_ = go_->AddComponent<AudioSource>();
        // 8000 Hz keeps the lengths exact.
        source_->SetClip(AudioClip::CreateSilent("Music", 1.0f, 1, 8000));
    }
    GameObject* go_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, OneShotsEndEachAtItsOwnClipsLength) {
    source_->PlayOneShot(AudioClip::CreateSilent("button", 0.25f, 1, 8000), 0.5f);
    RunFor(0.125f);
    source_->PlayOneShot(AudioClip::CreateSilent("FX_Plop", 0.5f, 1, 8000));
    EXPECT_TRUE(source_->isPlaying());
    ASSERT_EQ(source_->oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(source_->oneShots()[0].volumeScale, 0.5f);
    RunFor(0.125f);  // 0.25: the button is over
    ASSERT_EQ(source_->oneShots().size(), 1u);
    EXPECT_EQ(source_->oneShots()[0].clip->name(), "FX_Plop");
    // The clock now stands at 0.5; the second one-shot began at 0.125 and lasts 0.5, so it has
    // 0.125 left.
    RunFor(0.25f);
    EXPECT_TRUE(source_->isPlaying());
    RunFor(0.125f);  // 0.5 after it started
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);  // one-shots never move the main clip
}

TEST_F(AudioSourceTest, MainClipStopsAtItsEndOrWrapsWhenLooping) {
    source_->SetPitch(2.0f);
    source_->Play();
    // Pitch 2 moves the playhead 0.75 in 0.375 s; the next frame takes it to 1.0, the clip's end,
    // where the source stops and rewinds to 0.
    RunFor(0.375f);
    EXPECT_FLOAT_EQ(source_->time(), 0.75f);
    RunFor(0.125f);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);

    source_->SetPitch(1.0f);
    source_->SetLoop(true);
    source_->Play();
    // The one-second end is passed once, and 1.25 - 1.0 leaves the playhead at 0.25.
    RunFor(1.25f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.25f);
    EXPECT_EQ(source_->playCount(), 3);  // the pitched play, this play and its first wrap
}

TEST_F(AudioSourceTest, PauseDelayAndTheListenerHoldPlayback) {
    source_->PlayDelayed(0.25f);
    // A waiting source already counts as playing; only isScheduled tells the wait from the sound.
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_TRUE(source_->isScheduled());
    // The 0.25 s delay is used up first, so 0.125 of the 0.375 s reaches the clip.
    RunFor(0.375f);
    EXPECT_FALSE(source_->isScheduled());
    EXPECT_FLOAT_EQ(source_->time(), 0.125f);

    source_->Pause();
    RunFor(0.25f);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->audibleVolume(), 0.0f);
    source_->UnPause();
    EXPECT_FLOAT_EQ(source_->audibleVolume(), 1.0f);

    // Game time does not matter; the listener's pause does, unless the source ignores it.
    engine::Time::SetTimeScale(0.0f);
    // One more frame gives 0.125 + 0.125: the time spent paused was not added.
    RunFor(0.125f);
    EXPECT_FLOAT_EQ(source_->time(), 0.25f);
    AudioListener::SetPause(true);
    auto* ui = GameObject::Create("UI")->AddComponent<AudioSource>();
    ui->SetClip(AudioClip::CreateSilent("Click", 1.0f, 1, 8000));
    ui->SetIgnoreListenerPause(true);
    ui->Play();
    RunFor(0.125f);
    EXPECT_FLOAT_EQ(source_->time(), 0.25f);
    EXPECT_FLOAT_EQ(ui->time(), 0.125f);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    source_->Play();
    go_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    // Play on an inactive object leaves the source stopped and logs the warning expected below.
    source_->Play();
    ExpectLog("Can not play a disabled audio source", engine::LogType::Warning);
    EXPECT_FALSE(source_->isPlaying());
    go_->SetActive(true);  // play on awake is on by default
    EXPECT_TRUE(source_->isPlaying());
    source_->SetPlayOnAwake(false);
    go_->SetActive(false);
    go_->SetActive(true);
    EXPECT_FALSE(source_->isPlaying());
}

}  // namespace
