#pragma once
// The game's music, composed and rendered in code: each piece is a plan (tempo,
// key, chord progressions, instruments, groove) from which the melody and the
// parts are generated, always the same way.

#include <memory>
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
// The length of a piece in samples at kRate, known without rendering it; 0
// for an unknown name.
long lengthOf(const std::string& name);

// A piece rendered as it plays: each read() renders the next samples from the
// notes sounding at that moment. Memory is a block or two and those notes, not
// the piece; the samples are those of render(), up to float rounding.
class PieceStream {
 public:
  // An unknown name gives a stream of silence of length 0.
  explicit PieceStream(const std::string& name);
  ~PieceStream();
  PieceStream(const PieceStream&) = delete;
  PieceStream& operator=(const PieceStream&) = delete;

  long length() const;
  // The next `count` samples; silence past the end.
  void read(float* out, long count);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// The whole piece at once at kRate, the way the stream's length and gain were
// measured (slow: for tests and for measuring a changed piece): its samples,
// cut after the silent end of the ring, and the gain that brought it to
// kLoudness. Empty for an unknown name.
struct Rendering {
  std::vector<float> samples;
  float gain = 1;
};
Rendering render(const std::string& name);

}  // namespace pv::sounds::music
