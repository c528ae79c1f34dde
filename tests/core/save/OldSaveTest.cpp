/*
 * Checks how a player's save in the old nested format moves into the new table of GUIDs and
 * values. The old definition, an asset, gives each collection and variable name its GUID; the old
 * save, under the key "Collection", gives the values by the same names. SaveManager::Initialize
 * joins the two, writes the result and moves the old text to "OldCollection". The tests set up
 * both sides before that call and then look at the values, the keys and the log.
 */
#include "core/save/OldSaveParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace save_test {
namespace {

using engine::Guid;
using engine::PlayerPrefs;
using ::testing::HasSubstr;
using ::testing::Not;

// The old definition: two old collections naming the new GUIDs of their variables.
std::string OldDefinition() {
    // "Money" and "Sound" lead to variables that exist. "Junk" has an id that is no GUID and
    // "Lost" one that no variable uses, to cover the two silent skips.
    return std::string(R"({"DataBase":{"m_keys":["Wallet","Options"],"m_values":[)") +
           R"({"Collection":{"m_keys":["Money","Junk","Lost"],"m_values":[)" +
           R"({"Type":0,"defaultData":"0","idData":")" + kCoins + R"("},)" +
           R"({"Type":0,"defaultData":"0","idData":"not a guid"},)" +
           R"({"Type":0,"defaultData":"0","idData":")" + kUnknown + R"("}]}},)" +
           R"({"Collection":{"m_keys":["Sound"],"m_values":[{"Type":3,"defaultData":"True","idData":")" +
           kMusic + R"("}]}}]}})";
}

// A player's old save, written by an older build with its own letter case.
std::string OldPlayerSave() {
    // Names and values pair up by position: "Money" goes with 640, "Junk" with 1, "Lost" with 2
    // and "Gone" with 3. Field names such as "database" and "M_KEYS" differ in case from the
    // definition's and must still be found. "Gone" and the whole of "Retired" are missing from the
    // definition.
    return R"({"database":{"M_KEYS":["Wallet","Options","Retired"],"m_values":[)"
           R"({"collection":{"m_keys":["Money","Junk","Lost","Gone"],"m_values":[)"
           R"({"type":0,"DefaultData":"640","IDDATA":""},{"defaultData":"1"},{"defaultData":"2"},{"defaultData":"3"}]}},)"
           R"({"Collection":{"m_keys":["Sound"],"m_values":[{"defaultData":"False"}]}},)"
           R"({"Collection":{"m_keys":["A","B"],"m_values":[{"defaultData":"1"},{"defaultData":"2"}]}}]}})";
}

class OldSaveTest : public SaveStoreTest {};

TEST_F(OldSaveTest, MigratesOnceAndKeepsTheOldText) {
    WriteAsset("SaveManager/Collections", OldDefinition());
    // A new table that already exists: coins at 5, which the migration must replace with 640, and
    // a name it must leave alone.
    PlayerPrefs::SetString("CollectionN", std::string(R"([{"value":"5","IdVariable":")") + kCoins +
                                              R"("},{"value":"x","IdVariable":")" + kName + R"("}])");
    PlayerPrefs::SetString("Collection", OldPlayerSave());
    int raised = 0;
    SaveManager::Initialize();
    Var(kCoins)->AddListener([&] { ++raised; });

    EXPECT_FALSE(PlayerPrefs::HasKey("Collection"));
    // The old text is moved as it was, letter for letter, so it can be migrated again later.
    EXPECT_EQ(PlayerPrefs::GetString("OldCollection"), OldPlayerSave());
    // Migrated values replace what "CollectionN" held for the same GUID; the rest stays.
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 640);
    // The fallback is true, so false can only come from the player's "False".
    EXPECT_FALSE(SaveManager::GetPersistentVariable<bool>(Guid(kMusic), true));
    EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), ""), "x");
    EXPECT_THAT(Stored(), HasSubstr(R"({"value":"640","IdVariable":")"));
    // "Lost" names a GUID no variable is defined with: it stays out of the table.
    EXPECT_THAT(Stored(), Not(HasSubstr(kUnknown)));
    EXPECT_EQ(raised, 0);
    for (const char* line : {"Exist", "Scriptble: ", "JSON:", "Save: ", "Reading", "Set : ", "Delete"})
        ExpectLog(line);

    // The skips: a GUID that is no GUID or names no variable is silent; unknown names are logged
    // once per variable.
    EXPECT_EQ(CountLog("don't exist in NewCollection File"), 3);
    ExpectLog("The Variable \"Wallet:Gone\" don't exist in NewCollection File (Or not parse Guid assigned)");
    ExpectLog("The Collection \"Retired:A\" don't exist in NewCollection File (Or not parse Guid assigned)");
    ExpectLog("The Collection \"Retired:B\"");
    ExpectNoLog("Wallet:Junk");
    ExpectNoLog("Wallet:Lost");

    // Pausing and restarting must neither change the stored table nor start a second migration, as
    // "Collection" is gone by now.
    engine::Application::SimulatePause(true);
    const std::string after = Stored();
    SimulateRestart();
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 640);
    EXPECT_EQ(Stored(), after);
    ExpectNoLog("Exist");
}

// With no definition the names cannot be turned into GUIDs. The old save must then stay under its
// own key, uncopied, so that a later start can still migrate it.
TEST_F(OldSaveTest, StaysPendingWithoutTheOldDefinition) {
    PlayerPrefs::SetString("Collection", OldPlayerSave());
    SaveManager::Initialize();
    EXPECT_EQ(PlayerPrefs::GetString("Collection"), OldPlayerSave());
    EXPECT_FALSE(PlayerPrefs::HasKey("OldCollection"));
    EXPECT_TRUE(SaveManager::CheckCollection());
    ExpectLog("Exist");
    ExpectLog("Scriptble: ");
    ExpectNoLog("Reading");
}

TEST_F(OldSaveTest, OldTextOfAnotherShapeStaysWhereItIsWithACopyAndNothingMigrates) {
    WriteAsset("SaveManager/Collections", OldDefinition());
    // Three ways to miss the format: text that is no JSON, a list of keys that is a plain string,
    // and an array at the top.
    for (const std::string text : {"not json", R"({"DataBase":{"m_keys":"Wallet"}})", "[1]"}) {
        SimulateRestart();
        PlayerPrefs::SetString("Collection", text);
        // Clears what the round before left behind, so the copy and the empty table checked below
        // belong to this text.
        PlayerPrefs::DeleteKey("OldCollection");
        PlayerPrefs::DeleteKey("CollectionN");
        SaveManager::Initialize();
        ExpectLog("is not in the old format", engine::LogType::Error);
        ExpectLog("is kept where it is", engine::LogType::Warning);
        EXPECT_EQ(PlayerPrefs::GetString("OldCollection"), text) << text;
        // Unlike after a migration, the text stays under "Collection" as well, and the new table
        // is written empty.
        EXPECT_EQ(PlayerPrefs::GetString("Collection"), text) << text;
        EXPECT_EQ(Stored(), "[]");
    }
}

// A nested collection without its lists reads as empty; the others still migrate.
TEST_F(OldSaveTest, CollectionWithoutItsListsReadsAsEmptyAndTheRestMigrates) {
    WriteAsset("SaveManager/Collections", OldDefinition());
    // The collections stand in another order than in the definition, so "Wallet" is found by name
    // and not by place. "Options" comes first and has no lists, which shows that reading goes on
    // after it.
    PlayerPrefs::SetString("Collection",
                           R"({"DataBase":{"m_keys":["Options","Wallet"],"m_values":[{"Collection":{}},)"
                           R"({"Collection":{"m_keys":["Money"],"m_values":[{"defaultData":"77"}]}}]}})");
    SaveManager::Initialize();
    ExpectLog("read as empty", engine::LogType::Warning);
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 77);
    EXPECT_FALSE(PlayerPrefs::HasKey("Collection"));
}

TEST_F(OldSaveTest, RestoreOldSaveMigratesAgainAtTheNextStart) {
    WriteAsset("SaveManager/Collections", OldDefinition());
    PlayerPrefs::SetString("Collection", OldPlayerSave());
    SaveManager::Initialize();
    // Stores a 1 over the migrated 640, so the 640 read after the restart must come from a second
    // migration and not from the saved table.
    SaveManager::SetPersistentVariable(Guid(kCoins), 1);
    SaveManager::Serialize();
    // Takes the kept copy away from "OldCollection"; the values themselves change only at the next
    // start.
    SaveManager::RestoreOldSave();
    EXPECT_FALSE(PlayerPrefs::HasKey("OldCollection"));
    SimulateRestart();
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 640);
}

}  // namespace
}  // namespace save_test
