#pragma once
// Two small scenes that exercise the front ends without the game: a start
// scene with a button that loads the second one, a few controls whose bound
// operations write what they were given into "LastChange", and a probe that
// counts touches, swipes and presses of the movement buttons. Tests and the
// developer option --scene start here.
//
// "Placeholder": Canvas/{Title, LoadSecondButton, TestToggle, TestSlider,
//   TestDropdown, LastChange, ButtonUp, ButtonDown (not interactable),
//   HiddenPanel (inactive)/HiddenButton, Probe}, the sprite "Cat" at (-6, 0, 0),
//   and the kept-alive "Keeper" that counts scene loads.
// "Second": Canvas/{Title, BackButton (loads "Placeholder")}, the sprite "Ball".

namespace pv {
class Engine;
}

namespace pv::content {

inline constexpr const char* kPlaceholderScene = "Placeholder";
inline constexpr const char* kSecondScene = "Second";

void registerPlaceholderScenes(Engine& engine);

}  // namespace pv::content
