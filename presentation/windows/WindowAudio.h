#pragma once

#include <string_view>

namespace TesseraFramework {

// Where windows and window pieces reach the game's sound controller: one place, so a window
// opened before the sound controller exists plays nothing instead of failing.
struct WindowAudio {
    static void PlaySoundEffect(std::string_view name);
    static void ChangeMusic(std::string_view name, float fadeSeconds);
    static void ReturnToMainMusic();
};

}  // namespace TesseraFramework
