#include "pilot/BuildPaths.h"

// The build defines the ORBANE_BUILT_* paths for this file alone.
namespace orbane::buildpaths {

const char* GameDir() { return ORBANE_BUILT_GAME_DIR; }
const char* GameProgram() { return ORBANE_BUILT_GAME_EXE; }
const char* ContentDir() { return ORBANE_BUILT_CONTENT_DIR; }
const char* FuzzCorpus() { return ORBANE_BUILT_FUZZ_CORPUS; }
const char* ReplayDir() { return ORBANE_BUILT_REPLAY_DIR; }

}  // namespace orbane::buildpaths
