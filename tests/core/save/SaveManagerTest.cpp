/*
 * Exercises the save store and compares several views of its state: the value read back, the text
 * in the table (TableText), the serialized table under the preference key "CollectionN" (Stored)
 * and the preferences file on disk (PrefsFile). Many tests set or seed a value, hand the table
 * over through Serialize, an application event or stepped frames, and then call SimulateRestart so
 * that the next access loads it again. A write raises SaveController::dirty and a hand-over clears
 * it. Log texts are checked too, so rewording a message in the store can break a test here.
 */
#include "core/save/SaveManager.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/save/SaveFormats.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace save_test {
namespace {

using engine::DateTime;
using engine::Guid;
using engine::PlayerPrefs;
using ::testing::HasSubstr;

TEST_F(SaveStoreTest, FirstRunWritesTheEmptyTableAtOnce) {
    EXPECT_FALSE(PlayerPrefs::HasKey("CollectionN"));
    SaveManager::Initialize();
    // Initialize stores the empty list by itself, without a Serialize call, and leaves nothing
    // pending.
    EXPECT_EQ(Stored(), "[]");
    EXPECT_FALSE(SaveController::dirty);
}

// Two defaults are told apart here. An address that resolves gives the definition's 100 while
// nothing is saved; one that doesn't resolve gives the caller's 7. The bool reports that a default
// was used, so after the write it stays true just for the addresses that find nothing.
TEST_F(SaveStoreTest, AddressingFormsReadAndWriteTheSameVariable) {
    struct Case {
        const char* name;
        std::function<int32_t(bool&)> read;
        bool definedAndFound;
    };
    // Declared ahead of the table because two of its lambdas capture it by reference.
    const std::string upper = engine::text::ToUpperInvariant(kCoins);
    const Case cases[] = {
        {"GUID", [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), d, 7); },
         true},
        {"pair",
         [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", d, 7); },
         true},
        {"text", [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Currency:Coins", d, 7); },
         true},
        {"text with extra",
         [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Currency:Coins:x", d, 7); }, true},
        {"GUID text",
         [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>(std::string(kCoins), d, 7); },
         true},
        // A GUID text is looked up exactly as authored; the parsed GUID finds it in any case.
        {"GUID text upper", [&](bool& d) { return SaveManager::GetPersistentVariable<int32_t>(upper, d, 7); },
         false},
        {"GUID parsed upper",
         [&](bool& d) { return SaveManager::GetPersistentVariable<int32_t>(Guid(upper), d, 7); }, true},
        {"no collection",
         [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Wallet", "Coins", d, 7); }, false},
        {"no variable",
         [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Currency:Gold", d, 7); }, false},
        {"empty name", [](bool& d) { return SaveManager::GetPersistentVariable<int32_t>("Currency:", d, 7); },
         false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a read that leaves the flag untouched
        // fails.
        bool def = false;
        EXPECT_EQ(c.read(def), c.definedAndFound ? 100 : 7) << c.name << " before a write";
        EXPECT_TRUE(def) << c.name;
    }
    // The third part of the address is ignored on writes as well, so this sets Currency:Coins and
    // each form that resolves must now read 5.
    SaveManager::SetPersistentVariable("Currency:Coins:x", 5);
    for (const auto& c : cases) {
        bool def = true;
        EXPECT_EQ(c.read(def), c.definedAndFound ? 5 : 7) << c.name << " after a write";
        EXPECT_EQ(def, !c.definedAndFound) << c.name;
    }
    EXPECT_TRUE(SaveManager::ExistPersistentVariable("Currency", "Coins"));
    EXPECT_TRUE(SaveManager::ExistPersistentVariable(std::string_view(kCoins)));
    EXPECT_FALSE(SaveManager::ExistPersistentVariable("Currency:"));
}

// Checks the stored text first and the typed reads after it. TableText looks at the table in
// memory, so no Serialize is needed in between.
TEST_F(SaveStoreTest, EachTypeIsSavedInItsTextForm) {
    SaveManager::SetPersistentVariable(Guid(kCoins), -42);
    // The float has to be written as the short text 0.1, not with the digits of its widened double
    // (0.10000000149...), and that text must still read back as exactly the same float below.
    SaveManager::SetPersistentVariable(Guid(kRatio), 0.1f);
    SaveManager::SetPersistentVariable(Guid(kPrecise), 0.1);
    SaveManager::SetPersistentVariable(Guid(kName), "Ñandú \"farm\"");
    SaveManager::SetPersistentVariable(Guid(kMusic), true);
    // A tick is 100 ns, so 1234567 ticks add 0.1234567 s. The saved text needs all seven decimals,
    // or the date read back would differ from this one.
    const DateTime visit = DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1234567);
    SaveManager::SetPersistentVariable(Guid(kLastVisit), visit);
    SaveManager::SetPersistentVariable(Guid(kFarm), FarmRecord{3, {"a", "b"}, "x"});

    EXPECT_EQ(TableText(kCoins), "-42");
    EXPECT_EQ(TableText(kRatio), "0.1");
    EXPECT_EQ(TableText(kPrecise), "0.1");
    EXPECT_EQ(TableText(kMusic), "True");
    EXPECT_EQ(TableText(kLastVisit), "2024-03-05 14:07:09.1234567");
    EXPECT_EQ(TableText(kFarm), R"({"count":3,"ids":["a","b"],"note":"x"})");

    EXPECT_EQ(SaveManager::GetPersistentVariable<float>(Guid(kRatio), 0), 0.1f);
    EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), ""), "Ñandú \"farm\"");
    EXPECT_EQ(SaveManager::GetPersistentVariable<DateTime>(Guid(kLastVisit), DateTime()), visit);
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt),
              (FarmRecord{3, {"a", "b"}, "x"}));

    // Booleans read back in any letter case.
    Var(kMusic)->SetValueText(" false ");
    // The spaces around the word are ignored as well. The default passed is the opposite of the
    // expected result, so getting it back would fail the check.
    EXPECT_FALSE(SaveManager::GetPersistentVariable<bool>(Guid(kMusic), true));
    Var(kMusic)->SetValueText("true");
    EXPECT_TRUE(SaveManager::GetPersistentVariable<bool>(Guid(kMusic), false));
}

// Writes straight to the variable with a C++ type other than the declared one. Where a conversion
// exists, the converted text is stored and the mismatch is logged; where none exists, as from a
// date to Int, the table stays as it was and an invalid cast is logged.
TEST_F(SaveStoreTest, TypeMismatchStoresTheConvertedValue) {
    struct Case {
        const char* name;
        const char* id;
        std::function<void(VariableBase&)> write;
        std::optional<std::string> stored;  // none: nothing written
        const char* log;
    };
    // The two fractions pin down rounding to the nearest even number: 2.5 gives 2 and 3.5 gives 4.
    // Truncation would give 2 and 3, and rounding halves up would give 3 and 4, so one case alone
    // couldn't tell the rules apart.
    const Case cases[] = {
        {"int into Float", kRatio, [](VariableBase& v) { v.SetValue<int32_t>(5); }, "5",
         "The type dont match in Ratio"},
        {"float into Int", kCoins, [](VariableBase& v) { v.SetValue(2.5f); }, "2",
         "The type dont match in Coins"},
        {"float into Int rounds", kCoins, [](VariableBase& v) { v.SetValue(3.5f); }, "4",
         "The type dont match"},
        {"text into Int", kCoins, [](VariableBase& v) { v.SetValue(std::string(" 42")); }, "42",
         "The type dont match"},
        {"int into Bool", kMusic, [](VariableBase& v) { v.SetValue<int32_t>(0); }, "False",
         "The type dont match"},
        {"double into Float", kRatio, [](VariableBase& v) { v.SetValue(0.1); }, "0.1", "The type dont match"},
        {"date into Int", kCoins, [](VariableBase& v) { v.SetValue(DateTime(2024, 1, 1)); }, std::nullopt,
         "Invalid Cast in Coins!!!"},
        {"record into Int", kCoins, [](VariableBase& v) { v.SetValue(FarmRecord{}); }, std::nullopt,
         "Invalid Cast in Coins!!!"},
    };
    for (const auto& c : cases) {
        // Drops what the previous case wrote. Otherwise Coins would still hold "42" when the date
        // and record cases expect no entry at all.
        SaveManager::RestartCollection();  // the table from "CollectionN": empty
        // Several cases expect the same message, so a line left from an earlier case could satisfy
        // a later check.
        ClearLog();
        c.write(*Var(c.id));
        EXPECT_EQ(TableText(c.id), c.stored) << c.name;
        ExpectLog(c.log);
    }
    // A converted value reads back with the variable's own type.
    Var(kRatio)->SetValue<int32_t>(5);
    EXPECT_EQ(Var(kRatio)->GetValue<float>(), 5.0f);

    // A conversion that fails reaches the caller and writes nothing.
    SaveManager::RestartCollection();
    // These conversions exist but fail on the value: "abc" is no number, and 1e20 is far beyond
    // the Int maximum of 2147483647. Such failures throw, unlike the pairs without a conversion
    // above, which log and return.
    EXPECT_THROW(Var(kCoins)->SetValue(std::string("abc")), engine::FormatException);
    EXPECT_THROW(Var(kCoins)->SetValue(1e20), engine::OverflowException);
    // Neither throw left an entry behind, so the conversion has to finish before the table is
    // touched.
    EXPECT_EQ(TableText(kCoins), std::nullopt);
}

// Of the five writes below, the last is the one that fits its variable: an absent record is still
// of the record kind. It accounts for the single event and the single table entry.
TEST_F(SaveStoreTest, WritesOfTheWrongKindOrToUndefinedVariablesChangeNothing) {
    SaveManager::Initialize();
    int raised = 0;
    Var(kFarm)->AddListener([&] { ++raised; });
    Var(kCoins)->AddListener([&] { ++raised; });

    SaveManager::SetPersistentVariable(Guid(kFarm), 5);              // plain into a record
    SaveManager::SetPersistentVariable(Guid(kCoins), FarmRecord{});  // record into a plain one
    SaveManager::SetPersistentVariable(Guid(kUnknown), 5);           // not defined
    SaveManager::SetPersistentVariable("Nowhere:Coins", 5);
    SaveManager::SetPersistentVariable(Guid(kFarm), std::optional<FarmRecord>{});  // none: fits
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(SaveManager::SaveScritableFile()->UserValuesCollection.size(), 1u);
    // Writing no record stores an entry with empty text, which differs from having no entry
    // (nullopt).
    EXPECT_EQ(TableText(kFarm), "");
    // SaveManager turns away a write of the wrong kind quietly. Calling SetValue on the variable
    // itself logs an invalid cast for the same pair of types, as
    // TypeMismatchStoresTheConvertedValue shows.
    ExpectNoLog("Invalid Cast");
}

TEST_F(SaveStoreTest, WritesToUndefinedVariablesAreWarnedAboutByAddress) {
    SaveManager::Initialize();
    SaveManager::SetPersistentVariable(Guid(kUnknown), 5);
    SaveManager::SetPersistentVariable("Nowhere", "Coins", 5);
    SaveManager::SetPersistentVariable("Currency:Gold", FarmRecord{});
    SaveManager::SetPersistentVariable(Guid(), 5);
    // The warning quotes one form of address whichever overload was called: a GUID as its text,
    // and a collection and name passed separately joined with a colon.
    for (const std::string& address :
         {std::string(kUnknown), std::string("Nowhere:Coins"), std::string("Currency:Gold"),
          std::string("00000000-0000-0000-0000-000000000000")}) {
        ExpectLog("no variable is defined for \"" + address + "\"", engine::LogType::Warning);
    }
    // A defined variable of the other kind is the caller's mix-up, not a missing definition.
    ClearLog();
    SaveManager::SetPersistentVariable(Guid(kFarm), 5);
    ExpectNoLog("no variable is defined");
}

// Separates two states that look alike: an entry whose text is null counts as not saved and gives
// way to the definition's default, while an entry whose text is empty counts as saved and holds no
// record.
TEST_F(SaveStoreTest, RecordVariablesReadNoneForTheEmptyText) {
    // The table is loaded on the first access to the store, so the key has to be seeded before any
    // SaveManager or Var call.
    PlayerPrefs::SetString("CollectionN",
                           std::string(R"([{"value":null,"IdVariable":")") + kCoins + R"("}])");
    bool def = false;
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), def, 7), 100)
        << "an entry without text";
    EXPECT_TRUE(def);
    EXPECT_FALSE(Var(kCoins)->saved());

    // With nothing saved, a record variable read as a number gives 0 and read as a record gives
    // none.
    EXPECT_EQ(Var(kFarm)->GetValue<int32_t>(), 0);
    EXPECT_EQ(Var(kFarm)->GetValue<FarmRecord>(), std::nullopt);
    Var(kFarm)->SetValue(std::optional<FarmRecord>{});
    EXPECT_EQ(TableText(kFarm), "");
    EXPECT_TRUE(Var(kFarm)->saved());
    EXPECT_EQ(Var(kFarm)->GetValue<FarmRecord>(), std::nullopt);
}

// Loads a table in several accepted spellings, then checks that saving writes it in a single
// normal form and that a second pass leaves that form alone.
TEST_F(SaveStoreTest, SavedTableRoundTrip) {
    // A braced, upper-case GUID is accepted on load; the save below writes it back in lower case
    // without braces.
    const std::string upperBraced = "{" + engine::text::ToUpperInvariant(kRatio) + "}";
    // The four entries differ in the letter case of member names, the order of members, an unknown
    // GUID with an additional member, and a missing value. None of these counts as damage.
    PlayerPrefs::SetString("CollectionN",
                           std::string("[") +                                           //
                               R"({"VALUE":"12","idvariable":")" + kCoins + R"("},)" +  // letter case
                               R"({"IdVariable":")" + upperBraced + R"(","Value":"2.5"},)" +
                               R"({"value":"kept","IdVariable":")" + kUnknown + R"(","extra":[1]},)" +
                               R"({"IdVariable":")" + kName + R"("}])");  // no value
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), 12);
    EXPECT_EQ(SaveManager::GetPersistentVariable<float>("Currency", "Ratio", 0), 2.5f);
    // The entry for this variable has no value, so the definition's default shows through.
    EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>("Currency", "Name", ""), "Farmer");
    ExpectNoErrors();

    SaveManager::SetPersistentVariable(Guid(kFarm), FarmRecord{1, {"q\"x"}, "a\\b"});
    SaveManager::Serialize();
    // Loaded entries keep their places and the new Farm entry goes last. The unknown entry
    // survives but loses its "extra" member. The record is JSON inside a JSON string, so escaping
    // applies twice: the note a\b is a\\b in the record's own text and a\\\\b in the table.
    EXPECT_EQ(Stored(),
              std::string("[") +                                               //
                  R"({"value":"12","IdVariable":")" + kCoins + R"("},)" +      //
                  R"({"value":"2.5","IdVariable":")" + kRatio + R"("},)" +     // lower-case D form
                  R"({"value":"kept","IdVariable":")" + kUnknown + R"("},)" +  // unknown, kept
                  R"({"value":null,"IdVariable":")" + kName + R"("},)" +       // no text: null
                  R"({"value":"{\"count\":1,\"ids\":[\"q\\\"x\"],\"note\":\"a\\\\b\"}","IdVariable":")" +
                  kFarm + R"("}])");
    EXPECT_FALSE(SaveController::dirty);

    // What we write reads back as the same table.
    const std::string written = Stored();
    SaveManager::RestartCollection();
    SaveManager::Serialize();
    // Byte for byte the same; escaping the record's quotes once more on each pass, for example,
    // would show up here.
    EXPECT_EQ(Stored(), written);
}

// "CollectionN" as a damaged or hostile file may hold it.
TEST_F(SaveStoreTest, DamagedSaveIsKeptAsideAndTheGameStarts) {
    // An intact entry placed in front of the bad ones. Reading 7 shows that it was rescued;
    // reading the definition's 100 shows that the whole table was given up.
    const std::string good = std::string(R"({"value":"7","IdVariable":")") + kCoins + R"("})";
    struct Case {
        const char* name;
        std::string text;
        int32_t coins;  // what survives
        const char* log;
    };
    // The cases fall into two groups. Text that is no JSON list loses everything; a list with bad
    // elements loses only those. Byte positions in the messages count from one: in "[] x" the x is
    // byte 4 of 4, and in the raw-bytes case eleven characters come before the first bad byte,
    // hence 12 of 20.
    const Case cases[] = {
        {"not JSON", "[{\"value\":\"7\",", 100, "could not be read"},
        {"empty text", "", 100, "could not be read"},
        {"an object", R"({"value":"7"})", 100, "not a list"},
        {"a number", "42", 100, "not a list"},
        {"trailing garbage", "[] x", 100, "at byte 4 of 4"},
        {"raw bytes", "[{\"value\":\"\xff\xfe secret", 100, "not valid JSON at byte 12 of 20"},
        {"bad GUID", "[" + good + R"(,{"value":"1","IdVariable":"not-a-guid"}])", 7, "is not a GUID"},
        {"no GUID", "[" + good + R"(,{"value":"1"}])", 7, "has no IdVariable"},
        {"element not an object", "[" + good + R"(,"x",[1,2]])", 7, "not an object"},
        {"value of the wrong kind", "[" + good + R"(,{"value":{"a":1},"IdVariable":")" + kRatio + R"("}])", 7,
         "its value is"},
        {"deep nesting", "[" + good + "," + std::string(100000, '[') + std::string(100000, ']') + "]", 7,
         "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies of the previous case, since the comparisons below expect exactly one.
        for (const auto& name : DamagedSaveCopies::List())
            std::filesystem::remove(DamagedSaveCopies::Folder() / name);
        SimulateRestart();
        PlayerPrefs::SetString("CollectionN", c.text);
        EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), c.coins);
        ExpectLog(c.log, engine::LogType::Error);
        // The save's own bytes never reach the log.
        for (const auto& line : LogLines()) EXPECT_EQ(line.text.find('\xff'), std::string::npos) << line.text;
        // The copy is the complete original text, including the entries that could be read.
        EXPECT_EQ(DamagedCopies(), std::vector<std::string>{c.text});
        EXPECT_FALSE(PlayerPrefs::HasKey("CollectionN_Damaged"));
        // What could be read is written at once, so the next start is clean.
        SimulateRestart();
        EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), c.coins);
        // The repaired table replaced the damaged one, so loading it again has nothing to report.
        ExpectNoErrors();
        // Later saves never touch the kept copy.
        SaveManager::SetPersistentVariable("Currency", "Coins", 8);
        SaveManager::Serialize();
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(DamagedCopies(), std::vector<std::string>{c.text});
    }
    // A repeated GUID keeps its place and the later value.
    SimulateRestart();
    PlayerPrefs::SetString("CollectionN", "[" + good + R"(,{"value":"9","IdVariable":")" + kCoins + R"("}])");
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), 9);
    ExpectLog("listed twice");
}

// Damages the save six times on top of one copy in the old place, to check which copies remain
// when there are more than four.
TEST_F(SaveStoreTest, DamagedCopiesKeepTheFirstAndTheLatest) {
    // Where earlier versions kept their one copy: it becomes the first file.
    PlayerPrefs::SetString("CollectionN_Damaged", "copy of an earlier version");
    ASSERT_TRUE(PlayerPrefs::Save());
    std::vector<std::string> damage;
    int dropped = 0;
    // Seven texts compete for four places. The old copy and damage 0 to 2 fill them; then damage 3
    // pushes out 0, damage 4 pushes out 1 and damage 5 pushes out 2. The first copy is never the
    // one to go.
    for (int i = 0; i < 6; ++i) {
        damage.push_back("[damage " + std::to_string(i));
        SimulateRestart();
        PlayerPrefs::SetString("CollectionN", damage.back());
        EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), 100);
        // Adding up per round relies on the log starting afresh at each restart. A log kept over
        // the whole loop would give 1 + 2 + 3 = 6 instead of 3.
        dropped += CountLog("dropped the damaged save copy");
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("CollectionN_Damaged"));
    EXPECT_EQ(DamagedCopies(),
              (std::vector<std::string>{"copy of an earlier version", damage[3], damage[4], damage[5]}));
    EXPECT_EQ(dropped, 3);
    // The same damage met again (the repaired table never reached the disk) adds no copy.
    SimulateRestart();
    PlayerPrefs::SetString("CollectionN", damage.back());
    SaveManager::Initialize();
    EXPECT_EQ(DamagedCopies().size(), 4u);
}

TEST_F(SaveStoreTest, UnreadableValueGivesTheDefaultAndIsKept) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Reading is stricter than writing: a float written to an Int variable is rounded, but the
    // saved text "1.5" is refused for an Int, just like a number too large for it.
    const Case cases[] = {
        {"not a number", "abc"},
        {"beyond Int", "99999999999999999999"},
        {"a fraction", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : DamagedSaveCopies::List())
            std::filesystem::remove(DamagedSaveCopies::Folder() / name);
        SimulateRestart();
        const std::string saved =
            std::string(R"([{"value":")") + c.text + R"(","IdVariable":")" + kCoins + R"("}])";
        PlayerPrefs::SetString("CollectionN", saved);
        bool def = false;
        // The definition's 100 wins over the caller's 7, because the variable itself is defined
        // and only its saved text is bad.
        EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", def, 7), 100);
        EXPECT_TRUE(def);
        ExpectLog("Currency:Coins (Int) cannot be read", engine::LogType::Error);
        EXPECT_EQ(DamagedCopies(), std::vector<std::string>{saved});
    }
    // A record that is not JSON reads as none.
    SimulateRestart();
    PlayerPrefs::SetString("CollectionN",
                           std::string(R"([{"value":"{oops","IdVariable":")") + kFarm + R"("}])");
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt), std::nullopt);
    // Record variables carry the type name Null, which is why the message prints it for a variable
    // that does hold a definition.
    ExpectLog("Farm:FarmDataEntity (Null) cannot be read");
}

// Every stored text is checked against its variable's type at load, whether or not anything
// reads it this run: what is no text of its type is named, kept in the damaged copy and
// cleared, so the next start is clean.
TEST_F(SaveStoreTest, ValuesThatAreNoTextOfTheirTypeAreNamedAtLoadAndCleared) {
    // Pastes the text in without escaping, so it must contain no quotes or backslashes.
    const auto entry = [](const char* id, const std::string& text) {
        return R"({"value":")" + text + R"(","IdVariable":")" + id + R"("})";
    };
    // The first five entries are bad for their types, the last two are good. Empty text is an
    // error for the Float here, although it is valid for a record.
    const std::string saved = "[" + entry(kCoins, "abc") + "," + entry(kRatio, "") + "," +
                              entry(kMusic, "maybe") + "," + entry(kLastVisit, "yesterday") + "," +
                              entry(kFarm, "[1]") + "," + entry(kName, "Ann") + "," + entry(kFertile, "3") +
                              "]";
    PlayerPrefs::SetString("CollectionN", saved);
    // No variable has been read when the log is checked, so the messages must come from loading
    // alone.
    SaveManager::Initialize();
    for (const char* named : {"Currency:Coins (Int)", "Currency:Ratio (Float)", "Currency:Music (Bool)",
                              "Currency:LastVisit (DateTime)", "Farm:FarmDataEntity (Null)"})
        ExpectLog(std::string("the saved value of ") + named + " cannot be read", engine::LogType::Error);
    // Five bad values in one table make one copy, not five.
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{saved});
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 7), 100);
    // The bad text is gone from the table, so the variable counts as never written, while its
    // neighbours keep theirs.
    EXPECT_EQ(TableText(kCoins), std::nullopt);
    EXPECT_EQ(TableText(kName), "Ann");
    EXPECT_EQ(TableText(kFertile), "3");

    SimulateRestart();
    SaveManager::Initialize();
    ExpectNoErrors();
    // Still the single copy from the first start: the cleared table was what got loaded this time.
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), ""), "Ann");
}

// A record's text reads when it is well-formed JSON holding one object, whatever surrounds it.
TEST(SaveFormatsTest, RecordTextsAreWellFormedObjects) {
    // Empty text is valid and stands for no record, while a lone space is not. Whitespace or a
    // complete UTF-8 byte order mark may surround the object, but not a second object, a comment
    // or a partial mark. The brace inside a string in the second case must not be taken for the
    // end of the object.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {R"({"a":[1,{"b":"}"}]})", true},
        {" \t\r\n{} \n", true},
        {"\xEF\xBB\xBF{}", true},
        {"[{}]", false},
        {R"("{}")", false},
        {"3", false},
        {"null", false},
        {"{} {}", false},
        {R"({"a":1)", false},
        {R"({"a":1,})", false},
        {"{} // note", false},
        {"\xEF\xBB{}", false},
        {" ", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(SaveFormats::IsValidText(text, PersistentTypeData::TypeData::Null), valid) << text;
}

// One damaged member of a saved record costs that member only: the rest is read, the member
// is named, and the table is kept aside as for any damaged value.
TEST_F(SaveStoreTest, ARecordWithAnUnreadableMemberReadsTheRest) {
    const std::string saved = std::string(R"([{"value":"{\"count\":\"seven\",\"ids\":[\"a\",\"b\"],)") +
                              R"(\"note\":\"kept\"}","IdVariable":")" + kFarm + R"("}])";
    PlayerPrefs::SetString("CollectionN", saved);
    bool def = true;
    // The count is text where a number belongs, so it keeps the record's initial 0; the members
    // after it are still read.
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), def, std::nullopt),
              (FarmRecord{0, {"a", "b"}, "kept"}));
    // A partly read record counts as a saved value, so the flag, which started as true, must be
    // cleared.
    EXPECT_FALSE(def);
    ExpectLog(R"(Farm:FarmDataEntity cannot be read: JsonUtility: member "count" is a string)",
              engine::LogType::Error);
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{saved});
    // Each read parses the text anew; the same damage is reported once.
    (void)SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt);
    // The log was not cleared between the two reads, so a count of 1 covers both.
    EXPECT_EQ(CountLog("member \"count\""), 1);

    // The owner's next write is clean, and reads back without a word.
    SaveManager::SetPersistentVariable(Guid(kFarm), FarmRecord{0, {"a", "b"}, "kept"});
    // Clears the earlier report so that the check below judges only the read that follows the
    // clean write.
    ClearLog();
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt),
              (FarmRecord{0, {"a", "b"}, "kept"}));
    ExpectNoErrors();
}

// Asking for the wrong type is a mistake of the caller, and the saved text is intact. It is
// logged, but must neither clear the value nor put a copy aside, as an unreadable text would.
TEST_F(SaveStoreTest, ReadingAsAnotherTypeIsNoDamage) {
    FarmRecord farm;
    farm.count = 3;
    SaveManager::SetPersistentVariable(Guid(kFarm), farm);
    SaveManager::SetPersistentVariable(Guid(kName), std::string("Ann"));
    SaveManager::Serialize();
    ASSERT_TRUE(PlayerPrefs::Save());
    // Taken before the restart, to prove further down that the mismatched reads left the stored
    // table as it was.
    const std::string table = Stored();
    SimulateRestart();
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kFarm), 4), 0);  // the definition's default
    ExpectLog("Farm:FarmDataEntity (Null) is read as another type", engine::LogType::Error);
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kName), std::nullopt), std::nullopt);
    ExpectLog("Currency:Name (String) is read as another type", engine::LogType::Error);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_EQ(Stored(), table);
    // Read with its proper type, the record is still complete after the mismatched read.
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt), farm);
}

TEST_F(SaveStoreTest, TablesBeyondTheCapAreNeitherReadNorWritten) {
    SaveManager::SetPersistentVariable(Guid(kCoins), 5);
    SaveManager::Serialize();
    const std::string table = Stored();
    // The value alone is as long as the cap, so the quotes, the GUID and the other entry around it
    // push the table over.
    SaveManager::SetPersistentVariable(Guid(kName), std::string(SaveManager::kMaxTableBytes, 'n'));
    SaveManager::Serialize();
    ExpectLog("it is not saved", engine::LogType::Error);
    EXPECT_EQ(Stored(), table);  // the last table that fits stays
    EXPECT_FALSE(SaveManager::RestoreBackup(std::string(SaveManager::kMaxTableBytes + 1, ' ')));
}

TEST_F(SaveStoreTest, HugeValuesRoundTrip) {
    FarmRecord big;
    // A long note tests sheer size; the 20000 ids test escaping, since each has quotes and a line
    // break that are escaped in the record and again in the table. Together they must stay under
    // kMaxTableBytes, or Serialize would keep the previous table.
    big.note = std::string(4 * 1024 * 1024, 'n');
    big.ids.assign(20000, "\"quoted\"\n");
    SaveManager::SetPersistentVariable(Guid(kFarm), big);
    SaveManager::Serialize();
    ASSERT_TRUE(PlayerPrefs::Save());
    SimulateRestart();
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt), big);
}

TEST_F(SaveStoreTest, BackupsHoldEveryChange) {
    SaveManager::SetPersistentVariable(Guid(kCoins), 5);
    ASSERT_TRUE(SaveController::dirty);
    // The write above is still pending, so the backup has to hand the table over first; the
    // cleared flag below shows that it did.
    const std::string backup = SaveManager::MakeBackup();
    EXPECT_THAT(backup, HasSubstr(R"("value":"5")"));
    EXPECT_FALSE(SaveController::dirty);
    // With no write in between, both calls must produce the same text.
    EXPECT_EQ(SaveManager::ExportSave(), backup);
}

TEST_F(SaveStoreTest, RestoreBackupRefusesTextThatIsNoSave) {
    SaveManager::SetPersistentVariable(Guid(kCoins), 5);
    SaveManager::Serialize();
    PlayerPrefs::Save();
    const std::string before = Stored();
    // The stored table and the file on disk are remembered separately, because a refused restore
    // must change neither.
    const std::string onDisk = PrefsFile();
    // Left unserialized on purpose. A refused restore must keep this value in memory, and must not
    // write it out either.
    SaveManager::SetPersistentVariable(Guid(kName), "pending");

    // Malformed text, an object instead of a list, empty text and a list that is cut off.
    for (const char* text : {"not json", "{\"value\":1}", "", "[{"}) {
        ClearLog();
        EXPECT_FALSE(SaveManager::RestoreBackup(text)) << text;
        ExpectLog("the backup is not a saved table", engine::LogType::Error);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(PrefsFile(), onDisk);
        EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 5);
        EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), ""), "pending");
        // An accepted restore ends the run; a refused one must let the game go on.
        EXPECT_FALSE(engine::Application::isQuitting());
    }
}

// An accepted backup replaces the table in memory, pending writes included: Coins was set to 5 and
// reads 33 afterwards. It also reaches the file without a separate Save.
TEST_F(SaveStoreTest, RestoreBackupReloadsKeepsUnknownElementsAndQuits) {
    SaveManager::SetPersistentVariable(Guid(kCoins), 5);
    const std::string backup = std::string(R"([{"value":"kept","IdVariable":")") + kUnknown +
                               R"("},{"value":"33","IdVariable":")" + kCoins + R"("}])";
    EXPECT_TRUE(SaveManager::RestoreBackup(backup));
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 33);
    EXPECT_THAT(PrefsFile(), HasSubstr("33"));
    // The quit is checked after a further frame has run, as the restore only asks for it.
    RunFrames(1);
    EXPECT_TRUE(engine::Engine::HasQuit());

    // Saves once more after the restore. An entry for an undefined GUID must be carried along from
    // the backup, not just be present until the next write.
    SaveManager::SetPersistentVariable(Guid(kCoins), 34);
    SaveManager::Serialize();
    EXPECT_THAT(Stored(), HasSubstr(std::string(R"({"value":"kept","IdVariable":")") + kUnknown));
}

TEST_F(SaveStoreTest, TenWritesWithinTwoSecondsGiveOneWriteThreeSecondsAfterTheLast) {
    UseTimerTestClock();
    CreateClock();
    SaveManager::Initialize();
    RunFrames(1);
    std::vector<std::pair<float, std::string>> changes;
    std::string last = Stored();
    // Looks at the stored table after each frame and notes the time of each change, so a hand-over
    // too many shows up as a second element.
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (Stored() != last) {
                last = Stored();
                changes.emplace_back(engine::Time::unscaledTime(), last);
            }
        }
    };
    float tenth = 0;
    // Twelve frames last 0.2 s, so the ten writes span 9 * 0.2 = 1.8 s. Each comes well inside the
    // 3 s wait and starts it again, so none of the first nine may be handed over by itself.
    for (int i = 1; i <= 10; ++i) {
        SaveManager::SetPersistentVariable(Guid(kCoins), i);
        tenth = engine::Time::unscaledTime();
        if (i < 10) watch(12);  // 0.2 s
    }
    // Five seconds outlast the 3 s wait and leave time for an unwanted second hand-over to appear.
    watch(60 * 5);
    ASSERT_EQ(changes.size(), 1u);
    // Changes are noticed only between frames, hence the tolerance of two and a half frames.
    EXPECT_NEAR(changes[0].first - tenth, 3.0f, 2.5f * kFrameTime);
    EXPECT_THAT(changes[0].second, HasSubstr(R"("value":"10")"));
    EXPECT_FALSE(SaveController::dirty);
}

// Writes every 2 s never let the 3 s debounce run out: the table is still handed over 10 s after
// the first write not handed over yet, and reaches the file within the preferences' own second.
TEST_F(SaveStoreTest, AStreamOfWritesIsHandedOverTenSecondsAfterItsFirstAndReachesTheFile) {
    UseTimerTestClock();
    CreateClock();
    SaveManager::Initialize();
    RunFrames(1);
    std::vector<float> handedOver, onDisk;
    std::string last = Stored(), lastFile = PrefsFile();
    // Watches the stored table and the file separately, because the file follows the hand-over
    // with a delay of its own.
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (Stored() != last) {
                last = Stored();
                handedOver.push_back(engine::Time::unscaledTime());
            }
            if (PrefsFile() != lastFile) {
                lastFile = PrefsFile();
                onDisk.push_back(engine::Time::unscaledTime());
            }
        }
    };
    const float first = engine::Time::unscaledTime();
    // Write n falls at 2 * (n - 1) seconds, so the stream lasts 24 s in all. That leaves room for
    // hand-overs near 10 s and 20 s, but not for a third.
    for (int i = 1; i <= 12; ++i) {
        SaveManager::SetPersistentVariable(Guid(kCoins), i);
        watch(120);  // 2 s
    }
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_NEAR(handedOver[0] - first, 10.0f, 2.5f * kFrameTime);
    // The next hand-over counts from the first write after the previous one (at 10 s + 2 s).
    EXPECT_NEAR(handedOver[1] - handedOver[0], 10.0f, 2.0f + 2.5f * kFrameTime);
    // The file may also have changed before the hand-over, so the search takes the first change at
    // or after it.
    const auto written =
        std::find_if(onDisk.begin(), onDisk.end(), [&](float t) { return t >= handedOver[0]; });
    ASSERT_NE(written, onDisk.end());
    EXPECT_NEAR(*written - handedOver[0], 1.0f, 2.5f * kFrameTime);
    // At the end the file holds the second hand-over, near 20 s: write 10 was made at 18 s, write
    // 11 not before 20 s. The quotes are escaped because the table is itself a string inside the
    // preferences file.
    EXPECT_THAT(PrefsFile(), HasSubstr(R"(\"value\":\"10\")"));
}

// No frames are stepped between the write and the check, so the timers can't be what saves the
// value; the event itself has to write it through to the file.
TEST_F(SaveStoreTest, PauseFocusLossAndQuitWriteAtOnceToDisk) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {"pause", [] { engine::Application::SimulatePause(true); }},
        {"focus loss", [] { engine::Application::SimulateFocus(false); }},
        {"quit", [] { engine::Application::SimulateQuit(); }},
    };
    int32_t value = 100;
    for (const auto& c : cases) {
        SimulateRestart();
        // The value rises with each case (101, 102, 103), so finding it in the file shows that
        // this trigger wrote it and not an earlier one.
        SaveManager::SetPersistentVariable(Guid(kCoins), ++value);
        ASSERT_TRUE(SaveController::dirty);
        c.trigger();
        EXPECT_FALSE(SaveController::dirty) << c.name;
        EXPECT_THAT(PrefsFile(), HasSubstr(R"(\"value\":\")" + std::to_string(value))) << c.name;
    }
    // Coming back (resume, focus) writes nothing.
    SimulateRestart();
    SaveManager::SetPersistentVariable(Guid(kCoins), 1);
    engine::Application::SimulatePause(false);
    engine::Application::SimulateFocus(true);
    // The write is still pending, so neither event handed the table over.
    EXPECT_TRUE(SaveController::dirty);
}

TEST_F(SaveStoreTest, ValuesSurviveARestart) {
    SaveManager::SetPersistentVariable("Currency", "Coins", 250);
    SaveManager::SetPersistentVariable(Guid(kLastVisit), DateTime(2025, 12, 31, 23, 59, 59));
    SaveManager::SetPersistentVariable(Guid(kFarm), FarmRecord{2, {"plot"}, ""});
    // A pause both hands the table over and writes the file, so no Serialize or Save is needed
    // here.
    engine::Application::SimulatePause(true);  // the save reaches the disk as it would on a phone

    SimulateRestart();
    // The store is empty at this point; the read that follows loads the table on demand.
    EXPECT_FALSE(SaveManager::Initialized());
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 0), 250);
    EXPECT_EQ(SaveManager::GetPersistentVariable<DateTime>(Guid(kLastVisit), DateTime()),
              DateTime(2025, 12, 31, 23, 59, 59));
    EXPECT_EQ(SaveManager::GetPersistentVariable<FarmRecord>(Guid(kFarm), std::nullopt),
              (FarmRecord{2, {"plot"}, ""}));
}

TEST_F(SaveStoreTest, ChangeEventFollowsEveryWrite) {
    int raised = 0;
    std::string seen;
    VariableBase* coins = Var(kCoins);
    // Reads the variable from inside the callback, so the new text must be in place before
    // listeners are called.
    coins->AddListener([&] {
        ++raised;
        seen = coins->Value();
    });
    coins->SetValue<int32_t>(3);
    // Setting raw text raises the event just as a typed write does: two writes, two calls.
    coins->SetValueText("4");
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(seen, "4");
}

TEST_F(SaveStoreTest, CollectionsAndDefinitions) {
    auto* store = SaveManager::SaveScritableFile();
    ASSERT_NE(store, nullptr);
    auto& collections = store->Collections;
    EXPECT_TRUE(collections.GetCollection("Empty")->IsEditable());
    EXPECT_FALSE(collections.GetCollection("ToDelete")->IsEditable());
    EXPECT_FALSE(collections.GetCollection("Currency")->IsEditable()) << "owned by the system";
    EXPECT_TRUE(collections.GetCollection("Editor")->IsEditable());

    // An empty name finds no variable and gives the empty GUID instead of failing.
    EXPECT_TRUE(store->GetVariableID("Currency", "").IsEmpty());
    EXPECT_EQ(store->GetVariableID("Currency", "Ratio"), Guid(kRatio));
    // Compares pointers: the lookup through the collection must lead to the very same variable
    // object, not to a copy.
    EXPECT_EQ(collections.GetCollection("Currency")->GetVariable("Ratio"), Var(kRatio));
    // A collection finds only its own variables, even by GUID; Ratio belongs to Currency.
    EXPECT_EQ(collections.GetCollection("Farm")->GetVariable(Guid(kRatio)), nullptr);
    EXPECT_EQ(collections.GetCollectionListID("Farm"), 1);
    EXPECT_FALSE(SaveManager::ExistCollection("Missing"));

    // A variable whose collection is not defined is reachable by GUID only.
    VariableBase* orphan = Var(kOrphan);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->Collection(), nullptr);
    // Lookup by name goes through the collection, which doesn't exist, so the caller's 1 comes
    // back. The GUID on the next line reaches the variable directly and gives its definition's 9.
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Missing", "Orphan", 1), 1);
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kOrphan), 1), 9);

    std::vector<std::string> owned;
    for (auto* v : store->VariablesFromOwner(VarOwner::SaveManagerGUI)) owned.push_back(v->FullPath());
    // The comparison is sensitive to order, not just to content.
    EXPECT_EQ(owned, (std::vector<std::string>{"ToDelete:Old", "Editor:Label"}));
}

// Without definitions the store can't tell what the saved entries mean, so reads give the caller's
// default and the saved text has to stay exactly as it is.
TEST_F(SaveStoreTest, MissingDefinitionAssetLeavesTheSaveAlone) {
    PlayerPrefs::SetString("CollectionN",
                           "[{\"value\":\"1\",\"IdVariable\":\"" + std::string(kCoins) + "\"}]");
    std::filesystem::remove(std::filesystem::path(dataDir()) / "assets/SaveManager/CollectionsNew.json");
    // Reset after the file is removed, so that the definitions can't come from an earlier load.
    engine::Resources::ResetForTests();
    // The answer is 7, neither the saved 1 nor the definition's 100.
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", 7), 7);
    SaveManager::SetPersistentVariable("Currency", "Coins", 3);
    SaveManager::Serialize();
    ExpectLog("\"SaveManager/CollectionsNew\" is missing", engine::LogType::Error);
    // Writing out an empty table here would wipe the player's values because of a missing asset.
    EXPECT_EQ(Stored(), "[{\"value\":\"1\",\"IdVariable\":\"" + std::string(kCoins) + "\"}]");
}

// Global values are kept by name, need no definition and are gone after a restart. Unlike saved
// variables, they remember the type they were set with.
TEST_F(SaveStoreTest, GlobalValuesLiveForTheRun) {
    SaveManager::SetGlobalVar("LastVideoAdShown", DateTime(2024, 1, 2));
    SaveManager::SetGlobalVar("Label", "text");
    SaveManager::SetGlobalVar("Nothing", nullptr);
    EXPECT_EQ(SaveManager::GetGlobalVar("LastVideoAdShown", DateTime()), DateTime(2024, 1, 2));
    // The text form of a date is the one used in the save table, with seven decimals.
    EXPECT_EQ(SaveManager::GetStringGlobalVar("LastVideoAdShown"), "2024-01-02 00:00:00.0000000");
    EXPECT_EQ(SaveManager::GetGlobalVar<std::string>("Label", ""), "text");
    EXPECT_EQ(SaveManager::GetGlobalVar<int32_t>("Absent", 4), 4);
    // A name set to null exists, so the read gives the zero value of the type asked for; the
    // caller's 4 is used only for a name never set, as with "Absent" above.
    EXPECT_EQ(SaveManager::GetGlobalVar<int32_t>("Nothing", 4), 0);
    EXPECT_EQ(SaveManager::GetGlobalType("Nothing"), std::nullopt);
    EXPECT_TRUE(SaveManager::ExistVar("Nothing"));
    // Text isn't converted to a number here; asking for the wrong type throws instead of logging.
    EXPECT_THROW(SaveManager::GetGlobalVar<int32_t>("Label", 0), engine::InvalidOperationException);
    SimulateRestart();
    EXPECT_FALSE(SaveManager::ExistVar("Label"));
}

}  // namespace
}  // namespace save_test
