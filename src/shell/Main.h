#pragma once

namespace orbane {

// The game's program entry: parses the options, builds the platform (window or headless) and runs
// the game until it ends. Returns the process exit code.
int RunGameMain(int argc, char** argv);

}  // namespace orbane
