#include "app/replay/recorder.h"

#include <utility>

#include "app/headless/scene_dump.h"
#include "data/preferences.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace pv::replay {

std::optional<std::string> readBytes(const std::filesystem::path& file) {
  // What a replay can carry back, and only a plain file.
  auto bytes = fileio::readPlainFile(file, kMaxStartFileBytes);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

Recorder::Recorder(const RecordStart& start) {
  replay_.game = gameVersion();
  replay_.seed = start.seed;
  replay_.clockTicks = start.clockTicks;
  replay_.startScene = start.startScene;
  replay_.interactive = start.interactive;
  replay_.firstRunOpening = start.firstRunOpening;
  replay_.save = readBytes(Files::dataPath(kSaveFileName));
  replay_.friends = readBytes(Files::dataPath(kFriendsFileName));
  replay_.preferences = Preferences::shared().all();
  InputLog::setListener(this);
}

Recorder::~Recorder() {
  // Another recorder may have registered since; its registration is left alone.
  if (InputLog::listener() == this) InputLog::setListener(nullptr);
}

void Recorder::onInput(const InputEvent& event) {
  if (replay_.events.size() >= kMaxEvents) return;  // a replay that long would not be read back
  long long frame = Engine::exists() ? Engine::current().frameCount() : 0;
  replay_.events.push_back({frame, event.kind, event.args});
}

void Recorder::onFrame(Engine& engine, float dt) {
  ++replay_.frames;
  // Only a change of dt makes an entry: frames of 0.02, 0.02 and 0.03 s give (1, 0.02) and (3,
  // 0.03).
  if (replay_.frameTimes.empty() || replay_.frameTimes.back().second != dt)
    replay_.frameTimes.emplace_back(replay_.frames, dt);
  if (replay_.frames % replay_.checkEvery == 0) replay_.checks.push_back(sceneHash(engine));
}

Replay Recorder::replay(const Engine& engine) const {
  Replay r = replay_;
  r.endDump = hashOf(headless::sceneDumpText(engine));
  if (auto save = readBytes(Files::dataPath(kSaveFileName))) r.endSave = hashOf(*save);
  return r;
}

}  // namespace pv::replay
