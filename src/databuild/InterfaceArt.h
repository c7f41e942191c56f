#pragma once
// The interface pictures the game loads by name at start-up: title pictures, menu background,
// instruments, icons, awards, explosions, projectiles and masks, all drawn in code.
#include <filesystem>
#include <string>
#include <vector>

#include "world/GraphicsDb.h"

namespace orbane {

struct NamedPicture {
  std::string database;  // the game's file name, e.g. "GRAPHICS\Misc.vtd"
  std::string name;  // the record name the game asks for
  AgfPixels image;
};

std::vector<NamedPicture> BuildInterfacePictures();
// Writes GRAPHICS\Misc.vtd, GRAPHICS\Pristroje.vtd and GRAPHICS\Explosions.vtd under out.
void BuildInterfaceArt(const std::filesystem::path& out);
// One PNG per picture, named after the record.
void WriteInterfaceArtPreviews(const std::filesystem::path& dir);

}  // namespace orbane
