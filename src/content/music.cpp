/*
 * Composes short pieces of music from a table of plans and turns them into samples, either all at
 * once or block by block. A plan goes to an arranger, which has two melodies written and then sets
 * down lead, accompaniment, pad, bass and drums as timed events in a score. One seeded generator
 * feeds both steps, so the order of its draws is part of the piece. The score is then rendered
 * whole, or by a stream that starts events as it reaches them. Both ways share the event starter
 * and the mixer, and the stream takes its length and gain from a table of measured values.
 */
#include "content/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "content/synth.h"

namespace pv::sounds::music {

using synth::Drum;
using synth::Instrument;
using synth::Rng;

namespace {

enum class Mode { Major, Minor, Dorian, Mixolydian };

// Hands out a reference to a function static, which the arranger keeps for its whole life;
// returning a temporary here would leave that reference dangling. Each table holds semitones above
// the tonic for degrees 0 to 6.
const std::array<int, 7>& scaleOf(Mode m) {
  static const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
  static const std::array<int, 7> minor{0, 2, 3, 5, 7, 8, 10};
  static const std::array<int, 7> dorian{0, 2, 3, 5, 7, 9, 10};
  static const std::array<int, 7> mixolydian{0, 2, 4, 5, 7, 9, 10};
  switch (m) {
    case Mode::Major:
      return major;
    case Mode::Minor:
      return minor;
    case Mode::Dorian:
      return dorian;
    case Mode::Mixolydian:
      return mixolydian;
  }
  // Reached only by a value outside the enum; the switch covers each named mode.
  return major;
}

// A chord on a degree of the scale (0 = tonic), stacked in thirds.
struct Chord {
  // Must lie in 0 to 6, because the bass looks it up directly in the seven-entry scale without
  // folding octaves.
  int degree;
  bool seventh = false;
};

enum class Accomp { EPianoArp, PluckArp, HarpWaltz, EPianoChords, OrganSkank, PluckStrum };
enum class Bass { Whole, RootFifth, Pulse8, OomPah, Octaves, Syncopated };
enum class Groove { None, Brush, Pop, Bounce, FourFloor };
enum class Feel { Calm, Medium, Bouncy };

// The recipe of one piece. The table fills these fields by position, so a field inserted or moved
// here shifts every row of the table; new ones belong at the end with a default, like the gains.
struct Plan {
  std::string name;
  double bpm;
  // Three beats are served only by the calm rhythm book. The pop, bounce and four-on-the-floor
  // grooves and all bass patterns except Whole, OomPah and Octaves place notes on fixed positions
  // of a four-beat bar.
  int beatsPerBar;
  int key;  // pitch class of the tonic, 0 = C
  Mode mode;
  // One chord per bar. An eight-bar section wraps around the list, so four chords are played
  // twice.
  std::vector<Chord> progA, progB;
  Feel feel;
  Instrument lead;
  Instrument padSound;
  Accomp accomp;
  Instrument bassSound;
  Bass bass;
  Groove groove;
  float reverb;
  // Fixes every random choice of the piece: melody, note seeds and small loudness changes.
  // Changing it makes different music, so the measured row in kRendered has to be renewed with it.
  std::uint32_t seed;
  // Section order after the intro; 'A' and 'B' of eight bars each.
  std::string form;
  // Mix of the parts.
  float leadGain = 0.55f, accompGain = 0.32f, padGain = 0.28f, bassGain = 0.5f, drumGain = 0.45f;
};

const std::vector<Plan>& plans() {
  // Leaked on purpose, like the rhythm books below: a piece may still be
  // rendering on another thread while the process exits.
  static const std::vector<Plan>& all = *new std::vector<Plan>([] {
    std::vector<Plan> p;
    // Calm: slow, soft, lots of room; sevenths for warmth.
    p.push_back({"calm1",
                 76,
                 4,
                 5,
                 Mode::Major,
                 {{0, true}, {2, true}, {3, true}, {4}},
                 {{5, true}, {3, true}, {1, true}, {4}},
                 Feel::Calm,
                 Instrument::Flute,
                 Instrument::WarmPad,
                 Accomp::EPianoArp,
                 Instrument::SineBass,
                 Bass::RootFifth,
                 Groove::Brush,
                 0.38f,
                 11,
                 "AB"});
    p.push_back({"calm2",
                 84,
                 3,
                 2,
                 Mode::Major,
                 {{0}, {5}, {3}, {4}},
                 {{3}, {0}, {1, true}, {4, true}},
                 Feel::Calm,
                 Instrument::EPiano,
                 Instrument::WarmPad,
                 Accomp::HarpWaltz,
                 Instrument::SineBass,
                 Bass::Whole,
                 Groove::None,
                 0.42f,
                 23,
                 "ABA"});
    p.push_back({"calm3",
                 76,
                 4,
                 9,
                 Mode::Minor,
                 {{0, true}, {5, true}, {2, true}, {6}},
                 {{3, true}, {4, true}, {5, true}, {6}},
                 Feel::Calm,
                 Instrument::SoftLead,
                 Instrument::Pad,
                 Accomp::EPianoChords,
                 Instrument::SineBass,
                 Bass::RootFifth,
                 Groove::Brush,
                 0.36f,
                 37,
                 "AB"});
    // Medium: walking pace, plucks and a light pop beat.
    p.push_back({"medium1",
                 104,
                 4,
                 7,
                 Mode::Major,
                 {{0}, {4}, {5}, {3}},
                 {{3}, {4}, {2}, {5}},
                 Feel::Medium,
                 Instrument::SoftLead,
                 Instrument::Pad,
                 Accomp::PluckArp,
                 Instrument::SynthBass,
                 Bass::Pulse8,
                 Groove::Pop,
                 0.2f,
                 41,
                 "ABA"});
    p.push_back({"medium2",
                 108,
                 4,
                 4,
                 Mode::Minor,
                 {{0}, {5}, {2}, {6}},
                 {{3}, {6}, {2}, {5}},
                 Feel::Medium,
                 Instrument::Flute,
                 Instrument::Pad,
                 Accomp::EPianoChords,
                 Instrument::SynthBass,
                 Bass::Pulse8,
                 Groove::Pop,
                 0.22f,
                 53,
                 "ABA"});
    p.push_back({"medium3",
                 100,
                 4,
                 0,
                 Mode::Mixolydian,
                 {{0}, {6}, {3}, {0}},
                 {{3}, {6}, {0}, {4}},
                 Feel::Medium,
                 Instrument::EPiano,
                 Instrument::Pad,
                 Accomp::PluckArp,
                 Instrument::SynthBass,
                 Bass::RootFifth,
                 Groove::Pop,
                 0.2f,
                 67,
                 "ABA"});
    // Bouncy: quick, off-beat chords, busy drums.
    p.push_back({"bouncy1",
                 132,
                 4,
                 0,
                 Mode::Major,
                 {{0}, {3}, {4}, {3}},
                 {{5}, {3}, {0}, {4}},
                 Feel::Bouncy,
                 Instrument::BrightLead,
                 Instrument::Pad,
                 Accomp::OrganSkank,
                 Instrument::PluckBass,
                 Bass::OomPah,
                 Groove::Bounce,
                 0.12f,
                 71,
                 "ABAB"});
    p.push_back({"bouncy2",
                 140,
                 4,
                 9,
                 Mode::Major,
                 {{0}, {5}, {3}, {4}},
                 {{3}, {4}, {2}, {5}},
                 Feel::Bouncy,
                 Instrument::BrightLead,
                 Instrument::Pad,
                 Accomp::PluckStrum,
                 Instrument::SynthBass,
                 Bass::Octaves,
                 Groove::FourFloor,
                 0.12f,
                 83,
                 "ABAB"});
    p.push_back({"bouncy3",
                 124,
                 4,
                 2,
                 Mode::Dorian,
                 {{0, true}, {3}, {0, true}, {3}},
                 {{2}, {6}, {3}, {4, true}},
                 Feel::Bouncy,
                 Instrument::Pluck,
                 Instrument::Pad,
                 Accomp::OrganSkank,
                 Instrument::PluckBass,
                 Bass::Syncopated,
                 Groove::FourFloor,
                 0.14f,
                 97,
                 "ABA"});
    // The tutorial: a music box over a soft bed.
    p.push_back({"tutorial",
                 100,
                 4,
                 0,
                 Mode::Major,
                 {{0}, {5}, {3}, {4}},
                 {{3}, {4}, {2}, {5}},
                 Feel::Medium,
                 Instrument::MusicBox,
                 Instrument::WarmPad,
                 Accomp::EPianoChords,
                 Instrument::SineBass,
                 Bass::RootFifth,
                 Groove::Brush,
                 0.3f,
                 101,
                 "AB"});
    // Per-piece balance.
    for (Plan& x : p) {
      if (x.feel == Feel::Calm) {
        x.leadGain = 0.5f;
        x.accompGain = 0.34f;
        x.padGain = 0.36f;
        x.bassGain = 0.5f;
        x.drumGain = 0.3f;
      }
      // Runs after the settings by feel, so the choice of lead sound has the last word on the
      // lead's level. bouncy3 with its pluck ends at 0.75 and the tutorial's music box at 0.6.
      if (x.lead == Instrument::Pluck) x.leadGain = 0.75f;
      if (x.lead == Instrument::MusicBox) x.leadGain = 0.6f;
    }
    return p;
  }());
  return all;
}

// The pointer stays good for the life of the process, since the table is never changed after it is
// built. An unknown name gives null, which the callers turn into an empty result.
const Plan* findPlan(const std::string& name) {
  for (const Plan& p : plans())
    if (p.name == name) return &p;
  return nullptr;
}

// --- harmony ---

int scaleSemis(const std::array<int, 7>& sc, int degree) {
  // Rounds the octave down for negative degrees too, where plain division would round towards
  // zero. Degree -1 gives -((1 + 6) / 7) = -1, so a major scale reads entry 6 and returns 11 - 12
  // = -1, the semitone below the tonic. Degree -7 also gives octave -1, with entry 0, hence -12.
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return sc[static_cast<std::size_t>(degree - oct * 7)] + 12 * oct;
}

// Pitch classes (as semitones above the tonic) of a chord.
std::vector<int> chordSemis(const std::array<int, 7>& sc, const Chord& c) {
  std::vector<int> out;
  // Every second scale degree is taken, and degrees past 6 run on into the next octave. Degree 4
  // in major reads degrees 4, 6 and 8, which gives 7, 11 and 14; a seventh adds degree 10, which
  // is 17.
  for (int k = 0; k < (c.seventh ? 4 : 3); ++k) out.push_back(scaleSemis(sc, c.degree + 2 * k));
  return out;
}

bool isChordDegree(const Chord& c, int degree) {
  // The double modulo keeps the distance in 0 to 6 when the degree lies below the chord's root.
  // Degree 0 against chord 3 gives -3, then 4, so it counts as the fifth. The seventh is not
  // accepted, even for a chord that has one.
  int d = ((degree - c.degree) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// The inversion of a chord closest to the previous voicing, inside [lo, lo + 20).
std::vector<int> voiceLead(const std::vector<int>& semis, int key, const std::vector<int>& prev, int lo) {
  // Tries each chord note as the lowest, stacks the others upwards from it and keeps the cheapest
  // result. With key 0, lo 53, notes 0, 4, 7 and no previous voicing, the lowest notes are 60, 64
  // and 55. Their distances from 58 are 2, 6 and 3, so 60, 64, 67 wins.
  std::vector<int> best;
  int bestCost = 1 << 30;
  int n = static_cast<int>(semis.size());
  for (int inv = 0; inv < n; ++inv) {
    std::vector<int> v;
    int first = key + semis[static_cast<std::size_t>(inv)];
    while (first < lo) first += 12;
    while (first >= lo + 12) first -= 12;
    v.push_back(first);
    for (int k = 1; k < n; ++k) {
      // Raised by octaves until it lies above the note before it, so a voicing is strictly rising.
      // The arpeggios and strums rely on that order.
      int note = key + semis[static_cast<std::size_t>((inv + k) % n)];
      while (note <= v.back()) note += 12;
      v.push_back(note);
    }
    int cost = 0;
    if (prev.empty()) {
      cost = std::abs(v.front() - (lo + 5));
    } else {
      // The cost is the total movement of the voices in semitones. When a seventh chord follows a
      // triad, its fourth note is compared with the triad's top note, which keeps the index inside
      // the shorter voicing.
      for (std::size_t k = 0; k < v.size(); ++k) cost += std::abs(v[k] - prev[std::min(k, prev.size() - 1)]);
    }
    // The strict comparison lets the earlier inversion win a tie, so the same chords always give
    // the same voicing.
    if (cost < bestCost) {
      bestCost = cost;
      best = v;
    }
  }
  return best;
}

// --- melody ---

struct MelNote {
  double beat;  // from the start of the section
  double beats;
  int degree;  // scale degree from the melodic tonic
};

using Rhythm = std::vector<std::pair<double, double>>;  // start and length in beats

// Rhythms for one bar each. The plain ones may start after the beat or leave gaps, which sound as
// rests; the cadence ones end on a note that lasts to the bar line, giving each phrase its resting
// note.
struct RhythmBook {
  std::vector<Rhythm> plain;
  std::vector<Rhythm> cadence;
};

const RhythmBook& rhythms(Feel feel, int beatsPerBar) {
  static const RhythmBook& calm4 = *new RhythmBook{
      {{{0, 2}, {2, 1}, {3, 1}}, {{0, 3}, {3, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 2}}, {{0, 1}, {1, 1}, {2, 2}}},
      {{{0, 4}}, {{0, 1}, {1, 3}}, {{0, 2}, {2, 2}}}};
  static const RhythmBook& calm3 =
      *new RhythmBook{{{{0, 2}, {2, 1}}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 1}}},
                      {{{0, 3}}, {{0, 1}, {1, 2}}}};
  static const RhythmBook& medium =
      *new RhythmBook{{{{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                       {{0, 1.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}},
                       {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}},
                       {{0, 1}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                       {{0.5, 0.5}, {1, 1}, {2, 1}, {3, 0.5}, {3.5, 0.5}}},
                      {{{0, 1}, {1, 1}, {2, 2}}, {{0, 0.5}, {0.5, 0.5}, {1, 3}}, {{0, 2}, {2, 2}}}};
  static const RhythmBook& bouncy =
      *new RhythmBook{{{{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}},
                       {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
                       {{0, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 1.5}},
                       {{0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}}},
                      {{{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 2.5}}, {{0, 1}, {1, 1}, {2, 2}}}};
  // Only the calm feel looks at the length of the bar. The medium and bouncy books are written for
  // four beats and are returned whatever beatsPerBar says.
  if (feel == Feel::Calm) return beatsPerBar == 3 ? calm3 : calm4;
  if (feel == Feel::Bouncy) return bouncy;
  return medium;
}

// Looks outwards from `degree`, trying the side of `dir` first at each distance. For chord 0 and
// degree 1 both neighbours fit, so dir 1 gives 2 and dir -1 gives 0. If no chord tone within three
// steps lies in [lo, hi], the degree comes back unchanged.
int nearestChordDegree(const Chord& c, int degree, int dir, int lo, int hi) {
  for (int k = 0; k <= 3; ++k) {
    int first = degree + (dir >= 0 ? k : -k), second = degree - (dir >= 0 ? k : -k);
    if (first >= lo && first <= hi && isChordDegree(c, first)) return first;
    if (second >= lo && second <= hi && isChordDegree(c, second)) return second;
  }
  return degree;
}

class MelodyWriter {
 public:
  // Keeps references to the generator and the plan, which must outlive the writer. The generator
  // is shared with the arranger, so the number of draws made here also decides the seeds of the
  // notes set down later.
  MelodyWriter(Rng& rng, const Plan& plan, int lo, int hi) : rng_(rng), plan_(plan), lo_(lo), hi_(hi) {}

  // Eight bars over `chords` (one per bar): a question of four bars and an
  // answer that repeats its first two bars and comes home to the tonic.
  std::vector<MelNote> section(const std::vector<Chord>& chords, int startDegree) {
    const RhythmBook& book = rhythms(plan_.feel, plan_.beatsPerBar);
    // The five rhythm choices are drawn before any pitch. Bars 1, 3 and 5 share r1, while bars 2
    // and 6 share r2, which is what makes the tune recognisable. These draws must keep their
    // order, or every piece changes.
    const Rhythm& r1 = book.plain[static_cast<std::size_t>(rng_.below(static_cast<int>(book.plain.size())))];
    const Rhythm& r2 = book.plain[static_cast<std::size_t>(rng_.below(static_cast<int>(book.plain.size())))];
    const Rhythm& r3 = book.plain[static_cast<std::size_t>(rng_.below(static_cast<int>(book.plain.size())))];
    const Rhythm& c1 =
        book.cadence[static_cast<std::size_t>(rng_.below(static_cast<int>(book.cadence.size())))];
    const Rhythm& c2 =
        book.cadence[static_cast<std::size_t>(rng_.below(static_cast<int>(book.cadence.size())))];
    std::vector<const Rhythm*> bars{&r1, &r2, &r1, &c1, &r1, &r2, &r3, &c2};

    std::vector<MelNote> out;
    prev_ = startDegree;
    for (int b = 0; b < 8; ++b) {
      const Chord& chord = chords[static_cast<std::size_t>(b) % chords.size()];
      int phraseBar = b % 4;
      // The line tends upwards in the first two bars of each phrase and downwards in the last two,
      // giving an arch of four bars.
      dir_ = phraseBar < 2 ? 1 : -1;
      if (b == 4 || b == 5) {
        // The answer opens like the question.
        for (const MelNote& q : out)
          if (q.beat >= (b - 4) * barBeats() && q.beat < (b - 3) * barBeats()) {
            // The copied note keeps its degree unless it falls on a strong place and clashes with
            // the chord now sounding; then it moves to the nearest chord tone.
            int d = q.degree;
            if (strong(q.beat - (b - 4) * barBeats(), q.beats) && !isChordDegree(chord, d))
              d = nearestChordDegree(chord, d, dir_, lo_, hi_);
            // Collected apart from `out`, because the loop is walking over `out` and an insertion
            // there could reallocate it under the iterators.
            pending_.push_back({q.beat + 4 * barBeats(), q.beats, d});
          }
        for (const MelNote& m : pending_) out.push_back(m);
        // Lets the next bar carry on from the last copied note instead of from the end of the
        // question.
        if (!pending_.empty()) prev_ = pending_.back().degree;
        pending_.clear();
        continue;
      }
      // Bar 3 echoes bar 1 moved onto its own chord.
      const Rhythm& rhythm = *bars[static_cast<std::size_t>(b)];
      std::vector<int> echo;
      if (b == 2 || b == 6) {
        int src = b - 2;
        std::vector<int> first;
        for (const MelNote& q : out)
          if (q.beat >= src * barBeats() && q.beat < (src + 1) * barBeats()) first.push_back(q.degree);
        if (!first.empty()) {
          // Finds how far to move the source bar, judged by its first note alone; the same shift
          // then goes to all its notes, which keeps the shape. In bar 3 the search starts one
          // degree higher. If bar 1 opens on 0 and bar 3 has chord 5, the search starts at 1,
          // finds 2 and shifts by 2, so 0, 1, 2 becomes 2, 3, 4.
          int shift =
              nearestChordDegree(chord, first.front() + (b == 2 ? 1 : 0), 1, lo_, hi_) - first.front();
          for (int d : first) echo.push_back(std::clamp(d + shift, lo_, hi_));
        }
      }
      bool lastBar = b == 3 || b == 7;
      for (std::size_t k = 0; k < rhythm.size(); ++k) {
        auto [start, len] = rhythm[k];
        int d;
        // Bar 7 echoes bar 5 but uses the rhythm r3, which may have more notes than the echo. The
        // notes beyond it are composed freely in the branch below.
        if (!echo.empty() && k < echo.size()) {
          d = echo[k];
          if (strong(start, len) && !isChordDegree(chord, d))
            d = nearestChordDegree(chord, d, dir_, lo_, hi_);
        } else {
          d = nextDegree(chord, start, len);
        }
        // Replaces the last note of each phrase after it has been chosen. The choice still draws
        // from the generator and updates the step memory, so skipping it for this note would alter
        // everything that follows.
        if (lastBar && k + 1 == rhythm.size()) d = b == 7 ? homeDegree() : halfCadence(chord);
        out.push_back({b * barBeats() + start, len, d});
        prev_ = d;
      }
    }
    return out;
  }

 private:
  double barBeats() const { return plan_.beatsPerBar; }
  bool strong(double start, double len) const {
    // Strong places are beats one and three of a four-beat bar but only the first beat of a
    // three-beat bar; notes of 1.5 beats or more count as strong wherever they start. The exact
    // comparison with zero works because the rhythm books use multiples of a quarter beat, which a
    // double holds exactly.
    double half = plan_.beatsPerBar == 4 ? 2.0 : 3.0;
    return len >= 1.5 || std::fmod(start, half) == 0.0;
  }

  // Makes a weighted draw of a step from the previous note. Going up, with no leap before and all
  // steps in range, the weights are 0.3, 1, 3, 0.7, 5.1, 1.7 and 0.51, in total 12.31, so one step
  // up comes about 41 times in 100. Strong notes are then pulled onto the chord.
  int nextDegree(const Chord& chord, double start, double len) {
    static const int steps[7] = {-3, -2, -1, 0, 1, 2, 3};
    static const float base[7] = {0.3f, 1.0f, 3.0f, 0.7f, 3.0f, 1.0f, 0.3f};
    float w[7];
    float total = 0;
    for (int i = 0; i < 7; ++i) {
      w[i] = base[i];
      if (steps[i] * dir_ > 0) w[i] *= 1.7f;
      // After a leap, turn back by step.
      if (std::abs(lastStep_) >= 2 && steps[i] * lastStep_ < 0 && std::abs(steps[i]) == 1) w[i] *= 2.0f;
      // A weight of zero bars a step altogether: here a further repeat of a note already repeated,
      // below a step that would leave the range.
      if (steps[i] == 0 && repeats_ >= 1) w[i] = 0;
      int d = prev_ + steps[i];
      if (d < lo_ || d > hi_) w[i] = 0;
      total += w[i];
    }
    float pick = rng_.uniform() * total;
    // Used only if rounding lets `pick` run past the last weight. The clamp below keeps even this
    // step inside the range.
    int step = 1;
    for (int i = 0; i < 7; ++i) {
      if (pick < w[i]) {
        step = steps[i];
        break;
      }
      pick -= w[i];
    }
    int d = std::clamp(prev_ + step, lo_, hi_);
    if (strong(start, len)) {
      d = nearestChordDegree(chord, d, dir_, lo_, hi_);
      // Not the same note a third time: move on to the next chord tone.
      if (d == prev_ && repeats_ >= 1) {
        // Turns round if two degrees further on would leave the range. The search then starts two
        // degrees away, the usual distance between chord tones, so that it does not simply find
        // the same note again.
        int turn = (d + dir_ * 2 < lo_ || d + dir_ * 2 > hi_) ? -dir_ : dir_;
        d = nearestChordDegree(chord, d + turn * 2, turn, lo_, hi_);
      }
    }
    // Measured against the final degree, after the pull to the chord, so that the next call sees
    // the step that was really taken.
    repeats_ = d == prev_ ? repeats_ + 1 : 0;
    lastStep_ = d - prev_;
    return d;
  }

  // Picks the tonic nearer to the previous note. From 5 the distances are 5 and 2, so the tune
  // ends on 7; from 3 they are 3 and 4, so it ends on 0. Degree 0 is the starting value and must
  // therefore lie in the writer's range, as it does for both writers.
  int homeDegree() const {
    int best = 0;
    for (int d : {0, 7})
      if (d >= lo_ && d <= hi_ && std::abs(d - prev_) < std::abs(best - prev_)) best = d;
    return best;
  }

  // A resting place other than the tonic: the chord's third or fifth.
  int halfCadence(const Chord& chord) const {
    int best = prev_;
    int bestDist = 99;
    for (int d = lo_; d <= hi_; ++d) {
      // Every chord tone is a candidate, the root included, as long as it is not the tonic in some
      // octave. On a tie the lower note wins, since the loop climbs and the comparison is strict:
      // for chord 4 after degree 5, both 4 and 6 are one away and 4 is taken.
      if (!isChordDegree(chord, d) || d % 7 == 0) continue;
      if (std::abs(d - prev_) < bestDist) {
        bestDist = std::abs(d - prev_);
        best = d;
      }
    }
    return best;
  }

  Rng& rng_;
  const Plan& plan_;
  int lo_, hi_;
  int prev_ = 0, dir_ = 1, lastStep_ = 0, repeats_ = 0;
  std::vector<MelNote> pending_;
};

// --- arrangement ---

// One note, pad chord or drum hit of a part, as the arranger wrote it down.
struct Event {
  long at = 0;  // sample from the start of its section
  double hold = 0, midi = 0;
  float vel = 0;
  std::uint32_t seed = 0;
  Instrument inst = Instrument::EPiano;
  std::vector<int> chord;       // a pad chord's notes
  // Borrowed from the kit of the score that holds this event. Null marks a note or a pad chord, so
  // this field is tested first when the event is started.
  const float* drum = nullptr;  // a drum hit's samples (`drumLength` of them)
  long drumLength = 0;
};
using Events = std::vector<Event>;

// A section's music, part by part. Within a part the order of the events is
// the order in which their samples are summed, in the whole render and in the
// stream alike.
struct Parts {
  Events lead, accomp, pad, bass, drums;
  std::array<const Events*, 5> all() const { return {&lead, &accomp, &pad, &bass, &drums}; }
};

// A section's parts laid down from `offset` on.
struct Layer {
  // Index into Score::sections. Several layers may name the same section, which is how a returning
  // section is heard again without being written again.
  std::size_t parts;
  long offset;
};

// A whole piece as notes: what the arranger wrote, ready to be rendered whole
// or streamed. The drum hits point into the kit held here.
struct Score {
  const Plan* plan = nullptr;
  // The inner vectors must not be resized once drum events exist, because those events point at
  // their samples. Moving the score is fine, as the buffers move with it; a copy would leave its
  // events pointing into the original's kit.
  std::vector<std::vector<float>> kit;
  std::vector<Parts> sections;
  std::vector<Layer> layers;  // in the order they are summed
};

struct Section {
  char kind;  // 'I' intro, 'A', 'B', 'O' outro
  int firstBar;
  int bars;
};

// Lays two bars of intro and two of outro around the form. "AB" gives 2 + 16 + 2 = 20 bars and
// "ABA" gives 28.
std::vector<Section> formOf(const Plan& p) {
  std::vector<Section> s;
  int bar = 0;
  s.push_back({'I', bar, 2});
  bar += 2;
  for (char c : p.form) {
    s.push_back({c, bar, 8});
    bar += 8;
  }
  s.push_back({'O', bar, 2});
  return s;
}

int totalBars(const Plan& p) {
  int n = 0;
  for (const Section& s : formOf(p)) n += s.bars;
  return n;
}

class Arranger {
 public:
  explicit Arranger(const Plan& p)
      : p_(p), sc_(scaleOf(p.mode)), beat_(60.0 / p.bpm), rng_(p.seed * 7919u + 1u) {
    score_.plan = &p;
    auto& kit = score_.kit;
    // The order of these entries must match KitDrum, which is used as the index. The whole kit is
    // made before any hit is written, so the sample pointers stay valid.
    kit.push_back(synth::renderDrum(p.feel == Feel::Calm ? Drum::SoftKick : Drum::Kick, kRate, p.seed + 1));
    kit.push_back(synth::renderDrum(Drum::Snare, kRate, p.seed + 2));
    kit.push_back(synth::renderDrum(Drum::Clap, kRate, p.seed + 3));
    kit.push_back(synth::renderDrum(Drum::HatClosed, kRate, p.seed + 4));
    kit.push_back(synth::renderDrum(Drum::HatOpen, kRate, p.seed + 5));
    kit.push_back(synth::renderDrum(Drum::Shaker, kRate, p.seed + 6));
    kit.push_back(synth::renderDrum(Drum::Crash, kRate, p.seed + 7));
    kit.push_back(synth::renderDrum(Drum::Rim, kRate, p.seed + 8));
    // Melodic tonic between G4 and F#5.
    melodyTonic_ = 67 + ((p.key - 67) % 12 + 12) % 12;
    // Puts the bass tonic in 36 to 47. Adding 12 after the first modulo handles the negative
    // remainder: key 9 gives -27 % 12 = -3, then 9, then 45. The same folding for key 5 puts the
    // melody's tonic at 77.
    bassTonic_ = 36 + ((p.key - 36) % 12 + 12) % 12;
  }

  Score compose() {
    // The A tune moves between degrees -3 and 7 from the tonic, the B tune between 0 and 8 from
    // the fifth, so B tends to lie higher. Both are written before any event, and the generator
    // reaches the events in the state they leave it in.
    MelodyWriter writer(rng_, p_, -3, 7);
    melodyA_ = writer.section(p_.progA, 0);
    MelodyWriter writerB(rng_, p_, 0, 8);
    melodyB_ = writerB.section(p_.progB, 4);

    // A section that comes back is the same music: written once and laid down again.
    std::map<char, std::size_t> written;
    int timesA = 0;
    for (const Section& s : formOf(p_)) {
      long offset = sampleAt(s.firstBar * p_.beatsPerBar);
      auto it = written.find(s.kind);
      if (it == written.end()) {
        // Points into a vector that may reallocate on the next emplace_back, so it is set afresh
        // each time a section is added and never carried over.
        cur_ = &score_.sections.emplace_back();
        writeSection(s);
        it = written.emplace(s.kind, score_.sections.size() - 1).first;
      }
      score_.layers.push_back({it->second, offset});
      // The counter goes up only for A sections, thanks to the order of the tests. The second
      // voice becomes a section of its own at the same offset, because adding it to the stored A
      // would also put it under the first A. "ABA" in a medium piece thus gives five sections and
      // six layers.
      if (s.kind == 'A' && timesA++ > 0 && p_.feel != Feel::Calm) {
        // Coming back, the tune gets a third below.
        cur_ = &score_.sections.emplace_back();
        for (const MelNote& m : melodyA_) leadNote(m.beat, m.beats, m.degree - 2, 0.4f);
        score_.layers.push_back({score_.sections.size() - 1, offset});
      }
    }
    cur_ = nullptr;
    // The drum events point into the kit's buffers, so the score is moved out, not copied. The
    // arranger is spent afterwards, and compose is to be called only once.
    return std::move(score_);
  }

 private:
  // Beats from the start of the section.
  void writeSection(const Section& s) {
    for (int b = 0; b < s.bars; ++b) {
      Chord chord = chordFor(s, b);
      double at = b * p_.beatsPerBar;
      // Has to come first in each bar, since it sets the voicing that the accompaniment and the
      // outro read. The outro holds a single chord over both its bars, so its second bar writes
      // nothing.
      padBar(chord, at, s.kind == 'O' ? 2.0 : 1.0, s.kind == 'O' && b > 0);
      if (s.kind == 'O') {
        if (b == 0) outro(chord, at);
        continue;
      }
      accompBar(chord, at, s.kind == 'I' ? 0.75f : 1.0f);
      bassBar(chord, at, b == s.bars - 1);
      drumBar(s, b, at);
    }
    if (s.kind == 'A' || s.kind == 'B')
      for (const MelNote& m : s.kind == 'A' ? melodyA_ : melodyB_) leadNote(m.beat, m.beats, m.degree, 0.8f);
  }

  Chord chordFor(const Section& s, int b) const {
    // The piece closes on the tonic chord, with a seventh if the first chord of A has one.
    if (s.kind == 'O') return {0, p_.progA.front().seventh};
    const auto& prog = s.kind == 'B' ? p_.progB : p_.progA;
    return prog[static_cast<std::size_t>(b) % prog.size()];
  }

  long sampleAt(double beats) const { return static_cast<long>(std::lround(beats * beat_ * kRate)); }
  // Scales by a factor from 0.92 up to about 1.08 and uses up one draw. Adding or dropping an
  // event therefore changes the seeds and velocities of all events written after it.
  float humanise(float v) { return v * (0.92f + 0.16f * rng_.uniform()); }

  // The seed is drawn before the velocity is humanised, always: the order
  // decides the piece, so it must not be left to the compiler.
  void note(Events& part, Instrument inst, double atBeat, double beats, int midi, float vel) {
    Event e;
    e.at = sampleAt(atBeat);
    e.hold = beats * beat_;
    e.midi = midi;
    e.seed = rng_.bits();
    e.vel = humanise(vel);
    e.inst = inst;
    part.push_back(std::move(e));
  }
  // Indices into the kit, in the order in which the constructor fills it.
  enum KitDrum { kKick, kSnare, kClap, kHat, kOpenHat, kShaker, kCrash, kRim };
  void hit(KitDrum drum, double atBeat, float vel) {
    const std::vector<float>& samples = score_.kit[static_cast<std::size_t>(drum)];
    Event e;
    e.at = sampleAt(atBeat);
    e.vel = humanise(vel);
    e.drum = samples.data();
    e.drumLength = static_cast<long>(samples.size());
    cur_->drums.push_back(std::move(e));
  }

  int melodyMidi(int degree) const { return melodyTonic_ + scaleSemis(sc_, degree); }

  void leadNote(double at, double beats, int degree, float vel) {
    // Shortens the sounding time but not the spacing: nearly joined when calm, clearly separated
    // when bouncy. A one-beat note at 132 beats per minute lasts 0.7 * 0.4545, about 0.32 seconds.
    double gate = p_.feel == Feel::Calm ? 0.97 : (p_.feel == Feel::Bouncy ? 0.7 : 0.88);
    note(cur_->lead, p_.lead, at, beats * gate, melodyMidi(degree), vel);
  }

  void padBar(const Chord& c, double at, double bars, bool tail) {
    if (tail) return;
    // Each chord is voiced from the one before, across section borders as well, so the order in
    // which sections are written affects the result.
    voicing_ = voiceLead(chordSemis(sc_, c), p_.key, voicing_, 53);
    float vel = p_.feel == Feel::Calm ? 0.5f : 0.35f;
    Event e;
    e.at = sampleAt(at);
    // A tenth of a beat longer than the bar, so that one chord overlaps the next and leaves no
    // gap.
    e.hold = (bars * p_.beatsPerBar + 0.1) * beat_;
    e.seed = rng_.bits();
    e.vel = humanise(vel);
    e.inst = p_.padSound;
    if (p_.padSound == Instrument::Pad || p_.padSound == Instrument::WarmPad) {
      e.chord = voicing_;
      cur_->pad.push_back(std::move(e));
      return;
    }
    // Other sounds strike a chord as separate notes.
    for (std::size_t k = 0; k < voicing_.size(); ++k) {
      Event n = e;
      n.midi = voicing_[k];
      // Derived from the chord's one seed instead of drawn, so a chord uses the same number of
      // draws whichever way it is played.
      n.seed = e.seed + static_cast<std::uint32_t>(k) * 7919u;
      cur_->pad.push_back(std::move(n));
    }
  }

  // Returns five notes in either case: a triad gains its two lowest notes an octave up, a seventh
  // chord only its lowest. The pattern tables below may therefore use indices 0 to 4.
  std::vector<int> arpNotes() const {
    std::vector<int> v = voicing_;
    v.push_back(voicing_.front() + 12);
    if (voicing_.size() < 4) v.push_back(voicing_[1] + 12);
    return v;
  }

  void accompBar(const Chord&, double at, float level) {
    std::vector<int> v = arpNotes();
    int beats = p_.beatsPerBar;
    switch (p_.accomp) {
      case Accomp::EPianoArp: {
        static const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int i = 0; i < beats * 2; ++i)
          note(cur_->accomp, Instrument::EPiano, at + i * 0.5, 0.9,
               v[static_cast<std::size_t>(order[i % 8]) % v.size()], (i % 2 == 0 ? 0.45f : 0.35f) * level);
        break;
      }
      case Accomp::HarpWaltz: {
        // Bass note of the chord on one, the rest rising over two and three.
        static const int order[6] = {0, 1, 2, 3, 4, 2};
        for (int i = 0; i < beats * 2; ++i)
          note(cur_->accomp, Instrument::Pluck, at + i * 0.5, 1.0,
               v[static_cast<std::size_t>(order[i % 6]) % v.size()] + 12, (i == 0 ? 0.5f : 0.38f) * level);
        break;
      }
      case Accomp::PluckArp: {
        static const int order[8] = {0, 2, 1, 3, 0, 2, 1, 4};
        for (int i = 0; i < beats * 2; ++i)
          note(cur_->accomp, Instrument::Pluck, at + i * 0.5, 0.5,
               v[static_cast<std::size_t>(order[i % 8]) % v.size()], (i % 2 == 0 ? 0.5f : 0.38f) * level);
        break;
      }
      case Accomp::EPianoChords: {
        const std::pair<double, double> hits[2] = {{0.0, 1.4}, {2.5, 1.4}};
        for (auto [start, len] : hits) {
          // Drops a chord that would start beyond the end of a short bar.
          if (start >= beats) continue;
          for (int m : voicing_)
            note(cur_->accomp, Instrument::EPiano, at + start, len, m + 12, 0.32f * level);
        }
        break;
      }
      case Accomp::OrganSkank: {
        for (int i = 0; i < beats; ++i)
          for (int m : voicing_)
            note(cur_->accomp, Instrument::Organ, at + i + 0.5, 0.28, m + 12, 0.4f * level);
        break;
      }
      case Accomp::PluckStrum: {
        const double strums[6] = {0, 1, 1.5, 2.5, 3, 3.5};
        for (int s = 0; s < 6; ++s) {
          // Strums between the beats run from the top note down, those on the beat from the bottom
          // up.
          bool up = std::fmod(strums[s], 1.0) != 0.0;
          for (std::size_t k = 0; k < v.size(); ++k) {
            std::size_t idx = up ? v.size() - 1 - k : k;
            // Turns 12 milliseconds per string into beats, because positions are given in beats.
            // At 140 beats per minute a beat lasts about 0.43 seconds, so the strings lie 0.028
            // beats apart at the same real speed as in any tempo.
            double offset = static_cast<double>(k) * 0.012 / beat_;
            note(cur_->accomp, Instrument::Pluck, at + strums[s] + offset, 0.4, v[idx] + 12,
                 (up ? 0.28f : 0.36f) * level);
          }
        }
        break;
      }
    }
  }

  void bassBar(const Chord& c, double at, bool lastOfSection) {
    int root = bassTonic_ + sc_[static_cast<std::size_t>(c.degree)];
    // Keeps the roots in a narrow band around the bass tonic. Degree 5 in major is 9 semitones up
    // and drops to 3 below, while degree 4 at 7 semitones stays where it is.
    if (root > bassTonic_ + 7) root -= 12;
    int fifth = root + 7;
    Instrument b = p_.bassSound;
    int beats = p_.beatsPerBar;
    switch (p_.bass) {
      case Bass::Whole:
        note(cur_->bass, b, at, beats - 0.1, root, 0.8f);
        break;
      case Bass::RootFifth:
        note(cur_->bass, b, at, 1.9, root, 0.8f);
        // In the last bar of a section the octave replaces the fifth, marking the turn into the
        // next one.
        note(cur_->bass, b, at + 2, 1.9, lastOfSection ? root + 12 : fifth, 0.7f);
        break;
      case Bass::Pulse8: {
        const int pattern[8] = {0, 0, 0, 0, 0, 0, 7, 12};
        for (int i = 0; i < 8; ++i)
          note(cur_->bass, b, at + i * 0.5, 0.4, root + pattern[i], i % 2 == 0 ? 0.8f : 0.6f);
        break;
      }
      case Bass::OomPah:
        for (int i = 0; i < beats; i += 2) {
          note(cur_->bass, b, at + i, 0.45, root, 0.85f);
          note(cur_->bass, b, at + i + 1, 0.45, fifth, 0.7f);
        }
        break;
      case Bass::Octaves:
        for (int i = 0; i < beats * 2; ++i)
          note(cur_->bass, b, at + i * 0.5, 0.35, root + (i % 2 ? 12 : 0), i % 2 ? 0.65f : 0.85f);
        break;
      case Bass::Syncopated: {
        const std::array<std::array<double, 3>, 5> pattern{
            {{0, 0.7, 0}, {1.5, 0.4, 0}, {2, 0.4, 12}, {2.75, 0.4, 0}, {3.5, 0.4, 7}}};
        for (auto& n : pattern) note(cur_->bass, b, at + n[0], n[1], root + static_cast<int>(n[2]), 0.8f);
        break;
      }
    }
  }

  void drumBar(const Section& s, int b, double at) {
    bool intro = s.kind == 'I';
    // The intro has only the light pulse of shaker or hats, with neither crash nor fill, so that
    // the full beat arrives with the first A.
    bool sectionStart = b == 0 && !intro;
    bool fill = b == s.bars - 1 && !intro;
    int beats = p_.beatsPerBar;
    switch (p_.groove) {
      case Groove::None:
        break;
      case Groove::Brush:
        for (int i = 0; i < beats * 2; ++i) hit(kShaker, at + i * 0.5, i % 2 == 0 ? 0.3f : 0.2f);
        if (!intro) {
          hit(kKick, at, 0.55f);
          if (beats == 4) hit(kRim, at + 2, 0.18f);
        }
        break;
      case Groove::Pop:
        for (int i = 0; i < 8; ++i) hit(kHat, at + i * 0.5, i % 2 == 0 ? 0.4f : 0.28f);
        if (intro) break;
        if (sectionStart) hit(kCrash, at, 0.4f);
        hit(kKick, at, 0.9f);
        hit(kKick, at + 2, 0.85f);
        if (b % 2 == 1) hit(kKick, at + 2.5, 0.6f);
        hit(kSnare, at + 1, 0.6f);
        // The fill replaces the snare on beat four with four quarter-beat strokes rising from 0.3
        // to 0.6 before humanising.
        if (fill) {
          for (int i = 0; i < 4; ++i) hit(kSnare, at + 3 + i * 0.25, 0.3f + 0.1f * i);
        } else {
          hit(kSnare, at + 3, 0.6f);
        }
        if (b % 4 == 3) hit(kOpenHat, at + 3.5, 0.3f);
        break;
      case Groove::Bounce:
        for (int i = 0; i < 16; ++i) hit(kShaker, at + i * 0.25, i % 4 == 2 ? 0.3f : 0.16f);
        for (int i = 0; i < 8; ++i) hit(kHat, at + i * 0.5, i % 2 ? 0.35f : 0.25f);
        if (intro) break;
        if (sectionStart) hit(kCrash, at, 0.45f);
        hit(kKick, at, 0.9f);
        hit(kKick, at + 1.5, 0.6f);
        hit(kKick, at + 2, 0.85f);
        hit(kSnare, at + 1, 0.6f);
        hit(kSnare, at + 3, 0.6f);
        if (fill)
          for (int i = 0; i < 3; ++i) hit(kSnare, at + 3.25 + i * 0.25, 0.3f + 0.1f * i);
        break;
      case Groove::FourFloor:
        // The strokes halfway through each beat are silent, leaving that place to the open hat.
        // They are still written as hits, and each uses a draw in humanise, so leaving them out
        // would change the rest of the piece.
        for (int i = 0; i < 16; ++i) hit(kHat, at + i * 0.25, i % 4 == 2 ? 0.0f : 0.15f);
        for (int i = 0; i < beats; ++i) hit(kOpenHat, at + i + 0.5, 0.28f);
        if (intro) break;
        if (sectionStart) hit(kCrash, at, 0.45f);
        for (int i = 0; i < beats; ++i) hit(kKick, at + i, 0.85f);
        hit(kClap, at + 1, 0.55f);
        hit(kClap, at + 3, 0.55f);
        if (fill)
          for (int i = 0; i < 3; ++i) hit(kSnare, at + 3.25 + i * 0.25, 0.25f + 0.1f * i);
        break;
    }
  }

  // Relies on the pad having just voiced the closing chord. Bass, tonic melody note and chord are
  // each held for one and a half bars, and nothing new starts in the second bar.
  void outro(const Chord& c, double at) {
    int root = bassTonic_ + sc_[static_cast<std::size_t>(c.degree)];
    note(cur_->bass, p_.bassSound == Instrument::SineBass ? Instrument::SineBass : Instrument::SynthBass, at,
         p_.beatsPerBar * 1.5, root, 0.8f);
    leadNote(at, p_.beatsPerBar * 1.5, 0, 0.7f);
    if (p_.groove != Groove::None) {
      hit(kKick, at, 0.8f);
      if (p_.feel != Feel::Calm) hit(kCrash, at, 0.45f);
    }
    // A last ring of the accompaniment's sound.
    Instrument ring = p_.accomp == Accomp::EPianoArp || p_.accomp == Accomp::EPianoChords ? Instrument::EPiano
                                                                                          : Instrument::Pluck;
    // Spreads the chord slightly from the bottom up. Dividing by four beats cancels the tempo:
    // 0.04 / 4 is 10 milliseconds between neighbouring notes at any speed.
    for (std::size_t k = 0; k < voicing_.size(); ++k)
      note(cur_->accomp, ring, at + 0.04 * static_cast<double>(k) / (beat_ * 4), p_.beatsPerBar * 1.5,
           voicing_[k] + 12, 0.4f);
  }

  const Plan& p_;
  const std::array<int, 7>& sc_;
  double beat_;
  Rng rng_;
  Score score_;
  // Where events are being written. Valid only while compose is running, and set before any note
  // or hit.
  Parts* cur_ = nullptr;
  std::vector<MelNote> melodyA_, melodyB_;
  // The latest pad chord, shared between bars: input for the next voicing and source of the notes
  // for accompaniment and outro.
  std::vector<int> voicing_;
  int melodyTonic_, bassTonic_;
};

// --- rendering ---

// Room for `n` samples at `at`, growing the buffer with silence.
float* grow(std::vector<float>& dst, long at, long n) {
  // `at` must not be negative, which the caller checks. The returned pointer holds only until the
  // buffer grows again.
  if (static_cast<long>(dst.size()) < at + n) dst.resize(static_cast<std::size_t>(at + n), 0.0f);
  return dst.data() + at;
}

// A drum hit as a voice: its samples, scaled.
class DrumHit final : public synth::Voice {
 public:
  // Borrows the samples, so the score's kit has to outlive every voice made from it.
  DrumHit(const float* samples, float gain) : s_(samples), gain_(gain) {}
  // Adds to `out` and does not overwrite it. `from` and `to` count from the start of the hit,
  // while out[0] belongs to sample `from`.
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) out[i - from] += s_[i] * gain_;
  }

 private:
  const float* s_;
  float gain_;
};

// Decides the kind of an event by what is filled in: drum samples first, then a chord, otherwise a
// single note. Both ways of rendering start their events here, so they get the same voices.
synth::Sound startEvent(const Event& e) {
  if (e.drum) return {std::make_unique<DrumHit>(e.drum, e.vel), e.drumLength};
  if (!e.chord.empty()) return synth::startChord(kRate, e.inst, e.hold, e.chord, e.vel, e.seed);
  return synth::startNote(kRate, e.inst, e.hold, e.midi, e.vel, e.seed);
}

// A part's events rendered whole, one after the other.
void renderEvents(std::vector<float>& out, const Events& events) {
  for (const Event& e : events) {
    if (e.at < 0) continue;
    synth::Sound sound = startEvent(e);
    if (sound.voice) sound.voice->run(grow(out, e.at, sound.length), 0, sound.length);
  }
}

// The parts mixed to one signal: their levels, the room and a guard against
// DC. One sample at a time, so the whole render and the stream share it.
class Mixdown {
 public:
  explicit Mixdown(const Plan& p)
      : p_(p),
        room_(kRate, p.feel == Feel::Calm ? 0.86f : 0.8f, 0.35f),
        sendLead_(p.reverb),
        sendAccomp_(p.reverb),
        sendPad_(p.reverb * 1.2f),
        sendDrums_(p.reverb * 0.5f) {
    dcBlock_.highpass(30, 0.7, kRate);
  }
  // Must be called once for each sample, in order and from the beginning, because the reverb and
  // the filter carry state from one call to the next. Every render needs a Mixdown of its own.
  float next(float leadIn, float accIn, float padIn, float bassIn, float drumsIn) {
    float lead = leadIn * p_.leadGain, acc = accIn * p_.accompGain, pad = padIn * p_.padGain,
          bass = bassIn * p_.bassGain, drums = drumsIn * p_.drumGain;
    float dry = lead + acc + pad + bass + drums;
    // The bass is left out of the reverb and heard only dry, which keeps the low end clear. The
    // drums are sent at half the plan's amount and the pad at 1.2 times.
    float wet = room_.process(lead * sendLead_ + acc * sendAccomp_ + pad * sendPad_ + drums * sendDrums_);
    return dcBlock_.process(dry + wet * 0.9f);
  }

 private:
  const Plan& p_;
  synth::Reverb room_;
  synth::Biquad dcBlock_;
  float sendLead_, sendAccomp_, sendPad_, sendDrums_;
};

constexpr long kFadeSamples = static_cast<long>(0.01 * kRate);

// The whole piece at once, the way it was always made: every part rendered
// into its own track, the tracks mixed, the silent end of the ring trimmed,
// the loudness brought to kLoudness and the ends faded.
Rendering renderWhole(const Score& score) {
  using Tracks = std::array<std::vector<float>, 5>;
  std::vector<Tracks> sections(score.sections.size());
  std::vector<bool> made(score.sections.size(), false);
  Tracks parts;
  for (const Layer& layer : score.layers) {
    Tracks& section = sections[layer.parts];
    // A section is rendered the first time a layer asks for it. Later layers add the same tracks
    // again at their own offset, so a returning A costs only an addition.
    if (!made[layer.parts]) {
      auto events = score.sections[layer.parts].all();
      for (std::size_t k = 0; k < parts.size(); ++k) renderEvents(section[k], *events[k]);
      made[layer.parts] = true;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) synth::addInto(parts[k], layer.offset, section[k], 1.0f);
  }
  std::size_t n = 0;
  for (const auto& v : parts) n = std::max(n, v.size());
  Rendering w;
  // Leaves a second and a half after the last dry sample for the reverb to die away; the surplus
  // is trimmed below.
  w.samples.assign(n + static_cast<std::size_t>(1.5 * kRate), 0.0f);
  // The five tracks end at different places, so reading past the end of a shorter one gives
  // silence.
  auto at = [](const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; };
  Mixdown mix(*score.plan);
  for (std::size_t i = 0; i < w.samples.size(); ++i)
    w.samples[i] =
        mix.next(at(parts[0], i), at(parts[1], i), at(parts[2], i), at(parts[3], i), at(parts[4], i));
  // Trim the silent end of the ring.
  std::size_t end = w.samples.size();
  while (end > 0 && std::fabs(w.samples[end - 1]) < 1e-4f) --end;
  w.samples.resize(end);
  // Measured after the trim, on the samples that remain. This gain and the trimmed length are the
  // two values a row of kRendered holds.
  w.gain = synth::normalisingGain(w.samples, kRate, kLoudness);
  for (float& x : w.samples) x = synth::normalised(x, w.gain);
  synth::fadeEnds(w.samples, kRate, 0.01);
  return w;
}

// What the stream must know before it starts, measured on the whole render:
// the length after the trim and the gain to the common loudness. The test of
// the stream renders every piece whole and prints the row to put here when a
// piece changes.
struct Rendered {
  const char* name;
  long length;
  float gain;
};
// The gains are written as hexadecimal floats so that the exact measured bits survive in the
// source. For instance, 0x1.007508p-1f is about 0.5009. A new piece needs a row here as well as a
// plan, or its stream stays silent and lengthOf returns 0.
constexpr Rendered kRendered[] = {
    {"calm1", 1437283, 0x1.007508p-1f},   {"calm2", 1370849, 0x1.5bf21p-1f},
    {"calm3", 1435794, 0x1.5b012ap-1f},   {"medium1", 1455623, 0x1.d4a4f4p-1f},
    {"medium2", 1400406, 0x1.3b5fd2p-1f}, {"medium3", 1511719, 0x1.4314f4p-1f},
    {"bouncy1", 1471638, 0x1.0679d2p+0f}, {"bouncy2", 1390053, 0x1.cfb1c6p-1f},
    {"bouncy3", 1224447, 0x1.392acap+0f}, {"tutorial", 1096134, 0x1.07e918p-1f},
};

const Rendered* renderedOf(const std::string& name) {
  for (const Rendered& r : kRendered)
    if (name == r.name) return &r;
  return nullptr;
}

// The arranger is a temporary and only its score survives. The score's plan pointer stays valid
// because the plan table is never freed.
Score scoreOf(const Plan& p) { return Arranger(p).compose(); }

std::vector<std::string> namesWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const Plan& p : plans())
    if (p.name.rfind(prefix, 0) == 0) out.push_back(p.name);
  return out;
}

}  // namespace

const std::vector<std::string>& calmNames() {
  static const auto v = namesWith("calm");
  return v;
}
const std::vector<std::string>& mediumNames() {
  static const auto v = namesWith("medium");
  return v;
}
const std::vector<std::string>& bouncyNames() {
  static const auto v = namesWith("bouncy");
  return v;
}
const std::string& tutorialName() {
  static const std::string name = "tutorial";
  return name;
}

bool isPiece(const std::string& name) { return findPlan(name) != nullptr; }

// An unknown name comes back with zeros for tempo, beats and bars, so a caller can tell it by any
// of them.
PieceInfo info(const std::string& name) {
  const Plan* p = findPlan(name);
  if (!p) return {name, 0, 0, 0};
  return {p->name, p->bpm, p->beatsPerBar, totalBars(*p)};
}

Rendering render(const std::string& name) {
  const Plan* p = findPlan(name);
  if (!p) return {};
  return renderWhole(scoreOf(*p));
}

// Reads the measured table and renders nothing, so it is cheap, but it is right only while the row
// matches the piece.
long lengthOf(const std::string& name) {
  const Rendered* r = renderedOf(name);
  return r ? r->length : 0;
}

// --- the stream ---

struct PieceStream::State {
  // The most samples handled in one go, and the size of the fixed buffers below; block must never
  // be given more.
  static constexpr long kBlock = 512;

  // A note sounding, with the position of its event in its part.
  struct Playing {
    std::size_t event;
    synth::Sound sound;
    long start;  // absolute sample
  };
  // One part of one layer: its events in order of their start, and those sounding.
  struct Track {
    const Events* events = nullptr;
    long offset = 0;
    // Indices of the events sorted by start. The events themselves keep the order they were
    // written in, which is not the order in time: a bar's hats, for example, are all written
    // before its first kick.
    std::vector<std::size_t> byStart;
    std::size_t next = 0;
    std::vector<Playing> playing;  // in the order of their events
  };

  State(const Plan& p, const Rendered& r) : score(scoreOf(p)), mix(p), length(r.length), gain(r.gain) {
    for (const Layer& layer : score.layers) {
      auto events = score.sections[layer.parts].all();
      auto& tracks = layers.emplace_back();
      for (std::size_t k = 0; k < tracks.size(); ++k) {
        Track& t = tracks[k];
        t.events = events[k];
        t.offset = layer.offset;
        t.byStart.resize(t.events->size());
        for (std::size_t i = 0; i < t.byStart.size(); ++i) t.byStart[i] = i;
        // Sorts indices and not events, since the written order is still needed for summing. Being
        // stable, it leaves events that start together in that order.
        std::stable_sort(t.byStart.begin(), t.byStart.end(),
                         [&](std::size_t a, std::size_t b) { return (*t.events)[a].at < (*t.events)[b].at; });
      }
    }
  }

  // Adds the layer's part for [pos, pos + n) into `into`, its notes summed in
  // the order of their events, as the whole render sums them.
  void renderTrack(Track& t, float* into, long n) {
    const long end = pos + n;
    while (t.next < t.byStart.size()) {
      std::size_t index = t.byStart[t.next];
      const Event& e = (*t.events)[index];
      long start = t.offset + e.at;
      // The events come sorted by start, so the first one beyond this block ends the search; it
      // stays in place for a later call.
      if (start >= end) break;
      ++t.next;
      if (e.at < 0) continue;
      synth::Sound sound = startEvent(e);
      if (!sound.voice || sound.length <= 0) continue;
      // Keeps the sounding notes in written order even though they are started in time order.
      // Float addition depends on its order, so appending here could make the stream differ in the
      // last bits from the whole render.
      auto where = std::lower_bound(t.playing.begin(), t.playing.end(), index,
                                    [](const Playing& p, std::size_t i) { return p.event < i; });
      t.playing.insert(where, Playing{index, std::move(sound), start});
    }
    if (t.playing.empty()) return;
    // The layer's notes are summed here first and added to the mix afterwards, as the whole render
    // sums a section's track before adding it. Adding each note straight to `into` would round
    // differently.
    std::fill_n(scratch.begin(), n, 0.0f);
    for (Playing& p : t.playing) {
      // Cuts the note to this block. With pos 512, a block of 512 and a long note starting at
      // 1000, `from` is 1000 and `to` is 1024, so the voice writes its samples 0 to 24 at scratch
      // position 488.
      long from = std::max(pos, p.start), to = std::min(end, p.start + p.sound.length);
      if (from < to) p.sound.voice->run(scratch.data() + (from - pos), from - p.start, to - p.start);
    }
    // Runs after the voices have been rendered, so a note ending inside this block is heard to its
    // end before it is dropped.
    std::erase_if(t.playing, [end](const Playing& p) { return p.start + p.sound.length <= end; });
    for (long i = 0; i < n; ++i) into[i] += scratch[static_cast<std::size_t>(i)];
  }

  void block(float* out, long n) {
    // Past the end the piece is silent and does not loop, and neither voices nor mixer are run.
    if (pos >= length) {
      std::fill_n(out, n, 0.0f);
      pos += n;
      return;
    }
    for (auto& part : parts) std::fill_n(part.begin(), n, 0.0f);
    for (auto& tracks : layers)
      for (std::size_t k = 0; k < tracks.size(); ++k) renderTrack(tracks[k], parts[k].data(), n);
    for (long i = 0; i < n; ++i) {
      auto j = static_cast<std::size_t>(i);
      float y = mix.next(parts[0][j], parts[1][j], parts[2][j], parts[3][j], parts[4][j]);
      long k = pos + i;
      // The block that holds the end is mixed in full, then silenced from `length` on. The stream
      // cannot find the trimmed end by itself, which is why the length comes from the table.
      if (k >= length) {
        y = 0.0f;
      } else {
        y = synth::normalised(y, gain);
        if (k < kFadeSamples) y *= static_cast<float>(k) / static_cast<float>(kFadeSamples);
        // Falls to exactly zero at the last sample, where length - 1 - k is 0, just as the fade at
        // the start begins at zero with k = 0.
        if (k >= length - kFadeSamples)
          y *= static_cast<float>(length - 1 - k) / static_cast<float>(kFadeSamples);
      }
      out[i] = y;
    }
    pos += n;
  }

  // Declared before the layers and so destroyed after them: their tracks point at its events, and
  // sounding drum hits at its kit.
  Score score;
  Mixdown mix;
  long length;
  float gain;
  long pos = 0;
  std::vector<std::array<Track, 5>> layers;
  std::array<std::array<float, kBlock>, 5> parts{};
  std::array<float, kBlock> scratch{};
};

PieceStream::PieceStream(const std::string& name) {
  const Plan* p = findPlan(name);
  const Rendered* r = renderedOf(name);
  // Needs both the plan and its measured row. If either is missing, the state stays empty, length
  // gives 0 and read delivers silence.
  if (p && r) s_ = std::make_unique<State>(*p, *r);
}

// Defined here, where State is complete, because destroying the owned state needs its full
// definition.
PieceStream::~PieceStream() = default;

long PieceStream::length() const { return s_ ? s_->length : 0; }

// Splits any request into blocks that fit the fixed buffers. 1200 samples, for example, become
// 512, 512 and 176. The position lives in the state, so each call carries on where the last one
// stopped, and a count of zero or less writes nothing.
void PieceStream::read(float* out, long count) {
  while (count > 0) {
    long n = std::min(count, State::kBlock);
    if (s_)
      s_->block(out, n);
    else
      std::fill_n(out, n, 0.0f);
    out += n;
    count -= n;
  }
}

}  // namespace pv::sounds::music
