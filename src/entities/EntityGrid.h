#pragma once
// A uniform grid over the map that files the mission's entities by position, so that a walk that
// pairs an entity (or a shot, or a point) with the others need look only at those near enough to
// matter. It hands them out in the entity list's own order, so such a walk meets the same entities
// in the same order as a walk of the whole list that skipped the far ones, and every outcome that
// depends on the order (the first hit, the best target, the highest roof) stays the same.
//
// The list operations keep its membership whole: every entity added is filed, every one removed is
// forgotten, also in the middle of a walk. Positions are another matter: anything may move an
// entity between frames (mission rules, cheats, the helicopter nudging it), so the grid answers
// only while it is active, from Activate, which files every entity under its current position,
// to Deactivate. In between, whatever moves an entity calls Moved, and whatever changes its Id
// calls IdChanged: the grid also finds entities by Id. Its questions are in NearbyEntities.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "entities/OwningList.h"
#include "entities/Records.h"

namespace orbane {

class EntityGrid {
 public:
  using List = OwningList<SVehicle, &SVehicle::Prev, &SVehicle::Next>;

  EntityGrid();
  ~EntityGrid();
  EntityGrid(const EntityGrid&) = delete;
  EntityGrid& operator=(const EntityGrid&) = delete;

  // Called by the list operations: e has just been appended to the list / is about to leave it.
  void Added(SVehicle& e);
  void Removed(SVehicle& e);
  // e's X or Y has changed. Does nothing while the grid is not active.
  void Moved(SVehicle& e);
  // e's Id has changed from oldId.
  void IdChanged(SVehicle& e, int32_t oldId);
  // True when it answers, with `found` the first entity in list order whose Id is id (null for
  // none); false when the caller has to walk the list (not active, or too few questions so far to
  // be worth a table).
  bool Find(int32_t id, SVehicle*& found) const;

  // Files every entity of `list` under its current position on a map of the given size in tiles
  // and starts answering.
  void Activate(const List& list, int mapTilesX, int mapTilesY);
  void Deactivate() { active_ = false; }
  bool Active() const { return active_; }

  struct Impl;

 private:
  friend class NearbyEntities;
  std::unique_ptr<Impl> impl_;
  bool active_ = false;
};

}  // namespace orbane
