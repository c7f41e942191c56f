#pragma once
// Thunderstorms and live generators: the jagged bolts, the contact that shakes the controls and
// burns the helicopter, and the white sky flash that a storm cell or a stage light throws.
#include <cstdint>
#include <span>

#include "platform/Graphics.h"

namespace orbane {

class Game;
struct TVehicle;
struct SVehicle;

// The picture of a live electric source: a generator, a pylon of the storm.
constexpr uint8_t kElectricSourceGraphic = 87;

// One control disturbance of a contact: a PlayerFlags bit set or cleared.
struct Disturbance {
  uint8_t bit;
  bool set;
};

// The sky lights up now, unless a flash shows already. The flash is the mission's: the weather
// pass tells it from lightning by its count of strikes (none) and leaves it alone.
void StartSkyFlash(Game& game);
// While a sky flash shows: the whole screen brightens, whiter the longer it lasts, and the flash
// ends by chance, sooner by day than by night.
void SkyFlash(Game& game);

// Where an entity stands on the screen.
Point ScreenPosition(const Game& game, const TVehicle& entity);
// A jagged bolt from one screen point to another: each level of depth splits the segment at a
// displaced midpoint; record keeps the first midpoint in BoltForks for later bolts to jump to;
// sparse leaves out about half of the finest segments.
void DrawBolt(Game& game, Point from, Point to, bool sparse, bool record, uint32_t blend, Color color, int depth);
// Where a bolt from source strikes: the helicopter, or a fork of an earlier bolt nearer the source.
Point BoltTarget(Game& game, Point source);
// The bluish, translucent colour of a bolt, a little different each time.
Color BoltColor(Game& game);

// The electric rules run while the helicopter flies, and still high up while it falls.
bool ElectricRulesRun(const Game& game);
// Counts one source towards this frame's contacts: true, and a bolt drawn to the helicopter, when
// the source reaches it (300 away, 450 while the helicopter already touches a live wire).
bool ElectricContactWith(Game& game, const SVehicle& source);
// After the sources are counted: the crackle starts or stops, and while in contact the
// electronics fail, a random disturbance from the mission's table strikes about once a second and
// the current burns the helicopter. True when the burn cost a damage level this frame.
bool SettleElectricContact(Game& game, int contacts, std::span<const Disturbance> table);
// The whole contact rule: the bolt-point list emptied, every live source counted, then settled.
bool ElectricContactRule(Game& game, std::span<const Disturbance> table);

}  // namespace orbane
