/*
 * Reads an integer from a dictionary value stored as int64_t or double, clamping doubles to the
 * int64_t limits.
 */
#include "core/util/IFirestoreSerializable.h"

#include <cmath>
#include <limits>

namespace TesseraFramework::Firestore {

int64_t ReadInteger(const FirestoreDictionary& data, const std::string& key, int64_t fallback) {
    auto it = data.find(key);
    if (it == data.end()) return fallback;
    if (const auto* i = std::get_if<int64_t>(&it->second)) return *i;
    if (const auto* d = std::get_if<double>(&it->second)) {
        // NaN would pass both limit tests below and reach the cast.
        if (!std::isfinite(*d)) return fallback;
        constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
        // Rounds up to 2^63, one past the largest int64_t, so the test must be >= to keep that
        // value from the cast.
        constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
        if (*d <= lo) return std::numeric_limits<int64_t>::min();
        if (*d >= hi) return std::numeric_limits<int64_t>::max();
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

}  // namespace TesseraFramework::Firestore
