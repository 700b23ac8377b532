#pragma once
// The user-interface toolkit: a canvas of 1280×720 reference units scaled to
// the game view, rectangles with anchors and pivot, and the controls.
//
// Values set by code (setIsOn, setValue) never call the bound operations; only
// the player's input does (the *FromPlayer calls, used by the pointer handling
// and the script runner).

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace pv {

// Marks the root of a user-interface tree. Canvas units: x right, y up, origin
// at the bottom-left corner, 1280×720 over the whole game view.
class Canvas : public Component {
 public:
  Vec2 referenceSize{1280, 720};
  int sortOrder = 0;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rectangle in canvas units (parents without a RectTransform count as the whole canvas).
  Rect rect() const;
};

// Text drawn inside its rectangle, wrapped at word boundaries to the
// rectangle's width; "\n" breaks lines.
class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  std::string text;
  Color color = Color::black();
  int fontSize = 24;
  Align alignment = Align::Center;
  VAlign verticalAlignment = VAlign::Middle;
  bool bold = false;
  bool wrap = true;
  // The largest size it is drawn at with the player's larger text, in canvas
  // units (0: no limit): for a text that must stay clear of a neighbour.
  int largestDrawnSize = 0;
  // Texts of one group (a row of buttons, the names of a list) are drawn at
  // one size: the largest at which all of them fit. Empty: on its own.
  std::string sizeGroup;
};

// How texts are drawn: never smaller than kMinDrawnSize canvas units (20 px
// at 1280×720), times the player's text size. Their font sizes stay as the
// scene sets them; only the drawing grows (and shrinks again to fit its box).
namespace UiText {
inline constexpr int kMinDrawnSize = 20;
float scale();
void setScale(float scale);  // clamped to 0.5 … 2
}  // namespace UiText

// The phone layout. A canvas unit is a different size on every screen; on a
// screen that is small in physical terms (a phone: the game view under
// kPhoneBelow points high, where a point is a CSS pixel in a page and a
// screen coordinate of the window) every control a player can press reaches
// at least kTouch points around it (kMinTouch where its neighbours are closer)
// and every text is drawn at least kMinText points high (kBodyText for
// paragraphs). The front ends say how large a unit is; scenes built while the
// phone layout is on lay a few dense screens out differently.
namespace UiLayout {
inline constexpr float kPhoneBelow = 500;
inline constexpr float kTouch = 48, kMinTouch = 44;
inline constexpr float kMinText = 12, kBodyText = 14;
// The game view of a small phone held sideways (667×375 points): what
// "--layout phone" lays out for where there is no screen to measure.
inline constexpr float kSmallPhoneHeight = 375;
// Points per canvas unit of the game view; 0 when unknown (the phone layout is off).
void setPointsPerUnit(float pointsPerUnit);
float pointsPerUnit();
bool phone();
// A length in points as canvas units (0 when the phone layout is off).
float units(float points);
}  // namespace UiLayout

// Draws the Text on the same object with an outline of `color` around its
// letters, `width` canvas units wide, so it reads on any picture behind it.
class TextOutline : public Component {
 public:
  Color color = Color::black();
  float width = 2;
};

class Image : public Component {
 public:
  Sprite sprite;  // empty: a plain rectangle in `color`
  Color color = Color::white();
  // Rounded corners in canvas units for plain rectangles.
  float cornerRadius = 0;
  // Catches the pointer: a click on it does not reach controls underneath.
  bool raycastTarget = true;
};

// Everything a player can press or drag.
class Selectable : public Component {
 public:
  bool interactable = true;
  // True while a pointer is held down on it (the renderer shows it pressed).
  bool pressed = false;
};

class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  void addListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  // A player's press: becomes the control last pressed, then the handlers run.
  void pressFromPlayer();
};

class Toggle : public Selectable {
 public:
  std::vector<std::function<void(bool)>> onValueChanged;
  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { isOn_ = on; }
  // Calls the bound operations when the value changes.
  void setFromPlayer(bool on);

 private:
  bool isOn_ = false;
};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  std::vector<std::function<void(float)>> onValueChanged;
  float value() const { return value_; }
  void setValue(float v) { value_ = clampValue(v); }
  void setFromPlayer(float v);
  float clampValue(float v) const;

 private:
  float value_ = 0;
};

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  std::vector<std::function<void(int)>> onValueChanged;
  // The open list is shown below the control.
  bool expanded = false;
  int value() const { return value_; }
  void setValue(int v);
  void setFromPlayer(int v);
  // Rectangle of option i of the open list, in canvas units.
  Rect optionRect(int i) const;

 private:
  int value_ = 0;
};

class Scrollbar : public Selectable {
 public:
  float size() const { return size_; }
  void setSize(float s) { size_ = s < 0 ? 0 : (s > 1 ? 1 : s); }
  float value = 0;

 private:
  float size_ = 1;
};

namespace EventSystem {
// The control last pressed (empty when none).
GameObject* currentSelected();
void setCurrentSelected(GameObject* go);
}  // namespace EventSystem

// Pointer handling of the user interface, in canvas units. The front ends feed
// the first touch here as well as to Input.
namespace UiPointer {
void down(Vec2 canvasPos);
void move(Vec2 canvasPos);
void up(Vec2 canvasPos);
// The topmost active, interactable control under a point (null when none).
// In the phone layout a point just beside a small control reaches it too:
// the nearest control whose touch area holds the point, unless something
// drawn over that control catches the point first.
GameObject* hit(Vec2 canvasPos);
// Where a control answers the pointer, in canvas units: its rectangle, grown
// in the phone layout to UiLayout::kTouch points a side, but not past half
// the gap to a neighbouring control.
Rect touchArea(GameObject* control);
// The controls that answer the pointer now (active, interactable, not
// hidden), in drawing order.
std::vector<GameObject*> pressable();
}  // namespace UiPointer

// Active user-interface objects in drawing order (parents before children,
// canvases by sort order). Shared by the renderer and the pointer handling.
std::vector<GameObject*> uiDrawOrder();

}  // namespace pv
