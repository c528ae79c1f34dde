/*
 * Drives the audio facade end to end: levels stored in PlayerPrefs, the mixer tracks they set, the
 * pooled voices and adaptive layers, the clip collections, and the slider that edits a level. A
 * test stores its levels first and then calls BuildRig, because the facade takes its starting
 * levels from the store. Sounds are then started through the facade and checked on the engine's
 * own voices and sources, with an id of 0 meaning that nothing was played. The slider tests also
 * need BuildSlider after BuildRig, as the control reaches the facade through the hub.
 */
#include "presentation/audio/ToolAudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/AudioSliderControl.h"
#include "presentation/hub/Nimbo.h"
#include "tests/presentation/audio/AudioTestRig.h"

namespace {

using engine::PlayerPrefs;

class ToolAudioManagerTest : public AudioRigTest {
protected:
    // The one voice playing, or null.
    const Corvane::AudioManagement::AudioPoolItem* Playing() const {
        // Gives the first playing voice in list order, so a test has to stop one sound and let
        // frames pass before it looks at the next. The pointer leads into the engine's list, so
        // tests ask again after each change.
        for (const auto& v : engine_->voices())
            if (v.Playing) return &v;
        return nullptr;
    }
};

TEST_F(ToolAudioManagerTest, StartSetsBothTracksFromTheStoredLevels) {
    struct Case {
        const char* music;  // null: nothing stored
        const char* sfx;
        float musicDb, sfxDb;
    } cases[] = {{nullptr, nullptr, 0.0f, 0.0f}, {"0.5", "0.25", -40.0f, -60.0f}, {"0", "1", -80.0f, 0.0f}};
    for (const Case& c : cases) {
        // Each case needs a fresh run and an emptied store, or the levels of the case before it
        // would still be found.
        SimulateRestart();
        PlayerPrefs::DeleteAll();
        // The key is written only when the case has a value, which keeps "nothing stored" (0 dB)
        // apart from a stored 0 (−80 dB).
        if (c.music) PlayerPrefs::SetFloat("MUSIC", std::stof(c.music));
        if (c.sfx) PlayerPrefs::SetFloat("SFX", std::stof(c.sfx));
        BuildRig();
        EXPECT_FLOAT_EQ(Track("MUSIC"), c.musicDb) << (c.music ? c.music : "none");
        EXPECT_FLOAT_EQ(Track("SFX"), c.sfxDb) << (c.sfx ? c.sfx : "none");
        EXPECT_FLOAT_EQ(facade->GetVolumeForTrack(ACollectionGroup::MUSIC), c.musicDb);
        EXPECT_FLOAT_EQ(facade->GetVolumeLevelForTrack(ACollectionGroup::MUSIC),
                        c.music ? std::stof(c.music) : 1.0f);
    }
}

TEST_F(ToolAudioManagerTest, InitWithoutAnEngineDoesNothingAndASecondInitChangesNothing) {
    // With false the rig leaves the facade uninitialised, so that the test decides when Init runs
    // and with which engine.
    BuildRig(false);
    facade->_aManager = nullptr;
    // An Init without an engine must not use up the one effective Init: the call further down,
    // with the engine in place, still has to start it.
    facade->Init();
    EXPECT_FALSE(engine_->IsInitialized());
    EXPECT_EQ(facade->PlayMusic("GameMusic", 0), 0u);

    facade->_aManager = engine_;
    facade->Init();
    EXPECT_TRUE(engine_->IsInitialized());
    // A level that differs from the starting one makes a repeated setup visible; an Init that
    // applied the stored levels again would overwrite the −30.
    facade->SetVolumeLevelForTrack(ACollectionGroup::SFX, -30.0f, 0.0f);
    facade->Init();
    EXPECT_FLOAT_EQ(Track("SFX"), -30.0f) << "the second Init leaves the levels alone";
    EXPECT_EQ(hub->transform()->childCount(), 16);
}

TEST_F(ToolAudioManagerTest, CollectionSoundsTakeTheirLevelFromTheCollectionAndTheStoredSfx) {
    PlayerPrefs::SetFloat("SFX", 0.5f);
    BuildRig();
    // Moving the hub off the origin lets the voice's x of 3 show that the sound is placed at the
    // hub.
    hub->transform()->SetPosition({3, 4, 0});

    facade->PlaySoundFromCollection(ACollectionType::Tabbies);  // random clip: 0.5 × 0.8
    ASSERT_NE(Playing(), nullptr);
    EXPECT_FLOAT_EQ(Playing()->audioSource->volume(), 0.4f);
    EXPECT_FLOAT_EQ(Playing()->audioSource->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(Playing()->transform->position().x, 3.0f);
    EXPECT_EQ(Playing()->audioSource->outputAudioMixerGroup()->name(), "SFX");
    // A fade of 0 and two frames clear this voice, otherwise Playing() could return it again for
    // the next sound.
    engine_->StopSound(Playing()->ID, 0);
    RunFrames(2);

    // The stored SFX level of 0.5 is not applied on this path, so the volume is 0.8 and not 0.4.
    facade->PlaySoundFromCollection(ACollectionType::Tabbies, "FX_Tabby2");  // by name: the collection's own
    ASSERT_NE(Playing(), nullptr);
    EXPECT_FLOAT_EQ(Playing()->audioSource->volume(), 0.8f);
    EXPECT_EQ(Playing()->audioSource->clip()->name(), "FX_Tabby2");
    engine_->StopSound(Playing()->ID, 0);
    RunFrames(2);

    // The looped path does apply the stored 0.5, whereas PlaySFXByName below plays from the same
    // collection at 1.0.
    const uint64_t loop = facade->PlayLoopedSoundFromCollection(ACollectionType::SFX, "FX_Plop");
    ASSERT_NE(loop, 0u);
    EXPECT_FLOAT_EQ(Playing()->audioSource->volume(), 0.5f);
    EXPECT_TRUE(Playing()->audioSource->loop());
    facade->StopLoopedSound(loop, 0.2f);
    // 0.3 s outlasts the 0.2 s fade, so the voice must be free by then.
    RunFor(0.3f);
    EXPECT_EQ(Playing(), nullptr);

    const uint64_t effect = facade->PlaySFXByName(ACollectionType::SFX, "button", 5.0f);
    ASSERT_NE(effect, 0u);
    EXPECT_FLOAT_EQ(Playing()->audioSource->volume(), 1.0f);
    // A blend of 0 means the effect is heard without position, unlike the collection sound above
    // with its blend of 1.
    EXPECT_FLOAT_EQ(Playing()->audioSource->spatialBlend(), 0.0f);
    EXPECT_FLOAT_EQ(Playing()->audioSource->time(), 0.0f) << "the start time changes nothing";
}

TEST_F(ToolAudioManagerTest, MissingCollectionsAndNamesPlayNothing) {
    BuildRig();
    // Removing the entry makes the lookup itself fail. The two PlaySoundFromCollection calls
    // return nothing to compare, so the check that no voice is playing covers them.
    collections->_audioCollection.erase(ACollectionType::Tabbies);
    facade->PlaySoundFromCollection(ACollectionType::Tabbies);
    facade->PlaySoundFromCollection(ACollectionType::Tabbies, "FX_Tabby1");
    EXPECT_EQ(facade->PlayLoopedSound(ACollectionType::Tabbies), 0u);
    EXPECT_EQ(facade->PlayLoopedSoundFromCollection(ACollectionType::Tabbies, "x"), 0u);
    EXPECT_EQ(facade->PlaySFXByName(ACollectionType::Tabbies, "x", 0), 0u);
    EXPECT_EQ(facade->PlaySFX("NoSuchSound", 0), 0u);
    EXPECT_EQ(facade->PlayMusic("NoSuchMusic", 0), 0u);
    EXPECT_EQ(facade->PlayAdaptiveSound("NoSuchMusic", 0, true, 0), 0u);
    EXPECT_EQ(facade->PlayAudioClip(nullptr), 0u);
    EXPECT_EQ(Playing(), nullptr);
    const uint64_t sfx = facade->PlaySFX("Sunny Acre", 0);  // any clip of the music collection
    ASSERT_NE(sfx, 0u);
    EXPECT_FLOAT_EQ(Playing()->audioSource->volume(), 0.6f);
}

TEST_F(ToolAudioManagerTest, MusicAndLayersGoThroughTheMusicTrack) {
    PlayerPrefs::SetFloat("MUSIC", 0.7f);
    BuildRig();
    // Started 4 s into the clip and run for 1 s, the music should stand at 5 s; the tolerance of
    // 0.05 absorbs the frame steps.
    const uint64_t id = facade->PlayMusic("GameMusic", 4.0f);
    ASSERT_NE(id, 0u);
    RunFor(1.0f);
    EXPECT_NEAR(facade->GetCurrentTimeForMusic(id), 5.0f, 0.05f);
    facade->StopMusic();

    const uint64_t layer = facade->PlayAdaptiveSound("MenuMusic", 1.0f, true, 0);
    ASSERT_NE(layer, 0u);
    // The layer's source carries the stored MUSIC level of 0.7 itself.
    EXPECT_FLOAT_EQ(engine_->layerSources()[0].audioSource->volume(), 0.7f);
    // The second layer gets the first one's current time and its id, so by the stop below both
    // layers have been involved and both must end.
    const uint64_t next =
        facade->PlayAdaptiveSound("StoreMusic", facade->GetCurrentTimeForAdaptiveAudio(layer), true, layer);
    ASSERT_NE(next, 0u);
    // The facade's layer stop reaches the layer: its source stops and is free again.
    facade->StopAdaptiveSound(next, 0.0f);
    RunFor(2.0f);
    EXPECT_EQ(engine_->activeLayerCount(), 0u);
    for (const auto& l : engine_->layerSources()) EXPECT_FALSE(l.Playing);

    // The store changes after the rig was built and no Init follows, so the refusal shows that the
    // level is read again at the call.
    PlayerPrefs::SetFloat("MUSIC", 0.0f);
    EXPECT_EQ(facade->PlayAdaptiveSound("MenuMusic", 0, true, 0), 0u) << "a stored MUSIC of 0 refuses layers";
}

TEST(BaseAudioCollectionTest, ClipsByIndexRandomAndName) {
    // An empty collection answers every kind of lookup with null instead of reaching into the
    // empty list.
    BaseAudioCollection c;
    EXPECT_EQ(c.audioClip(), nullptr);
    EXPECT_EQ(c.clipByName("a"), nullptr);
    EXPECT_EQ(c[0], nullptr);
    auto a1 = engine::audio::AudioClip::CreateSilent("a", 1),
         b = engine::audio::AudioClip::CreateSilent("b", 1),
         a2 = engine::audio::AudioClip::CreateSilent("a", 2);
    // The two clips named "a" differ in length and neither comes first, so the clip returned tells
    // a match on the later one (index 2) from the earlier one (index 1) and from the fallback to
    // index 0.
    c.audioClips = {b, a1, a2};
    EXPECT_EQ(c.clipByName("a"), a2) << "the later of two equal names";
    EXPECT_EQ(c.clipByName("zzz"), b) << "no match gives the first clip";
    EXPECT_EQ(c.clipByName(""), nullptr);
    EXPECT_EQ(c[2], a2);
    // Valid indices run from 0 to 2 here; one past the end and a negative index both give null.
    EXPECT_EQ(c[3], nullptr);
    EXPECT_EQ(c[-1], nullptr);
    // The fixed seed makes the 60 draws repeatable. The loop asks only that each index turns up at
    // least once, not that the draws are even.
    engine::Random::InitState(7);
    bool seen[3] = {};
    for (int i = 0; i < 60; ++i) {
        auto clip = c.audioClip();
        // Clips are compared by pointer, because two of them share a name.
        for (int k = 0; k < 3; ++k) seen[k] |= clip == c.audioClips[static_cast<size_t>(k)];
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

class CollectionAssetTest : public engine::testing::EngineTest {};

TEST_F(CollectionAssetTest, ShippedCollectionsLoadAndADamagedOneIsRefused) {
    auto sfx = engine::Resources::Load<AudioCollection>("Audio/Collections/SFX");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->audioGroup, ACollectionGroup::SFX);
    EXPECT_EQ(sfx->clipByName("FX_Plop")->name(), "FX_Plop");
    EXPECT_FLOAT_EQ(sfx->clipByName("FX_Plop")->length(), 0.35f);
    auto musicAsset = engine::Resources::Load<MusicCollection>("Audio/Collections/Music");
    ASSERT_NE(musicAsset, nullptr);
    for (const char* name : {"Sunny Acre", "GameMusic", "MenuMusic"})
        EXPECT_NE(musicAsset->GetMusicByName(name), nullptr) << name;
    EXPECT_EQ(musicAsset->GetMusicByName("nope"), nullptr);

    nlohmann::ordered_json bad = {{"audioGroup", 7}};
    // A group number outside the known ones and a value of the wrong JSON type must both surface
    // as the engine's ArgumentException, so a caller has one type to catch.
    EXPECT_THROW(AudioCollection::FromJson(bad), engine::ArgumentException);
    nlohmann::ordered_json wrongKind = {{"volume", "loud"}};
    EXPECT_THROW(AudioCollection::FromJson(wrongKind), engine::ArgumentException);
}

// ---- the volume slider ----

class AudioSliderControlTest : public AudioRigTest {
protected:
    // Call it after BuildRig, since it uses the rig's hub and facade. The object stays inactive
    // until channel, image and sprites are set, so the control does not wake with its fields
    // empty.
    void BuildSlider(ACollectionGroup channel) {
        auto* go = engine::GameObject::Create("MusicSlider");
        go->SetActive(false);
        engine::ui::RectTransform::Ensure(go);
        slider = go->AddComponent<engine::ui::Slider>();
        auto* icon = engine::GameObject::Create("Icon", go->transform());
        engine::ui::RectTransform::Ensure(icon);
        image = icon->AddComponent<engine::ui::Image>();
        // The slider reaches the facade through the scene's hub.
        if (hub->GetComponent<Nimbo>() == nullptr) hub->AddComponent<Nimbo>()->audioManager = facade;
        control = go->AddComponent<AudioSliderControl>();
        control->_audioChannel = channel;
        control->statusImage = image;
        control->onSprite = engine::Sprite::Placeholder("SoundOn");
        control->offSprite = engine::Sprite::Placeholder("SoundOff");
        go->SetActive(true);
        Step();  // the control starts before its first update
    }
    // The pointer-up event is what makes the control store its level; SetValue alone moves only
    // the mixer track and the icon.
    void Release() {
        engine::ui::PointerEventData up;
        slider->OnPointerUp(up);
    }

    // These stay null until BuildSlider has run.
    engine::ui::Slider* slider = nullptr;
    engine::ui::Image* image = nullptr;
    AudioSliderControl* control = nullptr;
};

TEST_F(AudioSliderControlTest, AStoredLevelKeepsOneMappingAndIsWrittenOnlyOnRelease) {
    PlayerPrefs::SetFloat("MUSIC", 0.5f);
    BuildRig();
    EXPECT_FLOAT_EQ(Track("MUSIC"), -40.0f);
    BuildSlider(ACollectionGroup::MUSIC);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(Track("MUSIC"), -40.0f) << "the same level before and after the slider starts";
    EXPECT_EQ(image->sprite(), control->onSprite);

    slider->SetValue(0.0f);  // dragged to the left
    EXPECT_FLOAT_EQ(Track("MUSIC"), -80.0f);
    EXPECT_EQ(image->sprite(), control->offSprite);
    // The default of −1 lies outside the level range, so a missing key cannot pass for a stored
    // level.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC", -1.0f), 0.5f) << "nothing stored while dragging";
    Release();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Track("SFX"), 0.0f) << "the other channel is untouched";

    // A later start finds the stored 0: silence.
    PlayerPrefs::Save();
    SimulateRestart();
    BuildRig();
    // A stored 0 has to stay distinct from a missing level, which would start the track at 0 dB.
    EXPECT_FLOAT_EQ(Track("MUSIC"), -80.0f);
}

TEST_F(AudioSliderControlTest, WithNothingStoredTheSliderStoresFullLevel) {
    BuildRig();
    BuildSlider(ACollectionGroup::SFX);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Here the control writes the full level at its start, before any release, because the key was
    // missing.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFX", -1.0f), 1.0f);
    ExpectLog("The value: 1");
    EXPECT_FLOAT_EQ(Track("SFX"), 0.0f);
    slider->SetValue(0.25f);
    Release();
    EXPECT_FLOAT_EQ(Track("SFX"), -60.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFX", -1.0f), 0.25f);
    // The slider stores only its own channel's key, and starting the facade stores nothing either.
    EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC"));
}

}  // namespace
