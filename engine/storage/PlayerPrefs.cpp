#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonString.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/ThreadTimer.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kFileName = "prefs.json";

// On disk each key names its kind: {"Coins":{"int":5},"Volume":{"float":0.5},"Name":{"string":"x"}}.
// Floats go through double, whose shortest text reads back to the same float; JSON has no
// non-finite numbers, so those are written as the texts "NaN", "Infinity" and "-Infinity".
// Texts are shared and never changed in place, so a save's snapshot of the table copies pointers,
// not the texts (a save table of megabytes is one of them).
using Text = std::shared_ptr<const std::string>;
using Value = std::variant<int32_t, float, Text>;
using Table = std::map<std::string, Value, std::less<>>;

struct State {
    std::mutex mutex;      // guards everything below
    std::mutex saveMutex;  // one write at a time, so an older snapshot never lands after a newer
    bool loaded = false;
    bool dirty = false;
    // The file exists but could be neither read nor moved aside: writing would destroy it.
    bool writeBlocked = false;
    fs::path path;
    Table table;
    // Errors found while the lock is held are logged after it is released, so that a log
    // listener may use the preferences itself.
    std::vector<std::string> pendingErrors;
};

State& S() {
    static State s;
    return s;
}

// PlayerPrefs::ChangeCount; read without the table's lock.
std::atomic<uint64_t> changeCount{0};

// Holds the table's lock for one call and logs what the call found once the lock is gone.
class Access {
public:
    Access() : s_(S()), lock_(s_.mutex) {}
    ~Access() {
        std::vector<std::string> errors;
        errors.swap(s_.pendingErrors);
        lock_.unlock();
        for (const auto& e : errors) Debug::LogError(e);
    }
    State* operator->() { return &s_; }
    State& operator*() { return s_; }

private:
    State& s_;
    std::unique_lock<std::mutex> lock_;
};

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::PlayerPrefs>(),
                               [] { PlayerPrefs::ResetForTests(); }};

// The background write: a one-shot timer started by the first change not yet written. Starting
// it again while it runs keeps its expiry, so a stream of changes still reaches the file within
// the delay of its first one.
ThreadTimer& WriteTimer() {
    static ThreadTimer& timer = []() -> ThreadTimer& {
        // Never destroyed: the timer thread may still use it while the process ends.
        auto* created = new ThreadTimer(PlayerPrefs::kBackgroundWriteDelayMs);
        created->SetAutoReset(false);
        created->Elapsed += [](ThreadTimer&) { PlayerPrefs::Save(); };
        return *created;
    }();
    return timer;
}

// The writer thread of SaveAsync, started on first use. Requests made before a Save starts are
// all answered by it (its snapshot holds their changes); later ones wait for the next.
class Writer {
public:
    static Writer& Instance() {
        // Never destroyed: the thread may still wait on it while the process ends.
        static Writer& writer = *new Writer;
        return writer;
    }

    std::shared_future<bool> Request() {
        std::lock_guard lock(mutex_);
        if (!started_) {
            std::thread([this] { Run(); }).detach();
            started_ = true;
        }
        queued_.emplace_back();
        std::shared_future<bool> done = queued_.back().get_future().share();
        wake_.notify_one();
        return done;
    }

    // Returns once every request made so far is answered.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queued_.empty() && !running_; });
    }

private:
    void Run() {
        while (true) {
            std::vector<std::promise<bool>> batch;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !queued_.empty(); });
                batch.swap(queued_);
                running_ = true;
            }
            bool saved = false;
            try {
                saved = PlayerPrefs::Save();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("PlayerPrefs: could not save: ") + e.what());
            }
            for (auto& request : batch) request.set_value(saved);
            std::lock_guard lock(mutex_);
            running_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::promise<bool>> queued_;
    bool started_ = false;
    bool running_ = false;
};

// Called with the table's lock held, after a change set `dirty`.
void ScheduleWrite(State& s) {
    if (s.writeBlocked) return;
    WriteTimer().Start();
}

json EncodeFloat(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

std::optional<float> DecodeFloat(const json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int32_t> DecodeInt(const json& j) {
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Reads the file as the save writes it, without building a document: texts are unescaped
// straight into the table. Whatever it does not expect (blanks, \u escapes, numbers written
// otherwise, a key twice, anything wrong) makes it answer nothing, and the file is read by the
// JSON library instead, which gives the same table or says what is wrong. What it accepts, the
// library reads the same.
class FileReader {
public:
    explicit FileReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Table> Read() {
        Table table;
        if (!Take("{")) return std::nullopt;
        if (Take("}")) return AtEnd(std::move(table));
        std::string key;
        do {
            key.clear();
            if (!Take("\"") || !String(key) || !Take(R"(:{")")) return std::nullopt;
            std::optional<Value> value;
            if (Take(R"(int":)")) {
                value = Int();
            } else if (Take(R"(float":)")) {
                value = Float();
            } else if (Take(R"(string":")")) {
                std::string text;
                if (String(text)) value = std::make_shared<const std::string>(std::move(text));
            }
            if (!value || !Take("}")) return std::nullopt;
            if (!table.emplace(key, std::move(*value)).second) return std::nullopt;
        } while (Take(","));
        if (!Take("}")) return std::nullopt;
        return AtEnd(std::move(table));
    }

private:
    std::optional<Table> AtEnd(Table table) const {
        if (p_ != end_) return std::nullopt;
        return table;
    }

    bool Take(std::string_view expected) {
        if (static_cast<size_t>(end_ - p_) < expected.size() ||
            std::memcmp(p_, expected.data(), expected.size()) != 0)
            return false;
        p_ += expected.size();
        return true;
    }

    // After the opening quote: the text up to the closing one, unescaped.
    bool String(std::string& out) { return json_string::Read(p_, end_, out); }

    // A JSON number's text: sign, digits without a leading zero, fraction, exponent. Sets
    // whether it has a fraction or an exponent; empty when it is none.
    std::string_view Number(bool& integral) {
        const char* start = p_;
        const auto digits = [&] {
            const char* first = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ - first;
        };
        Take("-");
        const char* first = p_;
        const auto count = digits();
        if (count == 0 || (count > 1 && *first == '0')) return {};
        integral = true;
        if (Take(".")) {
            integral = false;
            if (digits() == 0) return {};
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (!Take("+")) Take("-");
            if (digits() == 0) return {};
        }
        return {start, static_cast<size_t>(p_ - start)};
    }

    std::optional<Value> Int() {
        bool integral = false;
        const std::string_view text = Number(integral);
        int32_t v = 0;
        if (text.empty() || !integral) return std::nullopt;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return v;
    }

    std::optional<Value> Float() {
        if (Take(R"("NaN")")) return std::numeric_limits<float>::quiet_NaN();
        if (Take(R"("Infinity")")) return std::numeric_limits<float>::infinity();
        if (Take(R"("-Infinity")")) return -std::numeric_limits<float>::infinity();
        bool integral = false;
        const std::string_view text = Number(integral);
        if (text.empty()) return std::nullopt;
        double d = 0;
        const char* const last = text.data() + text.size();
        if (integral) {
            // The library reads a whole number as an integer ("-0" is 0) and converts that; up to
            // 15 digits it is exact either way.
            int64_t whole = 0;
            const auto [end, error] = std::from_chars(text.data(), last, whole);
            if (text.size() > 15 || error != std::errc() || end != last) return std::nullopt;
            d = static_cast<double>(whole);
        } else if (const auto [end, error] = std::from_chars(text.data(), last, d);
                   error != std::errc() || end != last) {
            return std::nullopt;
        }
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }

    const char* p_;
    const char* end_;
};

// The whole file or nothing: one bad entry makes the file damaged, so it is kept aside whole.
std::optional<Table> Decode(const std::string& text, std::string& why) {
    if (auto table = FileReader(text).Read()) return table;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Table table;
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || entry.size() != 1) {
            why = "entry \"" + key + "\" is not {kind: value}";
            return std::nullopt;
        }
        auto only = entry.begin();
        const std::string& kind = only.key();
        const json& raw = only.value();
        std::optional<Value> value;
        if (kind == "int") {
            if (auto v = DecodeInt(raw)) value = *v;
        } else if (kind == "float") {
            if (auto v = DecodeFloat(raw)) value = *v;
        } else if (kind == "string") {
            if (raw.is_string()) value = std::make_shared<const std::string>(raw.get<std::string>());
        }
        if (!value) {
            why = "entry \"" + key + "\" has no valid " + kind + " value";
            return std::nullopt;
        }
        table.emplace(key, std::move(*value));
    }
    return table;
}

// The file's bytes, in a buffer that is never filled beforehand: room is made for the most the
// next piece may take, and only what is written is touched.
class FileText {
public:
    explicit FileText(size_t capacity)
        : bytes_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

    char* Room(size_t size) {
        if (capacity_ - size_ < size) {
            capacity_ = std::max(2 * capacity_, size_ + size);
            auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
            std::memcpy(larger.get(), bytes_.get(), size_);
            bytes_ = std::move(larger);
        }
        return bytes_.get() + size_;
    }
    void WroteTo(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
    void Put(std::string_view piece) {
        std::memcpy(Room(piece.size()), piece.data(), piece.size());
        size_ += piece.size();
    }
    void Put(char c) {
        *Room(1) = c;
        ++size_;
    }
    void PutString(std::string_view text) {
        if (const char* end = json_string::Write(Room(json_string::MaxWritten(text.size())), text)) {
            WroteTo(end);
        } else {
            Put(json_string::Dump(text));
        }
    }
    std::string_view View() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t capacity_;
    size_t size_ = 0;
};

// The file's text: {"key":{"kind":value},...}, keys in order, no blanks.
FileText Encode(const Table& table) {
    // Enough for every key and text escaped whole, and a number's longest text: only a text
    // written by the library (a control character, invalid UTF-8) may need more.
    constexpr size_t kEntryFrame = 48;
    size_t bound = 2;
    for (const auto& [key, value] : table) {
        bound += json_string::MaxWritten(key.size()) + kEntryFrame;
        if (const auto* text = std::get_if<Text>(&value)) bound += json_string::MaxWritten((*text)->size());
    }
    FileText out(bound);
    out.Put('{');
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out.Put(',');
        first = false;
        out.PutString(key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out.Put(R"(:{"int":)");
            char* at = out.Room(std::numeric_limits<int32_t>::digits10 + 2);
            out.WroteTo(std::to_chars(at, at + std::numeric_limits<int32_t>::digits10 + 2, *i).ptr);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out.Put(R"(:{"float":)");
            out.Put(EncodeFloat(*f).dump());
        } else {
            out.Put(R"(:{"string":)");
            out.PutString(*std::get<Text>(value));
        }
        out.Put('}');
    }
    out.Put('}');
    return out;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Keeps a damaged file for inspection under a name no later save will touch.
void MoveAside(State& s, const std::string& why) {
    fs::path aside = s.path;
    aside += ".damaged-" + UtcStamp();
    for (int n = 2; Files::Exists(aside); ++n) {
        aside = s.path;
        aside += ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(s.path, aside, ec);
    if (ec) {
        s.writeBlocked = true;
        s.pendingErrors.push_back("PlayerPrefs: " + s.path.string() + " is damaged (" + why +
                                  ") and could not be moved aside (" + ec.message() +
                                  "); preferences will not be saved this run");
        return;
    }
    s.pendingErrors.push_back("PlayerPrefs: " + s.path.string() + " is damaged (" + why + "); kept as " +
                              aside.filename().string() + ", starting from empty preferences");
}

// Temporary files left by a write that was cut off (a crash or a kill) are never the real file.
void RemoveStaleTemporaries(const fs::path& folder) {
    const std::string prefix = std::string(kFileName) + ".tmp-";
    try {
        for (const auto& name : Files::ListFiles(folder))
            if (name.rfind(prefix, 0) == 0) Files::Delete(folder / name);
    } catch (const IOException&) {
        // Harmless leftovers; the next start tries again.
    }
}

// As a phone's preferences store does, the file is written when the app goes to the background,
// loses focus or quits.
void SaveWhenPaused(bool paused) {
    if (paused) PlayerPrefs::Save();
}
void SaveWhenUnfocused(bool focused) {
    if (!focused) PlayerPrefs::Save();
}
void SaveWhenQuitting() { PlayerPrefs::Save(); }

void Hook() {
    // Removing first keeps one subscription however often this runs.
    Application::pauseChanged -= &SaveWhenPaused;
    Application::pauseChanged += &SaveWhenPaused;
    Application::focusChanged -= &SaveWhenUnfocused;
    Application::focusChanged += &SaveWhenUnfocused;
    Application::quitting -= &SaveWhenQuitting;
    Application::quitting += &SaveWhenQuitting;
}

// The application's events belong to the main thread. An engine reset clears them, so every
// change made on the main thread checks that the subscription is still there.
void HookApplication(bool atLoad) {
    if (MainThread::IsMainThread()) {
        if (atLoad || !Application::quitting.Contains(&SaveWhenQuitting)) Hook();
    } else if (atLoad) {
        MainThread::Post(Hook);
    }
}

void EnsureLoaded(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    changeCount.fetch_add(1, std::memory_order_release);
    HookApplication(true);
    s.dirty = false;
    s.writeBlocked = false;
    s.table.clear();
    try {
        s.path = fs::path(Files::PersistentDataPath()) / kFileName;
    } catch (const IOException& e) {
        s.writeBlocked = true;
        s.pendingErrors.push_back(std::string("PlayerPrefs: ") + e.what() +
                                  "; preferences will not be saved");
        return;
    }
    RemoveStaleTemporaries(s.path.parent_path());
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(s.path, PlayerPrefs::kMaxFileBytes);
    } catch (const IOException& e) {
        if (e.errorCode == EACCES || e.errorCode == EPERM) {
            // The player's data is fine, we may only not read it: leave it where it is and
            // write nothing over it.
            s.writeBlocked = true;
            s.pendingErrors.push_back("PlayerPrefs: " + s.path.string() + " cannot be read (" + e.what() +
                                      "); the game runs without saving its preferences this run");
            return;
        }
        MoveAside(s, e.what());
        return;
    }
    if (!text) return;  // first run
    std::string why;
    if (auto table = Decode(*text, why)) {
        s.table = std::move(*table);
    } else {
        MoveAside(s, why);
    }
}

// Floats compare by their bits, so that -0 replaces 0 and a NaN is stored as given.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (const auto* t = std::get_if<Text>(&a)) return **t == *std::get<Text>(b);
    return a == b;
}

// A copy of the key's value (texts are shared, so this copies no text under the lock).
std::optional<Value> Find(std::string_view key) {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    auto it = s.table.find(key);
    if (it == s.table.end()) return std::nullopt;
    return it->second;
}

template <typename T>
std::optional<T> Get(std::string_view key) {
    const std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    if (const auto* v = std::get_if<T>(&*value)) return *v;
    return std::nullopt;
}

void Set(std::string_view key, Value value) {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    HookApplication(false);
    auto it = s.table.find(key);
    if (it == s.table.end()) {
        s.table.emplace(std::string(key), std::move(value));
    } else if (!Same(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    changeCount.fetch_add(1, std::memory_order_release);
    s.dirty = true;
    ScheduleWrite(s);
}

}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Get<int32_t>(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto v = Get<Text>(key)) return **v;
    return std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::make_shared<const std::string>(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    return s.table.find(key) != s.table.end();
}

uint64_t PlayerPrefs::ChangeCount() { return changeCount.load(std::memory_order_acquire); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    auto it = s.table.find(key);
    if (it == s.table.end()) return;
    s.table.erase(it);
    changeCount.fetch_add(1, std::memory_order_release);
    s.dirty = true;
    ScheduleWrite(s);
}

void PlayerPrefs::DeleteAll() {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    if (s.table.empty()) return;
    s.table.clear();
    changeCount.fetch_add(1, std::memory_order_release);
    s.dirty = true;
    ScheduleWrite(s);
}

bool PlayerPrefs::Save() {
    State& s = S();
    std::string error;
    {
        std::lock_guard saving(s.saveMutex);
        Table snapshot;
        fs::path path;
        {
            std::lock_guard lock(s.mutex);
            if (!s.loaded || !s.dirty) return true;
            if (s.writeBlocked) {
                error = "PlayerPrefs: not saved, the damaged preferences file could not be set aside";
            } else {
                snapshot = s.table;
                path = s.path;
                s.dirty = false;  // a change made while the file is written sets it again
            }
        }
        // Encoding and writing run outside the table's lock, so other threads never wait for
        // them; the save lock keeps an older snapshot from landing after a newer one.
        if (error.empty()) {
            try {
                Files::WriteAllTextAtomic(path, Encode(snapshot).View());
                return true;
            } catch (const IOException& e) {
                std::lock_guard lock(s.mutex);
                if (s.loaded && s.path == path) s.dirty = true;  // kept for the next Save
                error = std::string("PlayerPrefs: could not save: ") + e.what();
            }
        }
    }
    Debug::LogError(error);
    return false;
}

std::shared_future<bool> PlayerPrefs::SaveAsync() { return Writer::Instance().Request(); }

std::string PlayerPrefs::FilePath() {
    Access a;
    State& s = *a;
    EnsureLoaded(s);
    return s.path.string();
}

void PlayerPrefs::ResetForTests() {
    WriteTimer().Stop();
    // A write asked for by the test ends before its folder goes.
    Writer::Instance().WaitIdle();
    State& s = S();
    std::lock_guard saving(s.saveMutex);
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.writeBlocked = false;
    s.path.clear();
    s.table.clear();
    changeCount.fetch_add(1, std::memory_order_release);
}

}  // namespace engine
