#include "app/desktop/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/audio_device.h"
#include "app/desktop/game_pads.h"
#include "app/desktop/pointer_input.h"
#include "app/desktop/renderer_choice.h"
#include "app/desktop/window_geometry.h"
#include "app/headless/player_input.h"
#include "app/headless/scene_dump.h"
#include "app/render/renderer.h"
#include "app/render/screenshot.h"
#include "app/render/text_cache.h"
#include "app/render/watch_bar.h"
#include "app/replay/player.h"
#include "app/replay/replay_run.h"
#include "app/replay/watch.h"
#include "content/scenes.h"
#include "menu/daily_menu.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace pv::desktop {

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
// With vsync the present waits; this only keeps a broken vsync from spinning.
constexpr double kVsyncGuardPeriod = 1.0 / 240.0;
// After a stall of two seconds the game advances by 0.1 s, not by one huge step.
constexpr double kMaxFrameTime = 0.1;

// Owns the window and its renderer. The renderer goes first, since it draws into the window, and
// either may be null when opening failed half way.
struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string name;
  bool vsync = false;
  ~Video() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// OpenGL drawn by the CPU (Mesa's llvmpipe and friends): slower than SDL's software renderer.
bool openGlInSoftware() {
  using GetString = const unsigned char* (*)(unsigned int);
  // The function is looked up through SDL and needs a current OpenGL context, so this is called
  // only once an OpenGL renderer exists. When the function or the name can't be had the answer is
  // false, which keeps the accelerated renderer.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  const unsigned char* raw = get(0x1F01);  // GL_RENDERER
  if (!raw) return false;
  std::string name(reinterpret_cast<const char*>(raw));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("swrast") != std::string::npos || name.find("software") != std::string::npos;
}

// The window starts hidden, so one that openVideo drops after trying its renderer is not seen;
// openVideo shows the one it keeps.
SDL_Window* makeWindow(const char* title, Uint32 extra) {
  return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | extra);
}

bool openVideo(Video& v) {
  // PAWVALE_RENDERER names the renderer to use ("software", "opengl", ...); else
  // an accelerated one unless it could only be OpenGL drawn by the CPU, which
  // is slower than SDL's own software renderer.
  const char* pick = std::getenv("PAWVALE_RENDERER");
  std::string want = pick ? pick : "";
  const char* video = SDL_GetCurrentVideoDriver();
  // A renderer named by the player skips this check, so the choice stands even where OpenGL runs
  // on the CPU.
  std::string softwareGl =
      want.empty()
          ? softwareOpenGlReason([](const char* name) { return std::getenv(name); }, video ? video : "")
          : "";
  if (!softwareGl.empty())
    Debug::log("Renderer: software, since OpenGL here is drawn by the CPU (" + softwareGl + ")");
  if (want != "software" && softwareGl.empty()) {
    if (!want.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, want.c_str());
    v.window = makeWindow("Pawvale", 0);
    if (v.window)
      v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    // SDL may hand back its software renderer here too; that counts as a failure, so the window is
    // made again below with the settings meant for software drawing.
    bool keep =
        v.renderer && SDL_GetRendererInfo(v.renderer, &info) == 0 && std::strcmp(info.name, "software") != 0;
    // Where the probe could not tell (an X server without GPU on a machine with one), the context does.
    if (keep && want.empty() && std::strncmp(info.name, "opengl", 6) == 0 && openGlInSoftware()) keep = false;
    if (keep) {
      v.name = info.name;
      v.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    } else {
      if (v.renderer) SDL_DestroyRenderer(v.renderer);
      if (v.window) SDL_DestroyWindow(v.window);
      // Both must be null again: the branch below runs only without a renderer, and Video's
      // destructor would otherwise destroy them a second time.
      v.renderer = nullptr;
      v.window = nullptr;
    }
  }
  // Reached when software was asked for or expected, and also when the accelerated attempt failed,
  // even with a renderer named. The hint has to be set before the window's surface is first used.
  if (!v.renderer) {
    // The window's own framebuffer, not one presented through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    v.window = makeWindow("Pawvale", 0);
    if (!v.window) {
      Debug::logError(std::string("Couldn't open the window: ") + SDL_GetError());
      return false;
    }
    v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
    if (!v.renderer) {
      Debug::logError(std::string("Couldn't draw into the window: ") + SDL_GetError());
      return false;
    }
    v.name = "software";
    v.vsync = false;
  }
  SDL_ShowWindow(v.window);
  return true;
}

std::filesystem::path screenshotName() {
  int y, mo, d, h, mi, s;
  Clock::now().toCivil(y, mo, d, h, mi, s);
  char name[64];
  std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d.png", y, mo, d, h, mi, s);
  return Files::dataPath(name);
}

// SDL's key name in the game's spelling: lower case, "_" for spaces
// ("Up" → "up", "Keypad Enter" → "keypad_enter"), "shift+tab" for a back tab.
std::string keyName(const SDL_Keysym& k) {
  if (k.sym == SDLK_TAB && (k.mod & KMOD_SHIFT)) return "shift+tab";
  std::string name = SDL_GetKeyName(k.sym);
  // tolower is given an unsigned char, because a name with bytes outside ASCII could otherwise
  // pass a negative value, which is undefined.
  for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

class Window {
 public:
  // With `watch`, the window shows a replay instead of taking the player's input.
  // A watch from the menu comes with its session, which says how the check went.
  Window(const headless::RunOptions& options, Video& video, replay::Player* watch,
         replay::WatchSession* session = nullptr)
      : options_(options), video_(video), watch_(watch), session_(session) {}

  int run();
  // The game ended to show a replay the player asked for from the menu.
  bool leftToWatch() const { return leftToWatch_; }

 private:
  void handle(const SDL_Event& e);
  void key(const SDL_KeyboardEvent& k);
  // One frame; true when it loaded another scene.
  bool frame(double dt);
  // Writes what the command line asked for at the end; false when one failed.
  bool finish();
  bool watchKey(SDL_Keycode k);
  // A click, a tap or a pad button on the watch bar.
  void watchInput(const SDL_Event& e);
  void updateWatchBar();
  // How large a canvas unit is on the screen, for the phone layout.
  void measureLayout();
  // Writes the replay so far; false (the player told) when it failed.
  bool keepReplay(const std::filesystem::path& file);
  void toggleFullScreen();
  // A file that could not be written is told in a message (and logged);
  // whether it was written.
  bool told(const Result<>& written, const std::string& what);

  const headless::RunOptions& options_;
  Video& video_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
  PointerInput pointer_;
  GamePads pads_;
  // Keys and pad commands of this frame, handed in after the touches.
  std::vector<std::string> keys_;
  std::vector<Command> padCommands_;
  render::ViewRect view_;
  std::string scene_;
  bool quit_ = false;
  // F11: SDL's full screen where a window manager carries it out, else a
  // borderless window of the screen's size; the windowed place to go back to.
  enum class FullScreen { Off, Desktop, Borderless };
  FullScreen fullScreen_ = FullScreen::Off;
  SDL_Rect windowed_{};
  // Every run in the window is recorded, so F9 can keep it.
  std::unique_ptr<replay::Recorder> recorder_;
  replay::Player* watch_ = nullptr;
  replay::WatchSession* session_ = nullptr;
  std::unique_ptr<render::WatchBar> bar_;
  bool watchReported_ = false;
  bool leftToWatch_ = false;
};

namespace {
// Whether the window really covers the screen: a window manager resizes it a
// moment after the request; without one it never does.
bool fillsScreen(SDL_Window* window, const SDL_Rect& screen) {
  for (int i = 0; i < 30; ++i) {
    SDL_PumpEvents();
    std::optional<PixelSize> real = serverWindowSize(window);
    if (!real) return true;  // nothing to check it against: SDL's word
    if (real->w == screen.w && real->h == screen.h) return true;
    SDL_Delay(20);
  }
  return false;
}
}  // namespace

void Window::toggleFullScreen() {
  SDL_Window* window = video_.window;
  if (fullScreen_ != FullScreen::Off) {
    if (fullScreen_ == FullScreen::Desktop && SDL_SetWindowFullscreen(window, 0) != 0)
      Debug::logWarning(std::string("Couldn't leave full screen: ") + SDL_GetError());
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    fullScreen_ = FullScreen::Off;
    Debug::log("Windowed: " + std::to_string(windowed_.w) + "x" + std::to_string(windowed_.h));
    return;
  }
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) {
    Debug::logWarning(std::string("Couldn't find the screen's size: ") + SDL_GetError());
    return;
  }
  std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && fillsScreen(window, screen)) {
    fullScreen_ = FullScreen::Desktop;
    Debug::log("Full screen: " + size);
    return;
  }
  // No window manager carried it out: undo it, then cover the screen with a
  // borderless window, which needs none.
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, screen.x, screen.y);
  SDL_SetWindowSize(window, screen.w, screen.h);
  fullScreen_ = FullScreen::Borderless;
  Debug::log("Full screen: a borderless window of " + size);
}

bool Window::keepReplay(const std::filesystem::path& file) {
  if (!recorder_) return true;
  auto saved = replay::saveRecording(*recorder_, *engine_, file);
  if (saved) Debug::log("Replay saved to " + file.string());
  return told(saved, "The replay was not saved");
}

bool Window::told(const Result<>& written, const std::string& what) {
  if (written) return true;
  tellPlayer(what, what + ": " + written.why() + ".", video_.window);
  return false;
}

// Watching a replay: Space pauses, "." steps one frame while paused, 1, 2 and 4
// set the speed, Esc closes.
bool Window::watchKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE:
      bar_->paused = !bar_->paused;
      return true;
    case SDLK_1:
    case SDLK_2:
    case SDLK_4:
      bar_->speed = k == SDLK_1 ? 1 : k == SDLK_2 ? 2 : 4;
      Debug::log("Replay speed x" + std::to_string(bar_->speed));
      return true;
    case SDLK_PERIOD:
      // One frame at a time while paused.
      if (bar_->paused && !watch_->done()) watch_->step(*engine_);
      return true;
    case SDLK_ESCAPE:
      quit_ = true;
      return true;
    default:
      return false;
  }
}

void Window::key(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;
  if (k.keysym.sym == SDLK_F11) {
    toggleFullScreen();
    return;
  }
  if (watch_) {
    watchKey(k.keysym.sym);
    return;
  }
  if (k.keysym.sym == SDLK_F9) {
    keepReplay(replay::keptReplayName());
    return;
  }
  if (k.keysym.sym == SDLK_F12) {
    std::filesystem::path file = screenshotName();
    auto written = render::writeScreenshot(*engine_, file, std::max(1, view_.w), std::max(1, view_.h));
    if (written) Debug::log("Screenshot saved to " + file.string());
    told(written, "The screenshot was not saved");
    return;
  }
  std::string name = keyName(k.keysym);
  if (!name.empty()) keys_.push_back(name);
}

void Window::watchInput(const SDL_Event& e) {
  using A = render::WatchBar::Action;
  A action = A::None;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
      e.button.which != SDL_TOUCH_MOUSEID) {
    // Window points to renderer pixels (they differ on a high-density screen).
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(video_.window, &ww, &wh);
    SDL_GetRendererOutputSize(video_.renderer, &pw, &ph);
    action = bar_->hit(view_, e.button.x * pw / std::max(1, ww), e.button.y * ph / std::max(1, wh));
  } else if (e.type == SDL_FINGERDOWN) {
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(video_.renderer, &pw, &ph);
    action = bar_->hit(view_, static_cast<int>(e.tfinger.x * static_cast<float>(pw)),
                       static_cast<int>(e.tfinger.y * static_cast<float>(ph)));
  } else if (auto command = pads_.handle(e)) {
    // A pauses, B closes, left and right change the speed.
    int faster = bar_->speed == 1 ? 2 : 4, slower = bar_->speed == 4 ? 2 : 1;
    action = *command == Command::Confirm ? A::Pause
             : *command == Command::Back  ? A::Close
             : *command == Command::Right ? (faster == 2 ? A::Speed2 : A::Speed4)
             : *command == Command::Left  ? (slower == 2 ? A::Speed2 : A::Speed1)
                                          : A::None;
  }
  if (bar_->apply(action)) quit_ = true;
}

void Window::updateWatchBar() {
  if (!bar_) return;
  const replay::Replay* r = session_ ? &session_->replay() : nullptr;
  if (r && r->daily) bar_->title = "Daily run of " + r->daily->day;
  bar_->progress = "frame " + std::to_string(watch_->frame()) + (bar_->paused ? " (paused)" : "");
}

void Window::handle(const SDL_Event& e) {
  if (watch_) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      quit_ = true;
    if (e.type == SDL_KEYDOWN) key(e.key);
    watchInput(e);
    return;
  }
  if (e.type == SDL_DROPFILE) {
    // A replay dropped on the window is watched, as from "Watch a replay".
    if (e.drop.file) replay::requestWatchOfFile(e.drop.file);
    SDL_free(e.drop.file);
    return;
  }
  if (pointer_.handle(e, video_.window, video_.renderer, view_)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::notifyFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pointer_.cancel();
        Application::notifyFocus(false);
      }
      break;
    case SDL_KEYDOWN:
      key(e.key);
      break;
    default:
      if (auto command = pads_.handle(e)) padCommands_.push_back(*command);
      break;
  }
}

void Window::measureLayout() {
  if (watch_) return;  // a replay shown lays out as it was recorded
  if (auto forced = headless::layoutPointsPerUnit(options_)) {
    UiLayout::setPointsPerUnit(*forced);
    return;
  }
  // Screen coordinates are the window's points; on a high-density screen
  // the renderer has more pixels than that.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(video_.window, &ww, &wh);
  SDL_GetRendererOutputSize(video_.renderer, &pw, &ph);
  float pointsPerPixel = static_cast<float>(wh) / static_cast<float>(std::max(1, ph));
  UiLayout::setPointsPerUnit(static_cast<float>(view_.h) * pointsPerPixel / 720.0f);
}

bool Window::frame(double dt) {
  if (watch_) {
    for (int i = 0; i < bar_->speed && !bar_->paused && !watch_->done(); ++i) watch_->step(*engine_);
    if (watch_->done() && !watchReported_) {
      watchReported_ = true;
      if (session_) {
        bar_->verdict = session_->verdict(*engine_);
        bar_->checked = bar_->verdict.rfind("Checked", 0) == 0;
      } else {
        auto same = watch_->checkEnd(*engine_);
        Debug::log(same ? "Replay finished: the same as the recording" : same.why());
        bar_->verdict = same ? "The same as the recording." : same.why();
        bar_->checked = static_cast<bool>(same);
      }
    }
    updateWatchBar();
  } else {
    engine_->setScreenSize(std::max(1, view_.w), std::max(1, view_.h));
    engine_->setTouches(pointer_.nextFrame());
    for (const std::string& k : keys_) {
      std::string did = Keys::press(*engine_, k);
      if (!did.empty()) Debug::log("key: " + did);
    }
    for (Command c : padCommands_) {
      std::string did = Navigation::input(*engine_, c, InputDevice::Pad);
      if (!did.empty()) Debug::log("pad: " + did);
    }
    engine_->step(static_cast<float>(dt));
  }
  keys_.clear();
  padCommands_.clear();
  bool loaded = engine_->activeScene() != scene_;
  if (loaded) {
    scene_ = engine_->activeScene();
    Debug::log("Scene: " + scene_);
  }
  try {
    renderer_->draw(*engine_);
  } catch (const std::exception& ex) {
    Debug::logError(std::string("Drawing the frame failed: ") + ex.what());
  }
  if (bar_) bar_->draw(view_);
  SDL_RenderPresent(video_.renderer);
  return loaded;
}

bool Window::finish() {
  // Asked for on the command line: a failure is an error line and the exit
  // status, as headless.
  bool ok = true;
  auto check = [&](const Result<>& written) {
    if (!written) Debug::logError(written.why());
    ok = ok && written.ok();
  };
  if (!options_.record.empty() && recorder_)
    check(replay::saveRecording(*recorder_, *engine_, options_.record));
  if (!options_.dump.empty()) check(headless::writeSceneDump(*engine_, options_.dump));
  if (!options_.screenshot.empty()) check(render::writeScreenshot(*engine_, options_.screenshot));
  return ok;
}

int Window::run() {
  // The player answers the store, the videos and the friend picker in dialogs
  // (a replay being watched answers as it was recorded).
  if (!watch_) {
    local::setInteractive(true);
    recorder_ = replay::startRecording(options_, true);
    // "Watch a replay" in the menu and a replay dropped on the window come here.
    dailyshare::Sharing sharing;
    sharing.watch = [](const std::filesystem::path& file) { replay::requestWatchOfFile(file); };
    dailyshare::setSharing(std::move(sharing));
  }
  engine_ = std::make_unique<Engine>();
  renderer_ = std::make_unique<render::Renderer>(video_.renderer);
  if (watch_) bar_ = std::make_unique<render::WatchBar>(video_.renderer);
  if (video_.name == "software") {
    SDL_Window* window = video_.window;
    renderer_->setDirectTarget([window] { return SDL_GetWindowSurface(window); });
  }
  int w = 1280, h = 720;
  SDL_GetRendererOutputSize(video_.renderer, &w, &h);
  view_ = render::letterbox(w, h);
  measureLayout();
  if (!watch_) engine_->setScreenSize(std::max(1, view_.w), std::max(1, view_.h));
  content::registerScenes(*engine_, options_.startScene);
  engine_->loadSceneNow(options_.startScene.empty() ? content::firstScene() : options_.startScene);
  scene_ = engine_->activeScene();
  Debug::log("Scene: " + scene_);

  AudioDevice audio;
  audio.open();
  Debug::log("Window open: renderer " + video_.name + (video_.vsync ? " with vsync" : "") + ", sound " +
             (audio.driver().empty() ? std::string("none") : audio.driver()));

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  const double period = video_.vsync ? kVsyncGuardPeriod : kFramePeriod;
  double last = now() - kFramePeriod;
  double started = now();
  long long frames = 0;
  double busy = 0;
  double loadWork = -1;  // the frame that loaded a scene, until its next frame has run
  auto ms = [](double seconds) { return std::to_string(seconds * 1000.0).substr(0, 5) + " ms"; };

  while (!quit_) {
    double begin = now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) break;

    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(video_.renderer, &ow, &oh);
    view_ = render::letterbox(ow, oh);
    measureLayout();

    double dt = std::clamp(begin - last, 0.0, kMaxFrameTime);
    last = begin;
    bool loaded = frame(dt);
    ++frames;
    double work = now() - begin;
    busy += work;
    // A scene load is the frame a player waits for: the press, the build, then the first frame drawn.
    if (loadWork >= 0)
      Debug::log("Scene " + scene_ + " loaded in a frame of " + ms(loadWork) + " of work, its first frame " +
                 ms(work));
    loadWork = loaded ? work : -1;

    if (Application::quitRequested()) break;
    if (!watch_ && replay::watchRequested()) {
      // A replay that cannot be checked is told on the records screen and the game goes on.
      if (std::string refused = replay::refusalOfRequest(); !refused.empty()) {
        dailyshare::setStatus(refused);
      } else {
        leftToWatch_ = true;
        break;
      }
    }
    if (options_.frames && frames >= *options_.frames) break;
    if (options_.seconds && now() - started >= *options_.seconds) break;

    // Sleep out the rest of the frame; never spin.
    double left = begin + period - now();
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }

  // Leaving for a replay from the menu, or back from one, writes nothing yet.
  const bool written = leftToWatch_ || session_ ? true : finish();
  audio.close();
  if (frames > 0)
    Debug::log("Window closed after " + std::to_string(frames) + " frames, " +
               std::to_string(busy * 1000.0 / frames).substr(0, 5) + " ms of work a frame");
  renderer_.reset();
  engine_.reset();
  recorder_.reset();
  return written ? 0 : 1;
}

}  // namespace

int runWindow(const headless::RunOptions& options, replay::Player* watch) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::logError(std::string("Couldn't start the video: ") + SDL_GetError());
    return 1;
  }
  // Pads are welcome but not needed: without the subsystem the game plays on.
  bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!pads) Debug::logWarning(std::string("Game controllers unavailable: ") + SDL_GetError());
  int status = 1;
  {
    Video video;
    if (openVideo(video)) {
      Window game(options, video, watch);
      status = game.run();
      bool left = game.leftToWatch();
      headless::RunOptions again = options;
      while (left) {
        // The menu asked for a replay: the game's engine is gone; the replay
        // plays in a data folder of its own, then the game starts again.
        if (auto request = replay::takeWatchRequest()) {
          std::string refused;
          auto session = replay::WatchSession::begin(*request, refused);
          if (session) {
            headless::RunOptions watching = again;
            watching.layoutScale = session->replay().daily->layoutScale;
            Window(watching, video, &session->player(), session.get()).run();
            refused = session->verdictSoFar() ? "Last replay watched: " + *session->verdictSoFar()
                                              : std::string("The replay was closed before its end.");
          }
          session.reset();
          dailyshare::setStatus(refused);
          dailyshare::returnToRecords(true);
        }
        // A new session of the game, recorded from its own start.
        again.seed.reset();
        again.clock.clear();
        replay::fixStartForRecording(again);
        Seeds::setMaster(*again.seed);
        if (auto clock = DateTime::parse(again.clock)) Clock::setFixed(*clock);
        Window next(again, video, nullptr);
        status = next.run();
        left = next.leftToWatch();
      }
    }
  }
  if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return status;
}

// Taking a reference means there is always a replay here, where runWindow reads null as ordinary
// play.
int watchReplay(const headless::RunOptions& options, replay::Player& player) {
  return runWindow(options, &player);
}

namespace {
// `text` with every word too long for a line (a folder's path) broken after
// a "/" or, failing that, anywhere, so that wrapping at spaces can fit it.
std::string breakLongWords(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t run = 0;  // characters since the last space or line break
  std::size_t lastSlash = std::string::npos;
  for (char c : text) {
    out += c;
    if (c == ' ' || c == '\n') {
      run = 0;
      lastSlash = std::string::npos;
      continue;
    }
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
    if (c == '/') lastSlash = out.size();
    if (++run < maxChars) continue;
    const std::size_t at = lastSlash != std::string::npos ? lastSlash : out.size();
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    run = out.size() - at - 1;
    lastSlash = std::string::npos;
  }
  return out;
}

// The message in a small window of its own, in the game's font, until the
// player presses a key, clicks or closes it. False when it cannot be shown.
bool showMessageWindow(const std::string& title, const std::string& message) {
  constexpr int kWidth = 860, kHeight = 300, kMargin = 40;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN);
  if (!window) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  bool shown = false;
  if (renderer) {
    render::TextCache text(renderer);
    render::TextCache::Style style;
    style.pixelSize = 22;
    style.wrapWidth = kWidth - 2 * kMargin;
    style.color = {255, 255, 255, 255};
    style.align = Text::Align::Left;
    render::TextCache::Style hint = style;
    hint.pixelSize = 16;
    hint.color = {200, 200, 200, 255};
    // About 60 characters fit a line at this size.
    auto said = text.get(breakLongWords(message, 60), style);
    auto closing = text.get("Press any key or click to close.", hint);
    shown = said.texture != nullptr;
    const Uint32 id = SDL_GetWindowID(window);
    for (bool open = shown; open;) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        const bool ours = (e.type == SDL_KEYUP && e.key.windowID == id) ||
                          (e.type == SDL_MOUSEBUTTONUP && e.button.windowID == id) ||
                          (e.type == SDL_WINDOWEVENT && e.window.windowID == id &&
                           e.window.event == SDL_WINDOWEVENT_CLOSE) ||
                          e.type == SDL_QUIT;
        if (ours) open = false;
      }
      SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
      SDL_RenderClear(renderer);
      SDL_Rect at{kMargin, kMargin, said.w, said.h};
      SDL_RenderCopy(renderer, said.texture, nullptr, &at);
      if (closing.texture) {
        SDL_Rect below{kMargin, kHeight - kMargin / 2 - closing.h, closing.w, closing.h};
        SDL_RenderCopy(renderer, closing.texture, nullptr, &below);
      }
      SDL_RenderPresent(renderer);
      SDL_Delay(16);
    }
    text.endFrame();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return shown;
}
}  // namespace

void tellPlayer(const std::string& title, const std::string& message, SDL_Window* over) {
  Debug::log(message);
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!showMessageWindow(title, message) &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), over) != 0)
    Debug::logWarning(std::string("Couldn't show the message: ") + SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace pv::desktop
