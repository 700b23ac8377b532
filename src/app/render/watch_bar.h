#pragma once
// The controls over a replay being watched, drawn by the front end above the
// game's own picture (the replayed game's interface never sees them): pause,
// 1×, 2×, 4× and close along the top, the frame count, and at the end what
// the check found. Mouse, touch, keys and the pad reach it through the front
// end; the game's own controls take no input while a replay plays.

#include <SDL.h>

#include <memory>
#include <string>

#include "app/render/text_cache.h"
#include "app/render/view.h"

namespace pv::render {

class WatchBar {
 public:
  enum class Action { None, Pause, Speed1, Speed2, Speed4, Close };

  explicit WatchBar(SDL_Renderer* renderer);

  bool paused = false;
  int speed = 1;
  std::string title;     // "Daily run of 2027-01-04"
  std::string progress;  // "frame 120 of 13803"
  std::string verdict;   // "" while it plays
  bool checked = false;  // the verdict is good news

  // Draws over the frame already drawn (before it is presented).
  void draw(const ViewRect& view);
  // What a click or tap at this target pixel (y down) asks for.
  Action hit(const ViewRect& view, int x, int y) const;
  // Applies an action; true for Close.
  bool apply(Action a);

 private:
  void button(const ViewRect& view, float x, float w, const std::string& label, bool on);
  void text(const ViewRect& view, float cx, float cy, float w, const std::string& s, int size, SDL_Color c,
            bool bold);

  SDL_Renderer* renderer_;
  std::unique_ptr<TextCache> texts_;
};

}  // namespace pv::render
