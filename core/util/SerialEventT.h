#pragma once

#include "engine/base/Event.h"

namespace QTR_Framework {

// The framework's multicast events with one to four arguments. Listeners that designers would
// assign in an editor are wired by the scene builders instead, so the engine's event is all
// these need to be.
template <class... Args>
requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4) using SerialEventT = engine::Event<void(Args...)>;

}  // namespace QTR_Framework
