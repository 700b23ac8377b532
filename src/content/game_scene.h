#pragma once
// The "Game" scene: one run. Built in this order: the music player, the
// interface under "Canvas" (status displays, pause button and pause menu with
// the item legend, leave-run confirmation, settings menu, continue offer,
// game-over panel, movement buttons, new-items notice, arrow to the pause
// button, song label), then the world, then the run controller, the tutorial
// and the sound effects, with every control wired to its operation.

namespace pv {

void buildGameScene();

// Whether a player's very first run opens with the card that shows the three
// kinds of items and the controls (the window and the page; headless runs only
// when asked). Off until a front end says so.
void showFirstRunOpening(bool shown);
bool firstRunOpeningShown();

}  // namespace pv
