/*
 * Drives CheatsManager through start-up, code redemption, device registration and result
 * notifications, and checks what each leaves behind in PlayerPrefs, on disk, in the log and in
 * recorded requests. Build makes a manager that is active but not yet initialised, and a test
 * calls Init itself when it needs the start-up step. The store state, use counters and
 * registration are reached through static calls or saved prefs rather than a manager instance.
 * Code that runs several cases in one test therefore has to clear that state between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Button.h"
#include "tests/qa/QaFixture.h"

namespace qa_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class CheatsManagerTest : public QaServerTest {
protected:
    CheatsManager* Build() {
        auto* object = engine::GameObject::Create("CheatsManager");
        // The object stays inactive until MenuToShow and buttonTemplate are assigned, so anything
        // that runs on activation finds both fields filled.
        object->SetActive(false);
        auto* manager = object->AddComponent<CheatsManager>();
        manager->MenuToShow = engine::GameObject::Create("Menu");
        manager->buttonTemplate = engine::Template("QAButton", [](engine::GameObject& root) {
            engine::GameObject::Create("Button", root.transform())->AddComponent<engine::ui::Button>();
        });
        object->SetActive(true);
        return manager;
    }
    static void PlantSnapshotFiles() {
        // Both directories must exist before the files are written, because an ofstream does not
        // create missing parents and would fail without an error here.
        engine::Files::CreateDirectory(SnapShotDB::SnapshotsDir());
        engine::Files::CreateDirectory(SnapShotDB::ImportDir());
        std::ofstream(SnapShotDB::SnapshotsDir() / "Snapshot_x.txt") << "[]";
        std::ofstream(SnapShotDB::ImportDir() / "y.txt") << "[]";
        std::ofstream(SnapShotDB::DBPath()) << R"({"snapShot":[]})";
    }
};

TEST_F(CheatsManagerTest, InitFollowsTheSettingTheMenuKeyAndTheCounters) {
    enum class Menu { Absent, Own, Other };
    enum class Cems { Absent, Without, With };
    for (bool enabled : {false, true}) {
        for (Menu menu : {Menu::Absent, Menu::Own, Menu::Other}) {
            for (Cems cems : {Cems::Absent, Cems::Without, Cems::With}) {
                SCOPED_TRACE(::testing::Message()
                             << "enabled " << enabled << " menu " << int(menu) << " cems " << int(cems));
                // Each of the 2 x 3 x 3 = 18 combinations starts from a full reset, since counters
                // or an open store left by one pass would decide the next. The case's own
                // qa.enabled is set after ApplySettings so that it has the last word.
                engine::Engine::Reset();
                engine::ResetRegistry::ResetAll();
                engine::Debug::BeginCapture();
                ApplySettings();
                engine::Settings::Set("qa.enabled", enabled);
                PlayerPrefs::DeleteAll();
                PlantSnapshotFiles();
                if (menu == Menu::Own) PlayerPrefs::SetString("QA_MENU", "device-1");
                // This device's id is device-1, as the registration body further down shows, so
                // device-2 is a menu choice saved for another device and must not bring up the
                // menu here.
                if (menu == Menu::Other) PlayerPrefs::SetString("QA_MENU", "device-2");
                if (cems == Cems::Without) PlayerPrefs::SetString("CEMS", R"({"other":3})");
                if (cems == Cems::With) PlayerPrefs::SetString("CEMS", R"({"other":3,"ñturnipgate":1})");

                CheatsManager* manager = Build();
                manager->Init();
                EXPECT_EQ(static_cast<bool>(manager->menu), enabled && menu == Menu::Own);
                const bool open = enabled && cems == Cems::With;
                EXPECT_EQ(CheatsManager::StoreOpen(), open);
                EXPECT_EQ(manager->AutomaticRoutineRunning(), open);
                // Init removes the planted files whenever the store does not end up open. With the
                // setting on but only "other" in CEMS, open is false and all three paths must be
                // gone.
                const bool deleted = !open;
                EXPECT_EQ(fs::exists(SnapShotDB::SnapshotsDir()), !deleted);
                EXPECT_EQ(fs::exists(SnapShotDB::ImportDir()), !deleted);
                EXPECT_EQ(fs::exists(SnapShotDB::DBPath()), !deleted);
                // A saved counter is reported only while the setting is on: CEMS may hold
                // "other":3, yet with the setting off the answer is 0.
                EXPECT_EQ(CheatsManager::GetCheatUses("other"), enabled && cems != Cems::Absent ? 3 : 0);
            }
        }
    }
}

TEST_F(CheatsManagerTest, ASecondRedeemCountsButOpensNoSecondRoutine) {
    CheatsManager::SetTimeToSnapshot(5);
    CheatsManager* manager = Build();
    manager->Init();
    EXPECT_FALSE(CheatsManager::StoreOpen());
    manager->AddCheatUses(kGate);
    ASSERT_TRUE(CheatsManager::StoreOpen());
    EXPECT_EQ(CheatsManager::GetAllSnapShots().size(), 1u) << "the routine's first step runs at once";
    manager->AddCheatUses(kGate);
    EXPECT_EQ(CheatsManager::GetAllSnapShots().size(), 1u);
    EXPECT_EQ(CheatsManager::GetCheatUses(kGate), 2);
    EXPECT_EQ(PlayerPrefs::GetString("CEMS"), R"({"ñturnipgate":2})");
    // The interval is 5 seconds, so 5.5 seconds pass exactly one of them and the count goes from 1
    // to 2. A second routine would show up as an additional snapshot.
    RunFor(5.5f);
    EXPECT_EQ(CheatsManager::GetAllSnapShots().size(), 2u);
}

TEST_F(CheatsManagerTest, RegistrationFormAndReplies) {
    const std::string path = "/api/survey/cheats/AddDevice";
    Route(path);
    StartServer();
    engine::services::SystemInfo::SetDeviceModel("Pixel Test");
    struct Case {
        const char* reply;
        bool registered;
        const char* log;
    };
    for (const Case& c :
         {Case{R"({"success":0,"message":"nope"})", false, "Not subscribed"},
          Case{"<html>", false, "Not subscribed"}, Case{"", false, "Not subscribed"},
          Case{R"({"success":0,"message":"Duplicate entry 'x'"})", true, "Already subscribed"},
          Case{R"({"success":1,"message":""})", true, "Subscribed"}}) {
        // An accepted reply saves this flag, so it is cleared before each case. A duplicate-entry
        // reply counts as registered although its success field is 0.
        PlayerPrefs::DeleteKey("dUIToServer");
        ClearLog();
        Reply(path, c.reply);
        CheatsManager::SubscribeMe();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(PlayerPrefs::GetInt("dUIToServer", 0), c.registered ? 1 : 0) << c.reply;
        ExpectLog(c.log);
    }
    EXPECT_EQ(Bodies(path).front(),
              "uniqueDeviceId=device-1&deviceDescription=Pixel+Test&OS=Android&idUser=1");

    // Without a host, nothing is sent.
    engine::Settings::Set("qa.serverHost", "");
    CheatsManager::SubscribeMe();
    ASSERT_TRUE(Settle());
    // Five bodies are one for each reply case above, so the call made without a host added none.
    EXPECT_EQ(Bodies(path).size(), 5u);
}

TEST_F(CheatsManagerTest, ResultNotificationsReachSubscribersOnly) {
    CheatsManager* manager = Build();
    // Triggering with no subscriber must do no harm, and the message is not held back for later:
    // the handler added next receives "Done" alone.
    manager->TriggerResultNotification("nobody listens");
    std::vector<std::string> seen;
    CheatsManager::OnResultNotifyCheatSystem += [&seen](const std::string& m) { seen.push_back(m); };
    manager->TriggerResultNotification("Done");
    EXPECT_EQ(seen, (std::vector<std::string>{"Done"}));
}

}  // namespace
}  // namespace qa_test
