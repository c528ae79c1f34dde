#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

// A non-negative integer of any size, for bit sets and counts that outgrow 64 bits. Only what
// the game needs: powers of two, addition, comparison and decimal text.
namespace engine {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(uint64_t value);  // NOLINT: implicit, as a number literal converts

    // 2 to the power of the exponent. A negative exponent, or one past MaxPowerOfTwo (a value of
    // more than a megabit is a bad input, not a number anyone means), is an
    // ArgumentOutOfRangeException.
    static constexpr int32_t MaxPowerOfTwo = 1 << 20;
    static BigInteger Pow2(int32_t exponent);

    BigInteger& operator+=(const BigInteger& other);
    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.limbs_ == b.limbs_; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

    bool IsZero() const { return limbs_.empty(); }
    // Whether the value fits in 64 bits, and the value when it does (else an OverflowException).
    bool FitsInUInt64() const { return limbs_.size() <= 2; }
    uint64_t ToUInt64() const;
    // Decimal digits, no grouping.
    std::string ToString() const;

private:
    std::vector<uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace engine
