/*
 * Drives the music player through transitions, effects, saved settings and playlists on a
 * simulated clock of 0.125 s frames. Music runs on two sources, so a cross-fade can have both
 * sounding, while a linear fade empties one before the other starts. Effects play on sources of
 * their own, which are counted through the player's child objects and reused once free. Volumes
 * and mute flags go to PlayerPrefs, and a player fetched after an engine reset has to read them
 * back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/AssetFolderTest.h"

using engine::PlayerPrefs;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::MusicPlayer;
using engine::audio::MusicTransition;
using ::testing::ElementsAre;

namespace {

class MusicPlayerTest : public engine::testing::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        engine::Engine::SetFrameTime(0.125f);
        player_ = MusicPlayer::Instance();
        menu_ = AudioClip::CreateSilent("MenuMusic", 10.0f, 1, 8000);
        game_ = AudioClip::CreateSilent("GameMusic", 10.0f, 1, 8000);
        plop_ = AudioClip::CreateSilent("FX_Plop", 0.25f, 1, 8000);
        // The overloads that take a name look clips up here, as PlayMusic("GameMusic") and
        // PlaySound("FX_Plop") do below.
        player_->SetPlaylist({menu_, game_, plop_});
    }
    // The music source playing `clip`, null when none does.
    AudioSource* Playing(const std::shared_ptr<AudioClip>& clip) const {
        // A transition may put a clip on either of the two sources, so the tests search by clip
        // and not by index.
        for (int i = 0; i < 2; ++i) {
            AudioSource* s = player_->musicSource(i);
            if (s->isPlaying() && s->clip() == clip) return s;
        }
        return nullptr;
    }

    MusicPlayer* player_ = nullptr;
    std::shared_ptr<AudioClip> menu_, game_, plop_;
};

TEST_F(MusicPlayerTest, CrossFadeTurnsOneMusicDownWhileTheOtherComesUp) {
    player_->SetMusicVolume(0.8f);
    player_->PlayMusic(menu_, MusicTransition::None);
    ASSERT_NE(Playing(menu_), nullptr);
    EXPECT_FLOAT_EQ(Playing(menu_)->volume(), 0.8f);

    engine::Time::SetTimeScale(0.0f);  // fades move with real time
    player_->PlayMusic("GameMusic", MusicTransition::CrossFade, 1.0f);
    RunFor(0.5f);
    ASSERT_NE(Playing(menu_), nullptr);
    ASSERT_NE(Playing(game_), nullptr);
    // Half of the one-second fade is done: the old music is at 0.8 * (1 - 0.5) and the new one at
    // 0.8 * 0.5. The fade scales the music volume and does not replace it.
    EXPECT_FLOAT_EQ(Playing(menu_)->volume(), 0.4f);
    EXPECT_FLOAT_EQ(Playing(game_)->volume(), 0.4f);
    EXPECT_FLOAT_EQ(Playing(game_)->time(), 0.5f);
    RunFor(0.5f);
    // The old source has to be stopped by now and not merely silent, because Playing asks
    // isPlaying.
    EXPECT_EQ(Playing(menu_), nullptr);
    EXPECT_FLOAT_EQ(Playing(game_)->volume(), 0.8f);
    EXPECT_EQ(player_->currentMusic(), game_);
}

TEST_F(MusicPlayerTest, LinearFadeEmptiesTheOldMusicBeforeTheNewStarts) {
    player_->PlayMusic(menu_, MusicTransition::LinearFade, 0.5f);  // nothing on: fades in over 0.5 s
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(Playing(menu_)->volume(), 0.5f);
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(Playing(menu_)->volume(), 1.0f);

    // With music on, the duration is split in two: 0.5 s down, then 0.5 s up. After 0.25 s the old
    // music is therefore at 1 - 0.25 / 0.5 = 0.5.
    player_->PlayMusic(game_, MusicTransition::LinearFade, 1.0f);
    // The new clip is current from the call on, although the old one is the one still heard.
    EXPECT_EQ(player_->currentMusic(), game_);
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(Playing(menu_)->volume(), 0.5f);
    EXPECT_EQ(Playing(game_), nullptr);
    RunFor(0.25f);
    EXPECT_EQ(Playing(menu_), nullptr);
    ASSERT_NE(Playing(game_), nullptr);
    // The halves meet here: the new music already plays, but its rise starts from 0.
    EXPECT_FLOAT_EQ(Playing(game_)->volume(), 0.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Playing(game_)->volume(), 1.0f);

    // Asking for the music that is on leaves it undisturbed.
    const float at = Playing(game_)->time();
    player_->PlayMusic(game_, MusicTransition::CrossFade, 2.0f);
    RunFor(0.125f);
    // A restart would set the time back towards 0, and a new fade would show as a volume below 1.
    EXPECT_FLOAT_EQ(Playing(game_)->time(), at + 0.125f);
    EXPECT_FLOAT_EQ(Playing(game_)->volume(), 1.0f);

    player_->StopMusic(0.5f);
    // The player reports no music as soon as the stop is asked for; the source is checked after
    // its 0.5 s fade.
    EXPECT_FALSE(player_->IsMusicPlaying());
    RunFor(0.5f);
    EXPECT_EQ(Playing(game_), nullptr);
}

TEST_F(MusicPlayerTest, VolumesAndFlagsSurviveARestart) {
    player_->SetMusicVolume(0.3f);
    player_->SetSoundVolume(1.7f);  // clamped
    player_->SetMusicOn(false);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGMVol"), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVol"), 1.0f);
    // The flags are stored the other way round: music switched off is saved as mute 1, and sound
    // left on as mute 0.
    EXPECT_EQ(PlayerPrefs::GetInt("BGMMute"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SFXMute"), 0);

    engine::Application::SimulateQuit();  // the engine writes the preferences when the game quits
    // Dropping the preferences held in memory and resetting the engine makes the next player
    // depend on what SimulateQuit wrote. From here on the test uses the player it fetches anew.
    PlayerPrefs::ResetForTests();
    engine::Engine::Reset();

    MusicPlayer* again = MusicPlayer::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(again->soundVolume(), 1.0f);
    EXPECT_FALSE(again->IsMusicOn());
    EXPECT_TRUE(again->IsSoundOn());
    again->PlayMusic(game_, MusicTransition::None);
    // Music being off reaches the source as its mute flag, which brings the audible volume to 0
    // although the music volume is 0.3. The fresh player uses source 0 first.
    EXPECT_TRUE(again->musicSource(0)->mute());
    EXPECT_FLOAT_EQ(again->musicSource(0)->audibleVolume(), 0.0f);

    again->SetMasterMute(true);
    EXPECT_TRUE(again->IsMasterMuted());
    // The master mute covers the effects too, so the saved flag goes from 0 to 1.
    EXPECT_EQ(PlayerPrefs::GetInt("SFXMute"), 1);
}

TEST_F(MusicPlayerTest, EffectsPlayOnceNTimesOrUntilStoppedWithTheirCallbacks) {
    std::vector<std::string> calls;
    // The callbacks write down their names, so `calls` shows both which effects completed and in
    // what order.
    AudioSource* once = player_->PlaySound("FX_Plop", 1, [&] { calls.push_back("once"); });
    AudioSource* thrice = player_->PlaySound(plop_, 3, [&] { calls.push_back("thrice"); });
    // Single instance: the clip already plays, so the first effect playing it answers.
    EXPECT_EQ(player_->PlaySound(
                  plop_, 1, [&] { calls.push_back("never"); }, true),
              once);
    // A count of -1 repeats the clip until StopSound.
    AudioSource* loop = player_->PlaySound(plop_, -1, [&] { calls.push_back("loop"); });
    // The single-instance request above started nothing, so three effects play and its "never"
    // must not turn up in `calls`.
    EXPECT_EQ(player_->playingSounds().size(), 3u);

    RunFor(0.25f);
    EXPECT_THAT(calls, ElementsAre("once"));
    // Three passes of the 0.25 s clip end at 0.75 s, which is reached here.
    RunFor(0.5f);
    EXPECT_THAT(calls, ElementsAre("once", "thrice"));
    EXPECT_FALSE(thrice->isPlaying());
    RunFor(1.0f);
    EXPECT_TRUE(loop->isPlaying());
    player_->StopSound(loop);
    RunFor(0.25f);
    EXPECT_THAT(calls, ElementsAre("once", "thrice"));  // a stopped effect does not complete

    // Sources are reused once free.
    const size_t sources = player_->transform()->childCount();
    // The earlier effects have ended or been stopped, so a free source takes this one and no child
    // object is added.
    player_->PlaySound(plop_);
    EXPECT_EQ(player_->transform()->childCount(), sources);

    EXPECT_EQ(player_->PlaySound("FX_Missing"), nullptr);
    ExpectLog("the playlist has no clip 'FX_Missing'", engine::LogType::Warning);
    // Zero is neither a number of plays nor the endless -1, so it is refused with null and a
    // warning.
    EXPECT_EQ(player_->PlaySound(plop_, 0), nullptr);
    ExpectLog("cannot play 'FX_Plop' 0 times", engine::LogType::Warning);
}

TEST_F(MusicPlayerTest, PlaylistLoadsByPathAndAMissingOneKeepsTheCurrentList) {
    // The second clip gives no length and so gets the default silent length.
    WriteAsset("Playlist.json", R"({"clips": [{"name": "Sunny Acre", "length": 30}, {"name": "FX_Plop"}]})");
    // The path is given without the .json ending of the asset written above.
    ASSERT_TRUE(player_->LoadPlaylist("Playlist"));
    ASSERT_EQ(player_->playlist().size(), 2u);
    EXPECT_FLOAT_EQ(player_->GetClipFromPlaylist("Sunny Acre")->length(), 30.0f);
    EXPECT_FLOAT_EQ(player_->GetClipFromPlaylist("FX_Plop")->length(), AudioClip::DefaultSilentSeconds());
    // Loading replaces the clips from SetUp instead of adding to them.
    EXPECT_EQ(player_->GetClipFromPlaylist("GameMusic"), nullptr);

    EXPECT_FALSE(player_->LoadPlaylist("Nowhere"));
    ExpectLog("there is no playlist at 'Nowhere'", engine::LogType::Warning);
    EXPECT_EQ(player_->playlist().size(), 2u);
    player_->ClearPlaylist();
    EXPECT_TRUE(player_->playlist().empty());
}

}  // namespace
