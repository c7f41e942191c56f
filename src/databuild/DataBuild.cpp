#include "databuild/DataBuild.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "databuild/Fonts.h"
#include "databuild/Icons.h"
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

namespace {

// The files under dir with their times of last change, to tell what a group wrote.
std::map<fs::path, fs::file_time_type> FileTimes(const fs::path& dir) {
  std::map<fs::path, fs::file_time_type> times;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (it->is_regular_file(fe)) times[it->path()] = it->last_write_time(fe);
  }
  return times;
}

}  // namespace

void BuildGameData(const fs::path& content, const fs::path& out, bool progress) {
  for (const char* dir : {"DATA", "GRAPHICS", "MISSIONS", "MUSIC"}) fs::create_directories(out / dir);
  const std::vector<std::pair<const char*, std::function<void()>>> groups = {
      {"texts", [&] { BuildTextData(content, out); }},
      {"pilots and controls", [&] { BuildPlayerFiles(content, out); }},
      {"rewards", [&] { BuildRewardData(out); }},
      {"fonts", [&] { BuildGameFonts(out); }},
      {"interface pictures", [&] { BuildInterfaceArt(out); }},
      {"vehicle pictures", [&] { BuildVehicleArt(content, out); }},
      {"sounds", [&] { BuildSounds(out); }},
      {"launcher", [&] { BuildLauncherData(content, out); }},
      {"terrain", [&] { BuildTerrainSets(content, out); }},
      {"missions", [&] { BuildMissions(content, out); }},
      {"mission texts", [&] { BuildMissionTexts(content, out); }},
      {"music", [&] { BuildMusic(out); }},
      {"desktop icons", [&] { BuildIcons(out); }},
  };
  std::map<fs::path, fs::file_time_type> before;
  if (progress) before = FileTimes(out);
  size_t index = 0;
  for (const auto& [name, build] : groups) {
    ++index;
    if (progress) std::cout << "[" << index << "/" << groups.size() << "] " << name << "..." << std::flush;
    build();
    if (!progress) continue;
    // A group counts the files it wrote: new ones and those whose time changed.
    std::map<fs::path, fs::file_time_type> after = FileTimes(out);
    size_t written = 0;
    for (const auto& [file, time] : after) {
      const auto old = before.find(file);
      if (old == before.end() || old->second != time) ++written;
    }
    std::cout << " " << written << (written == 1 ? " file\n" : " files\n") << std::flush;
    before = std::move(after);
  }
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
    // Progress is for a person watching a terminal; logs and build tools get only errors.
    if (!content.empty() && !out.empty()) BuildGameData(content, out, isatty(fileno(stdout)) == 1);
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
