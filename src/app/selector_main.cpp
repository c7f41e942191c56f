/*
 * Starts the selector program, passing arguments and exit status straight through.
 */
#include "launcher/SelectorMain.h"

int main(int argc, char** argv) { return orbane::RunSelectorMain(argc, argv); }
