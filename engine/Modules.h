#pragma once

// The engine's start-up, in one written order: the frame stages, loaders, asset kinds and
// queries its modules hand to one another. Whatever starts a program on the engine (the game's
// main, the test fixture, a benchmark's world) calls it once before the first frame and before
// the first reset of the statics, so what it registers counts as the program's own and stays
// through the resets. A second call does nothing.
namespace engine {

void RegisterModules();

}  // namespace engine
