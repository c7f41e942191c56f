#pragma once
// The game's 58 sound effects, made from oscillators, noise, envelopes and filters. Every sound
// is generated the same way on every run (fixed seeds), so the data tree is reproducible.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace orbane {

// A mono recording at its own sample rate, samples in [-1, 1].
struct SynthSound {
  int rate = 22050;
  std::vector<float> samples;
};

// The recording of the wave list item at `position` (0..57). Looped items are whole loops that
// join without a click.
SynthSound SynthesiseSound(int position);

// A mono 16-bit PCM WAV file.
std::vector<uint8_t> EncodeWav16(const SynthSound& sound);

// Writes out/SOUNDS/<name>.wav for every item of the wave list. Throws GameError on failure.
void BuildSounds(const std::filesystem::path& out);

}  // namespace orbane
