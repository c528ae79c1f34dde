#include "engine/base/SerialWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SerialWorker;

// Tasks run in order on the worker; a held worker starts nothing, and what it drops is told why.
TEST(SerialWorkerTest, RunsInOrderHoldsAndDropsWithTheReason) {
    SerialWorker worker("stopped");
    std::vector<int> ran;  // touched by the worker only, read after WaitIdle
    for (int i = 0; i < 5; ++i) worker.Push([&ran, i] { ran.push_back(i); });
    worker.WaitIdle();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));

    worker.Hold(true);
    std::vector<std::string> dropped;
    for (int i = 0; i < 3; ++i)
        worker.Push([&ran] { ran.push_back(99); },
                    [&dropped](const std::string& why) { dropped.push_back(why); });
    EXPECT_EQ(worker.Pending(), 3u);
    worker.DropQueued("cleared");
    worker.Hold(false);
    worker.WaitIdle();
    EXPECT_EQ(ran.size(), 5u) << "a dropped task never runs";
    EXPECT_EQ(dropped, (std::vector<std::string>(3, "cleared")));
}

// A stop that finishes its queue runs what was queued; later tasks are dropped at once.
TEST(SerialWorkerTest, AStopFinishesOrDropsTheQueueAndRefusesLaterTasks) {
    std::vector<std::string> dropped;
    int ran = 0;
    {
        SerialWorker worker("stopped");
        worker.Hold(true);
        worker.Push([&ran] { ++ran; });
        worker.Push([&ran] { ++ran; });
        worker.Stop(true);
        EXPECT_EQ(ran, 2) << "queued before the stop, run before it returns";
        worker.Push([&ran] { ++ran; }, [&dropped](const std::string& why) { dropped.push_back(why); });
        EXPECT_EQ(ran, 2);
        EXPECT_EQ(dropped, (std::vector<std::string>{"stopped"}));
    }
    SerialWorker worker("stopped");
    worker.Hold(true);
    worker.Push([&ran] { ++ran; }, [&dropped](const std::string& why) { dropped.push_back(why); });
    worker.Stop(false);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(dropped.size(), 2u) << "a stop without finishing drops the queue";
}

}  // namespace
