#pragma once
// The game's state as one JSON object, keyed by the game's own names: what the headless runner
// writes for tests and acceptance checks.
#include <nlohmann/json.hpp>

#include "shell/Game.h"

namespace orbane {

nlohmann::json DumpState(const Game& game);

}  // namespace orbane
