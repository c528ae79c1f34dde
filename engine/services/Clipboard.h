#pragma once

#include <string>
#include <string_view>

// The system clipboard. Headless runs keep the text in the process, so tests read back what the
// game copied; the desktop front end hands it on to the window system.
namespace engine::services {

class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string GetText();
    // How many times the game wrote to it this run (tests tell "copied nothing" from "copied").
    static int WriteCount();
    static void Reset();
};

}  // namespace engine::services
