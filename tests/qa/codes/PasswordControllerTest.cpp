#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/save/SaveManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "presentation/hub/Nimbo.h"
#include "qa/codes/PasswordController.h"
#include "services/promo/MakerServer.h"
#include "tests/qa/QaFixture.h"

namespace qa_test {
namespace {

using namespace DuvorOvudoreva::Cheats;
using DuvorOvudoreva::SaveManager;
using engine::Guid;
using save_test::kCoins;
using save_test::kName;
using ::testing::HasSubstr;

const std::string kClaim = "/api/claimV2/";
const std::string kRedeem = "/api/survey/public/Redeem";

// The cheat is dumped to a string before it goes into the reply, so the client has two layers of
// JSON to parse: the reply, then the text held under "json" in the first message.
std::string RedeemReply(const std::string& variable, const std::string& value, int success = 1) {
    nlohmann::json cheat;
    cheat["Variables"] = {{{"idVariable", variable}, {"value", value}, {"operation", 0}}};
    cheat["Methods"] = nlohmann::json::array();
    nlohmann::json reply;
    reply["success"] = success;
    reply["message"] = {{{"json", cheat.dump()}}};
    return reply.dump();
}

class PasswordControllerTest : public QaServerTest {
protected:
    void SetUp() override {
        QaServerTest::SetUp();
        Route(kClaim);
        Route(kRedeem);
        StartServer();
        // Both defaults are refusals, so a test that sets no reply of its own sees no reward from
        // either server.
        Reply(kClaim, R"({"success":0,"message":"no such code"})");
        Reply(kRedeem, R"({"success":0,"message":[]})");
    }
    void ApplySettings() override {
        QaServerTest::ApplySettings();
        // The host can be written once a port is known; with port 0 the setting is left as it was.
        if (port_ != 0) engine::Settings::Set(MakerServer::HostSetting, "127.0.0.1:" + std::to_string(port_));
        engine::Settings::Set("keys.DuvorOvudoreva.ProjectName", "Sunny Acre");
        // kCoins is on the list and kName is not, which lets one test try an accepted and a
        // refused variable.
        engine::Settings::Set("qa.redeemAllowList", nlohmann::json::array({kCoins}));
    }
    // The object stays inactive until the input, the button and the local codes are in place, so
    // activation finds the component fully wired.
    PasswordController* Field() {
        auto* object = engine::GameObject::Create("CodeField");
        object->SetActive(false);
        auto* field = object->AddComponent<PasswordController>();
        field->_inputField = object->AddComponent<engine::ui::InputField>();
        field->_acceptButton =
            engine::GameObject::Create("Accept", object->transform())->AddComponent<engine::ui::Button>();
        field->cheats = {"ñTurnipGate", "GDPR_ShowAd", "CheatWithoutRule"};
        object->SetActive(true);
        return field;
    }
    // Goes through the button's event instead of calling the controller, so the hookup made on
    // activation is tested too.
    void Submit(PasswordController* field, const std::string& text) {
        field->_inputField->SetText(text);
        field->_acceptButton->onClick.Invoke();
    }
    static int Coins() { return SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0); }
};

TEST_F(PasswordControllerTest, LocalCodesStayOnTheDeviceAndOthersGoToBothServers) {
    auto* field = Field();
    Submit(field, "");
    Submit(field, "CheatWithoutRule");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Bodies(kClaim).empty());
    EXPECT_TRUE(Bodies(kRedeem).empty());
    // Two empty request lists would also result if nothing had run; the log line shows that the
    // local branch was taken.
    ExpectLog("CheckLocalCheats");

    // The cheats-menu code in a form the local list lacks: both requests, lower-cased.
    Submit(field, "ÑTurnipGATE");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Bodies(kClaim).size(), 1u);
    // The letter ñ is C3 B1 in UTF-8. One escape gives %C3%B1 and a second turns each percent sign
    // into %25, giving %25C3%25B1. The redeem body below is escaped once.
    EXPECT_THAT(Bodies(kClaim)[0], HasSubstr("reward=%25C3%25B1turnipgate")) << "escaped twice";
    ASSERT_EQ(Bodies(kRedeem).size(), 1u);
    EXPECT_EQ(Bodies(kRedeem)[0].find("key=%C3%B1turnipgate&idGame="), 0u)
        << "no device id before registration";
    EXPECT_THAT(Bodies(kRedeem)[0], HasSubstr("&localRedeemCounter=0"));

    PlayerPrefs::SetInt("dUIToServer", 1);
    Submit(field, "Other");
    ASSERT_TRUE(Settle());
    // Bodies accumulate over the test, so index 1 is the request for "Other". Position 0 means the
    // device id comes before the key.
    EXPECT_EQ(Bodies(kRedeem)[1].find("deviceUniqueIdentifier=device-1&key=other&"), 0u);
}

TEST_F(PasswordControllerTest, APlayersBuildSendsOnlyPromoClaims) {
    engine::Settings::Set("qa.enabled", false);
    auto* field = Field();
    // This code is on the field's local list, so with the tools enabled it would send nothing.
    Submit(field, "ñTurnipGate");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Bodies(kClaim).size(), 1u) << "a local code is a promo code here";
    EXPECT_TRUE(Bodies(kRedeem).empty());
    ExpectNoLog("CheckLocalCheats");
}

TEST_F(PasswordControllerTest, AClaimAnsweredAfterAnEditCountsForTheSubmittedCode) {
    Reply(
        kClaim,
        R"({"success":1,"reply":"Enjoy!","game":"Sunny Acre","bundles":[{"reply":"","quantity":5,"reward_type":"gems","reward_name":""}]})");
    auto* field = Field();
    Submit(field, "Spring");
    // The edit falls between the submit and its answer, which is handled in Settle. The reply
    // replaces the newer text, and the code recorded as used is the submitted one, in its typed
    // case.
    field->_inputField->SetText("typing on");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(field->_inputField->text(), "Enjoy!");
    EXPECT_EQ(PlayerPrefs::GetString("CodesUsed"), "Spring,");
    Submit(field, "Spring");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(field->_inputField->text(), "u.u") << "used already";
    EXPECT_EQ(PlayerPrefs::GetString("CodesUsed"), "Spring,");
}

TEST_F(PasswordControllerTest, RedeemsApplyOnlyWhatIsAllowedAndFailuresChangeNothing) {
    auto* hub = engine::GameObject::Create("Nimbo")->AddComponent<Nimbo>();
    hub->cheatsManager = Manager();
    auto* field = Field();
    struct Case {
        std::string reply;
        int coins;
        std::string shown;
    };
    const std::string code = "reward-me";
    // The rows share one save, so the row that changes the coins has to come last: the earlier
    // ones expect the starting 100. The claim keeps its default refusal throughout, which is why
    // even the applied redeem shows the wrong-code text.
    for (const Case& c :
         {Case{RedeemReply(kCoins, "777", 0), 100, "WRONG CODE!"},
          // Only exactly 1 is a success.
          Case{RedeemReply(kCoins, "777", 2), 100, "WRONG CODE!"}, Case{"", 100, "WRONG CODE!"},
          Case{RedeemReply(kName, "Hacker"), 100, "WRONG CODE!"},
          Case{RedeemReply(kCoins, "777"), 777, "WRONG CODE!"}}) {
        Reply(kRedeem, c.reply);
        Submit(field, code);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Coins(), c.coins) << c.reply;
        EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), ""), "Farmer")
            << "not allowed";
        EXPECT_EQ(field->_inputField->text(), c.shown)
            << "the claim failed; a redeem leaves the field's text alone";
    }
    // Two of the five replies have success 1, the refused name and the accepted coins, so a use is
    // counted even when the variable is turned away.
    EXPECT_EQ(CheatsManager::GetCheatUses(code), 2);
    // A refused connection: logged, nothing changes.
    PointAtNothing();
    ClearLog();
    Submit(field, code);
    ASSERT_TRUE(Settle());
    ExpectLog("The redeem request failed", engine::LogType::Warning);
    EXPECT_EQ(Coins(), 777);
}

}  // namespace
}  // namespace qa_test
