#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/testing/StaticsTest.h"

// A fresh player data folder and asset root per test, captured log lines, and every piece of
// static state reset before and after.
class StorageTest : public engine::testing::StaticsTest {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sunnyacre-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        dataDir_ = root_ / "player";
        assetDir_ = root_ / "assets";
        std::filesystem::create_directories(assetDir_);
        ::setenv("SUNNYACRE_DATA_DIR", dataDir_.c_str(), 1);
        ::setenv("SUNNYACRE_ASSET_DIR", assetDir_.c_str(), 1);
        StaticsTest::SetUp();
    }

    void TearDown() override {
        StaticsTest::TearDown();
        ::unsetenv("SUNNYACRE_DATA_DIR");
        ::unsetenv("SUNNYACRE_ASSET_DIR");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static void Write(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string Read(const std::filesystem::path& path) {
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

    static int Errors() {
        int n = 0;
        for (const auto& line : engine::Debug::CapturedLines())
            if (line.type >= engine::LogType::Error) ++n;
        return n;
    }

    std::filesystem::path root_, dataDir_, assetDir_;
};
