/*
 * Composes the game's MIDI music in code and writes it under out. Rules maps a style and piece
 * number to PieceRules, and Composer turns one PieceRules into a MidiSong: it makes the A, B and C
 * melodies first, then writes the sections named by the form bar after bar onto a tempo track and
 * seven instrument tracks. Every random choice draws from one Random seeded from the rules, so the
 * seed and the order of the draws fix the notes. ComposeVictory and ComposeLoss lay out hand-set
 * notes instead, and BuildMusic writes everything ComposeAllMusic returns.
 */
#include "databuild/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "databuild/DataFiles.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

// Ticks per quarter note: an eighth is 240 ticks and a 4/4 bar 1920.
constexpr uint32_t kPpq = 480;
constexpr uint32_t kEighth = kPpq / 2;
constexpr uint32_t kBar = kPpq * 4;

// Channels of every piece.
constexpr int kChLead = 0;
constexpr int kChLead2 = 1;
constexpr int kChPad = 2;
constexpr int kChComp = 3;
constexpr int kChBass = 4;
constexpr int kChExtra = 5;
// Channel 9, the tenth, is the General MIDI percussion channel, which is why the drums get no
// program change.
constexpr int kChDrums = 9;

// General MIDI drum keys.
constexpr int kKick = 36;
constexpr int kConcertKick = 35;
constexpr int kSideStick = 37;
constexpr int kSnare = 38;
constexpr int kClap = 39;
constexpr int kClosedHat = 42;
constexpr int kPedalHat = 44;
constexpr int kOpenHat = 46;
constexpr int kCrash = 49;
constexpr int kRide = 51;
constexpr int kTambourine = 54;
constexpr int kShaker = 70;
// Toms ordered from high to low, so a rising index walks down the kit.
constexpr std::array<int, 6> kToms{50, 48, 47, 45, 43, 41};

using Scale = std::array<int, 7>;
// Semitones above the tonic for each of the seven degrees.
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};

// FloorDiv rounds toward minus infinity and Mod stays in 0..b-1 for negative a, so degrees below
// the tonic fall into the octave beneath: FloorDiv(-1, 7) is -1, Mod(-1, 7) is 6, and KeyOf(62,
// kMinor, -1) is 62 - 12 + 10 = 60.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) {
  const int m = a % b;
  return m < 0 ? m + b : m;
}

// Melodies and chords are worked out in scale degrees (0 = the tonic, 7 = the tonic an octave up)
// and turned into keys at the end.
int KeyOf(int tonic, const Scale& s, int degree) { return tonic + 12 * FloorDiv(degree, 7) + s[Mod(degree, 7)]; }
// True for the root, third and fifth of the triad built on chord, counted in scale steps: for
// chord 4, degrees 4, 6 and 8 and their octaves.
bool IsChordTone(int degree, int chord) {
  const int d = Mod(degree - chord, 7);
  return d == 0 || d == 2 || d == 4;
}
// Tries the degree, one step up, one down, two up and so on, so ties go upward: over chord 0,
// degree 1 becomes 2 and degree 3 becomes 4.
int NearestChordTone(int degree, int chord) {
  for (int off : {0, 1, -1, 2, -2, 3, -3})
    if (IsChordTone(degree + off, chord)) return degree + off;
  return degree;
}
// The same search for the root alone: degree 5 over chord 0 moves up two to 7, the tonic an octave
// higher.
int NearestRoot(int degree, int chord) {
  for (int off : {0, 1, -1, 2, -2, 3, -3, 4})
    if (Mod(degree + off - chord, 7) == 0) return degree + off;
  return degree;
}

enum class Bass { Driving, Pulse, Sustain, Walk, OomPah, Ostinato };
enum class Comp { Stabs, Arpeggio, Block, Sustain };
enum class Drums { Rock, Light, Orchestral, Tense, Bouncy };

using Cell = std::vector<int>;  // one bar of melody rhythm in eighths; negative lengths are rests

// General MIDI programs, 0-based, for the Lead, Counter, Pad, Comp and Bass tracks in that order.
struct Band {
  int lead, lead2, pad, comp, bass;
  int extra = -1;  // timpani or taiko hits on the strong beats, -1 for none
};

struct PieceRules {
  std::string name;
  // Seeds the Composer's Random; Rules derives it from the style and the piece.
  uint32_t seed = 1;
  double tempo = 100;
  double targetSeconds = 0;  // when set, the tempo is chosen so the piece lasts this long
  int tonic = 62;            // key of the melody's tonic
  Scale scale = kMinor;
  std::array<std::vector<int>, 3> progressions;  // A, B, C: four chords each, as scale degrees
  // Rhythms for the melody's free bars; endings supply the cadence bars 3 and 7.
  std::vector<Cell> cells;
  std::vector<Cell> endings;
  Bass bass = Bass::Pulse;
  Comp comp = Comp::Sustain;
  Drums drums = Drums::Rock;
  Band band{};
  // I intro, A B C sections, a b the same varied, O outro.
  std::string form = "IABaCAO";
  // Delays every off-beat eighth, in the melody and harmony through Tick and in the drums through
  // Pattern.
  bool swing = false;
  int reverb = 50;
  int leadVelocity = 96;
  int compVelocity = 70;
};

// start and len are in eighths and degree in scale steps from the tonic; bar b of a section begins
// at start 8 * b.
struct MelNote {
  int start;  // in eighths from the start of the section
  int len;
  int degree;
};

// Synth leads and distorted guitars sound far louder than acoustic instruments at the same
// channel volume; these trims keep every band at about the same level.
double ProgramTrim(int program) {
  // Scales the channel volume set in SetUpChannels: a square lead at 108 gets 108 * 0.55, stored
  // as 59.
  switch (program) {
    case 80:  // square lead
    case 81:  // saw lead
    case 82:  // calliope
      return 0.55;
    case 29:  // overdriven guitar
    case 30:  // distortion guitar
      return 0.62;
    case 61:  // brass section
      return 0.85;
    default:
      return 1.0;
  }
}

// Keeps a reference to the rules, so they must outlive it, and Compose moves the song out, so each
// Composer serves one Compose call.
class Composer {
 public:
  // Track 0 carries tempo and time signature; tracks 1 to 7 follow the accessors below, with
  // Percussion serving as Extra.
  explicit Composer(const PieceRules& r) : r_(r), rng_(r.seed) {
    song_.division = kPpq;
    song_.tracks.emplace_back("Tempo");
    for (const char* n : {"Lead", "Counter", "Pad", "Comp", "Bass", "Percussion", "Drums"})
      song_.tracks.emplace_back(n);
  }

  MidiSong Compose() {
    // Melodies of the sections are made once, so a section that comes back is recognised.
    sectionA_ = MakeMelody(r_.progressions[0], false);
    sectionB_ = MakeMelody(r_.progressions[1], false);
    sectionC_ = MakeMelody(r_.progressions[2], true);
    int bars = 0;
    // Sections last 8 bars, the intro 4 and the outro 2, so "IABaCO" is 4 + 8 + 8 + 8 + 8 + 2 = 38
    // bars.
    for (char c : r_.form) bars += SectionBars(c);
    double tempo = r_.tempo;
    // With a target length the rules' tempo is ignored: 38 bars of four beats in 105 seconds gives
    // 38 * 4 * 60 / 105, about 86.9 beats a minute.
    if (r_.targetSeconds > 0) tempo = bars * 4 * 60.0 / r_.targetSeconds;
    MidiTrack& meta = song_.tracks[0];
    meta.Tempo(0, tempo);
    meta.TimeSignature(0, 4, 2);
    SetUpChannels();
    int bar = 0;
    for (size_t i = 0; i < r_.form.size(); ++i) {
      const char c = r_.form[i];
      WriteSection(c, bar);
      bar += SectionBars(c);
    }
    // The song ends one beat after the last bar.
    song_.endTick = static_cast<uint32_t>(bar) * kBar + kPpq;
    return std::move(song_);
  }

 private:
  static int SectionBars(char c) { return c == 'I' ? 4 : c == 'O' ? 2 : 8; }

  MidiTrack& T(int index) { return song_.tracks[static_cast<size_t>(index)]; }
  MidiTrack& Lead() { return T(1); }
  MidiTrack& Lead2() { return T(2); }
  MidiTrack& Pad() { return T(3); }
  MidiTrack& CompT() { return T(4); }
  MidiTrack& BassT() { return T(5); }
  MidiTrack& Extra() { return T(6); }
  MidiTrack& DrumT() { return T(7); }

  // Humanises a velocity by rng_.Next(9) - 4 and clamps it to MIDI's 1..127.
  int Vel(int base) { return std::clamp(base + rng_.Next(9) - 4, 1, 127); }

  // With swing, bar 2, eighth 3 is 2 * 1920 + 3 * 240 = 4560, plus 80 = 4640. An eighth of 8 or
  // more reaches into later bars, which Length relies on.
  uint32_t Tick(int bar, int eighth) const {
    uint32_t t = static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(eighth) * kEighth;
    // Swung eighths: the off-beat comes a third of an eighth late.
    if (r_.swing && eighth % 2 == 1) t += kEighth / 3;
    return t;
  }
  // Measures from swung start to swung end, so under swing an off-beat eighth is shorter than an
  // on-beat one: eighth 1, length 1, legato 0.95 spans 320 to 480 and sounds 152 ticks. Nothing is
  // shorter than 30 ticks.
  uint32_t Length(int bar, int eighth, int len, double legato) const {
    const uint32_t a = Tick(bar, eighth), b = Tick(bar, eighth + len);
    return std::max<uint32_t>(30, static_cast<uint32_t>((b - a) * legato));
  }

  void SetUpChannels() {
    struct Setup {
      int track, channel, program, volume, pan;
    };
    const Band& b = r_.band;
    for (const Setup& s : {Setup{1, kChLead, b.lead, 108, 64}, Setup{2, kChLead2, b.lead2, 96, 48},
                           Setup{3, kChPad, b.pad, 72, 70}, Setup{4, kChComp, b.comp, 84, 84},
                           Setup{5, kChBass, b.bass, 104, 60}, Setup{6, kChExtra, b.extra, 92, 56}}) {
      // A negative program, the default of Band's extra, leaves that channel without any setup.
      if (s.program < 0) continue;
      T(s.track).Program(0, s.channel, s.program);
      // Controllers 7, 10 and 91 are volume, pan and reverb send in General MIDI.
      T(s.track).Control(0, s.channel, 7, static_cast<int>(s.volume * ProgramTrim(s.program)));
      T(s.track).Control(0, s.channel, 10, s.pan);
      T(s.track).Control(0, s.channel, 91, r_.reverb);
    }
    DrumT().Control(0, kChDrums, 7, 100);
    // The drums get half the reverb the other channels get.
    DrumT().Control(0, kChDrums, 91, r_.reverb / 2);
  }

  // ---- melody

  int Step(int prev) {
    // Mostly steps, some skips, few leaps; the line leans back towards the middle of its range.
    static constexpr std::array<int, 9> kSteps{-4, -3, -2, -1, 0, 1, 2, 3, 4};
    // The weights sum to 24: a step of one either way has 6 chances in 24, a leap of four only 1.
    static constexpr std::array<int, 9> kWeights{1, 1, 3, 6, 2, 6, 3, 1, 1};
    int total = 0;
    for (int w : kWeights) total += w;
    // pick is walked down the weights until it falls inside one: pick 10 passes 1, 1 and 3 and
    // stops on -1, since 5 is below 6.
    int pick = rng_.Next(total);
    size_t i = 0;
    while (pick >= kWeights[i]) pick -= kWeights[i++];
    int step = kSteps[i];
    // Above degree 6 an upward step is turned round whenever rng_.Next(3) is above 0; below degree
    // 0 a downward step is turned round the same way.
    if (prev > 6 && step > 0 && rng_.Next(3) > 0) step = -step;
    if (prev < 0 && step < 0 && rng_.Next(3) > 0) step = -step;
    return step;
  }

  // prev carries the last degree from bar to bar. A negative length only moves pos, so cell {-2,
  // 6} places one note at eighth 2 lasting 6.
  void AddBar(std::vector<MelNote>& out, const Cell& cell, int bar, int chord, int& prev, bool endOnRoot) {
    int pos = 0;
    int lastIndex = -1;
    for (int d : cell) {
      if (d < 0) {
        pos -= d;
        continue;
      }
      // Each note steps from the one before and is clamped to degrees -3..10; notes on beats one
      // and three (eighths 0 and 4) and notes of half a bar or more are pulled to the nearest
      // chord tone.
      int deg = std::clamp(prev + Step(prev), -3, 10);
      if (pos == 0 || pos == 4 || d >= 4) deg = NearestChordTone(deg, chord);
      out.push_back({bar * 8 + pos, d, deg});
      lastIndex = static_cast<int>(out.size()) - 1;
      prev = deg;
      pos += d;
    }
    // The last sounded note, not a rest, moves to the chord root, and prev follows it.
    if (endOnRoot && lastIndex >= 0) {
      MelNote& n = out[static_cast<size_t>(lastIndex)];
      n.degree = NearestRoot(n.degree, chord);
      prev = n.degree;
    }
  }

  // from must hold at least one cell.
  const Cell& AnyCell(const std::vector<Cell>& from) {
    return from[static_cast<size_t>(rng_.Next(static_cast<int32_t>(from.size())))];
  }

  // Eight bars: a two-bar motif, its answer, the motif again, and a cadence on the chord's root.
  // A bridge (`sparse`) holds longer notes.
  std::vector<MelNote> MakeMelody(const std::vector<int>& prog, bool sparse) {
    // Bridge rhythms of at most three notes a bar.
    static const std::vector<Cell> kSparse{{8}, {4, 4}, {6, 2}, {-2, 6}, {2, 2, 4}};
    const std::vector<Cell>& cells = sparse ? kSparse : r_.cells;
    std::vector<MelNote> m;
    int prev = 2 + rng_.Next(3);
    const Cell& a = AnyCell(cells);
    const Cell& b = AnyCell(cells);
    AddBar(m, a, 0, prog[0], prev, false);
    AddBar(m, b, 1, prog[1], prev, false);
    // motifEnd marks the notes of bars 0 and 1, which return at bars 4 and 5 shifted by 32
    // eighths. WriteSection plays chord prog[i % 4] on bar i, so the copy falls on the motif's
    // chords, and bars 6 and 7 are built on prog[2] and prog[3] for the same reason.
    const size_t motifEnd = m.size();
    // Bar 2 repeats rhythm a with fresh pitches.
    AddBar(m, a, 2, prog[2], prev, false);
    AddBar(m, AnyCell(r_.endings), 3, prog[3], prev, false);
    for (size_t i = 0; i < motifEnd; ++i) m.push_back({m[i].start + 32, m[i].len, m[i].degree});
    // prev restarts from the last copied note, so bar 6 continues from the restated motif.
    prev = m.back().degree;
    AddBar(m, AnyCell(cells), 6, prog[2], prev, false);
    AddBar(m, AnyCell(r_.endings), 7, prog[3], prev, true);
    return m;
  }

  // The same tune with passing notes: some long notes give their last quarter to a neighbour.
  std::vector<MelNote> Ornament(const std::vector<MelNote>& in) {
    // A note of four eighths or more that has a successor is split half the time: degree 2 for 4
    // eighths before a 5 becomes 2 for 2 eighths and 4 for 2. Before an equal degree the neighbour
    // is one step above.
    std::vector<MelNote> out;
    for (size_t i = 0; i < in.size(); ++i) {
      const MelNote& n = in[i];
      if (n.len >= 4 && i + 1 < in.size() && rng_.Next(2) == 0) {
        out.push_back({n.start, n.len - 2, n.degree});
        const int next = in[i + 1].degree;
        out.push_back({n.start + n.len - 2, 2, next > n.degree ? next - 1 : next + 1});
      } else {
        out.push_back(n);
      }
    }
    return out;
  }

  void PlayMelody(MidiTrack& t, int channel, const std::vector<MelNote>& m, int bar, int octave, int velocity,
                  double legato) {
    for (const MelNote& n : m) {
      // Section eighths become bar and eighth, so start 13 is bar + 1, eighth 5; downbeats get +8
      // and off-beat eighths -6, and octave moves the tonic by 12 per step.
      const int b = bar + n.start / 8, e = n.start % 8;
      const int accent = e == 0 ? 8 : (e % 2 == 1 ? -6 : 0);
      t.Note(Tick(b, e), Length(b, e, n.len, legato), channel, KeyOf(r_.tonic + 12 * octave, r_.scale, n.degree),
             Vel(velocity + accent));
    }
  }

  // ---- harmony

  // The chord's three notes in close position around `centre`.
  std::array<int, 3> Voicing(int chord, int centre) const {
    // Each triad tone is folded into [centre - 6, centre + 6) and the three are sorted. Tonic 62
    // in kMinor, chord 0, centre 60: 62 and 65 stay, 69 drops to 57, giving 57, 62, 65.
    std::array<int, 3> v{};
    for (int i = 0; i < 3; ++i) {
      int k = KeyOf(r_.tonic, r_.scale, chord + 2 * i);
      while (k < centre - 6) k += 12;
      while (k >= centre + 6) k -= 12;
      v[static_cast<size_t>(i)] = k;
    }
    std::sort(v.begin(), v.end());
    return v;
  }

  int BassRoot(int chord) const {
    // Two octaves under the tonic, folded down an octave when more than seven semitones above that
    // base: tonic 64 in kMinor, chord 5 gives 40 + 8 = 48, above 47, so 36.
    const int base = r_.tonic - 24;
    int k = KeyOf(base, r_.scale, Mod(chord, 7));
    if (k > base + 7) k -= 12;
    return k;
  }
  // Adds the scale's own distance from the root up four degrees, so chord 0 in kMinor gets 7
  // semitones (0 to 7) and chord 1 gets 6 (2 to 8).
  int BassFifth(int chord) const { return BassRoot(chord) + KeyOf(0, r_.scale, chord + 4) - KeyOf(0, r_.scale, chord); }

  void PadBar(int bar, int chord, int bars = 1) {
    // Held 20 ticks short of the bars it spans so the next chord strikes afresh; the outro passes
    // 2 bars.
    for (int k : Voicing(chord, r_.tonic - 2)) Pad().Note(Tick(bar, 0), kBar * bars - 20, kChPad, k, Vel(62));
  }

  void CompBar(int bar, int chord, bool light) {
    const auto v = Voicing(chord, r_.tonic + 2);
    const int vel = r_.compVelocity - (light ? 15 : 0);
    switch (r_.comp) {
      case Comp::Stabs:
        // Three-three-two: the push of driving music.
        for (int e : {0, 3, 6})
          for (int k : v) CompT().Note(Tick(bar, e), 200, kChComp, k, Vel(vel + (e == 0 ? 10 : 0)));
        break;
      case Comp::Arpeggio: {
        // Walks low, middle, high, the low note an octave up and back, eight eighths a bar,
        // off-beats 8 softer.
        static constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 0, 1};
        const std::array<int, 4> tones{v[0], v[1], v[2], v[0] + 12};
        for (int e = 0; e < 8; ++e)
          CompT().Note(Tick(bar, e), kEighth, kChComp, tones[static_cast<size_t>(kOrder[static_cast<size_t>(e)])],
                       Vel(vel - (e % 2 ? 8 : 0)));
        break;
      }
      case Comp::Block:
        // Short chords on eighths 2 and 6, the second and fourth beats, 80% of an eighth long.
        for (int e : {2, 6})
          for (int k : v) CompT().Note(Tick(bar, e), Length(bar, e, 1, 0.8), kChComp, k, Vel(vel));
        break;
      case Comp::Sustain:
        for (int k : v) CompT().Note(Tick(bar, 0), kBar - 20, kChComp, k, Vel(vel - 10));
        break;
    }
  }

  void BassBar(int bar, int chord, bool light) {
    struct Hit {
      int eighth, len, what;  // 0 root, 1 fifth, 2 octave
    };
    std::vector<Hit> hits;
    // A light bar plays one held root whatever the style, but the legato below still follows the
    // rules' style, so driving and ostinato bass stay at 0.7 there too.
    switch (light ? Bass::Sustain : r_.bass) {
      case Bass::Driving:
        // Eight eighths on the root, with the octave on eighth 2 and the fifth on 6.
        for (int e = 0; e < 8; ++e) hits.push_back({e, 1, e == 2 ? 2 : e == 6 ? 1 : 0});
        break;
      case Bass::Pulse:
        hits = {{0, 2, 0}, {2, 2, 0}, {4, 2, 1}, {6, 2, 0}};
        break;
      case Bass::Sustain:
        hits = {{0, 8, 0}};
        break;
      case Bass::Walk:
        hits = {{0, 4, 0}, {4, 3, 1}, {7, 1, 2}};
        break;
      case Bass::OomPah:
        hits = {{0, 2, 0}, {4, 2, 1}};
        break;
      case Bass::Ostinato:
        for (int e = 0; e < 8; ++e) hits.push_back({e, 1, e == 2 || e == 7 ? 2 : e == 5 ? 1 : 0});
        break;
    }
    for (const Hit& h : hits) {
      const int key = h.what == 0 ? BassRoot(chord) : h.what == 1 ? BassFifth(chord) : BassRoot(chord) + 12;
      const double legato = r_.bass == Bass::Driving || r_.bass == Bass::Ostinato ? 0.7 : 0.92;
      BassT().Note(Tick(bar, h.eighth), Length(bar, h.eighth, h.len, legato), kChBass, key,
                   Vel(h.eighth == 0 ? 100 : 88));
    }
  }

  void ExtraBar(int bar, int chord, bool sectionStart) {
    if (r_.band.extra < 0) return;
    // Root and fifth sit an octave above the bass, and a section's first bar is struck at 110,
    // others at 84. Tense drums trade the fifth on beat three for two quieter roots on eighths 3
    // and 6.
    const int root = BassRoot(chord) + 12, fifth = BassFifth(chord) + 12;
    Extra().Note(Tick(bar, 0), kPpq, kChExtra, root, Vel(sectionStart ? 110 : 84));
    if (r_.drums == Drums::Tense) {
      Extra().Note(Tick(bar, 3), kPpq / 2, kChExtra, root, Vel(70));
      Extra().Note(Tick(bar, 6), kPpq / 2, kChExtra, root, Vel(76));
    } else {
      Extra().Note(Tick(bar, 4), kPpq, kChExtra, fifth, Vel(72));
    }
  }

  // ---- drums

  void Pattern(int bar, int key, const char* steps) {
    // Reads up to 16 sixteenth steps of 120 ticks: 'X' is 112, 'x' 90, any other character but '.'
    // 58. A shorter string stops early, which is how the 12-step fill patterns leave the last beat
    // free for the fill. Swing delays step 2 of each beat by 80 ticks, the same shift Tick
    // applies.
    for (int s = 0; s < 16 && steps[s]; ++s) {
      const char c = steps[s];
      if (c == '.') continue;
      const int vel = c == 'X' ? 112 : c == 'x' ? 90 : 58;
      uint32_t t = static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(s) * (kPpq / 4);
      if (r_.swing && s % 4 == 2) t += kEighth / 3;
      DrumT().Note(t, kPpq / 4, kChDrums, key, Vel(vel));
    }
  }

  void DrumBar(int bar, bool sectionStart, bool fill, bool light) {
    // The first bar of each section opens on a crash, soft for the light kit.
    if (sectionStart) Pattern(bar, kCrash, r_.drums == Drums::Light ? "o..............." : "X...............");
    switch (r_.drums) {
      case Drums::Rock:
        Pattern(bar, kKick, light ? "X.......x......." : "X.....x.X.....x.");
        if (!light) Pattern(bar, kSnare, fill ? "....X......." : "....X.......X...");
        Pattern(bar, light ? kRide : kClosedHat, "x.x.x.x.x.x.x.x.");
        // An open hat on the last eighth of every fourth bar marks the end of a phrase.
        if (!light && !fill && bar % 4 == 3) Pattern(bar, kOpenHat, "..............x.");
        break;
      case Drums::Light:
        Pattern(bar, kKick, "o.......o.......");
        if (!light) Pattern(bar, kSideStick, "....o.......o...");
        Pattern(bar, kPedalHat, "..o...o...o...o.");
        if (!light) Pattern(bar, kShaker, "o.o.o.o.o.o.o.o.");
        break;
      case Drums::Orchestral:
        Pattern(bar, kConcertKick, light ? "o..............." : "x.......o.......");
        break;
      case Drums::Tense:
        Pattern(bar, kKick, "X..x..x...x.....");
        Pattern(bar, kClosedHat, light ? "o...o...o...o..." : "o.o.o.o.o.o.o.o.");
        if (!light) Pattern(bar, kToms[3], "........x.....o.");
        break;
      case Drums::Bouncy:
        Pattern(bar, kKick, "X.......x.......");
        if (!light) Pattern(bar, kClap, fill ? "....x......." : "....x.......x...");
        Pattern(bar, kTambourine, "..x...x...x...x.");
        break;
    }
    // The fill takes the last four sixteenths: rock and tense kits run down kToms[1] to kToms[4]
    // growing from 96 to 108, other kits play a snare crescendo from 60 to 90. These hits are not
    // swung.
    if (fill) {
      if (r_.drums == Drums::Rock || r_.drums == Drums::Tense) {
        for (int s = 12; s < 16; ++s)
          DrumT().Note(static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(s) * (kPpq / 4), kPpq / 4, kChDrums,
                       kToms[static_cast<size_t>(s - 12) + 1], Vel(96 + 4 * (s - 12)));
      } else {
        // A snare roll growing into the next section.
        for (int s = 12; s < 16; ++s)
          DrumT().Note(static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(s) * (kPpq / 4), kPpq / 4, kChDrums,
                       kSnare, Vel(60 + 10 * (s - 12)));
      }
    }
  }

  // ---- sections

  void WriteSection(char c, int bar) {
    const auto& progA = r_.progressions[0];
    // The intro builds on progression A: pad from bar 0, bass from bar 1 (light only there), comp
    // and light drums from bar 2 with a fill in bar 3; the extra plays every bar, loudest on the
    // first.
    if (c == 'I') {
      for (int i = 0; i < 4; ++i) {
        const int chord = progA[static_cast<size_t>(i)];
        PadBar(bar + i, chord);
        if (i >= 1) BassBar(bar + i, chord, i < 2);
        if (i >= 2) CompBar(bar + i, chord, true);
        if (i >= 2) DrumBar(bar + i, false, i == 3, true);
        ExtraBar(bar + i, chord, i == 0);
      }
      return;
    }
    // The outro holds the tonic chord two bars, each note 40 ticks short, with the lead on the
    // tonic and the counter an octave below.
    if (c == 'O') {
      const int tonicDeg = 0;
      PadBar(bar, tonicDeg, 2);
      for (int k : Voicing(tonicDeg, r_.tonic + 2))
        CompT().Note(Tick(bar, 0), kBar * 2 - 40, kChComp, k, Vel(r_.compVelocity));
      BassT().Note(Tick(bar, 0), kBar * 2 - 40, kChBass, BassRoot(tonicDeg), Vel(100));
      Lead().Note(Tick(bar, 0), kBar * 2 - 40, kChLead, r_.tonic, Vel(r_.leadVelocity));
      Lead2().Note(Tick(bar, 0), kBar * 2 - 40, kChLead2, r_.tonic - 12, Vel(r_.leadVelocity - 20));
      Pattern(bar, kCrash, "X...............");
      Pattern(bar, r_.drums == Drums::Orchestral ? kConcertKick : kKick, "X...............");
      // Eight sixteenths over the first two beats rising by 7 from 60 to 109, then a hit on beat
      // three lasting two beats.
      if (r_.band.extra >= 0) {
        // A closing roll on the last chord's root.
        for (int s = 0; s < 8; ++s)
          Extra().Note(static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(s) * (kPpq / 4), kPpq / 4, kChExtra,
                       BassRoot(0) + 12, Vel(60 + 7 * s));
        Extra().Note(static_cast<uint32_t>(bar) * kBar + kPpq * 2, kPpq * 2, kChExtra, BassRoot(0) + 12, Vel(115));
      }
      return;
    }
    // Lowercase letters replay the melody of their section varied; which picks A, B or the bridge
    // C.
    const int which = (c == 'A' || c == 'a') ? 0 : (c == 'B' || c == 'b') ? 1 : 2;
    const auto& prog = r_.progressions[static_cast<size_t>(which)];
    const bool bridge = which == 2;
    const bool varied = c == 'a' || c == 'b';
    const std::vector<MelNote>& base = which == 0 ? sectionA_ : which == 1 ? sectionB_ : sectionC_;
    // Under driving bass the melody is cut to 85% of each note.
    const double legato = r_.bass == Bass::Driving ? 0.85 : 0.95;
    if (bridge) {
      // The bridge hands the tune to the second voice over a lighter band.
      PlayMelody(Lead2(), kChLead2, base, bar, 0, r_.leadVelocity - 4, 0.97);
    } else if (varied) {
      const std::vector<MelNote> m = Ornament(base);
      // The returning theme goes up an octave where that keeps it in the lead's range; the
      // second voice doubles it an octave below.
      int top = 0;
      for (const MelNote& n : m) top = std::max(top, n.degree);
      // Only an A section whose highest degree is at most 5 goes up: top 5 plays at octave 1 with
      // the counter at 0; otherwise the lead stays put and the counter drops to -1.
      const int octave = which == 0 && top <= 5 ? 1 : 0;
      PlayMelody(Lead(), kChLead, m, bar, octave, r_.leadVelocity, legato);
      PlayMelody(Lead2(), kChLead2, m, bar, octave - 1, r_.leadVelocity - 16, legato);
    } else {
      PlayMelody(Lead(), kChLead, base, bar, 0, r_.leadVelocity, legato);
    }
    // The bridge keeps the comp and drums light all eight bars and the bass light for the first
    // four; every section crashes on bar 0 and fills in bar 7.
    for (int i = 0; i < 8; ++i) {
      const int chord = prog[static_cast<size_t>(i % 4)];
      PadBar(bar + i, chord);
      CompBar(bar + i, chord, bridge);
      BassBar(bar + i, chord, bridge && i < 4);
      ExtraBar(bar + i, chord, i == 0);
      DrumBar(bar + i, i == 0, i == 7, bridge);
    }
  }

  const PieceRules& r_;
  Random rng_;
  MidiSong song_;
  // Made in Compose before any section is written and reused each time their letter returns.
  std::vector<MelNote> sectionA_, sectionB_, sectionC_;
};

// ---- the styles

const std::vector<Cell> kDrivingCells{{2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2},
                                      {1, 1, 2, 1, 1, 2}, {2, -1, 1, 2, 2}};
// Every cell list here fills exactly eight eighths per entry, rests counted by size; ending cells
// close on a note of four eighths or more, which AddBar snaps to a chord tone.
const std::vector<Cell> kDrivingEnds{{2, 2, 4}, {4, 4}, {3, 1, 4}, {2, 6}};
const std::vector<Cell> kCalmCells{{3, 1, 4}, {2, 2, 4}, {4, 4}, {6, 2}, {2, 1, 1, 4}, {4, 2, 2}};
const std::vector<Cell> kCalmEnds{{8}, {4, 4}, {2, 6}};
const std::vector<Cell> kBroadCells{{4, 2, 2}, {6, 2}, {3, 1, 4}, {2, 2, 4}, {4, 4}, {3, 1, 2, 2}};
const std::vector<Cell> kBroadEnds{{8}, {4, 4}, {2, 2, 4}};
const std::vector<Cell> kTenseCells{{-2, 2, 4}, {1, 1, 6}, {-4, 2, 2}, {3, 3, 2}, {2, 2, 2, 2}, {-2, 1, 1, 4}};
const std::vector<Cell> kTenseEnds{{8}, {-2, 6}, {4, 4}};
const std::vector<Cell> kPlayfulCells{{1, 1, 1, 1, 2, 2}, {1, -1, 1, -1, 2, 2}, {2, 1, 1, 2, -2},
                                      {1, 1, 2, 1, 1, 2}, {2, 2, 1, 1, 1, 1}};
const std::vector<Cell> kPlayfulEnds{{2, 2, 4}, {1, 1, 2, 4}, {2, -2, 4}};

// General MIDI programs, 0-based.
constexpr int kPiano = 0, kEPiano = 4, kCelesta = 8, kVibes = 11, kMarimba = 12, kXylophone = 13, kAccordion = 21,
              kNylon = 24, kOverdrive = 29, kDistortion = 30, kFingerBass = 33, kPickBass = 34, kSynthBass = 38,
              kViolin = 40, kCello = 42, kContrabass = 43, kTremolo = 44, kPizzicato = 45, kHarp = 46,
              kTimpani = 47, kStrings = 48, kSlowStrings = 49, kSynthStrings = 50, kChoir = 52, kTrumpet = 56,
              kTuba = 58, kHorn = 60, kBrass = 61, kOboe = 68, kEnglishHorn = 69, kFlute = 73, kSquareLead = 80,
              kSawLead = 81, kCalliope = 82, kWarmPad = 89, kTaiko = 116;

// Sets the shared values of a style, then key, tempo, chords and band for piece 0, 1, or any other
// index as the third. The seed mixes both numbers: style 0, piece 0 gives 7919 + 104729 = 112648.
// Any style outside 0 to 3 takes the playful rules.
PieceRules Rules(int style, int index) {
  PieceRules r;
  r.seed = 7919u * static_cast<uint32_t>(style + 1) + 104729u * static_cast<uint32_t>(index + 1);
  switch (style) {
    case 0:  // missions: driving action
      r.cells = kDrivingCells;
      r.endings = kDrivingEnds;
      r.bass = Bass::Driving;
      r.comp = Comp::Stabs;
      r.drums = Drums::Rock;
      r.reverb = 30;
      r.form = "IAaBaCAO";
      r.leadVelocity = 100;
      r.compVelocity = 76;
      if (index == 0) {
        r.name = "Rotor Run";
        r.tempo = 142;
        r.tonic = 64;
        r.scale = kMinor;
        r.progressions = {{{0, 5, 2, 6}, {3, 5, 6, 4}, {5, 3, 0, 6}}};
        r.band = {kOverdrive, kSawLead, kSynthStrings, kBrass, kPickBass};
      } else if (index == 1) {
        r.name = "Low Pass";
        r.tempo = 136;
        r.tonic = 62;
        r.scale = kDorian;
        r.progressions = {{{0, 3, 0, 6}, {2, 3, 4, 6}, {5, 6, 0, 0}}};
        r.band = {kSawLead, kOverdrive, kStrings, kDistortion, kSynthBass};
      } else {
        r.name = "Hot Zone";
        r.tempo = 148;
        r.tonic = 69;
        r.scale = kMinor;
        r.progressions = {{{0, 6, 5, 6}, {5, 2, 6, 4}, {3, 4, 5, 6}}};
        r.band = {kSquareLead, kBrass, kSynthStrings, kDistortion, kSynthBass};
      }
      break;
    case 1:  // menus: calm
      r.cells = kCalmCells;
      r.endings = kCalmEnds;
      r.bass = Bass::Walk;
      r.comp = Comp::Arpeggio;
      r.drums = Drums::Light;
      r.reverb = 64;
      r.form = "IABaCbAO";
      r.leadVelocity = 84;
      r.compVelocity = 58;
      if (index == 0) {
        r.name = "Hangar Lights";
        r.tempo = 90;
        r.tonic = 65;
        r.scale = kMajor;
        r.progressions = {{{0, 5, 3, 4}, {3, 4, 2, 5}, {1, 4, 0, 0}}};
        r.band = {kEPiano, kVibes, kWarmPad, kNylon, kFingerBass};
      } else if (index == 1) {
        r.name = "Still Water";
        r.tempo = 84;
        r.tonic = 62;
        r.scale = kMajor;
        r.progressions = {{{0, 3, 5, 4}, {5, 3, 0, 4}, {3, 0, 3, 4}}};
        r.band = {kFlute, kEPiano, kWarmPad, kHarp, kFingerBass};
      } else {
        r.name = "Briefing Room";
        r.tempo = 96;
        r.tonic = 64;
        r.scale = kDorian;
        r.progressions = {{{0, 3, 0, 3}, {5, 6, 0, 0}, {2, 3, 4, 4}}};
        r.band = {kVibes, kEPiano, kWarmPad, kCelesta, kFingerBass};
      }
      break;
    case 2:  // special missions: tense, each as long as the mission that plays it
      r.cells = kTenseCells;
      r.endings = kTenseEnds;
      r.bass = Bass::Ostinato;
      r.comp = Comp::Arpeggio;
      r.drums = Drums::Tense;
      r.reverb = 60;
      r.form = "IABaCO";
      // No tempo is set for this style: Compose derives it from this length.
      r.targetSeconds = 105;
      r.leadVelocity = 92;
      r.compVelocity = 64;
      if (index == 0) {
        r.name = "Cold Front";
        r.tonic = 60;
        r.scale = kHarmonicMinor;
        r.progressions = {{{0, 5, 3, 4}, {0, 3, 1, 4}, {5, 4, 5, 4}}};
        r.band = {kHorn, kViolin, kTremolo, kPizzicato, kCello, kTaiko};
      } else if (index == 1) {
        r.name = "Night Watch";
        r.tonic = 59;
        r.scale = kMinor;
        r.progressions = {{{0, 0, 5, 6}, {3, 3, 0, 6}, {5, 5, 6, 6}}};
        r.band = {kOboe, kStrings, kTremolo, kPizzicato, kContrabass, kTimpani};
      } else {
        r.name = "Last Signal";
        r.tonic = 62;
        r.scale = kHarmonicMinor;
        r.progressions = {{{0, 1, 0, 4}, {5, 3, 5, 4}, {3, 4, 3, 4}}};
        r.band = {kEnglishHorn, kViolin, kSynthStrings, kPizzicato, kCello, kTaiko};
      }
      break;
    case 3:  // title: broad orchestral
      r.cells = kBroadCells;
      r.endings = kBroadEnds;
      r.bass = Bass::Sustain;
      r.comp = Comp::Arpeggio;
      r.drums = Drums::Orchestral;
      r.reverb = 80;
      r.form = "IABaCAO";
      r.leadVelocity = 98;
      r.compVelocity = 62;
      if (index == 0) {
        r.name = "Tides of Meridian";
        r.tempo = 84;
        r.tonic = 62;
        r.scale = kMinor;
        r.progressions = {{{0, 5, 2, 6}, {3, 0, 5, 6}, {5, 6, 2, 6}}};
        r.band = {kHorn, kStrings, kSlowStrings, kHarp, kContrabass, kTimpani};
      } else if (index == 1) {
        r.name = "Over the Archipelago";
        r.tempo = 80;
        r.tonic = 63;
        r.scale = kMajor;
        r.progressions = {{{0, 4, 5, 3}, {3, 0, 3, 4}, {5, 2, 3, 4}}};
        r.band = {kStrings, kHorn, kChoir, kHarp, kContrabass, kTimpani};
      } else {
        r.name = "Dawn Patrol";
        r.tempo = 92;
        r.tonic = 60;
        r.scale = kMixolydian;
        r.progressions = {{{0, 6, 3, 0}, {3, 4, 6, 0}, {5, 3, 6, 4}}};
        r.band = {kTrumpet, kHorn, kSlowStrings, kStrings, kContrabass, kTimpani};
      }
      break;
    default:  // cheat music: playful
      r.cells = kPlayfulCells;
      r.endings = kPlayfulEnds;
      r.bass = Bass::OomPah;
      r.comp = Comp::Block;
      r.drums = Drums::Bouncy;
      r.swing = true;
      r.reverb = 40;
      r.form = "IAaBbAO";
      r.leadVelocity = 96;
      r.compVelocity = 66;
      if (index == 0) {
        r.name = "Wind-up Copter";
        r.tempo = 148;
        r.tonic = 67;
        r.scale = kMajor;
        r.progressions = {{{0, 3, 4, 0}, {5, 1, 4, 0}, {3, 0, 1, 4}}};
        r.band = {kMarimba, kXylophone, kAccordion, kPizzicato, kTuba};
      } else if (index == 1) {
        r.name = "Bouncing Beacons";
        r.tempo = 140;
        r.tonic = 65;
        r.scale = kMajor;
        r.progressions = {{{0, 5, 1, 4}, {3, 4, 0, 0}, {1, 4, 0, 5}}};
        r.band = {kCalliope, kMarimba, kAccordion, kPiano, kTuba};
      } else {
        r.name = "Tin Parade";
        r.tempo = 156;
        r.tonic = 70;
        r.scale = kMixolydian;
        r.progressions = {{{0, 6, 3, 0}, {3, 0, 4, 0}, {5, 4, 3, 4}}};
        r.band = {kXylophone, kCalliope, kAccordion, kPizzicato, kTuba};
      }
      break;
  }
  return r;
}

// Indexed by style, numbered as in Rules.
const char* const kStyleDirectories[] = {"Game", "Menu", "Spec", "Titl", "Spiel"};

// A hand-set short piece: notes in beats on a channel.
struct SetNote {
  // Positions and lengths in quarter-note beats.
  double beat, beats;
  int key;
};

// A beat of 1/3 starts at tick 160 and a third-beat note sounds 152 ticks, 95% of its span;
// velocity moves by rng.Next(7) - 3 and is clamped to 1..127.
void AddSetNotes(MidiTrack& t, int channel, const std::vector<SetNote>& notes, int velocity, Random& rng) {
  for (const SetNote& n : notes) {
    const auto at = static_cast<uint32_t>(std::lround(n.beat * kPpq));
    const auto len = static_cast<uint32_t>(std::lround(n.beats * kPpq * 0.95));
    t.Note(at, len, channel, n.key, std::clamp(velocity + rng.Next(7) - 3, 1, 127));
  }
}

void SetChannel(MidiTrack& t, int channel, int program, int volume, int pan, int reverb) {
  t.Program(0, channel, program);
  t.Control(0, channel, 7, volume);
  t.Control(0, channel, 10, pan);
  t.Control(0, channel, 91, reverb);
}

}  // namespace

std::vector<ComposedPiece> ComposeStyle(int style) {
  std::vector<ComposedPiece> out;
  // Out-of-range styles are clamped, so style 7 writes the playful pieces under Spiel; each style
  // yields three pieces at MUSIC\<directory>\<name>.mid.
  const int s = std::clamp(style, 0, 4);
  for (int i = 0; i < 3; ++i) {
    const PieceRules r = Rules(s, i);
    out.push_back({std::string("MUSIC\\") + kStyleDirectories[s] + "\\" + r.name + ".mid", Composer(r).Compose()});
  }
  return out;
}

ComposedPiece ComposeBonusPiece(int index, const std::string& gamePath) {
  // The rules of one of the game's own pieces, with a melody and key of its own.
  const int i = std::max(index, 0);
  PieceRules r = Rules(i % 5, (i / 5) % 3);
  r.seed = 2731u + 65537u * static_cast<uint32_t>(i + 1);
  r.tonic += i % 4 - 1;
  return {gamePath, Composer(r).Compose()};
}

ComposedPiece ComposeVictory() {
  // A brass fanfare in C: a call of repeated notes rising to the tonic, answered on the
  // subdominant and the dominant, then the flat sixth and seventh lifting into a long tonic chord.
  Random rng(2731);
  // The song is built by hand: a tempo track, then six tracks moved in after their notes are set.
  // Bars are four beats and the last chord holds seven, from beat 28 to 35; the song ends at beat
  // 36.
  MidiSong song;
  song.division = kPpq;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 116);
  song.tracks[0].TimeSignature(0, 4, 2);
  MidiTrack lead("Trumpet"), brass("Brass"), strings("Strings"), low("Low brass"), timp("Timpani"), drums("Drums");
  SetChannel(lead, 0, kTrumpet, 115, 64, 60);
  SetChannel(brass, 1, kBrass, 100, 76, 60);
  SetChannel(strings, 2, kStrings, 90, 50, 70);
  SetChannel(low, 3, kTuba, 100, 60, 50);
  SetChannel(timp, 4, kTimpani, 105, 58, 60);
  drums.Control(0, 9, 7, 100);
  const double t3 = 1.0 / 3.0;
  std::vector<SetNote> tune = {
      {0, t3, 67},      {t3, t3, 67},     {2 * t3, t3, 67}, {1, 1, 72},       {2, 0.5, 67},    {2.5, 0.5, 72},
      {3, 1, 76},       {4, 1.5, 79},     {5.5, 0.5, 76},   {6, 2, 72},       {8, t3, 69},     {8 + t3, t3, 72},
      {8 + 2 * t3, t3, 77}, {9, 1.5, 81}, {10.5, 0.5, 79},  {11, 1, 77},      {12, 1, 79},     {13, 0.5, 77},
      {13.5, 0.5, 76},  {14, 2, 74},      {16, t3, 67},     {16 + t3, t3, 67}, {16 + 2 * t3, t3, 67}, {17, 1, 72},
      {18, 1, 76},      {19, 1, 79},      {20, 1.5, 75},    {21.5, 0.5, 77},  {22, 2, 80},     {24, 1.5, 77},
      {25.5, 0.5, 79},  {26, 2, 82},      {28, 7, 84}};
  AddSetNotes(lead, 0, tune, 108, rng);
  // Chords by bar: C, C, F, G, C, Ab, Bb, C (held).
  const std::vector<std::array<int, 3>> chords{{60, 64, 67}, {60, 64, 67}, {60, 65, 69}, {59, 62, 67},
                                               {60, 64, 67}, {60, 63, 68}, {62, 65, 70}, {60, 64, 67}};
  const std::vector<int> roots{36, 36, 41, 43, 36, 44, 46, 36};
  for (size_t b = 0; b < chords.size(); ++b) {
    const double at = 4.0 * static_cast<double>(b);
    const double len = b + 1 == chords.size() ? 7 : 4;
    for (int k : chords[b]) {
      // Brass strikes each chord tone at the bar start and again from beat 2 to the chord's end,
      // strings hold it an octave up, the tuba plays root then fifth, and the timpani hits the
      // root on beat 1 and twice on beat 4.
      AddSetNotes(brass, 1, {{at, 1.5, k}, {at + 2, len - 2, k}}, 92, rng);
      AddSetNotes(strings, 2, {{at, len, k + 12}}, 80, rng);
    }
    AddSetNotes(low, 3, {{at, 2, roots[b]}, {at + 2, len - 2, roots[b] + 7}}, 96, rng);
    AddSetNotes(timp, 4, {{at, 1, roots[b] + 12}, {at + 3, 0.5, roots[b] + 12}, {at + 3.5, 0.5, roots[b] + 12}}, 100,
                rng);
    // A crash on bars 0 and 4, a concert kick on the others.
    drums.Note(static_cast<uint32_t>(at * kPpq), kPpq, 9, b % 4 == 0 ? kCrash : kConcertKick, 100);
  }
  for (int s = 0; s < 16; ++s)  // a snare roll into the last chord
    drums.Note(static_cast<uint32_t>(27 * kPpq + s * kPpq / 16), kPpq / 16, 9, kSnare, 50 + 4 * s);
  drums.Note(28 * kPpq, kPpq * 4, 9, kCrash, 120);
  for (int s = 0; s < 24; ++s)  // timpani roll under the held chord
    timp.Note(static_cast<uint32_t>(28 * kPpq + s * kPpq / 8), kPpq / 8, 4, 48, 70 + s);
  for (MidiTrack* t : {&lead, &brass, &strings, &low, &timp, &drums}) song.tracks.push_back(std::move(*t));
  song.endTick = 36 * kPpq;
  return {"MUSIC\\Other\\KVX End 1.mid", std::move(song)};
}

ComposedPiece ComposeLoss() {
  // A slow descent in D minor over strings: the line falls by steps and settles on the tonic, the
  // harmony passes through the dominant with its raised leading note.
  Random rng(1313);
  // Laid out like the victory with four tracks: five one-bar chords, the last held seven beats,
  // and the lead ending on a six-beat note from beat 16; the song ends at beat 24.
  MidiSong song;
  song.division = kPpq;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 56);
  song.tracks[0].TimeSignature(0, 4, 2);
  MidiTrack lead("Cor anglais"), strings("Strings"), cello("Cello"), drums("Drums");
  SetChannel(lead, 0, kEnglishHorn, 105, 64, 80);
  SetChannel(strings, 1, kSlowStrings, 92, 56, 90);
  SetChannel(cello, 2, kCello, 100, 72, 80);
  drums.Control(0, 9, 7, 90);
  AddSetNotes(lead, 0,
              {{0, 2, 69}, {2, 1, 67}, {3, 1, 65}, {4, 2, 65}, {6, 1, 62}, {7, 1, 64}, {8, 1, 62}, {9, 1, 64},
               {10, 2, 65}, {12, 2, 64}, {14, 2, 61}, {16, 6, 62}},
              84, rng);
  const std::vector<std::array<int, 3>> chords{{57, 62, 65}, {58, 62, 65}, {58, 62, 67}, {57, 61, 64}, {57, 62, 65}};
  const std::vector<int> roots{38, 34, 43, 45, 38};
  for (size_t b = 0; b < chords.size(); ++b) {
    const double at = 4.0 * static_cast<double>(b);
    const double len = b + 1 == chords.size() ? 7 : 4;
    for (int k : chords[b]) AddSetNotes(strings, 1, {{at, len, k}}, 70, rng);
    AddSetNotes(cello, 2, {{at, len, roots[b]}}, 86, rng);
  }
  drums.Note(0, kPpq * 2, 9, kConcertKick, 70);
  drums.Note(16 * kPpq, kPpq * 2, 9, kConcertKick, 80);
  for (MidiTrack* t : {&lead, &strings, &cello, &drums}) song.tracks.push_back(std::move(*t));
  song.endTick = 24 * kPpq;
  return {"MUSIC\\Other\\Loss.mid", std::move(song)};
}

// Fifteen styled pieces, three per style, then the victory and the loss; bonus pieces are not
// among them.
std::vector<ComposedPiece> ComposeAllMusic() {
  std::vector<ComposedPiece> all;
  for (int s = 0; s < 5; ++s)
    for (ComposedPiece& p : ComposeStyle(s)) all.push_back(std::move(p));
  all.push_back(ComposeVictory());
  all.push_back(ComposeLoss());
  return all;
}

void BuildMusic(const fs::path& out) {
  // Each backslash of gamePath starts a new path component under out, so MUSIC\Game\Rotor Run.mid
  // lands in out/MUSIC/Game/Rotor Run.mid; the directory is made before writing.
  for (const ComposedPiece& p : ComposeAllMusic()) {
    fs::path file = out;
    size_t start = 0;
    for (;;) {
      const size_t bs = p.gamePath.find('\\', start);
      file /= p.gamePath.substr(start, bs == std::string::npos ? std::string::npos : bs - start);
      if (bs == std::string::npos) break;
      start = bs + 1;
    }
    MakeDataDirectory(file.parent_path());
    WriteMidiSong(file, p.song);
  }
}

}  // namespace orbane
