// --audio-out: the software mixer renders every frame's worth of sound into a
// WAV file, so a headless run can be listened to.

#include <ostream>

#include "app/headless/run_options.h"
#include "app/sound/mixer.h"

namespace pv::headless {

namespace {
class AudioOut : public FrameHook {
 public:
  explicit AudioOut(std::filesystem::path file) : file_(std::move(file)) {}
  Result<> open() { return recorder_.open(file_); }
  void afterFrame(FrameContext& ctx) override { recorder_.frame(mixer_, ctx.dt); }
  bool finish(std::ostream&, std::ostream& err) override {
    if (auto written = recorder_.close(); !written) {
      err << "pawvale: --audio-out: " << written.why() << "\n";
      return false;
    }
    return true;
  }

 private:
  std::filesystem::path file_;
  sound::Mixer mixer_;
  sound::WavRecorder recorder_;
};
}  // namespace

Result<std::unique_ptr<FrameHook>> makeAudioOut(const RunOptions& options) {
  auto hook = std::make_unique<AudioOut>(options.audioOut);
  if (auto opened = hook->open(); !opened) return fail("--audio-out: " + opened.why());
  return std::unique_ptr<FrameHook>(std::move(hook));
}

}  // namespace pv::headless
