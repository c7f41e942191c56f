#include "entities/EntityGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "entities/NearbyEntities.h"

namespace orbane {

namespace {

// A cell is much smaller than the usual sight ranges and about the size of a large hit box reach.
constexpr double kCellSize = 256.0;
constexpr double kMapTileSize = 400.0;
// Entities whose hit box reaches farther are asked about by every hit box question instead of
// widening the search of all of them (a few large buildings would otherwise make every question
// look at a large part of the map).
constexpr int kWideReach = 1024;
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
// them back in list order without sorting.
struct EntityGrid::Impl {
  const EntityGrid::List* list = nullptr;
  uint64_t nextSerial = 0;
  int cellsX = 0, cellsY = 0;
  std::vector<std::vector<uint32_t>> cells;  // serials, in no particular order
  std::vector<SVehicle*> bySerial;            // null for serials no longer in the list
  std::vector<uint64_t> marks;                // one bit per serial, all clear between questions
  std::vector<SVehicle*> wide;
  int smallReach = 0;  // the largest reach of the others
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

  void File(SVehicle& e, int cell) {
    cells[static_cast<size_t>(cell)].push_back(static_cast<uint32_t>(e.ListSerial));
    e.GridCell = cell;
  }
  void Unfile(SVehicle& e) {
    if (e.GridCell < 0) return;
    Forget(cells[static_cast<size_t>(e.GridCell)], static_cast<uint32_t>(e.ListSerial));
    e.GridCell = -1;
  }

  void Number(SVehicle& e) {
    e.ListSerial = ++nextSerial;
    if (bySerial.size() <= nextSerial) bySerial.resize(nextSerial + 1, nullptr);
    bySerial[nextSerial] = &e;
    if (marks.size() * 64 <= nextSerial) marks.resize(nextSerial / 64 + 1, 0);
  }

  void Classify(SVehicle& e) {
    const int reach = Reach(e);
    if (reach > kWideReach)
      wide.push_back(&e);
    else
      smallReach = std::max(smallReach, reach);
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

  // A question whose window covers much of the map is cheaper answered by the whole list.
  bool Large(double x0, double y0, double x1, double y1) const {
    const int64_t w = Axis(x1, cellsX) - Axis(x0, cellsX) + 1;
    const int64_t h = Axis(y1, cellsY) - Axis(y0, cellsY) + 1;
    return w * h * 2 > static_cast<int64_t>(list->Size());
  }

  void Mark(uint64_t serial, size_t& lo, size_t& hi) {
    const size_t word = static_cast<size_t>(serial / 64);
    marks[word] |= uint64_t{1} << (serial % 64);
    lo = std::min(lo, word);
    hi = std::max(hi, word);
  }

  void Answer(double x0, double y0, double x1, double y1, bool withWide, std::vector<SVehicle*>& out) {
    if (Large(x0, y0, x1, y1)) {
      for (SVehicle* e : *list) out.push_back(e);
      return;
    }
    size_t lo = marks.size(), hi = 0;
    const int ax0 = Axis(x0, cellsX), ax1 = Axis(x1, cellsX);
    const int ay0 = Axis(y0, cellsY), ay1 = Axis(y1, cellsY);
    for (int cy = ay0; cy <= ay1; ++cy) {
      const std::vector<uint32_t>* row = &cells[static_cast<size_t>(cy) * static_cast<size_t>(cellsX)];
      for (int cx = ax0; cx <= ax1; ++cx)
        for (const uint32_t serial : row[cx]) Mark(serial, lo, hi);
    }
    if (withWide)
      for (const SVehicle* e : wide) Mark(e->ListSerial, lo, hi);
    for (size_t w = lo; w <= hi && w < marks.size(); ++w) {
      uint64_t bits = marks[w];
      marks[w] = 0;
      while (bits != 0) {
        out.push_back(bySerial[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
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
  e.GridCell = -1;
  if (g.cellsX == 0) return;  // filed by the first Activate
  g.File(e, g.CellOf(e));
  if (!active_) return;
  g.Classify(e);
  if (g.idsBuilt) g.Index(e);
}

void EntityGrid::Removed(SVehicle& e) {
  Impl& g = *impl_;
  g.Unfile(e);
  if (e.ListSerial < g.bySerial.size()) g.bySerial[e.ListSerial] = nullptr;
  Forget(g.wide, &e);
  if (active_ && g.idsBuilt) g.Unindex(e, e.Id);
  for (size_t d = 0; d < g.depth; ++d)
    for (SVehicle*& f : *g.answers[d])
      if (f == &e) f = nullptr;
}

void EntityGrid::Moved(SVehicle& e) {
  if (!active_) return;
  Impl& g = *impl_;
  const int cell = g.CellOf(e);
  if (cell == e.GridCell) return;
  g.Unfile(e);
  g.File(e, cell);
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
  const int cx = std::max(1, static_cast<int>(std::ceil(mapTilesX * kMapTileSize / kCellSize)));
  const int cy = std::max(1, static_cast<int>(std::ceil(mapTilesY * kMapTileSize / kCellSize)));
  if (cx != g.cellsX || cy != g.cellsY) {
    g.cellsX = cx;
    g.cellsY = cy;
    g.cells.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), {});
  } else {
    // The cells hold serials, which are numbered afresh: empty the ones in use.
    for (SVehicle* e : list)
      if (e->GridCell >= 0) g.cells[static_cast<size_t>(e->GridCell)].clear();
  }
  g.nextSerial = 0;
  g.bySerial.assign(list.Size() + 1, nullptr);
  g.marks.assign(list.Size() / 64 + 1, 0);
  g.wide.clear();
  g.smallReach = 0;
  g.idsBuilt = false;
  g.finds = 0;
  for (SVehicle* e : list) {
    g.Number(*e);
    g.File(*e, g.CellOf(*e));
    g.Classify(*e);
  }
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
  const double rx = radius + Slack(x) + Slack(radius), ry = radius + Slack(y) + Slack(radius);
  grid_.Answer(x - rx, y - ry, x + rx, y + ry, false, *found_);
}

void NearbyEntities::Reaching(double x0, double y0, double x1, double y1) {
  const double r = grid_.smallReach;
  grid_.Answer(x0 - r - Slack(x0), y0 - r - Slack(y0), x1 + r + Slack(x1), y1 + r + Slack(y1), true, *found_);
}

}  // namespace orbane
