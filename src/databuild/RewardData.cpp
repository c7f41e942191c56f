/*
 * Builds the data a won mission's reward needs: the bonus music tracks, a generated picture of
 * Earth, the folders the game writes into, and the encyclopedia pages of a new installation.
 * BonusTrackFiles composes, size-checks and scrambles one track per mission that has a bonus.
 * RenderEarthPicture ray-shades a lit sphere over noise stars and returns a JPEG. BuildRewardData
 * writes all of these into the output tree and converts each encyclopedia source into its HTML
 * page.
 */
#include "databuild/RewardData.h"

#include <algorithm>
#include <cmath>

#include "databuild/Canvas.h"
#include "databuild/DataFiles.h"
#include "databuild/LauncherData.h"
#include "databuild/MusicComposer.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Rewards.h"

namespace orbane {
namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::vector<uint8_t>>> BonusTrackFiles() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  // Missions 1 to 36 are scanned. A mission without a bonus name gets no file. ComposeBonusPiece
  // receives the number of tracks made so far rather than the mission number, so the first mission
  // with a bonus is piece 0.
  for (int m = 1; m <= 36; ++m) {
    const std::string_view name = MissionBonus(m);
    if (name.empty()) continue;
    const std::string path = "DATA\\Bonus\\" + std::string(name) + ".ecr";
    std::vector<uint8_t> bytes = EncodeMidiSong(ComposeBonusPiece(static_cast<int>(files.size()), path).song);
    // The size is checked on the encoded song before scrambling. A track at or over the limit
    // stops the whole build with a GameError.
    if (bytes.size() >= kBonusSizeLimit)
      throw GameError(path + ": a bonus track must stay below " + std::to_string(kBonusSizeLimit) + " bytes");
    ScrambleBonus(bytes);
    files.emplace_back(path, std::move(bytes));
  }
  return files;
}

std::vector<uint8_t> RenderEarthPicture() {
  constexpr int kW = 480, kH = 360;
  // The disc is centred at (250, 190) with a radius of 150 pixels, a little right of and below the
  // picture's centre at (240, 180).
  constexpr float kCx = 250, kCy = 190, kR = 150;
  std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  // The sun stands to the upper left; the oceans take most of the disc, as they did by 2731.
  const float lx = -0.55f, ly = -0.45f, lz = 0.70f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float r = 0.02f, g = 0.03f, b = 0.07f;
      const float star = ValueNoise(x * 0.9f, y * 0.9f, 77);
      // Only noise values above 0.93 become stars, so most of the sky stays near black; a value of
      // 1 gives a brightness of about 0.84.
      if (star > 0.93f) r = g = b = (star - 0.93f) * 12.0f;
      // Pixel centres are taken relative to the disc and divided by the radius, so d2 < 1 means
      // the pixel lies on the sphere and dz is the height of its surface towards the viewer.
      const float dx = (x + 0.5f - kCx) / kR, dy = (y + 0.5f - kCy) / kR;
      const float d2 = dx * dx + dy * dy;
      if (d2 < 1.0f) {
        const float dz = std::sqrt(1.0f - d2);
        // This is Lambert shading against the light direction, clamped at 0, plus a 0.08 floor so
        // the night side stays faintly visible; the result ranges from 0.08 to about 0.98.
        const float light = std::clamp(dx * lx + dy * ly + dz * lz, 0.0f, 1.0f) * 0.9f + 0.08f;
        // Surface features drift with the sphere so they bunch towards the rim.
        const float u = dx / (dz + 0.6f) * 3.0f, v = dy / (dz + 0.6f) * 3.0f;
        const float land = FractalNoise(u + 7.0f, v + 3.0f, 5, 2731);
        const float cloud = FractalNoise(u * 1.7f + 1.0f, v * 2.6f, 4, 1431);
        float sr = 0.05f, sg = 0.20f, sb = 0.48f;
        // The thresholds choose the colour by noise height: ocean below 0.56, green up to 0.66,
        // tan above that. The ice test after them overrides all three near the poles.
        if (land > 0.56f) sr = 0.22f, sg = 0.40f, sb = 0.16f;
        if (land > 0.66f) sr = 0.50f, sg = 0.44f, sb = 0.30f;
        if (std::abs(dy) > 0.86f) sr = sg = sb = 0.92f;  // the ice caps
        const float c = SmoothStep(0.52f, 0.70f, cloud);
        sr += (0.95f - sr) * c, sg += (0.95f - sg) * c, sb += (0.97f - sb) * c;
        const float rim = SmoothStep(0.75f, 1.0f, d2) * 0.5f;  // the blue haze of the atmosphere
        r = (sr * (1 - rim) + 0.35f * rim) * light;
        g = (sg * (1 - rim) + 0.60f * rim) * light;
        b = (sb * (1 - rim) + 1.00f * rim) * light;
      } else if (d2 < 1.08f) {
        // Outside the disc, a halo is added over the stars. It falls linearly from 0.35 at the
        // edge (d2 = 1) to 0 at d2 = 1.08.
        const float glow = (1.08f - d2) / 0.08f * 0.35f;
        r += 0.25f * glow, g += 0.45f * glow, b += 0.9f * glow;
      }
      // The pixel is stored in a row-major buffer of kW RGB triples, and each channel is clamped
      // to [0, 1] and rounded to 0..255.
      uint8_t* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
      p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
      p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
      p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255));
    }
  return EncodeJpeg(kW, kH, rgb, 88);
}

void BuildRewardData(const fs::path& out) {
  const GamePaths paths(out);
  for (const char* dir : {"DATA/Bonus", "Bonus", "HTML"}) MakeDataDirectory(out / dir);
  for (const auto& [path, bytes] : BonusTrackFiles()) WriteDataFile(paths.Resolve(path), bytes);
  WriteDataFile(paths.Resolve("DATA\\EData\\_Earth2731.jpg"), RenderEarthPicture());
  // A fresh installation has the pages of the first mission already, as the game exports them.
  for (size_t t = 0; t < kEncyclopediaTopics.size(); ++t)
    for (std::string_view language : kEncyclopediaLanguages) {
      // Every topic is exported in every language with the entries of the first mission. Each page
      // reads DATA\EData\<topic> <language>.eht and writes HTML\<topic> <language>.htm.
      const std::string base = std::string(kEncyclopediaTopics[t]) + " " + std::string(language);
      const std::vector<std::string> source = ReadTextLines(paths.Resolve("DATA\\EData\\" + base + ".eht"));
      WriteDataLines(paths.WritePath("HTML\\" + base + ".htm"), EncyclopediaPage(source, EncyclopediaEntries(t, 0)));
    }
}

}  // namespace orbane
