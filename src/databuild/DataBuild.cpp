#include "databuild/DataBuild.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "databuild/BuildManifest.h"
#include "databuild/BuildPool.h"
#include "databuild/ContentHash.h"
#include "databuild/DataFiles.h"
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

// The folders every tree has, whatever the groups write.
constexpr const char* kTopFolders[] = {"DATA", "GRAPHICS", "MISSIONS", "MUSIC"};

struct OutputGroup {
  std::string name;
  // What the group reads besides the builder itself: files and folders; a folder counts whole,
  // except the folders under it listed in excluded.
  std::vector<fs::path> inputs;
  std::vector<fs::path> excluded;
  // Groups whose files this one reads; they are built before it.
  std::vector<std::string> after;
  std::function<void()> build;
};

// Workers take them in this order: the slowest first, so that the small ones fill in around them
// (a group's pieces also go to idle workers). A group's inputs must name everything its build
// reads: a source left out would let an edit go unnoticed.
std::vector<OutputGroup> OutputGroups(const fs::path& content, const fs::path& out) {
  const fs::path fonts = DejaVuDirectory();
  const fs::path missions = content / "missions";
  return {
      {"terrain", {content / "terrain"}, {}, {}, [=] { BuildTerrainSets(content, out); }},
      {"vehicle pictures", {}, {}, {}, [=] { BuildVehicleArt(content, out); }},
      {"interface pictures", {fonts}, {}, {}, [=] { BuildInterfaceArt(out); }},
      {"sounds", {}, {}, {}, [=] { BuildSounds(out); }},
      {"music", {}, {}, {}, [=] { BuildMusic(out); }},
      {"fonts", {fonts}, {}, {}, [=] { BuildGameFonts(out); }},
      {"launcher",
       {content / "launcher", ReadmeBesideContent(content), fonts},
       {},
       {},
       [=] { BuildLauncherData(content, out); }},
      {"desktop icons", {fonts}, {}, {}, [=] { BuildIcons(out); }},
      {"texts", {content / "text", content / "radio"}, {}, {}, [=] { BuildTextData(content, out); }},
      {"pilots and controls", {content / "data" / "Pilots.txt"}, {}, {}, [=] { BuildPlayerFiles(content, out); }},
      // The encyclopedia pages are made from the sources the texts group converts.
      {"rewards", {content / "text" / "EData"}, {}, {"texts"}, [=] { BuildRewardData(out); }},
      // The pads a mission needs are checked on the tiles the terrain group wrote.
      {"missions",
       {missions, content / "terrain"},
       {missions / "texts"},
       {"terrain"},
       [=] { BuildMissions(content, out); }},
      // Objectives files are refused for missions whose sources carry objectives: it reads those too.
      {"mission texts", {missions}, {}, {}, [=] { BuildMissionTexts(content, out); }},
  };
}

struct GroupRun {
  const OutputGroup* group = nullptr;
  fs::path manifestFile;  // empty: not kept
  std::string key;
  std::optional<GroupManifest> old;
  bool upToDate = false;
  GroupManifest now;  // what the group holds after this build
  size_t written = 0;
  std::exception_ptr error;
};

fs::path TreeRoot(const fs::path& out) {
  fs::path root = fs::absolute(out).lexically_normal();
  if (root.filename().empty()) root = root.parent_path();
  return root;
}

std::string InTree(const fs::path& root, const fs::path& p) {
  const fs::path rel = fs::absolute(p).lexically_normal().lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") throw GameError(p.string() + " is outside the data tree " + root.string());
  return rel.generic_string();
}

std::vector<std::string> Formerly(const std::optional<GroupManifest>& m) {
  std::vector<std::string> paths;
  if (!m) return paths;
  for (const ManifestFile& f : m->files) paths.push_back(f.path);
  paths.insert(paths.end(), m->formerly.begin(), m->formerly.end());
  return paths;
}

std::string ManifestName(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '-';
  return name + ".manifest";
}

// On a worker: builds the group and records what it holds now. A group that fails keeps what it
// wrote and what it held before listed as formerly, so a later finished build can clear them away.
void RunGroup(GroupRun& run, const fs::path& root) {
  std::set<std::string> formerly;
  for (const std::string& f : Formerly(run.old)) formerly.insert(f);
  run.now = GroupManifest{};
  run.now.tree = root.string();
  OutputLog log;
  try {
    if (!run.manifestFile.empty()) {
      run.now.formerly.assign(formerly.begin(), formerly.end());
      WriteManifest(run.manifestFile, run.now);
    }
    {
      const RecordOutputsTo record(&log);
      run.group->build();
    }
    std::set<std::string> files, dirs;
    for (const fs::path& f : log.Files()) files.insert(InTree(root, f));
    for (const fs::path& d : log.Directories()) dirs.insert(InTree(root, d));
    run.written = files.size();
    run.now.key = run.key;
    for (const std::string& f : files) {
      const std::optional<ManifestFile> stat = StatTreeFile(root, f);
      if (!stat) throw GameError((root / f).string() + " vanished while the data tree was built");
      run.now.files.push_back(*stat);
      formerly.erase(f);
    }
    run.now.dirs.assign(dirs.begin(), dirs.end());
    run.now.formerly.assign(formerly.begin(), formerly.end());
    if (!run.manifestFile.empty()) WriteManifest(run.manifestFile, run.now);
  } catch (...) {
    run.error = std::current_exception();
    if (run.manifestFile.empty()) return;
    GroupManifest dirty;
    dirty.tree = root.string();
    for (const fs::path& f : log.Files()) {
      try {
        formerly.insert(InTree(root, f));
      } catch (const GameError&) {
      }
    }
    dirty.formerly.assign(formerly.begin(), formerly.end());
    try {
      WriteManifest(run.manifestFile, dirty);
    } catch (const GameError&) {
      // The manifest written before the build already says the group is unfinished.
    }
  }
}

void PrintProgress(size_t index, size_t count, const GroupRun& run) {
  std::cout << "[" << index << "/" << count << "] " << run.group->name << "... ";
  if (run.upToDate) {
    std::cout << "up to date (" << run.now.files.size() << (run.now.files.size() == 1 ? " file)\n" : " files)\n");
  } else {
    std::cout << run.written << (run.written == 1 ? " file\n" : " files\n");
  }
  std::cout << std::flush;
}

// Every file belongs to one group: two writing the same file would race.
std::map<std::string, const GroupRun*> Owners(const std::vector<GroupRun>& runs) {
  std::map<std::string, const GroupRun*> owner;
  for (const GroupRun& run : runs)
    for (const ManifestFile& f : run.now.files) {
      const auto [it, added] = owner.emplace(f.path, &run);
      if (!added)
        throw GameError(f.path + " is written by both the " + it->second->group->name + " and the " +
                        run.group->name + " groups");
    }
  return owner;
}

// Removes the files no group writes any more, and the folders that leaves empty.
void SweepFormerFiles(std::vector<GroupRun>& runs, const fs::path& root) {
  const std::map<std::string, const GroupRun*> owner = Owners(runs);
  std::set<fs::path> kept;
  for (const char* top : kTopFolders) kept.insert(root / top);
  for (const GroupRun& run : runs)
    for (const std::string& d : run.now.dirs) kept.insert(root / d);
  for (GroupRun& run : runs) {
    if (run.now.formerly.empty()) continue;
    for (const std::string& f : run.now.formerly) {
      if (owner.count(f)) continue;
      std::error_code ec;
      fs::remove(root / f, ec);
      for (fs::path dir = (root / f).parent_path(); dir != root && !kept.count(dir); dir = dir.parent_path()) {
        std::error_code de;
        if (!fs::is_empty(dir, de) || de || !fs::remove(dir, de)) break;
      }
    }
    run.now.formerly.clear();
    if (!run.manifestFile.empty()) WriteManifest(run.manifestFile, run.now);
  }
}

}  // namespace

std::vector<std::string> BuildGameData(const fs::path& content, const fs::path& out, const DataBuildOptions& options) {
  for (const char* dir : kTopFolders) fs::create_directories(out / dir);
  const fs::path root = TreeRoot(out);
  const std::vector<OutputGroup> groups = OutputGroups(content, out);
  std::vector<GroupRun> runs(groups.size());
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < groups.size(); ++i) {
    runs[i].group = &groups[i];
    byName[groups[i].name] = i;
  }

  if (!options.manifests.empty()) {
    fs::create_directories(options.manifests);
    const std::string identity =
        options.builderIdentity.empty() ? RunningProgramIdentity() : options.builderIdentity;
    std::map<std::string, std::string> hashes;  // inputs shared by several groups are read once
    for (GroupRun& run : runs) {
      const OutputGroup& g = *run.group;
      ContentHasher key;
      key.AddField(identity);
      key.AddField(g.name);
      for (const fs::path& input : g.inputs) {
        std::vector<fs::path> excluded;
        std::string id = input.lexically_normal().string();
        for (const fs::path& x : g.excluded) {
          excluded.push_back(x.lexically_normal());
          id += "\n" + excluded.back().string();
        }
        auto it = hashes.find(id);
        if (it == hashes.end()) it = hashes.emplace(id, HashInput(input.lexically_normal(), excluded)).first;
        key.AddField(it->second);
      }
      run.key = key.Hex();
      run.manifestFile = options.manifests / ManifestName(g.name);
      run.old = ReadManifest(run.manifestFile);
      // Manifests of another tree say nothing about this one, not even which files to clear away.
      if (run.old && run.old->tree != root.string()) run.old.reset();
      run.upToDate = run.old && !run.old->key.empty() && run.old->key == run.key &&
                     OutputsIntact(*run.old, root);
      if (run.upToDate) run.now = *run.old;
    }
  }

  std::vector<bool> done(runs.size()), started(runs.size());
  size_t reported = 0;
  auto report = [&](size_t i) {
    ++reported;
    if (options.progress) PrintProgress(reported, runs.size(), runs[i]);
  };
  for (size_t i = 0; i < runs.size(); ++i)
    if (runs[i].upToDate) {
      done[i] = started[i] = true;
      report(i);
    }

  std::mutex mutex;
  std::condition_variable finishedSignal;
  std::vector<size_t> finished;
  bool failed = false;
  {
    BuildPool pool(options.jobs);
    size_t running = 0;
    for (;;) {
      for (size_t i = 0; i < runs.size() && !failed; ++i) {
        if (started[i]) continue;
        bool ready = true;
        for (const std::string& a : groups[i].after) ready = ready && done[byName.at(a)];
        if (!ready) continue;
        started[i] = true;
        ++running;
        pool.Submit([&, i] {
          RunGroup(runs[i], root);
          {
            const std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(i);
          }
          finishedSignal.notify_one();
        });
      }
      if (running == 0) break;
      std::vector<size_t> now;
      {
        std::unique_lock<std::mutex> lock(mutex);
        finishedSignal.wait(lock, [&] { return !finished.empty(); });
        now.swap(finished);
      }
      for (size_t i : now) {
        --running;
        if (runs[i].error) {
          failed = true;
          continue;
        }
        done[i] = true;
        report(i);
      }
    }
  }
  for (const GroupRun& run : runs)
    if (run.error) std::rethrow_exception(run.error);

  SweepFormerFiles(runs, root);
  std::vector<std::string> built;
  for (const GroupRun& run : runs)
    if (!run.upToDate) built.push_back(run.group->name);
  return built;
}

void BuildGameData(const fs::path& content, const fs::path& out, bool progress) {
  DataBuildOptions options;
  options.progress = progress;
  BuildGameData(content, out, options);
}

namespace {

constexpr const char* kUsage =
    "usage: orbane-databuild --content DIR --out DIR [--manifests DIR] [--jobs N] [--preview DIR]\n";

}  // namespace

int RunDataBuildMain(int argc, char** argv) {
  fs::path content, out, preview;
  DataBuildOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--manifests" && i + 1 < argc) {
      options.manifests = argv[++i];
    } else if (a == "--jobs" && i + 1 < argc) {
      const std::string n = argv[++i];
      if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1) {
        std::cerr << kUsage;
        return 2;
      }
      options.jobs = static_cast<unsigned>(std::stoi(n));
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
    if (!content.empty() && !out.empty()) {
      // The manifests live beside the tree, not in it: the tree is installed and copied as it is.
      if (options.manifests.empty()) options.manifests = TreeRoot(out).string() + ".manifests";
      // Progress is for a person watching a terminal; logs and build tools get only errors.
      options.progress = isatty(fileno(stdout)) == 1;
      BuildGameData(content, out, options);
    }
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
