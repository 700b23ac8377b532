#pragma once
// Small menu scenes for the tests: a data controller whose fields the tests set
// directly, a sound-effects player, shop rows built to the row conventions, a
// temporary data directory and a counter of save-file writes.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/sound_fx.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv::test {

// Counts the times the save file "data" is written (closed after writing, or
// moved into place) in a directory.
class SaveCounter {
 public:
  explicit SaveCounter(const std::filesystem::path& dir) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~SaveCounter() {
    if (fd_ >= 0) close(fd_);
  }
  SaveCounter(const SaveCounter&) = delete;
  SaveCounter& operator=(const SaveCounter&) = delete;
  bool works() const { return fd_ >= 0; }
  // Writes seen since the last call.
  int take() {
    alignas(inotify_event) char buf[4096];
    int n = 0;
    for (;;) {
      ssize_t len = read(fd_, buf, sizeof buf);
      if (len <= 0) break;
      for (char* p = buf; p < buf + len;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len > 0 && std::strcmp(e->name, "data") == 0) ++n;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

 private:
  int fd_ = -1;
};

// The seven effect clips, each a few samples long, named after their effect.
inline std::vector<ClipPtr> effectClips() {
  std::vector<ClipPtr> clips;
  for (const char* n :
       {"startGame", "toggleOn", "toggleOff", "buySuccess", "buyFailure", "catSoft", "catHarsh"}) {
    auto c = std::make_shared<AudioClip>();
    c->name = n;
    c->samples.assign(64, 0.0f);
    clips.push_back(c);
  }
  return clips;
}

class MenuTest : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  std::unique_ptr<SaveCounter> saves;
  std::shared_ptr<RecordingAnalytics> reports = std::make_shared<RecordingAnalytics>();
  DataController* data = nullptr;
  SoundFX* fx = nullptr;
  AudioSource* fxSource = nullptr;
  std::string openedUrl;

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    dataDir =
        std::filesystem::temp_directory_path() / ("pawvale-menu-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    saves = std::make_unique<SaveCounter>(dataDir);
    ASSERT_TRUE(saves->works());
    setAnalytics(reports);
    Application::clearQuit();
    Application::setUrlOpener([this](const std::string& url) { openedUrl = url; });
  }
  void TearDown() override {
    Application::clearQuit();
    Application::setUrlOpener(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  // The progress record, made the shared instance so that its own start-up
  // leaves it alone (it neither loads a file nor changes scene).
  DataController* makeData() {
    GameObject* go = createObject("DataController");
    data = go->addComponent<DataController>();
    DataController::instance = data;
    return data;
  }

  SoundFX* makeFX() {
    GameObject* go = createObject("SoundFX");
    fxSource = go->addComponent<AudioSource>();
    fx = go->addComponent<SoundFX>();
    fx->clips = effectClips();
    fx->audioSource = Ref<AudioSource>(fxSource);
    return fx;
  }

  // Name of the effect the player last started ("" when none).
  std::string lastEffect() const {
    return fxSource && fxSource->lastOneShot ? fxSource->lastOneShot->name : "";
  }
  int effectsPlayed() const { return fxSource ? fxSource->oneShotCount : 0; }

  // Builds the scene with `build`, then runs its first frame (every start).
  void begin(std::function<void()> build, float dt = 1 / 60.f) {
    engine.registerScene("T", std::move(build));
    engine.loadSceneNow("T");
    engine.step(dt);
  }
};

// One skins or backgrounds row: 0 row image, 1 lock image, 2 price text,
// 3 preview frame (height 100 at y 30 until owned).
inline GameObject* makeShopRow(GameObject* parent, const std::string& name) {
  GameObject* row = ui::makeGroup(parent, name, {0, 0}, {200, 300});
  ui::makeImage(row, "RowImage", Sprite{}, {0, 0}, {100, 100}, Color{0.5f, 0.5f, 0.5f, 1});
  ui::makeImage(row, "Lock", Sprite{"ui_lock", {1, 1}, ""}, {0, 0}, {40, 40});
  ui::makeText(row, "Price", "", {0, -40}, {160, 40}, 24, Color::black());
  ui::makeGroup(row, "PreviewFrame", {0, 30}, {150, 100});
  return row;
}

// One upgrades row: 0 name, 1 frequency panel, and 2 power panel when
// `withPower`. Each panel: 0 label, 1 lock image, 2 price text; the panel
// itself is the buy button.
inline GameObject* makeUpgradeRow(GameObject* parent, const std::string& name, bool withPower) {
  GameObject* row = ui::makeGroup(parent, name, {0, 0}, {600, 60});
  ui::makeText(row, "Name", name, {-200, 0}, {150, 40});
  auto panel = [&](const std::string& button, float x) {
    GameObject* p = ui::makeGroup(row, button, {x, 0}, {200, 60});
    p->addComponent<Button>();
    ui::makeText(p, "Label", button, {0, 15}, {180, 24}, 20, Color::black());
    ui::makeImage(p, "Lock", Sprite{"ui_lock", {1, 1}, ""}, {-40, -15}, {24, 24});
    ui::makeText(p, "Price", "", {20, -15}, {100, 24}, 20, Color::black());
  };
  panel("FrequencyBuyButton", 0);
  if (withPower) panel("PowerBuyButton", 220);
  return row;
}

inline Text& priceOf(GameObject* row) { return *row->child(2)->getComponent<Text>(); }
inline Image& lockOf(GameObject* row) { return *row->child(1)->getComponent<Image>(); }
inline RectTransform& rectOf(GameObject* go) { return *go->getComponent<RectTransform>(); }

}  // namespace pv::test
