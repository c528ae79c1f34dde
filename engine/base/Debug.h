#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's log. Lines go to stderr; rich-text tags in a message become terminal colours when
// stderr is a terminal and are stripped otherwise. Safe to call from any thread.
namespace engine {

class Object;

// Ordered by severity: the filter lets through everything at or above its level.
enum class LogType : uint8_t { Log = 0, Warning = 1, Error = 2, Exception = 3 };

// One logged line as tests and listeners see it: the text without rich-text tags.
struct LogLine {
    LogType type = LogType::Log;
    std::string text;
    std::string contextName;  // name of the context object, empty without one
};

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    // Logged as "<exception type>: <what()>" at level Exception.
    static void LogException(const std::exception& e, const Object* context = nullptr);

    // Off: nothing is written, captured or passed to listeners.
    static inline std::atomic<bool> logEnabled{true};
    // Lines below this level are dropped.
    static inline std::atomic<LogType> filterLogType{LogType::Log};

    // Capture for tests: while on, every line that passes the filter is also kept in memory.
    static void BeginCapture();
    static void EndCapture();
    static bool IsCapturing();
    static std::vector<LogLine> CapturedLines();
    static void ClearCaptured();
    // Writing to stderr can be switched off (the capture and listeners still see the lines).
    static void SetEcho(bool on);

    // Listeners see every line that passes the filter, on the thread that logged it.
    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Rich-text helpers, public so the debug console and tests share them.
    static std::string StripRichText(std::string_view text);
    static std::string RichTextToAnsi(std::string_view text);

    // How a line names its context object; the runtime, which defines objects, installs it (the
    // log sits below the runtime). Not cleared by Reset.
    using ContextNamer = std::string (*)(const Object* context);
    static void SetContextNamer(ContextNamer namer);

    // Back to the start state: enabled, no filter, echo on, no capture, no listeners.
    static void Reset();
};

}  // namespace engine
