/*
 * Draws the radar face in the bottom-left corner of the screen and marks the world on it.
 * MakeRadarView takes the mode, face size, screen height, range and player position once per draw.
 * RadarPoint uses that view to turn each world point into a face pixel and decide whether the mark
 * is shown. DrawRadar paints the face first, then the sweep, checkpoints, shots, entities and the
 * player's own mark, but only when RadarContentsShown allows. The rim goes on last. Mode 2 has a
 * square face with a rectangular clip and a range 2.5 times wider; any other mode uses a circular
 * clip.
 */
#include "world/Radar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "shell/Game.h"
#include "world/Rounding.h"

namespace orbane {

namespace {

namespace pf = player_flag;

constexpr Color kDim = 0x8000;
constexpr Color kBright = 0xBB00;
constexpr Color kShot = 0xA000;

int Round(double v) { return static_cast<int>(std::lrint(v)); }

const Image& Face(const Game& g) { return g.instruments.RadarMode == 2 ? g.gfx.ui.radar2 : g.gfx.ui.radar1; }
const Image& Rim(const Game& g) { return g.instruments.RadarMode == 2 ? g.gfx.ui.radarRim2 : g.gfx.ui.radarRim1; }

// The offset of a world point from the helicopter in radar pixels (positive: left of / above it).
// Offsets are capped far beyond any face, so wild coordinates neither overflow the circle test
// nor wrap back into view.
struct Offset {
  int64_t dx, dy;
};
constexpr int64_t kOffsetCap = 1 << 20;
// The difference is clamped before rounding so it stays well inside the int64 range. Integer
// division truncates toward zero. For example, with the player at 1000, the point at 950 and range
// 20, d is 50 and the offset is 2, so the mark sits 2 pixels left of centre.
int64_t AxisOffset(float player, float point, int range) {
  const double d = std::clamp(static_cast<double>(player) - point, -1e15, 1e15);
  return std::clamp<int64_t>(RoundToInt64(d) / range, -kOffsetCap, kOffsetCap);
}
Offset RadarOffset(const RadarView& v, float x, float y) {
  return {AxisOffset(v.playerX, x, v.range), AxisOffset(v.playerY, y, v.range)};
}

void Diamond(DrawSurface& s, Point p, int d, Color c) {
  s.DrawLine(p.x - d, p.y, p.x, p.y - d, c, blend::kOpaque);
  s.DrawLine(p.x, p.y - d, p.x + d, p.y, c, blend::kOpaque);
  s.DrawLine(p.x + d, p.y, p.x, p.y + d, c, blend::kOpaque);
  s.DrawLine(p.x, p.y + d, p.x - d, p.y, c, blend::kOpaque);
}

// A stroke from p along heading (degrees clockwise from up).
void Stroke(DrawSurface& s, Point p, double heading, int length, Color c) {
  const double a = (heading - 90.0) * std::numbers::pi / 180.0;
  s.DrawLine(p.x, p.y, p.x + Round(std::cos(a) * length), p.y + Round(std::sin(a) * length), c, blend::kOpaque);
}

void Sweep(DrawSurface& s, const RadarView& v, uint32_t frameTick) {
  const int pw = v.faceWidth, ph = v.faceHeight, h = v.screenHeight;
  if (v.mode == 2) {
    // Each mode 2 line swings up to 92 pixels either side of the face centre. The two axes use
    // different periods, so the crossing point wanders instead of repeating along one path.
    const int x = Round(std::sin(frameTick / 700.0) * 92 + pw / 2);
    s.DrawLine(x, h - ph, x, h, kDim, blend::kOpaque);
    // The horizontal line is centred on PW as well: the face is square.
    const int y = h - Round(std::sin(frameTick / 370.0) * 92 + pw / 2);
    s.DrawLine(0, y, pw - 1, y, kDim, blend::kOpaque);
    return;
  }
  // The spoke advances one degree every three ticks, so a full turn takes 1080 ticks. Its length
  // is pw / 2.2 across and ph / 2.2 down, which keeps it inside the face.
  const double a = static_cast<double>((frameTick / 3) % 360) * std::numbers::pi / 180.0;
  const Point c = v.Centre();
  s.DrawLine(c.x, c.y, c.x + Round(std::cos(a) * pw / 2.2), c.y + Round(std::sin(a) * ph / 2.2), kDim,
             blend::kOpaque);
}

void Checkpoints(Game& g, const RadarView& v) {
  // The cross arms are MarkUnit / 25 long. A checkpoint flagged radar-only-current is drawn only
  // while it is the current one, and the current one is bright.
  const int s = v.MarkUnit() / 25;
  for (const MissionCheckpoint* c = g.world.missionCheckpointList.First(); c != nullptr; c = c->Newer) {
    const bool current = (c->CheckpointFlags & kCheckpointCurrent) != 0;
    if ((c->CheckpointFlags & kCheckpointRadarOnlyCurrent) && !current) continue;
    const RadarMark m = RadarPoint(v, static_cast<float>(c->X), static_cast<float>(c->Y));
    if (!m.visible) continue;
    const Color col = current ? kBright : kDim;
    g.surface().DrawLine(m.at.x - s, m.at.y, m.at.x + s, m.at.y, col, blend::kOpaque);
    g.surface().DrawLine(m.at.x, m.at.y - s, m.at.x, m.at.y + s, col, blend::kOpaque);
  }
}

void Projectiles(Game& g, const RadarView& v) {
  // A single reused one-point vector draws each shot as its own point, without building a list per
  // frame.
  std::vector<Point> dot(1);  // one for all the shots, not one each
  for (const Projectile* p = g.world.projectileList.First(); p != nullptr; p = p->Newer) {
    if (p->ShotFlags & 0x08) continue;
    const RadarMark m = RadarPoint(v, p->X, p->Y);
    if (!m.visible) continue;
    dot[0] = m.at;
    g.surface().DrawPoints(dot, kShot, blend::kOpaque);
  }
}

void Entity(DrawSurface& s, const RadarView& v, const SVehicle& e) {
  if (e.Flags & entity_flag::kRadarHidden) return;
  const RadarMark m = RadarPoint(v, e.X, e.Y);
  if (!m.visible) return;
  const int u = v.MarkUnit();
  const Point p = m.at;
  const Color c = (e.Flags & entity_flag::kRadarBright) ? kBright : kDim;
  // Flying classes get a diamond. Class 0 or 7 with graphic 156 gets a small X, always dim.
  // Everything else gets a centred square u / 10 on a side.
  if (IsFlyingClass(e.Class)) {
    Diamond(s, p, u / 20, c);
  } else if ((e.Class == 0 || e.Class == 7) && e.Graphic == 156) {
    const int t = u / 100;
    s.DrawLine(p.x - t, p.y - t, p.x + t, p.y + t, kDim, blend::kOpaque);
    s.DrawLine(p.x - t, p.y + t, p.x + t, p.y - t, kDim, blend::kOpaque);
  } else {
    s.FrameRect(p.x - u / 20, p.y - u / 20, u / 10, u / 10, c, blend::kOpaque);
  }
  // No heading stroke is drawn for class 0, graphic 0 or graphic 81. Classes 3 and 7 show the
  // turret direction in dim, and the rest show the heading in the mark's own colour.
  if (e.Class == 0 || e.Graphic == 0 || e.Graphic == 81) return;
  if (e.Class == 3 || e.Class == 7) {
    Stroke(s, p, static_cast<double>(e.Heading) + e.TurretAngle, u / 16, kDim);  // where the gun points
  } else {
    Stroke(s, p, e.Heading, u / 16, c);
  }
}

}  // namespace

RadarView MakeRadarView(const Game& g) {
  RadarView v;
  v.mode = g.instruments.RadarMode;
  const Image& face = Face(g);
  v.faceWidth = face.patternWidth;
  v.faceHeight = face.patternHeight;
  v.screenHeight = g.platform.surface->Height();
  // Flooring the stored range at 1 keeps the division in AxisOffset away from zero. In mode 2 a
  // stored 40 becomes 100 world units per pixel.
  const int stored = std::max<int>(g.instruments.RadarRange, 1);
  v.range = v.mode == 2 ? std::max(Round(stored * 2.5), 1) : stored;
  v.playerX = g.player.PlayerX;
  v.playerY = g.player.PlayerY;
  return v;
}

RadarMark RadarPoint(const RadarView& v, float x, float y) {
  const Offset o = RadarOffset(v, x, y);
  RadarMark m;
  // A positive offset means left of or above the helicopter, so it is subtracted from the face
  // centre.
  m.at = {static_cast<int>(v.faceWidth / 2 - o.dx), static_cast<int>(v.screenHeight - v.faceHeight / 2 - o.dy)};
  if (v.mode == 2) {
    const int64_t px = v.faceWidth / 2 - o.dx, py = v.screenHeight - v.faceHeight / 2 - o.dy;
    // The visible box is the face inset by 10 pixels on every side. The arithmetic is done in
    // int64 so that capped offsets cannot overflow.
    m.visible = px >= 10 && px < v.faceWidth - 10 && py >= v.screenHeight - v.faceHeight + 10 &&
                py < v.screenHeight - 10;
  } else {
    // The mark must lie strictly inside a circle of radius faceWidth / 2 - 10. Capped offsets
    // square to at most 2^41 together, which fits in int64.
    const int64_t r = v.faceWidth / 2 - 10;
    m.visible = o.dx * o.dx + o.dy * o.dy < r * r;
  }
  return m;
}

bool RadarContentsShown(const Game& g) {
  // A destroyed helicopter blanks the radar in every mission. The cases below blank it only under
  // mission-specific conditions, such as mission 17 showing contents only between mission times
  // 74000 and 76000.
  if (g.player.PlayerFlags & pf::kDestroyed) return false;
  const MissionBookkeeping& m = g.mission;
  switch (m.MissionNumber) {
    case 8:
      return !m.ScriptFlag;
    case 17:
      return m.MissionTime > 74000 && m.MissionTime < 76000;
    case 13:
      return !(m.MissionOutcome == 2 && FindEntity(g.world, 1001) == nullptr);
    case 26:
      return g.weather.PrecipitationInterval < 17;
    default:
      return true;
  }
}

void DrawRadar(Game& g) {
  DrawSurface& s = g.surface();
  const RadarView v = MakeRadarView(g);
  s.DrawImageScaled(Face(g), 0, v.screenHeight - v.faceHeight, 256, 0, blend::kAlpha);
  if (RadarContentsShown(g)) {
    Sweep(s, v, g.shell.FrameTick);
    Checkpoints(g, v);
    Projectiles(g, v);
    for (const SVehicle* e = g.world.entityList.First(); e != nullptr; e = e->Next) Entity(s, v, *e);
    const int u = v.MarkUnit();
    Diamond(s, v.Centre(), u / 20, kBright);
    Stroke(s, v.Centre(), g.player.PlayerHeading, u / 16, kBright);
  }
  // The rim is drawn after every mark so it covers anything near the edge. It is aligned to the
  // screen bottom by its own height.
  const Image& rim = Rim(g);
  s.DrawImageScaled(rim, 0, v.screenHeight - rim.patternHeight, 256, 0, blend::kAlpha);
}

}  // namespace orbane
