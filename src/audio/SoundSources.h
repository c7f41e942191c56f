#pragma once
// Sounds placed in the world around the player's helicopter, the listener: pan follows the
// horizontal offset and volume falls linearly with distance to silence at the source's range.
//
// Each mission frame the entity pass first calls BeginLoopedSources, then ClaimLoopedSource for
// every entity with an engine sound (UpdateLoopedSources does both over the whole list). Slots
// that share a wave item then never silence one that an entity holds in the same frame.
#include <cstdint>
#include <string_view>

#include "audio/Sound.h"
#include "entities/WorldLists.h"

namespace orbane {

class Game;
class Random;

// Range of the sounds placed by the near rule (shots, hits, splashes).
constexpr int32_t kNearSoundRange = 6000;

struct Placement {
  int32_t pan = 0;       // -round((listener x - x) x 2); not limited, the device limits it
  int32_t volume = 0;    // 0 at the listener, -10000 at the range and beyond
  int64_t distance = 0;  // round(Euclidean distance)
};

// Volume for a source at distance d with hearing range R: -10000 x d / R rounded, silent from the
// range on (and for a range of 0 or less).
int32_t VolumeForDistance(int64_t distance, int32_t range);
Placement PlaceSound(double listenerX, double listenerY, double x, double y, int32_t range);

// A one-shot from slot (0 = the explosion slot, 1..50 the engine slots) at (x, y): frequency
// round((7750 + random(1500)) x timeScale), pan and volume by the slot's range, then play. Other
// slot numbers do nothing. The random draw happens with or without a device, so that a silent
// run repeats a sounding one.
void PlacedOneShot(AudioState& audio, Random& random, int slot, double x, double y, double listenerX, double listenerY,
                   float timeScale);
// Pan and volume of the item at `position` by the placement rule with `range`, then play.
void PlaySoundPlaced(AudioState& audio, int position, double x, double y, double listenerX, double listenerY,
                     int32_t range = kNearSoundRange);
void PlaySoundPlaced(AudioState& audio, std::string_view name, double x, double y, double listenerX, double listenerY,
                     int32_t range = kNearSoundRange);

// An engine slot's wave silenced and started looping (an entity with that EngineSound appeared).
// Slots outside 1..50 do nothing.
void StartEngineSound(AudioState& audio, int slot);
// Silences every engine slot that no entity claimed in the previous frame, then forgets the claims.
void BeginLoopedSources(AudioState& audio);
// An entity of engine slot `slot` at (x, y): when it is inside the slot's range and nearer than
// any other this frame, the slot's wave takes its volume and pan. Slots outside 1..50 do nothing.
void ClaimLoopedSource(AudioState& audio, int slot, double x, double y, double listenerX, double listenerY);
// BeginLoopedSources and the claims of every entity in the list.
void UpdateLoopedSources(AudioState& audio, const EntityList& entities, double listenerX, double listenerY);

// Birds by day, crickets by night: with chance 1 / round(500 / frameFactor) per frame, the day or
// the night ambience (night from darkness 16) at a random pan in -5000..4999. Missions 7, 15, 16
// and 17 have none; nor has a frame that stands still (frameFactor 0). True when one played.
bool AmbientSoundStep(AudioState& audio, Random& random, int missionNumber, float frameFactor, float darkness);

// The same steps with the player's helicopter as the listener and the game's own clock and dice.
void PlacedOneShot(Game& g, int slot, double x, double y);
void PlaySoundNear(Game& g, int position, double x, double y);
void PlaySoundNear(Game& g, std::string_view name, double x, double y);
void UpdateLoopedSources(Game& g);
void AmbientSoundStep(Game& g);

}  // namespace orbane
