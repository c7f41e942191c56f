#pragma once
#include <filesystem>

namespace orbane {

// Writes the game's data tree (DATA, GRAPHICS, MISSIONS, MUSIC, ...) under out from the editable
// sources in content. Throws GameError naming the file on any failure.
void BuildGameData(const std::filesystem::path& content, const std::filesystem::path& out);

// orbane-databuild --content DIR --out DIR
int RunDataBuildMain(int argc, char** argv);

}  // namespace orbane
