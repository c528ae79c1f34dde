/*
 * Turns each log call into one line that can be captured, echoed to stderr and handed to
 * listeners. The public log calls all go through Write, which checks the atomic on/off flag and
 * level filter, builds a tag-free LogLine, then takes the mutex to store and echo it and calls the
 * listeners after releasing it. Capture, echo and listener settings share one State guarded by
 * that mutex. Rich text has a single tokeniser, WalkRichText with ReadTag, so stripping and
 * terminal colouring agree on what counts as a tag.
 */
#include "engine/base/Debug.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>

#include "engine/base/ResetRegistry.h"
#include "engine/base/TypeName.h"

namespace engine {
namespace {

// Everything here is read and written with the mutex held.
struct State {
    std::mutex mutex;
    bool capturing = false;
    bool echo = true;
    std::vector<LogLine> captured;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextListenerId = 1;
};

// A function-local static is constructed on first use, so code that logs during static
// initialisation still finds a live State.
State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Debug>(), [] { Debug::Reset(); }};

struct Rgb {
    int r, g, b;
};

// The colour names rich text accepts, with the values the game's artists picked them by.
std::optional<Rgb> NamedColour(std::string_view name) {
    struct Entry {
        std::string_view name;
        Rgb rgb;
    };
    static constexpr Entry kColours[] = {
        {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},
        {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},        {"darkblue", {0, 0, 160}},
        {"fuchsia", {255, 0, 255}}, {"green", {0, 128, 0}},         {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
        {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},        {"navy", {0, 0, 128}},
        {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},      {"purple", {128, 0, 128}},
        {"red", {255, 0, 0}},       {"silver", {192, 192, 192}},    {"teal", {0, 128, 128}},
        {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
    };
    // Only ASCII letters are lowered, independent of the locale, so "Red" and "RED" both find
    // "red".
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const auto& e : kColours)
        if (e.name == lower) return e.rgb;
    return std::nullopt;
}

// Gives -1 for a character that is not a hex digit, which ParseColour uses as its validity test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a name or a # form, optionally in one pair of matching quotes. Mismatched quotes stay in
// the value, which then fails as a colour.
std::optional<Rgb> ParseColour(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        // The 4 and 8 digit forms carry an extra component at the end: its digits must be valid
        // hex but are dropped, so #ff000080 gives 255, 0, 0.
        if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3 && hex.size() != 4) return std::nullopt;
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        // Short forms double each digit, and 16 * d + d is 17 * d: "f" becomes 15 * 17 = 255 and
        // "8" becomes 136.
        if (hex.size() <= 4) return Rgb{HexDigit(hex[0]) * 17, HexDigit(hex[1]) * 17, HexDigit(hex[2]) * 17};
        auto byte = [&](size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
        return Rgb{byte(0), byte(2), byte(4)};
    }
    return NamedColour(value);
}

// One recognised tag: its kind, whether it closes, and (for colours) the value.
enum class TagKind { Colour, Bold, Italic, Size };
struct Tag {
    TagKind kind;
    bool closing;
    Rgb colour{};
    size_t length;  // characters of the whole tag, '<' to '>'
};

// Reads a tag at text[pos] == '<'; anything not a well-formed known tag is ordinary text.
std::optional<Tag> ReadTag(std::string_view text, size_t pos) {
    // The nearest '>' ends the candidate. In "a < b <b>x</b>" the first '<' yields the body " b
    // <b", which matches no tag, and the walker finds the real <b> when it reaches the next '<'.
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    Tag tag{TagKind::Bold, false, {}, end - pos + 1};
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // Without '=' find returns npos and the name is the whole body. Comparing the two sizes
    // therefore tells whether an '=' was present, even with nothing after it.
    std::string_view name = body.substr(0, body.find('='));
    std::string_view value;
    if (name.size() < body.size()) value = body.substr(name.size() + 1);
    if (name == "b" || name == "i") {
        // Bold and italic take no value, so <b=1> stays ordinary text.
        if (name.size() != body.size()) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name == "color") {
        tag.kind = TagKind::Colour;
        if (tag.closing) return name.size() == body.size() ? std::optional<Tag>(tag) : std::nullopt;
        auto rgb = ParseColour(value);
        if (!rgb) return std::nullopt;
        tag.colour = *rgb;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return name.size() == body.size() ? std::optional<Tag>(tag) : std::nullopt;
        // Only the presence of a value is checked, since neither consumer uses the size itself.
        return value.empty() ? std::nullopt : std::optional<Tag>(tag);
    }
    return std::nullopt;
}

// Walks the text once; `onText` receives plain runs, `onTag` each recognised tag.
template <typename OnText, typename OnTag>
void WalkRichText(std::string_view text, OnText onText, OnTag onTag) {
    size_t runStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text, i)) {
                // Flushing the pending run first keeps the callbacks in text order; the test
                // avoids empty runs between adjacent tags.
                if (i > runStart) onText(text.substr(runStart, i - runStart));
                onTag(*tag);
                i += tag->length;
                runStart = i;
                continue;
            }
        }
        // Also reached after a '<' that starts no tag, which leaves that character inside the
        // current run.
        ++i;
    }
    if (runStart < text.size()) onText(text.substr(runStart));
}

bool StderrIsTerminal() {
    // Decided once per process. NO_COLOR counts as soon as it is set, even to an empty value.
    static const bool terminal = ::isatty(2) == 1 && std::getenv("NO_COLOR") == nullptr;
    return terminal;
}

// Kept as an atomic outside State, so reading the namer needs no lock.
std::atomic<Debug::ContextNamer>& Namer() {
    static std::atomic<Debug::ContextNamer> namer{nullptr};
    return namer;
}

std::string ContextName(const Object* context) {
    if (context == nullptr) return {};
    const Debug::ContextNamer namer = Namer().load(std::memory_order_acquire);
    return namer != nullptr ? namer(context) : std::string();
}

void Write(LogType type, std::string_view message, const Object* context) {
    if (!Debug::logEnabled.load(std::memory_order_relaxed)) return;
    // Compares by severity: with the filter at Warning (1), Log (0) is dropped and Error (2)
    // passes.
    if (type < Debug::filterLogType.load(std::memory_order_relaxed)) return;

    // Built before the mutex is taken, so the namer callback does not run under it. The context
    // name reaches the capture and the listeners but is not part of the stderr output.
    LogLine line{type, Debug::StripRichText(message), ContextName(context)};

    std::vector<Debug::Listener> listeners;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (s.capturing) s.captured.push_back(line);
        if (s.echo) {
            std::string out;
            if (StderrIsTerminal()) {
                // Warnings and errors keep their level colour for untagged runs of text.
                const char* level = type == LogType::Log       ? ""
                                    : type == LogType::Warning ? "\x1b[33m"
                                                               : "\x1b[31m";
                out = level;
                // Starts from the raw message, because line.text has already lost its tags.
                std::string body = Debug::RichTextToAnsi(message);
                // Re-apply the level colour after every reset the tags emit.
                if (*level != '\0') {
                    // A reset also clears the level colour. For a warning "a<b>b</b>c" the body
                    // holds a reset before "b" and another before "c"; yellow is inserted after
                    // each, so "c" is yellow again. A tag's own colour follows the inserted one
                    // and therefore wins.
                    std::string coloured;
                    size_t p = 0;
                    const std::string_view reset = "\x1b[0m";
                    while (true) {
                        size_t q = body.find(reset, p);
                        if (q == std::string::npos) {
                            coloured += body.substr(p);
                            break;
                        }
                        coloured += body.substr(p, q - p + reset.size());
                        coloured += level;
                        p = q + reset.size();
                    }
                    body = std::move(coloured);
                }
                out += body;
                out += "\x1b[0m\n";
            } else {
                out = type == LogType::Log ? "" : type == LogType::Warning ? "Warning: " : "Error: ";
                out += line.text;
                out += '\n';
            }
            // The whole line goes out in one write under the mutex, so lines logged by different
            // threads do not mix.
            std::fwrite(out.data(), 1, out.size(), stderr);
            std::fflush(stderr);
        }
        // Works on a copy, so listeners may be added or removed during the calls. One removed
        // after this point can still receive the current line.
        listeners.reserve(s.listeners.size());
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    // Outside the lock, so a listener may log again without deadlocking.
    for (auto& l : listeners) {
        try {
            l(line);
        } catch (...) {
            // A broken listener must not take the logger down with it.
        }
    }
}

}  // namespace

void Debug::SetContextNamer(ContextNamer namer) { Namer().store(namer, std::memory_order_release); }

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogType::Error, message, context);
}
// typeid on the reference gives the thrown object's dynamic type, not std::exception. The combined
// text goes through Write like any message, so recognised tags inside what() are treated as tags.
void Debug::LogException(const std::exception& e, const Object* context) {
    Write(LogType::Exception, QualifiedTypeName(typeid(e)) + ": " + e.what(), context);
}

// Does not clear earlier lines: a second capture appends to the first unless ClearCaptured is
// called in between.
void Debug::BeginCapture() {
    std::lock_guard lock(S().mutex);
    S().capturing = true;
}
void Debug::EndCapture() {
    std::lock_guard lock(S().mutex);
    S().capturing = false;
}
bool Debug::IsCapturing() {
    std::lock_guard lock(S().mutex);
    return S().capturing;
}
// Returns a copy taken under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogLine> Debug::CapturedLines() {
    std::lock_guard lock(S().mutex);
    return S().captured;
}
void Debug::ClearCaptured() {
    std::lock_guard lock(S().mutex);
    S().captured.clear();
}
void Debug::SetEcho(bool on) {
    std::lock_guard lock(S().mutex);
    S().echo = on;
}

int Debug::AddListener(Listener listener) {
    std::lock_guard lock(S().mutex);
    // Ids only count up, and Reset leaves the counter alone, so an id from before a Reset cannot
    // remove a listener added later.
    int id = S().nextListenerId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}
// An unknown or already removed id is ignored.
void Debug::RemoveListener(int id) {
    std::lock_guard lock(S().mutex);
    auto& ls = S().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it) {
        if (it->first == id) {
            ls.erase(it);
            return;
        }
    }
}

// Unrecognised tags remain: "<size=20>Hi</size>" becomes "Hi", while "<u>Hi</u>" is unchanged.
std::string Debug::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkRichText(
        text, [&](std::string_view run) { out += run; }, [](const Tag&) {});
    return out;
}

std::string Debug::RichTextToAnsi(std::string_view text) {
    // Nested tags form a stack; after every change the whole current style is re-emitted, since
    // terminals cannot pop a single attribute.
    struct Style {
        // Bold and italic are depth counts, so in "<b><b>x</b>y</b>" the count is still 1 at "y"
        // and it stays bold.
        int bold = 0;
        int italic = 0;
        // The innermost open colour is last; closing it uncovers the one around it.
        std::vector<Rgb> colours;
    } style;
    std::string out;
    out.reserve(text.size() + 16);
    bool styled = false;
    auto emit = [&] {
        // Starts from a clean state and adds what is still open. After "<b><color=red>x</color>"
        // this emits reset and bold, which drops the red but keeps the bold.
        out += "\x1b[0m";
        if (style.bold > 0) out += "\x1b[1m";
        if (style.italic > 0) out += "\x1b[3m";
        if (!style.colours.empty()) {
            const Rgb& c = style.colours.back();
            out += "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
                   std::to_string(c.b) + "m";
        }
        styled = style.bold > 0 || style.italic > 0 || !style.colours.empty();
    };
    WalkRichText(
        text, [&](std::string_view run) { out += run; },
        [&](const Tag& tag) {
            switch (tag.kind) {
                case TagKind::Bold:
                    // A closing tag without an opening one leaves the count at 0, so it cannot
                    // cancel a later <b>.
                    style.bold += tag.closing ? (style.bold > 0 ? -1 : 0) : 1;
                    break;
                case TagKind::Italic:
                    style.italic += tag.closing ? (style.italic > 0 ? -1 : 0) : 1;
                    break;
                case TagKind::Colour:
                    if (tag.closing) {
                        if (!style.colours.empty()) style.colours.pop_back();
                    } else {
                        style.colours.push_back(tag.colour);
                    }
                    break;
                case TagKind::Size:
                    // Returns from the callback and so skips emit: the tag vanishes without an
                    // escape sequence.
                    return;  // a terminal has one text size
            }
            emit();
        });
    // Tags left open would otherwise colour whatever the terminal prints next.
    if (styled) out += "\x1b[0m";
    return out;
}

void Debug::Reset() {
    // The two atomics are set before the lock is taken, so a thread logging meanwhile may see the
    // new filter together with the old listeners or capture state.
    logEnabled = true;
    filterLogType = LogType::Log;
    std::lock_guard lock(S().mutex);
    S().capturing = false;
    S().echo = true;
    S().captured.clear();
    S().listeners.clear();
}

}  // namespace engine
