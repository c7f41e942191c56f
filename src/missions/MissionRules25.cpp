// The two trucks of Becherovka led through the fog by beacons to the depot in the south-east.
#include <cstdint>

#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace ef = entity_flag;

// The beacons steer entities 1 and 2 (the equipment code knows them by these Ids); the second
// truck keeps the first one's pace through its speed link.
constexpr int32_t kLeadingTruck = 1;
constexpr int32_t kSecondTruck = 2;
constexpr int32_t kTrucks[] = {kLeadingTruck, kSecondTruck};
constexpr uint32_t kFrozen = 486594;
// Each truck is worth less than -65 and at least -128: one lost leaves the score at -130 or above,
// both take it below.
constexpr int32_t kOneTruckLost = -130;
constexpr float kDepotLeft = 14936, kDepotRight = 15592, kDepotTop = 14784, kDepotBottom = 15192;
constexpr uint8_t kEngineRunning = 7, kEngineIdling = 2;

constexpr FogTerm kPlainFog[] = {{4, 14, 360}, {3, 36, 360}, {4, 6, 180}};

bool InDepot(const SVehicle* truck) {
  return truck != nullptr && truck->X > kDepotLeft && truck->X < kDepotRight && truck->Y > kDepotTop &&
         truck->Y < kDepotBottom;
}

}  // namespace

void Mission25Rules(Game& g) {
  MissionBookkeeping& m = g.mission;

  if (m.MissionTime >= kFrozen) {
    Say(g, "Viror, I have bad news for you: the Becherovka has frozen...|Mám pro vás špatné zprávy, Ravav: Becherovka "
           "zmrzla...",
        1);
    Lose(g);
  }

  // On the ground the pilot cannot lead: the trucks halt where they are until the next beacon.
  if (g.player.PlayerLanded) {
    for (int32_t id : kTrucks) {
      SVehicle* truck = FindEntity(g.world, id);
      if (truck == nullptr) continue;
      truck->Checkpoints.assign(1, TPoint{kRouteStop, kRouteStop});
      truck->CheckpointIndex = 0;
      truck->DestX = kRouteStop;
      truck->DestY = kRouteStop;
    }
  }

  if (m.MissionScore < 0) {
    if (m.MissionScore >= kOneTruckLost) {
      Say(g, "Oh no! You've lost one of the trucks!|Ale ne! Ztratil jste jeden tahač!", 2);
    } else {
      Say(g, "Oh no! You've lost both of the trucks!|Ale ne! Ztratil jste oba tahače!", 2);
    }
    Lose(g);
  }

  SVehicle* leading = FindEntity(g.world, kLeadingTruck);
  SVehicle* second = FindEntity(g.world, kSecondTruck);
  if (InDepot(leading) && InDepot(second)) {
    leading->Flags |= ef::kInactive;
    second->Flags |= ef::kInactive;
    Say(g, "Yippie! You've made it, Viror! Becherovka has arrived!|Jupí! Vy jste to zvládl, Ravav! Becherovka "
           "přijela!",
        2);
    GrantAward(g, 22);
    Win(g);
  }

  if (leading != nullptr) leading->EngineSound = leading->CruiseSpeed != 0 ? kEngineRunning : kEngineIdling;
  if (second != nullptr) {
    const SVehicle* pace = FindEntity(g.world, second->SpeedLinkId);
    second->EngineSound = pace != nullptr && pace->CruiseSpeed == 0 ? kEngineIdling : kEngineRunning;
  }

  FogWave(g, 12, kPlainFog);
}

}  // namespace orbane
