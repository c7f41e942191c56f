#pragma once
// Questions to the spatial index of the entities, for the walks that pair entities with each other
// or with shots.
#include <cstdint>
#include <vector>

#include "entities/EntityGrid.h"

namespace orbane {

// Keeps the grid active for one pass over the world, when the index is switched on. Passes that
// follow each other with nothing in between may share one: an ActiveGrid made while another keeps
// the grid up leaves it to that one.
class ActiveGrid {
 public:
  ActiveGrid(EntityGrid& grid, const EntityGrid::List& list, int mapTilesX, int mapTilesY, bool on) : grid_(grid) {
    if (on && grid.Active()) {
      owner_ = false;
      return;
    }
    if (on)
      grid.Activate(list, mapTilesX, mapTilesY);
    else
      grid.Deactivate();
  }
  ~ActiveGrid() {
    if (owner_) grid_.Deactivate();
  }
  ActiveGrid(const ActiveGrid&) = delete;
  ActiveGrid& operator=(const ActiveGrid&) = delete;

 private:
  EntityGrid& grid_;
  bool owner_ = true;
};

// The candidates of one question to an active grid, in list order. Entities removed while it
// lives are skipped. Questions may be nested (a walk whose step makes an explosion asks for the
// roof under it). Ask, then walk the answer:
//   NearbyEntities near(grid);
//   near.Within(x, y, r);
//   for (SVehicle* o : near) ...
class NearbyEntities {
 public:
  explicit NearbyEntities(const EntityGrid& grid);
  ~NearbyEntities();
  NearbyEntities(const NearbyEntities&) = delete;
  NearbyEntities& operator=(const NearbyEntities&) = delete;

  // Every entity whose position lies within `radius` of (x, y) on both axes, and perhaps others:
  // for a test that fails for every entity farther away.
  void Within(double x, double y, double radius);
  // Every entity whose own hit box reach (the sum of its four extents, the square pre-test of
  // every hit box test) may take in a point of the rectangle x0..x1 by y0..y1, and perhaps others.
  void Reaching(double x0, double y0, double x1, double y1);
  // Every entity whose position lies within `radius` of (x, y) (as Within) and, seen from the
  // apex (ax, ay), in the cone of directions within `halfAngle` degrees of `bearing` (degrees
  // clockwise from up), and perhaps others: for a search that only wants what lies ahead. A cone
  // of 90 degrees or more either side asks as Within does.
  void InCone(double x, double y, double radius, double ax, double ay, double bearing, double halfAngle);

  class Iterator {
   public:
    Iterator(SVehicle* const* p, SVehicle* const* end) : p_(p), end_(end) { Skip(); }
    SVehicle* operator*() const { return *p_; }
    Iterator& operator++() {
      ++p_;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return p_ != o.p_; }

   private:
    void Skip() {
      while (p_ != end_ && *p_ == nullptr) ++p_;
    }
    SVehicle* const* p_;
    SVehicle* const* end_;
  };
  Iterator begin() const { return Iterator(found_->data(), found_->data() + found_->size()); }
  Iterator end() const { return Iterator(found_->data() + found_->size(), found_->data() + found_->size()); }

 private:
  EntityGrid::Impl& grid_;
  std::vector<SVehicle*>* found_;
};

}  // namespace orbane
