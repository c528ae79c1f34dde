#pragma once

#include <functional>
#include <string>
#include <vector>

// The device's share sheet. Attached files are written to the "Share" folder of the player
// data folder (the phone shares files, not memory); the sheet answers in the next frame with
// the scripted result and target. Main thread only.
namespace engine::services {

enum class ShareResult { Unknown, Shared, NotShared };

struct ShareRequest {
    std::string title;
    std::string text;
    std::string url;
    // Attached files: a plain name and the bytes.
    std::vector<std::pair<std::string, std::string>> files;
};

class ShareSheet {
public:
    static constexpr const char* FolderName = "Share";
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    struct TestMode {
        ShareResult result = ShareResult::Shared;
        std::string target = "com.example.messages";
        bool failWrite = false;  // the file cannot be written: the sheet answers NotShared
    };
    static TestMode& testMode();

    // Opens the sheet; `callback` (may be empty) gets the answer. A file name that is not a
    // plain name is refused (NotShared).
    static void Share(ShareRequest request, Callback callback);

    // Tests: every request opened so far, and the paths its files were written to.
    struct Opened {
        ShareRequest request;
        std::vector<std::string> paths;
    };
    static const std::vector<Opened>& opened();

    static void Reset();
};

}  // namespace engine::services
