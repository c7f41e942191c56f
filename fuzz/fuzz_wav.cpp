// A WAV file as the sound list loads it, then mixed: as it is, looped, and at other frequencies,
// pans and volumes. Every sample it gives and every mixed sample must be a number in [-1, 1].
#include <cmath>
#include <memory>

#include "platform/Errors.h"
#include "platform/SoundDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  std::shared_ptr<WaveData> wave;
  try {
    wave = std::make_shared<WaveData>(DecodeWav(std::vector<uint8_t>(data, data + size), "fuzz.wav"));
  } catch (const GameError&) {
    return 0;
  }
  if (wave->channels < 1 || wave->channels > 2 || wave->rate <= 0) std::abort();
  for (float s : wave->samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  MixerState mixer;
  const int32_t frequencies[] = {0, 100, 22050, 200000};
  for (int i = 0; i < 4; ++i) {
    SoundItem item;
    item.looped = i % 2 == 1;
    item.maxCount = 2;
    item.wave = wave;
    item.frequency = frequencies[i];
    item.pan = i * 7000 - 10000;
    item.volume = -i * 1500;
    mixer.items.push_back(std::move(item));
    StartVoice(mixer, i);
    StartVoice(mixer, i);
  }
  std::vector<float> out(2 * 512);
  for (int block = 0; block < 8; ++block) {
    MixFrames(mixer, out.data(), 512);
    for (float s : out)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  }
  return 0;
}
