#include "engine/storage/Settings.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kFileName = "settings.json";
// Settings are a few kilobytes; anything near these is not a settings file.
constexpr size_t kMaxFileBytes = size_t{1} << 20;
// As deep as records may nest. The merge and every copy of the document recurse per level, so
// deeper text is refused while it is parsed, before anything is copied.
constexpr int kMaxDepth = json_detail::kMaxDepth;

struct State {
    std::mutex mutex;
    bool loaded = false;
    json document = json::object();
    std::vector<std::pair<bool, std::string>>
        pendingLogs;  // (is error, text), logged once the lock is released
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Settings>(),
                               [] { Settings::ResetForTests(); }};

// Member-wise: objects merge key by key, anything else in the overlay replaces the default.
void DeepMerge(json& base, const json& overlay) {
    for (const auto& [key, value] : overlay.items()) {
        auto it = base.find(key);
        if (it != base.end() && it->is_object() && value.is_object()) {
            DeepMerge(*it, value);
        } else {
            base[key] = value;
        }
    }
}

// Watches the parser's events for a key repeated within one object; `repeated` is then its
// dotted path. The parser reports each container's start at the depth of its parent and its
// keys one level deeper, so the open containers are found by depth.
struct KeyCheck {
    struct Open {
        bool object = false;
        std::set<std::string> keys;
        std::string current;  // the key being read
    };
    std::vector<Open> open;
    std::string repeated;

    void See(int depth, json::parse_event_t event, const json& parsed) {
        const auto at = static_cast<size_t>(depth);
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
            open.resize(at + 1);
            open[at] = Open{};
            open[at].object = event == json::parse_event_t::object_start;
        } else if (event == json::parse_event_t::key && at >= 1 && at <= open.size()) {
            Open& container = open[at - 1];
            const auto& key = parsed.get_ref<const std::string&>();
            container.current = key;
            if (!container.keys.insert(key).second) repeated = PathTo(at - 1);
        }
    }

    std::string PathTo(size_t last) const {
        std::string text;
        for (size_t i = 0; i <= last; ++i) {
            if (!open[i].object) {
                text += "[]";
                continue;
            }
            if (!text.empty()) text += '.';
            text += open[i].current;
        }
        return text;
    }
};

// An object, or nullopt with the reason queued. The parser's own message is not used: it quotes
// the text around the fault, which may be a token.
std::optional<json> ReadObject(State& s, const fs::path& path, bool required) {
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(path, kMaxFileBytes);
    } catch (const IOException& e) {
        s.pendingLogs.emplace_back(true, std::string("Settings: ignored, ") + e.what());
        return std::nullopt;
    }
    if (!text) {
        if (required) s.pendingLogs.emplace_back(false, "Settings: no default settings at " + path.string());
        return std::nullopt;
    }
    bool tooDeep = false;
    KeyCheck keys;
    json doc = json::parse(
        *text,
        [&tooDeep, &keys](int depth, json::parse_event_t event, json& parsed) {
            if (depth > kMaxDepth) tooDeep = true;
            if (!tooDeep) keys.See(depth, event, parsed);
            // Nothing is kept once past the cap or a repeated key, so the refused document stays
            // small.
            return !tooDeep && keys.repeated.empty();
        },
        false);
    if (tooDeep || !keys.repeated.empty()) doc = json(json::value_t::discarded);
    if (!keys.repeated.empty()) {
        // The parser keeps the last of two equal keys and silently drops the first: which one
        // was meant cannot be told, so the file is refused as a whole, naming the key (never a
        // value).
        s.pendingLogs.emplace_back(true, "Settings: ignored " + path.string() + ", the key \"" +
                                             keys.repeated + "\" appears twice in one object");
        return std::nullopt;
    }
    if (doc.is_discarded() || !doc.is_object()) {
        s.pendingLogs.emplace_back(
            true, "Settings: ignored " + path.string() +
                      (doc.is_discarded() ? ", it is not valid JSON" : ", it is not a JSON object"));
        return std::nullopt;
    }
    return doc;
}

void EnsureLoaded(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.document = json::object();
    if (auto defaults = ReadObject(s, fs::path(Files::AssetRoot()) / kFileName, true))
        s.document = std::move(*defaults);
    fs::path player;
    try {
        player = fs::path(Files::PersistentDataPath()) / kFileName;
    } catch (const IOException& e) {
        s.pendingLogs.emplace_back(true, std::string("Settings: no player settings, ") + e.what());
        return;
    }
    // A damaged player file is only ignored: it is the player's (or tester's) file to fix.
    if (auto overlay = ReadObject(s, player, false)) DeepMerge(s.document, *overlay);
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        parts.emplace_back(path.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

const json* Lookup(const json& doc, std::string_view path) {
    const json* node = &doc;
    for (const auto& part : SplitPath(path)) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

class Access {
public:
    Access() : s_(S()), lock_(s_.mutex) { EnsureLoaded(s_); }
    ~Access() {
        std::vector<std::pair<bool, std::string>> logs;
        logs.swap(s_.pendingLogs);
        lock_.unlock();
        for (const auto& [error, line] : logs) {
            if (error) {
                Debug::LogError(line);
            } else {
                Debug::LogWarning(line);
            }
        }
    }
    State& operator*() { return s_; }

private:
    State& s_;
    std::unique_lock<std::mutex> lock_;
};

}  // namespace

bool Settings::Find(std::string_view path, json& out) {
    Access a;
    const json* node = Lookup((*a).document, path);
    if (node == nullptr) return false;
    out = *node;
    return true;
}

void Settings::WarnWrongKind(std::string_view path) {
    Debug::LogWarning("Settings: \"" + std::string(path) +
                      "\" is not of the expected kind; using the default");
}

bool Settings::Has(std::string_view path) {
    Access a;
    return Lookup((*a).document, path) != nullptr;
}

json Settings::Document() {
    Access a;
    return (*a).document;
}

void Settings::Set(std::string_view path, json value) {
    Access a;
    json* node = &(*a).document;
    auto parts = SplitPath(path);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!node->is_object()) *node = json::object();
        node = &(*node)[parts[i]];
    }
    if (!node->is_object()) *node = json::object();
    (*node)[parts.back()] = std::move(value);
}

void Settings::ResetForTests() {
    std::lock_guard lock(S().mutex);
    S().loaded = false;
    S().document = json::object();
    S().pendingLogs.clear();
}

}  // namespace engine
