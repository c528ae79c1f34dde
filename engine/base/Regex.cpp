/*
 * Runs text patterns through PCRE2's C interface. The constructor compiles the pattern and
 * allocates one match block, both owned by the object and released by the destructor. Match,
 * Search and the header's ForEach all go through Run, which overwrites that block and then copies
 * the offsets into the caller's RegexMatch. ReplaceAll is built on ForEach. Results hold views, so
 * the searched text must outlive them.
 */
#include "engine/base/Regex.h"

#include <pcre2.h>

#include <array>
#include <utility>

namespace engine {
namespace {

std::string ErrorMessage(int code) {
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2_get_error_message(code, message.data(), message.size());
    return reinterpret_cast<const char*>(message.data());
}

// PCRE2 gets a length beside this pointer, so the text needs no terminating zero and may contain
// zero bytes.
PCRE2_SPTR Subject(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

}  // namespace

bool RegexMatch::HasGroup(std::size_t group) const {
    // Group n occupies slots 2n and 2n + 1, so group 1 starts at slot 2. Testing the start is
    // enough, since an unset group has npos in both.
    return group < GroupCount() && offsets_[2 * group] != std::string_view::npos;
}

std::string_view RegexMatch::Group(std::size_t group) const {
    if (!HasGroup(group)) return {};
    return subject_.substr(offsets_[2 * group], offsets_[2 * group + 1] - offsets_[2 * group]);
}

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern), utf_(options.utf) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t flags = options.utf ? (PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF) : 0;
    code_ = pcre2_compile(Subject(pattern), pattern.size(), flags, &error, &offset, nullptr);
    if (code_ == nullptr) {
        throw RegexException("Invalid pattern \"" + pattern_ + "\" at offset " + std::to_string(offset) +
                                 ": " + ErrorMessage(error),
                             offset);
    }
    // Optional: plain matching does the same work where JIT is unavailable.
    if (options.jit) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    // Sized from the compiled pattern, so there is room for every capture group.
    matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (matchData_ == nullptr) {
        // The destructor does not run when a constructor throws, so the compiled code must be
        // freed here.
        pcre2_code_free(code_);
        throw std::bad_alloc();
    }
}

Regex::~Regex() {
    pcre2_match_data_free(matchData_);
    pcre2_code_free(code_);
}

// The source is left with null pointers, which PCRE2's free functions accept; running it
// afterwards throws in Run.
Regex::Regex(Regex&& other) noexcept
    : pattern_(std::move(other.pattern_)),
      utf_(other.utf_),
      code_(std::exchange(other.code_, nullptr)),
      matchData_(std::exchange(other.matchData_, nullptr)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
    if (this != &other) {
        pcre2_match_data_free(matchData_);
        pcre2_code_free(code_);
        pattern_ = std::move(other.pattern_);
        utf_ = other.utf_;
        code_ = std::exchange(other.code_, nullptr);
        matchData_ = std::exchange(other.matchData_, nullptr);
    }
    return *this;
}

bool Regex::Run(std::string_view text, std::size_t from, bool whole, RegexMatch& out) const {
    if (code_ == nullptr) throw InvalidOperationException("The pattern was moved away");
    // A start equal to the size is allowed, so an empty match at the very end can be found.
    if (from > text.size()) return false;
    // Anchoring both ends makes PCRE2 backtrack for a full match: a|ab matches all of "ab" instead
    // of stopping after "a".
    const uint32_t flags = whole ? (PCRE2_ANCHORED | PCRE2_ENDANCHORED) : 0;
    // The whole text is passed with a start offset, not a substring, so lookbehinds and ^ still
    // see what comes before.
    const int rc = pcre2_match(code_, Subject(text), text.size(), from, flags, matchData_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) {
        throw InvalidOperationException("The pattern \"" + pattern_ +
                                        "\" could not be run: " + ErrorMessage(rc));
    }
    const uint32_t pairs = pcre2_get_ovector_count(matchData_);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    out.subject_ = text;
    out.offsets_.resize(2 * static_cast<std::size_t>(pairs));
    // On success rc is one more than the highest group that took part. For (a)|(b) on "a", rc is 2
    // and pairs is 3, so group 2's slots 4 and 5 become npos.
    for (uint32_t i = 0; i < 2 * pairs; ++i) {
        // Groups past the last one that took part are left stale by PCRE2; they are unset.
        const bool set = i / 2 < static_cast<uint32_t>(rc) && ovector[i] != PCRE2_UNSET;
        out.offsets_[i] = set ? ovector[i] : std::string_view::npos;
    }
    return true;
}

std::optional<RegexMatch> Regex::Match(std::string_view text) const {
    RegexMatch m;
    if (!Run(text, 0, true, m)) return std::nullopt;
    return m;
}

std::optional<RegexMatch> Regex::Search(std::string_view text, std::size_t from) const {
    RegexMatch m;
    if (!Run(text, from, false, m)) return std::nullopt;
    return m;
}

// Used after an empty match to guarantee progress. In UTF mode it skips continuation bytes: from
// the start of the two-byte C3 A9 it goes from 0 to 2.
std::size_t Regex::NextCharacter(std::string_view text, std::size_t at) const {
    ++at;
    if (utf_) {
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

std::string Regex::ReplaceAll(std::string_view text,
                              const std::function<std::string(const RegexMatch&)>& replacement) const {
    std::string out;
    out.reserve(text.size());
    // End of the last match handled. For "a1b" with \d, the callback appends "a" and the
    // replacement and sets this to 2, then the tail "b" follows. Replacement text is never
    // searched again.
    std::size_t cursor = 0;
    ForEach(text, [&](const RegexMatch& m) {
        out.append(text.substr(cursor, m.Position() - cursor));
        out += replacement(m);
        cursor = m.End();
    });
    out.append(text.substr(cursor));
    return out;
}

std::string Regex::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Letters and digits must stay bare, because a backslash before them can change their
        // meaning, as in \d. So "a.b" becomes "a\.b", and a newline becomes \x{0a}.
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (u < 0x20 || u == 0x7f) {
            // Control characters as hex escapes, so none of them can end or bend the pattern.
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x{";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
            out += '}';
        } else if (u < 0x80 && !alnum) {
            // Any other ASCII punctuation or blank is quoted; bytes beyond ASCII are literal.
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
