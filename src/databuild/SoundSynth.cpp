/*
 * Synthesises every game sound from code and writes each one as a 16-bit mono WAV file. Small
 * building blocks (a seeded splitmix64 generator, biquad and one-pole filters, waveforms,
 * envelopes and gates) feed two assemblers. LoopBuilder makes seamless loops whose periodic parts
 * fit the loop exactly, and OneShot makes single sounds with a faded tail; Finish then scales each
 * result to a chosen peak. SynthesiseSound maps a wave-list position to one recipe and EncodeWav16
 * packs the samples. BuildSounds renders all positions of WaveListTable in parallel, then writes
 * the files in table order. Every recipe draws its randomness from fixed seeds, so each build
 * gives the same sounds.
 */
#include "databuild/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "audio/WaveList.h"
#include "databuild/BuildPool.h"
#include "databuild/DataFiles.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buf = std::vector<float>;

// splitmix64: tiny, and the same numbers on every compiler and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  // Each call adds a fixed increment to the state and scrambles the sum with two
  // xor-shift-multiply rounds. The sequence therefore depends only on the seed.
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits and divides by 2^53, so the result lies in [0, 1) and is exact in a
  // double.
  double Uni() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Maps Uni onto [-1, 1), the range every noise source in this file uses.
  float Bi() { return static_cast<float>(Uni() * 2 - 1); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uni(); }

 private:
  uint64_t s_;
};

// Returns n uniform values in [-1, 1) drawn from one seed. The loops index this table by frame, so
// their noise repeats exactly once per loop.
Buf NoiseTable(size_t n, uint64_t seed) {
  Rng r(seed);
  Buf b(n);
  for (float& x : b) x = r.Bi();
  return b;
}

enum class FilterType { LowPass, HighPass, BandPass };

// A two-pole filter in transposed direct form; its settings may change every sample.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void Set(FilterType type, double freq, double q, double rate) {
    // Keeping freq between 10 Hz and 0.45 of the rate keeps w inside (0, 0.9 pi). This keeps
    // sin(w) and alpha positive even when a sweep overshoots.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    const double w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double n0, n1, n2;
    switch (type) {
      case FilterType::LowPass: n0 = (1 - c) / 2, n1 = 1 - c, n2 = (1 - c) / 2; break;
      case FilterType::HighPass: n0 = (1 + c) / 2, n1 = -(1 + c), n2 = (1 + c) / 2; break;
      // Every type not named above, here BandPass, gets numerator taps that sum to zero, so a
      // band-pass passes no DC.
      default: n0 = alpha, n1 = 0, n2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    // All coefficients are divided by a0, so Run needs no leading coefficient. Set leaves z1 and
    // z2 untouched, which lets callers move the cutoff every sample without resetting the filter's
    // memory.
    b0 = n0 / a0, b1 = n1 / a0, b2 = n2 / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  Biquad() = default;
  Biquad(FilterType type, double freq, double q, double rate) { Set(type, freq, q, rate); }
  // In transposed form, z1 and z2 hold partial sums for the next two samples. That state carries
  // across calls, and across the passes of LoopBuilder::Build.
  float Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
  }
};

// A one-pole smoother with a = 1 - exp(-2*pi*freq/rate); for example, 3000 Hz at 22050 Hz gives a
// of about 0.575. Each Low call moves y that fraction of the way towards the input.
struct OnePole {
  double a = 1, y = 0;
  OnePole() = default;
  OnePole(double freq, double rate) { Set(freq, rate); }
  void Set(double freq, double rate) { a = 1 - std::exp(-kTwoPi * freq / rate); }
  float Low(double x) { return static_cast<float>(y += a * (x - y)); }
  // High is the input minus its low-passed part, and it advances the same y as Low does. Calling
  // both on one sample therefore advances the state twice.
  float High(double x) { return static_cast<float>(x - Low(x)); }
};

// Frac maps any phase, negatives included, into [0, 1). The waveforms below take their phase in
// cycles, not radians.
double Frac(double x) { return x - std::floor(x); }
double Saw(double phase) { return 2 * Frac(phase) - 1; }
// Square is +1 for the first duty fraction of each cycle; for example, a duty of 0.3 is high for
// 30 % of each cycle.
double Square(double phase, double duty = 0.5) { return Frac(phase) < duty ? 1.0 : -1.0; }
double Sine(double phase) { return std::sin(kTwoPi * phase); }
// Linear attack, then exponential decay at `rate` per second.
double Env(double t, double attack, double rate) {
  // A negative t means the event has not started yet. This lets callers schedule hits as Env(t -
  // at, ...) and simply sum them. A zero attack never reaches the division.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  // After the attack, the level starts at 1 and falls by a factor of e every 1/rate seconds; for
  // example, a rate of 45 leaves about 1 % after 0.1 s.
  return std::exp(-(t - attack) * rate);
}
// A smooth gate: 1 inside [start, end) with short ramps.
double Gate(double t, double start, double end, double ramp) {
  if (t < start || t >= end) return 0;
  // The level is the smallest of 1, the ramp in and the ramp out, so a span shorter than two ramps
  // never reaches full level. For example, start 0, end 0.09 and ramp 0.004 is at full level from
  // 4 ms to 86 ms.
  return std::min({1.0, (t - start) / ramp, (end - t) / ramp});
}

// A loop of L frames. Everything periodic in it repeats a whole number of times per loop, the
// noise comes from tables of exactly L samples, and the filters run three loops long so that
// they have settled: the last loop is taken and so joins its own start without a click.
struct LoopBuilder {
  int rate;
  size_t frames;
  // frames is rate * seconds rounded; for example, 8000 Hz and 0.5 s give 4000 frames.
  LoopBuilder(int r, double seconds) : rate(r), frames(static_cast<size_t>(std::lround(r * seconds))) {}
  double Seconds() const { return static_cast<double>(frames) / rate; }
  // The frequency nearest to f that fits the loop a whole number of times.
  double Snap(double f) const { return std::max(1.0, std::round(f * Seconds())) / Seconds(); }
  // The whole number of cycles a snapped frequency makes per loop. Firing and FallingJet size
  // their per-cycle tables with it.
  int Cycles(double snapped) const { return static_cast<int>(std::lround(snapped * Seconds())); }
  // The table holds exactly frames samples, so reading it at i % frames joins seamlessly at the
  // loop point.
  Buf Noise(uint64_t seed) const { return NoiseTable(frames, seed); }
  // gen(i, t): i counts frames over the whole run, t = the time within the loop.
  Buf Build(const std::function<double(size_t i, double t)>& gen) const {
    Buf out(frames);
    // gen is called frames times on every pass, and its filters and phase accumulators keep their
    // state throughout. Passes 0 and 1 only warm them up; only the third pass is stored. Any phase
    // the lambda accumulates itself joins cleanly only if its mean rate is snapped to the loop.
    for (size_t pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < frames; ++i) {
        const double v = gen(i, static_cast<double>(i) / rate);
        if (pass == 2) out[i] = static_cast<float>(v);
      }
    }
    // Subtracting the mean removes whatever DC offset the pulses or filters left. The loop join is
    // unaffected because the same constant is removed from every sample.
    double mean = 0;
    for (float x : out) mean += x;
    mean /= static_cast<double>(frames);
    for (float& x : out) x = static_cast<float>(x - mean);
    return out;
  }
};

Buf OneShot(int rate, double seconds, const std::function<double(double t)>& gen) {
  // The length is rate * seconds rounded, and gen receives the time in seconds from 0.
  Buf out(static_cast<size_t>(std::lround(rate * seconds)));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(gen(static_cast<double>(i) / rate));
  // The tail always fades to zero, so no sound stops with a click.
  const size_t fade = std::min(out.size(), static_cast<size_t>(rate / 100));
  for (size_t k = 0; k < fade; ++k) out[out.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  return out;
}

// Scales the buffer so its largest absolute sample equals peak; an all-zero buffer is returned
// unscaled, avoiding a division by zero. Because of this scaling, the gains inside each recipe set
// only the balance between its parts, not the final loudness.
SynthSound Finish(int rate, Buf b, double peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::fabs(x));
  if (m > 0) {
    const float g = static_cast<float>(peak) / m;
    for (float& x : b) x *= g;
  }
  return {rate, std::move(b)};
}

// One damped pulse per engine firing, each a little louder or softer: the chug of a piston engine.
struct Firing {
  double freq;
  Buf amps;
  double decay;
  Firing(const LoopBuilder& lb, double f, double decay_, double spread, uint64_t seed)
      : freq(lb.Snap(f)), decay(decay_) {
    Rng r(seed);
    amps.resize(static_cast<size_t>(lb.Cycles(freq)));
    for (float& a : amps) a = static_cast<float>(1 - spread * r.Uni());
  }
  double operator()(double t) const {
    const double c = t * freq;
    // k numbers the firing within the loop, and the modulo keeps it inside the table. Snap
    // guarantees at least one cycle, so the table is never empty. Each pulse starts at its level
    // and decays exponentially across its cycle; a decay of 5 leaves under 1 % just before the
    // next firing.
    const auto k = static_cast<size_t>(std::floor(c));
    return amps[k % amps.size()] * std::exp(-(c - std::floor(c)) * decay);
  }
};

// A voice: a glottal pulse train through three formant filters, with breath noise.
struct Voice {
  int rate;
  double phase = 0;
  Biquad f1, f2, f3;
  OnePole breath;
  Rng rng;
  // The formant filters and the breath low-pass (at 3000 Hz) keep their state between calls, so
  // one Voice serves a single sound from its start to its end.
  explicit Voice(int r, uint64_t seed) : rate(r), breath(3000, r), rng(seed) {}
  double operator()(double f0, double formant1, double formant2, double formant3, double noise) {
    // The Voice advances its own pitch phase by f0/rate per sample, so f0 may change on every
    // sample without a jump in the waveform.
    phase = Frac(phase + f0 / rate);
    return At(phase, formant1, formant2, formant3, noise * rng.Bi());
  }
  // The same at a given phase of the pitch period, with the breath noise sample given.
  double At(double ph, double formant1, double formant2, double formant3, double noise) {
    // A pulse that opens slowly and shuts fast, like the vocal folds.
    const double glottal = ph < 0.6 ? 0.5 * (1 - std::cos(kPi * ph / 0.6)) : std::cos(kPi * (ph - 0.6) / 0.8);
    // The constant offset and any DC left in the pulse are removed by the three band-pass
    // formants, which have zero gain at DC.
    const double src = glottal - 0.4 + breath.Low(noise);
    // The formants are re-tuned on every sample, which lets callers glide between vowels. Higher
    // formants are narrower (larger q) and mixed more softly.
    f1.Set(FilterType::BandPass, formant1, 6, rate);
    f2.Set(FilterType::BandPass, formant2, 8, rate);
    f3.Set(FilterType::BandPass, formant3, 10, rate);
    return f1.Run(src) * 1.0 + f2.Run(src) * 0.6 + f3.Run(src) * 0.3;
  }
};

// ---- The loops ----

SynthSound SmallMotor(int rate, double seconds, double firing, double body, uint64_t seed, double peak) {
  // A piston chug: Firing pulses, roughened by the loop's noise, pass through a low-pass at body
  // Hz. The same pulses gate band-passed noise at 2.5 times body for rasp. A saw at twice the
  // firing rate, snapped to the loop, adds a hum.
  LoopBuilder lb(rate, seconds);
  Firing fire(lb, firing, 5, 0.35, seed);
  Buf n = lb.Noise(seed + 1);
  Biquad lp(FilterType::LowPass, body, 2.5, rate);
  Biquad rasp(FilterType::BandPass, body * 2.5, 2, rate);
  const double hum = lb.Snap(firing * 2);
  return Finish(rate, lb.Build([&](size_t i, double t) {
    const double p = fire(t);
    const double x = p * (1 + 0.5 * n[i % lb.frames]);
    return lp.Run(x) + 0.25 * rasp.Run(p * n[i % lb.frames]) + 0.15 * Saw(hum * t) * p;
  }),
                peak);
}

SynthSound Train() {
  // A 2 s loop at 11025 Hz: an 18 Hz chug under two pairs of wheel clacks, each clack a decaying
  // burst of band-passed noise with a 930 Hz ring.
  LoopBuilder lb(11025, 2.0);
  Firing fire(lb, 18, 4, 0.2, 31);
  Buf n = lb.Noise(32);
  Biquad lp(FilterType::LowPass, 260, 2, lb.rate);
  Biquad clackF(FilterType::BandPass, 1800, 3, lb.rate);
  const double ring = lb.Snap(930);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    double clack = 0;
    // Each Env is 0 before its time, so the sum holds only clacks already struck. Decaying at 45
    // per second, the last clack has died away long before the loop restarts.
    for (double at : {0.30, 0.43, 1.30, 1.43}) clack += Env(t - at, 0.001, 45);
    const double nn = n[i % lb.frames];
    return lp.Run(fire(t) * (1 + 0.3 * nn)) + 0.8 * clackF.Run(nn * clack) + 0.2 * clack * Sine(ring * t);
  }),
                0.75);
}

// Rotor blades: a slap of air per blade pass with a low thump, and the turbine's whine over it.
SynthSound Rotor(int rate, double seconds, double bladeHz, double slapHz, double whineHz, double whine, uint64_t seed,
                 double peak) {
  LoopBuilder lb(rate, seconds);
  // Only snapped frequencies are used here. For example, a 1400 Hz whine in the 0.5 s player loop
  // gets a partial at 2.02 times, 2828 Hz, which fits 1414 cycles.
  const double blade = lb.Snap(bladeHz), w1 = lb.Snap(whineHz), w2 = lb.Snap(whineHz * 2.02);
  Buf n = lb.Noise(seed);
  Biquad slap(FilterType::BandPass, slapHz, 1.2, rate);
  OnePole thumpLp(120, rate);
  return Finish(rate, lb.Build([&](size_t i, double t) {
    // ph runs from 0 to 1 once per blade pass. The slap is noise under exp(-9 ph), and the thump
    // is part of a sine cycle under exp(-6 ph), smoothed at 120 Hz.
    const double ph = Frac(blade * t);
    const double e = std::exp(-ph * 9);
    return slap.Run(n[i % lb.frames] * e) * 2.5 + thumpLp.Low(Sine(ph * 0.8) * std::exp(-ph * 6)) * 1.2 +
           whine * (Sine(w1 * t) + 0.4 * Sine(w2 * t));
  }),
                peak);
}

SynthSound SpecialCopter() {
  LoopBuilder lb(11025, 1.0);
  // A 19 Hz blade slap plus a metallic ring: a 700 Hz sine multiplied by a 1130 Hz tone that
  // wobbles by up to 60 Hz, five times a second.
  const double blade = lb.Snap(19), ringA = lb.Snap(700), ringB = lb.Snap(1130), wob = lb.Snap(5);
  Buf n = lb.Noise(51);
  Biquad slap(FilterType::BandPass, 900, 5, lb.rate);
  double pa = 0;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    const double ph = Frac(blade * t);
    // The phase is accumulated because the pitch changes on every sample. The wobble averages out
    // over its whole cycles and ringB is snapped, so pa comes back to nearly the same value after
    // each loop.
    pa = Frac(pa + (ringB + 60 * Sine(wob * t)) / lb.rate);
    const double metallic = Sine(ringA * t) * std::sin(kTwoPi * pa);
    return slap.Run(n[i % lb.frames] * std::exp(-ph * 7)) * 2 + 0.35 * metallic * (0.6 + 0.4 * std::exp(-ph * 3));
  }),
                0.7);
}

SynthSound Tank() {
  LoopBuilder lb(11025, 1.5);
  Firing fire(lb, 22, 3.5, 0.25, 61);
  Buf n = lb.Noise(62);
  Biquad lp(FilterType::LowPass, 300, 1.5, lb.rate);
  Biquad clank(FilterType::BandPass, 2500, 4, lb.rate);
  const double links = lb.Snap(6), squeak = lb.Snap(1300), vib = lb.Snap(8);
  double sp = 0;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    const double nn = n[i % lb.frames];
    // The track links clank six times a second, each clank an exp(-40 * phase) burst within its
    // link cycle.
    const double c = std::exp(-Frac(links * t) * 40);
    sp = Frac(sp + (squeak + 40 * Sine(vib * t)) / lb.rate);
    // The squeak sounds only from 0.5 to 0.9 s of the 1.5 s loop, and with its 0.1 s ramps it is
    // at full level only from 0.6 to 0.8 s.
    const double squeakAmp = 0.08 * Gate(t, 0.5, 0.9, 0.1);
    return lp.Run(fire(t) * (1 + 0.4 * nn)) * 1.3 + clank.Run(nn * c) * 0.9 + squeakAmp * std::sin(kTwoPi * sp);
  }),
                0.75);
}

SynthSound Jet(double seconds, double roar, double hiss, double whineHz, double whine, uint64_t seed) {
  LoopBuilder lb(22050, seconds);
  // Two independent noise tables feed the roar (low-passed at roar Hz) and the hiss (band-passed
  // at hiss Hz), both under a slow swell. am snaps 0.7 Hz to one cycle per loop, which is 2/3 Hz
  // for the 1.5 s loops used. The whine partials ride on top without the swell.
  Buf n = lb.Noise(seed), n2 = lb.Noise(seed + 1);
  Biquad lowRoar(FilterType::LowPass, roar, 0.9, lb.rate);
  Biquad high(FilterType::BandPass, hiss, 1.5, lb.rate);
  const double w1 = lb.Snap(whineHz), w2 = lb.Snap(whineHz * 2), am = lb.Snap(0.7);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    const double a = 1 + 0.15 * Sine(am * t);
    return a * (lowRoar.Run(n[i % lb.frames]) * 1.5 + 0.35 * high.Run(n2[i % lb.frames])) +
           whine * (Sine(w1 * t) + 0.5 * Sine(w2 * t));
  }),
                0.7);
}

SynthSound Beeper() {
  LoopBuilder lb(22050, 0.5);
  // A 90 ms beep at 1200 Hz with a third harmonic, once per 0.5 s loop. The gate's 4 ms ramps
  // soften the beep's edges.
  const double f = lb.Snap(1200);
  return Finish(lb.rate, lb.Build([&](size_t, double t) {
    return Gate(t, 0.0, 0.09, 0.004) * (Sine(f * t) + 0.2 * Sine(3 * f * t));
  }),
                0.5);
}

SynthSound FlyingBoat() {
  LoopBuilder lb(11025, 2.0);
  Buf n = lb.Noise(91);
  std::vector<Firing> engines;
  // Four engines at 24, 24.5, 25 and 25.5 Hz, each with its own seed. All four fit the 2 s loop
  // whole, and their drifting firings give the uneven beat.
  for (int k = 0; k < 4; ++k) engines.emplace_back(lb, 24 + 0.5 * k, 4, 0.2, 92 + k);
  Biquad lp(FilterType::LowPass, 520, 1.8, lb.rate);
  const double prop = lb.Snap(70);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    double sum = 0;
    for (const Firing& e : engines) sum += e(t);
    return lp.Run(sum * (1 + 0.3 * n[i % lb.frames])) + 0.1 * Saw(prop * t);
  }),
                0.7);
}

// Walkers: a servo whine rising and falling with each step, the stomp of the feet, hydraulic hiss.
SynthSound Mech(double seconds, double servoHz, double stompHz, int steps, double hissAmt, uint64_t seed) {
  LoopBuilder lb(22050, seconds);
  Buf n = lb.Noise(seed);
  // swing is the step rate snapped to the loop; for example, 2 steps in 1.5 s gives 1.333 Hz. The
  // servo band-pass sits at twice the servo pitch.
  const double servo = lb.Snap(servoHz), swing = lb.Snap(steps / seconds);
  Biquad servoF(FilterType::BandPass, servo * 2, 3, lb.rate);
  OnePole stompLp(400, lb.rate);
  Biquad hiss(FilterType::HighPass, 3000, 0.7, lb.rate);
  double phase = 0;
  const double stompF = stompHz;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // The servo's pitch swings with each step; its mean stays on the loop's grid.
    phase = Frac(phase + (servo + servo * 0.3 * Sine(swing * t)) / lb.rate);
    // step is the time in seconds since the current step began, running from 0 up to one step
    // period.
    const double step = Frac(swing * t) / swing;
    // The stomp's phase is stompF*step*(1-2*step), so its frequency stompF*(1-4*step) falls
    // through the step, under a fast decay of 14 per second.
    const double stomp = std::sin(kTwoPi * stompF * step * (1 - step * 2)) * Env(step, 0.003, 14);
    const double dust = n[i % lb.frames] * Env(step, 0.002, 30);
    // Reading the table at i*7 gives a differently ordered noise from the same samples, still
    // periodic in the loop. The hiss starts 0.12 s into each step.
    const double h = hiss.Run(n[(i * 7) % lb.frames]) * hissAmt * Env(step - 0.12, 0.05, 8);
    return 0.25 * servoF.Run(Saw(phase)) + 1.0 * stomp + 0.3 * stompLp.Low(dust) + h;
  }),
                0.75);
}

SynthSound Animal() {
  LoopBuilder lb(22050, 2.0);
  Voice v(lb.rate, 111);
  Buf n = lb.Noise(112);
  // breath snaps to 0.5 Hz, giving one in-and-out breath per 2 s loop.
  const double breath = lb.Snap(0.5), rough = lb.Snap(23), pitch = lb.Snap(65);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // Breathing in and out: the growl swells twice a cycle and its pitch follows the breath.
    const double b = Sine(breath * t);
    const double amp = 0.25 + 0.75 * std::fabs(b);
    // The phase is the integral of pitch + 7*sin(2*pi*breath*t), so the growl's pitch swings
    // between 58 and 72 Hz with the breath. Both terms return to their start after one loop, so
    // the phase joins without a jump.
    const double phase = Frac(pitch * t - 7 / (kTwoPi * breath) * std::cos(kTwoPi * breath * t));
    const double r = 0.7 + 0.3 * Sine(rough * t);
    // At is called with the computed phase instead of the Voice's own accumulator, so the pitch
    // period stays tied to t and repeats with the loop.
    return amp * r * v.At(phase, 400 + 30 * b, 950, 2300, 0.5 * n[i % lb.frames]);
  }),
                0.7);
}

SynthSound HeavyEngine() {
  LoopBuilder lb(11025, 1.5);
  // A 16 Hz firing, low-passed at 190 Hz, plus a 32 Hz sine gated by the same pulses for a deep
  // throb.
  Firing fire(lb, 16, 3, 0.2, 141);
  Buf n = lb.Noise(142);
  Biquad lp(FilterType::LowPass, 190, 2, lb.rate);
  const double sub = lb.Snap(32);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    return lp.Run(fire(t) * (1 + 0.35 * n[i % lb.frames])) * 1.5 + 0.25 * Sine(sub * t) * fire(t);
  }),
                0.8);
}

SynthSound Dragonfly() {
  LoopBuilder lb(22050, 1.0);
  Buf n = lb.Noise(171);
  const double buzz = lb.Snap(115), beat = lb.Snap(31), drift = lb.Snap(2);
  Biquad bp(FilterType::BandPass, 850, 2, lb.rate);
  Biquad whirr(FilterType::BandPass, 2600, 2, lb.rate);
  double ph = 0;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // The buzz drifts by up to 6 Hz twice per loop. Accumulating the phase keeps the saw
    // continuous while the pitch moves.
    ph = Frac(ph + (buzz + 6 * Sine(drift * t)) / lb.rate);
    // wings swings between 0 and 1 at 31 Hz, the wing beat, and gates both the buzz and the whirr.
    const double wings = 0.5 + 0.5 * Sine(beat * t);
    return bp.Run(Saw(ph)) * wings + 0.2 * whirr.Run(n[i % lb.frames]) * wings;
  }),
                0.6);
}

SynthSound SpinningAxe() {
  LoopBuilder lb(22050, 0.5);
  Buf n = lb.Noise(181);
  const double spin = lb.Snap(4);
  Biquad bp;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // e is sin^4 of pi times the spin phase: 0 at each cycle's edges and 1 in its middle, four
    // times a second. It sweeps the band-pass from 500 to 1400 Hz and sets the level, leaving 0.1
    // between swishes.
    const double e = std::pow(std::sin(kPi * Frac(spin * t)), 4);
    bp.Set(FilterType::BandPass, 500 + 900 * e, 1.8, lb.rate);
    return bp.Run(n[i % lb.frames]) * (0.1 + e);
  }),
                0.65);
}

SynthSound ElectricHum() {
  LoopBuilder lb(11025, 1.0);
  Buf n = lb.Noise(401);
  Rng r(402);
  Buf sparks(lb.frames, 0.0f);
  // Fourteen random frames each get a spark of +1 or -1. Two draws landing on the same frame leave
  // fewer sparks.
  for (int k = 0; k < 14; ++k)
    sparks[static_cast<size_t>(r.Uni() * static_cast<double>(lb.frames))] = r.Bi() > 0 ? 1.0f : -1.0f;
  Biquad hp(FilterType::HighPass, 1500, 0.7, lb.rate);
  OnePole sparkEnv(40, lb.rate);
  Biquad body(FilterType::LowPass, 1200, 1, lb.rate);
  const double mains = lb.Snap(50);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // The one-pole turns each single-sample spark into a short envelope: a spike of 60 lifts it to
    // about 1.35, which the min caps at 1, and it then decays. High-passed noise crackles under
    // this envelope.
    const double e = sparkEnv.Low(std::fabs(sparks[i % lb.frames]) * 60);
    // The hum is a 50 Hz saw plus a 100 Hz square, both through a 1200 Hz low-pass.
    return body.Run(Saw(mains * t) + 0.6 * Square(2 * mains * t)) * 0.6 + hp.Run(n[i % lb.frames]) * std::min(1.0, e);
  }),
                0.6);
}

SynthSound Static() {
  LoopBuilder lb(11025, 1.0);
  Buf n = lb.Noise(441);
  Rng r(442);
  Buf pops(lb.frames, 0.0f);
  // Twenty-five pops of random sign and size land on random frames. The 2500 Hz one-pole rounds
  // each into a short tick over the band-passed noise.
  for (int k = 0; k < 25; ++k) pops[static_cast<size_t>(r.Uni() * static_cast<double>(lb.frames))] = r.Bi();
  Biquad bp(FilterType::BandPass, 1600, 0.5, lb.rate);
  OnePole popF(2500, lb.rate);
  return Finish(lb.rate, lb.Build([&](size_t i, double) {
    return bp.Run(n[i % lb.frames]) + 1.5 * popF.Low(pops[i % lb.frames] * 4);
  }),
                0.55);
}

SynthSound Rain() {
  LoopBuilder lb(22050, 2.0);
  Buf n = lb.Noise(301);
  Rng r(302);
  Buf drops(lb.frames, 0.0f);
  // Nine hundred drops of level 0.2 to 1 land on random frames. The narrow 4200 Hz band-pass rings
  // each into a tick, over a hiss and a low rumble taken from one noise table.
  for (int k = 0; k < 900; ++k)
    drops[static_cast<size_t>(r.Uni() * static_cast<double>(lb.frames))] = static_cast<float>(r.Range(0.2, 1));
  Biquad hiss(FilterType::BandPass, 3500, 0.5, lb.rate);
  Biquad drop(FilterType::BandPass, 4200, 3, lb.rate);
  OnePole low(400, lb.rate);
  return Finish(lb.rate, lb.Build([&](size_t i, double) {
    const double x = n[i % lb.frames];
    return 0.5 * hiss.Run(x) + 0.3 * low.Low(x) * 3 + 2.5 * drop.Run(drops[i % lb.frames]);
  }),
                0.5);
}

SynthSound FallingJet() {
  LoopBuilder lb(22050, 1.0);
  Buf n = lb.Noise(461);
  Rng r(462);
  const double cough = lb.Snap(7), scream = lb.Snap(1750), vib = lb.Snap(6);
  // One level per cough in the loop, 7 for this 1 s loop: a 45 % chance of 0.25, otherwise 1, so
  // the engine sputters unevenly.
  Buf coughs(static_cast<size_t>(lb.Cycles(cough)));
  for (float& c : coughs) c = static_cast<float>(r.Uni() < 0.45 ? 0.25 : 1.0);
  Biquad roar(FilterType::LowPass, 900, 1, lb.rate);
  Biquad fire(FilterType::BandPass, 2500, 1, lb.rate);
  double ph = 0;
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    ph = Frac(ph + (scream + 35 * Sine(vib * t)) / lb.rate);
    const double c = cough * t;
    const double sputter =
        coughs[static_cast<size_t>(std::floor(c)) % coughs.size()] * (0.5 + 0.5 * std::exp(-Frac(c) * 4));
    // A 1750 Hz scream with a 35 Hz vibrato and a band of fire noise, read at i*3, sit over the
    // sputtering roar.
    return roar.Run(n[i % lb.frames]) * 1.6 * sputter + 0.25 * std::sin(kTwoPi * ph) +
           0.2 * fire.Run(n[(i * 3) % lb.frames]);
  }),
                0.75);
}

SynthSound Hydrant() {
  LoopBuilder lb(22050, 1.0);
  Buf n = lb.Noise(471);
  Biquad spray(FilterType::HighPass, 1800, 0.7, lb.rate);
  Biquad gurgle(FilterType::BandPass, 480, 2, lb.rate);
  const double pulse = lb.Snap(3), flutter = lb.Snap(17);
  return Finish(lb.rate, lb.Build([&](size_t i, double t) {
    // The level swings with a 3 Hz pulse and a faster 17 Hz flutter. The gurgle follows twice the
    // pulse rate, using noise read at i*5.
    const double a = 0.8 + 0.2 * Sine(pulse * t) + 0.1 * Sine(flutter * t);
    return a * spray.Run(n[i % lb.frames]) +
           0.8 * gurgle.Run(n[(i * 5) % lb.frames]) * (0.6 + 0.4 * Sine(pulse * 2 * t));
  }),
                0.55);
}

SynthSound Buzzer() {
  LoopBuilder lb(22050, 1.0);
  const double f = lb.Snap(180);
  Biquad lp(FilterType::LowPass, 3000, 0.8, lb.rate);
  return Finish(lb.rate, lb.Build([&](size_t, double t) {
    // A 180 Hz square at 30 % duty plus a saw an octave up, on for the first 0.5 s of each 1 s
    // loop.
    return lp.Run(Gate(t, 0.0, 0.5, 0.005) * (Square(f * t, 0.3) + 0.3 * Saw(2 * f * t)));
  }),
                0.5);
}

// ---- The one-shots ----

SynthSound NearSilence() {
  // Returned without Finish, which would scale the 0.001 noise up to a full peak. This sound
  // therefore stays at a thousandth of full scale.
  Rng r(131);
  return {11025, OneShot(11025, 0.2, [&](double) { return 0.001 * r.Bi(); })};
}

SynthSound Ambience(bool night) {
  const int rate = 22050;
  // The seed depends on the time of day. The same Rng first places the calls, then draws the wind
  // phase, then gives the wind noise per sample, so changing any draw changes everything drawn
  // after it.
  Rng r(night ? 151 : 161);
  OnePole wind(night ? 250 : 400, rate);
  Biquad windBp(FilterType::BandPass, night ? 300 : 500, 0.7, rate);
  const double len = 3.5;
  struct Call {
    double at, f0, f1, dur;
  };
  std::vector<Call> calls;
  if (night) {
    // Two crickets, each a train of short chirps.
    for (double at = 0.2; at < len - 0.4; at += 0.55 + 0.1 * r.Uni()) calls.push_back({at, 4600, 4600, 0.16});
    for (double at = 0.45; at < len - 0.4; at += 0.8 + 0.1 * r.Uni()) calls.push_back({at, 5300, 5300, 0.12});
  } else {
    // Birds: quick upward and downward whistles.
    for (double at = 0.2; at < len - 0.5; at += 0.25 + 0.5 * r.Uni()) {
      const double f0 = r.Range(2200, 3200);
      calls.push_back({at, f0, f0 * r.Range(0.7, 1.5), r.Range(0.06, 0.16)});
    }
  }
  double windPhase = r.Uni();
  Buf b = OneShot(rate, len, [&](double t) {
    double s = 0;
    for (const Call& c : calls) {
      const double u = t - c.at;
      // A call adds nothing outside its span. Inside it, the level follows a half sine over the
      // call's duration.
      if (u < 0 || u >= c.dur) continue;
      const double e = std::sin(kPi * u / c.dur);
      // The pitch slides linearly from f0 to f1 over the call; for crickets, f0 and f1 are the
      // same.
      const double f = c.f0 + (c.f1 - c.f0) * u / c.dur;
      if (night) {
        // Each chirp is chopped 32 times a second: full level for 55 % of each pulse and 0.1 for
        // the rest.
        s += 0.5 * e * Sine(f * u) * (Frac(u * 32) < 0.55 ? 1 : 0.1);
      } else {
        // Squaring the envelope softens the bird calls' edges. The inner sine adds a 35 Hz vibrato
        // whose depth grows with pitch.
        s += 0.45 * e * e * Sine(f * u + 0.002 * Sine(35 * u) * f);
      }
    }
    // Wind is noise through a one-pole and a band-pass, swelling slowly from a random starting
    // phase. The 0.4 s gate then fades the whole scene in and out.
    const double w = windBp.Run(wind.Low(r.Bi())) * (0.6 + 0.4 * Sine(0.3 * t + windPhase)) * 3;
    return (s + w) * Gate(t, 0, len, 0.4);
  });
  return Finish(rate, std::move(b), 0.4);
}

SynthSound Explosion(int rate, double len, double decay, double rumbleAmt, uint64_t seed, double peak) {
  // The Rng first places the crackles and then supplies two noise values per sample. body is
  // re-tuned every sample, and the two rumble low-passes are chained for a steeper slope.
  Rng r(seed);
  Biquad body, rumble(FilterType::LowPass, 90, 0.8, rate);
  Biquad rumble2(FilterType::LowPass, 60, 0.8, rate);
  // Debris and burning crackle: short bursts that thin out as the blast dies away.
  struct Crackle {
    double at, gain;
  };
  std::vector<Crackle> crackles;
  for (int k = 0; k < 30; ++k) {
    // Squaring u crowds the crackles towards the start; for a 2 s blast, u = 0.5 lands at 0.38 s
    // and u = 1 at 1.28 s.
    const double u = r.Uni();
    crackles.push_back({0.08 + u * u * len * 0.6, r.Range(0.3, 1)});
  }
  Biquad crackleF(FilterType::BandPass, 1400, 1.5, rate);
  return Finish(rate,
                OneShot(rate, len,
                        [&](double t) {
                          // The cutoff falls from 2750 Hz towards 250 Hz at 5 per second, so the
                          // blast darkens as it fades.
                          const double cut = 250 + 2500 * std::exp(-t * 5);
                          body.Set(FilterType::LowPass, cut, 0.8, rate);
                          const double n = r.Bi();
                          const double crack = n * 0.7 * Env(t, 0.0005, 120);
                          const double b = body.Run(n) * Env(t, 0.006, decay);
                          // The rumble decays at half the body's rate, so it outlasts the blast;
                          // rumbleAmt scales its level.
                          const double rb = rumble2.Run(rumble.Run(r.Bi())) * Env(t, 0.03, decay * 0.5) * rumbleAmt * 8;
                          double c = 0;
                          for (const Crackle& k : crackles) c += k.gain * Env(t - k.at, 0.001, 90);
                          return crack + b * 2 + rb + crackleF.Run(n * c) * 0.5;
                        }),
                peak);
}

SynthSound Shot(double len, double crackHz, double bodyHz, double thumpHz, double decay, uint64_t seed) {
  const int rate = 22050;
  Rng r(seed);
  Biquad crack(FilterType::HighPass, crackHz, 0.7, rate), body(FilterType::LowPass, bodyHz, 1, rate);
  return Finish(rate,
                OneShot(rate, len,
                        [&](double t) {
                          const double n = r.Bi();
                          // The phase thumpHz*t - 20*t^2 gives a pitch that falls by 40 Hz per
                          // second; for example, 120 Hz drops to about 113 Hz by the end of a 0.18
                          // s shot.
                          const double thump = Sine(thumpHz * t - 20 * t * t) * Env(t, 0.002, decay * 1.2);
                          // The crack decays 2.5 times faster than the body, so the high edge
                          // comes first and the body carries the tail.
                          return crack.Run(n) * Env(t, 0.0005, decay * 2.5) + body.Run(n) * Env(t, 0.001, decay) * 1.5 +
                                 thump;
                        }),
                0.95);
}

SynthSound Rocket() {
  const int rate = 22050;
  Rng r(221);
  Biquad whoosh;
  OnePole low(300, rate);
  return Finish(rate,
                OneShot(rate, 0.9,
                        [&](double t) {
                          const double n = r.Bi();
                          // The whoosh band rises from 600 Hz to 2800 Hz over the first 0.6 s,
                          // then stays there.
                          whoosh.Set(FilterType::BandPass, 600 + 2200 * std::min(1.0, t / 0.6), 1.4, rate);
                          const double pop = t < 0.02 ? n * (1 - t / 0.02) : 0;
                          // The envelope rises over 40 ms, holds until 0.25 s, then decays at 4.5
                          // per second. The pop is a 20 ms burst of noise that fades out linearly.
                          const double env = std::min(1.0, t / 0.04) * std::exp(-std::max(0.0, t - 0.25) * 4.5);
                          return pop * 1.2 + whoosh.Run(n) * env * 2.5 + low.Low(n) * env * 1.5;
                        }),
                0.9);
}

SynthSound Thud() {
  const int rate = 13000;
  Rng r(231);
  Biquad dirt(FilterType::LowPass, 900, 0.9, rate);
  Biquad grains(FilterType::BandPass, 2500, 2, rate);
  return Finish(rate,
                OneShot(rate, 0.4,
                        [&](double t) {
                          const double n = r.Bi();
                          // The thud's pitch is 65 - 50*t Hz, falling to 45 Hz by 0.4 s. The
                          // grains start 40 ms late.
                          const double thud = Sine(65 * t - 25 * t * t) * Env(t, 0.002, 14);
                          return thud * 1.2 + dirt.Run(n) * Env(t, 0.001, 12) * 0.9 +
                                 grains.Run(n) * Env(t - 0.04, 0.02, 18) * 0.6;
                        }),
                0.9);
}

SynthSound PivotFired() {
  const int rate = 22050;
  Rng r(241);
  Biquad gas(FilterType::LowPass, 2200, 0.8, rate), hiss(FilterType::HighPass, 3000, 0.7, rate);
  return Finish(rate,
                OneShot(rate, 0.45,
                        [&](double t) {
                          const double n = r.Bi();
                          // A gas blast, a tone falling from 180 Hz at 120 Hz per second, an 1830
                          // Hz ring, and a hiss that starts 30 ms late.
                          return gas.Run(n) * Env(t, 0.001, 35) * 1.4 + Sine(180 * t - 60 * t * t) * Env(t, 0.001, 22) +
                                 0.25 * Sine(1830 * t) * Env(t, 0.001, 14) + 0.3 * hiss.Run(n) * Env(t - 0.03, 0.02, 9);
                        }),
                0.85);
}

SynthSound CableSnap() {
  const int rate = 22050;
  Rng r(251);
  Biquad crack(FilterType::HighPass, 1500, 0.7, rate);
  double ph1 = 0, ph2 = 0;
  return Finish(rate,
                OneShot(rate, 0.75,
                        [&](double t) {
                          // The twang's pitch falls from 430 Hz towards 150 Hz with a 6 Hz wobble.
                          // Its partials at f and 2.76 f are accumulated as phases because f
                          // changes on every sample.
                          const double f = 150 + 280 * std::exp(-t * 5) + 6 * Sine(7 * t);
                          ph1 = Frac(ph1 + f / rate);
                          ph2 = Frac(ph2 + f * 2.76 / rate);
                          const double twang =
                              (std::sin(kTwoPi * ph1) + 0.5 * std::sin(kTwoPi * ph2)) * Env(t, 0.002, 5);
                          return crack.Run(r.Bi()) * Env(t, 0.0003, 150) * 1.5 + twang * 0.6;
                        }),
                0.9);
}

SynthSound Sink() {
  const int rate = 22050;
  Rng r(261);
  struct Bubble {
    double at, f, dur;
  };
  std::vector<Bubble> bubbles;
  // Gaps are 0.02 s plus a random part that grows with time: up to 0.056 s at the start and up to
  // about 0.21 s by 1.3 s. The last bubble starts before 1.4 s.
  for (double at = 0.0; at < 1.4;) {
    bubbles.push_back({at, r.Range(250, 700), r.Range(0.03, 0.08)});
    at += 0.02 + 0.12 * r.Uni() * (0.3 + at);  // thinning out as the craft settles
  }
  OnePole gurgle(350, rate);
  return Finish(rate,
                OneShot(rate, 1.6,
                        [&](double t) {
                          double s = 0;
                          for (const Bubble& b : bubbles) {
                            const double u = t - b.at;
                            if (u < 0 || u >= b.dur) continue;
                            // Each bubble is an upward chirp under a half-sine envelope.
                            // Low-passed gurgling noise rises over 50 ms and decays at 1.5 per
                            // second.
                            s += Sine(b.f * u * (1 + u * 12)) * std::sin(kPi * u / b.dur);
                          }
                          return 0.6 * s + gurgle.Low(r.Bi()) * 4 * Env(t, 0.05, 1.5);
                        }),
                0.8);
}

SynthSound DryClicks() {
  const int rate = 22050;
  Rng r(271);
  Biquad hp(FilterType::HighPass, 2000, 0.7, rate);
  return Finish(rate,
                OneShot(rate, 0.32,
                        [&](double t) {
                          double s = 0;
                          // Two clicks, at 0 and 140 ms, each noise plus a 3100 Hz ring decaying
                          // at 350 per second. The high-pass then thins them.
                          for (double at : {0.0, 0.14})
                            s += Env(t - at, 0.0003, 350) * (r.Bi() + 0.6 * Sine(3100 * (t - at)));
                          return hp.Run(s);
                        }),
                0.6);
}

SynthSound Splash() {
  const int rate = 22050;
  Rng r(281);
  Biquad body(FilterType::BandPass, 1400, 0.6, rate);
  OnePole low(500, rate);
  struct Drop {
    double at, f;
  };
  std::vector<Drop> drops;
  // Fourteen droplets land between 0.12 and 0.8 s. Each is a 30 ms upward chirp starting between
  // 1500 and 3500 Hz and fading out linearly.
  for (int k = 0; k < 14; ++k) drops.push_back({r.Range(0.12, 0.8), r.Range(1500, 3500)});
  return Finish(rate,
                OneShot(rate, 0.9,
                        [&](double t) {
                          const double n = r.Bi();
                          double d = 0;
                          for (const Drop& x : drops) {
                            const double u = t - x.at;
                            if (u >= 0 && u < 0.03) d += Sine(x.f * u * (1 + u * 30)) * (1 - u / 0.03);
                          }
                          return body.Run(n) * Env(t, 0.01, 6) * 2 + low.Low(n) * Env(t, 0.005, 9) * 2 + 0.15 * d;
                        }),
                0.85);
}

SynthSound Thunder() {
  const int rate = 9000;
  Rng r(291);
  Biquad crack(FilterType::HighPass, 800, 0.7, rate);
  Biquad rumble(FilterType::LowPass, 180, 0.8, rate), rumble2(FilterType::LowPass, 350, 0.7, rate);
  OnePole swell(2.5, rate);
  std::vector<double> bursts;
  // Six cracks fall within the first 0.35 s at a rate of 9000 Hz. The rumble is noise through two
  // chained low-passes, and its level rolls with |swell|, a 2.5 Hz one-pole of noise, over the 3.5
  // s.
  for (int k = 0; k < 6; ++k) bursts.push_back(r.Range(0, 0.35));
  return Finish(rate,
                OneShot(rate, 3.5,
                        [&](double t) {
                          const double n = r.Bi();
                          double c = 0;
                          for (double at : bursts) c += Env(t - at, 0.001, 25);
                          const double mod = 0.3 + std::fabs(swell.Low(r.Bi() * 40));
                          return crack.Run(n) * c * 0.6 + rumble2.Run(rumble.Run(n)) * Env(t, 0.15, 0.9) * mod * 6;
                        }),
                0.95);
}

SynthSound Click() {
  const int rate = 22050;
  Rng r(321);
  // A 2 ms burst of noise over a 2200 Hz ping that decays at 250 per second, all in a 40 ms
  // buffer.
  return Finish(
      rate,
      OneShot(rate, 0.04, [&](double t) { return (t < 0.002 ? r.Bi() : 0.0) + Sine(2200 * t) * Env(t, 0.0005, 250); }),
      0.5);
}

SynthSound Teleport() {
  const int rate = 22050;
  Rng r(331);
  Biquad sweep;
  std::vector<double> ph(4, 0.0);
  return Finish(rate,
                OneShot(rate, 1.3,
                        [&](double t) {
                          double s = 0;
                          // base rises three octaves, from 300 Hz at t = 0 to 2400 Hz at 1.3 s.
                          const double base = 300 * std::pow(8.0, t / 1.3);
                          for (size_t k = 0; k < ph.size(); ++k) {
                            // Partial k runs at base*(1+0.5k)*(1+0.01k), giving ratios 1, 1.515,
                            // 2.04 and 2.575, each at level 1/(k+1).
                            ph[k] = Frac(ph[k] + base * (1 + 0.5 * static_cast<double>(k)) *
                                                     (1 + 0.01 * static_cast<double>(k)) / rate);
                            s += std::sin(kTwoPi * ph[k]) / static_cast<double>(k + 1);
                          }
                          // The noise band follows three times base. A 22 Hz tremolo and the 0.3 s
                          // gate shape the whole sound.
                          sweep.Set(FilterType::BandPass, base * 3, 2, rate);
                          const double trem = 0.6 + 0.4 * Sine(22 * t);
                          return (s * 0.5 + sweep.Run(r.Bi()) * 0.8) * trem * Gate(t, 0, 1.3, 0.3);
                        }),
                0.7);
}

SynthSound MessageBeep() {
  const int rate = 22050;
  return Finish(rate,
                OneShot(rate, 0.17,
                        [&](double t) {
                          // Two tones: 880 Hz for 70 ms, then 1320 Hz from 80 ms to 160 ms. The
                          // buffer runs to 170 ms, so the OneShot fade falls on silence.
                          return Gate(t, 0.0, 0.07, 0.004) * Sine(880 * t) +
                                 Gate(t, 0.08, 0.16, 0.004) * Sine(1320 * t);
                        }),
                0.5);
}

// A man's cry: the pitch falls, the vowel opens to "ah", and the throat closes with a rasp.
SynthSound Cry() {
  const int rate = 22050;
  Voice v(rate, 351);
  Rng r(352);
  Biquad rasp(FilterType::BandPass, 1300, 3, rate);
  return Finish(rate,
                OneShot(rate, 0.75,
                        [&](double t) {
                          // The pitch starts at 200 Hz and falls towards 105 Hz at 3 per second,
                          // with a 9 Hz wobble and random jitter. After 0.45 s it drops a further
                          // 30 Hz per second.
                          const double f0 =
                              105 + 95 * std::exp(-t * 3) + 5 * Sine(9 * t) + 3 * r.Bi() - 30 * std::max(0.0, t - 0.45);
                          const double open = std::min(1.0, t / 0.08);
                          // Towards the end the vowel closes into the throat: "ah" becomes "gh".
                          const double close = std::clamp((t - 0.42) / 0.2, 0.0, 1.0);
                          // F1 opens from 400 Hz to 750 Hz in 80 ms, then closes to 500 Hz. F2
                          // goes from 1050 Hz to 1200 Hz, then to 1500 Hz as the throat closes.
                          // The breath noise grows from 0.3 to 0.7.
                          const double a = v(f0, 400 + 350 * open - 250 * close, 1050 + 150 * open + 300 * close, 2600,
                                             0.3 + 0.4 * close);
                          const double gh = rasp.Run(r.Bi()) * Gate(t, 0.45, 0.75, 0.08);
                          const double roughness = 0.75 + 0.25 * Sine(31 * t);
                          // The voice gate ends at 0.72 s and the rasp at 0.75 s, the buffer's
                          // end.
                          return a * roughness * Gate(t, 0, 0.72, 0.03) + 0.08 * gh;
                        }),
                0.85);
}

// A yelp: higher, rising then falling, from "oh" to "oo".
SynthSound Yelp() {
  const int rate = 22050;
  Voice v(rate, 501);
  return Finish(rate,
                OneShot(rate, 0.55,
                        [&](double t) {
                          // The pitch peaks near 0.25 s at about 355 Hz and ends at about 227 Hz
                          // at 0.55 s. The formants fall linearly from 550/950 Hz to 350/700 Hz.
                          const double f0 = 260 + 110 * std::sin(kPi * std::min(1.0, t / 0.5)) - 60 * t;
                          const double u = t / 0.55;
                          return v(f0, 550 - 200 * u, 950 - 250 * u, 2400, 0.25) * Gate(t, 0, 0.55, 0.03);
                        }),
                0.8);
}

SynthSound Nuclear() {
  const int rate = 8000;
  Rng r(361);
  Biquad deep(FilterType::LowPass, 70, 0.9, rate), deep2(FilterType::LowPass, 70, 0.9, rate);
  Biquad roar;
  OnePole swell(1.5, rate);
  return Finish(rate,
                OneShot(rate, 4.5,
                        [&](double t) {
                          const double n = r.Bi();
                          // The roar's cutoff falls from 1950 Hz towards 150 Hz at 1.5 per second.
                          // A 30 ms crack starts the sound, and a 70 Hz rumble through two chained
                          // low-passes rolls with a 1.5 Hz swell.
                          roar.Set(FilterType::LowPass, 150 + 1800 * std::exp(-t * 1.5), 0.7, rate);
                          const double crack = t < 0.03 ? n * 1.2 : 0;
                          const double mod = 0.6 + std::fabs(swell.Low(r.Bi() * 30));
                          return crack + roar.Run(n) * Env(t, 0.02, 1.0) * 1.2 +
                                 deep2.Run(deep.Run(n)) * Env(t, 0.2, 0.5) * mod * 14;
                        }),
                0.98);
}

SynthSound SpinDown() {
  const int rate = 22050;
  Rng r(371);
  Biquad whir(FilterType::BandPass, 700, 1.5, rate);
  double ph = 0, clickPh = 0;
  return Finish(rate,
                OneShot(rate, 0.6,
                        [&](double t) {
                          // The whir's pitch falls from 180 Hz towards 40 Hz.
                          const double f = 40 + 140 * std::exp(-t * 6);
                          ph = Frac(ph + f / rate);
                          const double before = clickPh;
                          clickPh += f / 3 / rate;
                          // clickPh advances at a third of the whir frequency. A click fires on
                          // each sample where it crosses a whole number, so the clicks slow down
                          // with the rotor.
                          const double click = std::floor(clickPh) != std::floor(before) ? 1.0 : 0.0;
                          // A tink at 0.42 s; Env is 0 before then, so the sine's negative time
                          // has no effect.
                          const double tink = Sine(4100 * (t - 0.42)) * Env(t - 0.42, 0.001, 40);
                          return whir.Run(Saw(ph) + click * 3 * r.Bi()) * Env(t, 0.005, 3) + 0.2 * tink;
                        }),
                0.7);
}

SynthSound Clang() {
  const int rate = 22050;
  Rng r(381);
  Biquad hp(FilterType::HighPass, 1200, 0.7, rate);
  return Finish(
      rate,
      OneShot(rate, 0.35,
              [&](double t) {
                double s = 0;
                // Each row holds the frequency, level and decay rate of one partial. Higher
                // partials are quieter and die sooner.
                const double parts[][3] = {{520, 1.0, 12}, {1370, 0.7, 16}, {2210, 0.5, 20}, {3180, 0.35, 26}};
                for (const auto& p : parts) s += p[1] * Sine(p[0] * t) * Env(t, 0.0005, p[2]);
                return 0.5 * s + hp.Run(r.Bi()) * Env(t, 0.0005, 60);
              }),
      0.8);
}

SynthSound Squelch() {
  const int rate = 22050;
  Rng r(391);
  Biquad wet;
  OnePole low(600, rate);
  return Finish(rate,
                OneShot(rate, 0.3,
                        [&](double t) {
                          const double n = r.Bi();
                          // The band falls from 1000 Hz towards 300 Hz at 12 per second, and a 90
                          // Hz sine adds the body.
                          wet.Set(FilterType::BandPass, 300 + 700 * std::exp(-t * 12), 4, rate);
                          return wet.Run(n) * Env(t, 0.003, 10) * 3 + low.Low(n) * Env(t, 0.002, 25) * 2 +
                                 Sine(90 * t) * Env(t, 0.002, 20);
                        }),
                0.8);
}

SynthSound Zap(bool start) {
  const int rate = 22050;
  Rng r(start ? 411 : 421);
  Biquad crackle(FilterType::HighPass, 2500, 0.7, rate);
  Biquad buzzF(FilterType::LowPass, 2500, 1, rate);
  double ph = 0;
  const double len = start ? 0.5 : 0.6;
  return Finish(rate,
                OneShot(rate, len,
                        [&](double t) {
                          // The start sound sweeps linearly from 90 Hz up to 210 Hz over 0.5 s.
                          // The stop sound falls from 230 Hz towards 30 Hz.
                          const double f = start ? 90 + 120 * t / len : 200 * std::exp(-t * 4) + 30;
                          ph = Frac(ph + f / rate);
                          // About 4 % of samples are full sparks; the rest stay at 0.2.
                          const double spark = (r.Uni() < 0.04 ? 1.0 : 0.2) * r.Bi();
                          // The start sound holds for its whole length behind a 10 ms rise and
                          // 0.08 s gate ramps. The stop sound decays from its first moment at 5
                          // per second.
                          const double env = start ? std::min(1.0, t / 0.01) * Gate(t, 0, len, 0.08) : Env(t, 0.002, 5);
                          return (buzzF.Run(Saw(ph) + 0.5 * Square(ph * 3)) * 0.7 + crackle.Run(spark) * 1.5) * env;
                        }),
                0.75);
}

SynthSound RadioClick() {
  const int rate = 3000;
  Rng r(431);
  Biquad squelch(FilterType::BandPass, 800, 0.8, rate);
  return Finish(rate,
                OneShot(rate, 0.2,
                        [&](double t) {
                          const double n = r.Bi();
                          // At 3000 Hz, the first 3 ms is a 9-sample click, followed by a band of
                          // noise gated from 10 ms to 150 ms.
                          return (t < 0.003 ? 1.0 : 0.0) + squelch.Run(n) * Gate(t, 0.01, 0.15, 0.01) * 1.2;
                        }),
                0.7);
}

SynthSound DropperDoor() {
  const int rate = 22050;
  Rng r(491);
  Biquad clunk(FilterType::LowPass, 600, 1.5, rate), hiss(FilterType::HighPass, 2500, 0.7, rate);
  double ph = 0;
  return Finish(rate,
                OneShot(rate, 1.1,
                        [&](double t) {
                          const double n = r.Bi();
                          // Clunks at 0 s and 0.95 s bracket a motor that runs from 80 ms to 0.95
                          // s, its pitch rising from 400 Hz to 650 Hz over 0.8 s.
                          const double k = Env(t, 0.001, 30) + Env(t - 0.95, 0.001, 25);
                          ph = Frac(ph + (400 + 250 * std::min(1.0, t / 0.8)) / rate);
                          const double motor = Gate(t, 0.08, 0.95, 0.05);
                          return clunk.Run(n * k) * 3 + Sine(75 * t) * k * 0.6 +
                                 motor * (0.35 * std::sin(kTwoPi * ph) + 0.3 * hiss.Run(n));
                        }),
                0.8);
}

SynthSound Kick() {
  const int rate = 22050;
  double ph = 0;
  return Finish(rate,
                OneShot(rate, 0.35,
                        [&](double t) {
                          // The pitch drops from 150 Hz towards 45 Hz at 30 per second. The first
                          // 2 ms add an offset of 0.5 as the beater click.
                          ph = Frac(ph + (45 + 105 * std::exp(-t * 30)) / rate);
                          return std::sin(kTwoPi * ph) * Env(t, 0.001, 9) + (t < 0.002 ? 0.5 : 0);
                        }),
                0.95);
}

SynthSound Stab() {
  const int rate = 22050;
  Biquad lp;
  return Finish(rate,
                OneShot(rate, 0.25,
                        [&](double t) {
                          lp.Set(FilterType::LowPass, 400 + 3000 * std::exp(-t * 18), 2, rate);
                          // Two saws 1.7 Hz apart beat against each other, with a square an octave
                          // below. The low-pass closes from 3400 Hz towards 400 Hz.
                          return lp.Run(Saw(220 * t) + Saw(221.7 * t) + 0.5 * Square(110 * t)) * Env(t, 0.003, 8);
                        }),
                0.8);
}

SynthSound Snare() {
  const int rate = 22050;
  Rng r(531);
  Biquad hp(FilterType::HighPass, 1000, 0.7, rate);
  // High-passed noise plus a 190 Hz body that dies faster than the noise.
  return Finish(
      rate,
      OneShot(rate, 0.25,
              [&](double t) { return hp.Run(r.Bi()) * Env(t, 0.001, 18) + 0.6 * Sine(190 * t) * Env(t, 0.001, 30); }),
      0.85);
}

SynthSound HiHat() {
  const int rate = 22050;
  Rng r(541);
  Biquad hp(FilterType::HighPass, 7000, 0.7, rate);
  return Finish(rate,
                OneShot(rate, 0.08,
                        [&](double t) {
                          double metal = 0;
                          // Four square waves at inharmonic frequencies add a metallic edge under
                          // the noise. The 7000 Hz high-pass leaves only the top of both.
                          for (double f : {2960.0, 4170.0, 5550.0, 6830.0}) metal += Square(f * t);
                          return hp.Run(r.Bi() + 0.3 * metal) * Env(t, 0.0005, 55);
                        }),
                0.6);
}

SynthSound Clap() {
  const int rate = 22050;
  Rng r(551);
  Biquad bp(FilterType::BandPass, 1200, 1.2, rate);
  return Finish(rate,
                OneShot(rate, 0.3,
                        [&](double t) {
                          double e = 0;
                          // Three bursts 11 ms apart, then a longer tail from 30 ms, all on one
                          // band of noise.
                          for (double at : {0.0, 0.011, 0.022}) e += Env(t - at, 0.0005, 180);
                          e += 0.6 * Env(t - 0.03, 0.002, 14);
                          return bp.Run(r.Bi()) * e;
                        }),
                0.8);
}

SynthSound Tom() {
  const int rate = 22050;
  double ph = 0;
  return Finish(rate,
                OneShot(rate, 0.4,
                        [&](double t) {
                          // The pitch falls from 115 Hz towards 80 Hz at 12 per second.
                          ph = Frac(ph + (80 + 35 * std::exp(-t * 12)) / rate);
                          return std::sin(kTwoPi * ph) * Env(t, 0.001, 8);
                        }),
                0.9);
}

SynthSound Cowbell() {
  const int rate = 22050;
  Biquad bp(FilterType::BandPass, 800, 2, rate);
  return Finish(rate,
                OneShot(rate, 0.3,
                        [&](double t) {
                          // Two squares at 540 Hz and 800 Hz through an 800 Hz band-pass. A fast
                          // decay and a slow decay make the strike and the ring.
                          return bp.Run(Square(540 * t) + Square(800 * t)) *
                                 (0.7 * Env(t, 0.001, 25) + 0.3 * Env(t, 0.001, 8));
                        }),
                0.7);
}

}  // namespace

// Maps a wave-list position to its recipe. Every recipe uses fixed seeds, so a position always
// yields the same samples, and any position outside 0..57 throws a GameError.
SynthSound SynthesiseSound(int position) {
  switch (position) {
    case 0: return SmallMotor(11025, 1.0, 42, 900, 1, 0.7);    // moving target
    case 1: return SmallMotor(11025, 1.0, 30, 650, 11, 0.75);  // jeep
    case 2: return SmallMotor(11025, 1.0, 58, 1500, 21, 0.7);  // boat
    case 3: return Train();
    case 4: return Rotor(11025, 1.0, 14, 420, 1900, 0.04, 41, 0.75);
    case 5: return SpecialCopter();
    case 6: return Tank();
    case 7: return Jet(1.5, 1300, 3800, 4200, 0.05, 71);
    case 8: return Beeper();
    case 9: return FlyingBoat();
    case 10: return Mech(1.0, 600, 55, 2, 0.1, 101);
    case 11: return Animal();
    case 12: return Mech(1.5, 300, 40, 2, 0.35, 121);
    case 13: return NearSilence();
    case 14: return HeavyEngine();
    case 15: return Ambience(true);
    case 16: return Ambience(false);
    case 17: return Dragonfly();
    case 18: return SpinningAxe();
    case 19: return Explosion(8000, 2.0, 2.5, 1.0, 191, 0.97);
    case 20: return Shot(0.18, 1000, 1500, 120, 25, 201);
    case 21: return Shot(0.35, 700, 800, 70, 12, 211);
    case 22: return Rocket();
    case 23: return Thud();
    case 24: return PivotFired();
    case 25: return CableSnap();
    case 26: return Sink();
    case 27: return DryClicks();
    case 28: return Splash();
    case 29: return Thunder();
    case 30: return Rain();
    // The player's rotor is recorded at 8000 Hz: the flight model plays it from 6000 to 18000 Hz.
    case 31: return Rotor(8000, 0.5, 12, 300, 1400, 0.03, 311, 0.75);
    case 32: return Click();
    case 33: return Teleport();
    case 34: return MessageBeep();
    case 35: return Cry();
    case 36: return Nuclear();
    case 37: return SpinDown();
    case 38: return Clang();
    case 39: return Squelch();
    case 40: return ElectricHum();
    case 41: return Zap(true);
    case 42: return Zap(false);
    case 43: return RadioClick();
    case 44: return Static();
    case 45: return Jet(1.5, 700, 2000, 2800, 0.06, 451);
    case 46: return FallingJet();
    case 47: return Hydrant();
    case 48: return Buzzer();
    case 49: return DropperDoor();
    case 50: return Yelp();
    case 51: return Kick();
    case 52: return Stab();
    case 53: return Snare();
    case 54: return HiHat();
    case 55: return Clap();
    case 56: return Tom();
    case 57: return Cowbell();
    default: throw GameError("No sound is made for wave position " + std::to_string(position));
  }
}

// Packs a mono 16-bit PCM WAV: a 44-byte header made of RIFF, fmt and data chunks, followed by the
// samples, all little-endian.
std::vector<uint8_t> EncodeWav16(const SynthSound& sound) {
  // Two bytes per sample. The RIFF size field is this count plus the 36 header bytes that follow
  // that field.
  const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  const auto rate = static_cast<uint32_t>(sound.rate);
  std::vector<uint8_t> b(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  // put writes the lowest byte first, as the WAV format requires.
  auto put = [&](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) b[at++] = static_cast<uint8_t>(v >> (8 * k));
  };
  auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) b[at++] = static_cast<uint8_t>(t[k]);
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);  // bytes per second
  put(2, 2);         // bytes per frame
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (float x : sound.samples) {
    // Samples are clamped to [-1, 1] and scaled by 32767, so 0.5 becomes 16384 and -1 becomes
    // -32767. The int16 cast keeps the two's-complement bits for put.
    const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
    put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  return b;
}

void BuildSounds(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / "SOUNDS";
  MakeDataDirectory(dir);
  // Every sound is made from its own seed: they can be made side by side.
  const auto& table = WaveListTable();
  std::vector<std::vector<uint8_t>> wavs(table.size());
  // Each task writes only its own slot of wavs and reads the shared table. The files are then
  // written on this thread in table order.
  ParallelFor(table.size(), [&](size_t i) { wavs[i] = EncodeWav16(SynthesiseSound(table[i].position)); });
  for (size_t i = 0; i < table.size(); ++i) WriteDataFile(dir / (std::string(table[i].name) + ".wav"), wavs[i]);
}

}  // namespace orbane
