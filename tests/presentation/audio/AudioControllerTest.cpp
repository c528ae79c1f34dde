/*
 * Drives AudioController through simulated time and checks the sounds, stored settings and scene
 * changes that result. The fixture loads the playlist into the shared MusicPlayer; a test then
 * creates the tutorial node and the controller, lets Step run Start, and advances the clock with
 * RunFor. The tutorial node comes before that first step because its condition decides whether the
 * main music starts by itself. Expectations sit shortly before and after a deadline, so clip
 * lengths and fade times are part of what is checked. The scene tests at the end reuse the fixture
 * with a menu and a game scene built from the same options object.
 */
#include "presentation/audio/AudioController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "presentation/audio/ButtonWithSound.h"
#include "presentation/audio/MusicController.h"
#include "presentation/audio/PanelOptions.h"
#include "presentation/audio/SceneOptions.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/NotCondition.h"
#include "progression/tutorial/TrueCondition.h"

namespace {

using engine::PlayerPrefs;
using engine::audio::AudioSource;
using engine::audio::MusicPlayer;
using TesseraFramework::AudioController;
using TesseraFramework::MusicController;
using TesseraFramework::MusicKeys;

class AudioControllerTest : public engine::testing::EngineTest {
protected:
    // Only the playlist is prepared here; the controller is left to the test, which must first
    // choose the tutorial state.
    void SetUp() override {
        EngineTest::SetUp();
        package = MusicPlayer::Instance();
        // Clips are found by name in this playlist. A fatal failure in SetUp makes gtest skip the
        // test body, so no later check runs against missing clips.
        ASSERT_TRUE(package->LoadPlaylist("Playlist"));
    }

    // The tutorial's "TutorialFinished" node, as the game scene has it.
    static void Tutorial(bool finished) {
        auto* go = engine::GameObject::Create("TutorialFinished");
        // Kept inactive until Id and condition are set, so nothing that runs on activation meets a
        // half-wired node.
        go->SetActive(false);
        auto* done = go->AddComponent<TesseraFramework::Tutorial::TrueCondition>();
        TesseraFramework::Tutorial::Conditional* inner = done;
        // The unfinished state is the same true condition wrapped in a negation: with finished
        // false the node evaluates NOT true, which is false.
        if (!finished) {
            auto* notDone = go->AddComponent<TesseraFramework::Tutorial::NotCondition>();
            notDone->condition = done;
            inner = notDone;
        }
        auto* named = go->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        named->condition = inner;
        go->SetActive(true);
    }

    // Puts both controllers on one object, the music one first, and runs a frame so that Start has
    // already happened when the caller gets the pointer. Calling it fills the music and controller
    // fields.
    AudioController* MakeController(bool tutorialFinished) {
        Tutorial(tutorialFinished);
        auto* go = engine::GameObject::Create("AudioController");
        music = go->AddComponent<MusicController>();
        controller = go->AddComponent<AudioController>();
        Step();  // Start
        return controller;
    }

    const std::shared_ptr<engine::audio::AudioClip>& Current() const { return package->currentMusic(); }
    // The music source playing the playlist clip of that name, null when none does.
    AudioSource* MusicOn(const std::string& name) const {
        // The player has two music sources so that one can fade out while the other fades in. A
        // source that still holds the clip but has stopped does not count.
        for (int i = 0; i < 2; ++i) {
            AudioSource* s = package->musicSource(i);
            if (s->isPlaying() && s->clip() && s->clip()->name() == name) return s;
        }
        return nullptr;
    }

    // Plain pointers to objects the engine keeps; the fixture deletes none of them. The two
    // controllers stay null until a test creates them.
    MusicPlayer* package = nullptr;
    MusicController* music = nullptr;
    AudioController* controller = nullptr;
};

TEST_F(AudioControllerTest, WithTheTutorialFinishedTheMainMusicFadesIn) {
    MakeController(true);
    EXPECT_EQ(AudioController::instance(), controller);
    EXPECT_EQ(controller->musicController.get(), music);
    EXPECT_EQ(controller->audioManager.get(), package);
    ASSERT_NE(MusicOn("Sunny Acre"), nullptr);
    // Half volume after 0.25 s means a linear fade of 0.5 s. The volume rises by 2 per second, so
    // the tolerance of 0.05 allows 0.025 s of frame rounding.
    RunFor(0.25f);
    EXPECT_NEAR(MusicOn("Sunny Acre")->volume(), 0.5f, 0.05f);
    // 0.25 + 0.3 = 0.55 s, just past the end of the fade, where the volume must be exactly full.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(MusicOn("Sunny Acre")->volume(), 1.0f);
}

TEST_F(AudioControllerTest, InTheTutorialNoMusicStartsUntilAWindowChangesIt) {
    MakeController(false);
    RunFor(1.0f);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(MusicOn("Sunny Acre"), nullptr);

    controller->ChangeMusic("StoreMusic", AudioController::Transition::LinearFade, 0.5f);
    RunFor(0.6f);
    ASSERT_NE(MusicOn("StoreMusic"), nullptr);
    EXPECT_FLOAT_EQ(MusicOn("StoreMusic")->volume(), 1.0f);

    // Closing the window: the old music is out after half the time, the main one full after all of it.
    controller->ReturnToMainMusic();
    // The current music names the target as soon as the change is asked for, while the old clip is
    // still fading out on its source.
    EXPECT_EQ(Current()->name(), "Sunny Acre");
    RunFor(0.3f);
    EXPECT_EQ(MusicOn("StoreMusic"), nullptr);
    RunFor(0.3f);
    ASSERT_NE(MusicOn("Sunny Acre"), nullptr);
    EXPECT_FLOAT_EQ(MusicOn("Sunny Acre")->volume(), 1.0f);

    controller->ChangeMusic("NoSuchMusic", AudioController::Transition::CrossFade, 1.0f);
    EXPECT_EQ(Current()->name(), "Sunny Acre") << "a missing clip changes nothing";
    controller->StopMusic();
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(AudioControllerTest, OneShotsCallBackWhenTheyEndAndRepeatsPlayAsOneEffect) {
    MakeController(true);
    int done = 0;
    // The same clip twice takes two sources, and only the first call carries a callback, so the
    // count ends at 1 and not 2.
    controller->PlayOneShotSoundEffect("FX_Plop", [&done] { ++done; });
    controller->PlayOneShotSoundEffect("FX_Plop");
    EXPECT_EQ(package->playingSounds().size(), 2u);
    RunFor(0.3f);
    EXPECT_EQ(done, 0);
    RunFor(0.1f);  // FX_Plop is 0.35 s long
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(package->playingSounds().empty());

    controller->PlayRepeatSoundEffect("button", 3);
    controller->PlayRepeatSoundEffect("button", 3);  // already playing: the same effect
    EXPECT_EQ(package->playingSounds().size(), 1u);
    // Three plays of 0.2 s last 0.6 s: at 0.55 s the effect still sounds, at 0.65 s it is gone.
    // Had the second request queued its own repeats, it would still be playing then.
    RunFor(0.55f);
    EXPECT_EQ(package->playingSounds().size(), 1u);
    RunFor(0.1f);  // three times 0.2 s
    EXPECT_TRUE(package->playingSounds().empty());
}

TEST_F(AudioControllerTest, EveryLoopingEffectEndsAfterItsOwnDuration) {
    MakeController(true);
    controller->PlayLoopSoundEffect("FX_Coins", 3.0f);
    // loopSource holds just the latest loop, so the first source has to be remembered before the
    // second call replaces it.
    AudioSource* coins = controller->loopSource.get();
    controller->PlayLoopSoundEffect("FX_Plop", 1.0f);
    AudioSource* plop = controller->loopSource.get();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(coins, plop);
    // At 1.1 s the 1 s loop is over and the 3 s loop is not; the next 2 s bring the clock to 3.1
    // s, past the longer one.
    RunFor(1.1f);
    EXPECT_FALSE(plop->isPlaying());
    EXPECT_TRUE(coins->isPlaying()) << "the later loop's stop leaves the earlier one alone";
    RunFor(2.0f);
    EXPECT_FALSE(coins->isPlaying()) << "the earlier loop ends on its own time too";
    EXPECT_TRUE(package->playingSounds().empty());

    // Stopped early, a loop's source may carry another sound when its time comes: that one plays on.
    controller->PlayLoopSoundEffect("FX_Coins", 1.0f);
    controller->StopLoopingSoundEffect();
    controller->PlayOneShotSoundEffect("FX_LevelUp");
    // Runs past the 1 s at which the stopped loop would have ended. The one sound left is the
    // level-up effect, which that old deadline must not cut off.
    RunFor(1.2f);
    EXPECT_EQ(package->playingSounds().size(), 1u);
    controller->StopAllSFX();
    EXPECT_TRUE(package->playingSounds().empty());
}

TEST_F(AudioControllerTest, VolumesAndFlagsAreThePackagesStoredOnes) {
    MakeController(true);
    controller->SetMusicVolume(0.3f);
    controller->SetSoundVolume(0.6f);
    controller->ToggleMusic(false);
    // The default of -1 tells a key that was never written from a stored 0. The mute key holds the
    // opposite of the toggle's argument: music off is stored as 1.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGMVol", -1), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVol", -1), 0.6f);
    EXPECT_EQ(PlayerPrefs::GetInt("BGMMute", -1), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SFXMute")) << "written only when changed";
    EXPECT_FALSE(controller->IsMusicOn());
    EXPECT_TRUE(controller->IsSoundOn());
    controller->ToggleSound(false);
    EXPECT_EQ(PlayerPrefs::GetInt("SFXMute", -1), 1);
    // The argument has the opposite sense to ToggleMusic and ToggleSound: false leaves both
    // channels on, overriding the two earlier mutes, and true turns both off.
    controller->ToggleMaster(false);
    EXPECT_TRUE(controller->IsMusicOn());
    EXPECT_TRUE(controller->IsSoundOn());
    controller->ToggleMaster(true);
    EXPECT_FALSE(controller->IsMusicOn());
    EXPECT_FALSE(controller->IsSoundOn());
    EXPECT_EQ(controller->GetAudioClipByName("GameMusic")->name(), "GameMusic");
    EXPECT_EQ(controller->GetAudioClipByName("nope"), nullptr);
}

TEST_F(AudioControllerTest, SnapshotsSwitchWhichMusicTrackIsHeard) {
    auto mixer = engine::Resources::Load<engine::audio::AudioMixer>("Audio/NimboMixer");
    ASSERT_NE(mixer, nullptr);
    auto* go = engine::GameObject::Create("Music");
    go->SetActive(false);
    music = go->AddComponent<MusicController>();
    // One name ties a track together: the clip, the mixer group, the snapshot and the level read
    // back later all use the text of the MusicID.
    for (auto id : {MusicKeys::MusicID::Music1, MusicKeys::MusicID::Music2}) {
        const std::string name = MusicKeys::ToString(id);
        music->musicTracks.push_back({id, engine::audio::AudioClip::CreateSilent(name, 10),
                                      mixer->FindGroup(name), mixer->FindSnapshot(name)});
    }
    controller = go->AddComponent<AudioController>();
    Tutorial(false);
    go->SetActive(true);
    Step();
    // Both tracks loop from the start on child objects of their own; a snapshot changes their
    // levels and does not start or stop them.
    for (const char* child : {"Music1AudioSource", "Music2AudioSource"}) {
        auto* t = go->transform()->Find(child);
        ASSERT_NE(t, nullptr) << child;
        auto* source = t->gameObject()->GetComponent<AudioSource>();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_TRUE(source->loop());
    }

    controller->ChangeMusicSnapShot(MusicKeys::MusicID::Music2);
    RunFor(0.25f);
    float level = 0;
    mixer->GetFloat("Music1", level);
    // Halfway through a 0.5 s transition from 0 to -80 dB, the track being left stands at -40 dB.
    EXPECT_NEAR(level, -40.0f, 2.0f);
    RunFor(0.3f);
    mixer->GetFloat("Music2", level);
    EXPECT_FLOAT_EQ(level, 0.0f);
    mixer->GetFloat("Music1", level);
    EXPECT_FLOAT_EQ(level, -80.0f);

    // Removes Music2, the last track added, so the same request that worked above now finds no
    // entry and throws.
    music->musicTracks.pop_back();
    EXPECT_THROW(controller->ChangeMusicSnapShot(MusicKeys::MusicID::Music2), engine::ArgumentException);
}

TEST_F(AudioControllerTest, AButtonWithSoundPlaysItsClipOnEveryClick) {
    MakeController(false);
    auto* go = engine::GameObject::Create("ShopButton");
    auto* button = go->AddComponent<engine::ui::Button>();
    go->AddComponent<ButtonWithSound>();
    // Without a Button beside it the component must get through its first frame and simply keep a
    // null reference.
    auto* bare = engine::GameObject::Create("Label")->AddComponent<ButtonWithSound>();  // no button
    Step();
    EXPECT_EQ(bare->myButton.get(), nullptr);
    for (int i = 0; i < 2; ++i) {
        button->onClick.Invoke();
        auto playing = package->playingSounds();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0]->clip()->name(), "FX_Plop");
        // Lets the 0.35 s clip run out, so the second click again finds exactly one sound playing.
        RunFor(0.4f);
    }
}

// ---- scene options of a menu and game pair ----

class SceneOptionsTest : public AudioControllerTest {
protected:
    // Static and without captures, so both scene registrations can call it when their scene loads.
    static void BuildOptions() {
        auto* go = engine::GameObject::Create("SceneOptions");
        go->SetActive(false);
        auto* panel = go->AddComponent<PanelOptions>();
        panel->mainMenu = engine::GameObject::Create("MainMenu", go->transform());
        panel->pauseMenu = engine::GameObject::Create("PauseMenu", go->transform());
        panel->overlay = engine::GameObject::Create("Overlay", go->transform());
        auto fade = std::make_shared<engine::anim::AnimatorController>("BlackScreen");
        fade->AddParameter("toTransparent", engine::anim::AnimatorControllerParameterType::Trigger);
        fade->AddParameter("toOpaque", engine::anim::AnimatorControllerParameterType::Trigger);
        // The state's 0.75 s is the time the scene change waits for; its name must match
        // fadeToTransparentAnimationClip below.
        fade->AddState("FadeToTransparent", 0.75f);
        auto* black = engine::GameObject::Create("BlackScreen", go->transform());
        auto* animator = black->AddComponent<engine::anim::Animator>();
        animator->SetController(fade);
        auto* options = go->AddComponent<SceneOptions>();
        options->blackscreenAnimator = animator;
        options->fadeToTransparentAnimationClip = "FadeToTransparent";
        go->SetActive(true);
    }
};

TEST_F(SceneOptionsTest, TheMenuEmptiesThePlaylistAndStartingTheGameLoadsItsScene) {
    engine::SceneManager::Register("Menu", 1, [] { BuildOptions(); });
    engine::SceneManager::Register("GamePair", 2, [] { BuildOptions(); });
    engine::SceneManager::LoadScene("Menu");
    RunFrames(2);
    auto* options = engine::FindObjectOfType<SceneOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsInMainMenu());
    // SetUp had filled the playlist, so an empty one shows that the menu scene cleared it.
    EXPECT_TRUE(package->playlist().empty());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->name(), "MenuMusic");
    EXPECT_TRUE(options->blackscreenAnimator->IsTriggerSet("toTransparent"));

    options->StartGame(true);
    EXPECT_EQ(Current()->name(), "GameMusic");
    EXPECT_EQ(package->playingSounds().size(), 1u);  // the click
    EXPECT_FALSE(options->panelOptions->mainMenu->activeSelf());
    EXPECT_TRUE(options->blackscreenAnimator->IsTriggerSet("toOpaque"));
    // 0.7 s is short of the 0.75 s fade, so the menu scene is still active; 0.9 s is past it.
    RunFor(0.7f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1) << "the fade has not ended";
    RunFor(0.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
    RunFrames(2);
    EXPECT_NE(package->GetClipFromPlaylist("Sunny Acre"), nullptr) << "the game scene loads the playlist";
    // Looks the options up again, because the earlier pointer belongs to the menu scene that has
    // been replaced.
    EXPECT_THROW(engine::FindObjectOfType<SceneOptions>()->PlaySoundInPlaylist(99),
                 engine::ArgumentOutOfRangeException);
}

}  // namespace
