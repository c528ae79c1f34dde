#pragma once

#include <cstdint>

#include "engine/base/Guid.h"

// Id helpers of the authoring tools; the game itself does not use them.
class IdGenerator {
public:
    static constexpr int64_t baseDateTime = 1000000;

    static engine::Guid Generate() { return engine::Guid::NewGuid(); }
    // The last decimal digit, with the sign of n.
    static int64_t lastDigit(int64_t n) { return n % 10; }
};
