#pragma once
// Scripts of headless runs: one step per line, `#` starts a comment.
//
//   wait SECONDS | frames N            run the game for that long
//   scene NAME                         run until NAME is the active scene (at most 10 s)
//   press NAME_OR_PATH                 click a button
//   toggle NAME_OR_PATH on|off         slider NAME_OR_PATH VALUE    dropdown NAME_OR_PATH INDEX
//   tap X Y | touch began|moved|ended X Y | swipe up|down    touches in pixels, y up
//   key up|down|pause                  the desktop's keyboard shortcuts
//   store approve|cancel|fail [REASON] | ad ready|notready|finished|skipped|failed
//   invite ID... | invite cancel       answers of the outside services' stand-ins
//   expect NAME_OR_PATH PROPERTY VALUE fail unless equal
//   until NAME_OR_PATH PROPERTY VALUE [SECONDS]   run until equal (default at most 60 s)
//   dump FILE                          write the scene dump now
//
// A VALUE with spaces goes in double quotes, with \" for a quote and \n for a
// line break; colours and positions are numbers separated by commas.
// Only wait, frames, scene and until run the game; input steps are delivered
// at the start of the next frame, in order. Time is counted in frames of the
// fixed frame time.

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
