#pragma once
// The pilot's instruments over the drawn world: radar, instrument panel, mission clock, damage
// picture, radio band, malfunction warnings, the message log, and the pause and outcome banners;
// and the keys that switch the radar, the searchlight and night vision.
#include <cstdint>
#include <string>
#include <string_view>

namespace orbane {

class Game;

// Fixed letter keys, not part of the rebindable controls.
constexpr int kKeyLights = 0x26;       // L
constexpr int kKeyNightVision = 0x31;  // N
constexpr int kKeyRadarMode = 0x13;    // R
constexpr int kJoyButtonRadarMode = 3;
constexpr uint32_t kInstrumentKeyRepeatMs = 200;

// The radio band shown at the top of the screen. The radio owns it; without a radio the band is
// simply not shown.
struct HudRadio {
  bool on = false;
  uint8_t band = 0;
  std::string bandName;  // e.g. "121.6", in the language in use
};

// Once per mission frame, after the devices were polled and before the flight model: radar zoom,
// radar mode, searchlight and night vision. Dead while the helicopter is destroyed; the toggles
// also while paused, and all of them while the electronics are out.
void InstrumentKeys(Game& game);

// The whole head-up display pass, after the world, weather and mission overlays and before the
// frame ends.
void DrawHud(Game& game, const HudRadio* radio = nullptr);

// The parts of the pass, in the order DrawHud runs them.
// Missions that black the screen out keep only the message log, moved to the top.
bool BlackoutActive(const Game& game);
void DrawRadioBand(Game& game, const HudRadio& radio);
void DrawDamagePicture(Game& game);
void DrawInstrumentPanel(Game& game);
void DrawMissionClock(Game& game);
void DrawMessageLog(Game& game, bool atTop);
void DrawObjectivesPanel(Game& game);
void DrawPauseBanner(Game& game);
void DrawOutcomeBanner(Game& game);
void DrawMalfunctionWarnings(Game& game);

// The banners' font scale at a tick (1 = normal size): they pulse between 1.25 and 1.75 times
// their size, one beat every 1.8 s.
float BannerScale(uint32_t tick);

// The clock text of a mission time in ms: "mm:ss.mmm".
std::string MissionClockText(uint32_t missionTime);

}  // namespace orbane
