#include "app/replay/player.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "app/headless/scene_dump.h"
#include "app/replay/recorder.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/local/local_services.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "run_state/run_state.h"

namespace pv::replay {

namespace {
// The words were checked when the replay was read.
float num(const std::string& w) { return static_cast<float>(std::strtod(w.c_str(), nullptr)); }

int whole(const std::string& w) {
  int v = 0;
  std::from_chars(w.data(), w.data() + w.size(), v);
  return v;
}

// An object by its full path from a root.
GameObject* byPath(Engine& engine, const std::string& path) {
  // For "a/b/c" the root is "a" and the loop below looks up "b", then "c", each under the object
  // found before. Without a slash the whole path is the root's name and the root itself is the
  // answer.
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (GameObject* root : engine.roots()) {
    if (root->name != rootName) continue;
    GameObject* g = root;
    size_t at = slash;
    while (g && at != std::string::npos) {
      size_t next = path.find('/', at + 1);
      g = g->find(path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      at = next;
    }
    // Roots may share a name: when the path breaks off under one of them, g is null and the next
    // root is tried.
    if (g) return g;
  }
  return nullptr;
}

template <class T>
Result<T*> controlAt(Engine& engine, const std::string& path) {
  GameObject* go = byPath(engine, path);
  // A missing object and an object without a T both end in the same failure.
  T* c = go ? go->getComponent<T>() : nullptr;
  if (!c) return fail("there is no control \"" + path + "\" to use");
  return c;
}

Result<> writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  return fileio::writeWholeFile(file, bytes);
}
}  // namespace

Result<> Player::apply(Engine& engine, const Event& e) {
  const auto& a = e.args;
  const std::string& k = e.kind;
  if (k == "touches") {
    std::vector<Touch> touches;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      touches.push_back(
          Touch{whole(a[i]), {num(a[i + 2]), num(a[i + 3])}, static_cast<TouchPhase>(whole(a[i + 1]))});
    engine.setTouches(std::move(touches));
  } else if (k == "screen") {
    engine.setScreenSize(whole(a[0]), whole(a[1]));
  } else if (k == "layout") {
    UiLayout::setPointsPerUnit(num(a[0]));
  } else if (k == "pointer") {
    Vec2 p{num(a[1]), num(a[2])};
    if (a[0] == "down") UiPointer::down(p);
    if (a[0] == "move") UiPointer::move(p);
    if (a[0] == "up") UiPointer::up(p);
  } else if (k == "press") {
    auto b = controlAt<Button>(engine, a[0]);
    if (!b) return b.failure();
    (*b)->pressFromPlayer();
  } else if (k == "toggle") {
    auto t = controlAt<Toggle>(engine, a[0]);
    if (!t) return t.failure();
    (*t)->setFromPlayer(a[1] == "on");
  } else if (k == "slider") {
    auto s = controlAt<Slider>(engine, a[0]);
    if (!s) return s.failure();
    (*s)->setFromPlayer(num(a[1]));
  } else if (k == "dropdown") {
    auto d = controlAt<Dropdown>(engine, a[0]);
    if (!d) return d.failure();
    (*d)->setFromPlayer(whole(a[1]));
  } else if (k == "key") {
    Keys::press(engine, a[0]);
  } else if (k == "command") {
    Navigation::input(engine, *commandNamed(a[0]), *deviceNamed(a[1]));
  } else if (k == "device") {
    Navigation::noteDevice(*deviceNamed(a[0]));
  } else if (k == "focus") {
    Application::notifyFocus(a[0] == "on");
  } else if (k == "store") {
    using A = local::LocalStore::Answer;
    A answer = a[0] == "approve" ? A::Approve : a[0] == "cancel" ? A::Cancel : A::Fail;
    auto reason =
        a.size() > 1 ? *store::parsePurchaseFailureReason(a[1]) : store::PurchaseFailureReason::Unknown;
    return local::localStore().answer(answer, reason);
  } else if (k == "ad") {
    auto& ads = local::localAds();
    if (a[0] == "ready" || a[0] == "notready")
      ads.setReady(a[0] == "ready");
    else
      return ads.answer(a[0] == "finished"  ? ads::ShowResult::Finished
                        : a[0] == "skipped" ? ads::ShowResult::Skipped
                                            : ads::ShowResult::Failed);
  } else if (k == "invite") {
    if (a[0] == "cancel")
      return local::localSocial().answer(std::nullopt);
    else
      return local::localSocial().answer(std::vector<std::string>(a.begin() + 1, a.end()));
  }
  return {};
}

void Player::step(Engine& engine) {
  if (done()) return;
  auto leave = [&](const std::string& why) { error_ = why; };
  while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame_) {
    const Event& e = replay_.events[nextEvent_++];
    std::string why;
    try {
      why = apply(engine, e).why();
    } catch (const std::exception& ex) {
      why = ex.what();
    }
    if (!why.empty())
      return leave("the replay differs from the recording at frame " + std::to_string(frame_ + 1) +
                   ": its input \"" + e.kind + "\" found " + why);
  }
  while (nextTime_ < replay_.frameTimes.size() && replay_.frameTimes[nextTime_].first == frame_ + 1)
    dt_ = replay_.frameTimes[nextTime_++].second;
  engine.step(dt_);
  ++frame_;
  if (frame_ % replay_.checkEvery == 0) {
    size_t i = static_cast<size_t>(frame_ / replay_.checkEvery) - 1;
    if (i < replay_.checks.size() && checkHash(replay_, engine) != replay_.checks[i])
      return leave("the replay differs from the recording at frame " + std::to_string(frame_) +
                   " (the scene's hash; it matched at frame " + std::to_string(frame_ - replay_.checkEvery) +
                   ")");
  }
}

Result<> Player::checkEnd(const Engine& engine) {
  auto leave = [&](const std::string& why) {
    error_ = why;
    return fail(why);
  };
  if (!error_.empty()) return fail(error_);
  if (frame_ < replay_.frames) return leave("the replay stopped at frame " + std::to_string(frame_));
  std::string endHash = replay_.daily ? runHash(engine) : hashOf(headless::sceneDumpText(engine));
  if (endHash != replay_.endDump)
    return leave("the replay differs from the recording at its end, frame " + std::to_string(frame_) +
                 " (the scene's hash)");
  auto save = readBytes(Files::dataPath(kSaveFileName));
  std::optional<std::string> saveHash;
  if (save) saveHash = hashOf(*save);
  if (saveHash != replay_.endSave)
    return leave("the replay's save file at the end differs from the recording's");
  if (replay_.daily) {
    const RunState* run = RunState::current;
    if (!run || !run->gameOver) return leave("the replay ends before its daily run is over");
    if (run->score != replay_.daily->score)
      return leave("the replay says its daily run scored " + std::to_string(replay_.daily->score) +
                   ", but played back it scores " + std::to_string(run->score));
  }
  return {};
}

Result<> writeStartFiles(const Replay& replay, const std::filesystem::path& dir) {
  auto put = [&](const char* name, const std::string& bytes) -> Result<> {
    return writeBytes(dir / name, bytes);
  };
  if (replay.save)
    if (auto written = put(kSaveFileName, *replay.save); !written) return written;
  if (replay.friends)
    if (auto written = put(kFriendsFileName, *replay.friends); !written) return written;
  if (!replay.preferences.empty()) return put(kPreferencesFileName, replay.preferences.dump() + "\n");
  return {};
}

}  // namespace pv::replay
