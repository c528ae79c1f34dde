#pragma once

// The game's start-up, in one written order: the engine's modules first, then the asset kinds
// the game's data files name, the names scenes and animators call by, and the questions one
// subsystem answers for another. The game's main, the test programs and the benchmarks' world
// call it once before the first frame and before the first reset of the statics, so what it
// registers counts as the program's own; a second call does nothing.
class GameModules {
public:
    static void Register();
};
