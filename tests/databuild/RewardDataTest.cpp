/*
 * Checks the reward files the build ships: the thirteen bonus tracks, which must turn back into
 * distinct MIDI files under ScrambleBonus, and a built tree with its bonus folder, a JPEG picture,
 * the first encyclopedia pages and a track that UnlockBonus can unpack.
 */
#include "databuild/RewardData.h"

#include <gtest/gtest.h>

#include <set>

#include "databuild/TextData.h"
#include "pilot/BuildPaths.h"
#include "platform/Files.h"
#include "shell/Rewards.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

TEST(RewardData, BonusTracksAreScrambledMidiFilesTheGameUnpacks) {
  const auto files = BonusTrackFiles();
  ASSERT_EQ(files.size(), 13u);
  std::set<std::vector<uint8_t>> distinct;
  for (const auto& [path, bytes] : files) {
    EXPECT_LT(bytes.size(), kBonusSizeLimit) << path;
    std::vector<uint8_t> plain = bytes;
    ScrambleBonus(plain);
    // 14 bytes is the smallest MIDI header chunk: a 4-byte id, a 4-byte length and 6 bytes of
    // data.
    ASSERT_GE(plain.size(), 14u) << path;
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 4), "MThd") << path;
    distinct.insert(plain);
  }
  EXPECT_EQ(distinct.size(), files.size());
  // The third entry's game path is fixed, so the list order and the exact spelling of the path are
  // checked too.
  EXPECT_EQ(files[2].first, "DATA\\Bonus\\tHe MAtRiX ThEMe.ecr");
}

TEST(RewardData, BuildShipsTheFoldersAndTheFirstPages) {
  const fs::path out = fs::path(::testing::TempDir()) / "rewarddata_test";
  fs::remove_all(out);
  // BuildRewardData runs on a tree that already holds DATA and the text data BuildTextData writes.
  fs::create_directories(out / "DATA");
  BuildTextData(ORBANE_CONTENT_DIR, out);
  BuildRewardData(out);
  EXPECT_TRUE(fs::is_directory(out / "Bonus"));
  EXPECT_TRUE(fs::is_regular_file(out / "DATA/Bonus/Orbane - Digital Age.ecr"));
  const std::vector<uint8_t> jpeg = ReadBinaryFile(out / "DATA/EData/_Earth2731.jpg");
  ASSERT_GE(jpeg.size(), 2u);
  // 0xFF 0xD8 is the JPEG start-of-image marker.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  // Mission 1's pages: no animals yet, one entry of each other topic.
  EXPECT_EQ(ReadTextLines(out / "HTML/Animals ENG.htm").size(), 2u);
  const std::vector<std::string> vehicles = ReadTextLines(out / "HTML/Vehicles CZ.htm");
  // Three lines: the header naming the charset, the single entry, then the closing tags.
  ASSERT_EQ(vehicles.size(), 3u);
  EXPECT_NE(vehicles[0].find("windows-1250"), std::string::npos);
  EXPECT_EQ(vehicles[2], "</table></body></html>");
  // Unpacking a shipped track gives the composed file back.
  ASSERT_TRUE(UnlockBonus(GamePaths(out), "Orbane - Alarm", true));
  const std::vector<uint8_t> track = ReadBinaryFile(out / "Bonus/Orbane - Alarm.avs");
  EXPECT_EQ(std::string(track.begin(), track.begin() + 4), "MThd");
  fs::remove_all(out);
}

}  // namespace
}  // namespace orbane
