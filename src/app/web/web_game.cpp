// The game in a web page: the same engine and scenes as the window, driven by
// the browser's animation frames (emscripten_set_main_loop), drawn with
// WebGL, heard through Web Audio, saved in IndexedDB.
//
// The page (page/index.html) sizes the canvas to the screen, moving its sides
// in from a notch only where the letterbox's bars do not already cover it; the
// game letterboxes itself inside it as in the window. A
// finger is the first touch, like the mouse in the window; keys work as in
// the window.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/pointer_input.h"
#include "app/headless/autoplay.h"
#include "app/headless/player_input.h"
#include "app/headless/scene_dump.h"
#include "app/render/layout_report.h"
#include "app/render/renderer.h"
#include "app/render/view.h"
#include "app/web/web_audio.h"
#include "app/web/web_page.h"
#include "content/game_scene.h"
#include "content/scenes.h"
#include "menu/progress_transfer.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace pv::web {

namespace {

constexpr double kMaxFrameTime = 0.1;
constexpr int kFrameSamples = 600;

// SDL's key name in the game's spelling, as in the window: lower case, "_" for
// spaces, "shift+tab" for a back tab.
std::string keyName(const SDL_Keysym& k) {
  if (k.sym == SDLK_TAB && (k.mod & KMOD_SHIFT)) return "shift+tab";
  std::string name = SDL_GetKeyName(k.sym);
  for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

class WebGame {
 public:
  bool open();
  void frame();
  std::string dump() const { return engine_ ? headless::sceneDumpText(*engine_) : std::string("{}\n"); }
  std::string frameStats() const;
  void resetFrameStats() {
    samples_.clear();
    next_ = 0;
  }
  void setAutoplay(int framesPerAnimationFrame);
  // Where an active UI object is on the page, in CSS pixels from the canvas's
  // top-left corner, as JSON; "null" when it is not there.
  std::string locate(const std::string& nameOrPath) const;
  // Every control a finger can reach now (its touch area) and every text of
  // the screen (its drawn size), in CSS pixels, as JSON.
  std::string layout();
  void setCovered(bool covered);
  // Another tab took the game over: no more input or sound here.
  void stop();
  bool quit() const { return quit_; }

 private:
  void handle(const SDL_Event& e);
  void step(double dt);
  void loseTouch();
  // CSS pixels per pixel of the canvas's drawing buffer.
  double cssPerPixel() const;
  // How large a canvas unit is on the page, for the phone layout.
  void measureLayout();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
  WebAudio audio_;
  desktop::PointerInput pointer_;
  render::ViewRect view_;
  std::string scene_;
  std::vector<std::string> keys_;  // pressed since the last frame
  double last_ = 0;
  bool quit_ = false;
  bool menuShown_ = false;
  std::vector<double> samples_;  // the work of recent frames, ms
  std::size_t next_ = 0;
  // The autoplay of the benchmark page: several fixed frames per animation frame.
  std::unique_ptr<headless::Autoplay> autoplay_;
  headless::PlayerInput autoInput_;
  int autoFrames_ = 0;
  long long autoRun_ = 0;
};

void WebGame::loseTouch() { pointer_.cancel(); }

void WebGame::setCovered(bool covered) {
  // The "turn your phone" screen or a hidden tab: like the window losing focus.
  if (covered) loseTouch();
  Application::notifyFocus(!covered);
}

void WebGame::stop() {
  loseTouch();
  Application::notifyFocus(false);
  audio_.close();
}

void WebGame::handle(const SDL_Event& e) {
  if (pointer_.handle(e, window_, sdlRenderer_, view_)) return;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::notifyFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        loseTouch();
        Application::notifyFocus(false);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (std::string name = keyName(e.key.keysym); !name.empty()) keys_.push_back(name);
      break;
    default:
      break;
  }
}

bool WebGame::open() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::logError(std::string("Couldn't start the video: ") + SDL_GetError());
    return false;
  }
  // The page sizes the canvas; SDL follows it (resizable) at the screen's pixel density.
  window_ = SDL_CreateWindow("Pawvale", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) {
    Debug::logError(std::string("Couldn't draw into the page: ") + SDL_GetError());
    return false;
  }
  engine_ = std::make_unique<Engine>();
  renderer_ = std::make_unique<render::Renderer>(sdlRenderer_);
  int w = 1280, h = 720;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  view_ = render::letterbox(w, h);
  measureLayout();
  engine_->setScreenSize(std::max(1, view_.w), std::max(1, view_.h));
  content::registerScenes(*engine_);
  local::setInteractive(true);
  // A phone or a tablet (touch, no fine pointer) has no keys until one is
  // pressed or a pad is plugged in; the settings then tell about them.
  Navigation::setKeysSeen(EM_ASM_INT({
                            return navigator.maxTouchPoints > 0 && !matchMedia("(any-pointer: fine)").matches
                                       ? 0
                                       : 1;
                          }) != 0);
  engine_->loadSceneNow(content::firstScene());
  scene_ = engine_->activeScene();
  audio_.open();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  Debug::log(std::string("Page open: renderer ") + info.name + ", " + std::to_string(w) + "x" +
             std::to_string(h) + ", sound " + audio_.driver());
  last_ = emscripten_get_now();
  return true;
}

void WebGame::step(double dt) {
  engine_->setScreenSize(std::max(1, view_.w), std::max(1, view_.h));
  if (autoplay_) {
    // Fixed frames, as headless: the autoplay's input replaces the player's.
    for (int i = 0; i < autoFrames_ && !Application::quitRequested(); ++i) {
      headless::FrameContext ctx{*engine_, autoInput_, 1.0 / 60.0, autoRun_};
      autoplay_->beforeFrame(ctx);
      if (autoInput_.deliver(*engine_)) autoInput_ = headless::PlayerInput();
      engine_->step(static_cast<float>(1.0 / 60.0));
      ++autoRun_;
    }
  } else {
    engine_->setTouches(pointer_.nextFrame());
    for (const std::string& k : keys_) {
      std::string did = Keys::press(*engine_, k);
      if (!did.empty()) Debug::log("key: " + did);
    }
    engine_->step(static_cast<float>(dt));
  }
  keys_.clear();
  if (engine_->activeScene() != scene_) {
    scene_ = engine_->activeScene();
    Debug::log("Scene: " + scene_);
    page::sceneChanged(scene_);
  }
}

void WebGame::frame() {
  double begin = emscripten_get_now();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  view_ = render::letterbox(ow, oh);
  measureLayout();

  double dt = std::clamp((begin - last_) / 1000.0, 0.0, kMaxFrameTime);
  last_ = begin;
  double drawn = begin;
  try {
    step(dt);
    drawn = emscripten_get_now();
    renderer_->draw(*engine_);
  } catch (const std::exception& ex) {
    Debug::logError(std::string("The frame failed: ") + ex.what());
  }
  SDL_RenderPresent(sdlRenderer_);
  if (!menuShown_ && scene_ == "Menu") {
    menuShown_ = true;
    page::firstMenuFrame();
  }
  double work = emscripten_get_now() - begin;
  if (work > 50)
    Debug::log("A slow frame in " + scene_ + ": " + std::to_string(static_cast<int>(drawn - begin)) +
               " ms of game, " + std::to_string(static_cast<int>(begin + work - drawn)) + " ms of drawing");
  if (samples_.size() < kFrameSamples)
    samples_.push_back(work);
  else
    samples_[next_] = work;
  next_ = (next_ + 1) % kFrameSamples;
  // The sound is mixed outside the frame's measured work, as the window's
  // audio thread does it outside its frames.
  audio_.frame();

  if (Application::quitRequested() && !quit_) {
    quit_ = true;
    audio_.close();
    // A progress reset deletes the save: the browser's copy must go too.
    page::persist();
    page::closed();
  }
}

std::string WebGame::frameStats() const {
  std::vector<double> s = samples_;
  std::sort(s.begin(), s.end());
  double sum = 0;
  for (double v : s) sum += v;
  auto at = [&](double q) {
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, static_cast<size_t>(q * s.size()))];
  };
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"frames\":%zu,\"mean\":%.3f,\"p50\":%.3f,\"p95\":%.3f,\"max\":%.3f}",
                s.size(), s.empty() ? 0.0 : sum / s.size(), at(0.5), at(0.95), s.empty() ? 0.0 : s.back());
  return buf;
}

double WebGame::cssPerPixel() const {
  int wh = 1, ph = 1, ww = 1, pw = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  return static_cast<double>(wh) / std::max(1, ph);
}

void WebGame::measureLayout() {
  UiLayout::setPointsPerUnit(static_cast<float>(view_.h * cssPerPixel() / 720.0));
}

std::string WebGame::layout() {
  if (!engine_) return "{}";
  // The screen as it is now, drawn again with its places noted.
  renderer_->recordLayout = true;
  renderer_->draw(*engine_);
  renderer_->recordLayout = false;
  render::LayoutReport report = render::layoutReport(*renderer_);
  const double css = cssPerPixel();
  nlohmann::json controls = nlohmann::json::array(), texts = nlohmann::json::array();
  for (const auto& c : report.controls)
    controls.push_back({{"path", c.path},
                        {"x", c.touch.x * css},
                        {"y", c.touch.y * css},
                        {"w", c.touch.w * css},
                        {"h", c.touch.h * css}});
  for (const auto& t : report.texts) texts.push_back({{"path", t.path}, {"size", t.size * css}});
  return nlohmann::json{{"phone", UiLayout::phone()}, {"controls", controls}, {"texts", texts}}.dump();
}

std::string WebGame::locate(const std::string& nameOrPath) const {
  GameObject* go = engine_ ? engine_->find(nameOrPath) : nullptr;
  RectTransform* rt = go && go->activeInHierarchy() ? go->getComponent<RectTransform>() : nullptr;
  if (!rt) return "null";
  render::PixelRect r = render::canvasRectToTarget(view_, rt->rect());
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  double sx = static_cast<double>(ww) / std::max(1, pw), sy = static_cast<double>(wh) / std::max(1, ph);
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}", r.x * sx, r.y * sy,
                r.w * sx, r.h * sy);
  return buf;
}

void WebGame::setAutoplay(int framesPerAnimationFrame) {
  if (framesPerAnimationFrame <= 0) {
    autoplay_.reset();
    return;
  }
  autoFrames_ = framesPerAnimationFrame;
  if (!autoplay_) autoplay_ = std::make_unique<headless::Autoplay>(headless::RunOptions{});
}

WebGame* game = nullptr;
bool started = false;
bool stopped = false;  // the game plays in another tab now

void animationFrame() {
  if (stopped) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!started) {
    // The save must be in memory before the start scene runs.
    if (!page::storageReady()) return;
    started = true;
    game = new WebGame;
    if (!game->open()) {
      page::failed("This browser could not start the game (WebGL is needed).");
      emscripten_cancel_main_loop();
      return;
    }
    page::started();
  }
  if (game->quit()) {
    emscripten_cancel_main_loop();
    return;
  }
  game->frame();
}

std::string returned;

}  // namespace

void startLiveGame() {
  Files::setDataDir(page::kDataDir);
  Files::setReplacedHandler([](const std::filesystem::path&) { page::persist(); });
  // The analytics log stays in memory: nothing of it needs to outlive the page.
  setAnalytics(std::make_shared<LocalAnalytics>("/tmp/analytics.jsonl"));
  progress::Transfer transfer;
  transfer.exportFile = [] { page::exportSave(Files::dataPath("data")); };
  transfer.importFile = [] { page::pickSaveToImport(); };
  progress::setTransfer(std::move(transfer));
  page::mountStorage();
  // A new player's first run opens with the card of the items and the controls.
  showFirstRunOpening(true);
  emscripten_set_main_loop(animationFrame, 0, 0);
}

}  // namespace pv::web

// What the page's script can call (Module.ccall).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pv_scene_dump() {
  pv::web::returned = pv::web::game ? pv::web::game->dump() : std::string("{}\n");
  return pv::web::returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pv_frame_stats() {
  pv::web::returned = pv::web::game ? pv::web::game->frameStats() : std::string("{}");
  return pv::web::returned.c_str();
}

EMSCRIPTEN_KEEPALIVE void pv_frame_stats_reset() {
  if (pv::web::game) pv::web::game->resetFrameStats();
}

EMSCRIPTEN_KEEPALIVE void pv_autoplay(int framesPerAnimationFrame) {
  if (pv::web::game) pv::web::game->setAutoplay(framesPerAnimationFrame);
}

EMSCRIPTEN_KEEPALIVE const char* pv_locate(const char* nameOrPath) {
  pv::web::returned = pv::web::game ? pv::web::game->locate(nameOrPath) : std::string("null");
  return pv::web::returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pv_layout() {
  pv::web::returned = pv::web::game ? pv::web::game->layout() : std::string("{}");
  return pv::web::returned.c_str();
}

// Another tab of the page plays now: this one stops for good (its last save
// is already in memory; the page stores it before letting the other tab go).
EMSCRIPTEN_KEEPALIVE void pv_stop() {
  pv::web::stopped = true;
  if (pv::web::game) pv::web::game->stop();
}

EMSCRIPTEN_KEEPALIVE void pv_set_covered(int covered) {
  if (pv::web::game) pv::web::game->setCovered(covered != 0);
}

}  // extern "C"
