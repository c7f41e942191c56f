#include "databuild/DataBuild.h"

#include <cstring>
#include <iostream>
#include <string>

#include "databuild/SoundSynth.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

void BuildGameData(const fs::path& content, const fs::path& out) {
  for (const char* dir : {"DATA", "GRAPHICS", "MISSIONS", "MUSIC"}) fs::create_directories(out / dir);
  (void)content;
  BuildSounds(out);
}

int RunDataBuildMain(int argc, char** argv) {
  fs::path content, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::cerr << "usage: orbane-databuild --content DIR --out DIR\n";
      return 2;
    }
  }
  if (content.empty() || out.empty()) {
    std::cerr << "usage: orbane-databuild --content DIR --out DIR\n";
    return 2;
  }
  try {
    BuildGameData(content, out);
  } catch (const std::exception& e) {
    std::cerr << "orbane-databuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace orbane
