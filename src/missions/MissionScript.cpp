#include "missions/MissionScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <string>

#include "audio/Radio.h"
#include "missions/MissionRules.h"
#include "platform/Files.h"
#include "shell/FileContents.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/CodeAlphabet.h"
#include "world/MissionFiles.h"
#include "world/Player.h"
#include "world/Terrain.h"

namespace orbane {

namespace {

namespace pf = player_flag;

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

// The width of a range read from an entity file, without overflowing on nonsense values; an empty
// or inverted range gives 0 (the low edge itself).
int32_t Span(int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(high) - low, 0, INT32_MAX));
}

bool HelicopterDestroyed(const Game& g) { return (g.player.PlayerFlags & pf::kDestroyed) != 0; }

// From mission 8 on the electronics fail now and then, and usually recover. The ranges grow with
// the frame length as they always have; a frame in which no time passed draws nothing, so that a
// stalled frame cannot break (or mend) the electronics for certain.
void RandomMalfunction(Game& g) {
  const uint8_t m = g.mission.MissionNumber;
  if (m < 8) return;
  uint32_t& flags = g.player.PlayerFlags;
  if ((flags & pf::kInstrumentsOff) == 0) {
    const int32_t range = Round(7000.0 * g.shell.FrameFactor);
    if (range > 0 && g.random.Next(range) == 0) flags |= pf::kInstrumentsOff;
  }
  if ((flags & pf::kInstrumentsOff) != 0 && m != 21) {
    const int32_t range = Round(1000.0 * g.shell.FrameFactor);
    if (range > 0 && g.random.Next(range) == 0) flags &= ~pf::kInstrumentsOff;
  }
}

void RunRuleBlock(Game& g) {
  switch (g.mission.MissionNumber) {
    case 1:
      Mission1Rules(g);
      break;
    case 2:
      Mission2Rules(g);
      break;
    case 3:
      Mission3Rules(g);
      break;
    case 4:
    case 5:
      DuelRules(g);
      break;
    case 6:
      Mission6Rules(g);
      break;
    case 7:
      Mission7Rules(g);
      break;
    case 8:
      Mission8Rules(g);
      break;
    case 9:
      Mission9Rules(g);
      break;
    case 10:
      Mission10Rules(g);
      break;
    case 11:
      Mission11Rules(g);
      break;
    case 12:
      Mission12Rules(g);
      break;
    case 13:
      Mission13Rules(g);
      break;
    case 14:
      Mission14Rules(g);
      break;
    case 15:
      Mission15Rules(g);
      break;
    case 16:
      Mission16Rules(g);
      break;
    case 17:
      Mission17Rules(g);
      break;
    case 18:
      Mission18Rules(g);
      break;
    case 19:
      Mission19Rules(g);
      break;
    case 20:
      Mission20Rules(g);
      break;
    case 21:
      Mission21Rules(g);
      break;
    case 22:
      Mission22Rules(g);
      break;
    case 23:
      Mission23Rules(g);
      break;
    case 24:
      Mission24Rules(g);
      break;
    case 26:
      Mission26Rules(g);
      break;
    case 32:
      Mission32Rules(g);
      break;
    case 34:
      Mission34Rules(g);
      break;
    case 35:
      Mission35Rules(g);
      break;
    case 25:
      Mission25Rules(g);
      break;
    case 36:
      Mission36Rules(g);
      break;
    case 27:
      Mission27Rules(g);
      break;
    case 30:
      Mission30Rules(g);
      break;
    case 28:
      Mission28Rules(g);
      break;
    case 29:
      Mission29Rules(g);
      break;
    case 31:
      Mission31Rules(g);
      break;
    case 33:
      Mission33Rules(g);
      break;
    default:
      break;
  }
}

// Rules that run every frame whatever the outcome and the pause.
void RunAfterRules(Game& g) {
  switch (g.mission.MissionNumber) {
    case 7:
      Mission7AfterRules(g);
      break;
    case 13:
      Mission13AfterRules(g);
      break;
    case 16:
      Mission16AfterRules(g);
      break;
    case 22:
      Mission22AfterRules(g);
      break;
    case 32:
      Mission32AfterRules(g);
      break;
    case 27:
      Mission27AfterRules(g);
      break;
    case 33:
      Mission33AfterRules(g);
      break;
    default:
      break;
  }
}

bool GuideArrowShown(const Game& g) {
  const MissionBookkeeping& m = g.mission;
  switch (m.MissionNumber) {
    case 0:
    case 1:
    case 2:
      return true;
    case 18:
      return m.MissionTime >= 39001;
    case 34:
      return m.MissionTime >= 5001;
    default:
      return false;
  }
}

// The arrow in the middle of the screen points at the checkpoint to fly to next.
void DrawGuideArrow(Game& g) {
  if (!GuideArrowShown(g) || g.shell.Paused || HelicopterDestroyed(g) || g.mission.MissionOutcome != 0) return;
  for (const MissionCheckpoint* c : g.world.missionCheckpointList) {
    if ((c->CheckpointFlags & kCheckpointCurrent) == 0 || (c->CheckpointFlags & kCheckpointReached) != 0) continue;
    const float bearing = BearingTo(Round(g.player.PlayerX), Round(g.player.PlayerY), c->X, c->Y);
    DrawSurface& s = g.surface();
    const bool wasSmooth = s.Antialias();
    s.SetAntialias(true);
    s.DrawImageRotated(g.gfx.ui.arrow, s.Width() / 2, s.Height() / 2, Round(bearing / 360.0 * 256.0), 256, 0,
                       blend::kAlpha);
    s.SetAntialias(wasSmooth);
    return;
  }
}

// The frame in which the mission was decided starts its closing piece.
void OutcomeMusic(Game& g) {
  const MissionBookkeeping& m = g.mission;
  if (m.MissionOutcome == 0 || g.shell.FrameTick != m.OutcomeTick || !g.music.system) return;
  MusicSystem& music = *g.music.system;
  music.Player().RequestStop();
  const bool lossPiece = m.MissionOutcome == 2 || m.MissionNumber == 16 || m.MissionNumber == 17;
  (lossPiece ? music.Loss() : music.Victory()).Play();
  // Opening the piece may take a while; the next frame must not count that as flying time.
  g.shell.PrevFrameTick = g.Now();
}

// After a lost mission the sky goes dark within a few seconds.
void LostMissionDusk(Game& g) {
  if (g.mission.MissionOutcome != 2) return;
  const float fade = static_cast<float>((g.shell.FrameTick - g.mission.OutcomeTick) / 110);
  g.weather.Darkness = std::min(32.0f, std::max(fade, g.weather.Darkness));
}

// An award is granted together with the win that earns it, but a later rule of the same frame may
// still turn the win into a loss (too little ammunition left, the helicopter one hit from the end).
// A lost mission earns nothing, so the awards wait for the frame's verdict.
void SettleAwards(Game& g) {
  MissionBookkeeping& m = g.mission;
  // An award granted while the mission is still open (mission 26 grants its award as the battle
  // ends and wins only when the finale's last line is said) waits for the outcome.
  if (m.MissionOutcome == 0) return;
  if (m.MissionOutcome == 1) {
    for (uint8_t k : m.AwardsThisFrame) {
      g.pilots.EarnedAwards[k - 1u] = 1;
      Say(g, "You have been awarded|Byl jste oceněn", 5);
    }
  }
  m.AwardsThisFrame.clear();
}

// Game time: it follows the frame factor, so pauses, slow motion and the game speed all count.
void AdvanceMissionClock(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (m.MissionOutcome != 0 || g.cheats.MissionClockFrozen) return;
  const int32_t d = std::max(0, Round(g.shell.FrameFactor * 20.0));
  const uint32_t step = static_cast<uint32_t>(d);
  if (g.cheats.MissionClockBackwards) m.MissionTime = m.MissionTime > step ? m.MissionTime - step : 0;
  else m.MissionTime += step;
}

}  // namespace

void Win(Game& g) {
  g.mission.MissionOutcome = 1;
  g.mission.OutcomeTick = g.shell.FrameTick;
}

void Lose(Game& g) {
  g.mission.MissionOutcome = 2;
  g.mission.OutcomeTick = g.shell.FrameTick;
}

void Say(Game& g, std::string_view text, uint8_t kind) {
  AddMessage(g, PickText(text, g.settings.Language), kind, true);
}

void SayQuiet(Game& g, std::string_view text, uint8_t kind) {
  AddMessage(g, PickText(text, g.settings.Language), kind, false);
}

void GrantAward(Game& g, int award) {
  if (award < 1 || award > static_cast<int>(kPilotRecordSize)) return;
  g.mission.AwardsThisFrame.push_back(static_cast<uint8_t>(award));
}

void MarkObjectiveDone(Game& g, size_t line) {
  std::vector<std::string>& lines = g.mission.Objectives;
  if (line >= lines.size()) return;
  std::string& text = lines[line];
  text = "+" + (text.empty() ? std::string() : text.substr(1));
}

void LoadTalk(Game& g, std::string_view name) {
  const std::string file = "MISSIONS\\Mission" + std::string(name) + ".tlk";
  LoadTalkLines(g, ReadTextLines(g.paths().Resolve(file)), file);
}

void LoadTalkLines(Game& g, std::vector<std::string> lines, std::string_view file) {
  int number = 0;
  for (std::string& line : lines) {
    ++number;
    // Without its two codes a line is spoken at once, of no kind, its first letters taken for
    // codes: queued as it is read, but a fault in the file the maintainer is told of.
    if (line.size() < 2 || CodeOf(line[0]) == 0 || CodeOf(line[1]) == 0)
      std::cerr << "orbane: " << file << ", line " << number << ": no time and kind code at its start\n";
    g.mission.TalkQueue.push_back(std::move(line));
  }
}

void TalkStep(Game& g, uint32_t unit, int64_t elapsed) {
  std::deque<std::string>& queue = g.mission.TalkQueue;
  if (queue.empty()) return;
  const std::string& line = queue.front();
  const int t = line.size() >= 1 ? CodeOf(line[0]) : 0;
  const int kind = line.size() >= 2 ? CodeOf(line[1]) : 0;
  if (static_cast<int64_t>(t) * unit >= elapsed) return;
  const std::string text = line.size() > 2 ? line.substr(2) : std::string();
  queue.pop_front();
  AddMessage(g, PickLanguage(text, g.settings.Language), static_cast<uint8_t>(kind), true);
}

void LoadObjectives(Game& g) {
  LoadObjectiveLines(g, ReadObjectivesFile(g.paths(), g.mission.MissionNumber));
}

void LoadObjectiveLines(Game& g, const std::vector<std::string>& lines) {
  MissionBookkeeping& m = g.mission;
  m.Objectives.clear();
  m.ObjectivesWidth = 0;
  for (const std::string& line : lines) {
    const std::string text = PickLanguage(line, g.settings.Language);
    // A line wider than the field holds makes the panel as wide as it can be, never narrow.
    const int width = std::min(TextWidth(g.fonts.PowerFont1, text), 0xFFFF);
    m.ObjectivesWidth = static_cast<uint16_t>(std::max<int>(m.ObjectivesWidth, width));
    m.Objectives.push_back("-" + text);
  }
}

bool RouteComplete(const Game& g) {
  const MissionCheckpointList& route = g.world.missionCheckpointList;
  return !route.Empty() && (route.Last()->CheckpointFlags & kCheckpointReached) != 0;
}

void WanderStep(Game& g, SVehicle& e) {
  if (g.random.Next(100) == 0) e.TargetId = kPlayerId;
  if (g.random.Next(100) == 0) {
    e.DestX = e.DestY = kRouteWander;
    const WanderRect& a = e.WanderArea;
    e.DestX = a.Left + g.random.Next(Span(a.Left, a.Right));
    e.DestY = a.Top + g.random.Next(Span(a.Top, a.Bottom));
    e.TargetId = 0;
  }
}

bool ScriptWindow(Game& g, uint32_t from, uint32_t to) {
  uint32_t& mark = g.mission.ScriptTimer;
  if (mark == 0) return false;
  const uint32_t since = g.shell.FrameTick - mark;
  if (since < from || since >= to) return false;
  mark -= 100;
  return true;
}

void FogWave(Game& g, float base, std::span<const FogTerm> terms) {
  // Unsigned on purpose: the mark may lie ahead of a clock that was moved on while paused.
  const uint32_t since = g.shell.FrameTick - g.mission.ScriptTimer;
  double density = base;
  for (const FogTerm& term : terms) {
    if (term.period == 0 || term.cycle == 0) continue;
    const uint32_t q = (since / term.period) % term.cycle;
    density += term.amplitude * std::sin(static_cast<double>(q) * 3.14159265358979323846 / 180.0);
  }
  g.weather.FogDensity = static_cast<float>(density);
}

TPoint InsideMap(const Game& g, int32_t x, int32_t y) {
  const TerrainState& t = g.terrain;
  // The outer ring of tiles counts as off the map for the entities' ground and roof tests.
  if (t.MapSizeX > 2) x = std::clamp<int32_t>(x, kTileSize, (t.MapSizeX - 1) * kTileSize - 1);
  if (t.MapSizeY > 2) y = std::clamp<int32_t>(y, kTileSize, (t.MapSizeY - 1) * kTileSize - 1);
  return TPoint{x, y};
}

void ArriveAtRandomBearing(Game& g, TVehicle& v, double distance) {
  const int a = static_cast<int>(g.random.Next(360));
  const double rad = a * std::numbers::pi / 180.0;
  const int32_t x = static_cast<int32_t>(std::lrint(g.player.PlayerX + std::sin(rad) * distance));
  const int32_t y = static_cast<int32_t>(std::lrint(g.player.PlayerY + std::cos(rad) * distance));
  const TPoint at = InsideMap(g, x, y);
  v.X = static_cast<float>(at.X);
  v.Y = static_cast<float>(at.Y);
  v.Heading = static_cast<float>(a >= 180 ? a - 180 : a + 180);
}

void ResetMissionScript(Game& g) {
  MissionBookkeeping& m = g.mission;
  m.MissionOutcome = 0;
  m.OutcomeTick = 0;
  m.MissionTime = 0;
  m.MissionScore = 0;
  m.ScriptFlag = false;
  m.ScriptStep = 0;
  m.ScriptTimer = 0;
  m.ScriptAux = 0;
  g.weather.FlashTick = 0;
  g.weather.PrecipitationTick = g.Now();
  m.DisturbanceTick = 0;
  g.shell.SlowMotionStart = 0;
  g.text.MessageLog.clear();
  m.TalkQueue.clear();
  m.AwardsThisFrame.clear();
  g.shell.Paused = !(m.MissionNumber == 8 || m.MissionNumber == 17);
  LoadObjectives(g);
}

void MissionFrame(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (m.MissionOutcome == 0) {
    if (HelicopterDestroyed(g)) {
      Lose(g);
    } else if (!g.shell.Paused) {
      RandomMalfunction(g);
      RadioFrame(g);
      RunRuleBlock(g);
    }
  }
  RunAfterRules(g);
  SettleAwards(g);
  DrawGuideArrow(g);
  OutcomeMusic(g);
  LostMissionDusk(g);
  AdvanceMissionClock(g);
}

}  // namespace orbane
