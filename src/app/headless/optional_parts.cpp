#include "app/headless/run_options.h"

namespace pv::headless {

// One line per optional part built into the binary; a part left out answers
// "not available yet".
const OptionalParts& optionalParts() {
  static const OptionalParts parts = [] {
    OptionalParts p;
    p.audioOut = makeAudioOut;
    p.autoplay = makeAutoplay;       // src/app/headless/autoplay.cpp
    p.screenshot = writeScreenshot;  // src/app/headless/screenshot_writer.cpp
    p.window = runWindow;            // src/app/desktop/window.cpp
    return p;
  }();
  return parts;
}

}  // namespace pv::headless
