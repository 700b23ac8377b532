/*
 * Places controls on the canvas, decides which one a pointer position belongs to, and turns
 * presses into value changes and handler calls. UiPointer::down asks hit() for the control and
 * remembers it, move() drags a remembered slider, and up() acts only if the release lands on the
 * same control. The resulting *FromPlayer calls open an input log entry, select the object, store
 * the new value and then run the handlers. The remembered press, the text scale and the points per
 * canvas unit are shared state of this file, and drawing order decides what lies on top.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input_log.h"
#include "platform/log.h"

namespace pv {

namespace {
template <class F>
void callHandler(const char* what, F&& f) {
  // Catching per handler lets the remaining handlers of the same control run after one throws.
  // Exceptions not derived from std::exception still pass through.
  try {
    f();
  } catch (const std::exception& e) {
    Debug::logError(std::string(what) + ": " + e.what());
  }
}

// The nearest Canvas counts, starting with the object itself; without one the size falls back to
// 1280×720.
Rect canvasRect(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (auto* c = g->getComponent<Canvas>()) return {0, 0, c->referenceSize.x, c->referenceSize.y};
  return {0, 0, 1280, 720};
}
}  // namespace

Rect RectTransform::rect() const {
  Rect parent = canvasRect(gameObject());
  // Ancestors without a RectTransform are skipped until one has it or a Canvas ends the search.
  // The parent's rectangle is computed recursively on each call and not stored, so a moved parent
  // shows up at once.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent()) {
    if (auto* rt = p->getComponent<RectTransform>()) {
      parent = rt->rect();
      break;
    }
    if (p->getComponent<Canvas>()) break;
  }
  float refMinX = parent.x + parent.w * anchorMin.x, refMaxX = parent.x + parent.w * anchorMax.x;
  float refMinY = parent.y + parent.h * anchorMin.y, refMaxY = parent.y + parent.h * anchorMax.y;
  // sizeDelta is added to the span between the anchors. With both anchors equal it is the whole
  // size; with anchors 0 and 1 in a parent 1280 wide, sizeDelta.x = -40 and a pivot of 0.5 give w
  // = 1240 and a left edge at 640 - 620 = 20.
  float w = (refMaxX - refMinX) + sizeDelta.x;
  float h = (refMaxY - refMinY) + sizeDelta.y;
  float px = refMinX + (refMaxX - refMinX) * pivot.x + anchoredPosition.x;
  float py = refMinY + (refMaxY - refMinY) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void Button::pressFromPlayer() {
  InputLog::Entry input("press", InputLog::listening() ? std::vector<std::string>{gameObject()->path()}
                                                       : std::vector<std::string>{});
  EventSystem::setCurrentSelected(gameObject());
  auto handlers = onClick;  // a handler may add or remove handlers
  for (auto& h : handlers) callHandler("button", h);
}

void Toggle::setFromPlayer(bool on) {
  InputLog::Entry input("toggle", InputLog::listening()
                                      ? std::vector<std::string>{gameObject()->path(), on ? "on" : "off"}
                                      : std::vector<std::string>{});
  EventSystem::setCurrentSelected(gameObject());
  // Setting the same value still selects the control but calls no handler. Otherwise isOn_ changes
  // first, so a handler that reads isOn() sees the new state.
  if (on == isOn_) return;
  isOn_ = on;
  auto handlers = onValueChanged;
  for (auto& h : handlers) callHandler("toggle", [&] { h(on); });
}

float Slider::clampValue(float v) const {
  // std::clamp needs its bounds in order, so a slider whose minValue exceeds its maxValue has them
  // swapped here. NaN would pass through the clamp, hence the replacement by the lower bound.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setFromPlayer(float v) {
  InputLog::Entry input("slider", InputLog::listening()
                                      ? std::vector<std::string>{gameObject()->path(), InputLog::number(v)}
                                      : std::vector<std::string>{});
  EventSystem::setCurrentSelected(gameObject());
  // Comparing after the clamp keeps a drag beyond the end of the slider from calling the handlers
  // again and again. The log entry holds the value as it came in.
  float c = clampValue(v);
  if (c == value_) return;
  value_ = c;
  auto handlers = onValueChanged;
  for (auto& h : handlers) callHandler("slider", [&] { h(c); });
}

void Dropdown::setValue(int v) {
  int n = static_cast<int>(options.size());
  // An empty list must be handled apart, since its upper bound would be -1, below the lower one.
  // With 3 options, 7 becomes 2.
  value_ = n == 0 ? 0 : std::clamp(v, 0, n - 1);
}

void Dropdown::setFromPlayer(int v) {
  InputLog::Entry input("dropdown", InputLog::listening()
                                        ? std::vector<std::string>{gameObject()->path(), std::to_string(v)}
                                        : std::vector<std::string>{});
  EventSystem::setCurrentSelected(gameObject());
  int old = value_;
  setValue(v);
  // Closed before the comparison, so picking the option already chosen also closes the list.
  expanded = false;
  if (value_ == old) return;
  auto handlers = onValueChanged;
  // A copy, so each handler gets the same number even if an earlier one calls setValue().
  int now = value_;
  for (auto& h : handlers) callHandler("dropdown", [&] { h(now); });
}

Rect Dropdown::optionRect(int i) const {
  auto* rt = gameObject()->getComponent<RectTransform>();
  Rect r = rt ? rt->rect() : Rect{};
  // Rows a finger can pick in the phone layout.
  r.h = std::max(r.h, UiLayout::units(UiLayout::kTouch));
  int n = static_cast<int>(options.size());
  // The list opens downwards if all rows fit above the canvas bottom, else upwards; option 0 is
  // the top row both ways. With 3 rows of 40, a control at y = 200 puts option 0 at 160 and option
  // 2 at 80; at y = 100 the rows would end at -20, so option 0 goes to 220 and option 2 to 140.
  if (r.y - n * r.h >= 0) return {r.x, r.y - (i + 1) * r.h, r.w, r.h};
  return {r.x, r.y + r.h + (n - 1 - i) * r.h, r.w, r.h};
}

namespace {
float textScale = 1;
float unitPoints = 0;
}  // namespace
float UiText::scale() { return textScale; }

void UiLayout::setPointsPerUnit(float p) {
  // Zero, negative and non-finite sizes all become 0, which turns the phone layout off. An
  // unchanged size returns before it makes a log entry.
  float now = std::isfinite(p) && p > 0 ? p : 0;
  if (now == unitPoints) return;
  // A replay lays its screens out as the recorded run did.
  InputLog::Entry input("layout", {InputLog::number(now)});
  unitPoints = now;
}
float UiLayout::pointsPerUnit() { return unitPoints; }
bool UiLayout::phone() { return unitPoints > 0 && 720 * unitPoints < kPhoneBelow; }
float UiLayout::units(float points) { return phone() ? points / unitPoints : 0; }
void UiText::setScale(float s) { textScale = std::isfinite(s) ? std::clamp(s, 0.5f, 2.0f) : 1.0f; }

GameObject* EventSystem::currentSelected() { return Engine::current().selected(); }
void EventSystem::setCurrentSelected(GameObject* go) { Engine::current().setSelected(go); }

std::vector<GameObject*> uiDrawOrder() {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (auto* root : Engine::current().roots()) {
    if (!root->activeSelf()) continue;
    if (auto* c = root->getComponent<Canvas>()) canvases.emplace_back(c->sortOrder, root);
  }
  // Stable, so canvases with equal sortOrder keep the order of the engine's roots.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack;
  for (auto& [order, root] : canvases) {
    (void)order;
    stack.push_back(root);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping an inactive object here also drops its whole subtree, because its children are
      // never pushed.
      if (!g->activeSelf()) continue;
      out.push_back(g);
      auto& ch = g->children();
      // Pushed in reverse so that the first child is popped, and so drawn, first.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
  }
  return out;
}

namespace {
// The raw pointer may be used only while pressedObject still yields its object, so code goes
// through livePressed() to read it. Both are set together in down() and cleared together in up().
Selectable* pressedControl = nullptr;
Ref<GameObject> pressedObject;
Dropdown* openDropdown() {
  for (auto* g : uiDrawOrder())
    if (auto* d = g->getComponent<Dropdown>(); d && d->expanded && d->enabled) return d;
  return nullptr;
}
void slideTo(Slider* s, Vec2 pos) {
  auto* rt = s->gameObject()->getComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  // A slider without width gives 0 instead of a division by zero. For x = 100 and w = 200, a
  // pointer at 150 gives t = 0.25, or 2.5 on a range of 0 to 10.
  float t = r.w > 0 ? std::clamp((pos.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  s->setFromPlayer(s->minValue + t * (s->maxValue - s->minValue));
}
Selectable* livePressed() { return pressedObject.get() ? pressedControl : nullptr; }
}  // namespace

namespace {
// The rectangle of a control a player can press now (null rect when it cannot).
bool pressableNow(GameObject* g) {
  // Callers use the RectTransform of an accepted object without checking it, so this test has to
  // require one.
  auto* sel = g->getComponent<Selectable>();
  if (!sel || !sel->enabled || !sel->interactable || !g->getComponent<RectTransform>()) return false;
  return !DrawAdjust::composed(*g).hidden;
}
// The distance from a point to a rectangle (0 inside).
float distanceTo(const Rect& r, Vec2 p) {
  float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
  float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
  return std::sqrt(dx * dx + dy * dy);
}
// Widens each side to at least `side` about the same centre: 60×100 with side 96 becomes 96×100,
// its left edge 18 further left.
Rect grown(const Rect& r, float side) {
  float w = std::max(r.w, side), h = std::max(r.h, side);
  return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}
}  // namespace

std::vector<GameObject*> UiPointer::pressable() {
  std::vector<GameObject*> out;
  for (GameObject* g : uiDrawOrder())
    if (pressableNow(g)) out.push_back(g);
  return out;
}

Rect UiPointer::touchArea(GameObject* control) {
  auto* rt = control ? control->getComponent<RectTransform>() : nullptr;
  if (!rt) return {};
  Rect own = rt->rect();
  float side = UiLayout::units(UiLayout::kTouch);
  if (side <= 0) return own;
  Rect area = grown(own, side);
  // Half the gap to each neighbour whose own growth would meet this one.
  for (GameObject* other : pressable()) {
    if (other == control) continue;
    Rect o = other->getComponent<RectTransform>()->rect();
    Rect og = grown(o, side);
    // Tested against the area as already trimmed by earlier neighbours; areas that merely touch do
    // not meet.
    bool meets =
        og.x < area.x + area.w && area.x < og.x + og.w && og.y < area.y + area.h && area.y < og.y + og.h;
    if (!meets) continue;
    // A positive gap is the clear distance on that axis, a negative one means the two overlap
    // there.
    float gapX = std::max(o.x - (own.x + own.w), own.x - (o.x + o.w));
    float gapY = std::max(o.y - (own.y + own.h), own.y - (o.y + o.h));
    if (gapX < 0 && gapY < 0) continue;  // overlapping controls: the one on top answers
    // Trims along the axis with the wider gap. With own x from 0 to 40, a neighbour from 60 to 100
    // and side 96, the area from -28 to 68 is cut at 40 + 20 / 2 = 50.
    if (gapX >= gapY) {
      if (o.x > own.x) {
        float edge = own.x + own.w + gapX / 2;
        area.w = std::min(area.x + area.w, edge) - area.x;
      } else {
        float edge = own.x - gapX / 2;
        // Trimming the left side moves x, so the right edge is saved first and the width worked
        // out from it.
        float right = area.x + area.w;
        area.x = std::max(area.x, edge);
        area.w = right - area.x;
      }
    } else {
      if (o.y > own.y) {
        float edge = own.y + own.h + gapY / 2;
        area.h = std::min(area.y + area.h, edge) - area.y;
      } else {
        float edge = own.y - gapY / 2;
        float top = area.y + area.h;
        area.y = std::max(area.y, edge);
        area.h = top - area.y;
      }
    }
  }
  return area;
}

GameObject* UiPointer::hit(Vec2 pos) {
  auto order = uiDrawOrder();
  int top = -1;
  // Walks backwards because the object drawn last lies on top.
  for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
    GameObject* g = order[static_cast<size_t>(i)];
    auto* rt = g->getComponent<RectTransform>();
    if (!rt || !rt->rect().contains(pos)) continue;
    if (DrawAdjust::composed(*g).hidden) continue;  // not drawn, not there for the pointer
    auto* img = g->getComponent<Image>();
    auto* sel = g->getComponent<Selectable>();
    bool catches = (img && img->enabled && img->raycastTarget) || (sel && sel->enabled);
    if (!catches) continue;
    // The nearest enabled Selectable upwards takes the hit, so a picture inside a button presses
    // the button. One that is not interactable yields null and still blocks what lies beneath.
    for (GameObject* a = g; a; a = a->parent()) {
      if (auto* s = a->getComponent<Selectable>(); s && s->enabled) return s->interactable ? a : nullptr;
    }
    top = i;  // a panel catches the click, unless a control on it reaches here
    break;
  }
  float side = UiLayout::units(UiLayout::kTouch);
  if (side <= 0) return nullptr;
  // The nearest control drawn over whatever caught the point.
  GameObject* best = nullptr;
  float bestDistance = 0;
  // Starts just above the object that caught the point; with none, top is -1 and the whole order
  // is searched. On equal distance the control drawn first wins.
  for (int i = top + 1; i < static_cast<int>(order.size()); ++i) {
    GameObject* g = order[static_cast<size_t>(i)];
    if (!pressableNow(g)) continue;
    Rect r = g->getComponent<RectTransform>()->rect();
    if (!grown(r, side).contains(pos)) continue;
    float d = distanceTo(r, pos);
    if (!best || d < bestDistance) {
      best = g;
      bestDistance = d;
    }
  }
  return best;
}

void UiPointer::down(Vec2 pos) {
  InputLog::Entry input(
      "pointer", InputLog::listening()
                     ? std::vector<std::string>{"down", InputLog::number(pos.x), InputLog::number(pos.y)}
                     : std::vector<std::string>{});
  if (auto* d = openDropdown()) {
    (void)d;
    return;  // the open list answers on release
  }
  GameObject* g = hit(pos);
  pressedControl = g ? g->getComponent<Selectable>() : nullptr;
  pressedObject = Ref<GameObject>(g);
  if (!pressedControl) return;
  pressedControl->pressed = true;
  if (auto* s = dynamic_cast<Slider*>(pressedControl)) slideTo(s, pos);
}

void UiPointer::move(Vec2 pos) {
  InputLog::Entry input(
      "pointer", InputLog::listening()
                     ? std::vector<std::string>{"move", InputLog::number(pos.x), InputLog::number(pos.y)}
                     : std::vector<std::string>{});
  if (auto* s = dynamic_cast<Slider*>(livePressed())) slideTo(s, pos);
}

void UiPointer::up(Vec2 pos) {
  InputLog::Entry input("pointer",
                        InputLog::listening()
                            ? std::vector<std::string>{"up", InputLog::number(pos.x), InputLog::number(pos.y)}
                            : std::vector<std::string>{});
  if (auto* d = openDropdown()) {
    // With a list open, a release picks a row or closes the list, and never reaches a control
    // underneath.
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
      if (d->optionRect(i).contains(pos)) {
        d->setFromPlayer(i);
        return;
      }
    }
    d->expanded = false;
    return;
  }
  // Read before the two variables are cleared, and cleared before any handler runs, so a handler
  // finds no press in progress.
  Selectable* s = livePressed();
  pressedControl = nullptr;
  pressedObject = nullptr;
  if (!s) return;
  s->pressed = false;
  // Sliding off a control before letting go cancels the press.
  if (hit(pos) != s->gameObject()) return;
  // A slider needs nothing here, as down() and move() have already set its value.
  if (auto* b = dynamic_cast<Button*>(s))
    b->pressFromPlayer();
  else if (auto* t = dynamic_cast<Toggle*>(s))
    t->setFromPlayer(!t->isOn());
  else if (auto* d = dynamic_cast<Dropdown*>(s)) {
    EventSystem::setCurrentSelected(d->gameObject());
    // Only opens the list; the value changes on a later release over a row.
    d->expanded = true;
  }
}

}  // namespace pv
