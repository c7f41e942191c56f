#include "entities/EntityGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "entities/NearbyEntities.h"

namespace orbane {

namespace {

// A cell is much smaller than the usual sight ranges and about the size of a large hit box reach.
constexpr double kCellSize = 256.0;
constexpr double kMapTileSize = 400.0;
// Entities whose hit box reaches farther are asked about by every hit box question instead of
// widening the search of all of them (a few large buildings would otherwise make every question
// look at a large part of the map). Below that, the few with the largest reach may be too, when
// that costs less than the wider search they would make (a mission's handful of big buildings
// and bridges beside a battle of jeeps): up to kFewWide of them.
constexpr int kWideReach = 320;
constexpr size_t kFewWide = 32;
constexpr int kFilingsPerChoice = 16;
// Answers up to this size are put in list order by insertion; larger ones through the bitmap.
constexpr size_t kSortedByHand = 12;
// Finding a few entities by Id is cheaper by walking the list than by building the table first.
constexpr int kFindsBeforeTable = 16;

int Reach(const TVehicle& e) { return e.BoxTop + e.BoxBottom + e.BoxLeft + e.BoxRight; }

// A margin for the rounding of the tests the questions stand for: they add and compare floats of
// the size of world coordinates.
double Slack(double v) { return 1.0 + 1e-6 * std::fabs(v); }

template <typename T>
void Forget(std::vector<T>& v, T x) {
  const auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

struct IdSlot {
  SVehicle* first;  // in list order
  uint32_t count;
};

}  // namespace

// Each entity's ListSerial is renumbered 1..n in list order by Activate and counts on from there
// for entities added later, so a question marks the serials of what it found in a bitmap and reads
// them back in list order without sorting. Activate files the serials cell by cell in one array
// (over the cells the entities take up); an entity that moves to another cell or is added later
// is a stray until the next Activate: its place in that array no longer counts, and each cell it
// comes to gets a note of it in a chain of its own (a note is only good while the entity is still
// in that cell). Strays outside the cells of the array are kept in one list, which every question
// looks at.
struct EntityGrid::Impl {
  const EntityGrid::List* list = nullptr;
  uint64_t nextSerial = 0;
  int cellsX = 0, cellsY = 0;  // over the whole map
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the cells the filed entities take up
  std::vector<uint32_t> start;   // where each cell of the box begins in `filed`, and the end
  std::vector<uint32_t> filed;   // serials, cell by cell
  std::vector<uint32_t> cursor;  // Activate's fill positions
  std::vector<uint8_t> stray;    // by serial: its place in `filed` is out of date
  std::vector<int32_t> cellOf;   // by serial: the cell it is in now
  struct StrayNote {
    uint32_t serial;
    int32_t next;  // the cell's next note, -1 for none
  };
  std::vector<StrayNote> notes;
  std::vector<int32_t> firstNote;  // by cell of the box, -1 for none
  std::vector<uint32_t> notesInRow;  // by row of the box: a row without any is read without them
  std::vector<uint32_t> outside;   // strays that went out of the box
  std::vector<SVehicle*> bySerial;  // null for serials no longer in the list
  // By serial, kept up to date while active, so that a question can pass over the entities too
  // far away without reading their records: the position and the hit box reach.
  std::vector<float> posX, posY;
  std::vector<int32_t> reach;
  std::vector<uint64_t> marks;      // one bit per serial, all clear between questions
  std::vector<uint32_t> few;        // room for a question's serials as they are found
  std::vector<uint32_t> wide;  // serials
  int wideAbove = kWideReach;  // a reach above it is wide
  // Everything the wide ones' reach has taken in since the filing, at most: a question clear of it
  // passes them all by without a look at each (the big buildings of a mission stand well away
  // from most of its fights).
  double wideX0 = 0, wideY0 = 0, wideX1 = 0, wideY1 = 0;
  int smallReach = 0;          // the largest reach of the others
  size_t chosenFor = 0;        // the list's size when wideAbove was chosen
  int filingsSinceChoice = 0;
  std::vector<int> reaches;    // Activate's scratch
  // The answers of the questions under way, innermost last.
  std::vector<std::unique_ptr<std::vector<SVehicle*>>> answers;
  size_t depth = 0;
  // Entities by Id, built on demand while active.
  std::unordered_map<int32_t, IdSlot> ids;
  bool idsBuilt = false;
  int finds = 0;

  // The column (or row) of a coordinate, clamped to the grid: never decreasing with the coordinate,
  // so an interval of coordinates maps onto the interval of cells between its ends' cells. Things
  // off the map are filed at its edges; a coordinate that is not a number fails every test
  // anyway, and goes to the first cell.
  static int Axis(double v, int count) {
    if (!(v >= 0)) return 0;
    const double c = v / kCellSize;
    if (c >= count - 1) return count - 1;
    return static_cast<int>(c);
  }
  int CellOf(const TVehicle& e) const { return Axis(e.Y, cellsY) * cellsX + Axis(e.X, cellsX); }

  void Number(SVehicle& e) {
    e.ListSerial = ++nextSerial;
    if (bySerial.size() <= nextSerial) {
      bySerial.resize(nextSerial + 1, nullptr);
      stray.resize(nextSerial + 1, 0);
      cellOf.resize(nextSerial + 1, 0);
      posX.resize(nextSerial + 1, 0);
      posY.resize(nextSerial + 1, 0);
      reach.resize(nextSerial + 1, 0);
    }
    bySerial[nextSerial] = &e;
    stray[nextSerial] = 0;
    posX[nextSerial] = e.X;
    posY[nextSerial] = e.Y;
    reach[nextSerial] = Reach(e);
    if (marks.size() * 64 <= nextSerial) marks.resize(nextSerial / 64 + 1, 0);
  }

  bool InBox(int cell) const {
    const int cx = cell % cellsX - boxX, cy = cell / cellsX - boxY;
    return cx >= 0 && cx < boxW && cy >= 0 && cy < boxH;
  }
  // e has come to the cell GridCell (or was added there) while the grid is up.
  void MakeStray(const SVehicle& e) {
    const auto serial = static_cast<uint32_t>(e.ListSerial);
    stray[serial] = 1;
    cellOf[serial] = e.GridCell;
    if (!InBox(e.GridCell)) {
      outside.push_back(serial);
      return;
    }
    ++notesInRow[static_cast<size_t>(e.GridCell / cellsX - boxY)];
    int32_t& first = firstNote[BoxIndex(e.GridCell)];
    notes.push_back(StrayNote{serial, first});
    first = static_cast<int32_t>(notes.size() - 1);
  }
  void Classify(SVehicle& e) {
    const int reach = Reach(e);
    if (reach > wideAbove) {
      wide.push_back(static_cast<uint32_t>(e.ListSerial));
      Spread(static_cast<uint32_t>(e.ListSerial));
    } else {
      smallReach = std::max(smallReach, reach);
    }
  }
  void Spread(uint32_t serial) {
    const double px = posX[serial], py = posY[serial], r = reach[serial];
    if (!(std::isfinite(px) && std::isfinite(py))) {
      // Nowhere in particular: every question has to look at it.
      wideX0 = wideY0 = -std::numeric_limits<double>::infinity();
      wideX1 = wideY1 = std::numeric_limits<double>::infinity();
      return;
    }
    wideX0 = std::min(wideX0, px - r);
    wideX1 = std::max(wideX1, px + r);
    wideY0 = std::min(wideY0, py - r);
    wideY1 = std::max(wideY1, py + r);
  }

  void Index(SVehicle& e) {
    const auto [it, fresh] = ids.try_emplace(e.Id, IdSlot{&e, 0});
    if (!fresh && e.ListSerial < it->second.first->ListSerial) it->second.first = &e;
    ++it->second.count;
  }
  // e, still in the list, no longer has Id id.
  void Unindex(SVehicle& e, int32_t id) {
    const auto it = ids.find(id);
    if (it == ids.end()) return;
    if (--it->second.count == 0) {
      ids.erase(it);
      return;
    }
    if (it->second.first != &e) return;
    for (SVehicle* n = e.Next; n != nullptr; n = n->Next) {
      if (n->Id == id) {
        it->second.first = n;
        return;
      }
    }
  }

  // The reach above which an entity of the list counts as wide. A hit box question looks at
  // about (2 * reach / cell + 1)^2 cells of the grid, each holding about `perCell` entities where
  // there are any, and at every wide entity, unless it is clear of them all, as most questions
  // are (so a wide one costs it much less than an entity of a cell): the reach that makes that the
  // least is taken.
  void ChooseWide(const EntityGrid::List& entities, double perCell) {
    reaches.clear();
    size_t past = 0;
    for (const SVehicle* e : entities) {
      const int reach = Reach(*e);
      if (reach > kWideReach)
        ++past;
      else
        reaches.push_back(reach);
    }
    wideAbove = 0;
    if (reaches.empty()) return;
    const size_t top = std::min(kFewWide, reaches.size());
    std::nth_element(reaches.begin(), reaches.begin() + static_cast<std::ptrdiff_t>(top - 1), reaches.end(),
                     std::greater<int>());
    std::sort(reaches.begin(), reaches.begin() + static_cast<std::ptrdiff_t>(top), std::greater<int>());
    double least = std::numeric_limits<double>::infinity();
    size_t above = 0;  // how many of the sorted ones lie above reaches[k]
    for (size_t k = 0; k < top; ++k) {
      if (k > 0 && reaches[k] < reaches[k - 1]) above = k;
      const double side = 2.0 * reaches[k] / kCellSize + 1;
      const double cost = 0.25 * static_cast<double>(past + above) + perCell * side * side;
      if (cost < least) {
        least = cost;
        wideAbove = reaches[k];
      }
    }
  }

  void FileAll(const EntityGrid::List& entities) {
    int x0 = cellsX, y0 = cellsY, x1 = -1, y1 = -1;
    for (SVehicle* e : entities) {
      Number(*e);
      e->GridCell = CellOf(*e);
      cellOf[e->ListSerial] = e->GridCell;
      const int cx = e->GridCell % cellsX, cy = e->GridCell / cellsX;
      x0 = std::min(x0, cx);
      x1 = std::max(x1, cx);
      y0 = std::min(y0, cy);
      y1 = std::max(y1, cy);
    }
    boxX = x0;
    boxY = y0;
    boxW = std::max(0, x1 - x0 + 1);
    boxH = std::max(0, y1 - y0 + 1);
    start.assign(static_cast<size_t>(boxW) * static_cast<size_t>(boxH) + 1, 0);
    size_t occupied = 0;
    for (const SVehicle* e : entities)
      if (++start[BoxIndex(e->GridCell) + 1] == 1) ++occupied;
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    cursor.assign(start.begin(), start.end() - 1);
    filed.resize(entities.Size());
    for (const SVehicle* e : entities) filed[cursor[BoxIndex(e->GridCell)]++] = static_cast<uint32_t>(e->ListSerial);
    firstNote.assign(static_cast<size_t>(boxW) * static_cast<size_t>(boxH), -1);
    notesInRow.assign(static_cast<size_t>(boxH), 0);
    notes.clear();
    outside.clear();
    // Which entities count as wide only decides how fast the questions are answered, not what they
    // answer: the choice is made again when the list has changed its size, and now and then.
    if (entities.Size() != chosenFor || ++filingsSinceChoice >= kFilingsPerChoice) {
      ChooseWide(entities, occupied > 0 ? static_cast<double>(entities.Size()) / static_cast<double>(occupied) : 0);
      chosenFor = entities.Size();
      filingsSinceChoice = 0;
    }
    wideX0 = wideY0 = std::numeric_limits<double>::infinity();
    wideX1 = wideY1 = -std::numeric_limits<double>::infinity();
    for (SVehicle* e : entities) Classify(*e);
  }
  size_t BoxIndex(int cell) const {
    return static_cast<size_t>(cell / cellsX - boxY) * static_cast<size_t>(boxW) + static_cast<size_t>(cell % cellsX - boxX);
  }

  // A question whose window covers much of the map is cheaper answered by the whole list.
  bool Large(int ax0, int ay0, int ax1, int ay1) const {
    const int64_t w = ax1 - ax0 + 1, h = ay1 - ay0 + 1;
    return w * h * 2 > static_cast<int64_t>(list->Size());
  }

  void Mark(uint32_t serial, size_t& lo, size_t& hi) {
    const size_t word = serial / 64;
    marks[word] |= uint64_t{1} << (serial % 64);
    lo = std::min(lo, word);
    hi = std::max(hi, word);
  }

  // Every entity that `keep` (given its serial) keeps among those in the cells of the window x0..x1
  // by y0..y1, and the wide ones if asked, in list order.
  template <typename Keep>
  void Answer(double x0, double y0, double x1, double y1, bool withWide, Keep keep, std::vector<SVehicle*>& out) {
    const int ax0 = Axis(x0, cellsX), ax1 = Axis(x1, cellsX);
    const int ay0 = Axis(y0, cellsY), ay1 = Axis(y1, cellsY);
    if (Large(ax0, ay0, ax1, ay1)) {
      for (SVehicle* e : *list) out.push_back(e);
      return;
    }
    // Room for every serial the sources below can give, written without a check each.
    const size_t room = filed.size() + notes.size() + outside.size() + wide.size();
    if (few.size() < room) few.resize(room);
    uint32_t* const found = few.data();
    size_t count = 0;
    const uint32_t* const filedAt = filed.data();
    const uint8_t* const strayAt = stray.data();
    const int bx0 = std::max(ax0, boxX), bx1 = std::min(ax1, boxX + boxW - 1);
    const int by0 = std::max(ay0, boxY), by1 = std::min(ay1, boxY + boxH - 1);
    for (int cy = by0; cy <= by1 && bx0 <= bx1; ++cy) {
      const size_t row = static_cast<size_t>(cy - boxY) * static_cast<size_t>(boxW);
      const uint32_t from = start[row + static_cast<size_t>(bx0 - boxX)];
      const uint32_t to = start[row + static_cast<size_t>(bx1 - boxX) + 1];
      for (uint32_t i = from; i < to; ++i) {
        const uint32_t serial = filedAt[i];
        if (strayAt[serial] == 0 && keep(serial)) found[count++] = serial;
      }
      if (notesInRow[static_cast<size_t>(cy - boxY)] == 0) continue;
      for (int cx = bx0; cx <= bx1; ++cx) {
        const int cell = cy * cellsX + cx;
        for (int32_t n = firstNote[row + static_cast<size_t>(cx - boxX)]; n >= 0;
             n = notes[static_cast<size_t>(n)].next) {
          const uint32_t serial = notes[static_cast<size_t>(n)].serial;
          if (cellOf[serial] == cell && bySerial[serial] != nullptr && keep(serial)) found[count++] = serial;
        }
      }
    }
    for (const uint32_t serial : outside) {
      const int cell = cellOf[serial];
      const int cx = cell % cellsX, cy = cell / cellsX;
      if (bySerial[serial] != nullptr && !InBox(cell) && cx >= ax0 && cx <= ax1 && cy >= ay0 && cy <= ay1 &&
          keep(serial))
        found[count++] = serial;
    }
    if (withWide && !(wideX1 < x0 || wideX0 > x1 || wideY1 < y0 || wideY0 > y1))
      for (const uint32_t serial : wide)
        if (keep(serial)) found[count++] = serial;
    // Into list order: a few are sorted; many are marked in the bitmap and read back from it.
    uint32_t* const first = found;
    uint32_t* last = found + count;
    if (count <= kSortedByHand) {
      // Most questions find a handful: put in order on the spot.
      for (uint32_t* i = first + (first != last ? 1 : 0); i < last; ++i) {
        const uint32_t v = *i;
        uint32_t* j = i;
        for (; j > first && *(j - 1) > v; --j) *j = *(j - 1);
        *j = v;
      }
      uint32_t previous = 0;  // serials start at 1
      for (uint32_t* i = first; i < last; ++i) {
        if (*i == previous) continue;
        previous = *i;
        if (SVehicle* e = bySerial[*i]) out.push_back(e);
      }
      return;
    }
    if (count * 4 < marks.size()) {
      std::sort(first, last);
      last = std::unique(first, last);
      for (const uint32_t* i = first; i < last; ++i)
        if (SVehicle* e = bySerial[*i]) out.push_back(e);
      return;
    }
    size_t lo = marks.size(), hi = 0;
    for (const uint32_t* i = first; i < last; ++i) Mark(*i, lo, hi);
    for (size_t w = lo; w <= hi && w < marks.size(); ++w) {
      uint64_t bits = marks[w];
      marks[w] = 0;
      while (bits != 0) {
        if (SVehicle* e = bySerial[w * 64 + static_cast<size_t>(std::countr_zero(bits))]) out.push_back(e);
        bits &= bits - 1;
      }
    }
  }
};

EntityGrid::EntityGrid() : impl_(std::make_unique<Impl>()) {}
EntityGrid::~EntityGrid() = default;

void EntityGrid::Added(SVehicle& e) {
  Impl& g = *impl_;
  g.Number(e);
  if (!active_) return;
  e.GridCell = g.CellOf(e);
  g.MakeStray(e);
  g.Classify(e);
  if (g.idsBuilt) g.Index(e);
}

void EntityGrid::Removed(SVehicle& e) {
  Impl& g = *impl_;
  if (e.ListSerial < g.bySerial.size() && g.bySerial[e.ListSerial] == &e) g.bySerial[e.ListSerial] = nullptr;
  Forget(g.wide, static_cast<uint32_t>(e.ListSerial));
  if (active_ && g.idsBuilt) g.Unindex(e, e.Id);
  for (size_t d = 0; d < g.depth; ++d)
    for (SVehicle*& f : *g.answers[d])
      if (f == &e) f = nullptr;
}

void EntityGrid::Moved(SVehicle& e) {
  if (!active_) return;
  Impl& g = *impl_;
  const int cell = g.CellOf(e);
  const auto serial = static_cast<size_t>(e.ListSerial);
  g.posX[serial] = e.X;
  g.posY[serial] = e.Y;
  if (g.reach[serial] > g.wideAbove) g.Spread(static_cast<uint32_t>(serial));
  if (cell == e.GridCell) return;
  e.GridCell = cell;
  g.MakeStray(e);
}

void EntityGrid::IdChanged(SVehicle& e, int32_t oldId) {
  Impl& g = *impl_;
  if (!active_ || !g.idsBuilt || oldId == e.Id) return;
  g.Unindex(e, oldId);
  g.Index(e);
}

bool EntityGrid::Find(int32_t id, SVehicle*& found) const {
  if (!active_) return false;
  Impl& g = *impl_;
  if (!g.idsBuilt) {
    if (++g.finds <= kFindsBeforeTable) return false;
    g.ids.clear();
    for (SVehicle* e : *g.list) g.Index(*e);
    g.idsBuilt = true;
  }
  const auto it = g.ids.find(id);
  found = it != g.ids.end() ? it->second.first : nullptr;
  return true;
}

void EntityGrid::Activate(const List& list, int mapTilesX, int mapTilesY) {
  Impl& g = *impl_;
  g.list = &list;
  g.cellsX = std::max(1, static_cast<int>(std::ceil(mapTilesX * kMapTileSize / kCellSize)));
  g.cellsY = std::max(1, static_cast<int>(std::ceil(mapTilesY * kMapTileSize / kCellSize)));
  g.nextSerial = 0;
  // The filing writes every serial's entries from 1 on; serial 0 is nobody's.
  g.bySerial.resize(list.Size() + 1);
  g.bySerial[0] = nullptr;
  g.stray.resize(list.Size() + 1);
  g.cellOf.resize(list.Size() + 1);
  g.posX.resize(list.Size() + 1);
  g.posY.resize(list.Size() + 1);
  g.reach.resize(list.Size() + 1);
  g.marks.assign(list.Size() / 64 + 1, 0);
  g.wide.clear();
  g.smallReach = 0;
  g.idsBuilt = false;
  g.finds = 0;
  g.FileAll(list);
  active_ = true;
}

NearbyEntities::NearbyEntities(const EntityGrid& grid) : grid_(*grid.impl_) {
  EntityGrid::Impl& g = grid_;
  if (g.depth == g.answers.size()) g.answers.push_back(std::make_unique<std::vector<SVehicle*>>());
  found_ = g.answers[g.depth++].get();
  found_->clear();
}

NearbyEntities::~NearbyEntities() { --grid_.depth; }

void NearbyEntities::Within(double x, double y, double radius) {
  EntityGrid::Impl& g = grid_;
  const double rx = radius + Slack(x) + Slack(radius), ry = radius + Slack(y) + Slack(radius);
  const double r = std::max(rx, ry), r2 = r * r;
  // Farther than r from (x, y) fails the question's test, whose slack r has in hand.
  const float* const xs = g.posX.data();
  const float* const ys = g.posY.data();
  auto keep = [&](uint32_t s) {
    const double dx = xs[s] - x, dy = ys[s] - y;
    return !(dx * dx + dy * dy > r2);
  };
  g.Answer(x - rx, y - ry, x + rx, y + ry, false, keep, *found_);
}

void NearbyEntities::InCone(double x, double y, double radius, double ax, double ay, double bearing,
                            double halfAngle) {
  if (!(halfAngle < 90.0)) {
    Within(x, y, radius);
    return;
  }
  EntityGrid::Impl& g = grid_;
  const double rx = radius + Slack(x) + Slack(radius), ry = radius + Slack(y) + Slack(radius);
  const double r = std::max(rx, ry), r2 = r * r;
  // The cone's edges as unit directions (a heading h points along (sin h, -cos h)); a point lies in
  // the cone when it is clockwise of the left edge and anticlockwise of the right one, give or
  // take a margin for the rounding of positions on either side.
  // Both edges are the bearing's direction turned by the half angle either way.
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double sb = std::sin(bearing * kRadiansPerDegree), cb = std::cos(bearing * kRadiansPerDegree);
  // The targeting search widens its cone by whole degrees: those come from a table, made the same way.
  struct Turn {
    double s, c;
  };
  static const std::array<Turn, 91> kWhole = [] {
    std::array<Turn, 91> t{};
    for (size_t d = 0; d < t.size(); ++d)
      t[d] = {std::sin(static_cast<double>(d) * kRadiansPerDegree), std::cos(static_cast<double>(d) * kRadiansPerDegree)};
    return t;
  }();
  const bool whole = halfAngle >= 0 && halfAngle == std::floor(halfAngle);  // and below 90, from above
  const double sh = whole ? kWhole[static_cast<size_t>(halfAngle)].s : std::sin(halfAngle * kRadiansPerDegree);
  const double ch = whole ? kWhole[static_cast<size_t>(halfAngle)].c : std::cos(halfAngle * kRadiansPerDegree);
  const double lx = sb * ch - cb * sh, ly = -(cb * ch + sb * sh);
  const double qx = sb * ch + cb * sh, qy = -(cb * ch - sb * sh);
  const double margin = Slack(ax) + Slack(ay);
  const auto clockwiseOfLeft = [&](double px, double py) { return lx * (py - ay) - ly * (px - ax); };
  const auto anticlockwiseOfRight = [&](double px, double py) { return (px - ax) * qy - (py - ay) * qx; };
  const float* const xs = g.posX.data();
  const float* const ys = g.posY.data();
  auto keep = [&](uint32_t s) {
    const double px = xs[s], py = ys[s];
    const double dx = px - x, dy = py - y;
    return !(dx * dx + dy * dy > r2) && !(clockwiseOfLeft(px, py) < -margin) &&
           !(anticlockwiseOfRight(px, py) < -margin);
  };
  // The window: the disc's square, cut down to the box of the cone's sector (its apex, the ends of
  // its edges and the points of its arc that stick out furthest).
  const double reach = r + std::fabs(ax - x) + std::fabs(ay - y) + margin + 1;
  double wx0 = ax, wx1 = ax, wy0 = ay, wy1 = ay;
  // (dx, dy) is a direction as a unit vector.
  auto take = [&](double dx, double dy) {
    const double px = ax + reach * dx, py = ay + reach * dy;
    wx0 = std::min(wx0, px), wx1 = std::max(wx1, px), wy0 = std::min(wy0, py), wy1 = std::max(wy1, py);
  };
  take(lx, ly);
  take(qx, qy);
  // Up, right, down and left, round and round.
  constexpr double kAxisX[4] = {0, 1, 0, -1}, kAxisY[4] = {-1, 0, 1, 0};
  for (int k = -4; k <= 8; ++k)
    if (bearing - halfAngle < k * 90.0 && k * 90.0 < bearing + halfAngle) take(kAxisX[(k + 4) % 4], kAxisY[(k + 4) % 4]);
  wx0 = std::max(wx0 - margin - 1, x - rx), wx1 = std::min(wx1 + margin + 1, x + rx);
  wy0 = std::max(wy0 - margin - 1, y - ry), wy1 = std::min(wy1 + margin + 1, y + ry);
  if (!(wx0 <= wx1 && wy0 <= wy1)) {
    Within(x, y, radius);  // not numbers: the plain question knows what to do
    return;
  }
  g.Answer(wx0, wy0, wx1, wy1, false, keep, *found_);
}

void NearbyEntities::Reaching(double x0, double y0, double x1, double y1) {
  EntityGrid::Impl& g = grid_;
  const double sx0 = x0 - Slack(x0), sy0 = y0 - Slack(y0), sx1 = x1 + Slack(x1), sy1 = y1 + Slack(y1);
  // An entity whose own reach falls short of the rectangle fails the square pre-test everywhere in it.
  const float* const xs = g.posX.data();
  const float* const ys = g.posY.data();
  const int32_t* const reaches = g.reach.data();
  auto keep = [&](uint32_t s) {
    const double px = xs[s], py = ys[s], r = reaches[s];
    return !(px + r < sx0 || px - r > sx1 || py + r < sy0 || py - r > sy1);
  };
  const double r = g.smallReach;
  g.Answer(sx0 - r, sy0 - r, sx1 + r, sy1 + r, true, keep, *found_);
}

}  // namespace orbane
