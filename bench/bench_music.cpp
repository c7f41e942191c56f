// The CPU share of music synthesis while a mission runs: rendering one second of a mission piece
// at 44100 Hz, in blocks the size the sound device asks for. The "cpu_s_per_music_s" counter is the
// fraction of one core that the music takes while it plays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "databuild/MusicComposer.h"
#include "platform/MidiDevice.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

void BM_SynthesiseOneSecondOfMissionMusic(benchmark::State& state) {
  if (FindSoundFont().empty()) {
    state.SkipWithError("no sound font installed");
    return;
  }
  const fs::path file = fs::temp_directory_path() / ("orbane-bench-music-" + std::to_string(getpid()) + ".mid");
  WriteMidiSong(file, ComposeStyle(0)[0].song);
  std::string error;
  auto device = CreateMidiDevice(MidiBackend::Synth, 44100, error);
  if (!error.empty() || !device->Open(file).empty() || !device->Play()) {
    state.SkipWithError("the synthesizer could not play the piece");
    fs::remove(file);
    return;
  }
  constexpr int kBlock = 1024;
  std::vector<float> buf(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += kBlock) {
      std::fill(buf.begin(), buf.end(), 0.0f);
      device->Render(buf.data(), std::min(kBlock, 44100 - done));
      benchmark::DoNotOptimize(buf.data());
    }
    if (device->Status() == MidiStatus::Ended) device->Play();
  }
  state.counters["cpu_s_per_music_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  device->Close();
  fs::remove(file);
}
BENCHMARK(BM_SynthesiseOneSecondOfMissionMusic)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace orbane
