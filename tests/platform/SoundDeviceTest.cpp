/*
 * Tests the sound mixer mostly through its headless backend by rendering short interleaved stereo
 * buffers and reading single samples back. They check the pan and volume law, voice caps, looping,
 * resampling, per-voice settings, the call log, music mixing and WAV decoding. The helpers build
 * constant or sine recordings and hand-built eight-bit WAV bytes, and Render sizes a buffer of two
 * floats per frame before calling the device. The last test runs the SDL backend on the dummy
 * driver, where the audio thread drains the voices. It also checks that an unknown driver leaves
 * an inactive device that accepts calls but plays nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Errors.h"
#include "platform/SoundDevice.h"

namespace orbane {
namespace {

// At 1000 frames a second one frame is one millisecond, so the frame counts in the tests below
// read directly as times.
constexpr int kRate = 1000;  // a small output rate keeps the rendered buffers short

// Every sample holds the same value, so a rendered sample equals that value times whatever gain
// the mixer applied, with no dependence on position.
WaveData Constant(float value, int frames, int rate = kRate) {
  WaveData w;
  w.rate = rate;
  w.samples.assign(static_cast<size_t>(frames), value);
  return w;
}

// The sample count is rate times seconds, truncated; for example 22050 × 1.0 gives 22050 samples,
// which hold exactly 440 cycles of a 440 Hz tone.
WaveData SineWave(double hz, int rate, double seconds) {
  WaveData w;
  w.rate = rate;
  w.samples.resize(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  return w;
}

// The output is interleaved stereo: frame f has its left sample at index 2f and its right sample
// at 2f + 1, which is how the tests index it.
std::vector<float> Render(SoundDevice& d, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  d.Render(out.data(), frames);
  return out;
}

// Steps by two from index 2 so only left samples are compared, and counts each step from negative
// to non-negative; a sine gives one such step per cycle, so one second of output yields roughly
// its pitch in hertz.
int UpwardZeroCrossings(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) n += stereo[i - 2] < 0 && stereo[i] >= 0;
  return n;
}

// Pan and volume act as attenuations in hundredths of a decibel: -2000 is 20 dB down, a gain of
// 0.1. Positive pan attenuates the left channel and negative pan the right. Values are clamped to
// silence at the low end and to full gain at the high end.
TEST(SoundDevice, PanAndVolumeLaw) {
  struct Case {
    int32_t pan, volume;
    float gain;  // effects master volume
    float left, right;
  };
  // The combined case traces as follows: the left channel loses 10 dB from pan plus 10 dB from
  // volume, giving 0.1, while the right loses only the volume's 10 dB, giving 10^(-0.5) ≈
  // 0.316228.
  const Case cases[] = {
      {0, 0, 1, 1, 1},          {0, -2000, 1, 0.1f, 0.1f},          // 20 dB down on both
      {2000, 0, 1, 0.1f, 1},                                        // right: the left channel loses 20 dB
      {-2000, 0, 1, 1, 0.1f},   {1000, -1000, 1, 0.1f, 0.316228f},  // pan and volume add up on the far side
      {10000, 0, 1, 0, 1},      {-25000, 0, 1, 1, 0},               // beyond the range counts as hard left
      {0, -10000, 1, 0, 0},     {0, 500, 1, 1, 1},                  // no gain above full
      {0, 0, 0.5f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SoundDevice d(SoundBackend::Headless, kRate);
    d.Define(0, "hum", true, 1);
    d.SetWave(0, Constant(0.5f, 100));
    d.SetPan(0, c.pan);
    d.SetVolume(0, c.volume);
    d.SetEffectsGain(c.gain);
    d.Play(0);
    // Indices 10 and 11 are frame 5, well after the voice starts; the expected values scale the
    // wave's 0.5 by each channel's gain.
    const std::vector<float> out = Render(d, 10);
    EXPECT_NEAR(out[10], 0.5f * c.left, 1e-4) << "pan " << c.pan << " volume " << c.volume;
    EXPECT_NEAR(out[11], 0.5f * c.right, 1e-4) << "pan " << c.pan << " volume " << c.volume;
  }
}

// maxCount caps how many voices a one-shot item runs at once, with 0 meaning no cap (12 plays give
// 12 voices). A looped item keeps a single voice whatever its cap.
TEST(SoundDevice, VoiceLimits) {
  struct Case {
    bool looped;
    int maxCount, plays, voices;
  };
  const Case cases[] = {{false, 7, 8, 7}, {false, 1, 3, 1}, {false, 0, 12, 12}, {true, 0, 3, 1}, {true, 2, 3, 1}};
  for (const Case& c : cases) {
    SoundDevice d(SoundBackend::Headless, kRate);
    d.Define(0, "shot", c.looped, c.maxCount);
    d.SetWave(0, Constant(0.05f, 1000));
    for (int k = 0; k < c.plays; ++k) d.Play(0);
    EXPECT_EQ(d.PlayingVoices(0), c.voices) << c.maxCount << " " << c.plays;
    // Voices sum linearly, so the first frame equals 0.05 times the voice count.
    EXPECT_NEAR(Render(d, 1)[0], 0.05f * c.voices, 1e-5);
  }
}

// With a cap of seven, plays start at frames 0 through 600 and the eighth, at 700, restarts the
// oldest voice, so that voice now runs from 700 to 1700. At 1050 all seven are still sounding; the
// voice started at 100 ends at 1100.
TEST(SoundDevice, EighthQuickShotRestartsTheOldest) {
  SoundDevice d(SoundBackend::Headless, kRate);
  d.Define(20, "Gun_1", false, 7);
  d.SetWave(20, Constant(0.1f, 1000));
  for (int k = 0; k < 8; ++k) {
    d.Play(20);  // starts at 0, 100, ..., 700 frames
    Render(d, 100);
  }
  // Now at 800. Had the newest voice been restarted, the first would end at 1000.
  Render(d, 250);
  EXPECT_EQ(d.PlayingVoices(20), 7);
  Render(d, 100);  // 1150: the voice started at 100 has ended
  EXPECT_EQ(d.PlayingVoices(20), 6);
}

TEST(SoundDevice, LoopedKeepsGoingOneShotEnds) {
  SoundDevice d(SoundBackend::Headless, kRate);
  d.Define(0, "loop", true, 1);
  d.Define(1, "once", false, 1);
  d.SetWave(0, Constant(0.25f, 100));
  d.SetWave(1, Constant(0.5f, 100));
  // Hard panning puts each item on its own channel, so the left index shows only the loop and the
  // right index only the one-shot.
  d.SetPan(0, -10000);  // loop on the left only, one-shot on the right only
  d.SetPan(1, 10000);
  d.Play(0);
  d.Play(1);
  const std::vector<float> out = Render(d, 250);
  // Frame 50 is inside the 100-frame one-shot; frame 150 is past it; frame 240 is left-channel
  // output only because the loop wrapped back to its start.
  EXPECT_FLOAT_EQ(out[2 * 50 + 1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 150 + 1], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 240], 0.25f);
  EXPECT_TRUE(d.IsPlaying(0));
  EXPECT_FALSE(d.IsPlaying(1));
  // Playing a loop again restarts it; Stop silences it.
  d.Play(0);
  EXPECT_EQ(d.PlayingVoices(0), 1);
  d.Stop(0);
  EXPECT_FALSE(d.IsPlaying(0));
  // Index 8 is frame 4's left sample, which must be silent once the loop has been stopped.
  EXPECT_EQ(Render(d, 5)[8], 0.0f);
}

// A 440 Hz sine recorded at 22050 is rendered for one second at 44100. At its own rate the pitch
// stays at 440; stepping at 44100 doubles it to 880, and 11025 halves it to 220. The tolerance of
// 2 absorbs crossings lost at buffer edges.
TEST(SoundDevice, FrequencyResamples) {
  SoundDevice d(SoundBackend::Headless, 44100);
  d.Define(0, "tone", true, 1);
  d.SetWave(0, SineWave(440, 22050, 1.0));
  d.Play(0);  // no frequency set: the recording's own rate
  EXPECT_EQ(d.Frequency(0), 22050);
  EXPECT_NEAR(UpwardZeroCrossings(Render(d, 44100)), 440, 2);
  d.SetFrequency(0, 44100);  // applies to the playing voice at once
  EXPECT_NEAR(UpwardZeroCrossings(Render(d, 44100)), 880, 2);
  d.SetFrequency(0, 11025);
  EXPECT_NEAR(UpwardZeroCrossings(Render(d, 44100)), 220, 2);
  d.SetFrequency(0, -5000);  // nonsense never runs the voice out of its samples
  Render(d, 1000);
  EXPECT_TRUE(d.IsPlaying(0));
}

// Two uncapped voices play before the volume drops. Afterwards exactly one voice still contributes
// 0.2, so the change reached one voice at once and left the other at its old gain. The newly
// started third voice adds nothing, and Volume reports the new setting.
TEST(SoundDevice, SettingsReachTheMainVoiceNowOthersOnTheirNextStart) {
  SoundDevice d(SoundBackend::Headless, kRate);
  d.Define(0, "shot", false, 0);
  d.SetWave(0, Constant(0.2f, 1000));
  d.Play(0);
  d.Play(0);
  d.SetVolume(0, -10000);
  EXPECT_NEAR(Render(d, 1)[0], 0.2f, 1e-6);  // only the second voice is heard
  d.Play(0);                                 // the third starts silent, as the item now is
  EXPECT_NEAR(Render(d, 1)[0], 0.2f, 1e-6);
  EXPECT_EQ(d.Volume(0), -10000);
}

// Built without a rate, since nothing is rendered. Each call is logged with its kind, position,
// name and value. Play and Stop carry 0, and StopAll carries position -1 with the spared name. An
// item with no wave is logged all the same.
TEST(SoundDevice, HeadlessLogRecordsEveryCall) {
  SoundDevice d(SoundBackend::Headless);
  d.Define(0, "Rain", true, 1);
  d.Define(1, "Klik1", false, 1);  // silent: no recording, still logged
  d.SetFrequency(0, 9000);
  d.SetPan(0, -300);
  d.SetVolume(0, -500);
  d.Play(0);
  d.Play(1);
  d.Stop(0);
  d.StopAll("Klik1");
  const std::vector<SoundEvent> want = {
      {SoundEventKind::Frequency, 0, "Rain", 9000}, {SoundEventKind::Pan, 0, "Rain", -300},
      {SoundEventKind::Volume, 0, "Rain", -500},    {SoundEventKind::Play, 0, "Rain", 0},
      {SoundEventKind::Play, 1, "Klik1", 0},        {SoundEventKind::Stop, 0, "Rain", 0},
      {SoundEventKind::StopAll, -1, "Klik1", 0},
  };
  ASSERT_EQ(d.Log().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(d.Log()[i].kind, want[i].kind) << i;
    EXPECT_EQ(d.Log()[i].position, want[i].position) << i;
    EXPECT_EQ(d.Log()[i].name, want[i].name) << i;
    EXPECT_EQ(d.Log()[i].value, want[i].value) << i;
  }
}

// StopAll silences every playing item except the one whose name it is given.
TEST(SoundDevice, StopAllSparesTheNamedItem) {
  SoundDevice d(SoundBackend::Headless, kRate);
  for (int p = 0; p < 3; ++p) {
    d.Define(p, p == 1 ? "Klik1" : "other" + std::to_string(p), true, 1);
    d.SetWave(p, Constant(0.1f, 10));
    d.Play(p);
  }
  d.StopAll("Klik1");
  EXPECT_FALSE(d.IsPlaying(0));
  EXPECT_TRUE(d.IsPlaying(1));
  EXPECT_FALSE(d.IsPlaying(2));
}

// Defining position 2 grows the list to three entries, leaving positions 0 and 1 unnamed. Find
// throws a GameError with the name in its text, while IndexOf answers -1. Positions outside the
// list throw on use.
TEST(SoundDevice, NamesAndPositions) {
  SoundDevice d(SoundBackend::Headless);
  d.Define(2, "Sink1", false, 1);
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.Find("Sink1"), 2);
  EXPECT_EQ(d.IndexOf("Nope"), -1);
  try {
    d.Find("Nope");
    FAIL();
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Wave 'Nope' not found");
  }
  EXPECT_THROW(d.Play(3), GameError);
  EXPECT_THROW(d.SetPan(-1, 0), GameError);
  d.Play(0);  // an unnamed, silent gap in the list plays nothing
  EXPECT_FALSE(d.IsPlaying(0));
}

// The music source is called once per Render with the frame count and fills its own stereo buffer.
// Effects are scaled by the effects gain and music by the music gain before the two are summed:
// 0.2 × 0.5 + 0.8 × 0.25 = 0.3 at frame 1's right sample.
TEST(SoundDevice, MusicIsMixedAfterTheEffectsAtItsOwnGain) {
  SoundDevice d(SoundBackend::Headless, kRate);
  d.Define(0, "hum", true, 1);
  d.SetWave(0, Constant(0.2f, 10));
  d.Play(0);
  d.SetEffectsGain(0.5f);
  d.SetMusicGain(0.25f);
  int calls = 0;
  d.SetMusicSource([&](float* stereo, int frames) {
    ++calls;
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = 0.8f;
  });
  const std::vector<float> out = Render(d, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(out[3], 0.2f * 0.5f + 0.8f * 0.25f, 1e-6);
  d.SetMusicGain(1);
  d.SetEffectsGain(1);
  d.SetMusicSource([](float* stereo, int frames) {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = 0.95f;
  });
  // 0.2 + 0.95 = 1.15 goes past full scale and must come out clamped at 1.0.
  EXPECT_FLOAT_EQ(Render(d, 1)[0], 1.0f);  // the sum is limited, never wraps
}

// Builds a minimal 44-byte RIFF/WAVE header in little-endian order, followed by the raw samples.
// The format chunk is 16 bytes: PCM tag 1, two channels, the rate, a byte rate of rate × 2 and a
// block align of 2 for one byte per channel, and 8 bits. The RIFF size is 36 plus the data length.
std::vector<uint8_t> Wav8Stereo(int rate, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  auto u16 = [&](uint32_t v) {
    for (int k = 0; k < 2; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(t[k]));
  };
  tag("RIFF");
  u32(36 + static_cast<uint32_t>(samples.size()));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(8);
  tag("data");
  u32(static_cast<uint32_t>(samples.size()));
  for (uint8_t s : samples) b.push_back(s);
  return b;
}

// Eight-bit samples are unsigned around 128, so the decode maps 128 to 0, 0 to -1, 192 to 0.5 and
// 255 to just under 1. The four bytes become two stereo frames.
TEST(SoundDevice, DecodesEightBitStereoAndRejectsJunk) {
  const WaveData w = DecodeWav(Wav8Stereo(11025, {128, 255, 0, 192}), "test");
  EXPECT_EQ(w.rate, 11025);
  EXPECT_EQ(w.channels, 2);
  ASSERT_EQ(w.Frames(), 2);
  EXPECT_FLOAT_EQ(w.samples[0], 0.0f);
  EXPECT_NEAR(w.samples[1], 1.0f, 0.01);
  EXPECT_FLOAT_EQ(w.samples[2], -1.0f);
  EXPECT_FLOAT_EQ(w.samples[3], 0.5f);
  EXPECT_THROW(DecodeWav({'R', 'I', 'F', 'F', 1, 2, 3}, "junk"), GameError);
  EXPECT_THROW(DecodeWav({}, "empty"), GameError);
  // A chunk header promising gigabytes (the fmt chunk or the samples) is refused before anything
  // is set aside for it.
  for (const size_t lengthAt : {size_t{16}, size_t{40}}) {
    std::vector<uint8_t> huge = Wav8Stereo(11025, {128, 255, 0, 192});
    // Overwrites the length field at byte 16 (the fmt chunk) or byte 40 (the data chunk) with
    // 0x61000010, which is 1627389968. The decoder must reject it with that figure in its message.
    for (int k = 0; k < 4; ++k) huge[lengthAt + static_cast<size_t>(k)] = static_cast<uint8_t>(0x61000010u >> (8 * k));
    try {
      DecodeWav(huge, "huge.wav");
      ADD_FAILURE() << lengthAt;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("promises 1627389968 bytes"), std::string::npos) << e.what();
    }
  }

  // A stereo recording keeps its channels apart.
  SoundDevice d(SoundBackend::Headless, 11025);
  d.Define(0, "st", true, 1);
  // The left sample 64 decodes to -0.5 and the right sample 192 to 0.5. The rendered frame keeps
  // them on their own channels rather than mixing them.
  d.SetWave(0, DecodeWav(Wav8Stereo(11025, {64, 192}), "test"));
  d.Play(0);
  const std::vector<float> out = Render(d, 1);
  EXPECT_FLOAT_EQ(out[0], -0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
}

// The real backend on SDL's dummy driver: the audio thread mixes while the game thread plays.
TEST(SoundDevice, SdlBackendMixesOnItsThreadAndFallsSilentWithoutADevice) {
  // SDL reads this hint when the device opens, so it must be set before the SoundDevice is
  // constructed.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  {
    SoundDevice d(SoundBackend::Sdl);
    ASSERT_TRUE(d.Active()) << d.OpenError();
    d.Define(0, "blip", false, 0);
    // 2205 frames at 44100 are 50 ms. Twenty uncapped plays stack twenty voices while the pan
    // changes under the running audio thread.
    d.SetWave(0, Constant(0.1f, 2205, 44100));
    for (int k = 0; k < 20; ++k) {
      d.Play(0);
      d.SetPan(0, k * 100);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 10 ms for up to five seconds, so a callback that never runs fails the test
    // instead of hanging it.
    while (d.IsPlaying(0) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(d.IsPlaying(0));  // the callback ran the 50 ms voices out
    // The SDL backend keeps no call log, unlike the headless one.
    EXPECT_TRUE(d.Log().empty());
  }
  // An unknown driver makes the open fail. The device stays inactive with a nonempty error, still
  // accepts every call and never reports a voice playing.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  {
    SoundDevice d(SoundBackend::Sdl);
    EXPECT_FALSE(d.Active());
    EXPECT_FALSE(d.OpenError().empty());
    d.Define(0, "blip", false, 0);
    d.SetWave(0, Constant(0.1f, 100));
    d.Play(0);
    EXPECT_FALSE(d.IsPlaying(0));
  }
  // Resets the hint so tests that run later get the default driver.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
}  // namespace orbane
