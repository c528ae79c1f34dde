#pragma once

#include <cstdint>

// Who created a variable's definition. The store only uses it for the owner filters and to
// keep the editor away from collections it must not touch.
enum class VarOwner : int32_t {
    System = 0,
    SaveManagerGUI = 1,
    SaveManagerCode = 2,
    InventoryManager = 3,
    Tutorial = 4,
};
