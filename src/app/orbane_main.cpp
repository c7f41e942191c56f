#include "shell/Main.h"

int main(int argc, char** argv) { return orbane::RunGameMain(argc, argv); }
