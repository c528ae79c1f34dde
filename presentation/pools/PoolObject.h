#pragma once

#include <string>

#include "engine/runtime/Template.h"

// One row of the pool manager's list: a pool name, its template and how many it starts with.
struct PoolObject {
    std::string name;
    engine::Template Template;
    int PreloadedItems = 1;
};
