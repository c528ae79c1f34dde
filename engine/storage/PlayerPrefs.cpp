#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <array>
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

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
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

const engine::AutoReset kReset{"engine::PlayerPrefs", [] { PlayerPrefs::ResetForTests(); }};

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

// The length of the well-formed UTF-8 character starting at `at`, or 0 (overlong forms,
// surrogates, values past the last code point and cut-off sequences are not well formed).
size_t Utf8Length(std::string_view text, size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// The first byte from `p` on that a JSON string cannot simply copy: a quote, a backslash, a
// control character or a byte of a multi-byte character; `end` when there is none.
const char* NextSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Compared as signed bytes, those of multi-byte characters are below the blank too.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
        if (const int mask = _mm_movemask_epi8(special); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
    }
    return end;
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
    bool String(std::string& out) {
        while (true) {
            const char* stop = NextSpecial(p_, end_);
            out.append(p_, stop);
            p_ = stop;
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (end_ - p_ < 2) return false;
                char escaped = 0;
                switch (p_[1]) {
                    case '"':
                    case '\\':
                    case '/':
                        escaped = p_[1];
                        break;
                    case 'b':
                        escaped = '\b';
                        break;
                    case 'f':
                        escaped = '\f';
                        break;
                    case 'n':
                        escaped = '\n';
                        break;
                    case 'r':
                        escaped = '\r';
                        break;
                    case 't':
                        escaped = '\t';
                        break;
                    default:
                        return false;  // \u, or no escape at all
                }
                out += escaped;
                p_ += 2;
                continue;
            }
            if (c < 0x80) return false;  // a control character
            const size_t length = Utf8Length(std::string_view(p_, static_cast<size_t>(end_ - p_)), 0);
            if (length == 0) return false;
            out.append(p_, length);
            p_ += length;
        }
    }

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

// How a JSON string writes each byte: 0 as it is, 1 after a backslash (the quote and the
// backslash), 2 otherwise (control characters, and the bytes of multi-byte characters, which are
// checked first).
constexpr auto kByteKind = [] {
    std::array<uint8_t, 256> kind{};
    for (int c = 0; c < 256; ++c) kind[static_cast<size_t>(c)] = c < 0x20 || c >= 0x80 ? 2 : 0;
    kind['"'] = 1;
    kind['\\'] = 1;
    return kind;
}();

// The first two bytes each byte writes as (the second one is overwritten next when the byte
// writes as itself), so a byte costs one store whether it is escaped or not.
constexpr auto kBytePair = [] {
    std::array<std::array<char, 2>, 256> pair{};
    for (int c = 0; c < 256; ++c) pair[static_cast<size_t>(c)] = {static_cast<char>(c), 0};
    pair['"'] = {'\\', '"'};
    pair['\\'] = {'\\', '\\'};
    return pair;
}();

// Appends the text as a JSON string, byte for byte what the JSON library writes. The common case
// (quotes and backslashes among plain text, as in the save table's nested JSON) runs here in one
// pass; a control character or invalid UTF-8, which a save must not fail on, sends the whole
// text through the library instead.
// What eight bytes of text hold, tested all at once: whether any is a quote or a backslash, and
// whether any is neither of those nor plain ASCII (a control character or a byte of a multi-byte
// character). The borrow tests may misplace which byte it is, never whether there is one.
struct WordKinds {
    bool escaped = false;
    bool other = false;
};
WordKinds KindsOf(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const auto anyZero = [](uint64_t v) { return (v - ones) & ~v; };
    const uint64_t quote = anyZero(w ^ (ones * '"'));
    const uint64_t backslash = anyZero(w ^ (ones * '\\'));
    const uint64_t control = (w - ones * 0x20) & ~w;
    return {((quote | backslash) & highs) != 0, ((control | w) & highs) != 0};
}

#if defined(__x86_64__)
// For each pattern of escaped bytes among eight (bit i for byte i): the byte shuffle that spreads
// the eight out with a backslash before each escaped one, taken from byte 8 of the shuffled
// register, which holds a backslash; and how many bytes come out.
struct SpreadTable {
    std::array<std::array<uint8_t, 16>, 256> shuffle{};
    std::array<uint8_t, 256> length{};
};
constexpr SpreadTable kSpread = [] {
    SpreadTable t;
    for (size_t m = 0; m < 256; ++m) {
        size_t j = 0;
        for (uint8_t i = 0; i < 8; ++i) {
            if ((m >> i) & 1) t.shuffle[m][j++] = 8;
            t.shuffle[m][j++] = i;
        }
        for (; j < 16; ++j) t.shuffle[m][j] = 0x80;  // a zero, written over by what comes next
        t.length[m] = static_cast<uint8_t>(8 + std::popcount(m));
    }
    return t;
}();

const bool kHasByteShuffle = __builtin_cpu_supports("ssse3");

// Sixteen bytes at a time while they hold only plain ASCII, quotes and backslashes: the escaped
// ones found by comparison, each half spread out by one shuffle, no branch on the text. Answers
// where it stopped: at a block holding anything else, or with fewer than sixteen bytes left.
// Writes up to 32 bytes a block, past what it keeps.
__attribute__((target("ssse3"))) size_t EscapeBlocks(const char* text, size_t i, size_t end, char*& at) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    char* out = at;
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Compared as signed bytes, those of multi-byte characters are below the blank too.
        if (_mm_movemask_epi8(_mm_cmplt_epi8(v, space)) != 0) break;
        const auto escaped = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))));
        const unsigned low = escaped & 0xff;
        const unsigned high = escaped >> 8;
        const auto spread = [](unsigned m) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread.shuffle[m].data()));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_unpacklo_epi64(v, backslash), spread(low)));
        out += kSpread.length[low];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_unpackhi_epi64(v, backslash), spread(high)));
        out += kSpread.length[high];
    }
    at = out;
    return i;
}
#endif

void AppendString(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out += '"';
    size_t end = out.size();
    // Room for the worst case (every byte escaped) is made a stretch at a time, so the string is
    // only ever grown over memory about to be written; the loop writes through a pointer and the
    // string is cut to what was written.
    constexpr size_t kStretch = 16 * 1024;
    for (size_t i = 0; i < text.size();) {
        const size_t stretchEnd = std::min(text.size(), i + kStretch);
        // A multi-byte character may end up to three bytes past the stretch.
        out.resize(end + 2 * (stretchEnd - i) + 4);
        char* const first = out.data();
        char* at = first + end;
        while (i < stretchEnd) {
#if defined(__x86_64__)
            if (kHasByteShuffle) i = EscapeBlocks(text.data(), i, stretchEnd, at);
#endif
            if (i + 8 <= stretchEnd) {
                uint64_t word;
                std::memcpy(&word, text.data() + i, 8);
                if (const WordKinds kinds = KindsOf(word); !kinds.other) {
                    if (!kinds.escaped) {
                        std::memcpy(at, &word, 8);
                        at += 8;
                    } else {
                        // Only quotes and backslashes among plain text: each byte as itself or
                        // escaped, without a branch (they come every few bytes in nested JSON).
#pragma GCC unroll 8
                        for (size_t k = 0; k < 8; ++k) {
                            const auto c = static_cast<unsigned char>(text[i + k]);
                            std::memcpy(at, kBytePair[c].data(), 2);
                            at += 1 + kByteKind[c];
                        }
                    }
                    i += 8;
                    continue;
                }
            }
            for (const size_t wordEnd = std::min(i + 8, stretchEnd); i < wordEnd;) {
                const auto c = static_cast<unsigned char>(text[i]);
                const uint8_t kind = kByteKind[c];
                if (kind < 2) {
                    std::memcpy(at, kBytePair[c].data(), 2);
                    at += 1 + kind;
                    ++i;
                } else if (const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length != 0) {
                    std::memcpy(at, text.data() + i, length);
                    at += length;
                    i += length;
                } else {
                    out.resize(start);
                    out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
                    return;
                }
            }
        }
        end = static_cast<size_t>(at - first);
    }
    out.resize(end);
    out += '"';
}

// The file's text: {"key":{"kind":value},...}, keys in order, no blanks.
std::string Encode(const Table& table) {
    size_t estimate = 2;
    for (const auto& [key, value] : table) {
        estimate += key.size() + 32;
        if (const auto* text = std::get_if<Text>(&value)) estimate += 2 * (*text)->size() + 16;
    }
    std::string out;
    out.reserve(estimate);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += R"(:{"int":)";
            out += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += R"(:{"float":)";
            out += EncodeFloat(*f).dump();
        } else {
            out += R"(:{"string":)";
            AppendString(out, *std::get<Text>(value));
        }
        out += '}';
    }
    out += '}';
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
                Files::WriteAllTextAtomic(path, Encode(snapshot));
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
