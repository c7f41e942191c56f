#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

struct DataBuildOptions {
  // One line per group of outputs on standard output, with the number of files it wrote.
  bool progress = false;
  // Workers for the groups (and for the pieces of the larger ones); 0: one per core.
  unsigned jobs = 0;
  // Where each group keeps its manifest. Empty: no manifests, every group is built.
  std::filesystem::path manifests;
  // What every group's key starts from. Empty: the running program and the libraries it loaded.
  std::string builderIdentity;
};

// Writes the game's data tree (DATA, GRAPHICS, MISSIONS, MUSIC, ...) under out from the editable
// sources in content. Independent groups of outputs are built side by side; with manifests, a group
// whose sources, builder and files are as its manifest records is left alone, and files that no group
// writes any more are removed. Throws GameError naming the file on any failure. Returns the names of
// the groups built, in the order of the group table.
std::vector<std::string> BuildGameData(const std::filesystem::path& content, const std::filesystem::path& out,
                                       const DataBuildOptions& options);
// Every group, without manifests.
void BuildGameData(const std::filesystem::path& content, const std::filesystem::path& out, bool progress = false);

// orbane-databuild --content DIR --out DIR [--manifests DIR] [--jobs N] [--preview DIR]
int RunDataBuildMain(int argc, char** argv);

}  // namespace orbane
