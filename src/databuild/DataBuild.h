#pragma once
#include <filesystem>

namespace orbane {

// Writes the game's data tree (DATA, GRAPHICS, MISSIONS, MUSIC, ...) under out from the editable
// sources in content. Throws GameError naming the file on any failure. With progress, one line per
// group of outputs goes to standard output, with the number of files it wrote.
void BuildGameData(const std::filesystem::path& content, const std::filesystem::path& out, bool progress = false);

// orbane-databuild --content DIR --out DIR
int RunDataBuildMain(int argc, char** argv);

}  // namespace orbane
