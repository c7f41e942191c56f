#include "world/Equipment.h"

namespace orbane {

// Placeholders until the equipment lands.
void PlayerEquipmentStep(Game&) {}
void UpdatePivots(Game&) {}

}  // namespace orbane
