/*
 * Drives the snapshot section of the cheats popup as a user would, through its toggles, buttons
 * and text field, against a local test server. A test usually fills the store with Take, builds
 * the section with Show and selects rows; for an exchange it sets the server's reply, clicks and
 * lets Settle finish the round trip. Results are read from the notice, the buttons, the stored
 * records, the clipboard and the request bodies. The store, the selection and the exchange events
 * are static, so the section and the tests share them, and hiding the section must release its
 * hold on them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/save/SaveManager.h"
#include "engine/services/Clipboard.h"
#include "qa/cheats/CheatsPopupLayout.h"
#include "qa/snapshots/SnapshotCheatsUISection.h"
#include "tests/qa/QaFixture.h"

namespace qa_test {
namespace {

using namespace DuvorOvudoreva::Cheats;
using DuvorOvudoreva::SaveManager;
using engine::Guid;
using save_test::kCoins;
using save_test::kName;
using ::testing::HasSubstr;

const std::string kUpload = "/api/survey/public/AddSnapshot";
const std::string kDownload = "/api/survey/public/GetSnapshot";

class SnapshotSectionTest : public QaServerTest {
protected:
    void SetUp() override {
        QaServerTest::SetUp();
        Route(kUpload);
        Route(kDownload);
        StartServer();
        manager_ = OpenedManager();
        parent_ = engine::GameObject::Create("Popup");
    }
    // Sets both variables, takes the snapshot and only then moves the clock, so that the next one
    // gets a later moment. The result is a copy, and later changes to the stored record do not
    // show in it.
    SnapShot Take(int coins, const char* name = "Farmer") {
        SaveManager::SetPersistentVariable(Guid(kCoins), coins);
        SaveManager::SetPersistentVariable(Guid(kName), std::string(name));
        const SnapShot s = *CheatsManager::MakeSnapshot(TypeSH::demand);
        Advance(1);
        return s;
    }
    // Builds the section under the popup and activates it. Tests that need rows at once call Take
    // first; SetActive(false) on the same object is the way to hide it again.
    SnapshotCheatsUISection* Show() {
        section_ = CheatsPopupLayout::BuildSnapshotSection(parent_->transform());
        section_->gameObject()->SetActive(true);
        return section_;
    }
    // Asks the section again on each call, because filtering and deleting change the rows. Tests
    // run a frame after such a change before they look.
    std::vector<SnapshotUIElement*> Rows() const { return section_->Rows(); }
    static bool Active(engine::Component* c) { return c->gameObject()->activeSelf(); }
    static bool Active(engine::GameObject* o) { return o->activeSelf(); }
    // Gives an empty string while the warning is hidden, so that text left from an earlier notice
    // cannot pass for a current one.
    std::string Notice() const {
        return section_->Warning->IsShown() ? section_->Warning->Text() : std::string();
    }
    // True while at least one of the six upload, update and download events has a subscriber. The
    // events are static and outlive the section, so a handler left behind would still be called by
    // a later exchange.
    static bool ExchangeHandlers() {
        return CheatsManager::OnUploadSetSuccess.HasHandlers() ||
               CheatsManager::OnUploadSetFail.HasHandlers() ||
               CheatsManager::OnUpdateSetSuccess.HasHandlers() ||
               CheatsManager::OnUpdateSetFail.HasHandlers() ||
               CheatsManager::OnDownloadSetSuccess.HasHandlers() ||
               CheatsManager::OnDownloadSetFail.HasHandlers();
    }

    CheatsManager* manager_ = nullptr;
    engine::GameObject* parent_ = nullptr;
    // Null until Show has run; Rows and Notice dereference it without a check.
    SnapshotCheatsUISection* section_ = nullptr;
};

TEST_F(SnapshotSectionTest, SelectingZeroToThreeAndDeletingThree) {
    Take(1);
    Take(2);
    Take(3);
    Show();
    EXPECT_TRUE(CheatsManager::disableSnapShotsTimer);
    EXPECT_EQ(section_->totalSnapshots->text(), "Snapshots: 3");
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(Active(section_->ElementButtons.get()));
    EXPECT_TRUE(Active(section_->UploadButtons.get()));
    EXPECT_FALSE(Active(section_->reset.get())) << "no restore in force";

    struct Expect {
        bool copy, load, upload;
    };
    // One entry per number of selected rows. One row can be copied, loaded or uploaded; two can
    // only be copied, as a comparison of the pair; three leave none of these buttons, though
    // deleting still works.
    const Expect expected[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (size_t i = 0; i < 3; ++i) {
        rows[i]->selected->SetIsOn(true);
        EXPECT_TRUE(Active(section_->ElementButtons.get())) << i;
        EXPECT_FALSE(Active(section_->UploadButtons.get())) << i;
        EXPECT_EQ(Active(section_->copyToClipboard.get()), expected[i].copy) << i;
        EXPECT_EQ(Active(section_->load.get()), expected[i].load) << i;
        EXPECT_EQ(Active(section_->upload.get()), expected[i].upload) << i;
    }
    EXPECT_EQ(SnapshotUIElement::LastPressed.get(), nullptr);
    section_->deleteButton->onClick.Invoke();
    EXPECT_TRUE(CheatsManager::GetAllSnapShots().empty());
    // The store is empty right after the click, while the row list is checked only after a frame
    // has run.
    RunFrames(1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(SnapshotCheatsUISection::selectedSnapshots.empty());
    EXPECT_TRUE(Active(section_->UploadButtons.get()));
    EXPECT_EQ(section_->totalSnapshots->text(), "Snapshots: 0");

    // Hidden, the section lets the automatic snapshots run again.
    section_->gameObject()->SetActive(false);
    EXPECT_FALSE(CheatsManager::disableSnapShotsTimer);
}

TEST_F(SnapshotSectionTest, KindTogglesSetOrClearTheirBitAndAnUploadedRowHidesUpload) {
    Take(1);
    // Written into the stored record before Show, so the row is built from a record that has a
    // server id; -1 stands for not uploaded.
    CheatsManager::SHDB->snapShot[0].idServer = 9;
    Show();
    section_->demandToggle->SetIsOn(false);
    // The filter is a set of bits that starts with all five on, 31. Switching off the demand kind
    // takes out its bit, 4, and leaves 27; subtracting again on a repeated "off" would wrongly
    // give 23.
    EXPECT_EQ(section_->sortType, 31 - 4);
    RunFrames(1);
    EXPECT_TRUE(Rows().empty());
    section_->OnToggleDChange(false);  // a second "off" changes nothing
    EXPECT_EQ(section_->sortType, 27);
    section_->demandToggle->SetIsOn(true);
    EXPECT_EQ(section_->sortType, 31);
    RunFrames(1);
    ASSERT_EQ(Rows().size(), 1u);
    Rows()[0]->selected->SetIsOn(true);
    EXPECT_FALSE(Active(section_->upload.get()));
    EXPECT_TRUE(Active(section_->load.get()));
}

TEST_F(SnapshotSectionTest, UploadRepliesAndTheirNotices) {
    Take(1);
    Show();
    struct Case {
        const char* reply;
        std::string notice;
        int idServer;
    };
    // The cases run on one record, so the success has to come last: it gives the record the id 42,
    // and a row with a server id no longer offers the upload button.
    for (const Case& c :
         {Case{"", "Failed to upload snapshot", -1},
          Case{R"({"success":0,"message":{"idSnapshot":-1}})", "Failed to upload snapshot", -1},
          Case{R"({"success":1,"message":{"idSnapshot":42}})",
               "The snapshot was uploaded successfully\nSnapshot server ID: 42", 42}}) {
        RunFrames(1);
        // Off and then on, so the last step is a real change whatever state the previous case left
        // the row in.
        Rows()[0]->selected->SetIsOn(false);
        Rows()[0]->selected->SetIsOn(true);
        Reply(kUpload, c.reply);
        section_->upload->onClick.Invoke();
        EXPECT_EQ(Notice(), "Uploading...");
        // An empty label: the waiting notice offers no button to confirm it, unlike the notices
        // that end an action.
        EXPECT_EQ(section_->Warning->YesLabel(), "");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Notice(), c.notice) << c.reply;
        EXPECT_EQ(CheatsManager::GetAllSnapShots()[0].idServer, c.idServer);
        EXPECT_FALSE(ExchangeHandlers());
    }
    // A successful upload also marks the record as important, which takes it out of the count that
    // the cap on snapshots works with.
    EXPECT_TRUE(CheatsManager::GetAllSnapShots()[0].important);
    const std::string body = Bodies(kUpload).back();
    EXPECT_EQ(body.find("json="), 0u) << "an upload sends no idSnapshot";
    EXPECT_THAT(
        body,
        HasSubstr("&name=Snapshot-0-0&description=&deviceUniqueIdentifier=device-1&version=0.1.0&idGame="));
    // The body is form-encoded: the space in the time becomes "+" and each colon "%3A". The
    // fraction keeps seven digits.
    EXPECT_THAT(body, HasSubstr("&creationTime=2026-12-18+01%3A09%3A16.0000000"));
}

TEST_F(SnapshotSectionTest, RepliesWithTheWordUpdateAnswerAnUpdate) {
    const SnapShot s = Take(1);
    int updated = 0, updateFailed = 0, uploaded = 0, uploadFailed = 0;
    CheatsManager::OnUpdateSetSuccess += [&] { ++updated; };
    CheatsManager::OnUpdateSetFail += [&] { ++updateFailed; };
    CheatsManager::OnUploadSetSuccess += [&](int32_t) { ++uploaded; };
    CheatsManager::OnUploadSetFail += [&] { ++uploadFailed; };
    SnapShot known = s;
    known.idServer = 7;
    struct Case {
        const SnapShot* record;
        const char* reply;
        int updated, updateFailed, uploaded, uploadFailed;
    };
    // The four numbers are running totals, not counts per case, so a new case must carry on from
    // the row before it. A reply that cannot be read holds no "Update"; there the record decides,
    // and one with server id 7 counts as a failed update, one with -1 as a failed upload.
    for (const Case& c : {Case{&known, R"({"success":1,"message":"Updated"})", 1, 0, 0, 0},
                          Case{&known, R"({"success":0,"message":"Update refused"})", 1, 1, 0, 0},
                          Case{&known, "", 1, 2, 0, 0},
                          // The word anywhere makes an update reply, also inside an upload's object.
                          Case{&s, R"({"success":1,"message":{"idSnapshot":5,"note":"Update"}})", 2, 2, 0, 0},
                          Case{&s, R"({"success":1,"message":{"idSnapshot":5}})", 2, 2, 1, 0},
                          Case{&s, "not json", 2, 2, 1, 1}}) {
        Reply(kUpload, c.reply);
        CheatsManager::UploadSnapshot(c.record, std::string("[]"));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(std::tie(updated, updateFailed, uploaded, uploadFailed),
                  std::tie(c.updated, c.updateFailed, c.uploaded, c.uploadFailed))
            << c.reply;
    }
    // The first request came from the record with id 7, so idSnapshot precedes json, and "[]" is
    // sent as "%5B%5D".
    EXPECT_EQ(Bodies(kUpload).front().find("idSnapshot=7&json=%5B%5D&"), 0u);
}

TEST_F(SnapshotSectionTest, DownloadsStoreImportantRecordsOrFail) {
    Show();
    const std::string good =
        R"({"success":1,"message":{"idSnapshot":42,"idGame":0,"name":"Shared","description":"d","idDevice":3,)"
        R"("deviceDescription":"Tablet","OS":"iOS","version":"0.0.9","creationTime":"2026-12-01 10:00:00.5000000",)"
        R"("json":"[]"}})";
    struct Case {
        std::string reply;
        std::string notice;
        size_t records;
    };
    // Only a success of exactly 1 with an object as message is stored; 2, an empty reply and a
    // text message all fail. The good reply comes last, because once 42 is in the store the same
    // click sends nothing.
    for (const Case& c : {Case{R"({"success":2,"message":{}})", "Failed to download snapshot", 0},
                          Case{"", "Failed to download snapshot", 0},
                          Case{R"({"success":1,"message":"gone"})", "Failed to download snapshot", 0},
                          Case{good, "The snapshot was downloaded successfully", 1}}) {
        Reply(kDownload, c.reply);
        section_->idToDownload->SetText("42");
        section_->download->onClick.Invoke();
        EXPECT_EQ(Notice(), "Downloading...");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Notice(), c.notice) << c.reply;
        EXPECT_EQ(CheatsManager::GetAllSnapShots().size(), c.records);
        EXPECT_FALSE(ExchangeHandlers());
    }
    ASSERT_FALSE(CheatsManager::GetAllSnapShots().empty());
    const SnapShot& got = CheatsManager::GetAllSnapShots()[0];
    // The name is made from creationTime: the space becomes "T" and the colons hyphens, while the
    // fraction stays as sent.
    EXPECT_EQ(got.file, "Snapshot_2026-12-01T10-00-00.5000000");
    EXPECT_EQ(got.type, TypeSH::online);
    EXPECT_TRUE(got.important);
    EXPECT_EQ(got.author, "Tablet");
    EXPECT_EQ(got.idServer, 42);
    // The list holds one record, yet the count is 0, because important records are left out of it.
    EXPECT_EQ(CheatsManager::GetSnapshotsCount(), 0);
    EXPECT_EQ(Bodies(kDownload).front(), "idSnapshot=42&deviceUniqueIdentifier=device-1");

    // A known id sends nothing; a text that is no number neither.
    const size_t sent = Bodies(kDownload).size();
    section_->download->onClick.Invoke();
    EXPECT_EQ(Notice(), "The snapshot 42 already exist with the name Shared");
    EXPECT_EQ(section_->Warning->YesLabel(), "Ok");
    // Begins with a digit but is not a number as a whole, so it must not be taken for id 4.
    section_->idToDownload->SetText("4x");
    section_->download->onClick.Invoke();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Bodies(kDownload).size(), sent);
}

TEST_F(SnapshotSectionTest, HidingWhileAnExchangeWaitsLeavesTheEvents) {
    Take(1);
    Show();
    RunFrames(1);
    Rows()[0]->selected->SetIsOn(true);
    Reply(kUpload, R"({"success":1,"message":{"idSnapshot":42}})");
    section_->upload->onClick.Invoke();
    EXPECT_TRUE(ExchangeHandlers());
    section_->gameObject()->SetActive(false);
    EXPECT_FALSE(ExchangeHandlers());
    // The server still answers with 42, but nobody listens any more, so the record keeps -1.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CheatsManager::GetAllSnapShots()[0].idServer, -1);
}

TEST_F(SnapshotSectionTest, CopyComparesExactlyAndSidesSwap) {
    Take(100);  // the default coins
    Take(7, "Ann");
    Show();
    RunFrames(1);
    auto rows = Rows();
    rows[0]->selected->SetIsOn(true);
    rows[1]->selected->SetIsOn(true);
    section_->copyToClipboard->onClick.Invoke();
    const std::string coins = R"({"idVar":"0b6f3c1e-2a4d-4e8f-9c71-5d2a8e4f1b30","name":"Coins",)";
    const std::string name = R"({"idVar":"3e906f41-5d70-4b12-8fa4-80510b7c4e63","name":"Name",)";
    // Only variables that differ are listed, grouped by collection. val1 comes from the row
    // selected first and val2 from the second, and coins of 100 are written out although that is
    // the default.
    EXPECT_EQ(
        engine::services::Clipboard::GetText(),
        R"([{"collection":"Currency","variables":[)" + coins +
            R"("val1":"100","val2":"7","overValue":null,"included":true},)" + name +
            R"("val1":"Farmer","val2":"Ann","overValue":null,"included":true}],"GroupIncluded":true}])");
    EXPECT_EQ(Notice(), "Copied to clipboard");
    EXPECT_EQ(section_->Warning->YesLabel(), "OK");

    // Deselecting and selecting again moves this row to the end of the selection, so 7 becomes
    // val1 and 100 val2.
    rows[0]->selected->SetIsOn(false);
    rows[0]->selected->SetIsOn(true);  // now second
    section_->copyToClipboard->onClick.Invoke();
    EXPECT_THAT(engine::services::Clipboard::GetText(), HasSubstr(R"("val1":"7","val2":"100")"));

    // One selected: against the live state, read after a flush of pending changes.
    rows[1]->selected->SetIsOn(false);
    // Row 0 with 100 coins is the only one left selected, so it supplies val1 and the live 55
    // becomes val2.
    SaveManager::SetPersistentVariable(Guid(kCoins), 55);
    section_->copyToClipboard->onClick.Invoke();
    EXPECT_THAT(engine::services::Clipboard::GetText(), HasSubstr(R"("val1":"100","val2":"55")"));

    // Equal states copy an empty array.
    SaveManager::SetPersistentVariable(Guid(kCoins), 100);
    // The name has to be set back too: the second Take left "Ann" in the live state, which would
    // still be a difference.
    SaveManager::SetPersistentVariable(Guid(kName), std::string("Farmer"));
    section_->copyToClipboard->onClick.Invoke();
    EXPECT_EQ(engine::services::Clipboard::GetText(), "[]");
}

}  // namespace
}  // namespace qa_test
