#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace orbane {

// Writes the launcher's files under out: Launcher/Launcher.ini (from content/launcher/Launcher.ini,
// UTF-8 with any line ends, turned into Windows-1250 with CR LF) and Launcher/Launcher.jpg (drawn
// here). The repository's README.md, when there is one beside content, becomes out/README.txt for
// the launcher's "Read me" button. Throws GameError naming the file on failure.
void BuildLauncherData(const std::filesystem::path& content, const std::filesystem::path& out);
// The repository's README.md: the file beside the content folder.
std::filesystem::path ReadmeBesideContent(const std::filesystem::path& content);

// The launcher picture, 339 x 480 RGB (3 bytes a pixel, rows top to bottom).
std::vector<uint8_t> RenderLauncherArt(int& width, int& height);

// A baseline JPEG of an RGB picture. Throws GameError when the encoder fails.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality);

}  // namespace orbane
