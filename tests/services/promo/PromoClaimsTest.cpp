/*
 * Tests the two ways of claiming a promo code against a loopback server. NimboNetActions posts to
 * /api/claim-reward and reports through NetState's success and failure events, which the fixture
 * collects in rewards_ and failures_. PromoClaimV2 posts to /api/claimV2/ and is driven step by
 * step: Send() delivers the exchange, Classify() sorts it and fills a RewardResponse, and Accept()
 * decides the outcome and updates the used codes in PlayerPrefs. Tests set answer_, and where
 * needed status_, before sending, and read what the handlers stored after Settle().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "services/promo/NetState.h"
#include "services/promo/NimboCrossActions.h"
#include "services/promo/RewardResponse.h"
#include "tests/services/promo/PromoFixture.h"

namespace {

using Corvane::CrossPromotion::NimboCrossActions;
using Corvane::CrossPromotion::NimboCrossInterstatial;
using Corvane::Http::PromoClaimV2;
using Corvane::Http::RewardResponse;
using Corvane::NetPromo::NetState;
using Corvane::NetPromo::NimboNetActions;
using Corvane::NetPromo::Reward;

class PromoClaimsTest : public promo_test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        auto& s = server_.server();
        s.Post("/api/claim-reward", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            body_ = req.body;
            res.status = status_;
            res.set_content(answer_, "application/json");
        });
        s.Post("/api/claimV2/", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            body_ = req.body;
            // body_ keeps the raw bytes, while reward_ is the value after the server has undone
            // one layer of form escaping. Comparing the two shows how often the code was escaped.
            reward_ = req.get_param_value("reward");
            res.set_content(answer_, "application/json");
        });
        StartServer();
        NetState::SuccesfullPromoEvent += [this](const Reward& r) { rewards_.push_back(r); };
        NetState::FailedPromoEvent += [this](const std::string& e) { failures_.push_back(e); };
    }

    // The cross-promotion actions with an interstitial named `gameName`, and the claim component.
    NimboNetActions* Scene(const std::string& gameName = "Sunny Acre", bool withInterstitial = true) {
        // Everything created here is also put into scene_, so ClearScene() can take it down again.
        // Without an interstitial, _hInsertitial stays unassigned, and that is the state one of
        // the cases needs.
        auto* object = engine::GameObject::Create("Cross");
        auto* actions = object->AddComponent<NimboCrossActions>();
        scene_.push_back(object);
        if (withInterstitial) {
            auto* view = engine::GameObject::Create("Interstitial")->AddComponent<NimboCrossInterstatial>();
            view->gameName = gameName;
            actions->_hInsertitial = view;
            scene_.push_back(view->gameObject());
        }
        auto* net = engine::GameObject::Create("Net")->AddComponent<NimboNetActions>();
        scene_.push_back(net->gameObject());
        return net;
    }
    void ClearScene() {
        // Removed at once and not at the end of a frame, so the next case does not find components
        // left over from this one.
        for (auto* object : scene_) engine::Object::DestroyImmediate(object);
        scene_.clear();
    }
    std::vector<engine::GameObject*> scene_;

    std::atomic<int> hits_{0};
    // Used by the claim-reward route only; the claimV2 route leaves the status alone.
    int status_ = 200;
    std::string answer_ = "{}";
    std::string body_;
    std::string reward_;
    std::vector<Reward> rewards_;
    std::vector<std::string> failures_;
};

TEST_F(PromoClaimsTest, NothingIsSentWithoutACodeAGameNameOrTheComponent) {
    struct Case {
        const char* name;
        std::string code;
        std::string gameName;
        bool interstitial;
        bool http;
    };
    const Case cases[] = {
        {"empty code", "", "Sunny Acre", true, true},
        {"empty game name", "promo1", "", true, true},
        {"no interstitial", "promo1", "Sunny Acre", false, true},
        {"no request component", "promo1", "Sunny Acre", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* net = Scene(c.gameName, c.interstitial);
        // http_ is not created again afterwards, so the case without the component has to stay
        // last in the table.
        if (!c.http) engine::Object::DestroyImmediate(http_->gameObject());
        net->CallPromoCode(c.code);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hits_, 0);
        // A claim that cannot be sent is silent: it raises neither the success nor the failure
        // event.
        EXPECT_TRUE(rewards_.empty() && failures_.empty());
        ClearScene();
    }
    ExpectLog("CrossInstertitial was not Assigned.");
}

TEST_F(PromoClaimsTest, AClaimPostsItsFieldsInOrderAndKeepsTheTokenOutOfTheLog) {
    answer_ = R"({"slug":"s","game":"Sunny Acre","token":"secret-token","reply":"Enjoy!",)"
              R"("bundles":[{"reward_type":"gems","quantity":5}]})";
    Scene()->CallPromoCode("Promo 1");
    ASSERT_TRUE(Settle());
    // This route keeps the code's capital letter and escapes it once, unlike claimV2, which
    // lower-cases the code and escapes it twice.
    EXPECT_EQ(body_, "uuid=device-1&reward=Promo+1&gameName=Sunny+Acre");
    ASSERT_EQ(rewards_.size(), 1u);
    EXPECT_EQ(rewards_[0].reply, "Enjoy!");
    EXPECT_EQ(rewards_[0].bundles.at(0).quantity, 5);
    EXPECT_TRUE(failures_.empty());
    ExpectLog("WWW Succes:");
    // The answer's token must not appear in the log, even though the success line is written.
    ExpectNoLog("secret-token");
}

TEST_F(PromoClaimsTest, ErrorsAndUnreadableAnswersFailOnly) {
    struct Case {
        const char* name;
        int status;
        std::string answer;
        bool stopServer;
    };
    const Case cases[] = {
        {"500", 500, R"({"reply":"no"})", false},
        {"not JSON", 200, "<html>oops</html>", false},
        {"not an object", 200, "[1]", false},
        {"network", 200, "{}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only failures_ is emptied for each case. rewards_ keeps growing if anything is added, so
        // a wrong success in one case also fails the later ones.
        failures_.clear();
        status_ = c.status;
        answer_ = c.answer;
        // The server is not started again, so the network case has to be the last one.
        if (c.stopServer) server_.Stop();
        Scene()->CallPromoCode("promo1");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(failures_.size(), 1u);
        EXPECT_TRUE(rewards_.empty());
    }
    ExpectLog("WWW Error:");
}

TEST_F(PromoClaimsTest, SlugKeyLowerCasesAndDropsEveryBlank) {
    EXPECT_EQ(NetState::SlugKey("  Big Farm  Promo "), "bigfarmpromo");
}

// The acceptance of every claimV2 answer shape: only a bundles array for this game and an
// unused code is accepted; `success` never matters.
TEST_F(PromoClaimsTest, ClaimV2AcceptanceTable) {
    // The loops cover 3 x 2 x 2 x 3 = 36 answers. "empty" is a bundles array with nothing in it,
    // which still counts as a claim; "absent" leaves the key out, so the answer is no claim at
    // all.
    const char* bundlesCases[] = {"empty", "present", "absent"};
    const char* successCases[] = {"1", "0", "absent"};
    for (const char* bundles : bundlesCases) {
        for (const bool ourGame : {true, false}) {
            for (const bool used : {false, true}) {
                for (const char* success : successCases) {
                    SCOPED_TRACE(std::string(bundles) + (ourGame ? " ours" : " other") +
                                 (used ? " used " : " new ") + success);
                    // Written anew in every round, because an accepted code from the round before
                    // would otherwise count as used. The stored "promo1" differs in case from the
                    // "Promo1" that is sent, so the used rounds also check that case is ignored.
                    engine::PlayerPrefs::SetString(PromoClaimV2::CodesUsedKey, used ? "abc,promo1," : "abc,");
                    nlohmann::json reply = {{"reply", "Thanks"},
                                            {"game", ourGame ? "Sunny Acre" : "Other Game"}};
                    if (std::string(bundles) == "empty") reply["bundles"] = nlohmann::json::array();
                    if (std::string(bundles) == "present")
                        reply["bundles"] = {{{"reward_type", "GEMS"}, {"quantity", 3}}};
                    if (std::string(success) != "absent") reply["success"] = std::stoi(success);
                    answer_ = reply.dump();
                    PromoClaimV2::Outcome outcome;
                    // The callback writes to outcome by reference, so Settle() has to finish
                    // before this round's variables go out of scope.
                    ASSERT_TRUE(PromoClaimV2::Send("Promo1", [&](const engine::net::HttpRequest& r) {
                        RewardResponse response;
                        const auto kind = PromoClaimV2::Classify(r, response);
                        outcome = PromoClaimV2::Accept("Promo1", kind, response);
                    }));
                    ASSERT_TRUE(Settle());
                    const bool claim = std::string(bundles) != "absent";
                    const bool accepted = claim && ourGame && !used;
                    EXPECT_EQ(outcome.accepted, accepted);
                    // Three texts are possible: the server's reply when accepted, "u.u" for a
                    // claim that is for another game or already used, and "WRONG CODE!" when there
                    // is no bundles array.
                    EXPECT_EQ(outcome.shown, accepted ? "Thanks" : claim ? "u.u" : "WRONG CODE!");
                    // Acceptance appends the code as typed plus a comma, turning "abc," into
                    // "abc,Promo1,". A refusal leaves the list as it was.
                    EXPECT_EQ(engine::PlayerPrefs::GetString(PromoClaimV2::CodesUsedKey),
                              accepted ? "abc,Promo1,"
                              : used   ? "abc,promo1,"
                                       : "abc,");
                }
            }
        }
    }
}

TEST_F(PromoClaimsTest, ClaimV2FailedExchangesShowWrongCode) {
    // All four arrive with a normal status and fail by their content: nothing at all, HTML, JSON
    // that is a string and not an object, and an object whose bundles is not an array.
    for (const char* body : {"", "<html>502</html>", "\"text\"", R"({"bundles":"none"})"}) {
        SCOPED_TRACE(body);
        answer_ = body;
        PromoClaimV2::Outcome outcome;
        PromoClaimV2::Send("promo1", [&](const engine::net::HttpRequest& r) {
            RewardResponse response;
            outcome = PromoClaimV2::Accept("promo1", PromoClaimV2::Classify(r, response), response);
        });
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.shown, "WRONG CODE!");
    }
    // A failed exchange must not even create the list of used codes.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PromoClaimV2::CodesUsedKey));
}

TEST_F(PromoClaimsTest, UsedCodesAreWholeEntriesKeptAsTypedThatSurviveARestart) {
    RewardResponse claim;
    claim.game = "Sunny Acre";
    claim.reply = "ok";
    // Puts an empty bundles array in place; leaving it unset would mean the answer had none.
    claim.bundles.emplace();
    const auto kind = PromoClaimV2::Kind::ClaimResult;
    EXPECT_TRUE(PromoClaimV2::Accept("promo1", kind, claim).accepted);
    // "Mo1" is the tail of "promo1" when case is ignored, so a plain substring search would
    // wrongly call it used. Entries have to be compared whole.
    EXPECT_TRUE(PromoClaimV2::Accept("Mo1", kind, claim).accepted);
    EXPECT_EQ(PromoClaimV2::Accept("PROMO1", kind, claim).shown, "u.u");
    EXPECT_EQ(engine::PlayerPrefs::GetString(PromoClaimV2::CodesUsedKey), "promo1,Mo1,");
    // A claim credits nothing: the only thing written is the list of used codes.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    std::ifstream file(engine::PlayerPrefs::FilePath());
    const auto prefs = nlohmann::json::parse(file);
    ASSERT_TRUE(prefs.is_object());
    // Reads the saved file itself, so any further key written by a claim would be noticed.
    for (const auto& [key, value] : prefs.items()) EXPECT_EQ(key, "CodesUsed");
    SimulateRestart();
    EXPECT_TRUE(PromoClaimV2::IsCodeUsed("Mo1"));
    // "o1" ends both stored codes but is no entry of its own.
    EXPECT_FALSE(PromoClaimV2::IsCodeUsed("o1"));
}

// The maker's server reads the code still escaped once, as it always has.
TEST_F(PromoClaimsTest, TheCodeIsLowerCasedAndEscapedTwice) {
    PromoClaimV2::Send("Promo&1 X", [](const engine::net::HttpRequest&) {});
    ASSERT_TRUE(Settle());
    // The code becomes "promo&1 x", then "promo%261+x" after the first escape. The form escapes
    // that again into "promo%25261%2Bx", and the server's decoding takes off one layer.
    EXPECT_EQ(reward_, "promo%261+x");
    EXPECT_EQ(body_, "uuid=device-1&reward=promo%25261%2Bx");
}

// The claim's form byte for byte, as the maker's server has always received it: the first
// escape keeps '*' and writes a space as '+', the form's escape keeps '~' and writes a space as
// '+' too.
TEST_F(PromoClaimsTest, TheClaimFormKeepsItsBytes) {
    // In "a~b*c" the first escape turns ~ into %7E and keeps *; the second turns that % into %25
    // and * into %2A. The last row shows lower-casing beyond ASCII: the bytes C3 91 become C3 B1.
    // Its literal is split because the A of "AME" would otherwise be read as another digit of the
    // hex escape.
    const struct {
        const char* code;
        const char* body;
    } cases[] = {
        {"Promo&1 X", "uuid=device-1&reward=promo%25261%2Bx"},
        {"two words", "uuid=device-1&reward=two%2Bwords"},
        {"A+B", "uuid=device-1&reward=a%252Bb"},
        {"x/y", "uuid=device-1&reward=x%252Fy"},
        {"50%OFF", "uuid=device-1&reward=50%2525off"},
        {"a~b*c.d-e_f", "uuid=device-1&reward=a%257Eb%2Ac.d-e_f"},
        {"Caf\xC3\xA9", "uuid=device-1&reward=caf%25C3%25A9"},
        {"\xC3\x91"
         "AME \xC3\x9C",
         "uuid=device-1&reward=%25C3%25B1ame%2B%25C3%25BC"},
    };
    // Encodes the form directly without sending anything, so a mismatch here comes from Form() or
    // EncodeForm() and not from the transfer.
    for (const auto& c : cases)
        EXPECT_EQ(engine::net::HttpClient::EncodeForm(PromoClaimV2::Form(c.code).fields()), c.body) << c.code;
}

}  // namespace
