#pragma once
// Rain and snow, raindrop rings, fog, night with the searchlight, lightning and the night-vision
// noise, drawn over the world once per mission frame.
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"
#include "world/MissionFiles.h"

namespace orbane {

class Game;

// The five values a mission file sets (and scripts change), with what the weather keeps running
// across frames. Mission start overwrites only the file's part (the base) and the two time stamps.
struct WeatherState : MissionWeather {
  uint8_t FlashCount = 0;         // lightning flashes started and not yet ended
  uint32_t FlashTick = 0;         // when the flash now showing began; 0 = none (scripts set it too)
  uint32_t PrecipitationTick = 0; // the drops' last renewal (a counter of its own in some scripts)
  std::vector<Point> PrecipitationPoints;  // one drop per 50 x 50 cell of the screen
  std::vector<Point> BoltForks;            // the lightning bolts' points of this frame
};

// Weather flag bits.
constexpr uint16_t kWeatherFog = 1;
constexpr uint16_t kWeatherNight = 2;
constexpr uint16_t kWeatherSnow = 4;
constexpr uint16_t kWeatherRain = 8;
constexpr uint16_t kWeatherThunder = 16;
constexpr uint16_t kWeatherRandomNight = 32;

// Mission start: the file's values, the flash and the drops' clock afresh.
void ResetWeather(WeatherState& weather, const MissionWeather& fromFile, uint32_t now);

void WeatherPass(Game& game);

// The veil colours of fog and night, and the colours a lightning flash is filled and outlined with
// e ms after it began.
Color FogColor(float fogDensity);
Color NightColor(float darkness);
Color FlashFillColor(uint32_t e);
Color FlashOutlineColor(uint32_t e);

}  // namespace orbane
