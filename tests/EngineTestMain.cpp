// The main of the engine's test program: the engine's modules are registered once, before any
// test and so before the first reset of the statics, as a program on the engine starts.
#include <gtest/gtest.h>

#include "engine/Modules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::RegisterModules();
    return RUN_ALL_TESTS();
}
