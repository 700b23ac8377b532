#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/log.h"

namespace {

// How far ahead the main thread mixes: about 46 ms at first (under three
// animation frames), a block more after each gap the worklet had to fill with
// silence, up to about 186 ms on a page that is often held up.
constexpr int kBlock = 512;
constexpr int kFirstAhead = 2048;
constexpr int kMostAhead = 8192;

}  // namespace

// clang-format off
// The context starts at once (suspended until a gesture on phones); the
// worklet's module loads on its own, and blocks are mixed once it is there.
EM_JS(int, pv_js_audio_open, (int rate), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || typeof AudioWorkletNode === "undefined") return 0;
  var a = Module.pvAudio = { ctx: null, node: null, posted: 0, played: 0, silent: 0, failed: false };
  try {
    a.ctx = new Context({ sampleRate: rate, latencyHint: "interactive" });
  } catch (e) {
    return 0;
  }
  if (!a.ctx.audioWorklet) return 0;
  a.ctx.audioWorklet.addModule("audio-worklet.js").then(function() {
    a.node = new AudioWorkletNode(a.ctx, "pawvale-output", { numberOfInputs: 0, outputChannelCount: [2] });
    a.node.port.onmessage = function(e) {
      a.played = e.data[0];
      a.silent = e.data[1];
    };
    a.node.connect(a.ctx.destination);
  }).catch(function(e) {
    console.warn("pawvale: no sound worklet:", e);
    a.failed = true;
  });
  return 1;
});

// Frames the worklet still has to play (-1: not ready yet; -2: it failed;
// -3: the context is suspended).
EM_JS(int, pv_js_audio_queued, (), {
  var a = Module.pvAudio;
  if (!a || a.failed) return -2;
  if (!a.node) return -1;
  // A suspended context plays nothing (before a gesture, a hidden page).
  if (a.ctx.state !== "running") return -3;
  return a.posted - a.played;
});

EM_JS(int, pv_js_audio_silent, (), { return Module.pvAudio ? Module.pvAudio.silent : 0; });

EM_JS(void, pv_js_audio_post, (const float* samples, int frames), {
  var a = Module.pvAudio;
  var block = HEAPF32.slice(samples >> 2, (samples >> 2) + 2 * frames);
  a.node.port.postMessage(block, [block.buffer]);
  a.posted += frames;
});

EM_JS(void, pv_js_audio_close, (), {
  var a = Module.pvAudio;
  if (!a) return;
  if (a.node) a.node.disconnect();
  if (a.ctx) a.ctx.close().catch(function() {});
  Module.pvAudio = null;
});
// clang-format on

namespace pv::web {

void WebAudio::open() {
  worklet_ = pv_js_audio_open(sound::Mixer::kSampleRate) != 0;
  ahead_ = kFirstAhead;
  silent_ = 0;
  last_ = emscripten_get_now();
  if (!worklet_) fallback_.open();
}

void WebAudio::close() {
  if (worklet_) pv_js_audio_close();
  worklet_ = false;
  fallback_.close();
}

std::string WebAudio::driver() const {
  if (worklet_) return "worklet";
  return fallback_.driver().empty() ? std::string("none") : fallback_.driver();
}

void WebAudio::frame() {
  if (!worklet_) return;
  int queued = pv_js_audio_queued();
  if (queued == -2) {
    // The worklet did not load: SDL's output plays instead.
    close();
    fallback_.open();
    Debug::log("Sound: " + driver() + " instead of the worklet");
    return;
  }
  mixer_.pump();
  double now = emscripten_get_now();
  double elapsed = std::min(0.1, (now - last_) / 1000.0);
  last_ = now;
  if (queued == -3) {
    // Nothing is heard, but the sounds go on at their pace (and end), as
    // with the window's silent driver: no pile of voices for later.
    block_.resize(static_cast<size_t>(elapsed * sound::Mixer::kSampleRate + 1) * sound::Mixer::kChannels);
    mixer_.mix(block_.data(), static_cast<int>(block_.size() / sound::Mixer::kChannels));
    return;
  }
  if (int silent = pv_js_audio_silent(); silent > silent_) {
    silent_ = silent;
    ahead_ = std::min(kMostAhead, ahead_ + kBlock);
  }
  if (queued < 0 || queued >= ahead_) return;
  block_.resize(static_cast<size_t>(kBlock) * sound::Mixer::kChannels);
  for (int wanted = ahead_ - queued; wanted > 0; wanted -= kBlock) {
    mixer_.mix(block_.data(), kBlock);
    pv_js_audio_post(block_.data(), kBlock);
  }
}

}  // namespace pv::web
