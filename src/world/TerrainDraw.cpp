/*
 * Draws the ground layers of the mission picture and the player's helicopter, and picks that
 * helicopter's pictures. DrawTerrain walks the tiles chosen by TerrainTileRange and puts each
 * cell's picture at its world position less the camera. DrawCraters lays crater pictures over the
 * ground with the darkening blend. DrawPlayerHelicopter draws an optional cable, then the shadows,
 * body and rotor, using angles in 1/256 turns and the PlayerPictures that SelectPlayerHelicopter
 * fills.
 */
#include "world/TerrainDraw.h"

#include <algorithm>
#include <cmath>

#include "shell/Game.h"

namespace orbane {

namespace {

// std::lrint follows the rounding mode in force, which is ties to even by default.
int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

// 1/256 turns from degrees.
int32_t DrawAngle(double degrees) { return Round(degrees / 360.0 * 256.0); }


// Each cable line is drawn at four offsets, (1,1), (1,0), (0,1) and (0,0), so it is two pixels
// thick. The last pass, at (0,0), is on top.
constexpr int kCableSteps[2] = {1, 0};

}  // namespace

// Colour values compared as signed integers, as the night darkens them.
Color DarkenedColor(int32_t base, float darkness, int32_t step) {
  // Example: darkness 5 with base 0xFFFFFF and step 0x141414 gives 0xFFFFFF - 0x646464 = 0x9B9B9B.
  return static_cast<Color>(std::max<int32_t>(base - Round(darkness) * step, 0));
}

TileRange TerrainTileRange(int32_t camX, int32_t camY, int screenWidth, int screenHeight, int mapSizeX, int mapSizeY) {
  TileRange r;
  r.tx0 = std::max((camX - screenWidth / 2) / kTileSize, 0);
  // Example: camX 1000, width 800 and a map 10 tiles wide give tx0 = 600/400 = 1 and tx1 =
  // min(1400/400, 7) + 2 = 5. When the map is under 3 tiles wide, mapSizeX - 3 goes negative, so
  // tx1 is also small.
  r.tx1 = std::min((camX + screenWidth / 2) / kTileSize, mapSizeX - 3) + 2;
  r.ty0 = std::max((camY - screenHeight / 2) / kTileSize, 0);
  r.ty1 = std::min((camY + screenHeight / 2) / kTileSize, mapSizeY - 3) + 2;
  return r;
}

void DrawTerrain(Game& g) {
  DrawSurface& s = g.surface();
  const CameraState& c = g.camera;
  const TerrainState& t = g.terrain;
  const TileRange r = TerrainTileRange(c.CamX, c.CamY, s.Width(), s.Height(), t.MapSizeX, t.MapSizeY);
  // Capping at kMaxMapSize keeps PictureAt inside the 256 x 256 table, even when tx1 reaches past
  // the map.
  for (int tx = r.tx0; tx <= r.tx1 && tx <= kMaxMapSize; ++tx) {
    for (int ty = r.ty0; ty <= r.ty1 && ty <= kMaxMapSize; ++ty) {
      const uint8_t p = t.PictureAt(tx, ty);
      // Picture 0 marks a cell with nothing drawn. ReadMapBlock clears cells beyond the map to 0.
      if (p == 0) continue;
      if (c.TerrainGapsCheat && TerrainGapSkips(tx, ty)) continue;
      // A cell may name a picture this mission's terrain set does not have: the ground there
      // stays black rather than showing a picture left over from another mission.
      const Image& image = g.gfx.terrain[p];
      if (p > t.TerrainPictureCount || !image.loaded) continue;
      s.DrawImageScaled(image, tx * kTileSize - c.CamX, ty * kTileSize - c.CamY, 800, 0, blend::kOpaque);
    }
  }
}

void DrawCraters(Game& g) {
  DrawSurface& s = g.surface();
  const CameraState& c = g.camera;
  const int w = s.Width(), h = s.Height();
  for (const Crater& crater : g.craters.records) {
    const int k = crater.CraterKind;
    // Kind 0 is no crater. Kind k uses hole[k - 1] and is drawn at scale 256 * k.
    if (k == 0 || k > static_cast<int>(g.gfx.ui.hole.size())) continue;
    const int sx = crater.X - c.CamX, sy = crater.Y - c.CamY;
    // Craters more than 10 pixels off screen are skipped.
    if (sx <= -10 || sy <= -10 || sx >= w + 10 || sy >= h + 10) continue;
    s.DrawImageRotated(g.gfx.ui.hole[static_cast<size_t>(k - 1)], sx, sy, crater.CraterAngle, 256 * k, 0,
                       blend::kDarken);
  }
}

void DrawPlayerHelicopter(Game& g) {
  DrawSurface& s = g.surface();
  PlayerState& p = g.player;
  const PlayerPictures& pic = p.pictures;
  const CameraState& c = g.camera;
  const int sx = Round(p.PlayerX) - c.CamX;
  const int sy = Round(p.PlayerY) - c.CamY;
  const int o = p.ShadowOffset;
  const int a = DrawAngle(p.PlayerHeading);
  // The rotor turns with the body, with its own phase added on top.
  const int r = DrawAngle(static_cast<double>(p.RotorPhase) + p.PlayerHeading);
  const int scale = p.PlayerDrawScale;
  const uint32_t now = g.shell.FrameTick;

  // The blink cheat hides the helicopter in every odd thousand of frame ticks.
  const bool blinkedOut = c.BlinkCheat && (now / 1000) % 2 == 1;
  if ((p.PlayerFlags & player_flag::kDestroyed) || blinkedOut) {
    if (p.PlayerFlags & player_flag::kSunk) {
      // Going under: the helicopter fades out over about 1.8 s, its rotor sooner.
      const uint32_t t = now - p.DeathTick;
      // Both alphas fall by one every 7 ticks. The rotor (102) reaches 0 after 714 ticks and the
      // body (255) after 1785. A destroyed helicopter that has not sunk draws nothing.
      const uint32_t bodyAlpha = static_cast<uint32_t>(std::max<int64_t>(255 - static_cast<int64_t>(t / 7), 0));
      const uint32_t rotorAlpha = static_cast<uint32_t>(std::max<int64_t>(102 - static_cast<int64_t>(t / 7), 0));
      const uint32_t fade = blend::kColorAlpha | blend::kAlpha;
      s.DrawImageRotatedTinted(pic.body, sx, sy, a, scale, (bodyAlpha << 24) | 0xFFFFFF, 0, fade);
      s.DrawImageRotatedTinted(pic.rotor, sx, sy, r, scale, (rotorAlpha << 24) | 0xFFFFFF, 0, fade);
      if (pic.SlowRotor)
        s.DrawImageRotatedTinted(pic.rotor, sx, sy, 255 - r, scale, (rotorAlpha << 24) | 0xFFFFFF, 0, fade);
    }
    // The draw scale lasts one frame and is reset on every exit.
    p.PlayerDrawScale = 256;
    return;
  }

  if (p.SpecialKind == 1 && !g.world.pivotList.Empty()) {
    const PivotRecord& pv = *g.world.pivotList.Last();
    const int px = Round(pv.X) - c.CamX, py = Round(pv.Y) - c.CamY;
    const Color shadow = DarkenedColor(0x333333, g.weather.Darkness, 0x060606);
    for (int dx : kCableSteps) {
      for (int dy : kCableSteps) {
        s.DrawLine(sx + o + dx, sy + o + dy, px + pv.ShadowOffset + dx, py + pv.ShadowOffset + dy, shadow,
                   blend::kDarken);
        // (1,1) gives 0xFF707070, (1,0) and (0,1) give 0xFFB5B5B5, and (0,0) gives 0xFFCCCCCC,
        // which shades the cable's edge.
        const Color cable = 0xFFCCCCCCu - static_cast<uint32_t>((dx + dy) * (dx + dy)) * 0x171717u;
        s.DrawLine(sx + dx, sy + dy, px + dx, py + dy, cable, blend::kOpaque);
      }
    }
  }

  const Color shade = DarkenedColor(0xFFFFFF, g.weather.Darkness, 0x141414);
  // Shadows are drawn before the body so the body covers them. Both sit offset by ShadowOffset on
  // each axis.
  s.DrawImageRotatedTinted(pic.shadow, sx + o, sy + o, a, scale, shade, 0, blend::kDarken);
  s.DrawImageRotatedTinted(pic.rotorShadow, sx + o, sy + o, r, scale, shade, 0, blend::kDarken);
  // A slow rotor gets a second blade image at the opposite angle 255 - r.
  if (pic.SlowRotor)
    s.DrawImageRotatedTinted(pic.rotorShadow, sx + o, sy + o, 255 - r, scale, shade, 0, blend::kDarken);
  s.DrawImageRotated(pic.body, sx, sy, a, scale, 0, blend::kAlpha);
  const uint32_t faint = blend::kColorAlpha | blend::kAlpha;
  // The rotor is drawn faint, at alpha 0x44 of 0xFF.
  s.DrawImageRotatedTinted(pic.rotor, sx, sy, r, scale, 0x44FFFFFF, 0, faint);
  if (pic.SlowRotor) s.DrawImageRotatedTinted(pic.rotor, sx, sy, 255 - r, scale, 0x44FFFFFF, 0, faint);
  p.PlayerDrawScale = 256;
}

void SelectPlayerHelicopter(Game& g, int missionRow) {
  PlayerPictures& pic = g.player.pictures;
  struct Choice {
    const char *body, *shadow, *rotor, *rotorShadow;
    uint8_t type;
  };
  Choice c;
  // Row 255 and row 34 are tested before the range test, so those two rows get their own vehicles.
  if (missionRow == 255)
    c = {"Vehicle161", "VehicleShadow121", "Rotor20", "RotorShadow20", 4};
  else if (missionRow == 34)
    c = {"Vehicle121", "VehicleShadow121", "Rotor19", "RotorShadow19", 3};
  else if (missionRow <= 16 || missionRow == 28)
    c = {"Vehicle5", "VehicleShadow5", "Rotor2", "RotorShadow2", 1};
  else
    c = {"Vehicle53", "VehicleShadow53", "Rotor8", "RotorShadow8", 2};

  // The player's pictures all live in the first vehicle database.
  const TextureDatabase db{"GRAPHICS\\Objects1.vtd"};
  const std::pair<Image*, const char*> loads[] = {
      {&pic.body, c.body}, {&pic.shadow, c.shadow}, {&pic.rotor, c.rotor}, {&pic.rotorShadow, c.rotorShadow}};
  for (const auto& [image, name] : loads) {
    // Each old picture is released before loading, so a name that fails to load leaves the picture
    // empty rather than stale.
    g.surface().ReleaseImage(*image);
    LoadImage(*image, db, g.paths(), g.surface(), kFormatA8R8G8B8, name);  // a missing one stays empty
  }
  pic.PlayerHeliType = c.type;
  // The menus read the pictures again only for another row than these are of.
  g.menus.HeliRow = missionRow;
  // Only type 2 gets the second, counter-turning rotor image.
  pic.SlowRotor = c.type == 2;
}

}  // namespace orbane
