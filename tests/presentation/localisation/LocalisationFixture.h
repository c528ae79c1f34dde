/*
 * Builds, inside the test's own data directory, the small set of JSON assets and settings that
 * localisation look-ups run against, and offers helpers to change them or to put up a label. SetUp
 * writes the save definitions, then the language, index, parameter and font files, then the
 * settings that point to them. One table of rows feeds the key list, the values of each language
 * and the parameter rows, so a row's position is what ties these files together.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/Localization.h"

// Every test gets an asset folder of its own with a small localisation: English (the fallback),
// Spanish, Arabic (right to left) and Portuguese, whose definition lists two codes. Texts are
// chosen to show each look-up rule; the shipped assets are never read.
namespace loc_test {

using json = nlohmann::ordered_json;
using Lexicana::Localization;

// The Coins variable is declared under this id, and the BY_ID row spells the same id out inside
// its text. Change both together, or the look-up by id no longer finds the variable.
inline const char* const kCoinsId = "0b6f3c1e-2a4d-4e8f-9c71-5d2a8e4f1b30";

// key, en, es, ar, pt
struct Row {
    const char* key;
    // An empty text in a language column means no translation: ONLY_EN in Spanish gives the
    // English text, while EMPTY_ALL ends up as [EMPTY_ALL].
    const char* en;
    const char* es;
    const char* ar;
    const char* pt;
};
// Some rows only make sense together or over several passes. JOINED puts the text of HALF, {%GREE,
// before its own TING}!, which gives {%GREETING}! and, one pass later, Hello!. SELF starts at 44
// bytes and each pass makes it six times the last length plus 2: 266, 1598, 9590, 57542, so a
// fifth pass would cross a limit of 65536 bytes. LOOP gains just one x a pass, so it meets the
// limit on passes instead.
inline const Row kRows[] = {
    {"GREETING", "Hello", "Hola", "مرحبا", "Olá"},
    {"ONLY_EN", "Only English", "", "", ""},
    {"EMPTY_ALL", "", "", "", ""},
    {"ARG1", "Got {$1}", "", "", ""},
    {"ARG12", "{$1} and {$2}", "", "", ""},
    {"ARG0", "{$0} zero", "", "", ""},
    {"ARG_TWICE", "{$1}+{$1}", "", "", ""},
    {"ARG_AND_MISSING", "{$1} {%NOPE}", "", "", ""},
    {"NESTED", "Say {%GREETING}!", "Di {%GREETING}!", "", ""},
    {"DEEP", "<{%NESTED}>", "", "", ""},
    {"LOOP", "x{%LOOP}", "", "", ""},
    {"SELF", "ab{%SELF}{%SELF}{%SELF}{%SELF}{%SELF}{%SELF}", "", "", ""},
    {"HALF", "{%GREE", "", "", ""},
    {"JOINED", "{%HALF}TING}!", "", "", ""},
    {"PARTED", "{{$1}%GREETING}", "", "", ""},
    {"BY_ID", "Coins: {$0b6f3c1e-2a4d-4e8f-9c71-5d2a8e4f1b30}", "", "", ""},
    {"BY_NAME", "Coins: {$Currency:Coins}", "", "", ""},
    {"BY_NAME_TEXT", "Name: {$Currency:Name}", "", "", ""},
    {"GLOBAL", "Player {$PlayerName}", "", "", ""},
    {"BLANK", "{$Currency: Coins} stays", "", "", ""},
    {"FORMAT", "{0} of {1}", "{0} de {1}", "", ""},
    {"BAD_FORMAT", "{0 of", "", "", ""},
    {"LANGUAGE_EN", "English", "Spanish", "Arabic", "Portuguese"},
    {"MENU_LANGUAGE_THIS", "English", "Español", "العربية", "Português"},
    {"TIP_A", "Tip A", "", "", ""},
    {"TIP_B", "Tip B", "", "", ""},
    {"TIP_C", "Tip C", "", "", ""},
};

// GoogleTest creates a new fixture object for each test, so edits to the settings or the canvas
// pointer do not carry over to the next one.
class LocalisationTest : public engine::testing::EngineTest {
protected:
    // Full asset paths, as the language entries carry them. The settings and the files written
    // below name the same fonts relative to Resources and without .asset, so this one is
    // Fonts/Main/Main SDF there.
    static constexpr const char* kFallbackFont = "Assets/Lexicana/Resources/Fonts/Main/Main SDF.asset";
    static constexpr const char* kAltFont = "Assets/Lexicana/Resources/Fonts/Alt/Alt SDF.asset";

    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp has to come first, because the asset folder lies inside the data
        // directory it provides.
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        WriteSaveDefinitions();
        WriteLanguages();
        settings = DefaultSettings();
        WriteSettings();
        // This list differs from the index on both sides: fr has an entry here but no language
        // file, and Portuguese has a language file but no entry here.
        WriteFile("AndroidResources/strings.json",
                  R"({"values": {"iso_language_code": "en"}, "values-es": {"iso_language_code": "es"},
                      "values-fr": {"iso_language_code": "fr"}, "values-ar": {"iso_language_code": "ar"}})");
        // The machine's own locale must not decide anything here.
        engine::Settings::Set("device.locale", "en-GB");
    }

    // The asset folder is restored before the base TearDown, the reverse of SetUp, since it lies
    // inside the base's data directory.
    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
    }

    // The two language numbers are positions in the list in WriteLanguages: 0 is English, 1 is
    // Spanish. fallbackLanguage and fallbackLanguageObject must mean the same language, so moving
    // English in that list means changing the numbers here.
    static json DefaultSettings() {
        return json{{"customDocument", json::array()},
                    {"FallbackTMPFont", "Fonts/Main/Main SDF"},
                    {"FallbackFont", "Fonts/Main/Main"},
                    {"FallbackFontMaterial", "Fonts/Main/MaterialPack"},
                    {"indexLanguage", "Lexicana/Index"},
                    {"fallbackLanguageObject", "Lexicana/language_en"},
                    {"parametersFile", "Lexicana/Parameters"},
                    {"supportedLanguages", json::array()},
                    {"selectedLanguage", 0},
                    {"fallbackLanguage", 0}};
    }

    // Writes `settings` as the settings asset; call before the first look-up.
    void WriteSettings() { WriteFile("Localization.json", settings.dump(2)); }

    // Resources is reset after each write so that the next load sees the new text and not an asset
    // kept from an earlier load. The path is relative to the asset folder and includes the
    // extension, which the paths inside the settings leave out.
    void WriteFile(const std::string& relativePath, const std::string& text) const {
        assets_.Write(relativePath, text);
        engine::Resources::ResetForTests();
    }

    // The preferences file as it is on disk.
    std::string PrefsOnDisk() const {
        // A file that does not exist yet gives an empty string, since reading from an unopened
        // stream ends at once.
        std::ifstream in(std::filesystem::path(dataDir()) / "prefs.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Localization* L() { return Localization::Instance(); }

    // A label on an overlay canvas, as windows carry them.
    template <class Component>
    Component* MakeLabel(const std::string& key,
                         engine::TextAnchor alignment = engine::TextAnchor::UpperLeft) {
        // The first label creates the canvas and later ones share it.
        if (canvas_ == nullptr) {
            engine::GameObject* go = engine::GameObject::Create("Canvas");
            canvas_ = go->AddComponent<engine::ui::Canvas>();
            go->AddComponent<engine::ui::GraphicRaycaster>();
        }
        engine::GameObject* go = engine::GameObject::Create("Label " + key, canvas_->transform());
        engine::ui::RectTransform::Ensure(go);
        auto* text = go->AddComponent<engine::ui::Text>();
        text->SetAlignment(alignment);
        // The object stays inactive until the component has its key, so whatever runs on
        // activation finds both the key and the Text in place.
        go->SetActive(false);
        auto* component = go->AddComponent<Component>();
        component->SetKey(key);
        go->SetActive(true);
        return component;
    }

    // A working copy: a change here reaches the asset only through WriteSettings.
    json settings;
    engine::testing::AssetFolder assets_;
    engine::ui::Canvas* canvas_ = nullptr;

private:
    // Declares the variables that the substitution rows refer to. {$Currency:Coins} spells an
    // entry's collection and name, while the form by id uses its first field.
    void WriteSaveDefinitions() {
        using TD = PersistentTypeData::TypeData;
        SaveController asset;
        asset.Variables = {
            {kCoinsId, "Coins", "Currency", VarOwner::System, TD::Int, "100"},
            {"1c7e4d2f-3b5e-4f90-8d82-6e3b9f5a2c41", "Name", "Currency", VarOwner::System, TD::String,
             "Farmer"},
        };
        asset.Collections.Collections.emplace_back("Currency");
        WriteFile("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset, true));
    }

    void WriteLanguages() {
        json index{{"Keys", json::array()}, {"Language", json::array()}};
        for (const auto& row : kRows) index["Keys"].push_back(row.key);
        struct Lang {
            const char* code;
            const char* en;
            const char* orig;
            const char* dir;
            const char* font;
            // Points at a column of Row, so one loop can fill every language file from the same
            // table.
            const char* Row::*text;
        };
        // The position in this list becomes the index in the language file and the number the
        // settings select by.
        const Lang langs[] = {{"en", "English", "English", "ltr", kFallbackFont, &Row::en},
                              {"es", "Spanish", "Español", "ltr", kAltFont, &Row::es},
                              {"ar", "Arabic", "العربية", "rtl", kAltFont, &Row::ar},
                              {"pt,pt-BR", "Portuguese", "Português", "ltr", kAltFont, &Row::pt}};
        int i = 0;
        for (const auto& l : langs) {
            index["Language"].push_back(json{{"languageCode", l.code},
                                             {"languageEnName", l.en},
                                             {"languageOrig", l.orig},
                                             {"languageDirection", l.dir},
                                             {"fontTTF", l.font},
                                             {"fontTMP", l.font}});
            json values = json::array();
            // Pushed in the same order as Keys, empty texts included; skipping one would shift all
            // later texts to the wrong keys.
            for (const auto& row : kRows) values.push_back(row.*(l.text));
            // The whole code string goes into the name, so Portuguese lands in
            // language_pt,pt-BR.json.
            WriteFile(std::string("Lexicana/language_") + l.code + ".json", json{{"index", i++},
                                                                                 {"languageCode", l.code},
                                                                                 {"language", l.en},
                                                                                 {"languageOrig", l.orig},
                                                                                 {"languageDirection", l.dir},
                                                                                 {"fontTTF", l.font},
                                                                                 {"fontTMP", l.font},
                                                                                 {"Values", values}}
                                                                                .dump());
        }
        WriteFile("Lexicana/Index.json", index.dump());
        json params{{"keys", {"size", "color"}}, {"parameters", json::array()}};
        // One entry per key, even without parameters, so that positions still match Keys. GREETING
        // holds 12 for size and an empty color, which a look-up reports as no value.
        for (const auto& row : kRows)
            params["parameters"].push_back(
                json{{"parameters", std::string(row.key) == "GREETING" ? json{"12", ""} : json::array()}});
        WriteFile("Lexicana/Parameters.json", params.dump());
        for (const char* face : {"Main", "Alt"}) {
            const std::string folder = std::string("Fonts/") + face + "/";
            WriteFile(folder + face + " SDF.json", R"({"face": "none.ttf", "characterRanges": [[32, 126]]})");
            // The pack names its two materials without extension; the files themselves are written
            // right after, at those paths.
            WriteFile(
                folder + "MaterialPack.json",
                json{{"materials",
                      {folder + "Materials/" + face + " Default", folder + "Materials/" + face + " Outline"}}}
                    .dump());
            WriteFile(folder + "Materials/" + face + " Default.json", R"({"shader": "UI/RichText"})");
            WriteFile(folder + "Materials/" + face + " Outline.json", R"({"shader": "UI/RichText"})");
        }
    }
};

}  // namespace loc_test
