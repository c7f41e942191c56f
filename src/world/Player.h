#pragma once
// The player's helicopter: its record, the flags that carry damage and malfunctions, how it is put
// into the world at mission start and after a crash, and the flight model run once per frame.
//
// PlayerX and PlayerY are where the helicopter is drawn; its ground point, where the terrain is
// sampled and the shadow lies, is ShadowOffset further right and down. Climbing by d moves the
// drawn position by -d / 6 on both axes so that the ground point stays put.
#include <array>
#include <cstdint>
#include <functional>

#include "entities/Records.h"
#include "entities/WorldLists.h"
#include "platform/Graphics.h"
#include "world/MissionFiles.h"

namespace orbane {

class Game;

// PlayerFlags. Bits 0-6, 12 and 15 act as if their input were held.
namespace player_flag {
constexpr uint32_t kForcedTurnRight = 1u << 0;  // as if "Tail left" were held
constexpr uint32_t kForcedTurnLeft = 1u << 1;   // as if "Tail right" were held
constexpr uint32_t kForcedForward = 1u << 2;
constexpr uint32_t kForcedBackward = 1u << 3;
constexpr uint32_t kForcedClimb = 1u << 4;
constexpr uint32_t kForcedDive = 1u << 5;
constexpr uint32_t kForcedPrimary = 1u << 6;
constexpr uint32_t kCrashing = 1u << 7;
constexpr uint32_t kDestroyed = 1u << 8;
constexpr uint32_t kBurning = 1u << 9;
constexpr uint32_t kFuelLeak = 1u << 10;
constexpr uint32_t kOutOfFuel = 1u << 11;
constexpr uint32_t kForcedSecondary = 1u << 12;
constexpr uint32_t kPrimaryDisabled = 1u << 13;
constexpr uint32_t kSecondaryDisabled = 1u << 14;
constexpr uint32_t kForcedSpecial = 1u << 15;
constexpr uint32_t kSpecialDisabled = 1u << 16;
constexpr uint32_t kSunk = 1u << 17;
constexpr uint32_t kClimbDisabled = 1u << 18;
constexpr uint32_t kInstrumentsOff = 1u << 19;
}  // namespace player_flag

// StateBits: shots pass through a destroyed helicopter.
constexpr uint8_t kPlayerShotProof = 0x10;

// Probe points in the helicopter's own frame (-Y towards the nose, +X to the right).
inline constexpr std::array<TPoint, 12> kPlayerCollisionPoints = {{{0, 0},
                                                                   {-24, -27},
                                                                   {24, -27},
                                                                   {0, -34},
                                                                   {-24, 27},
                                                                   {24, 27},
                                                                   {-31, 0},
                                                                   {31, 0},
                                                                   {0, 34},
                                                                   {0, 52},
                                                                   {-14, 70},
                                                                   {14, 70}}};

// Flight constants.
constexpr float kTurnAccel = 0.17f;
constexpr float kTurnDamp = 0.08f;
constexpr float kSunkFactor = 1.5f;
constexpr float kSpeedAccel = 0.15f;
constexpr float kSpeedDecay = 0.05f;
constexpr float kTurnLimit = 6.0f;
constexpr float kClimbStep = 3.0f;
constexpr float kDiveStep = 4.0f;
constexpr float kCeiling = 1848.0f;
constexpr float kFreeFall = 0.275f;
constexpr float kCrashSpeed = 7.0f;
constexpr float kSafeDescentOnTerrain = 8.0f;
constexpr float kSafeDescentOnEntity = 6.0f;
constexpr int kSlopeLimit = 6;  // height units over 20 world units ahead
constexpr float kEdgeTurn = 3.0f;
constexpr int kMapMargin = 1200;
constexpr int kObliqueDivisor = 6;
constexpr float kFullTank = 500000.0f;
constexpr uint32_t kRespawnDelay = 3001;  // ms after destruction

// The helicopter record, fields in the game's own order.
struct TVrtulnik {
  ::orbane::DrawEntry* DrawEntry = nullptr;  // kind 0, made once at start-up
  float PlayerX = 0, PlayerY = 0;
  float PlayerHeading = 0;
  float PlayerTurnRate = 0;   // degrees per frame unit
  float PlayerClimbRate = 0;  // rebuilt every frame
  float PlayerSpeed = 0;      // world units per frame unit; x22 is km/h on the instruments
  float RotorPhase = 0;       // 0..256
  float SpareFloat = 1.0f;    // never read
  uint8_t SpareByte = 1;      // never read
  int16_t MaxHitPoints = 0;
  int16_t HitPoints = 0;
  uint8_t Hits = 0;
  uint8_t HitsToDestroy = 9;
  uint8_t BodyHeight = 36;
  uint8_t GunSide = 0;
  uint8_t SecondarySide = 1;
  // Firing and special-use time stamps. Kept unsigned like every other tick so that the frozen
  // clock can move them.
  uint32_t LastPrimaryTick = 0, LastSecondaryTick = 0, LastSpecialTick = 0;
  uint16_t SpecialCount = 0;  // 255 = unlimited
  float Fuel = 0;
  uint8_t StateBits = 0;
  WeaponRecord PrimaryWeapon;
  WeaponRecord SecondaryWeapon;
  uint16_t ShadowOffset = 0;
  uint16_t RoofHeight = 0;  // top of the entity under the ground point, 0 if none
  float PlayerAltitude = 0;
  bool PlayerLanded = false;
  uint8_t SpecialKind = 0;
  TCollisionPoints CollisionPoints{kPlayerCollisionPoints.begin(), kPlayerCollisionPoints.end()};
  uint16_t BoxTop = 62, BoxBottom = 35, BoxLeft = 32, BoxRight = 32;
  uint8_t SpareByte2 = 0;
  int32_t LandedOnId = 0;  // -1 on the terrain, 0 nowhere, else the Id of the entity under it
  uint32_t PlayerFlags = 0;
  uint8_t DebrisCount = 20;
  uint8_t DebrisKind = 1;
  uint8_t DebrisSpread = 40;
  uint8_t LeakSmokeKind = 3;
  int8_t MuzzleOffset = 15;
  bool Autorotation = false;
};

// The helicopter's four pictures for the selected mission and its type.
struct PlayerPictures {
  Image body, shadow, rotor, rotorShadow;
  uint8_t PlayerHeliType = 1;
  // Type 2 has two counter-rotating rotors that turn slower.
  bool SlowRotor = false;
};

struct PlayerState : TVrtulnik {
  // Top forward speed; set by the mission start, scripts may change it.
  float MaxSpeed = 14.0f;
  uint32_t DeathTick = 0;  // destroyed, or came to rest without fuel; 0 = neither
  uint32_t AutorotationTick = 0;
  float Odometer = 0;         // counting only while positive
  bool Invulnerable = false;  // cheat toggle
  // Set while the helicopter touches a live wire this frame.
  bool ElectricContact = false;
  // Set while the gun fires from a limited belt, so that letting go plays the end of the burst.
  bool GunFiring = false;
  uint32_t SprayTick = 0;
  uint32_t LeakTick = 0;
  uint32_t LastHitTick = 0;  // the last shot that struck the helicopter
  // The mission header's player start values, kept to rebuild the helicopter after a crash.
  PlayerStart HeaderCopy;
  PlayerPictures pictures;
  // Drawing scale of the helicopter; 256 is natural size, reset after every draw.
  int PlayerDrawScale = 256;
};

// Start-up: the player's draw entry and the fixed parts of the record. Safe to call again.
void InitPlayerRecord(Game& game);
// Puts the helicopter where the mission header copy (game.player.HeaderCopy) says. Does nothing
// once the mission has an outcome.
void SpawnPlayer(Game& game);
// Fuel use; the tank running dry says so once and stops the engine.
void ConsumeFuel(Game& game, float amount);
// The whole flight model for one mission frame.
void PlayerStep(Game& game);
// The roof under the helicopter and its shadow offset; run after the entities have moved.
void UpdatePlayerShadow(Game& game);

// The ambient sounds that follow the player's position. Not built yet: does nothing.
void PlayerAmbientSoundStep(Game& game);

// A point of the own frame of a thing at (x, y) with that heading in the world, unrounded:
// (0, -10) is 10 units straight ahead.
void FramePointToWorld(float x, float y, float heading, TPoint local, float& wx, float& wy);
// A point of the helicopter's own frame in the world, unrounded.
void PlayerPointToWorld(const TVrtulnik& p, TPoint local, float& wx, float& wy);
// Whether world point (px, py) lies in the entity's hit box; the cheap square pre-test is the
// caller's.
bool PointInHitBox(const TVehicle& e, int32_t px, int32_t py);
// The same test for any box of the given extents round (x, y) turned to heading: in the box's own
// frame the point straight ahead lies on the bottom side. Right and bottom edges are outside.
bool PointInTurnedBox(float x, float y, float heading, int top, int bottom, int left, int right, int32_t px,
                      int32_t py);
// The cheap square every hit box test starts with: (px, py) lies strictly within reach of (x, y)
// on both axes, reach being the sum of the box's four extents.
inline bool WithinBoxReach(float x, float y, int reach, float px, float py) {
  return x - reach < px && px < x + reach && y - reach < py && py < y + reach;
}
inline bool WithinBoxReach(const TVehicle& e, float px, float py) {
  return WithinBoxReach(e.X, e.Y, e.BoxTop + e.BoxBottom + e.BoxLeft + e.BoxRight, px, py);
}

// The highest top (altitude + body height) among the active entities, other than `self`, that is
// not above `height` and whose hit box holds the point under (x, y) as seen from that height: the
// higher the thing, the further down-right its shadow falls on the roof. 0 when there is none.
int RoofUnder(const WorldLists& world, float x, float y, int height, const SVehicle* self = nullptr);

}  // namespace orbane
