// The raiders come back, wave after wave, until a hundred of them are down.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Fonts.h"
#include "shell/Game.h"
#include "world/Weather.h"

namespace orbane {

namespace {

constexpr int32_t kEnough = 100;
constexpr int32_t kRaids = 100;
constexpr int32_t kRaidersPerWave = 10;
constexpr uint32_t kBreakAfterWave = 30000;
constexpr double kArrivalDistance = 12000;
constexpr int kSixthTen = 6;
constexpr uint32_t kScoreShownFor = 1000;
constexpr Color kScoreColor = 0xFFCCCC;

// The score pops up in the middle of the screen, growing and fading for a second.
void DrawScorePop(Game& g, uint32_t e) {
  DrawSurface& s = g.surface();
  const BitmapFont& font = g.fonts.Digits;
  const std::string text = std::to_string(g.mission.MissionScore);
  const float scale = static_cast<float>(std::lround(256.0 * e / 250.0)) / 256.0f;  // 256 is the natural size
  const uint32_t alpha = static_cast<uint32_t>(std::max<int64_t>(255 - static_cast<int64_t>(e / 4), 0));
  const bool wasSmooth = s.Antialias();
  s.SetAntialias(true);
  const float w = static_cast<float>(TextWidth(font, text, scale));
  const float h = static_cast<float>(TextHeight(font, text, scale));
  DrawFontText(s, font, text, (static_cast<float>(s.Width()) - w) / 2, (static_cast<float>(s.Height()) - h) / 2,
               (alpha << 24) | kScoreColor, scale);
  s.SetAntialias(wasSmooth);
}

}  // namespace

void Mission36Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  WeatherState& w = g.weather;
  const uint32_t now = g.shell.FrameTick;

  // Dusk falls over the base and lifts again, a whole night in about sixteen minutes.
  w.Darkness = static_cast<float>(16 - 16 * std::cos(m.MissionTime / 150000.0));

  if (m.ScriptAux < m.MissionScore && m.MissionScore >= 0) {
    m.ScriptAux = m.MissionScore;
    w.PrecipitationTick = now;
  }
  // The precipitation tick is the score pop's clock here (rain and snow stay off in this mission).
  if (w.PrecipitationTick != 0 && m.MissionScore >= 1) {
    const uint32_t e = now - w.PrecipitationTick;
    DrawScorePop(g, e);
    if (e > kScoreShownFor) w.PrecipitationTick = 0;
  }

  if (m.MissionScore >= kEnough) {
    Say(g, "You won't be back anymore...|Tak teď už se nevrátíte...", 1);
    Win(g);
  }

  for (int k = 1; k <= 9; ++k) {
    if (m.MissionScore >= 10 * k && w.PrecipitationInterval < k) {
      w.PrecipitationInterval = k;
      if (m.MissionScore == 10 * kSixthTen) {
        Say(g, "       WE ARE TOO MANY FOR YOU, VIROR!|       JE NÁS NA TEBE PŘÍLIŠ, RAVAV!", 3);
      } else {
        Say(g, "       WE'LL BE BACK!!|       MY SE VRÁTÍME!!", 3);
      }
    }
  }

  // The raids: ScriptStep counts the raiders sent, ScriptTimer (mission time) is when the next one
  // comes; every tenth is followed by a lull.
  if (m.ScriptStep < kRaids && m.ScriptTimer < m.MissionTime) {
    ++m.ScriptStep;
    if (m.ScriptStep % kRaidersPerWave == 0) m.ScriptTimer += kBreakAfterWave;
    if (m.ScriptStep % kRaidersPerWave == 1 && m.ScriptStep >= 2)
      Say(g, "       WE ARE HERE!!|       JSME TADY!!", 3);
    m.ScriptTimer += 500 + static_cast<uint32_t>(g.random.Next(3000));
    TVehicle raider = RaiderTemplate(static_cast<int>(g.random.Next(kRaiderDraws)));
    raider.Altitude = static_cast<uint16_t>(410 + g.random.Next(1200));
    ArriveAtRandomBearing(g, raider, kArrivalDistance);
    AddEntity(g.world, raider);
  }
}

}  // namespace orbane
