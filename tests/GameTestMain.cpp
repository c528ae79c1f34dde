// The main of the game's test programs: the game's modules are registered once, as the game's
// own main does, before any test and so before the first reset of the statics.
#include <gtest/gtest.h>

#include "core/startup/GameModules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GameModules::Register();
    return RUN_ALL_TESTS();
}
