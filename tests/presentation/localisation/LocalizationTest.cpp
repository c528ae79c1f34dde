#include "presentation/localisation/Localization.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "presentation/localisation/IndexObject.h"
#include "tests/presentation/localisation/LocalisationFixture.h"

namespace loc_test {
namespace {

using DuvorOvudoreva::SaveManager;
using Lexicana::LocalizationValues;

using LookupTest = LocalisationTest;

TEST_F(LookupTest, SelectedLanguageThenFallbackThenBracketedKey) {
    L()->SelectLanguage("es");
    struct Case {
        const char* key;
        bool onlyFallback;
        std::string expected;
        bool fromFallback;
    };
    const Case cases[] = {
        {"GREETING", false, "Hola", false},
        {"ONLY_EN", false, "Only English", true},    // empty in Spanish
        {"EMPTY_ALL", false, "[EMPTY_ALL]", false},  // empty everywhere
        {"GREETING", true, "Hello", true},           // fallback asked for
        {"NOT_A_KEY", false, "[NOT_A_KEY]", false},
        {"greeting", false, "[greeting]", false},  // keys are case-sensitive
    };
    for (const auto& c : cases) {
        bool fallback = !c.fromFallback;
        EXPECT_EQ(Localization::Get(c.key, fallback, c.onlyFallback, {}), c.expected) << c.key;
        EXPECT_EQ(fallback, c.fromFallback) << c.key;
    }
    ExpectLog("Could not find key ONLY_EN for current language 1. Falling back to 0 with Only English",
              engine::LogType::Warning);
}

TEST_F(LookupTest, WithoutIndexOrAssetEveryKeyIsBracketed) {
    settings.erase("indexLanguage");
    WriteSettings();
    EXPECT_EQ(Localization::Get("GREETING"), "[GREETING]");
    EXPECT_FALSE(Localization::KeyExist("GREETING"));
    EXPECT_TRUE(Localization::GetKeys().empty());
    L()->SelectLanguage("es");  // refused, nothing to select from
    ExpectLog("Lexicana is not configurated.", engine::LogType::Warning);

    SimulateRestart();
    std::filesystem::remove(assets_.dir() / "Localization.json");
    engine::Resources::ResetForTests();
    EXPECT_EQ(Localization::Get("GREETING"), "[GREETING]");
    ExpectLog("Could not load Localization Settings from Resources", engine::LogType::Error);
}

TEST_F(LookupTest, EverySubstitutionForm) {
    SaveManager::SetPersistentVariable(engine::Guid(kCoinsId), 250);
    SaveManager::SetGlobalVar("PlayerName", std::string("Ana"));
    struct Case {
        const char* key;
        LocalizationValues variables;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ARG1", {5}, "Got 5"},
        {"ARG1", {}, "Got {$1}"},      // nothing resolved: the text as written
        {"ARG12", {5}, "5 and [$2]"},  // markers only beside a resolved form
        {"ARG0", {5}, "{$0} zero"},    // arguments count from 1
        {"ARG_TWICE", {7}, "7+7"},
        {"ARG_AND_MISSING", {5}, "5 [%NOPE]"},
        {"NESTED", {}, "Say Hello!"},
        {"DEEP", {}, "<Say Hello!>"},  // a key's text holding a key: next pass
        {"BY_ID", {}, "Coins: 250"},
        {"BY_NAME", {}, "Coins: 250"},
        {"GLOBAL", {}, "Player Ana"},
        {"BLANK", {}, "{$Currency: Coins} stays"},  // a blank inside is no form
        {"FORMAT", {1.5f}, "{0} of {1}"},           // composite placeholders are not forms
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::Get(c.key, c.variables), c.expected) << c.key;

    // Text keys take the selected language's texts.
    L()->SelectLanguage("es");
    EXPECT_EQ(Localization::Get("NESTED"), "Di Hola!");
}

TEST_F(LookupTest, ValuesOfVariablesAndArgumentsAreNeverScannedAgain) {
    SaveManager::SetPersistentVariable("Currency", "Name", std::string("{%GREETING}"));
    EXPECT_EQ(Localization::Get("ARG1", {"{$1}"}), "Got {$1}");
    EXPECT_EQ(Localization::Get("ARG12", {"{$2}", "{%GREETING}"}), "{$2} and {%GREETING}");
    EXPECT_EQ(Localization::Get("BY_NAME_TEXT"), "Name: {%GREETING}");
}

TEST_F(LookupTest, FormsJoinAcrossKeyTextsButNotAcrossValues) {
    // A key's text and the text beside it are one text in the next pass...
    EXPECT_EQ(Localization::Get("JOINED"), "Hello!");
    // ...but a value, even an empty one, parts the texts around it.
    EXPECT_EQ(Localization::Get("PARTED", {""}), "{%GREETING}");
    EXPECT_EQ(Localization::Get("PARTED", {"x"}), "{x%GREETING}");
}

// Texts holding only arguments are filled in one go from their kept pieces; that must be what
// the passes give, looked up once or again, with values of any size.
TEST_F(LookupTest, ArgumentTextsFilledInOneGoMatchThePasses) {
    const std::string huge(Localization::MaxSubstitutedBytes + 10, 'v');
    const std::vector<LocalizationValues> argumentLists = {
        {},
        {5},
        {"", "x"},
        {"{$1}", "{%GREETING}"},
        {1.5f, int64_t{-3}, true},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::max()},
        {huge}};
    for (const char* key : {"ARG1", "ARG12", "ARG0", "ARG_TWICE", "PARTED", "GREETING"}) {
        const std::string text = *L()->FallbackLanguageObject()->GetText(*L()->Index()->IndexOf(key));
        for (const auto& arguments : argumentLists) {
            SCOPED_TRACE(std::string(key) + " with " + std::to_string(arguments.size()) + " arguments");
            const std::string byPasses = Localization::SubstituteVariables(text, arguments);
            EXPECT_EQ(Localization::Get(key, arguments), byPasses);
            EXPECT_EQ(Localization::Get(key, arguments), byPasses);  // from the kept pieces
        }
    }
}

TEST_F(LookupTest, SelfReferencingKeyStopsAtThePassLimit) {
    const std::string text = Localization::Get("LOOP");
    // Its own "x" and one more per pass.
    EXPECT_EQ(text, std::string(Localization::MaxSubstitutionPasses + 1, 'x') + "{%LOOP}");
    ExpectLog("text keys still nest after 10 passes", engine::LogType::Warning);
}

TEST_F(LookupTest, SelfReferencingKeyStopsAtTheSizeCap) {
    // Six references grow the text sixfold a pass: gigabytes by the pass limit.
    const std::string text = Localization::Get("SELF");
    EXPECT_GT(text.size(), Localization::MaxSubstitutedBytes);
    EXPECT_LT(text.size(), Localization::MaxSubstitutedBytes + 1024);
    EXPECT_TRUE(text.starts_with("abab"));
    EXPECT_EQ(CountLog("the text of the key \"SELF\" grows past 65536 bytes"), 1);
}

TEST_F(LookupTest, GetFormatFillsPlaceholdersAndSurvivesBadFormats) {
    EXPECT_EQ(Localization::GetFormat("FORMAT", {3, 5}), "3 of 5");
    EXPECT_EQ(Localization::GetFormat("FORMAT", {}), Localization::Get("FORMAT"));
    EXPECT_EQ(Localization::GetFormat("NOT_A_KEY", {3}), "[NOT_A_KEY]");
    EXPECT_EQ(Localization::GetFormat("BAD_FORMAT", {3}), "{0 of");
    ExpectLog("the text of BAD_FORMAT is not a valid format", engine::LogType::Warning);
}

TEST_F(LookupTest, CommandsComeFromTheParameterRows) {
    EXPECT_TRUE(Localization::CommandExist("GREETING"));
    EXPECT_EQ(Localization::GetCommand("GREETING", "size"), "12");
    EXPECT_EQ(Localization::GetCommand("GREETING", "color"), std::nullopt);  // empty
    EXPECT_EQ(Localization::GetCommand("GREETING", "weight"), std::nullopt);
    EXPECT_EQ(Localization::GetCommand("NOT_A_KEY", "size"), std::nullopt);
}

// A label keeps where its key was found; whatever happened to the keys since, the look-up with
// that hint answers what a fresh one does (the first of two equal keys).
TEST(IndexObjectTest, AKeyHintAnswersWhatAFreshLookUpDoes) {
    Lexicana::IndexObject index;
    index.Keys = {"A", "B", "C"};
    Lexicana::IndexObject::KeyHint hint;
    EXPECT_EQ(index.PositionOf("B", hint), 1);
    EXPECT_EQ(index.PositionOf("B", hint), 1);
    index.AddKey("D");  // grown: the hint still holds
    EXPECT_EQ(index.PositionOf("B", hint), 1);
    index.Keys = {"X", "B", "B"};  // replaced: the same position, found again
    EXPECT_EQ(index.PositionOf("B", hint), 1);
    index.Keys = {"B", "B"};  // an equal key before the hinted one
    EXPECT_EQ(index.PositionOf("B", hint), 0);
    index.Keys = {"Z"};  // past the end
    EXPECT_EQ(index.PositionOf("B", hint), -1);
    index.Keys = {"Z", "B"};
    EXPECT_EQ(index.PositionOf("B", hint), 1);

    // Two indexes never share a hint.
    Lexicana::IndexObject other;
    other.Keys = {"B", "Z"};
    EXPECT_EQ(other.PositionOf("B", hint), 0);
    EXPECT_EQ(index.PositionOf("B", hint), 1);
}

TEST(BreakWithInvisibleSpacesTest, SplitsLongWordsAndJoinsWithZeroWidthSpaces) {
    const std::string zw = "\u200B";
    EXPECT_EQ(Localization::BreakWithInvisibleSpaces("abc d", 5), "abc d");
    EXPECT_EQ(Localization::BreakWithInvisibleSpaces("abcdefghij k", 4),
              "abc" + zw + "def" + zw + "ghij" + zw + "k");
    // A word holding a form is never cut, and joins its neighbour directly.
    EXPECT_EQ(Localization::BreakWithInvisibleSpaces("ab {$1}", 3), "ab{$1}");
}

}  // namespace
}  // namespace loc_test
