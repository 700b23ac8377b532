#pragma once
// What cost the lives, on a card under the game-over texts: the one or two
// item kinds that took the most lives this run, each with its picture on its
// backing and the lives it took, and one short tip about the costliest. It
// reads what the cat counted and changes nothing.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv {

class Cat;

class LivesLostCard : public Behaviour {
 public:
  Ref<Cat> cat;
  Ref<GameObject> card;  // shown with the game-over panel when lives were lost to items
  // The costliest kind first.
  struct Row {
    Ref<GameObject> row;
    Ref<Image> backing, picture;
    Ref<Text> line;
  };
  std::vector<Row> rows;
  Ref<Text> tip;
  // Per item kind (by name): its picture, its backing and its tip.
  std::map<std::string, Sprite> pictureOf, backingOf;
  std::map<std::string, std::string> tipFor;
  // When lightning took most of its lives from a wet cat.
  std::string wetLightningTip;

  const char* className() const override { return "LivesLostCard"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void start() override;
  void lateUpdate() override;

  // The kinds that took the most lives, most first, at most `n`; a tie goes
  // to the kind listed first in the item kinds' table.
  static std::vector<std::pair<std::string, int>> costliest(const std::map<std::string, int>& livesLostTo,
                                                            size_t n);
  // The tip for the costliest kind of this run ("" when none applies).
  std::string tipOf(const std::string& kind, int lives, int wetLightningLives) const;

 private:
  bool filled_ = false;
  std::vector<std::pair<std::string, int>> shown_;
};

}  // namespace pv
