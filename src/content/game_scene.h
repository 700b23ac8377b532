#pragma once
// The "Game" scene: one run. Built in this order: the music player, the
// interface under "Canvas" (status displays, pause button and pause menu with
// the item legend, leave-run confirmation, settings menu, continue offer,
// game-over panel, movement buttons, new-items notice, arrow to the pause
// button, song label), then the world, then the run controller, the tutorial
// and the sound effects, with every control wired to its operation.

namespace pv {

void buildGameScene();

}  // namespace pv
