/*
 * Starts the data build tool and returns its main routine's result.
 */
#include "databuild/DataBuild.h"

int main(int argc, char** argv) { return orbane::RunDataBuildMain(argc, argv); }
