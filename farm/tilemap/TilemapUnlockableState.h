#pragma once

#include <cstdint>
#include <string>

// The state of a farm area, read by its cells.
enum class TilemapUnlockableState : int32_t {
    None = 0,
    Locked = 1,
    Unlocking = 2,
    Claimable = 3,
    Unlocked = 4
};

// What the cells of one farm area share: the area's id and its current state. The area owns it
// and changes the state; every cell of the area holds the same instance. It starts with no
// state, so the area's first state (Locked, when it wakes) is a change that its listeners hear.
struct TilemapAreaState {
    std::string blockId;
    TilemapUnlockableState state = TilemapUnlockableState::None;
};
