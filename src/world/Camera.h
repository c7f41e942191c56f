#pragma once
// The camera over the running mission and the craters left on the ground.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orbane {

class Game;

struct CameraState {
  int32_t CamX = 0;  // world X of the screen's left edge
  int32_t CamY = 0;  // world Y of the screen's top edge
  int32_t CameraLookX = 0;
  int32_t CameraLookY = 0;
  bool CameraLookReturn = false;  // the look offsets are shrinking back to 0
  // Cheat toggles that change what the camera shows.
  bool CameraLookOn = false;      // the look offsets move the view
  bool TerrainGapsCheat = false;  // some tiles are left out
  bool BlinkCheat = false;        // the helicopter blinks once a second
};

constexpr int kCraterCount = 500;

struct Crater {
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t CraterKind = 0;   // 0 empty, 1 small, 2 large
  uint8_t CraterAngle = 0;  // 1/256 turns
};

// Records are numbered 1..500; CraterNext is the one written next.
struct CraterRing {
  std::array<Crater, kCraterCount> records{};
  uint16_t CraterNext = 1;
  Crater& At(int number) { return records[static_cast<size_t>(number - 1)]; }
};

// Mission start: every record empty, writing starts at 1.
void ClearCraters(CraterRing& ring);
// Fills record CraterNext and moves it on, wrapping from 500 to 1.
void AddCrater(CraterRing& ring, int32_t x, int32_t y, uint8_t kind, uint8_t angle);

// The look keys of the numeric keypad, then the camera for this frame.
void UpdateCamera(Game& game);
void CameraLookKeys(Game& game);
void ComputeCamera(Game& game);

}  // namespace orbane
