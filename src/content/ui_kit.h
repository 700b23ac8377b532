#pragma once
// Building blocks for the scenes' user interface: one look for the whole game.
// Positions and sizes are canvas units (1280×720); anchors default to the
// parent's centre.

#include <string>
#include <vector>

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::ui {

namespace palette {
inline constexpr Color backdrop{0.10f, 0.08f, 0.16f, 0.85f};   // behind overlays
inline constexpr Color panel{0.99f, 0.95f, 0.88f, 1};          // cream cards
inline constexpr Color panelDark{0.24f, 0.19f, 0.33f, 0.94f};  // dark cards
inline constexpr Color button{0.98f, 0.62f, 0.25f, 1};         // orange
inline constexpr Color buttonAlt{0.36f, 0.62f, 0.93f, 1};      // blue
inline constexpr Color buttonGood{0.35f, 0.75f, 0.40f, 1};     // green
inline constexpr Color buttonBad{0.90f, 0.35f, 0.35f, 1};      // red
inline constexpr Color ink{0.20f, 0.15f, 0.25f, 1};            // text on light
inline constexpr Color paper{1, 1, 1, 1};                      // text on dark
inline constexpr Color selectedGreen{0.071f, 0.588f, 0.071f, 1};
}  // namespace palette

struct Anchor {
  Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
  static Anchor center() { return {}; }
  static Anchor stretch() { return {{0, 0}, {1, 1}}; }
  static Anchor top() { return {{0.5f, 1}, {0.5f, 1}}; }
  static Anchor bottom() { return {{0.5f, 0}, {0.5f, 0}}; }
  static Anchor left() { return {{0, 0.5f}, {0, 0.5f}}; }
  static Anchor right() { return {{1, 0.5f}, {1, 0.5f}}; }
  static Anchor topLeft() { return {{0, 1}, {0, 1}}; }
  static Anchor topRight() { return {{1, 1}, {1, 1}}; }
  static Anchor bottomLeft() { return {{0, 0}, {0, 0}}; }
  static Anchor bottomRight() { return {{1, 0}, {1, 0}}; }
};

// The root "Canvas" (or another name) of a scene's interface.
GameObject* makeCanvas(const std::string& name = "Canvas", int sortOrder = 0);
// An empty rectangle, e.g. a group to switch on and off.
GameObject* makeGroup(GameObject* parent, const std::string& name, Vec2 pos = {}, Vec2 size = {1280, 720},
                      Anchor a = Anchor::center());
RectTransform* place(GameObject* go, Vec2 pos, Vec2 size, Anchor a = Anchor::center());
// A plain (rounded) rectangle.
Image* makePanel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                 float cornerRadius = 18, Anchor a = Anchor::center());
Image* makeImage(GameObject* parent, const std::string& name, const Sprite& sprite, Vec2 pos, Vec2 size,
                 Color color = Color::white(), Anchor a = Anchor::center());
Text* makeText(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               int fontSize = 28, Color color = palette::ink, Text::Align align = Text::Align::Center,
               Anchor a = Anchor::center());
// A button with a face and a label child named "Text".
Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size,
                   Color face = palette::button, int fontSize = 30, Anchor a = Anchor::center());
// A button showing a picture (child "Icon") on its face.
Button* makeIconButton(GameObject* parent, const std::string& name, const Sprite& icon, Vec2 pos, Vec2 size,
                       Color face = palette::button, Anchor a = Anchor::center());
// A check box with a label child named "Label".
Toggle* makeToggle(GameObject* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size,
                   bool on = false, Color labelColor = palette::ink, Anchor a = Anchor::center());
Slider* makeSlider(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, float min, float max,
                   float value, bool wholeNumbers = false, Anchor a = Anchor::center());
Dropdown* makeDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                       Vec2 pos, Vec2 size, Anchor a = Anchor::center());
Scrollbar* makeScrollbar(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                         Anchor a = Anchor::center());

// Marks a panel for the keyboard and the pad: Enter presses `confirm`, Esc
// presses `back` (either may be null).
DialogKeys* dialogKeys(GameObject* panel, Button* confirm, Button* back);

// A world sprite (not UI).
SpriteRenderer* makeSprite(GameObject* parent, const std::string& name, const Sprite& sprite, Vec3 pos,
                           int order = 0);

}  // namespace pv::ui
