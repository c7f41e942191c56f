#include "entities/EntityPass.h"

#include "audio/SoundSources.h"

namespace orbane {

// Placeholders until the entity pass lands.
float AngleDifference(float a, float b) {
  float d = a - b;
  if (d < -180) return d + 360;
  if (d > 180) return d - 360;
  return d;
}
void UpdateMissionCheckpoints(Game&) {}
// Until the entities move, their engines are heard from wherever they stand.
void UpdateEntities(Game& g) { UpdateLoopedSources(g); }
int AvoidObstacles(Game&, SVehicle&) { return 0; }
void DestroyEntity(Game&, SVehicle&, DestroyVariant) {}
void MakeWreck(Game&, SVehicle&) {}

}  // namespace orbane
