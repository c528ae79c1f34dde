#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The published Hashids encoding: short, non-sequential texts for non-negative numbers, made
// from an alphabet shuffled with a salt, separators between numbers and guards and padding up
// to a minimum length. The same settings give the same text for the same numbers on every run
// and every device, which the saved scene ids rely on.
class Hashids {
public:
    static constexpr std::string_view kDefaultAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    static constexpr std::string_view kDefaultSeparators = "cfhistuCFHISTU";

    // ArgumentException for an alphabet of fewer than 16 distinct characters or one holding a
    // blank.
    explicit Hashids(std::string_view salt = {}, std::size_t minHashLength = 0,
                     std::string_view alphabet = kDefaultAlphabet,
                     std::string_view seps = kDefaultSeparators);

    // The empty text for no numbers or a negative one.
    std::string Encode(std::span<const int64_t> numbers) const;
    std::string Encode(int64_t number) const { return Encode(std::span<const int64_t>(&number, 1)); }

    // The alphabet, separators and guards after set-up (for tests).
    const std::string& alphabet() const { return alphabet_; }
    const std::string& separators() const { return seps_; }
    const std::string& guards() const { return guards_; }

private:
    std::string salt_;
    std::size_t minHashLength_;
    std::string alphabet_;
    std::string seps_;
    std::string guards_;
};
