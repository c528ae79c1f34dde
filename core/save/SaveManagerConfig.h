#pragma once

#include "engine/storage/ScriptableObject.h"

// A data-asset type of the store's tooling; it has no fields and nothing reads it.
class SaveManagerConfig : public engine::ScriptableObject {};
