/*
 * Does base-2^32 arithmetic on the limb vector, using 64-bit intermediates so that carries and
 * remainders are not lost. Zero is the empty vector, and the code that builds or adds numbers
 * keeps the top limb non-zero. Comparison and the 64-bit range check rest on that rule, because
 * they take the limb count as a measure of size.
 */
#include "engine/base/BigInteger.h"

#include <algorithm>

#include "engine/base/Exceptions.h"

namespace engine {

BigInteger::BigInteger(uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<uint32_t>(value));
        value >>= 32;
    }
}

BigInteger BigInteger::Pow2(int32_t exponent) {
    if (exponent < 0 || exponent > MaxPowerOfTwo) {
        throw ArgumentOutOfRangeException("exponent: " + std::to_string(exponent) + " is outside 0.." +
                                          std::to_string(MaxPowerOfTwo));
    }
    BigInteger result;
    result.limbs_.assign(static_cast<std::size_t>(exponent / 32) + 1, 0u);
    // Only the top limb is set: exponent 40 gives two limbs, with 1 << 8 in the second.
    result.limbs_.back() = 1u << (exponent % 32);
    return result;
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0u);
    uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const uint64_t sum =
            static_cast<uint64_t>(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0u) + carry;
        limbs_[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
        // Past the end of other, a zero carry means the remaining limbs stay as they are.
        if (carry == 0 && i >= other.limbs_.size()) break;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    return *this;
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    // With a non-zero top limb the longer number is the larger, so limbs are compared only at
    // equal length.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

uint64_t BigInteger::ToUInt64() const {
    if (!FitsInUInt64()) throw OverflowException("BigInteger: the value does not fit in 64 bits");
    uint64_t value = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) value = (value << 32) | limbs_[i];
    return value;
}

std::string BigInteger::ToString() const {
    if (limbs_.empty()) return "0";
    // Peel off nine decimal digits at a time.
    std::vector<uint32_t> rest = limbs_;
    std::vector<uint32_t> chunks;
    while (!rest.empty()) {
        uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            // The remainder stays below 1000000000, so the quotient fits in 32 bits.
            const uint64_t current = (remainder << 32) | rest[i];
            rest[i] = static_cast<uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
        chunks.push_back(static_cast<uint32_t>(remainder));
    }
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        std::string part = std::to_string(chunks[i]);
        // Inner chunks need their leading zeros: 1000000005 splits into 5 and 1, printed as "1"
        // then "000000005".
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

}  // namespace engine
