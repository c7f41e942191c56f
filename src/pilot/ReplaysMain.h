#pragma once

namespace orbane::pilot {

// orbane-replays [--root GAME_DIR] [--out DIR] [MISSION...]: records the test pilot's win of each
// mission named (default: every mission with a plan) as DIR/mission<N>.txt. Returns the exit code.
int RunReplaysMain(int argc, char** argv);

}  // namespace orbane::pilot
