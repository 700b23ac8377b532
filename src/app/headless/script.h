#pragma once
// Scripts of headless runs: one step per line, `#` starts a comment. The
// language (every step, the values, when input is delivered, the expect
// properties) is described once, in README.md under "Scripts"; a step added
// here is added there (docs/ARCHITECTURE.md, "A script step").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace pv {
class GameObject;
}

namespace pv::headless {

class HeadlessGame;

// A property an `expect` or `until` step compares.
enum class Property {
  Active,
  Text,
  FontSize,
  Color,
  Sprite,
  Position,
  Interactable,
  IsOn,
  Value,
  Focused,
  Expanded
};

struct Expected {
  Property property = Property::Active;
  std::string text;             // text, sprite
  bool flag = false;            // active, interactable, isOn
  std::vector<double> numbers;  // fontSize, value (one); color (4); position (2 or 3)
};

// Parses VALUE for a property; or why it is malformed.
Result<Expected> parseExpected(const std::string& property, const std::string& value);
// Ok when the object's property equals the expected value, else what it is.
// Numbers are equal within 1e-3.
Result<> compareProperty(GameObject* go, const Expected& expected);

// Splits a line into words: quotes, \" and \n inside quotes, # comments; or
// why the line is malformed.
Result<std::vector<std::string>> splitWords(std::string_view line);

class Script {
 public:
  struct Failure {
    int line = 0;      // 1-based
    std::string text;  // the line as written
    std::string why;
  };

  // Parses a whole script; the first malformed line fails it, and `failure`
  // then says which line and why (the callers print both).
  static Result<> parse(std::string_view source, Script& script, Failure& failure);

  enum class Outcome { Finished, Failed, Stopped };
  // Runs the steps in order. Stopped: the run's frame budget ran out (or a
  // hook ended the run) before the script ended.
  Outcome run(HeadlessGame& game, Failure& failure) const;

  size_t stepCount() const { return steps_.size(); }

 private:
  struct Step {
    int line;
    // Ok when done, else why it failed; `stopped` set when the run ran out of frames.
    std::function<Result<>(HeadlessGame&, bool& stopped)> run;
  };
  std::vector<Step> steps_;
  std::vector<std::string> lines_;
};

}  // namespace pv::headless
