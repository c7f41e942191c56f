#include "audio/Sound.h"

namespace orbane {

void PlaySound(AudioState& audio, std::string_view name) { audio.PlayLog.emplace_back(name); }

}  // namespace orbane

namespace orbane {

void ScaleAllWaveFrequencies(AudioState& audio, float scale) { audio.FrequencyScale = scale; }

void StopAllSoundsExcept(AudioState& audio, std::string_view keep) { (void)audio, (void)keep; }

}  // namespace orbane
