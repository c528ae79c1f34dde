#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>

// The device's key-value preferences: whole numbers, floats and texts, each key holding one of
// the three. Kept in memory and written to "prefs.json" in the player data folder: by Save, which
// the engine also calls when the application pauses, loses focus or quits, and, like a phone's
// preference files, on its own in the background shortly after a change (a process killed
// without notice loses at most that last moment). Safe from any thread.
namespace engine {

class PlayerPrefs {
public:
    // A change reaches the file on the worker-timer thread at the latest this long after the
    // first change not yet written; the changes made meanwhile go in the same write.
    static constexpr double kBackgroundWriteDelayMs = 1000;

    // A key holding a value of another kind answers the default, as if it were absent.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Setting a key replaces whatever it held, of any kind.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    // Counts every change of what the keys hold (a set that changes a value, a delete, the file
    // read on first use or after a reset), so a caller may keep what it parsed from a key until
    // the count moves.
    static uint64_t ChangeCount();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file atomically when anything changed since the last write. A failure is logged
    // and the changes stay pending for the next Save; answers whether the file is up to date.
    static bool Save();
    // Save started at once on the preferences' writer thread, so the caller's frame never waits
    // for the disk; the answer is Save's, once the write is over. Requests are handled in the
    // order made: when one is done, every earlier one is too. A change made before the call is
    // on disk once it answers true; a kill before then loses at most the changes since the last
    // write, never the file.
    static std::shared_future<bool> SaveAsync();

    // The file in use: <player data folder>/prefs.json.
    static std::string FilePath();

    // A larger file is not read (it is kept aside as damaged). Room for the largest save table
    // the game writes (see the save store's own cap) and everything else besides.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Forgets everything held in memory (unsaved changes included) and the resolved folder; the
    // next use loads the file again, as a restart of the game would.
    static void ResetForTests();
};

}  // namespace engine
