/*
 * Checks how a language is chosen, saved and shown, from the first start to the labels, buttons
 * and dropdown that follow it. The first access to the localisation after a restart decides the
 * language, so tests put saved keys, device locale and settings in place before they touch L(). A
 * later selection saves the language's code, loads its texts and notifies the subscribers, which
 * then refresh themselves. The language table used here holds English at 0, Spanish at 1, Arabic
 * at 2 and Portuguese at 3, and English is the fallback.
 */
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "presentation/localisation/CheckRichFont.h"
#include "presentation/localisation/LanguageButton.h"
#include "presentation/localisation/LanguageDetect.h"
#include "presentation/localisation/LanguageDropdown.h"
#include "presentation/localisation/LoadingTipsController.h"
#include "presentation/localisation/LocalizeNimboRichLabel.h"
#include "presentation/localisation/LocalizedRichLabel.h"
#include "presentation/localisation/LocalizedText.h"
#include "presentation/localisation/TextEffectComponents.h"
#include "tests/presentation/localisation/LocalisationFixture.h"

namespace loc_test {
namespace {

using engine::PlayerPrefs;
using engine::TextAnchor;

using LanguageSelectionTest = LocalisationTest;

// The order is saved code, then device language, then fallback. A saved code missing from the
// table counts as not saved: "xx" with es-MX gives Spanish, index 1.
TEST_F(LanguageSelectionTest, FirstStartChoosesSavedThenDetectedThenFallback) {
    struct Case {
        const char* saved;   // nullptr: no saved key
        const char* locale;  // device locale
        int expected;
    };
    const Case cases[] = {
        {nullptr, "es-ES", 1},  // detected through the application's resources
        {nullptr, "fr-FR", 0},  // detected code not in the table
        {"ar", "es-ES", 2},     // the saved choice wins
        {"xx", "es-MX", 1},     // saved code gone: detection decides
        {"pt-BR", "en-US", 3},  // either code of a definition
    };
    for (const auto& c : cases) {
        SimulateRestart();
        // Clears the choice saved by the previous case, which would otherwise win over detection.
        PlayerPrefs::DeleteAll();
        if (c.saved) PlayerPrefs::SetString(Localization::preferenceKey, c.saved);
        engine::Settings::Set("device.locale", c.locale);
        // This call makes the choice, so the saved key and the locale have to be set above it.
        ASSERT_NE(L(), nullptr);
        EXPECT_EQ(L()->SelectedLanguage(), c.expected) << (c.saved ? c.saved : "-") << " " << c.locale;
    }
}

TEST_F(LanguageSelectionTest, DetectionAtFirstStartSavesTheCodeAtOnce) {
    engine::Settings::Set("device.locale", "es-ES");
    // Asking for a text is enough to start the detection; no language has been selected
    // explicitly.
    EXPECT_EQ(Localization::Get("GREETING"), "Hola");
    EXPECT_EQ(PlayerPrefs::GetString(Localization::preferenceKey), "es");
    // Flushed at once, not waiting for a pause: the write started by the selection is done.
    ASSERT_TRUE(L()->ChoiceSaved().valid());
    // get() waits for the write to end, so the file read on the next line cannot be ahead of it.
    EXPECT_TRUE(L()->ChoiceSaved().get());
    EXPECT_NE(PrefsOnDisk().find("\"es\""), std::string::npos);

    // The asset's stored selection already being the detected one selects nothing new and
    // saves nothing, yet the texts load.
    SimulateRestart();
    PlayerPrefs::DeleteAll();
    engine::Settings::Set("device.locale", "en-GB");
    EXPECT_EQ(Localization::Get("GREETING"), "Hello");
    // No saved key means that the next start detects again instead of being bound to English.
    EXPECT_FALSE(PlayerPrefs::HasKey(Localization::preferenceKey));
}

TEST_F(LanguageSelectionTest, OlderSavedLanguageIsConvertedAndItsKeysDeleted) {
    struct Case {
        const char* currentLanguage;
        std::string saved;
        int selected;
    };
    // A name with no match in the table, like Klingon, is converted to the fallback's code, and
    // the old keys are deleted all the same.
    const Case cases[] = {{"Spanish", "es", 1}, {"English", "en", 0}, {"Klingon", "en", 0}};
    for (const auto& c : cases) {
        SimulateRestart();
        PlayerPrefs::SetString("currentLanguage", c.currentLanguage);
        PlayerPrefs::SetString("SAVED_LANGUAGE", "1");
        ASSERT_NE(L(), nullptr);
        EXPECT_EQ(PlayerPrefs::GetString(Localization::preferenceKey), c.saved) << c.currentLanguage;
        EXPECT_EQ(L()->SelectedLanguage(), c.selected) << c.currentLanguage;
        EXPECT_FALSE(PlayerPrefs::HasKey("currentLanguage"));
        EXPECT_FALSE(PlayerPrefs::HasKey("SAVED_LANGUAGE"));
    }
    SimulateRestart();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("SAVED_LANGUAGE", "1");
    ASSERT_NE(L(), nullptr);
    // Without currentLanguage there is nothing to convert, so the other old key is left where it
    // is.
    EXPECT_TRUE(PlayerPrefs::HasKey("SAVED_LANGUAGE"));
}

TEST_F(LanguageSelectionTest, SelectByCodeAndByIndex) {
    int changes = 0;
    L()->Localize += [&] { ++changes; };

    L()->SelectLanguage("pt-BR");
    EXPECT_EQ(L()->SelectedLanguage(), 3);
    EXPECT_EQ(PlayerPrefs::GetString(Localization::preferenceKey), "pt");  // the first code is saved
    EXPECT_EQ(Localization::Get("GREETING"), "Olá");                       // from "language_pt,pt-BR"

    L()->SelectLanguage(2);
    EXPECT_EQ(Localization::Get("GREETING"), "مرحبا");
    // Two real changes so far, pt-BR and then Arabic, and one notification for each.
    EXPECT_EQ(changes, 2);

    L()->SelectLanguage(2);     // already selected
    L()->SelectLanguage("xx");  // unknown code
    L()->SelectLanguage(9);     // no such language
    // None of the three calls above notifies or moves the selection. Only the index outside the
    // table leaves a warning.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(L()->SelectedLanguage(), 2);
    ExpectLog("9 is not a supported language.", engine::LogType::Warning);

    L()->SelectLanguage(0);  // the fallback reuses its loaded texts
    // Compares the objects themselves, not their contents: going back to the fallback must not
    // load a second copy.
    EXPECT_EQ(L()->SelectedLanguageObject(), L()->FallbackLanguageObject());
}

TEST_F(LanguageSelectionTest, UnsupportedIndexSelectsTheFallback) {
    // Entries are indices into the language table, so only English and Arabic can be selected in
    // this test.
    settings["supportedLanguages"] = {0, 2};
    WriteSettings();
    L()->SelectLanguage(2);
    // The position in the supported list is 1, while SelectedLanguage would give the table index,
    // 2.
    EXPECT_EQ(L()->SelectedLanguageIndex(), 1);
    L()->SelectLanguage(1);  // not supported
    // Spanish is in the table but not in the supported list, and this falls back to English. An
    // index outside the table, as in the test above, leaves the selection alone.
    EXPECT_EQ(L()->SelectedLanguage(), 0);
    EXPECT_EQ(L()->EnglishLanguageNames(), (std::vector<std::string>{"English", "Arabic"}));
}

TEST_F(LanguageSelectionTest, DeviceLanguageFromSettingsElseEnvironment) {
    engine::Settings::Set("device.locale", "es-MX");
    EXPECT_EQ(Lexicana::LanguageDetect::GetISODevice(), "es-MX");
    EXPECT_EQ(Lexicana::LanguageDetect::GetISODetected(), "es");
    engine::Settings::Set("device.locale", "");
    ::setenv("LC_ALL", "ar_EG.UTF-8", 1);
    // The encoding after the dot is dropped and the underscore becomes a hyphen, so "ar_EG.UTF-8"
    // reads as "ar-EG".
    EXPECT_EQ(Lexicana::LanguageDetect::GetISODevice(), "ar-EG");
    EXPECT_EQ(Lexicana::LanguageDetect::GetISODetected(), "ar");
    ::unsetenv("LC_ALL");
}

// ---- labels ----

TEST_F(LanguageSelectionTest, LabelsRefreshAndMirrorForRightToLeft) {
    auto* left = MakeLabel<Lexicana::LocalizeNimboRichLabel>("GREETING", TextAnchor::UpperLeft);
    auto* centre = MakeLabel<Lexicana::LocalizeNimboRichLabel>("GREETING", TextAnchor::MiddleCenter);
    auto* kept = MakeLabel<Lexicana::LocalizeNimboRichLabel>("GREETING", TextAnchor::LowerLeft);
    kept->SetMaintainTextAlignment(true);
    auto* right = MakeLabel<Lexicana::LocalizeNimboRichLabel>("GREETING", TextAnchor::MiddleRight);
    EXPECT_EQ(left->text->text(), "Hello");
    // A left-to-right language mirrors a label authored on the right to the left, so this one has
    // already changed when it is first shown.
    EXPECT_EQ(right->text->alignment(), TextAnchor::MiddleLeft);  // authored right, mirrored for ltr

    L()->SelectLanguage("ar");
    EXPECT_EQ(left->text->text(), "مرحبا");
    // Only the horizontal half is mirrored: UpperLeft becomes UpperRight, and centred labels stay
    // as they are.
    EXPECT_EQ(left->text->alignment(), TextAnchor::UpperRight);
    EXPECT_EQ(centre->text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(kept->text->alignment(), TextAnchor::LowerLeft);

    L()->SelectLanguage("en");
    EXPECT_EQ(left->text->alignment(), TextAnchor::UpperLeft);

    // A destroyed label is skipped by later changes.
    engine::Object::Destroy(left->gameObject());
    // Gives the destruction a frame to take effect before the next change goes round the
    // subscribers.
    RunFrames(1);
    L()->SelectLanguage("es");
    EXPECT_EQ(centre->text->text(), "Hola");
}

TEST_F(LanguageSelectionTest, FallbackTextsShowInTheFallbackFont) {
    L()->SelectLanguage("es");
    auto* own = MakeLabel<Lexicana::LocalizeNimboRichLabel>("GREETING");
    // This key has no Spanish text, so the English one is shown, and in the fallback's font, which
    // has the glyphs for it.
    auto* fallback = MakeLabel<Lexicana::LocalizeNimboRichLabel>("ONLY_EN");
    fallback->MaterialId = 1;
    // Setting MaterialId alone changes nothing on screen; the refresh applies it.
    fallback->OnLocalize();
    EXPECT_EQ(own->text->font()->name, "Alt SDF");
    EXPECT_EQ(fallback->text->font()->name, "Main SDF");
    ASSERT_NE(fallback->text->material(), nullptr);
    EXPECT_EQ(fallback->text->material()->name, "Main Outline");
}

TEST_F(LanguageSelectionTest, SubscribingTwiceHoldsOnceAndRefreshesEachTime) {
    // A plain object with no engine lifetime behind it, so it has to unsubscribe itself before it
    // goes out of scope.
    struct Counter : Lexicana::ILocalize {
        int calls = 0;
        void OnLocalize() override { ++calls; }
    } counter;
    L()->AddOnLocalizeEvent(&counter);
    L()->AddOnLocalizeEvent(&counter);
    // Each call to subscribe refreshes at once, even the second one for the same object.
    EXPECT_EQ(counter.calls, 2);
    L()->SelectLanguage("es");
    // One change adds one call, 2 to 3. Held twice, the counter would have reached 4.
    EXPECT_EQ(counter.calls, 3);
    L()->RemoveOnLocalizeEvent(&counter);
    L()->SelectLanguage("en");
    EXPECT_EQ(counter.calls, 3);
}

// A label made where a destroyed one lived (the allocator reuses the address at once in an
// optimised build) must get a live subscription of its own, not inherit the dead one.
TEST_F(LanguageSelectionTest, ALabelAtTheAddressOfADestroyedOneStillRefreshes) {
    struct Label : engine::MonoBehaviour, Lexicana::ILocalize {
        int calls = 0;
        void OnLocalize() override { ++calls; }
    };
    // Holds bare addresses that are only compared, never followed, since the labels behind them
    // are destroyed.
    std::set<const void*> seen;
    int reused = 0;
    const char* languages[] = {"es", "en"};
    for (int i = 0; i < 64; ++i) {
        auto* label = engine::GameObject::Create("Label")->AddComponent<Label>();
        reused += seen.count(label) ? 1 : 0;
        seen.insert(label);
        L()->AddOnLocalizeEvent(label);
        ASSERT_EQ(label->calls, 1);
        // The languages alternate, starting with Spanish because English is selected at first.
        // Choosing the current language again would notify nobody.
        L()->SelectLanguage(languages[i % 2]);
        ASSERT_EQ(label->calls, 2) << "label " << i << (reused ? " (an address seen before)" : "");
        engine::Object::Destroy(label->gameObject());
        Step();
    }
    // Recorded, not checked, because whether an address comes round again is up to the allocator.
    RecordProperty("reusedAddresses", reused);
}

TEST_F(LanguageSelectionTest, ParametersFormatTheLabelAndRefreshIt) {
    auto* label = MakeLabel<Lexicana::LocalizedText>("FORMAT");
    label->AddParameter(3);
    label->AddParameter(5);
    EXPECT_EQ(label->text->text(), "3 of 5");
    label->AddParameter(7);
    L()->SelectLanguage("es");
    // The parameters outlive the language change, and the third one, 7, has no place in a text
    // that uses two.
    EXPECT_EQ(label->text->text(), "3 de 5");
}

TEST_F(LanguageSelectionTest, EffectTagsWrapOnceAndBringTheAnimationComponents) {
    auto* label = MakeLabel<Lexicana::LocalizedRichLabel>("GREETING");
    label->waveBool = true;
    label->customTextEffects = {"glow"};
    label->OnLocalize();
    // The custom tag goes outside and the built-in wave tag inside, each closed in reverse order.
    EXPECT_EQ(label->text->text(), "<glow><wave>Hello</wave></glow>");
    EXPECT_NE(label->GetComponent<Lexicana::TextEffectAnimator>(), nullptr);
    EXPECT_NE(label->GetComponent<Lexicana::TextEffectPlayer>(), nullptr);

    label->waveBool = false;
    label->customTextEffects.clear();
    label->OnLocalize();
    EXPECT_EQ(label->text->text(), "Hello");
    // Both components are gone right after the refresh, with no frame in between.
    EXPECT_EQ(label->GetComponent<Lexicana::TextEffectAnimator>(), nullptr);
    EXPECT_EQ(label->GetComponent<Lexicana::TextEffectPlayer>(), nullptr);

    // The label's own text as the base: refreshes never nest the tags.
    label->textApply = false;
    label->shakeBool = true;
    label->text->SetText("Sale!");
    label->OnLocalize();
    L()->SelectLanguage("es");
    label->OnLocalize();
    // Three refreshes have run over "Sale!". The language change must not replace it either,
    // because textApply is off and the label's key is not used.
    EXPECT_EQ(label->text->text(), "<shake>Sale!</shake>");
}

TEST_F(LanguageSelectionTest, MaterialSlotFoundByTheAuthoredMaterialName) {
    auto* label = MakeLabel<Lexicana::LocalizedRichLabel>("GREETING");
    // A separate material that shares nothing but its name with the one in the font's pack, so a
    // match can only come from the name.
    auto outline = std::make_shared<engine::Material>();
    outline->name = "Main Outline";
    label->text->SetMaterial(outline);
    // With -1 no slot is chosen yet, and the refresh looks it up by the material's name, finding
    // slot 1.
    label->MaterialId = -1;
    label->OnLocalize();
    EXPECT_EQ(label->MaterialId, 1);
    EXPECT_EQ(label->text->material()->name, "Main Outline");
    // A slot past the end of a pack shows its first material.
    EXPECT_EQ(L()->FallbackFontMaterial->GetMaterial(2)->name, "Main Default");
}

// ---- controls ----

TEST_F(LanguageSelectionTest, LanguageButtonsSelectAndRedraw) {
    engine::testing::EnsureEventSystem();
    MakeLabel<Lexicana::LocalizedText>("GREETING");  // brings the canvas
    auto makeButton = [&](const char* code, float x) {
        engine::GameObject* go =
            engine::GameObject::Create(std::string("Flag ") + code, canvas_->transform());
        auto* rect = engine::ui::RectTransform::Ensure(go);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition({x, 0});
        go->AddComponent<engine::ui::Image>();
        // Switched off while the component is added, so that its code is set before the button
        // first becomes active and picks its colour.
        go->SetActive(false);
        auto* button = go->AddComponent<Lexicana::LanguageButton>();
        button->language = code;
        go->SetActive(true);
        return button;
    };
    auto* en = makeButton("en", 0);
    // The first button covers x from 0 to 100 and this one 200 to 300, so a click on one cannot
    // land on the other.
    auto* es = makeButton("es", 200);
    EXPECT_EQ(en->flag->color(), en->isActive);
    EXPECT_EQ(es->flag->color(), es->notActive);

    EXPECT_TRUE(engine::testing::Click(es->gameObject()));
    EXPECT_EQ(L()->SelectedLanguage(), 1);
    // The button that was not clicked redraws too, as both follow the language change and not the
    // click.
    EXPECT_EQ(en->flag->color(), en->notActive);
    EXPECT_EQ(es->flag->color(), es->isActive);
}

TEST_F(LanguageSelectionTest, DropdownPositionsGoThroughTheSupportedList) {
    settings["supportedLanguages"] = {0, 2};
    WriteSettings();
    engine::testing::EnsureEventSystem();
    MakeLabel<Lexicana::LocalizedText>("GREETING");
    engine::GameObject* go = engine::GameObject::Create("Languages", canvas_->transform());
    auto* rect = engine::ui::RectTransform::Ensure(go);
    rect->SetSizeDelta({300, 80});
    go->AddComponent<engine::ui::Image>();
    auto* list = go->AddComponent<engine::ui::Dropdown>();
    go->AddComponent<Lexicana::LanguageDropdown>();
    // One option for each supported language, not for each of the table's.
    ASSERT_EQ(list->options().size(), 2u);
    EXPECT_EQ(list->options()[1].text, "Arabic");

    EXPECT_TRUE(engine::testing::ChooseOption(list, 1));
    EXPECT_EQ(L()->SelectedLanguage(), 2);  // position 1 of the supported list, not index 1
    EXPECT_EQ(list->value(), 1);

    L()->SelectLanguage(0);
    // The link works both ways: a selection made in code moves the dropdown to the matching
    // position.
    EXPECT_EQ(list->value(), 0);
}

TEST_F(LanguageSelectionTest, LoadingTipShowsOneOfTheKeys) {
    WriteFile("LoadingTips/LoadingTipsKeys.txt", "TIP_A,TIP_B,TIP_C");
    std::set<std::string> seen;
    for (int seed = 0; seed < 12; ++seed) {
        // Fixed seeds make the draws repeatable, and twelve of them are enough here for all three
        // tips to turn up.
        engine::Random::InitState(seed);
        engine::GameObject* go = engine::GameObject::Create("Tips");
        auto* label = go->AddComponent<engine::ui::Text>();
        auto* tips = go->AddComponent<Lexicana::LoadingTipsController>();
        tips->loadingTipsText = label;
        RunFrames(1);
        seen.insert(label->text());
        ASSERT_EQ(tips->randomTips.size(), 3u);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Tip A", "Tip B", "Tip C"}));
}

// Needs no fixture, as it works on the shipped font alone and touches no language settings.
TEST(CheckRichFontTest, MissingCharactersOncePerCharacter) {
    auto font = Lexicana::FontAsset::Load("Fonts/DejaVuSans/DejaVuSans SDF");  // the shipped font asset
    ASSERT_NE(font, nullptr);
    // Of the characters in the text, a and ñ are in the font. The repeated 日 is reported once, and
    // the result keeps the order of first appearance.
    EXPECT_EQ(Lexicana::CheckRichFont::FindMissingChars("añ日本日a", font), "日本");
}

}  // namespace
}  // namespace loc_test
