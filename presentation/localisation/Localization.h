#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/JsonUtility.h"
#include "engine/ui/Font.h"
#include "presentation/localisation/AssetLink.h"
#include "presentation/localisation/FontAsset.h"
#include "presentation/localisation/FontMaterialPack.h"
#include "presentation/localisation/ILocalize.h"
#include "presentation/localisation/IndexObject.h"
#include "presentation/localisation/LanguageDirection.h"
#include "presentation/localisation/LanguageObject.h"
#include "presentation/localisation/LocalizationDocument.h"
#include "presentation/localisation/LocalizationValue.h"
#include "presentation/localisation/ParametersObject.h"
#include "presentation/localisation/SystemLanguage.h"

// The localisation store: every visible text is looked up by key in the selected language, with
// the fallback language where the selected one has no text, and "[key]" for a key nobody knows.
// The settings asset "Localization" is loaded on first use and kept for the run; it names the
// index of keys and languages, the fallback language's texts and fonts, and the parameter table.
// Selecting a language loads its texts ("Lexicana/language_" + its whole code text) and fonts,
// stores its code under "Lexicana.SelectedLanguage" and starts writing the preferences at once
// (on their writer thread, see ChoiceSaved), and tells every subscriber.
//
// Texts may hold forms that are filled in at look-up:
//   {%KEY}                  the text of another key (expanded again, up to a fixed number of passes)
//   {$<lower-case guid>}    a persistent variable's value, by id
//   {$Collection:Name}      a persistent variable's value, by collection and name
//   {$Name}                 a global variable of the save store
//   {$1}, {$2}, ...         the look-up's arguments
// Values taken from variables and arguments are shown as they are and never scanned again.
// Main thread only.
namespace Lexicana {

class Localization {
public:
    static constexpr std::string_view preferenceKey = "Lexicana.SelectedLanguage";
    static constexpr std::string_view KeyNotFound = "[{0}]";
    // The blank and the zero-width space.
    static constexpr std::string_view separatingChars = " \u200B";
    static constexpr std::string_view SubstituteVariableRegexString =
        R"((?:{%([^{}%\s]+)})|(?:{\$([a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12})}|(?:{\$(([^{:}\$\s]+):([^{:}\$\s]+)))})|(?:{\$(?!\d)([^{:}\$\s]+)})|(?:{\$(\d+)}))";
    // Text keys inside texts are expanded this many times at most; a key that keeps producing
    // forms (directly or through others) stops there instead of looping for ever.
    static constexpr int32_t MaxSubstitutionPasses = 10;
    // The passes bound how deep text keys nest, not how large the text grows: a key holding
    // itself several times doubles or more each pass. A text stops growing at this size, or at
    // 16 times its own length when that is more.
    static constexpr size_t MaxSubstitutedBytes = 64 * 1024;
    static constexpr std::string_view AssetPath = "Localization";
    static constexpr std::string_view LanguageAssetPrefix = "Lexicana/language_";

    // ---- the settings asset (fields in asset order) ----
    std::vector<LocalizationDocument> customDocument;
    std::shared_ptr<engine::ui::Font> CurrentTMPFont;
    std::shared_ptr<engine::ui::Font> CurrentFont;
    std::shared_ptr<FontMaterialPack> CurrentFontMaterial;
    AssetLink<engine::ui::Font> FallbackTMPFont;
    AssetLink<engine::ui::Font> FallbackFont;
    AssetLink<FontMaterialPack> FallbackFontMaterial;
    AssetLink<IndexObject> indexLanguage;
    AssetLink<LanguageObject> fallbackLanguageObject;
    AssetLink<ParametersObject> parametersFile;
    std::shared_ptr<LanguageObject> selectedLanguageObject;
    std::vector<int32_t> supportedLanguages;
    int32_t selectedLanguage = 0;
    int32_t fallbackLanguage = 0;
    bool localizeName = false;
    std::vector<std::string> ResOSVars{"{%LANGUAGE_CODE}", "{%GAME_TITLE}", "{%GAME_TITLE}"};
    std::vector<std::string> ResOSTitleVars{"iso_language_code", "CFBundleDisplayName", "app_name"};
    std::vector<int32_t> ResOSvarsUse{3, 2, 1};
    // The language changed.
    engine::Event<void()> Localize;
    std::map<SystemLanguage, std::string> langConv{
        {SystemLanguage::English, "en"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::ChineseSimplified, "zh-Hans"},
        {SystemLanguage::ChineseTraditional, "zh-Hant"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Thai, "th"},
        {SystemLanguage::Unknown, "ms"},
        {SystemLanguage::Vietnamese, "vi"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Italian, "it"},
    };

    // Code text -> language index, rebuilt at first use.
    static std::unordered_map<std::string, int32_t>& languagesCodes();
    // Rewritten by every substitution: whether its last pass found a form.
    static inline bool successMatch = false;

    // ---- the instance ----
    // The settings asset; logs "Could not load Localization Settings from Resources" and answers
    // null when there is none.
    static Localization* Instance();
    // Loads and sets up the settings asset on first use; whether one is loaded.
    static bool HasInstance();

    // ---- look-up ----
    static std::string Get(std::string_view key, const LocalizationValues& variables = {});
    static std::string Get(std::string_view key, bool onlyFalback, const LocalizationValues& variables);
    // `fallbackText` is set when the text came from the fallback language.
    static std::string Get(std::string_view key, bool& fallbackText, bool onlyFalback,
                           const LocalizationValues& variables);
    // The same, for a caller that looks its key up on every change: `hint` keeps where it is.
    static std::string Get(std::string_view key, IndexObject::KeyHint& hint, bool& fallbackText,
                           bool onlyFalback, const LocalizationValues& variables);
    // The key's text as a composite format ("{0} of {1}") filled from the arguments; a text that
    // is not a valid format is answered unformatted, with a warning.
    static std::string GetFormat(std::string_view key, const LocalizationValues& arguments);
    static std::string GetFormat(std::string_view key, bool& fallbackText,
                                 const LocalizationValues& arguments);
    static bool KeyExist(std::string_view key);
    static std::vector<std::string> GetKeys();
    static bool CommandExist(std::string_view key);
    static std::optional<std::string> GetCommand(std::string_view key, std::string_view command);
    static std::string GetAllText();

    static std::string SubstituteVariables(std::string_view input, const LocalizationValues& variables = {});
    static std::string SubstituteVariables(std::string_view input, bool fallbackOnly,
                                           const LocalizationValues& variables);
    static std::string SubstituteVariables(std::string_view input, const LanguageObject* customLang,
                                           const LocalizationValues& variables);

    // Lets line breaking work in scripts written without blanks: blanks become zero-width
    // spaces and words longer than `maxCharacterLength` get zero-width spaces inside.
    static std::string BreakWithInvisibleSpaces(std::string_view textToBreak, int32_t maxCharacterLength);

    // ---- selection ----
    int32_t SelectedLanguage() const { return selectedLanguage; }
    void SetSelectedLanguage(int32_t value);
    // The write of the preferences started by the last selection that stored a code (invalid
    // before any): once it answers true, the file holds that choice.
    const std::shared_future<bool>& ChoiceSaved() const { return choiceSaved_; }
    // Selects the index when supported, else the fallback language.
    void SelectLanguage(int32_t selected);
    // Selects the language of the code; an unknown code is ignored.
    void SelectLanguage(std::string_view code);
    int32_t GetLanguageIndex(std::string_view code) const;
    int32_t SetStringAsSystemLanguage(std::string_view code) const { return GetLanguageIndex(code); }
    bool IsLanguageSupported(int32_t index) const;
    int32_t SelectedLanguageIndex() const;
    const std::vector<int32_t>& SupportedLanguages() const { return supportedLanguages; }
    int32_t FallbackLanguage() const { return fallbackLanguage; }
    void SetFallbackLanguage(int32_t value) { fallbackLanguage = value; }
    const std::vector<LocalizationDocument>& CustomDocument() const { return customDocument; }
    LanguageDirection GetLanguageDirection(int32_t index) const;
    LanguageDirection SelectedLanguageDirection() const { return GetLanguageDirection(selectedLanguage); }
    std::vector<std::string> EnglishLanguageNames() const;
    std::vector<std::string> LocalizedLanguageNames() const;
    std::vector<std::string> LanguageCodes() const;
    std::string EnglishLanguageName() const { return Get("LANGUAGE_EN"); }
    std::string LocalizedLanguageName() const { return Get("MENU_LANGUAGE_THIS"); }

    // The code an older save's device-language name stands for; "en" for a name that is no
    // member (with a warning).
    static std::string ConvertOldLanguage(std::string_view memberName);
    static std::string ConvertOldLanguage(SystemLanguage member);

    // Subscribes once (a second call re-subscribes) and refreshes the subscriber at once.
    // Subscribers that are scene components are dropped by the event once destroyed.
    void AddOnLocalizeEvent(ILocalize* subscriber);
    void RemoveOnLocalizeEvent(ILocalize* subscriber);
    void InvokeOnLocalize();

    std::shared_ptr<engine::ui::Font> LoadTMPFont(const std::shared_ptr<engine::ui::Font>& fontToLoad,
                                                  std::string_view fontPath);
    std::shared_ptr<FontMaterialPack> LoadTMPMaterial(const std::shared_ptr<FontMaterialPack>& materialToLoad,
                                                      std::string_view fontPath);
    std::shared_ptr<engine::ui::Font> LoadFont(const std::shared_ptr<engine::ui::Font>& fontToLoad,
                                               std::string_view fontPath);

    // The loaded language objects (null when not configured).
    const LanguageObject* SelectedLanguageObject() const { return selectedLanguageObject.get(); }
    const LanguageObject* FallbackLanguageObject() const { return fallbackLanguageObject.get(); }
    IndexObject* Index() const { return indexLanguage.get(); }
    // Configured: the asset names an index.
    bool IsConfigured() const { return Index() != nullptr; }

private:
    void FirstUseSetUp();
    std::shared_ptr<LanguageObject> LoadLanguageObject(int32_t index) const;
    const IndexObject::LanguageDefinition* Definition(int32_t index) const;

    std::unordered_map<ILocalize*, engine::Delegate<void()>> subscribers_;
    std::shared_future<bool> choiceSaved_;
};
ENGINE_RECORD(Localization, customDocument, FallbackTMPFont, FallbackFont, FallbackFontMaterial,
              indexLanguage, fallbackLanguageObject, parametersFile, supportedLanguages, selectedLanguage,
              fallbackLanguage, localizeName, ResOSVars, ResOSTitleVars, ResOSvarsUse)

}  // namespace Lexicana
