#include "shell/Main.h"

// The session bus library that SDL's video start-up loads keeps one buffer until exit; the leak
// checker of sanitizer builds is told to leave it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) { return orbane::RunGameMain(argc, argv); }
