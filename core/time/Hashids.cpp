/*
 * Turns a list of non-negative integers into one text. The constructor splits the given characters
 * into three disjoint sets, separators, guards and the remaining alphabet, and its order of
 * shuffles and cuts fixes what goes where. Encode then works on a local copy of that alphabet,
 * reshuffling it before each number, so a call leaves the object unchanged and calls do not affect
 * each other.
 */
#include "core/time/Hashids.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Exceptions.h"

namespace {

constexpr double kSeparatorRatio = 3.5;
constexpr double kGuardRatio = 12.0;
constexpr std::size_t kMinAlphabetLength = 16;

std::size_t CeilDiv(std::size_t n, double ratio) {
    return static_cast<std::size_t>(std::ceil(static_cast<double>(n) / ratio));
}

// The algorithm's consistent shuffle: the same salt always gives the same order.
void ConsistentShuffle(std::string& text, std::string_view salt) {
    // The size check also keeps size() - 1 below from wrapping round on an empty text.
    if (salt.empty() || text.size() < 2) return;
    std::size_t index = 0;
    std::size_t sum = 0;
    for (std::size_t i = text.size() - 1; i > 0; --i, ++index) {
        index %= salt.size();
        // Through unsigned char, since a negative char would widen to a huge value and change the
        // order between platforms.
        const auto code = static_cast<std::size_t>(static_cast<unsigned char>(salt[index]));
        sum += code;
        // Always below i, so a character is never swapped with itself in its own step.
        const std::size_t j = (code + index + sum) % i;
        std::swap(text[i], text[j]);
    }
}

// One number in the alphabet's positional system, most significant first.
std::string Hash(uint64_t number, std::string_view alphabet) {
    std::string out;
    const uint64_t base = alphabet.size();
    // Runs at least once, so 0 yields one character. With base 44, 100 pushes the characters at 12
    // and then 2, hence the reversal.
    do {
        out.push_back(alphabet[number % base]);
        number /= base;
    } while (number != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

Hashids::Hashids(std::string_view salt, std::size_t minHashLength, std::string_view alphabet,
                 std::string_view seps)
    : salt_(salt), minHashLength_(minHashLength) {
    // Distinct characters, first occurrence kept.
    for (char c : alphabet) {
        if (alphabet_.find(c) == std::string::npos) alphabet_.push_back(c);
    }
    if (alphabet_.find(' ') != std::string::npos)
        throw engine::ArgumentException("Hashids: the alphabet cannot hold blanks");
    if (alphabet_.size() < kMinAlphabetLength)
        throw engine::ArgumentException("Hashids: the alphabet needs at least 16 distinct characters");

    // Separators are the ones the alphabet holds, in separator order; the rest is the alphabet.
    for (char c : seps) {
        if (alphabet_.find(c) != std::string::npos && seps_.find(c) == std::string::npos) seps_.push_back(c);
    }
    std::erase_if(alphabet_, [&](char c) { return seps_.find(c) != std::string::npos; });
    ConsistentShuffle(seps_, salt_);

    if (seps_.empty() ||
        static_cast<double>(alphabet_.size()) / static_cast<double>(seps_.size()) > kSeparatorRatio) {
        const std::size_t wanted = std::max<std::size_t>(CeilDiv(alphabet_.size(), kSeparatorRatio), 2);
        if (wanted > seps_.size()) {
            const std::size_t diff = wanted - seps_.size();
            // Taken before the alphabet is shuffled, so the top-up follows the caller's order.
            seps_ += alphabet_.substr(0, diff);
            alphabet_.erase(0, diff);
        }
    }
    ConsistentShuffle(alphabet_, salt_);

    // With the defaults, 62 characters less 14 separators leave 48 (a ratio of 3.43, so no
    // top-up); 4 become guards and 44 remain.
    const std::size_t guardCount = CeilDiv(alphabet_.size(), kGuardRatio);
    if (alphabet_.size() < 3) {
        guards_ = seps_.substr(0, guardCount);
        seps_.erase(0, guardCount);
    } else {
        guards_ = alphabet_.substr(0, guardCount);
        alphabet_.erase(0, guardCount);
    }
}

std::string Hashids::Encode(std::span<const int64_t> numbers) const {
    if (numbers.empty()) return {};
    // One negative number rejects the whole list, which keeps the unsigned casts below exact.
    if (std::any_of(numbers.begin(), numbers.end(), [](int64_t n) { return n < 0; })) return {};

    uint64_t valuesHash = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        valuesHash += static_cast<uint64_t>(numbers[i]) % (i + 100);

    std::string alphabet = alphabet_;
    const char lottery = alphabet[valuesHash % alphabet.size()];
    std::string out(1, lottery);
    std::string buffer;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto number = static_cast<uint64_t>(numbers[i]);
        buffer.clear();
        buffer.push_back(lottery);
        buffer += salt_;
        buffer += alphabet;
        // The key is cut to the alphabet's length, so a long salt crowds out the alphabet's part.
        // The shuffled order carries over to the next number, so equal numbers can look different
        // by position.
        ConsistentShuffle(alphabet, std::string_view(buffer).substr(0, alphabet.size()));
        const std::string last = Hash(number, alphabet);
        out += last;
        if (i + 1 < numbers.size()) {
            number %= static_cast<uint64_t>(static_cast<unsigned char>(last[0])) + i;
            out.push_back(seps_[number % seps_.size()]);
        }
    }

    if (out.size() < minHashLength_) {
        std::size_t guardIndex = (valuesHash + static_cast<unsigned char>(out[0])) % guards_.size();
        out.insert(out.begin(), guards_[guardIndex]);
        if (out.size() < minHashLength_) {
            // With the guard now in front, index 2 is the first character of the first number.
            guardIndex = (valuesHash + static_cast<unsigned char>(out[2])) % guards_.size();
            out.push_back(guards_[guardIndex]);
        }
    }

    const std::size_t half = alphabet.size() / 2;
    while (out.size() < minHashLength_) {
        // A copy, because the shuffle reorders the text while reading the salt.
        const std::string salt = alphabet;
        ConsistentShuffle(alphabet, salt);
        out = alphabet.substr(half) + out + alphabet.substr(0, half);
        if (out.size() > minHashLength_) {
            const std::size_t excess = out.size() - minHashLength_;
            // Cuts evenly around the middle: 4 characters wrapped by 44 make 48, and for a minimum
            // of 10 the cut starts at 19, keeping the original at 22 to 25.
            out = out.substr(excess / 2, minHashLength_);
        }
    }
    return out;
}
