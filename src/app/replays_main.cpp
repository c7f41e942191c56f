/*
 * Starts the replays tool; RunReplaysMain supplies the exit status.
 */
#include "pilot/ReplaysMain.h"

int main(int argc, char** argv) { return orbane::pilot::RunReplaysMain(argc, argv); }
