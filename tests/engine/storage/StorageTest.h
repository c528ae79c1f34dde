/*
 * Gives storage tests real files to work on: a temporary folder with the player's data and the
 * assets side by side, and the environment variable that points the engine at the assets. The
 * variable is set before the base set-up runs, and tear-down lets the base finish before taking
 * the variable and the folder away. Tests fill the folders with Write and check messages with
 * Logged and Errors.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/runtime/ThreadTimer.h"
#include "engine/testing/StaticsTest.h"
#include "engine/testing/TempDataFolder.h"

// A fresh player data folder and asset root per test, captured log lines, and every piece of
// static state reset before and after.
class StorageTest : public engine::testing::StaticsTest {
protected:
    void SetUp() override {
        folder_.emplace("player");
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(folder_->ok());
        root_ = folder_->root();
        dataDir_ = folder_->path();
        assetDir_ = root_ / "assets";
        std::filesystem::create_directories(assetDir_);
        ::setenv("SUNNYACRE_ASSET_DIR", assetDir_.c_str(), 1);
        StaticsTest::SetUp();
        // Background writes follow the test's own clock (ThreadTimer::AdvanceTestClock).
        engine::ThreadTimer::UseTestClock(true);
    }

    void TearDown() override {
        StaticsTest::TearDown();
        ::unsetenv("SUNNYACRE_ASSET_DIR");
        folder_.reset();
    }

    static void Write(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string Read(const std::filesystem::path& path) {
        // Opened at its end so that tellg gives the size; a file that cannot be opened gives an
        // empty string.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string text(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        return text;
    }

    // Captured lines of that level containing the text.
    static int Logged(engine::LogType type, std::string_view text) {
        int n = 0;
        for (const auto& line : engine::Debug::CapturedLines())
            if (line.type == type && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Counts Error and the levels ordered above it, so warnings do not matter.
    static int Errors() {
        int n = 0;
        for (const auto& line : engine::Debug::CapturedLines())
            if (line.type >= engine::LogType::Error) ++n;
        return n;
    }

    std::optional<engine::testing::TempDataFolder> folder_;
    std::filesystem::path root_, dataDir_, assetDir_;
};
