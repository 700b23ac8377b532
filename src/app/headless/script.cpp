/*
 * Reads a test script line by line and plays it against a headless game. Script::parse splits each
 * line into words, finds the verb in kVerbs and lets that verb's parser check the arguments and
 * return a closure, so a badly written line is reported before any frame runs. Script::run calls
 * the closures in order. Steps that wait run frames themselves, while input steps only hand their
 * input to the game, and later frames play it. An input can therefore fail during a later step,
 * which is why each one carries its own line number.
 */
#include "app/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/headless/headless_game.h"
#include "app/headless/scene_dump.h"
#include "app/headless/service_steps.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::headless {

namespace {

// A single step runs at most a day of game time, so a typo cannot hang a run.
constexpr double kMaxStepSeconds = 86400;
// Caps the frames step only; wait is capped by its seconds.
constexpr long long kMaxStepFrames = 10'000'000;
// These two limits are seconds of game time, turned into frames by the game when the step runs.
constexpr double kSceneTimeout = 10;
constexpr double kUntilTimeout = 60;
constexpr double kTolerance = 1e-3;

// The character filter alone would let "1-2" through; strtod stops at the second sign, so the end
// check refuses it. "1e999" passes both and is refused because it overflows to infinity.
bool parseNumber(const std::string& s, double& out) {
  // Plain decimal only: no spaces, no "+", no hex, no "inf" or "nan".
  if (s.empty() || s.find_first_not_of("0123456789.eE-+") != std::string::npos || s[0] == '+') return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// from_chars takes a minus sign but no plus or leading space, and reports overflow as an error.
// The pointer test refuses trailing text such as "12x". Callers that need a lower bound check it
// themselves.
bool parseInteger(const std::string& s, long long& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Each piece must be a number, so "1,,2" and "1,2," fail on their empty piece. After a failure
// `out` may hold the pieces read before it.
bool parseList(const std::string& s, std::vector<double>& out) {
  out.clear();
  size_t at = 0;
  while (true) {
    size_t comma = s.find(',', at);
    double v;
    if (!parseNumber(s.substr(at, comma == std::string::npos ? std::string::npos : comma - at), v))
      return false;
    out.push_back(v);
    if (comma == std::string::npos) return true;
    at = comma + 1;
  }
}

std::string number(double v) {
  if (v == 0) return "0";  // no "-0"
  // The fewest significant digits that read back as the same number, written
  // plain or with an exponent, whichever is shorter (plain on a tie).
  char sci[40];
  // Tries 1 to 16 digits. For 86400 it stops at 3 with "8.64e+04"; the exponent 4 then gives no
  // decimals, and the plain "86400" wins at 5 characters against 8.
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  // Prints once more because a loop that finds no match ends with digits at 17 while the buffer
  // still holds the 16-digit text.
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  // Leaving here for far exponents keeps the plain form within its buffer: at exponent -40 and 17
  // digits it needs 56 decimals.
  if (exponent > 40 || exponent < -40) return sci;
  char plain[128];
  std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), v);
  return std::strlen(plain) <= std::strlen(sci) ? plain : sci;
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

std::string list(const std::vector<double>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += number(v[i]);
  }
  return out;
}

// Maps the script's spelling to the property. A new property also needs a case in parseExpected
// and compareProperty, and a place in parseExpected's message, which lists the names by hand.
const std::map<std::string, Property>& propertyNames() {
  static const std::map<std::string, Property> names{{"active", Property::Active},
                                                     {"text", Property::Text},
                                                     {"fontSize", Property::FontSize},
                                                     {"color", Property::Color},
                                                     {"sprite", Property::Sprite},
                                                     {"position", Property::Position},
                                                     {"interactable", Property::Interactable},
                                                     {"isOn", Property::IsOn},
                                                     {"focused", Property::Focused},
                                                     {"expanded", Property::Expanded},
                                                     {"value", Property::Value}};
  return names;
}

// The comma expressions set `out` and then return true; on other text `out` keeps its value.
bool parseBool(const std::string& s, bool& out) {
  if (s == "true") return out = true, true;
  if (s == "false") return out = false, true;
  return false;
}

// How a frame went: run, not run because the run is over, or broken off by an input that could not
// be played.
enum class Ran { Ok, Stopped, InputFailed };

Ran runOneFrame(HeadlessGame& game) {
  switch (game.frame()) {
    case HeadlessGame::Frame::Ran:
      return Ran::Ok;
    case HeadlessGame::Frame::Stopped:
      return Ran::Stopped;
    case HeadlessGame::Frame::InputFailed:
      return Ran::InputFailed;
  }
  return Ran::Stopped;
}

// Runs frames until `done` answers true (checked before each frame) or
// `limit` frames have run. True when done.
bool runUntil(HeadlessGame& game, long long limit, const std::function<bool()>& done, Ran& ran) {
  // `ran` tells the caller why the answer was false: still Ok means the limit was reached,
  // anything else means a frame did not run.
  ran = Ran::Ok;
  for (long long i = 0;; ++i) {
    if (done()) return true;
    // Tested after `done`, so the condition gets a last look once the final frame has run: a limit
    // of 2 means up to three checks around two frames, and a limit of 0 means one check and no
    // frame.
    if (i >= limit) return false;
    ran = runOneFrame(game);
    if (ran != Ran::Ok) return false;
  }
}

// Marks input failures so Script::run can report the line the input came from.
constexpr const char* kInputFailed = "\x01input";

// A stopped run is not an error here: the result is ok and the flag carries the news, so that
// Script::run can report Stopped instead of Failed.
Result<> stepResult(Ran ran, bool& stopped) {
  if (ran == Ran::Stopped) stopped = true;
  if (ran == Ran::InputFailed) return fail(kInputFailed);
  return {};
}

// Dereferences the object, so callers must have ruled out null; compareProperty does so first.
template <class T>
const T* comp(GameObject* go) {
  return go->getComponent<T>();
}

}  // namespace

// Splits on spaces, tabs and carriage returns. A quoted word may hold spaces and "#", and "" gives
// an empty word, which is how a script can expect an empty text.
Result<std::vector<std::string>> splitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0, n = line.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n) {
    if (space(line[i])) {
      ++i;
      continue;
    }
    // Outside quotes "#" starts a comment even directly after a word: press a#b has the words
    // "press" and "a". A name with "#" in it must be quoted.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n) {
          char e = line[i++];
          if (e == '"' || e == '\\')
            word += e;
          else if (e == 'n')
            word += '\n';
          else {
            // An unknown escape keeps its backslash, so "\d" stays two characters.
            word += '\\';
            word += e;
          }
          continue;
        }
        word += c;
      }
      if (!closed) return fail("missing closing quote");
      // Refuses "a"b instead of silently making two words of it.
      if (i < n && !space(line[i]) && line[i] != '#') return fail("a closing quote must end the word");
    } else {
      while (i < n && !space(line[i]) && line[i] != '#') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Checks the value while the script is being read and stores it in the one field of Expected that
// the property uses: flag, text or numbers.
Result<Expected> parseExpected(const std::string& property, const std::string& value) {
  auto it = propertyNames().find(property);
  if (it == propertyNames().end())
    return fail("unknown property \"" + property +
                "\" (active, text, fontSize, color, sprite, position, interactable, isOn, value, focused, "
                "expanded)");
  Expected out;
  out.property = it->second;
  double v;
  long long k;
  switch (out.property) {
    case Property::Active:
    case Property::Interactable:
    case Property::IsOn:
    case Property::Focused:
    case Property::Expanded:
      if (!parseBool(value, out.flag)) return fail(property + " is true or false, not \"" + value + "\"");
      break;
    case Property::Text:
    case Property::Sprite:
      out.text = value;
      break;
    case Property::FontSize:
      if (!parseInteger(value, k)) return fail("fontSize is a whole number, not \"" + value + "\"");
      out.numbers = {static_cast<double>(k)};
      break;
    case Property::Value:
      if (!parseNumber(value, v)) return fail("value is a number, not \"" + value + "\"");
      out.numbers = {v};
      break;
    case Property::Color:
      if (!parseList(value, out.numbers) || out.numbers.size() < 3 || out.numbers.size() > 4)
        return fail("a colour is r,g,b or r,g,b,a (numbers 0 to 1), not \"" + value + "\"");
      // A colour without alpha expects full opacity: "1,0,0" becomes 1,0,0,1, so alpha is compared
      // as well.
      if (out.numbers.size() == 3) out.numbers.push_back(1);
      break;
    case Property::Position:
      // Two numbers stay two, which tells compareProperty to leave z out of the comparison.
      if (!parseList(value, out.numbers) || out.numbers.size() < 2 || out.numbers.size() > 3)
        return fail("a position is x,y or x,y,z, not \"" + value + "\"");
      break;
  }
  return out;
}

// Ok when the property matches; otherwise the failure says what the object has at present, so the
// text also serves as the reason when an until step times out.
Result<> compareProperty(GameObject* go, const Expected& e) {
  if (!go) return fail("no object");
  std::string who = go->path();
  auto missing = [&](const char* what) { return fail(who + " has no " + what); };
  auto flag = [&](const char* name, bool actual) -> Result<> {
    if (actual == e.flag) return {};
    return fail(who + " " + name + " is " + (actual ? "true" : "false"));
  };
  auto numbers = [&](const char* name, std::vector<double> actual) -> Result<> {
    bool same = true;
    // Only the numbers the script gave are compared: a position expected as "1,2" matches an
    // object at 1,2,5.
    for (size_t i = 0; i < e.numbers.size() && i < actual.size(); ++i)
      same = same && std::fabs(actual[i] - e.numbers[i]) <= kTolerance;
    if (same) return {};
    // Cuts the actual values to the expected count, so the message shows just the ones that were
    // asked for.
    actual.resize(e.numbers.size());
    return fail(who + " " + name + " is " + list(actual));
  };
  // The same rounding as in the scene dump, so a number in a failure message reads like the one in
  // a dump.
  auto f = [](float v) { return static_cast<double>(tidy(v)); };

  switch (e.property) {
    case Property::Active:
      // Takes the parents into account: an object that is itself active under an inactive parent
      // counts as false.
      return flag("active", go->activeInHierarchy());
    case Property::Text: {
      auto* t = comp<Text>(go);
      if (!t) return missing("text");
      if (t->text == e.text) return {};
      return fail(who + " text is " + quote(t->text));
    }
    case Property::FontSize: {
      auto* t = comp<Text>(go);
      if (!t) return missing("text");
      return numbers("fontSize", {static_cast<double>(t->fontSize)});
    }
    case Property::Color: {
      // The first of text, image and sprite renderer that exists gives the colour. The sprite
      // property below looks in another order, renderer before image.
      Color c;
      if (auto* t = comp<Text>(go))
        c = t->color;
      else if (auto* im = comp<Image>(go))
        c = im->color;
      else if (auto* sr = comp<SpriteRenderer>(go))
        c = sr->color;
      else
        return missing("text, image or sprite");
      return numbers("color", {f(c.r), f(c.g), f(c.b), f(c.a)});
    }
    case Property::Sprite: {
      Sprite sprite;
      if (auto* sr = comp<SpriteRenderer>(go))
        sprite = sr->sprite;
      else if (auto* im = comp<Image>(go))
        sprite = im->sprite;
      else
        return missing("sprite or image");
      // Skins share frame names, so a sprite also answers to its art file.
      if (sprite.name == e.text || sprite.file() == e.text) return {};
      return fail(who + " sprite is " + quote(sprite.name) +
                  (sprite.file() != sprite.name ? " (art " + quote(sprite.file()) + ")" : ""));
    }
    case Property::Position: {
      // UI objects answer with their anchored position and z 0, so a third number other than 0
      // cannot match them.
      if (auto* rt = comp<RectTransform>(go))
        return numbers("position", {f(rt->anchoredPosition.x), f(rt->anchoredPosition.y), 0});
      Vec3 p = go->position();
      return numbers("position", {f(p.x), f(p.y), f(p.z)});
    }
    case Property::Interactable: {
      // Goes through the components by base class, since the control may be a button, a toggle, a
      // slider or another kind. With several live ones the last decides.
      const Selectable* s = nullptr;
      for (auto& c : go->components())
        if (auto* sel = dynamic_cast<const Selectable*>(c.get()); sel && !sel->destroyed()) s = sel;
      if (!s) return missing("control");
      return flag("interactable", s->interactable);
    }
    case Property::IsOn: {
      auto* t = comp<Toggle>(go);
      if (!t) return missing("toggle");
      return flag("isOn", t->isOn());
    }
    case Property::Focused:
      // Needs no component: the object is compared by identity with the one that has the focus.
      return flag("focused", Navigation::focused() == go);
    case Property::Expanded: {
      auto* d = comp<Dropdown>(go);
      if (!d) return missing("drop-down list");
      return flag("expanded", d->expanded);
    }
    case Property::Value: {
      if (auto* s = comp<Slider>(go)) return numbers("value", {f(s->value())});
      if (auto* d = comp<Dropdown>(go)) return numbers("value", {static_cast<double>(d->value())});
      if (auto* b = comp<Scrollbar>(go)) return numbers("value", {f(b->value)});
      return missing("slider, drop-down list or scroll bar");
    }
  }
  return {};
}

namespace {

// One line of a script, split into its verb and the verb's arguments.
struct StepWords {
  // References to locals of Script::parse, valid only during the parser call. A parser must copy
  // whatever its closure keeps.
  const std::string& verb;
  const std::vector<std::string>& args;
  int line;
};

// What a step does when it runs: ok, or why it failed; `stopped` set when the
// run ran out of frames.
using StepRun = std::function<Result<>(HeadlessGame&, bool& stopped)>;
// Reads a step's arguments: what the step does, or why the line is wrong.
using VerbParser = Result<StepRun> (*)(const StepWords& w);

// Both bounds are inclusive. Parsers call this before they index `args`, so it also guards those
// accesses.
Result<> count(const std::vector<std::string>& args, size_t lo, size_t hi, const char* usage) {
  if (args.size() < lo || args.size() > hi) return fail(std::string("usage: ") + usage);
  return {};
}

// Zero is accepted, negative values are not. The cap is tested separately to give its own message.
Result<double> seconds(const std::string& s) {
  double out = 0;
  if (!parseNumber(s, out) || out < 0) return fail("\"" + s + "\" is not a number of seconds");
  if (out > kMaxStepSeconds) return fail("at most " + number(kMaxStepSeconds) + " seconds in one step");
  return out;
}

// Reads args[i] and args[i + 1]; the caller's count check must have made sure that both exist.
Result<Vec2> pixels(const std::vector<std::string>& args, size_t i) {
  double x, y;
  if (!parseNumber(args[i], x)) return fail("\"" + args[i] + "\" is not a number of pixels");
  if (!parseNumber(args[i + 1], y)) return fail("\"" + args[i + 1] + "\" is not a number of pixels");
  return Vec2{static_cast<float>(x), static_cast<float>(y)};
}

// wait SECONDS, frames N
Result<StepRun> parseWait(const StepWords& w) {
  const auto& args = w.args;
  bool isWait = w.verb == "wait";
  if (auto e = count(args, 1, 1, isWait ? "wait SECONDS" : "frames N"); !e) return e.failure();
  double s = 0;
  long long n = 0;
  if (isWait) {
    auto e = seconds(args[0]);
    if (!e) return e.failure();
    s = *e;
  } else if (!parseInteger(args[0], n) || n < 0) {
    return fail("\"" + args[0] + "\" is not a number of frames");
  } else if (n > kMaxStepFrames) {
    return fail("at most " + std::to_string(kMaxStepFrames) + " frames in one step");
  }
  return StepRun([isWait, s, n](HeadlessGame& game, bool& stopped) {
    // Seconds become frames only now, because the conversion belongs to the game and no game is at
    // hand while parsing.
    long long frames = isWait ? game.framesFor(s) : n;
    Ran ran;
    // The condition is never true, so exactly `frames` frames run unless one fails; `ran` holds
    // the outcome and the return value says nothing.
    runUntil(
        game, frames, [] { return false; }, ran);
    return stepResult(ran, stopped);
  });
}

// Waits for a scene to become active; it does not load one itself.
Result<StepRun> parseScene(const StepWords& w) {
  if (auto e = count(w.args, 1, 1, "scene NAME"); !e) return e.failure();
  std::string name = w.args[0];
  return StepRun([name](HeadlessGame& game, bool& stopped) -> Result<> {
    Engine& engine = game.engine();
    // An unknown name fails at once instead of after the whole timeout. Only the engine knows the
    // scenes, so this cannot be checked while parsing.
    if (!engine.hasScene(name)) return fail("there is no scene \"" + name + "\"");
    Ran ran;
    bool done = runUntil(
        game, game.framesFor(kSceneTimeout),
        [&] { return engine.activeScene() == name && !engine.loadPending(); }, ran);
    if (done) return {};
    // Tested before the timeout message, so that a run that ended early is not reported as a scene
    // that never came.
    if (ran != Ran::Ok) return stepResult(ran, stopped);
    return fail("still in scene \"" + engine.activeScene() + "\" after " + number(kSceneTimeout) + " s");
  });
}

// Like the other input steps, runs no frame and succeeds at once. Whether the target can be
// pressed shows when a later frame plays the input.
Result<StepRun> parsePress(const StepWords& w) {
  if (auto e = count(w.args, 1, 1, "press NAME_OR_PATH"); !e) return e.failure();
  std::string target = w.args[0];
  int line = w.line;
  return StepRun([target, line](HeadlessGame& game, bool&) {
    game.input().press(target, line);
    return Result<>();
  });
}

// The script names the state it wants, so the line can be read without knowing the toggle's state
// before it.
Result<StepRun> parseToggle(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 2, 2, "toggle NAME_OR_PATH on|off"); !e) return e.failure();
  if (args[1] != "on" && args[1] != "off") return fail("toggle takes on or off, not \"" + args[1] + "\"");
  std::string target = args[0];
  bool on = args[1] == "on";
  int line = w.line;
  return StepRun([target, on, line](HeadlessGame& game, bool&) {
    game.input().toggle(target, on, line);
    return Result<>();
  });
}

Result<StepRun> parseSlider(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 2, 2, "slider NAME_OR_PATH VALUE"); !e) return e.failure();
  double v;
  if (!parseNumber(args[1], v)) return fail("\"" + args[1] + "\" is not a number");
  std::string target = args[0];
  int line = w.line;
  return StepRun([target, v, line](HeadlessGame& game, bool&) {
    game.input().slider(target, static_cast<float>(v), line);
    return Result<>();
  });
}

Result<StepRun> parseDropdown(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 2, 2, "dropdown NAME_OR_PATH INDEX"); !e) return e.failure();
  long long k;
  // The upper bound keeps the number within int for the cast below. How many options the list has
  // is not known yet.
  if (!parseInteger(args[1], k) || k < 0 || k > 1'000'000)
    return fail("\"" + args[1] + "\" is not an option number (0, 1, ...)");
  std::string target = args[0];
  int line = w.line;
  return StepRun([target, k, line](HeadlessGame& game, bool&) {
    game.input().dropdown(target, static_cast<int>(k), line);
    return Result<>();
  });
}

Result<StepRun> parseTap(const StepWords& w) {
  if (auto e = count(w.args, 2, 2, "tap X Y"); !e) return e.failure();
  auto at = pixels(w.args, 0);
  if (!at) return at.failure();
  Vec2 p = *at;
  int line = w.line;
  return StepRun([p, line](HeadlessGame& game, bool&) {
    game.input().tap(p, line);
    return Result<>();
  });
}

Result<StepRun> parseTouch(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 3, 3, "touch began|moved|ended X Y"); !e) return e.failure();
  static const std::map<std::string, TouchPhase> phases{
      {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved}, {"ended", TouchPhase::Ended}};
  auto ph = phases.find(args[0]);
  if (ph == phases.end()) return fail("touch takes began, moved or ended, not \"" + args[0] + "\"");
  // The coordinates start at index 1, after the phase.
  auto at = pixels(args, 1);
  if (!at) return at.failure();
  Vec2 p = *at;
  TouchPhase phase = ph->second;
  int line = w.line;
  return StepRun([phase, p, line](HeadlessGame& game, bool&) {
    game.input().touch(phase, p, line);
    return Result<>();
  });
}

Result<StepRun> parseSwipe(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 1, 1, "swipe up|down"); !e) return e.failure();
  if (args[0] != "up" && args[0] != "down") return fail("swipe takes up or down, not \"" + args[0] + "\"");
  bool up = args[0] == "up";
  int line = w.line;
  return StepRun([up, line](HeadlessGame& game, bool&) {
    game.input().swipe(up, line);
    return Result<>();
  });
}

Result<StepRun> parseKey(const StepWords& w) {
  const auto& args = w.args;
  if (auto e =
          count(args, 1, 1,
                "key NAME (up, down, pause, escape, enter, space, tab, shift+tab, left, right, a letter)");
      !e)
    return e.failure();
  std::string name = args[0];
  // Aliases are replaced before the check, so only one spelling of each reaches the input.
  if (name == "enter") name = "return";
  if (name == "esc") name = "escape";
  // Checks the shape of the name only: "Up" is refused for its capital, while an unknown
  // lower-case name passes here. The plus sign is allowed for "shift+tab".
  bool named = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '_' || c == '+';
  });
  if (!named)
    return fail("key takes a key name in lower case (up, escape, enter, tab, w, ...), not \"" + args[0] +
                "\"");
  int line = w.line;
  if (name == "pause") {
    // The pause shortcut itself, whichever key it is on.
    return StepRun([line](HeadlessGame& game, bool&) {
      game.input().command(Command::Pause, InputDevice::Keyboard, line);
      return Result<>();
    });
  }
  return StepRun([name, line](HeadlessGame& game, bool&) {
    game.input().key(name, line);
    return Result<>();
  });
}

// Pad buttons are sent as commands, not as keys: "a" becomes Confirm and "b" Back, marked as
// coming from a pad.
Result<StepRun> parsePad(const StepWords& w) {
  const auto& args = w.args;
  if (auto e = count(args, 1, 1, "pad up|down|left|right|a|b|start"); !e) return e.failure();
  static const std::map<std::string, Command> buttons{
      {"up", Command::Up},     {"down", Command::Down}, {"left", Command::Left},  {"right", Command::Right},
      {"a", Command::Confirm}, {"b", Command::Back},    {"start", Command::Pause}};
  auto b = buttons.find(args[0]);
  if (b == buttons.end())
    return fail("pad takes up, down, left, right, a, b or start, not \"" + args[0] + "\"");
  Command command = b->second;
  int line = w.line;
  return StepRun([command, line](HeadlessGame& game, bool&) {
    game.input().command(command, InputDevice::Pad, line);
    return Result<>();
  });
}

// store ..., ad ..., invite ...: answers of the services' stand-ins.
Result<StepRun> parseService(const StepWords& w) {
  const std::string& verb = w.verb;
  const ServiceStep* step = serviceStep(verb);
  if (!step) return fail(std::string("no ") + (verb == "invite" ? "social" : verb) + " stand-in");
  // A service step may come without a check of its own; its arguments are then first looked at
  // when it answers.
  if (step->check)
    if (auto e = step->check(w.args); !e) return e.failure();
  int line = w.line;
  // Copies the verb and the arguments, because the closure outlives the line it was parsed from.
  return StepRun([verb, args = w.args, line](HeadlessGame& game, bool&) {
    game.input().call(
        [verb, args]() -> Result<> {
          // Looked up again by verb when the call is made, and a missing entry is reported as a
          // failure of this line.
          const ServiceStep* s = serviceStep(verb);
          if (!s) return fail("no " + verb + " stand-in");
          return s->answer(args);
        },
        line);
    return Result<>();
  });
}

// expect NAME_OR_PATH PROPERTY VALUE, until ... [SECONDS]
Result<StepRun> parseExpect(const StepWords& w) {
  const auto& args = w.args;
  bool isUntil = w.verb == "until";
  if (auto e = isUntil ? count(args, 3, 4, "until NAME_OR_PATH PROPERTY VALUE [SECONDS]")
                       : count(args, 3, 3, "expect NAME_OR_PATH PROPERTY VALUE");
      !e)
    return e.failure();
  auto parsed = parseExpected(args[1], args[2]);
  if (!parsed) return parsed.failure();
  Expected expected = *parsed;
  double limit = kUntilTimeout;
  // Only until can have a fourth argument, as the count above holds expect to three.
  if (args.size() == 4) {
    auto e = seconds(args[3]);
    if (!e) return e.failure();
    limit = *e;
  }
  std::string target = args[0];
  return StepRun([isUntil, target, expected, limit](HeadlessGame& game, bool& stopped) -> Result<> {
    std::string why;
    auto check = [&] {
      // Finds the target afresh at each check, so until can also wait for an object that does not
      // exist yet. `why` keeps the latest reason for the message.
      auto go = findForPlayer(game.engine(), target);
      why = go ? compareProperty(*go, expected).why() : go.why();
      return why.empty();
    };
    // expect looks once and runs no frame, so input still pending has not taken effect. Put a
    // frames, wait or until step between a press and the check of its result.
    if (!isUntil) {
      if (check()) return {};
      return fail(why);
    }
    Ran ran;
    if (runUntil(game, game.framesFor(limit), check, ran)) return {};
    if (ran != Ran::Ok) return stepResult(ran, stopped);
    return fail(why + " after " + number(limit) + " s");
  });
}

Result<StepRun> parseDump(const StepWords& w) {
  if (auto e = count(w.args, 1, 1, "dump FILE"); !e) return e.failure();
  std::string file = w.args[0];
  // Written at once, showing the game as the last frame left it. A relative path counts from the
  // working directory.
  return StepRun([file](HeadlessGame& game, bool&) { return writeSceneDump(game.engine(), file); });
}

// Every step a script can take, by its verb.
const std::pair<std::string_view, VerbParser> kVerbs[] = {
    {"wait", parseWait},     {"frames", parseWait},   {"scene", parseScene},       {"press", parsePress},
    {"toggle", parseToggle}, {"slider", parseSlider}, {"dropdown", parseDropdown}, {"tap", parseTap},
    {"touch", parseTouch},   {"swipe", parseSwipe},   {"key", parseKey},           {"pad", parsePad},
    {"store", parseService}, {"ad", parseService},    {"invite", parseService},    {"expect", parseExpect},
    {"until", parseExpect},  {"dump", parseDump},
};

}  // namespace

Result<> Script::parse(std::string_view source, Script& script, Failure& failure) {
  script = Script{};
  // Editors on some systems begin a UTF-8 file with a byte-order mark.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  int lineNo = 0;
  size_t at = 0;
  while (at <= source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    std::string text(line);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Stored for blank and comment lines too, so that line n is found at index n - 1 when a
    // failure is reported.
    script.lines_.push_back(text);

    // Fills in the caller's failure and gives the error to return in one go. The script then still
    // holds the steps read before the bad line.
    auto wrong = [&](const std::string& why) {
      failure = {lineNo, text, why};
      return fail(why);
    };
    auto split = splitWords(line);
    if (!split) return wrong(split.why());
    const std::vector<std::string>& words = *split;
    if (words.empty()) continue;
    std::string verb = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    auto parser =
        std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const auto& v) { return v.first == verb; });
    if (parser == std::end(kVerbs))
      return wrong(
          "unknown step \"" + verb +
          "\" (wait, frames, scene, press, toggle, slider, dropdown, tap, touch, swipe, key, pad, store, ad, "
          "invite, expect, until, dump)");
    // The parser receives references to this pass's `verb` and `args`, which are gone once the
    // next line is read.
    auto run = parser->second(StepWords{verb, args, lineNo});
    if (!run) return wrong(run.why());
    script.steps_.push_back({lineNo, std::move(run).value()});
    if (end == source.size()) break;
  }
  return {};
}

Script::Outcome Script::run(HeadlessGame& game, Failure& failure) const {
  // Line numbers start at 1; a number outside the script gives an empty text.
  auto textOf = [&](int line) {
    return line >= 1 && static_cast<size_t>(line) <= lines_.size() ? lines_[static_cast<size_t>(line) - 1]
                                                                   : std::string();
  };
  auto inputFailed = [&] {
    auto& f = game.inputFailure();
    failure = {f ? f->line : 0, f ? textOf(f->line) : "", f ? f->why : "input failed"};
    return Outcome::Failed;
  };
  for (auto& step : steps_) {
    bool stopped = false;
    const std::string why = step.run(game, stopped).why();
    // Must come before the general test, which would print the marker as if it were a message and
    // name the wrong line.
    if (why == kInputFailed) return inputFailed();
    if (!why.empty()) {
      failure = {step.line, textOf(step.line), why};
      return Outcome::Failed;
    }
    if (stopped) {
      failure = {step.line, textOf(step.line), "the run ended before this step was done"};
      return Outcome::Stopped;
    }
  }
  // Input given at the end still reaches the game.
  while (game.input().pending()) {
    Ran ran = runOneFrame(game);
    if (ran == Ran::InputFailed) return inputFailed();
    // Running out of frames here still counts as finished, because every step has been done.
    if (ran == Ran::Stopped) break;
  }
  return Outcome::Finished;
}

}  // namespace pv::headless
