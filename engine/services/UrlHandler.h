#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Opens links outside the game: mail links, store pages and web pages. This build has no
// browser or store to hand them to: the local handler records every link it is asked to open
// (kept for the run), and tests can make it refuse links or watch them arrive.
namespace engine::services {

class UrlHandler {
public:
    // Hands the link to the device; false when the handler refused it (then nothing opened).
    static bool OpenURL(std::string_view url);

    // A text as a URL form value: letters, digits and "-_.*" stay, a blank becomes "+", every
    // other byte (UTF-8 ones included) is written as "%XX" (upper-case hexadecimal).
    static std::string EscapeURL(std::string_view text);

    // The links opened so far, oldest first.
    static const std::vector<std::string>& opened();
    // Only those with this scheme ("mailto:", "market:", "https:"), oldest first.
    static std::vector<std::string> openedWithScheme(std::string_view scheme);
    // Tests: while set, every link is refused (and not recorded).
    static void SetRefuseAll(bool refuse);
    // Tests: called with each link as it opens.
    static void SetListener(std::function<void(const std::string&)> listener);

    static void Reset();
};

}  // namespace engine::services
