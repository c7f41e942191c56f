/*
 * Turns a sound's world position into pan, distance and volume relative to the listener, and
 * drives the one-shot, looped engine and ambient sounds with them. PlaceSound feeds every placed
 * play, and settings are sent before each play so that it starts with them. The engine loops work
 * by per-frame claims. UpdateLoopedSources first silences slots nobody claimed and clears every
 * Nearest. Each entity with an engine sound then claims its slot when closer than the current
 * claimant, so each loop follows its nearest entity. The Game overloads at the end supply the
 * player's position as listener.
 */
#include "audio/SoundSources.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Random.h"
#include "platform/SoundDevice.h"
#include "shell/Game.h"

namespace orbane {

namespace {

// Halves go to the even neighbour, as everywhere else in the game's arithmetic.
int64_t RoundEven(double v) {
  const double r = std::nearbyint(v);
  // NaN fails both tests and becomes the int64 minimum; values past the limits are clamped rather
  // than converted out of range.
  if (!(r > -9.0e18)) return std::numeric_limits<int64_t>::min();
  if (!(r < 9.0e18)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(r);
}

int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool EngineSlot(int slot) { return slot >= 1 && slot <= kEngineSlotCount; }

}  // namespace

int32_t VolumeForDistance(int64_t distance, int32_t range) {
  if (range <= 0 || distance >= range) return kSilentVolume;
  // -10000 - round(-10000 x (R - d) / R): the product is exact in a double, so halves stay halves.
  const double share = -10000.0 * static_cast<double>(range - distance) / static_cast<double>(range);
  return ToInt32(std::clamp<int64_t>(-10000 - RoundEven(share), kSilentVolume, 0));
}

Placement PlaceSound(double listenerX, double listenerY, double x, double y, int32_t range) {
  Placement p;
  // A source 1000 units to the right of the listener gets pan 2000.
  p.pan = ToInt32(-RoundEven((listenerX - x) * 2.0));
  const double dx = x - listenerX;
  const double dy = y - listenerY;
  // Rounded Euclidean distance: offsets 3 and 4 give 5.
  p.distance = RoundEven(std::sqrt(dx * dx + dy * dy));
  p.volume = VolumeForDistance(p.distance, range);
  return p;
}

void PlacedOneShot(AudioState& audio, Random& random, int slot, double x, double y, double listenerX, double listenerY,
                   float timeScale) {
  // Unlike the engine calls, slot 0, the explosion slot, is accepted here.
  if (slot < 0 || slot > kEngineSlotCount) return;
  const SoundSource& source = audio.SoundSources[static_cast<size_t>(slot)];
  // Next giving 250 at time scale 1 plays at 8000 Hz.
  const int32_t hertz =
      ToInt32(RoundEven(static_cast<double>(7750 + random.Next(1500)) * static_cast<double>(timeScale)));
  const Placement p = PlaceSound(listenerX, listenerY, x, y, source.Range);
  SetSoundFrequency(audio, source.Wave, hertz);
  SetSoundPan(audio, source.Wave, p.pan);
  SetSoundVolume(audio, source.Wave, p.volume);
  PlaySound(audio, static_cast<int>(source.Wave));
}

void PlaySoundPlaced(AudioState& audio, int position, double x, double y, double listenerX, double listenerY,
                     int32_t range) {
  const Placement p = PlaceSound(listenerX, listenerY, x, y, range);
  SetSoundPan(audio, position, p.pan);
  SetSoundVolume(audio, position, p.volume);
  PlaySound(audio, position);
}

void PlaySoundPlaced(AudioState& audio, std::string_view name, double x, double y, double listenerX, double listenerY,
                     int32_t range) {
  const Placement p = PlaceSound(listenerX, listenerY, x, y, range);
  SetSoundPan(audio, name, p.pan);
  SetSoundVolume(audio, name, p.volume);
  PlaySound(audio, name);
}

void StartEngineSound(AudioState& audio, int slot) {
  if (!EngineSlot(slot)) return;
  const int wave = audio.SoundSources[static_cast<size_t>(slot)].Wave;
  // Silenced before it starts. The play below bypasses PlaySound, so nothing is logged. wave comes
  // from a 16-bit unsigned field, so only its upper bound needs checking.
  SetSoundVolume(audio, wave, kSilentVolume);
  // A loop, not an event worth the play log: it stays silent until an entity claims it.
  if (audio.device && wave < audio.device->Count()) audio.device->Play(wave);
}

void BeginLoopedSources(AudioState& audio) {
  for (int n = 1; n <= kEngineSlotCount; ++n) {
    SoundSource& s = audio.SoundSources[static_cast<size_t>(n)];
    // Still unclaimed from the last frame, so the loop is silenced. A slot left unclaimed for one
    // whole frame thus goes quiet at the start of the next update.
    if (s.Nearest == kNoSourceNearby) {
      // Telling the device again every frame changes nothing but fills its log.
      const int wave = s.Wave;
      if (audio.device && wave < audio.device->Count() && audio.device->Volume(wave) != kSilentVolume)
        SetSoundVolume(audio, wave, kSilentVolume);
    }
    s.Nearest = kNoSourceNearby;
  }
}

void ClaimLoopedSource(AudioState& audio, int slot, double x, double y, double listenerX, double listenerY) {
  if (!EngineSlot(slot)) return;
  SoundSource& s = audio.SoundSources[static_cast<size_t>(slot)];
  const Placement p = PlaceSound(listenerX, listenerY, x, y, s.Range);
  // Out of range, or not strictly closer, loses the claim, so an equal distance keeps the earlier
  // claimant. Since distance is below Range here, it fits in Nearest.
  if (p.distance >= s.Range || p.distance >= s.Nearest) return;
  s.Nearest = static_cast<uint16_t>(p.distance);
  SetSoundVolume(audio, s.Wave, p.volume);
  SetSoundPan(audio, s.Wave, p.pan);
}

void UpdateLoopedSources(AudioState& audio, const EntityList& entities, double listenerX, double listenerY) {
  BeginLoopedSources(audio);
  // EngineSound values above 50 are dropped by EngineSlot.
  for (const SVehicle* e : entities)
    if (e->EngineSound > 0) ClaimLoopedSource(audio, e->EngineSound, e->X, e->Y, listenerX, listenerY);
}

bool AmbientSoundStep(AudioState& audio, Random& random, int missionNumber, float frameFactor, float darkness) {
  if (missionNumber == 7 || missionNumber == 15 || missionNumber == 16 || missionNumber == 17) return false;
  // A frame that stands still has no chance of a sound (and 500 / 0 has no value).
  if (!(frameFactor > 0.0f)) return false;
  // Doubling frameFactor halves the odds, from 500 to 250, making a sound likelier on longer
  // frames. A sound plays only when Next gives 0.
  const int64_t odds = RoundEven(500.0 / static_cast<double>(frameFactor));
  if (random.Next(ToInt32(odds)) != 0) return false;
  // Darkness of 16 or more picks list position 15; anything less picks 16.
  const int position = darkness >= 16.0f ? 15 : 16;
  SetSoundPan(audio, position, random.Next(10000) - 5000);
  PlaySound(audio, position);
  return true;
}

void PlacedOneShot(Game& g, int slot, double x, double y) {
  PlacedOneShot(g.audio, g.random, slot, x, y, g.player.PlayerX, g.player.PlayerY, g.shell.TimeScale);
}

void PlaySoundNear(Game& g, int position, double x, double y) {
  PlaySoundPlaced(g.audio, position, x, y, g.player.PlayerX, g.player.PlayerY);
}

void PlaySoundNear(Game& g, std::string_view name, double x, double y) {
  PlaySoundPlaced(g.audio, name, x, y, g.player.PlayerX, g.player.PlayerY);
}

void UpdateLoopedSources(Game& g) {
  UpdateLoopedSources(g.audio, g.world.entityList, g.player.PlayerX, g.player.PlayerY);
}

void AmbientSoundStep(Game& g) {
  AmbientSoundStep(g.audio, g.random, g.mission.MissionNumber, g.shell.FrameFactor, g.weather.Darkness);
}

}  // namespace orbane
