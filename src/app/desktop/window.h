#pragma once
// The game in a desktop window (SDL2).
//
// The command line calls runWindow for `pawvale` without --headless, after it has set
// the process-wide options (--data-dir, --seed, --clock, --log). runWindow
// builds the game's scenes into an engine of its own, loads the start scene
// (options.startScene, else the game's first), and runs until the window is
// closed or the game quits. At the end it writes options.dump and
// options.screenshot when they are set; options.frames or options.seconds
// (real time) end the run early. The other headless options are ignored.
//
// In the window:
//   - 1280×720 to start, resizable; the game view is the largest 16:9
//     rectangle, black bars around it. F11 toggles fullscreen, F12 saves a
//     screenshot to the data directory (screenshot-YYYYMMDD-HHMMSS.png).
//   - The left mouse button, or a finger on a touch screen, is the first touch
//     (game-view pixels, y up) and the UI pointer (canvas units).
//   - Up/W, Down/S and Esc/P press "ButtonUp", "ButtonDown" and
//     "ButtonPausePlay" when they are on screen and interactable.
//   - Focus lost/gained reaches Application::notifyFocus.
//   - Every run is recorded; F9 keeps its replay so far in the data directory
//     (replay-YYYYMMDD-HHMMSS.json), --record FILE writes it at the end.
//   - Watching a replay (--replay): Space pauses, "." steps one frame while
//     paused, 1, 2 and 4 set the speed, Esc closes; the player's own input
//     does not reach the game.
//   - $PAWVALE_RENDERER=software|accelerated picks the renderer; by default an
//     accelerated one is used unless it is OpenGL drawn in software (llvmpipe),
//     which is slower than SDL's own software renderer.

#include "app/headless/run_options.h"

struct SDL_Window;

namespace pv::replay {
class Player;
}

namespace pv::desktop {

// The process exit status: 0, or 1 when no window could be opened (why is logged).
// With `watch`, shows that replay instead of taking the player's input.
int runWindow(const headless::RunOptions& options, replay::Player* watch);
// --replay in the window: runWindow watching `player`.
int watchReplay(const headless::RunOptions& options, replay::Player& player);
// A message the player must read before the game goes on or stops, in a
// window of its own (no game window needed) until a key, a click or closing
// it; SDL's message box where that window cannot be shown. Logged too.
void tellPlayer(const std::string& title, const std::string& message, SDL_Window* over = nullptr);

}  // namespace pv::desktop
