/*
 * Program entry that parses the command line, answers help and version, then runs the headless or
 * windowed game. Any exception that escapes becomes a message, a fatal-error report and exit code
 * 1.
 */
#include "shell/Main.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/Errors.h"
#include "shell/FrameLoop.h"
#include "shell/Options.h"
#include "shell/StateDump.h"

namespace orbane {

int RunGameMain(int argc, char** argv) {
  GameOptions options;
  std::string error;
  if (!ParseGameOptions(argc, argv, options, error)) {
    std::cerr << "orbane: " << error << "\n";
    // Exit code 2 marks options that could not be parsed; 1 is kept for a run that failed.
    return 2;
  }
  if (options.help) {
    std::cout << kGameUsage;
    return 0;
  }
  if (options.version) {
    std::cout << kGameVersion << "\n";
    return 0;
  }
  try {
    return options.headless ? RunHeadless(options) : RunWindowed(options);
  } catch (const std::exception& e) {
    std::cerr << "orbane: " << e.what() << "\n";
    ReportFatalError(e.what(), options);
    return 1;
  }
}

}  // namespace orbane
