// The start-up of every fuzz target, linked beside it: libFuzzer (and the replay main) call this
// once before the first input, so the targets run with the modules registered as the game does.
#include "core/startup/GameModules.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    GameModules::Register();
    return 0;
}
