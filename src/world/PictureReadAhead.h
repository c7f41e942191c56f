#pragma once
// The start-up pictures read and decoded ahead: the slow part of loading them, which needs no
// drawing surface, so a worker can do it while the window opens. Making the textures is left for
// the thread that owns the surface.
#include <string>
#include <string_view>
#include <vector>

#include "world/GraphicsDb.h"

namespace orbane {

// The two halves of LoadImage: reading and decoding the record, then making the textures.
int32_t ReadPicture(const TextureDatabase& db, const GamePaths& paths, std::string_view name, AgfPixels& pixels);
int32_t MakeImage(Image& image, const TextureDatabase& db, DrawSurface& surface, int format, std::string_view name,
                  const AgfPixels& pixels);

struct DecodedPicture {
  std::string database, name;
  int32_t result = vtd::kNotFound;
  AgfPixels pixels;
};
// In the order the start-up loads them.
struct DecodedPictures {
  std::vector<DecodedPicture> pictures;
};
DecodedPictures ReadInterfacePictures(const GamePaths& paths);

// LoadInterfaceImages, taking the pictures read ahead where they are the ones asked for; anything
// else, a failure among them included, is read again so that it is reported as ever.
void LoadInterfaceImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface,
                         const DecodedPictures* decoded);

}  // namespace orbane
