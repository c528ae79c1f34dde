#pragma once

#include "engine/runtime/MonoBehaviour.h"

// Somewhere to run a routine that must outlive the object that started it (a scene hand-over
// runs on one of these, on an object of its own that survives the load).
class RoutineHostComponent : public engine::MonoBehaviour {};
