#pragma once

#include "engine/runtime/MonoBehaviour.h"

// Marks the delete-data window's scene object; it has no behaviour of its own.
class DeleteDataController : public engine::MonoBehaviour {};
