// The cost of mixing one second of 44100 Hz stereo with 32 voices playing, each resampled from
// its own rate, panned and at its own volume: the audio thread must stay far below real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/SoundDevice.h"

namespace {

void BM_MixOneSecond32Voices(benchmark::State& state) {
  orbane::SoundDevice d(orbane::SoundBackend::Headless, 44100);
  const int voices = static_cast<int>(state.range(0));
  for (int k = 0; k < voices; ++k) {
    orbane::WaveData w;
    w.rate = k % 2 ? 22050 : 11025;
    w.channels = k % 5 == 0 ? 2 : 1;
    w.samples.resize(static_cast<size_t>(w.rate * w.channels));
    for (size_t i = 0; i < w.samples.size(); ++i)
      w.samples[i] = static_cast<float>(0.1 * std::sin(0.01 * double(i) * (k + 1)));
    d.Define(k, "v" + std::to_string(k), true, 1);
    d.SetWave(k, std::move(w));
    d.SetFrequency(k, 8000 + 500 * k);
    d.SetPan(k, (k - 16) * 400);
    d.SetVolume(k, -100 * k);
    d.Play(k);
  }
  // One device callback's worth at a time, as the audio thread renders.
  constexpr int kBlock = 1024;
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += kBlock) d.Render(out.data(), std::min(kBlock, 44100 - done));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("per second of audio");
}
BENCHMARK(BM_MixOneSecond32Voices)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
