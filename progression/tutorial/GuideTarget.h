#pragma once

#include <functional>
#include <optional>

#include "engine/base/Rect.h"

namespace engine {
class GameObject;
}  // namespace engine

// What a piece of the tutorial's guidance points at, looked up on the screen every frame: an
// object (an interface control, or a farm object by its pictures) or an area of the farm (a cell,
// an area of cells). Pooled offers, inventory cells and farm objects come and go, so the scene
// says how to find the target rather than naming one object.
struct GuideTarget {
    // The object; null while there is none.
    std::function<engine::GameObject*()> object;
    // Or a rectangle of the world, in world units (a farm cell's box).
    std::function<std::optional<engine::Rect>()> worldArea;

    // Where the target shows, in screen pixels (origin bottom-left): the box of its rectangle or
    // its pictures, when it is active and at least partly on the screen.
    std::optional<engine::Rect> ScreenRect() const;
    // The same while a player can act on it: a tap at the middle of its part on the screen reaches
    // it (for an interface piece, it or the control it is part of; for the world, no interface is
    // in the way), and a control on it takes taps now.
    std::optional<engine::Rect> ActableRect() const;
};
