#pragma once
// Sprites, sprite renderers and animation.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

// A picture: its name (what the game compares, e.g. the skin swap), its size in
// world units, and the art file assets/sprites/FILE.svg, where FILE is `asset`
// or, when that is empty, the name. Several skins share frame names but not
// files. An empty name means no picture.
struct Sprite {
  std::string name;
  Vec2 size{1, 1};
  std::string asset;
  bool empty() const { return name.empty(); }
  const std::string& file() const { return asset.empty() ? name : asset; }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  // Higher orders draw on top.
  int order = 0;
  // Width and height of the drawn picture in world units (absolute).
  Vec2 boundsSize() const;
};

// How an object and everything under it is drawn, apart from where the game
// put it: effects slide, shake, fade, pulse or hide what they decorate here, so
// positions, colours and the rest of the scene's state stay exactly as the
// game set them. The renderer composes these along the parents; pointer
// handling ignores hidden user-interface objects.
class DrawAdjust : public Component {
 public:
  Vec2 offset;                  // world units for sprites, canvas units for the user interface
  Vec2 scale{1, 1};             // user interface only, about the rectangle's pivot
  float alpha = 1;              // multiplies the opacity
  Color tint = Color::white();  // multiplies the colour (sprites)
  bool hidden = false;

  // The adjustments of `go` and its parents together.
  static DrawAdjust composed(const GameObject& go);
  bool changesAnything() const;
};

// A state machine of named states, each a list of frames, with transitions on
// flags and triggers. It writes the current frame into the SpriteRenderer of
// its object after the routines of each frame, so lateUpdate sees it.
class Animator : public Component {
 public:
  struct State {
    std::string name;
    std::vector<Sprite> frames;
    float framesPerSecond = 8;
    bool loop = true;
  };
  struct Transition {
    std::string from;  // "*" from any state
    std::string to;
    std::string parameter;
    enum class When { Trigger, FlagOn, FlagOff } when = When::Trigger;
  };

  std::vector<State> states;
  std::vector<Transition> transitions;

  void setBool(const std::string& name, bool v) { flags_[name] = v; }
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name) { triggers_.insert(name); }
  void resetTrigger(const std::string& name) { triggers_.erase(name); }
  bool triggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

  const std::string& currentState() const { return current_; }
  void play(const std::string& state);
  // Applies transitions, advances the frame and writes it to the renderer.
  void advance(float dt);
  // The frame the animation shows now (empty if no state).
  Sprite currentFrame() const;

 private:
  const State* find(const std::string& name) const;
  std::map<std::string, bool> flags_;
  std::set<std::string> triggers_;
  std::string current_;
  float time_ = 0;
};

}  // namespace pv
