#include "engine/render/BackgroundPngDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class BackgroundPngDecoderTest : public testing::EngineTest {
protected:
    // Waits on the test's side only: the decoder's own callers never wait.
    static bool Finished(const std::shared_ptr<BackgroundPngDecoder::Job>& job) {
        for (int i = 0; i < 10000 && !job->isDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return job->isDone();
    }
};

// Jobs are done in the order given; bad bytes finish with the reason and no texture.
TEST_F(BackgroundPngDecoderTest, DecodesInOrderAndReportsWhatDoesNotDecode) {
    std::string truncated = Texture2D(3, 2).EncodeToPNG();
    truncated.resize(truncated.size() / 2);
    const struct {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
    } cases[] = {
        {"a picture", Texture2D(3, 2).EncodeToPNG(), 3},
        {"not a PNG", "GIF89a", 0},
        {"cut short", truncated, 0},
    };
    std::vector<std::shared_ptr<BackgroundPngDecoder::Job>> jobs;
    for (const auto& c : cases) jobs.push_back(BackgroundPngDecoder::Decode(c.name, c.bytes));
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(Finished(jobs[i]));
        if (cases[i].width > 0) {
            ASSERT_TRUE(jobs[i]->texture());
            EXPECT_EQ(jobs[i]->texture()->width(), cases[i].width);
            EXPECT_TRUE(jobs[i]->error().empty());
        } else {
            EXPECT_FALSE(jobs[i]->texture());
            EXPECT_FALSE(jobs[i]->error().empty());
        }
    }
    EXPECT_EQ(BackgroundPngDecoder::PendingCount(), 0u);
}

// Held, a job waits in the queue; a reset finishes it as failed so nobody polls it for ever.
TEST_F(BackgroundPngDecoderTest, AHeldJobWaitsAndAResetFinishesIt) {
    BackgroundPngDecoder::HoldForTests(true);
    auto job = BackgroundPngDecoder::Decode("held", Texture2D(2, 2).EncodeToPNG());
    EXPECT_FALSE(job->isDone());
    EXPECT_EQ(BackgroundPngDecoder::PendingCount(), 1u);
    EXPECT_GE(job->secondsSinceQueued(), 0.0);
    BackgroundPngDecoder::ResetForTests();
    ASSERT_TRUE(job->isDone());
    EXPECT_EQ(job->error(), "the picture decoder was reset");
    EXPECT_EQ(BackgroundPngDecoder::PendingCount(), 0u);

    auto next = BackgroundPngDecoder::Decode("after", Texture2D(2, 2).EncodeToPNG());
    ASSERT_TRUE(Finished(next)) << "the reset releases the hold";
    EXPECT_TRUE(next->texture());
}

}  // namespace
}  // namespace engine
