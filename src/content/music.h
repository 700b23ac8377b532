#pragma once
// The game's music, composed and rendered in code: each piece is a plan (tempo,
// key, chord progressions, instruments, groove) from which the melody and the
// parts are generated, always the same way.

#include <string>
#include <vector>

namespace pv::sounds::music {

// Sample rate of the music; the mixer resamples it.
constexpr int kRate = 22050;
// Loudness every piece is brought to, in LUFS (see synth::loudness).
constexpr float kLoudness = -17.0f;

struct PieceInfo {
  std::string name;
  double bpm;
  int beatsPerBar;
  int bars;  // intro to outro, without the final ring
};

// Names of the pieces of each pack, in pack order, and of the tutorial piece.
const std::vector<std::string>& calmNames();
const std::vector<std::string>& mediumNames();
const std::vector<std::string>& bouncyNames();
const std::string& tutorialName();

bool isPiece(const std::string& name);
PieceInfo info(const std::string& name);
// Renders a piece at kRate; empty for an unknown name.
std::vector<float> render(const std::string& name);

}  // namespace pv::sounds::music
