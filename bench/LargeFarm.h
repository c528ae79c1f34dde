#pragma once

// The large saved farm that the start-up benchmarks and the long run play on, made the way a
// player's data would be: the game launched on the player data folder ($SUNNYACRE_DATA_DIR)
// through its whole scene flow, the farm grown far past anything the balance gives, and a quit
// that flushes the save.
namespace bench {

struct Launch {
    double seconds = 0;  // wall time to "All managers finished loading"
    float gameTime = 0;  // game time the flow spent waiting
    int frames = 0;
};

// A fresh engine and every static reset, as in a new process on the same folders; the log is
// kept off the terminal.
void FreshEngine();

// Runs the program's flow (splash, consent answered from the settings, title, loading screen)
// headless at 60 frames a second until the start-up's line is logged.
Launch LaunchGame();

// Every cell of a side x side block (60 x 60 unless told) holds a plot and a crop on it, and the
// inventory 1,000 stored units; the farm and the inventory are saved.
void GrowLargeFarm(int side = 60);

// A quit and the frame that runs it, so the save is on disk.
void QuitAndFlush();

}  // namespace bench
