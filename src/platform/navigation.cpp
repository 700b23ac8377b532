#include "platform/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input_log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace pv {

namespace {

struct NameOf {
  Command command;
  const char* name;
};
constexpr NameOf kNames[] = {
    {Command::Up, "up"},           {Command::Down, "down"}, {Command::Left, "left"},
    {Command::Right, "right"},     {Command::Next, "next"}, {Command::Previous, "previous"},
    {Command::Confirm, "confirm"}, {Command::Back, "back"}, {Command::Pause, "pause"}};

Ref<GameObject> focus;
// The panel that was on top when the focus was set: when another one comes
// up or it goes, the focus goes too (a resumed run forgets the pause menu's).
Ref<GameObject> focusLayer;
bool focusHadLayer = false;
int option = -1;
InputDevice device = InputDevice::Mouse;
bool keys = true;

Selectable* selectableOf(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->destroyed() && s->enabled) return s;
  return nullptr;
}

Vec2 centreOf(GameObject* go) {
  auto* rt = go->getComponent<RectTransform>();
  Rect r = rt ? rt->rect() : Rect{};
  return {r.x + r.w / 2, r.y + r.h / 2};
}

Dropdown* openDropdown() {
  for (GameObject* g : uiDrawOrder())
    if (auto* d = g->getComponent<Dropdown>(); d && d->enabled && d->expanded) return d;
  return nullptr;
}

// The panel on top that answers Confirm and Back, if any is shown.
DialogKeys* topDialog() {
  DialogKeys* top = nullptr;
  for (GameObject* g : uiDrawOrder())
    if (auto* k = g->getComponent<DialogKeys>(); k && k->enabled) top = k;
  return top;
}

// A tap in the middle of the screen, for panels that close on a tap anywhere.
void tapScreen(Engine& engine) {
  Vec2 middle{engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f};
  std::vector<Touch> touches = engine.touches();
  touches.insert(touches.begin(), Touch{0, middle, TouchPhase::Began});
  engine.setTouches(std::move(touches));
}

std::string activate(GameObject* go) {
  Selectable* s = selectableOf(go);
  std::string name = '"' + go->name + '"';
  if (auto* b = dynamic_cast<Button*>(s)) {
    b->pressFromPlayer();
    return "pressed " + name;
  }
  if (auto* t = dynamic_cast<Toggle*>(s)) {
    t->setFromPlayer(!t->isOn());
    return std::string(t->isOn() ? "switched on " : "switched off ") + name;
  }
  if (auto* d = dynamic_cast<Dropdown*>(s)) {
    EventSystem::setCurrentSelected(go);
    d->expanded = true;
    option = d->value();
    return "opened " + name;
  }
  return "";
}

std::string moveFocus(int step) {
  std::vector<GameObject*> all = Navigation::focusable();
  if (all.empty()) return "";
  auto at = std::find(all.begin(), all.end(), Navigation::focused());
  int n = static_cast<int>(all.size());
  int i = at == all.end() ? (step > 0 ? 0 : n - 1) : (static_cast<int>(at - all.begin()) + step + n) % n;
  Navigation::setFocused(all[static_cast<size_t>(i)]);
  return "focus on \"" + focus->name + '"';
}

// Up, Down, Left and Right inside an open list, and on a focused slider.
std::string moveInList(Dropdown* d, int step) {
  int n = static_cast<int>(d->options.size());
  if (n == 0) return "";
  option = std::clamp((option < 0 ? d->value() : option) + step, 0, n - 1);
  return "option " + std::to_string(option);
}

std::string nudgeSlider(Slider* s, int step) {
  float range = std::fabs(s->maxValue - s->minValue);
  float by = s->wholeNumbers ? std::max(1.0f, std::round(range / 20)) : range / 20;
  float sign = s->maxValue >= s->minValue ? 1.0f : -1.0f;
  s->setFromPlayer(s->value() + sign * by * static_cast<float>(step));
  return "slider \"" + s->gameObject()->name + "\" at " + std::to_string(s->value());
}

// The run's movement buttons first; without them the keys move the focus.
std::string upOrDown(Engine& engine, bool up) {
  const char* button = up ? "ButtonUp" : "ButtonDown";
  if (Navigation::pressIfReachable(engine, button)) return std::string("pressed ") + button;
  std::string moved = moveFocus(up ? -1 : 1);
  return moved.empty() ? std::string(button) + " is not on screen or not interactable" : moved;
}

}  // namespace

const char* commandName(Command c) {
  for (const NameOf& n : kNames)
    if (n.command == c) return n.name;
  return "";
}

std::optional<Command> commandNamed(const std::string& name) {
  for (const NameOf& n : kNames)
    if (name == n.name) return n.command;
  return std::nullopt;
}

namespace {
constexpr const char* kDeviceNames[] = {"touch", "mouse", "keyboard", "pad"};
}

const char* deviceName(InputDevice d) { return kDeviceNames[static_cast<int>(d)]; }

std::optional<InputDevice> deviceNamed(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kDeviceNames[i]) return static_cast<InputDevice>(i);
  return std::nullopt;
}

void DialogKeys::lateUpdate() {
  // Not drawn in the frame before: it came up in this one.
  long long frame = Time::frameCount();
  if (seenFrame_ != frame - 1) openedAt_ = Time::realtimeSinceStartup();
  seenFrame_ = frame;
}

bool DialogKeys::justOpened() const {
  // Up, but its first frame has not ended yet.
  if (seenFrame_ < Time::frameCount() - 1) return true;
  return Time::realtimeSinceStartup() - openedAt_ < runKeyGrace;
}

namespace Navigation {

GameObject* focused() {
  // A control covered by a dialog, or gone, shows no ring and takes no key.
  DialogKeys* top = topDialog();
  GameObject* layer = top ? top->gameObject() : nullptr;
  GameObject* go = focus.get();
  bool ownFocus =
      go && go->activeInHierarchy() && focusHadLayer == (layer != nullptr) && focusLayer.get() == layer;
  if (!ownFocus) {
    // A dialog opens with its main button focused, for those who play with keys or a pad.
    bool keysOrPad = device == InputDevice::Keyboard || device == InputDevice::Pad;
    if (top && top->dialog && keysOrPad && top->confirm && reachable(top->confirm.get()))
      return top->confirm.get();
    return nullptr;
  }
  return reachable(go) || openDropdown() ? go : nullptr;
}

void setFocused(GameObject* go) {
  focus = Ref<GameObject>(go);
  DialogKeys* top = go ? topDialog() : nullptr;
  focusLayer = Ref<GameObject>(top ? top->gameObject() : nullptr);
  focusHadLayer = top != nullptr;
  option = -1;
}

int focusedOption() { return openDropdown() ? option : -1; }

bool reachable(GameObject* go) {
  Selectable* s = selectableOf(go);
  if (!s || !s->interactable || !go->activeInHierarchy()) return false;
  return UiPointer::hit(centreOf(go)) == go;
}

std::vector<GameObject*> focusable() {
  std::vector<GameObject*> out;
  for (GameObject* g : uiDrawOrder()) {
    Selectable* s = selectableOf(g);
    if (!s || dynamic_cast<Scrollbar*>(s)) continue;
    if (reachable(g)) out.push_back(g);
  }
  // Reading order, a card at a time: the cards (panels smaller than the
  // screen) and the loose controls by their middles, rows from the top, then
  // left to right; inside a card the same again.
  auto card = [](GameObject* go) {
    for (GameObject* p = go->parent(); p; p = p->parent()) {
      if (p->getComponent<Canvas>() || p->getComponent<DialogKeys>()) break;
      auto* img = p->getComponent<Image>();
      auto* rt = p->getComponent<RectTransform>();
      if (img && img->enabled && rt && rt->rect().w * rt->rect().h < 0.5f * 1280 * 720) return p;
    }
    return go;
  };
  auto before = [](Vec2 a, Vec2 b) {
    if (std::fabs(a.y - b.y) > 12) return a.y > b.y;
    return a.x < b.x;
  };
  std::stable_sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) {
    GameObject *ca = card(a), *cb = card(b);
    if (ca != cb) return before(centreOf(ca), centreOf(cb));
    return before(centreOf(a), centreOf(b));
  });
  return out;
}

bool pressIfReachable(Engine& engine, const std::string& name) {
  GameObject* go = engine.find(name);
  auto* b = go ? go->getComponent<Button>() : nullptr;
  if (!b || !b->enabled || !reachable(go)) return false;
  b->pressFromPlayer();
  return true;
}

std::string input(Engine& engine, Command command, InputDevice device) {
  InputLog::Entry input("command", {commandName(command), deviceName(device)});
  noteDevice(device);
  bool runKey = command == Command::Up || command == Command::Down || command == Command::Back ||
                command == Command::Pause;
  if (runKey && runKeysHeldBack()) return "the run's keys wait: a panel just came up";
  return perform(engine, command);
}

bool runKeysHeldBack() {
  DialogKeys* top = topDialog();
  return top && top->runKeyGrace > 0 && top->justOpened();
}

bool inDialog() {
  DialogKeys* top = topDialog();
  return top && top->dialog;
}

std::string perform(Engine& engine, Command command) {
  Dropdown* list = openDropdown();
  GameObject* here = focused();
  if (here && !reachable(here) && !list) here = nullptr;
  Selectable* sel = selectableOf(here);
  DialogKeys* dialog = topDialog();

  if (list) {
    // An open list keeps the keys until it closes.
    switch (command) {
      case Command::Up:
      case Command::Previous:
      case Command::Left:
        return moveInList(list, -1);
      case Command::Down:
      case Command::Next:
      case Command::Right:
        return moveInList(list, 1);
      case Command::Confirm: {
        int chosen = option < 0 ? list->value() : option;
        list->setFromPlayer(chosen);
        option = -1;
        return "chose option " + std::to_string(chosen) + " of \"" + list->gameObject()->name + '"';
      }
      case Command::Back:
      case Command::Pause:
        list->expanded = false;
        option = -1;
        return "closed \"" + list->gameObject()->name + '"';
    }
  }

  if (dialog && dialog->anyCommandTaps) {
    tapScreen(engine);
    return "tapped \"" + dialog->gameObject()->name + '"';
  }

  switch (command) {
    case Command::Up:
    case Command::Down:
      // The run's lane keys: in a dialog they move nothing.
      if (dialog && dialog->dialog) return "";
      return upOrDown(engine, command == Command::Up);
    case Command::Next:
      return moveFocus(1);
    case Command::Previous:
      return moveFocus(-1);
    case Command::Left:
    case Command::Right:
      if (auto* s = dynamic_cast<Slider*>(sel)) return nudgeSlider(s, command == Command::Right ? 1 : -1);
      return moveFocus(command == Command::Right ? 1 : -1);
    case Command::Confirm:
      if (here) return activate(here);
      if (dialog && dialog->tapCloses) {
        tapScreen(engine);
        return "tapped \"" + dialog->gameObject()->name + '"';
      }
      if (dialog && dialog->confirm && reachable(dialog->confirm.get()))
        return activate(dialog->confirm.get());
      // A panel with nothing to press yet: show where the focus starts. (In a
      // running game, Enter and Space stay out of the way.)
      return dialog ? moveFocus(1) : "";
    case Command::Back:
      if (dialog && dialog->tapCloses) {
        tapScreen(engine);
        return "tapped \"" + dialog->gameObject()->name + '"';
      }
      if (dialog && dialog->back && reachable(dialog->back.get())) return activate(dialog->back.get());
      // In a run, Esc pauses.
      if (pressIfReachable(engine, "ButtonPausePlay")) return "pressed ButtonPausePlay";
      return "";
    case Command::Pause:
      if (pressIfReachable(engine, "ButtonPausePlay")) return "pressed ButtonPausePlay";
      return "ButtonPausePlay is not on screen or not interactable";
  }
  return "";
}

InputDevice lastDevice() { return device; }
bool keysSeen() { return keys; }
void setKeysSeen(bool seen) { keys = seen; }
void noteDevice(InputDevice d) {
  InputLog::Entry input("device", {deviceName(d)});
  device = d;
  if (d == InputDevice::Keyboard || d == InputDevice::Pad) keys = true;
  // The ring is for keys and pads; a pointer player does not see it.
  if (d == InputDevice::Touch || d == InputDevice::Mouse) setFocused(nullptr);
}

}  // namespace Navigation

}  // namespace pv
