/*
 * Synthesises every wave position, writes the set as WAV files into a temporary tree and loads it
 * back through LoadWaveList into a headless SoundDevice. The tests check the size of the set, the
 * rate of named sounds, the level and finiteness of each sound, that no two sounds are equal, that
 * synthesis repeats exactly and that looped sounds join their own start smoothly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unistd.h>

#include "audio/WaveList.h"
#include "databuild/SoundSynth.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// Root mean square, summed in double; an empty vector gives 0 instead of dividing by zero. For
// {0.5, -0.5}: sqrt(0.5 / 2) = 0.5.
double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SoundSynth, BuildsEveryItemAsAWavTheLoaderAccepts) {
  // The process id keeps parallel test processes from sharing one folder.
  const fs::path dir = fs::temp_directory_path() / ("orbane_soundsynth_build_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  BuildSounds(dir);
  uintmax_t total = 0;
  for (const auto& f : fs::directory_iterator(dir / "SOUNDS")) total += f.file_size();
  EXPECT_LT(total, 8u << 20);  // the whole set stays a few megabytes

  SoundDevice d(SoundBackend::Headless);
  // An empty string from LoadWaveList means every wave loaded.
  EXPECT_EQ(LoadWaveList(d, GamePaths(dir)), "");
  for (int p = 0; p < kWaveCount; ++p) EXPECT_TRUE(d.HasWave(p)) << p;

  // The rates the game's frequency settings are written for.
  const std::map<std::string, int> rates = {{"RotorSound1", 8000}, {"Exploze_1_-_Musi_zustat_na_pozici_19", 8000},
                                            {"DoZeme", 13000},     {"Thunder1", 9000},
                                            {"N", 8000},           {"Radio", 3000},
                                            {"MechParty2", 22050}};
  for (const auto& [name, rate] : rates) EXPECT_EQ(d.OwnRate(d.Find(name)), rate) << name;
  // Positions 45 and 46 must share a rate.
  EXPECT_EQ(d.OwnRate(45), d.OwnRate(46));
  fs::remove_all(dir);
}

TEST(SoundSynth, SoundsAreAudibleDistinctAndRepeatable) {
  std::vector<std::vector<float>> all;
  for (int p = 0; p < kWaveCount; ++p) {
    SynthSound s = SynthesiseSound(p);
    ASSERT_FALSE(s.samples.empty()) << p;
    float peak = 0;
    for (float x : s.samples) {
      ASSERT_TRUE(std::isfinite(x)) << p;
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LE(peak, 1.0f) << p;
    // Position 13 is held to a peak below 0.01 instead of the RMS floor every other sound must
    // clear.
    if (p == 13) {
      EXPECT_LT(peak, 0.01f);  // "Nic" is all but silent
    } else {
      EXPECT_GT(Rms(s.samples), 0.02) << WaveListTable()[static_cast<size_t>(p)].name;
    }
    all.push_back(std::move(s.samples));
  }
  // Every pair is compared sample for sample, so any two sounds that come out equal fail.
  for (size_t a = 0; a < all.size(); ++a) {
    for (size_t b = a + 1; b < all.size(); ++b) EXPECT_NE(all[a], all[b]) << a << " " << b;
  }
  // A second synthesis of one position must give the same samples.
  EXPECT_EQ(SynthesiseSound(19).samples, all[19]);
}

// A loop must join its own start as smoothly as its samples follow each other anywhere else.
TEST(SoundSynth, LoopsJoinWithoutAClick) {
  for (const WaveListEntry& e : WaveListTable()) {
    if (!e.looped) continue;
    const std::vector<float> s = SynthesiseSound(e.position).samples;
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile of the absolute sample-to-sample steps: with 10001 samples there are
    // 10000 steps and index 9990 is taken. The jump from the last sample back to the first must be
    // no larger.
    const float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical) << e.name;
  }
}

}  // namespace
}  // namespace orbane
