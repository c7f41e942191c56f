#include "databuild/DataBuild.h"

#include <cstring>
#include <iostream>
#include <string>

#include "databuild/Fonts.h"
#include "databuild/InterfaceArt.h"
#include "databuild/LauncherData.h"
#include "databuild/MissionCompiler.h"
#include "databuild/MissionTexts.h"
#include "databuild/MusicComposer.h"
#include "databuild/PlayerFiles.h"
#include "databuild/RewardData.h"
#include "databuild/SoundSynth.h"
#include "databuild/TerrainSets.h"
#include "databuild/TextData.h"
#include "databuild/VehicleArt.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

void BuildGameData(const fs::path& content, const fs::path& out) {
  for (const char* dir : {"DATA", "GRAPHICS", "MISSIONS", "MUSIC"}) fs::create_directories(out / dir);
  BuildTextData(content, out);
  BuildPlayerFiles(content, out);
  BuildRewardData(out);
  BuildGameFonts(out);
  BuildInterfaceArt(out);
  BuildVehicleArt(content, out);
  BuildSounds(out);
  BuildLauncherData(content, out);
  BuildTerrainSets(content, out);
  BuildMissions(content, out);
  BuildMissionTexts(content, out);
  BuildMusic(out);
}

namespace {

constexpr const char* kUsage = "usage: orbane-databuild --content DIR --out DIR [--preview DIR]\n";

}  // namespace

int RunDataBuildMain(int argc, char** argv) {
  fs::path content, out, preview;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if ((content.empty() || out.empty()) && preview.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (!content.empty() && !out.empty()) BuildGameData(content, out);
    // Previews are PNG files of every drawn picture and a sheet per font, for looking at the art.
    if (!preview.empty()) {
      fs::create_directories(preview);
      WriteInterfaceArtPreviews(preview);
      WriteFontPreviews(preview);
      WriteVehicleArtPreviews(preview / "vehicles");
    }
  } catch (const std::exception& e) {
    std::cerr << "orbane-databuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace orbane
