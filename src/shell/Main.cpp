#include "shell/Main.h"

#include <iostream>

namespace orbane {

int RunGameMain(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::cerr << "orbane: not ready yet\n";
  return 1;
}

}  // namespace orbane
