/*
 * Draws every vehicle body and rotor from the art registered by the vart Add functions and turns
 * it into named pictures, database files or PNG previews. TheCatalogue builds the registry once,
 * sorts both lists by number and keeps copies of their info for the public tables.
 * BuildVehiclePictures draws each entry in parallel, packs damage rows by frames into one texture
 * per picture, then moves the player's pictures to the front and assigns database files against a
 * byte budget. BuildVehicleArt groups those pictures per file and writes them.
 * WriteVehicleArtPreviews redraws the same patterns and composites shadow, body and rotor on a
 * noise ground, one contact sheet per category.
 */
#include "databuild/VehicleArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "databuild/BuildPool.h"
#include "databuild/DataFiles.h"
#include "databuild/InterfaceArtParts.h"
#include "databuild/VehicleArtParts.h"
#include "databuild/VtdWriter.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace fs = std::filesystem;
using vart::BodyArt;
using vart::RotorArt;

namespace {

// Bodies and rotors keep their drawing functions; bodyInfo and rotorInfo are copies of each
// entry's info in the same sorted order, handed out by VehicleArtTable and RotorArtTable.
struct Catalogue {
  std::vector<BodyArt> bodies;
  std::vector<RotorArt> rotors;
  std::vector<VehicleArtInfo> bodyInfo;
  std::vector<RotorArtInfo> rotorInfo;
};

// A function-local static is initialised exactly once, even when several threads reach it first,
// so the parallel drawing in BuildVehiclePictures can call this freely.
const Catalogue& TheCatalogue() {
  static const Catalogue cat = [] {
    Catalogue c;
    vart::AddAircraft(c.bodies, c.rotors);
    vart::AddGroundVehicles(c.bodies, c.rotors);
    vart::AddStructures(c.bodies, c.rotors);
    // Sorting by number fixes the table order whatever order the Add functions register in;
    // std::sort is not stable, so two entries with the same number would land in an unspecified
    // order.
    std::sort(c.bodies.begin(), c.bodies.end(), [](const BodyArt& a, const BodyArt& b) { return a.info.number < b.info.number; });
    std::sort(c.rotors.begin(), c.rotors.end(), [](const RotorArt& a, const RotorArt& b) { return a.info.number < b.info.number; });
    for (BodyArt& b : c.bodies) c.bodyInfo.push_back(b.info);
    for (RotorArt& r : c.rotors) {
      // As registered, patterns holds the rotor's damage rows; from here on it holds rows times
      // frames, and DrawRotor divides it back. Dragonfly wings 17 register 1 row and 2 frames, so
      // they become 2; rotor 2 has 7 rows and 1 frame, so it stays 7.
      r.info.patterns = r.frames * r.info.patterns;
      c.rotorInfo.push_back(r.info);
    }
    return c;
  }();
  return cat;
}

// The damage level of row d out of rows: 0 for the intact row, 1 for the last one.
float DamageLevel(int d, int rows) { return rows <= 1 ? 0.0f : static_cast<float>(d) / static_cast<float>(rows - 1); }

// Row = damage state, columns = animation frames, as long as the texture stays a sensible width.
AgfPixels Pack(const std::vector<Canvas>& patterns, int frames) {
  // Example: a 200-wide body with 20 rows of 1 frame gives perRow 1, one column. A 1200-wide
  // pattern with 4 frames would need 4800 pixels, so perRow drops to 3, and then to 2 so that 4
  // patterns fill two whole rows.
  constexpr int kMaxWidth = 4096;
  const int pw = patterns.empty() ? 1 : patterns[0].Width();
  int perRow = std::max(1, frames);
  if (perRow * pw > kMaxWidth) perRow = std::max(1, kMaxWidth / pw);
  // Cells past the last pattern would count as patterns of their own; keep the grid exact.
  while (perRow > 1 && patterns.size() % static_cast<size_t>(perRow) != 0) --perRow;
  return PackPatterns(patterns, perRow);
}

// body and shadow are stored damage row by damage row, frame by frame, so one index picks matching
// patterns in both; wreck is a separate list.
struct BodyPatterns {
  std::vector<Canvas> body, shadow, wreck;
};

BodyPatterns DrawBody(const BodyArt& art) {
  BodyPatterns out;
  const VehicleArtInfo& in = art.info;
  std::vector<Canvas> intact;
  // Each frame is drawn once; every damage row starts again from a copy of this intact frame, and
  // row 0 gets level 0.
  for (int f = 0; f < in.frames; ++f) intact.push_back(art.draw(f));
  for (int d = 0; d < in.damageRows; ++d) {
    for (int f = 0; f < in.frames; ++f) {
      // One seed for every row, so each damage state keeps the holes of the one before.
      Canvas c = intact[static_cast<size_t>(f)];
      // For body 5 the seed is 5 * 7919 + 17 = 39612, the same for every frame and row of that
      // body.
      vart::Damage(c, DamageLevel(d, in.damageRows), static_cast<uint32_t>(in.number * 7919 + 17));
      if (in.shadow) {
        // The shadow is taken from the damaged canvas, so holes in the hull appear in the shadow
        // too; flatShadow selects one of two ShadowOf parameter sets.
        out.shadow.push_back(art.flatShadow ? vart::ShadowOf(c, 0.5f, 2.0f, 3.0f) : vart::ShadowOf(c, 0.6f, 1.0f));
      }
      out.body.push_back(std::move(c));
    }
  }
  // category is turned into std::string so the contents are compared, not the pointers.
  const bool person = std::string(art.category) == "people" || std::string(art.category) == "creatures";
  for (int w = 0; w < in.wreckFrames; ++w) {
    // People and creatures get the same Corpse for every wreck frame, seeded by number only;
    // everything else gets a Wreck that depends on the frame index w.
    out.wreck.push_back(person ? vart::Corpse(intact[0], static_cast<uint32_t>(in.number))
                               : vart::Wreck(intact[0], w, in.wreckFrames, static_cast<uint32_t>(in.number * 31 + 5)));
  }
  return out;
}

// rotor and shadow are parallel, in damage row then frame order, like BodyPatterns.
struct RotorPatterns {
  std::vector<Canvas> rotor, shadow;
};

RotorPatterns DrawRotor(const RotorArt& art) {
  RotorPatterns out;
  // patterns was multiplied by frames in TheCatalogue, so this recovers the rows: wings 17 give 2
  // / 2 = 1. The max keeps a zero frame count from dividing by zero.
  const int rows = art.info.patterns / std::max(1, art.frames);
  std::vector<Canvas> intact;
  for (int f = 0; f < art.frames; ++f) intact.push_back(art.draw(f));
  for (int d = 0; d < rows; ++d) {
    for (int f = 0; f < art.frames; ++f) {
      Canvas c = intact[static_cast<size_t>(f)];
      // Rotors and wings take less visible wear than hulls; turrets as much.
      const float t = DamageLevel(d, rows) * (art.look == vart::RotorLook::Turret ? 1.0f : 0.6f);
      vart::Damage(c, t, static_cast<uint32_t>(art.info.number * 104729 + 3));
      if (art.info.shadow) {
        out.shadow.push_back(vart::ShadowOf(c, art.look == vart::RotorLook::Wings ? 0.35f : 0.3f, 1.5f));
      }
      out.rotor.push_back(std::move(c));
    }
  }
  return out;
}

// The four player helicopter bodies and the rotors AddAircraft pairs with them (5 with 2, 53 with
// 8, 121 with 19, 161 with 20); the set must follow that pairing.
bool IsPlayerPicture(const std::string& name) {
  static const std::set<std::string> kPlayer = {
      "Vehicle5",  "VehicleShadow5",  "Vehicle53", "VehicleShadow53", "Vehicle121", "VehicleShadow121",
      "Vehicle161", "VehicleShadow161", "Rotor2",  "RotorShadow2",    "Rotor8",     "RotorShadow8",
      "Rotor19",   "RotorShadow19",   "Rotor20",   "RotorShadow20"};
  return kPlayer.count(name) > 0;
}

// DbName(1) gives GRAPHICS\Objects1.vtd.
std::string DbName(int k) { return "GRAPHICS\\Objects" + std::to_string(k) + ".vtd"; }

}  // namespace

// The reference stays valid for the whole run, since the catalogue is a function-local static.
const std::vector<VehicleArtInfo>& VehicleArtTable() { return TheCatalogue().bodyInfo; }
const std::vector<RotorArtInfo>& RotorArtTable() { return TheCatalogue().rotorInfo; }

std::vector<NamedPicture> BuildVehiclePictures() {
  const Catalogue& cat = TheCatalogue();
  // Every body and rotor is drawn on its own; they are drawn side by side and kept in table order.
  std::vector<std::vector<NamedPicture>> drawn(cat.bodies.size() + cat.rotors.size());
  ParallelFor(drawn.size(), [&](size_t i) {
    std::vector<NamedPicture>& pictures = drawn[i];
    if (i < cat.bodies.size()) {
      const BodyArt& art = cat.bodies[i];
      const BodyPatterns p = DrawBody(art);
      const std::string n = std::to_string(art.info.number);
      // The database field is left empty here and filled in once all pictures are known.
      pictures.push_back({"", "Vehicle" + n, Pack(p.body, art.info.frames)});
      if (!p.shadow.empty())
        pictures.push_back({"", "VehicleShadow" + n, Pack(art::MasksOf(p.shadow), art.info.frames)});
      if (!p.wreck.empty()) pictures.push_back({"", "Trosky" + n, Pack(p.wreck, art.info.wreckFrames)});
      return;
    }
    const RotorArt& art = cat.rotors[i - cat.bodies.size()];
    const RotorPatterns p = DrawRotor(art);
    const std::string m = std::to_string(art.info.number);
    // Rotors are packed with their own frame count, one row per damage state.
    pictures.push_back({"", "Rotor" + m, Pack(p.rotor, art.frames)});
    if (!p.shadow.empty()) pictures.push_back({"", "RotorShadow" + m, Pack(art::MasksOf(p.shadow), art.frames)});
  });
  std::vector<NamedPicture> all;
  // Flattening keeps body order, then rotor order, and each body's Vehicle, VehicleShadow, Trosky
  // sequence.
  for (std::vector<NamedPicture>& pictures : drawn)
    for (NamedPicture& p : pictures) all.push_back(std::move(p));
  // The player's pictures go first, so they always land in the first file; the others follow in
  // table order and open a new file when the current one has grown large.
  std::stable_partition(all.begin(), all.end(), [](const NamedPicture& p) { return IsPlayerPicture(p.name); });
  // 48 << 20 is 50,331,648 bytes.
  constexpr size_t kFileBudget = 48u << 20;  // decoded bytes per file
  size_t used = 0;
  int file = 1;
  for (NamedPicture& p : all) {
    // Four bytes per argb element plus 24 per picture: the scout body, 80 by 144 in 7 rows, is
    // 80,640 pixels and counts 322,584 bytes.
    const size_t bytes = p.image.argb.size() * 4 + 24;
    // A file is never left empty, so a picture bigger than the budget still gets a file of its
    // own; player pictures never open a new file, so all of them stay in file 1 even past the
    // budget.
    if (used > 0 && used + bytes > kFileBudget && !IsPlayerPicture(p.name)) {
      ++file;
      used = 0;
    }
    used += bytes;
    p.database = DbName(file);
  }
  return all;
}

// Every picture goes to the writer keyed by its database name; the map creates a writer on first
// use of a name.
void BuildVehicleArt(const fs::path& /*content*/, const fs::path& out) {
  std::map<std::string, VtdWriter> files;
  for (const NamedPicture& p : BuildVehiclePictures()) files[p.database].AddImage(p.name, p.image);
  // The GRAPHICS directory must exist before any writer writes into it.
  MakeDataDirectory(out / "GRAPHICS");
  const GamePaths paths(out);
  for (const auto& [db, writer] : files) writer.WriteFile(paths.Resolve(db));
}

namespace {

// A patch of grass and earth to show the pictures on, like the game's terrain.
Canvas Ground(int w, int h, uint32_t seed) {
  // A coarse noise n (scale 23) chooses grass or earth with a soft edge between 0.52 and 0.62; a
  // fine noise m (scale 5) varies the shade inside each.
  Canvas c(w, h);
  c.Shade([seed](int x, int y, const Rgba&) {
    const float n = FractalNoise(x / 23.0f, y / 23.0f, 4, seed), m = FractalNoise(x / 5.0f, y / 5.0f, 2, seed + 9);
    const Rgba grass = Mix(Hex(0x4E6B2E), Hex(0x7A8A46), m), earth = Mix(Hex(0x7A6444), Hex(0x93805C), m);
    return Mix(grass, earth, SmoothStep(0.52f, 0.62f, n));
  });
  return c;
}

// Darkening as the game does it: the destination times one minus the mask.
void Darken(Canvas& dst, const Canvas& mask, int dx, int dy) {
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= dst.Width() || ty >= dst.Height()) continue;
      // Only the mask's alpha counts: g = 1 turns the pixel black, g = 0.25 keeps 75 % of each
      // channel; the destination alpha is kept, and pixels off the canvas are skipped.
      const float g = mask.At(x, y).a;
      Rgba& d = dst.At(tx, ty);
      d = {d.r * (1 - g), d.g * (1 - g), d.b * (1 - g), d.a};
    }
  }
}

// A turret is drawn opaque, a spinning rotor at 0x44 / 255, about 0.27 opacity; wings are tinted
// and added at 0x66 / 255, 0.4.
void DrawRotorOver(Canvas& dst, const Canvas& rotor, vart::RotorLook look, int dx, int dy) {
  if (look == vart::RotorLook::Turret) {
    dst.Composite(rotor, dx, dy);
  } else if (look == vart::RotorLook::Spinning) {
    dst.Composite(rotor, dx, dy, 0x44 / 255.0f);
  } else {
    // Wings: added in a blue tint, shaped by their alpha.
    Canvas tinted = rotor;
    tinted.Shade([](int, int, const Rgba& p) { return Rgba{p.r * 0x44 / 255.0f, p.g * 0x44 / 255.0f, p.b * 0x88 / 255.0f, p.a}; });
    dst.AddLight(tinted, dx, dy, 0x66 / 255.0f);
  }
}

}  // namespace

void WriteVehicleArtPreviews(const fs::path& dir) {
  fs::create_directories(dir);
  const Catalogue& cat = TheCatalogue();
  // Every rotor is drawn once here and looked up by number for each body that uses it.
  std::map<int, const RotorArt*> rotorByNumber;
  std::map<int, RotorPatterns> rotorPatterns;
  for (const RotorArt& r : cat.rotors) {
    rotorByNumber[r.info.number] = &r;
    rotorPatterns[r.info.number] = DrawRotor(r);
  }
  struct Row {
    std::vector<Canvas> cells;
  };
  std::map<std::string, std::vector<Row>> sheets;
  for (const BodyArt& art : cat.bodies) {
    const VehicleArtInfo& in = art.info;
    const BodyPatterns p = DrawBody(art);
    // A rotor number of 0 means the body has no rotor.
    const RotorArt* rotor = in.rotor ? rotorByNumber[in.rotor] : nullptr;
    const int rw = rotor ? rotor->info.width : 0, rh = rotor ? rotor->info.height : 0;
    // The cell fits the larger of body and rotor plus a 28-pixel margin for the shadow offset: the
    // scout, 80 by 144 with a 136 rotor, gives 164 by 172.
    const int cw = std::max(in.width, rw) + 28, ch = std::max(in.height, rh) + 28;
    auto cell = [&](int pattern, int damage, bool wreck) {
      Canvas c = Ground(cw, ch, static_cast<uint32_t>(in.number));
      const int bx = (cw - in.width) / 2, by = (ch - in.height) / 2;
      // Only bodies with a non-flat shadow count as flying; their shadows are shifted 12 pixels
      // right and down, flat shadows lie under the body.
      const bool flying = in.shadow && !art.flatShadow;
      const int off = flying ? 12 : 0;
      if (!wreck && in.shadow) Darken(c, p.shadow[static_cast<size_t>(pattern)], bx + off, by + off);
      if (!wreck && rotor && flying && !rotorPatterns[in.rotor].shadow.empty()) {
        const auto& rs = rotorPatterns[in.rotor].shadow;
        // The rotor pattern is frame 0 of the body's damage row, clamped to the last pattern when
        // the rotor has fewer rows: damage 6 with 1 frame picks pattern 6.
        Darken(c, rs[std::min(rs.size() - 1, static_cast<size_t>(damage * rotor->frames))], (cw - rw) / 2 + off, (ch - rh) / 2 + off);
      }
      // Shadows go down first, then the body or wreck, then the rotor on top.
      c.Composite(wreck ? p.wreck[static_cast<size_t>(pattern)] : p.body[static_cast<size_t>(pattern)], bx, by);
      if (!wreck && rotor) {
        const auto& rp = rotorPatterns[in.rotor].rotor;
        DrawRotorOver(c, rp[std::min(rp.size() - 1, static_cast<size_t>(damage * rotor->frames))], rotor->look, (cw - rw) / 2,
                      (ch - rh) / 2);
      }
      return c;
    };
    Row row;
    const int shownRows = std::min(in.damageRows, 6);
    for (int k = 0; k < shownRows; ++k) {
      // Up to six damage rows, spread evenly: 20 rows give 0, 3, 7, 11, 15, 19; 7 rows give 0, 1,
      // 2, 3, 4, 6.
      const int d = shownRows == 1 ? 0 : k * (in.damageRows - 1) / (shownRows - 1);
      // d * frames is frame 0 of damage row d.
      row.cells.push_back(cell(d * in.frames, d, false));
    }
    // Frame 0 of the intact row is already the first cell, so frames start at 1; at most nine more
    // are shown.
    for (int f = 1; f < std::min(in.frames, 10); ++f) row.cells.push_back(cell(f, 0, false));
    for (int w = 0; w < std::min(in.wreckFrames, 4); ++w) row.cells.push_back(cell(w, 0, true));
    sheets[art.category].push_back(std::move(row));
    // The packed body texture of each vehicle is also written on its own.
    WritePng(Pack(p.body, in.frames), dir / ("Vehicle" + std::to_string(in.number) + ".png"));
  }
  // The intact pictures of each sheet at twice the size, to judge the detail.
  for (const auto& [name, rows] : sheets) {
    // Only each row's first cell, the intact frame 0, goes into the zoom sheet; every row has it
    // while damageRows is at least 1.
    int w = 0, h = 0;
    for (const Row& r : rows) {
      w += r.cells[0].Width() * 2 + 4;
      h = std::max(h, r.cells[0].Height() * 2);
    }
    Canvas zoom(w, h, Hex(0x202428));
    int x = 0;
    for (const Row& r : rows) {
      const Canvas& c = r.cells[0];
      for (int yy = 0; yy < c.Height() * 2; ++yy)
        for (int xx = 0; xx < c.Width() * 2; ++xx) zoom.At(x + xx, yy) = c.At(xx / 2, yy / 2);
      x += c.Width() * 2 + 4;
    }
    WritePng(zoom.ToAgf(), dir / ("zoom_" + name + ".png"));
  }
  // One row of cells per vehicle, rows stacked with 4-pixel gaps; the max with 1 keeps the canvas
  // from being empty.
  for (const auto& [name, rows] : sheets) {
    int w = 0, h = 0;
    for (const Row& r : rows) {
      int rowW = 0, rowH = 0;
      for (const Canvas& c : r.cells) {
        rowW += c.Width() + 4;
        rowH = std::max(rowH, c.Height());
      }
      w = std::max(w, rowW);
      h += rowH + 4;
    }
    Canvas sheet(std::max(w, 1), std::max(h, 1), Hex(0x202428));
    int y = 0;
    for (const Row& r : rows) {
      int x = 0, rowH = 0;
      for (const Canvas& c : r.cells) {
        sheet.Composite(c, x, y);
        x += c.Width() + 4;
        rowH = std::max(rowH, c.Height());
      }
      y += rowH + 4;
    }
    WritePng(sheet.ToAgf(), dir / ("sheet_" + name + ".png"));
  }
}

}  // namespace orbane
