/*
 * Checks the stored cross-promotion list: how long it counts as fresh, which answers are refused,
 * and when it is fetched again. A local HTTP server answers the fetch; SuccesfullCall checks the
 * text, keeps it with a time stamp in PlayerPrefs and raises SuccessGamesEvent, while a refused or
 * failed answer ends in FailedGameEvent. Tests call these entry points directly or let
 * NimboCrossActions choose between cache and server. The device clock is set by hand wherever age
 * matters, so the limits can be hit exactly. The last test feeds the event straight to the row of
 * game names.
 */
#include "services/promo/CrossPromotionState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "services/promo/NimboCrossActions.h"
#include "tests/services/promo/PromoFixture.h"

namespace {

using Corvane::CrossPromotion::CrossPromotionState;
using Corvane::CrossPromotion::GameList;
using Corvane::CrossPromotion::NimboCrossActions;
using Corvane::CrossPromotion::NimboCrossGameEntry;
using Corvane::CrossPromotion::NimboCrossGameName;
using Corvane::CrossPromotion::NimboCrossList;
using Corvane::CrossPromotion::NimboGame;

// Makes the text of an answer with the given number of games, named from "Game 0" upwards.
// nlohmann::json turns the inner pairs into objects, so ListOf(1) is a games array with one object
// holding a name and cross_promotion 1.
std::string ListOf(int count) {
    nlohmann::json games = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        games.push_back({{"name", "Game " + std::to_string(i)}, {"cross_promotion", 1}});
    return nlohmann::json{{"games", games}}.dump();
}

class CrossPromotionStateTest : public promo_test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        // The handler runs on a server thread, hence the atomic counter. body_ is read only after
        // the answer has come back.
        server_.server().Post("/api/game/", [this](const httplib::Request& req, httplib::Response& res) {
            ++fetches_;
            body_ = req.body;
            res.set_content(answer_, "application/json");
        });
        StartServer();
        CrossPromotionState::SuccessGamesEvent += [this](const GameList& list) {
            ++successes_;
            last_ = list;
        };
        CrossPromotionState::FailedGameEvent += [this](const std::string& why) { failures_.push_back(why); };
    }

    // A list answered at `when`, as the fetch would have kept it.
    void KeepAnswerAt(engine::DateTime when, int games = 2) {
        // The clock goes first because SuccesfullCall stamps the list with the current device
        // time.
        SetDeviceClock(when, engine::TimeSpan::Zero);
        CrossPromotionState::SuccesfullCall(ListOf(games));
        // Storing the list raises the success event too; the count starts again so that tests see
        // only later events. last_ still holds this list, which is why they check the count before
        // it.
        successes_ = 0;
    }

    // Three games, against the two that KeepAnswerAt stores by default, so a list's size tells
    // whether it came from the server or the cache.
    std::string answer_ = ListOf(3);
    std::atomic<int> fetches_{0};
    std::string body_ = "unset";
    int successes_ = 0;
    // Holding no value means that there is no fresh list, which is not the same as a list without
    // games.
    GameList last_;
    std::vector<std::string> failures_;
};

// A full hour, so that the whole-hour offsets are not blurred by a stamp stored to the minute.
const engine::DateTime kTen(2026, 6, 15, 10, 0, 0);

TEST_F(CrossPromotionStateTest, AListIsFreshForOneDayAndNeverFromTheFuture) {
    struct Case {
        const char* name;
        double hoursLater;
        bool fresh;
    };
    // The limit is inclusive: exactly 24 h is still fresh. With -1 the clock reads 09:00 against a
    // stamp of 10:00, and a negative age must not pass as a small one.
    const Case cases[] = {
        {"23 h", 23, true}, {"24 h", 24, true}, {"25 h", 25, false}, {"a stored time ahead", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeepAnswerAt(kTen);
        SetDeviceClock(kTen.AddHours(c.hoursLater), engine::TimeSpan::Zero);
        const GameList list = CrossPromotionState::games();
        EXPECT_EQ(list.has_value(), c.fresh);
        if (c.fresh) {
            EXPECT_EQ(list->size(), 2u);
        }
    }
}

TEST_F(CrossPromotionStateTest, AfterARestartTheStoredMinuteCounts) {
    // The stored stamp has no seconds, so 10:00:59 comes back as 10:00 after the restart and the
    // list ages 59 s early.
    KeepAnswerAt(kTen.AddSeconds(59));
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    SimulateRestart();
    // 24 h and 30 s after 10:00, 23 h 59 min 31 s after the answer itself.
    SetDeviceClock(kTen.AddHours(24).AddSeconds(30), engine::TimeSpan::Zero);
    EXPECT_FALSE(CrossPromotionState::games().has_value());
    // The clock goes back by 30 s to exactly 24 h after the stored minute. That the list is there
    // again also shows that the refused read above did not delete it.
    SetDeviceClock(kTen.AddHours(24), engine::TimeSpan::Zero);
    ASSERT_TRUE(CrossPromotionState::games().has_value());
    EXPECT_EQ(CrossPromotionState::games()->size(), 2u);
}

TEST_F(CrossPromotionStateTest, WithoutDownloadTheViewsHearAfterAFifthOfASecond) {
    auto* actions = engine::GameObject::Create("Cross")->AddComponent<NimboCrossActions>();
    actions->downloadOnEnable = false;
    Step();
    // 0.15 s is short of the 0.2 s delay; the next 0.1 s brings the wait to 0.25 s, past it.
    RunFor(0.15f);
    EXPECT_EQ(successes_, 0);
    RunFor(0.1f);
    EXPECT_EQ(successes_, 1);
    // Having nothing stored is still announced as a success, only without a list, so that waiting
    // views get an answer.
    EXPECT_FALSE(last_.has_value());
    EXPECT_EQ(fetches_, 0);
}

TEST_F(CrossPromotionStateTest, AStaleListIsFetchedWithAnEmptyForm) {
    KeepAnswerAt(kTen);
    SetDeviceClock(kTen.AddHours(25), engine::TimeSpan::Zero);
    auto* actions = engine::GameObject::Create("Cross")->AddComponent<NimboCrossActions>();
    actions->downloadOnEnable = true;
    // The answer travels over a real connection, so the number of frames it takes is not fixed.
    ASSERT_TRUE(FramesUntil([&] { return successes_ == 1; }));
    EXPECT_EQ(fetches_, 1);
    // body_ starts as "unset", so an empty string proves that a request came in and carried no
    // form data.
    EXPECT_EQ(body_, "");
    ASSERT_TRUE(last_.has_value());
    EXPECT_EQ(last_->size(), 3u);
    // The stamp is the time of the answer, not of the old list: 10:00 on the 15th plus 25 h is
    // 11:00 on the 16th.
    EXPECT_EQ(engine::PlayerPrefs::GetString(CrossPromotionState::LAST_UPDATED_KEY), "2026-06-16 11:00");
}

TEST_F(CrossPromotionStateTest, AFreshListIsNotFetchedAgain) {
    KeepAnswerAt(kTen);
    SetDeviceClock(kTen.AddHours(23), engine::TimeSpan::Zero);
    auto* actions = engine::GameObject::Create("Cross")->AddComponent<NimboCrossActions>();
    actions->downloadOnEnable = true;
    Step();
    // Longer than the 0.2 s delay, so the event has come even if the cached list is announced that
    // late.
    RunFor(0.3f);
    EXPECT_EQ(successes_, 1);
    ASSERT_TRUE(last_.has_value());
    EXPECT_EQ(last_->size(), 2u);
    EXPECT_EQ(fetches_, 0);
}

TEST_F(CrossPromotionStateTest, BadAnswersAreRefusedAndCacheNothing) {
    nlohmann::json tooMany = nlohmann::json::parse(ListOf(101));
    // One bad entry spoils the whole list: the valid game "a" before the 3 is not kept. The long
    // list has 101 games, one over the limit.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "<html>busy</html>"},
        {"an array", "[1,2]"},
        {"no games", R"({"game":[]})"},
        {"games not an array", R"({"games":{"name":"x"}})"},
        {"more than 100 games", tooMany.dump()},
        {"an entry that is not an object", R"({"games":[{"name":"a"},3]})"},
        {"an entry of the wrong shape", R"({"games":[{"name":7}]})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        failures_.clear();
        CrossPromotionState::SuccesfullCall(text);
        EXPECT_EQ(failures_.size(), 1u);
        // Not reset between rows: no refused answer may raise the event at any point.
        EXPECT_EQ(successes_, 0);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(CrossPromotionState::JSON_STRING_KEY));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(CrossPromotionState::LAST_UPDATED_KEY));
        EXPECT_FALSE(CrossPromotionState::games().has_value());
    }
    // A damaged stored list counts as absent rather than failing.
    engine::PlayerPrefs::SetString(CrossPromotionState::JSON_STRING_KEY, "{\"games\":5}");
    // A current stamp rules out age as the reason, so only the damaged text can make the list
    // absent.
    CrossPromotionState::lastUpdated(engine::DateTime::Now());
    EXPECT_FALSE(CrossPromotionState::games().has_value());
}

TEST_F(CrossPromotionStateTest, AFetchErrorKeepsTheStoredAnswer) {
    KeepAnswerAt(kTen);
    // Unlike a refused answer this is a failure of the fetch itself: its text is passed on
    // unchanged, and the list stored before survives.
    CrossPromotionState::FailedCall("HTTP/1.1 500");
    EXPECT_EQ(failures_, std::vector<std::string>{"HTTP/1.1 500"});
    ExpectLog("WWW Error: HTTP/1.1 500");
    EXPECT_EQ(successes_, 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(CrossPromotionState::JSON_STRING_KEY));
}

TEST_F(CrossPromotionStateTest, TheRowShowsTheListInOrderAndHidesTheRest) {
    std::vector<NimboCrossGameEntry*> entries;
    auto* rowObject = engine::GameObject::Create("Row");
    auto* row = rowObject->AddComponent<NimboCrossList>();
    for (int i = 0; i < 4; ++i) {
        auto* entryObject = engine::GameObject::Create("Entry" + std::to_string(i));
        auto* entry = entryObject->AddComponent<NimboCrossGameEntry>();
        // The name view writes into the Text on its own object, so one has to be there although
        // this pointer is not used.
        auto* label = entryObject->AddComponent<engine::ui::Text>();
        (void)label;
        entry->gameName = entryObject->AddComponent<NimboCrossGameName>();
        row->items.push_back(entry);
        entries.push_back(entry);
    }
    // Two games leave the last two of four entries hidden. Six then have to bring those back, and
    // G4 and G5 find no place. The smaller count comes first so that hidden entries are seen to
    // return.
    for (const int count : {2, 6}) {
        SCOPED_TRACE(count);
        std::vector<NimboGame> list(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)].name = "G" + std::to_string(i);
        // No frame runs before this, so the row must already be listening from the moment it was
        // added.
        CrossPromotionState::SuccessGamesEvent.Invoke(list);
        for (int i = 0; i < 4; ++i) {
            const bool shown = i < count;
            EXPECT_EQ(entries[static_cast<size_t>(i)]->gameObject()->activeSelf(), shown) << i;
            if (shown) {
                EXPECT_EQ(entries[static_cast<size_t>(i)]->GetComponent<engine::ui::Text>()->text(),
                          "G" + std::to_string(i));
            }
        }
    }
}

}  // namespace
