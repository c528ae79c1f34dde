#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Exceptions.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

// The game's text patterns, over PCRE2 (std::regex is slow and recurses deeply on long input).
// A pattern is compiled once, when the Regex is made, and can then be run any number of times.
namespace engine {

// A pattern that does not compile: PCRE2's message, and the offset in the pattern it points at.
class RegexException : public ArgumentException {
public:
    RegexException(const std::string& message, std::size_t offset)
        : ArgumentException(message), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

struct RegexOptions {
    // UTF-8 with Unicode properties, so \s, \d and \w mean what they mean beyond ASCII; invalid
    // UTF-8 in a subject simply does not match. Off: every byte is one character.
    bool utf = false;
    // Compiles the pattern to machine code where the platform allows: worth it for a pattern run
    // very often, wasted on one made for a single search.
    bool jit = false;
};

// One match: the whole match and its capture groups, as views into the searched text.
class RegexMatch {
public:
    std::size_t Position() const { return offsets_[0]; }
    std::size_t End() const { return offsets_[1]; }
    std::size_t Length() const { return End() - Position(); }
    std::string_view Value() const { return Group(0); }
    // Number of groups including the whole match (group 0).
    std::size_t GroupCount() const { return offsets_.size() / 2; }
    // Whether the group took part in the match.
    bool HasGroup(std::size_t group) const;
    // The group's text; empty when it did not take part or does not exist.
    std::string_view Group(std::size_t group) const;

private:
    friend class Regex;
    std::string_view subject_;
    std::vector<std::size_t> offsets_;  // start and end of each group; npos when unset
};

// One Regex keeps one match block, so an object serves one thread at a time. A match is copied
// out of the block at once, so a callback may run the same Regex again.
class Regex {
public:
    explicit Regex(std::string_view pattern, RegexOptions options = {});
    ~Regex();
    Regex(Regex&& other) noexcept;
    Regex& operator=(Regex&& other) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    const std::string& Pattern() const { return pattern_; }

    // Whether the pattern matches anywhere in the text.
    bool IsMatch(std::string_view text) const { return Search(text).has_value(); }
    // The pattern matching the whole text.
    std::optional<RegexMatch> Match(std::string_view text) const;
    // The first match at or after byte `from`.
    std::optional<RegexMatch> Search(std::string_view text, std::size_t from = 0) const;
    // Every match, left to right, without overlaps; an empty match moves on by one character.
    // A template, so a visitor run for every text look-up costs no function object.
    template <class Visit>
    void ForEach(std::string_view text, Visit&& visit) const {
        RegexMatch m;
        std::size_t from = 0;
        while (Run(text, from, false, m)) {
            visit(static_cast<const RegexMatch&>(m));
            if (m.End() >= text.size() && m.Length() == 0) break;
            from = m.Length() > 0 ? m.End() : NextCharacter(text, m.End());
        }
    }
    // The text with every match replaced by what the callback answers for it.
    std::string ReplaceAll(std::string_view text,
                           const std::function<std::string(const RegexMatch&)>& replacement) const;

    // A pattern matching exactly `text`: every character stands for itself.
    static std::string Escape(std::string_view text);

private:
    // Runs one match into `out`; false when there is none. Matching errors (a resource limit hit)
    // throw InvalidOperationException rather than passing for "no match".
    bool Run(std::string_view text, std::size_t from, bool whole, RegexMatch& out) const;
    // The byte after the character at `at`: in UTF mode a whole code point, so a search never
    // restarts inside one.
    std::size_t NextCharacter(std::string_view text, std::size_t at) const;

    std::string pattern_;
    bool utf_ = false;
    pcre2_real_code_8* code_ = nullptr;
    mutable pcre2_real_match_data_8* matchData_ = nullptr;
};

}  // namespace engine
