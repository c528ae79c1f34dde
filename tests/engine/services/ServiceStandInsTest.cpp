/*
 * Exercises in-process services: an analytics log, a device identifier, a document database,
 * rewarded ads and backend tasks. Callers talk to them through static functions, and answers come
 * back through listeners and callbacks once frames or simulated time have passed, so the tests
 * step with RunFrames or RunFor before they look. Where data has to outlive the program,
 * SimulateRestart stands between the write and the read. Failures, statuses and ad timings are
 * scripted beforehand, which makes the order of events predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/Backend.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/services/SystemInfo.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace engine::services;

class ServiceStandInsTest : public engine::testing::EngineTest {};

TEST_F(ServiceStandInsTest, AnalyticsRecordsGoToMemoryAndTheJsonLinesFile) {
    // Both front ends write to the same log, so their two records end up side by side, in call
    // order, in memory and in the file.
    EngineAnalytics::CustomEvent("A", nlohmann::ordered_json{{"k", 1}});
    BackendAnalytics::LogEvent("B", {BackendParameter("p", "v")});
    ASSERT_EQ(AnalyticsLog::Records().size(), 2u);
    std::ifstream in(AnalyticsLog::FilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "A");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["data"][0]["value"], "v");
    // With collection off the event is dropped, so the count stays at two.
    BackendAnalytics::SetAnalyticsCollectionEnabled(false);
    BackendAnalytics::LogEvent("C");
    EXPECT_EQ(AnalyticsLog::Records().size(), 2u);
}

// A long session must not grow memory or the file without end: memory keeps the latest
// records, and a full file becomes the previous one (the one before that is dropped).
TEST_F(ServiceStandInsTest, AnalyticsKeepsTheLatestRecordsAndRollsAFullFile) {
    // Ten records over the limit push out the ten oldest, E0 to E9, so E10 becomes the first one
    // kept.
    for (size_t i = 0; i < AnalyticsLog::kMaxRecords + 10; ++i)
        AnalyticsLog::Append({"engine", "event", "E" + std::to_string(i), nullptr});
    ASSERT_EQ(AnalyticsLog::Records().size(), AnalyticsLog::kMaxRecords);
    EXPECT_EQ(AnalyticsLog::Records().front().name, "E10");
    EXPECT_EQ(AnalyticsLog::Records().back().name, "E" + std::to_string(AnalyticsLog::kMaxRecords + 9));
    EXPECT_EQ(AnalyticsLog::EventNames("engine").front(), "E10");

    const auto lines = [](const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    };
    // Records of a quarter of the cap each, with their keys: three fit, the fourth starts a new file.
    const std::string big(AnalyticsLog::kMaxFileBytes / 4, 'x');
    // Starts without a file, since the records from the loop above would take up part of the cap
    // and shift the point where the file rolls.
    std::filesystem::remove(AnalyticsLog::FilePath());
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        AnalyticsLog::Append({"engine", "event", name, big});
    // a, b and c fill the first file; d starts the second and g the third. At that last roll d, e
    // and f become the previous file and a, b and c are gone.
    EXPECT_EQ(lines(AnalyticsLog::PreviousFilePath()), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(lines(AnalyticsLog::FilePath()), (std::vector<std::string>{"g"}));
    EXPECT_LE(std::filesystem::file_size(AnalyticsLog::FilePath()), AnalyticsLog::kMaxFileBytes);
}

TEST_F(ServiceStandInsTest, DeviceIdentifierIsKeptPerInstall) {
    const std::string first = SystemInfo::deviceUniqueIdentifier();
    EXPECT_FALSE(first.empty());
    // The identifier has to survive a restart, so it cannot live in memory alone.
    SimulateRestart();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
}

TEST_F(ServiceStandInsTest, DatabaseNotifiesListenersAndKeepsTheDocument) {
    std::vector<nlohmann::json> heard;
    ValueListener listener = [&](const ValueChangedEventArgs& args) { heard.push_back(args.value); };
    BackendDatabase::AddValueListener("Users/7", listener);
    RunFrames(1);
    ASSERT_EQ(heard.size(), 1u);  // the current value, none yet
    EXPECT_TRUE(heard[0].is_null());
    // A write below the watched path counts as a change of it. The listener receives the whole
    // value at Users/7, with the levels in between created as objects, so the age is found under
    // Firebase.
    BackendDatabase::SetValue("Users/7/Firebase/Age", "30");
    BackendDatabase::SetValue("Users/8", 1);  // someone else's
    RunFrames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1]["Firebase"]["Age"], "30");
    BackendDatabase::RemoveValueListener("Users/7", listener);
    // The write after removal is heard by nobody but is still stored, and the read after the
    // restart finds it.
    BackendDatabase::SetValue("Users/7/Firebase/Age", "31");
    RunFrames(1);
    EXPECT_EQ(heard.size(), 2u);

    SimulateRestart();
    EXPECT_EQ(BackendDatabase::GetValue("Users/7/Firebase/Age"), "31");
}

TEST_F(ServiceStandInsTest, RewardedVideoLoadsPlaysPaysAndReloads) {
    // Fixed durations let the steps below fall on either side of an event: 0.9 seconds is before
    // the end of the load, 1.1 seconds after it.
    AdMediation::testMode().loadSeconds = 1.0f;
    AdMediation::testMode().videoSeconds = 2.0f;
    std::vector<std::string> journal;
    auto& e = AdMediation::events();
    e.rewardedVideoAvailabilityChanged +=
        [&](bool on) { journal.push_back(on ? "available" : "unavailable"); };
    e.rewardedVideoOpened += [&] { journal.push_back("opened"); };
    e.rewardedVideoRewarded +=
        [&](const AdPlacementInfo& info) { journal.push_back("rewarded " + info.placementName); };
    e.rewardedVideoClosed += [&] { journal.push_back("closed"); };
    AdMediation::Init("00000000", {AdUnit::RewardedVideo});
    RunFor(0.9f);
    EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());
    RunFor(0.2f);
    ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
    AdMediation::ShowRewardedVideo("Any");
    // 2.1 seconds cover the two-second video, and the further 1.1 seconds cover a one-second load,
    // which gives the second "available".
    RunFor(2.1f);
    RunFor(1.1f);
    // Availability is lost before the video opens, and the reward comes before the close. The
    // reward names the default placement, although "Any" was asked for.
    EXPECT_EQ(journal, (std::vector<std::string>{"available", "unavailable", "opened",
                                                 "rewarded DefaultRewardedVideo", "closed", "available"}));
}

TEST_F(ServiceStandInsTest, DependencyCheckAndTasksAnswerOnALaterFrame) {
    std::vector<std::string> heard;
    BackendApp::ScriptDependencyStatus(DependencyStatus::UnavailableUpdating);
    BackendApp::CheckAndFixDependenciesAsync(
        [&](DependencyStatus s) { heard.emplace_back(DependencyStatusName(s)); });
    // Scripts the outcome of the subscription below. The failure arrives through the task's
    // callback, and the topic is not added.
    BackendMessaging::ScriptNextFailure({"offline"});
    BackendMessaging::SubscribeAsync(
        "t", [&](const BackendTask& t) { heard.push_back(t.IsFaulted() ? "faulted" : "ok"); });
    EXPECT_TRUE(heard.empty());
    RunFrames(1);
    // Both callbacks run in the one frame, in the order the calls were made.
    EXPECT_EQ(heard, (std::vector<std::string>{"UnavailableUpdating", "faulted"}));
    EXPECT_TRUE(BackendMessaging::topics().empty());
}

}  // namespace
