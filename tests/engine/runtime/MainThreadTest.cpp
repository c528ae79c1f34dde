/*
 * Tests the queue through which threads hand actions to the main thread. Post adds an action,
 * Drain runs in order those queued when it starts, and a reset throws away what is left. The first
 * thread to drain becomes the main one unless SetMainThread names another, so the tests depend on
 * starting with an empty queue and no main thread.
 */
#include "engine/runtime/MainThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/testing/StaticsTest.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using MainThreadTest = testing::StaticsTest;

TEST_F(MainThreadTest, DrainRunsQueuedActionsInOrderOnce) {
    std::vector<int> ran;
    MainThread::Post([&] { ran.push_back(1); });
    MainThread::Post(nullptr);  // ignored, not queued
    MainThread::Post([&] { ran.push_back(2); });
    MainThread::Post([&] { ran.push_back(3); });
    EXPECT_EQ(MainThread::PendingCount(), 3u);
    EXPECT_TRUE(ran.empty());

    MainThread::Drain();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    // A second drain must find nothing, since an action runs just once.
    MainThread::Drain();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(MainThreadTest, ActionPostedDuringDrainWaitsForNextDrain) {
    std::vector<int> ran;
    MainThread::Post([&] {
        ran.push_back(1);
        // Goes into the next batch, so an action that posts itself again cannot keep Drain from
        // returning.
        MainThread::Post([&] { ran.push_back(3); });
    });
    MainThread::Post([&] { ran.push_back(2); });

    MainThread::Drain();
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_EQ(MainThread::PendingCount(), 1u);
    MainThread::Drain();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(MainThreadTest, FailingActionIsLoggedAndTheRestStillRun) {
    std::vector<int> ran;
    MainThread::Post([&] { ran.push_back(1); });
    MainThread::Post([] { throw std::runtime_error("stand lost its crate"); });
    // Not a std::exception, so there is no message to show; it is logged as Error instead of
    // Exception.
    MainThread::Post([] { throw 42; });
    MainThread::Post([&] { ran.push_back(2); });

    EXPECT_NO_THROW(MainThread::Drain());
    EXPECT_THAT(ran, ElementsAre(1, 2));
    auto lines = Debug::CapturedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_THAT(lines[0].text, HasSubstr("stand lost its crate"));
    EXPECT_EQ(lines[1].type, LogType::Error);
}

TEST_F(MainThreadTest, PostsFromManyThreadsAllArriveInOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    // Sized up front and filled only by actions, which run in this thread's Drain, so the lists
    // need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The action takes its own copies of t and i, since it may run after the loop has
            // moved on.
            for (int i = 0; i < kPerThread; ++i) MainThread::Post([&seen, t, i] { seen[t].push_back(i); });
            ++finished;
        });
    }
    // Drain while the posters are still busy, as the frame loop would.
    while (finished.load() < kThreads) MainThread::Drain();
    for (auto& th : threads) th.join();
    // Picks up posts made after the loop's last Drain but before the last thread reported itself
    // finished.
    MainThread::Drain();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(MainThreadTest, PostsOfTheMainThreadAndOfOthersRunInTheOrderTheyWereMade) {
    std::vector<std::string> ran;
    MainThread::Drain();  // this thread is now the main one
    MainThread::Post([&] { ran.push_back("main 1"); });
    // Joining at once fixes the worker's post between main 1 and main 2, so one exact order can be
    // expected.
    std::thread([&] { MainThread::Post([&] { ran.push_back("worker"); }); }).join();
    MainThread::Post([&] { ran.push_back("main 2"); });
    MainThread::Post([&] { ran.push_back("main 3"); });
    EXPECT_EQ(MainThread::PendingCount(), 4u);
    MainThread::Drain();
    EXPECT_THAT(ran, ElementsAre("main 1", "worker", "main 2", "main 3"));

    // A thread named the main one later still gets what the old one had posted.
    MainThread::Post([&] { ran.push_back("before the handover"); });
    std::thread([&] {
        MainThread::SetMainThread();
        MainThread::Drain();
    }).join();
    EXPECT_THAT(ran, ElementsAre("main 1", "worker", "main 2", "main 3", "before the handover"));
}

TEST_F(MainThreadTest, MainThreadIsTheFirstDrainerUnlessNamed) {
    bool workerIsMain = false;
    // No thread has drained yet in this test, so the worker's Drain makes it the main thread, and
    // that holds even after it has ended.
    std::thread([&] {
        MainThread::Drain();
        workerIsMain = MainThread::IsMainThread();
    }).join();
    EXPECT_TRUE(workerIsMain);
    EXPECT_FALSE(MainThread::IsMainThread());

    MainThread::Drain();  // a later drainer does not take over
    EXPECT_FALSE(MainThread::IsMainThread());
    MainThread::SetMainThread();
    EXPECT_TRUE(MainThread::IsMainThread());
}

TEST_F(MainThreadTest, ResetDropsQueuedActions) {
    bool ran = false;
    MainThread::Post([&] { ran = true; });
    // The action refers to a local of this test; left in the queue, it could run later with a
    // dangling reference.
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    MainThread::Drain();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine
