// Where the build put the game, and where the checkout keeps its sources: the tests, the benchmarks
// and the replay tool find the data through these. They are read from one small object file so that
// the absolute paths of one checkout do not end up in the compile line of every test source, which
// would keep a second clone from sharing the compiler cache.
#pragma once

namespace orbane::buildpaths {

const char* GameDir();      // the playable tree the build writes (build/game)
const char* GameProgram();  // the game program inside it
const char* ContentDir();   // content/ of the checkout
const char* FuzzCorpus();   // fuzz/corpus/ of the checkout
const char* ReplayDir();    // tests/replays/ of the checkout

}  // namespace orbane::buildpaths

#define ORBANE_GAME_DIR (::orbane::buildpaths::GameDir())
#define ORBANE_GAME_EXE (::orbane::buildpaths::GameProgram())
#define ORBANE_CONTENT_DIR (::orbane::buildpaths::ContentDir())
#define ORBANE_FUZZ_CORPUS (::orbane::buildpaths::FuzzCorpus())
#define ORBANE_REPLAY_DIR (::orbane::buildpaths::ReplayDir())
