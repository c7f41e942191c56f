/*
 * Runs the electric contact rule and the mission's sky flash. ElectricContactRule empties
 * BoltForks, then lets ElectricContactWith test every entity. Each source in reach draws a
 * recursive bolt whose first midpoint is recorded, so BoltTarget can send a later source's bolt in
 * the same frame to a nearer fork instead of the helicopter. SettleElectricContact then turns the
 * counted contacts into sounds, flags, disturbances and damage. StartSkyFlash and SkyFlash share
 * WeatherState::FlashTick: the first sets it only while it is zero, and the second brightens the
 * screen until chance clears it.
 */
#include "missions/Electric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/Sound.h"
#include "entities/Projectiles.h"
#include "entities/Records.h"
#include "entities/WorldLists.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {

namespace {

namespace pf = player_flag;

int Round(double v) { return static_cast<int>(std::lrint(v)); }

// Reach of a live source, and the longer reach of one whose current already holds the helicopter.
constexpr int kContactReach = 300;
// The longer reach while already in contact keeps a helicopter near the edge from flickering in
// and out of contact.
constexpr int kHoldingReach = 450;
// The helicopter falling below this height has the storm behind it.
constexpr float kFallingHigh = 768.0f;
// This is the least number of FrameTick units between two disturbances. Because the mark is later
// set up to 499 units back, a new disturbance can come sooner.
constexpr uint32_t kDisturbanceGap = 1001;
// Letting go of a live wire frees the controls the contact may have jammed, and the instruments.
constexpr uint32_t kContactBits = 0x7Fu | pf::kPrimaryDisabled | pf::kSecondaryDisabled | pf::kClimbDisabled |
                                  pf::kInstrumentsOff;

void BoltLines(DrawSurface& s, Point a, Point mid, Point b, Color color, uint32_t blend) {
  // The four offsets draw every line four times, one pixel apart, for a stroke two pixels thick.
  static constexpr Point kOffsets[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const Point o : kOffsets) {
    s.DrawLine(a.x + o.x, a.y + o.y, mid.x + o.x, mid.y + o.y, color, blend);
    s.DrawLine(mid.x + o.x, mid.y + o.y, b.x + o.x, b.y + o.y, color, blend);
  }
}

// The squares are taken in 64 bits, so large screen distances cannot overflow.
int64_t Distance2(Point a, Point b) {
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

void StartSkyFlash(Game& g) {
  // Not counted as lightning: the weather's short blink leaves it to the mission.
  if (g.weather.FlashTick == 0) g.weather.FlashTick = g.shell.FrameTick;
}

void SkyFlash(Game& g) {
  WeatherState& w = g.weather;
  // A lightning flash (counted) blinks out by itself in the weather pass.
  if (w.FlashTick == 0 || w.FlashCount != 0) return;
  // Unsigned subtraction still gives the right elapsed time when FrameTick wraps.
  const uint32_t e = g.shell.FrameTick - w.FlashTick;
  // Grows from black (adding nothing) towards white; a long frame saturates, it never wraps.
  const uint64_t level = std::min<uint64_t>(static_cast<uint64_t>(e / 2) * 0x020101u, 0xFFFFFFu);
  DrawSurface& s = g.surface();
  s.FillRect(0, 0, s.Width(), s.Height(), static_cast<Color>(level), blend::kAdd);
  // Darkness lengthens the flash: each unit adds 8 ticks to the random threshold.
  const double threshold = g.random.Next(100) + 8.0 * w.Darkness;
  if (threshold < static_cast<double>(e)) w.FlashTick = 0;
}

Point ScreenPosition(const Game& g, const TVehicle& e) {
  return Point{Round(e.X) - g.camera.CamX, Round(e.Y) - g.camera.CamY};
}

void DrawBolt(Game& g, Point from, Point to, bool sparse, bool record, uint32_t blend, Color color, int depth) {
  const double length = std::hypot(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
  // For a length of 80, swing is 20 and half is 10, so each midpoint coordinate moves by Next(20)
  // - 10.
  const int32_t swing = Round(length / 4.0), half = Round(length / 8.0);
  const Point mid{(from.x + to.x) / 2 + g.random.Next(swing) - half, (from.y + to.y) / 2 + g.random.Next(swing) - half};
  // Only the top call records, because the recursive calls pass false, so each bolt adds one fork.
  if (record) g.weather.BoltForks.push_back(mid);
  // Each depth level doubles the leaf calls. Depth 4 gives 16 leaves, each drawing two lines.
  if (depth > 0) {
    DrawBolt(g, from, mid, sparse, false, blend, color, depth - 1);
    DrawBolt(g, mid, to, sparse, false, blend, color, depth - 1);
    return;
  }
  if (sparse && g.random.Next(2) == 0) return;
  BoltLines(g.surface(), from, mid, to, color, blend);
}

Point BoltTarget(Game& g, Point source) {
  // The helicopter is drawn where PlayerX, PlayerY fall on the screen; a looking camera moves it.
  Point target{Round(g.player.PlayerX) - g.camera.CamX + g.random.Next(4) - 2,
               Round(g.player.PlayerY) - g.camera.CamY + g.random.Next(4) - 2};
  // Only a fork strictly nearer than the helicopter point wins, so on a tie the bolt still goes to
  // the helicopter.
  int64_t best = Distance2(source, target);
  for (const Point fork : g.weather.BoltForks) {
    const int64_t d = Distance2(source, fork);
    if (d < best) {
      best = d;
      target = fork;
    }
  }
  return target;
}

Color BoltColor(Game& g) {
  const uint32_t r1 = static_cast<uint32_t>(g.random.Next(128));
  const uint32_t r2 = static_cast<uint32_t>(g.random.Next(128));
  return 0x55840000u + r1 * 0x100000u + r2 * 0x100u;
}

bool ElectricRulesRun(const Game& g) {
  return (g.player.PlayerFlags & pf::kCrashing) == 0 || g.player.PlayerAltitude >= kFallingHigh;
}

bool ElectricContactWith(Game& g, const SVehicle& source) {
  // A wrecked source no longer conducts.
  if (source.Graphic != kElectricSourceGraphic || (source.Flags & entity_flag::kWreck) != 0) return false;
  const int d = Round(std::hypot(static_cast<double>(source.X) - g.player.PlayerX,
                                 static_cast<double>(source.Y) - g.player.PlayerY));
  const int reach = g.player.ElectricContact ? kHoldingReach : kContactReach;
  if (d >= reach) return false;
  const Point from = ScreenPosition(g, source);
  // The depth grows with distance: d = 299 gives 299 / 140 + 2 = 4.
  DrawBolt(g, from, BoltTarget(g, from), false, true, blend::kAddAlpha, BoltColor(g), d / 140 + 2);
  return true;
}

bool SettleElectricContact(Game& g, int contacts, std::span<const Disturbance> table) {
  PlayerState& p = g.player;
  // Sounds change only when contact starts or ends. The jammed-control bits are cleared only on
  // release.
  if (p.ElectricContact && contacts == 0) {
    StopSound(g.audio, "Elektr");
    PlaySound(g.audio, "Elektr2");
    p.PlayerFlags &= ~kContactBits;
  } else if (!p.ElectricContact && contacts > 0) {
    PlaySound(g.audio, "Elektr");
  }
  p.ElectricContact = contacts >= 1;
  if (!p.ElectricContact) return false;

  p.PlayerFlags |= pf::kInstrumentsOff;
  const uint32_t now = g.shell.FrameTick;
  uint32_t& mark = g.mission.DisturbanceTick;
  // An empty table never disturbs, though the burn still applies.
  if (now - mark >= kDisturbanceGap && !table.empty()) {
    mark = now - static_cast<uint32_t>(g.random.Next(500));
    // The entry's bit is used as a shift of 1u, so it must stay below 32.
    const Disturbance d = table[static_cast<size_t>(g.random.Next(static_cast<int32_t>(table.size())))];
    if (d.set) p.PlayerFlags |= 1u << d.bit;
    else p.PlayerFlags &= ~(1u << d.bit);
  }
  const uint8_t hitsBefore = p.Hits;
  // Example: two contacts at FrameFactor 1.0 give 2 / 1.4 = 1.43, which rounds to 1 damage.
  DamagePlayer(g, Round(contacts * g.shell.FrameFactor / 1.4));
  return p.Hits != hitsBefore;
}

bool ElectricContactRule(Game& g, std::span<const Disturbance> table) {
  if (!ElectricRulesRun(g)) return false;
  // Clearing first limits fork targets to bolts drawn in this frame.
  g.weather.BoltForks.clear();
  int contacts = 0;
  for (const SVehicle* e : g.world.entityList)
    if (ElectricContactWith(g, *e)) ++contacts;
  return SettleElectricContact(g, contacts, table);
}

}  // namespace orbane
