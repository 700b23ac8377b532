/*
 * Assembles interface objects in code and hands back the new component, so that the caller can
 * adjust or wire it. The rectangular widgets go through makeGroup, which creates the child object
 * and lets place set its rectangle; buttons are then stacked from a panel and a text or picture
 * child. World sprites take a plain local position instead. No state is kept here between calls.
 */
#include "content/ui_kit.h"

namespace pv::ui {

GameObject* makeCanvas(const std::string& name, int sortOrder) {
  GameObject* go = createObject(name);
  go->addComponent<Canvas>()->sortOrder = sortOrder;
  return go;
}

// Reuses a RectTransform the object already has, so a second call on a built widget moves it
// instead of adding another. With Anchor::stretch() the size is a difference from the parent's, so
// negative numbers act as margins.
RectTransform* place(GameObject* go, Vec2 pos, Vec2 size, Anchor a) {
  auto* rt = go->getComponent<RectTransform>();
  if (!rt) rt = go->addComponent<RectTransform>();
  rt->anchorMin = a.min;
  rt->anchorMax = a.max;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

GameObject* makeGroup(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Anchor a) {
  GameObject* go = createObject(name, parent);
  place(go, pos, size, a);
  return go;
}

Image* makePanel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                 float cornerRadius, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* img = go->addComponent<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return img;
}

Image* makeImage(GameObject* parent, const std::string& name, const Sprite& sprite, Vec2 pos, Vec2 size,
                 Color color, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* img = go->addComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  // A picture stays out of pointer hits, so an icon laid over a button leaves the press to the
  // face below it.
  img->raycastTarget = false;
  return img;
}

Text* makeText(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               int fontSize, Color color, Text::Align align, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* t = go->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size,
                   Color face, int fontSize, Anchor a) {
  Image* img = makePanel(parent, name, pos, size, face, 16, a);
  // The Button shares the face's object, so moving or hiding that object takes the label along.
  // The label's {-12, -6} makes it 188×54 on a 200×60 face.
  auto* b = img->gameObject()->addComponent<Button>();
  makeText(img->gameObject(), "Text", label, {0, 0}, {-12, -6}, fontSize, palette::paper, Text::Align::Center,
           Anchor::stretch())
      ->bold = true;
  return b;
}

Button* makeIconButton(GameObject* parent, const std::string& name, const Sprite& icon, Vec2 pos, Vec2 size,
                       Color face, Anchor a) {
  Image* img = makePanel(parent, name, pos, size, face, 16, a);
  auto* b = img->gameObject()->addComponent<Button>();
  makeImage(img->gameObject(), "Icon", icon, {0, 0}, {-16, -16}, Color::white(), Anchor::stretch());
  return b;
}

// The box is taken to be a square as high as the toggle. At 300×40 the label is shifted by 20 and
// narrowed by 48, so it spans 44 to 296 and leaves a gap of 4 after the box.
Toggle* makeToggle(GameObject* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size,
                   bool on, Color labelColor, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* t = go->addComponent<Toggle>();
  t->setIsOn(on);
  // The box sits at the left; the label fills the rest.
  Text* l = makeText(go, "Label", label, {size.y * 0.5f, 0}, {-size.y * 1.2f, 0}, 26, labelColor,
                     Text::Align::Left, Anchor::stretch());
  l->wrap = false;
  return t;
}

Slider* makeSlider(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, float min, float max,
                   float value, bool wholeNumbers, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* s = go->addComponent<Slider>();
  // The range and the whole-number rule go in before setValue, so the starting value meets the
  // final limits.
  s->minValue = min;
  s->maxValue = max;
  s->wholeNumbers = wholeNumbers;
  s->setValue(value);
  return s;
}

Dropdown* makeDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                       Vec2 pos, Vec2 size, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  auto* d = go->addComponent<Dropdown>();
  d->options = options;
  return d;
}

Scrollbar* makeScrollbar(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Anchor a) {
  GameObject* go = makeGroup(parent, name, pos, size, a);
  return go->addComponent<Scrollbar>();
}

SpriteRenderer* makeSprite(GameObject* parent, const std::string& name, const Sprite& sprite, Vec3 pos,
                           int order) {
  GameObject* go = createObject(name, parent);
  go->localPosition = pos;
  auto* r = go->addComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->order = order;
  return r;
}

// A null button leaves its key unset. Each call adds a component, so call this once per panel.
DialogKeys* dialogKeys(GameObject* panel, Button* confirm, Button* back) {
  auto* keys = panel->addComponent<DialogKeys>();
  if (confirm) keys->confirm = Ref<GameObject>(confirm->gameObject());
  if (back) keys->back = Ref<GameObject>(back->gameObject());
  return keys;
}

}  // namespace pv::ui
