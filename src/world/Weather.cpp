#include "world/Weather.h"

namespace orbane {

// Placeholder until the weather lands.
void WeatherPass(Game&) {}

}  // namespace orbane
