#include "missions/MissionScript.h"

namespace orbane {

// Placeholders until the mission rules land.
void ResetMissionScript(Game&) {}
void MissionFrame(Game&) {}

}  // namespace orbane
