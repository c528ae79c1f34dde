#include "engine/render/BackgroundPngEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/storage/Files.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class BackgroundPngEncoderTest : public testing::EngineTest {
protected:
    static std::shared_ptr<Texture2D> Picture(int width, int height, uint8_t shade) {
        auto t = std::make_shared<Texture2D>(width, height);
        std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = Color32(shade, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 255);
        t->SetPixels32(pixels);
        return t;
    }

    static std::vector<Color32> PixelsOf(const std::string& png) {
        return Texture2D::DecodePng("read", {},
                                    std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()))
            ->pixels();
    }

    fs::path File(const std::string& name) const { return fs::path(dataDir()) / name; }
};

// The file is written whole by the worker; the completion runs on the main thread, at the frame
// after, once, and the picture is let go.
TEST_F(BackgroundPngEncoderTest, WritesTheFileAndCompletesOnTheMainThread) {
    auto picture = Picture(64, 48, 10);
    const std::vector<Color32> expected = picture->pixels();
    std::weak_ptr<Texture2D> held = picture;
    int completions = 0;
    bool onMainThread = false;
    auto job = BackgroundPngEncoder::Encode(std::move(picture), File("shots/a.png"),
                                            [&](const BackgroundPngEncoder::Job& done) {
                                                ++completions;
                                                onMainThread = MainThread::IsMainThread();
                                                EXPECT_TRUE(done.ok());
                                            });
    job->Wait();
    ASSERT_TRUE(job->ok()) << job->error();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(completions, 0);  // not before a frame
    const auto onDisk = Files::ReadAllText(File("shots/a.png"));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, job->png());
    EXPECT_EQ(PixelsOf(*onDisk), expected);
    // Only the picture: no temporary file is left beside it.
    EXPECT_EQ(Files::ListFiles(File("shots")), std::vector<std::string>{"a.png"});

    RunFrames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMainThread);
}

// Jobs finish in the order given; one that cannot be written fails with its reason and leaves
// the others alone, and a picture already there is replaced whole.
TEST_F(BackgroundPngEncoderTest, JobsRunInOrderAndAFailedWriteReportsItsReason) {
    ASSERT_TRUE(Files::Exists(dataDir()));
    Files::WriteAllTextAtomic(File("blocker"), "a file where a folder should be");
    Files::WriteAllTextAtomic(File("kept.png"), "old picture");
    std::vector<int> order;
    std::vector<std::shared_ptr<BackgroundPngEncoder::Job>> jobs;
    const fs::path paths[] = {File("one.png"), File("blocker/two.png"), File("kept.png"), {}};
    for (int i = 0; i < 4; ++i)
        jobs.push_back(BackgroundPngEncoder::Encode(
            Picture(8, 8, static_cast<uint8_t>(i)), paths[i],
            [&order, i](const BackgroundPngEncoder::Job&) { order.push_back(i); }));
    BackgroundPngEncoder::WaitAll();
    EXPECT_EQ(BackgroundPngEncoder::PendingCount(), 0u);
    for (const auto& job : jobs) EXPECT_TRUE(job->isDone());

    EXPECT_TRUE(jobs[0]->ok());
    EXPECT_FALSE(jobs[1]->ok());
    EXPECT_NE(jobs[1]->error(), "");
    EXPECT_TRUE(jobs[1]->png().empty());
    ExpectLog("blocker", LogType::Error);
    EXPECT_TRUE(jobs[2]->ok());
    EXPECT_EQ(PixelsOf(*Files::ReadAllText(File("kept.png"))), Picture(8, 8, 2)->pixels());
    // Bytes only: nothing is written.
    EXPECT_TRUE(jobs[3]->ok());
    EXPECT_FALSE(jobs[3]->png().empty());

    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// A quit returns only once every picture asked for is on disk.
TEST_F(BackgroundPngEncoderTest, AQuitWaitsForThePicturesStillBeingMade) {
    std::vector<std::shared_ptr<BackgroundPngEncoder::Job>> jobs;
    for (int i = 0; i < 5; ++i)
        jobs.push_back(BackgroundPngEncoder::Encode(Picture(540, 960, static_cast<uint8_t>(i)),
                                                    File("quit" + std::to_string(i) + ".png")));
    Application::SimulateQuit();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(jobs[static_cast<size_t>(i)]->ok()) << i;
        EXPECT_TRUE(Files::Exists(File("quit" + std::to_string(i) + ".png"))) << i;
    }
}

}  // namespace
}  // namespace engine
