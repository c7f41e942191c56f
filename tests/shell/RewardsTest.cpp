#include "shell/Rewards.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "shell/TestGame.h"
#include "world/CodeAlphabet.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string FileBytes(const fs::path& file) {
  const std::vector<uint8_t> b = ReadBinaryFile(file);
  return std::string(b.begin(), b.end());
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  WriteBinaryFile(file, bytes);
}

std::vector<uint8_t> Track(size_t size) {
  std::vector<uint8_t> t(size);
  for (size_t i = 0; i < size; ++i) t[i] = static_cast<uint8_t>(i * 7 + 3);
  return t;
}

std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain) {
  ScrambleBonus(plain);
  return plain;
}

// Eight sources whose entry rows say which file and row they are, so a page shows what it copied.
void WriteEncyclopediaSources(const TempDir& dir, int rows) {
  for (std::string_view topic : kEncyclopediaTopics)
    for (std::string_view lang : kEncyclopediaLanguages) {
      const std::string base = std::string(topic) + " " + std::string(lang);
      std::vector<std::string> lines{"<html><body><h1>" + base + "</h1><table>"};
      for (int r = 1; r <= rows; ++r) lines.push_back("<tr><td>" + base + " " + std::to_string(r) + "</td></tr>");
      dir.WriteLines("DATA\\EData\\" + base + ".eht", lines);
    }
}

TEST(Rewards, ScramblingIsItsOwnInverseAndChangesEveryByte) {
  const std::vector<uint8_t> plain = Track(1000);
  std::vector<uint8_t> bytes = plain;
  ScrambleBonus(bytes);
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_NE(bytes[i], plain[i]) << i;
  ScrambleBonus(bytes);
  EXPECT_EQ(bytes, plain);
}

TEST(Rewards, BonusIsUnpackedOnceAndOddSourcesAreSkipped) {
  TempDir dir;
  const GamePaths paths(dir.path());
  // A missing source is skipped; DATA\Bonus is made on the way.
  EXPECT_FALSE(UnlockBonus(paths, "Orbane - Missing", true));
  EXPECT_TRUE(fs::is_directory(dir.path() / "DATA/Bonus"));

  const std::vector<uint8_t> plain = Track(150001);  // the largest source taken
  WriteBytes(dir.path() / "DATA/Bonus/Orbane - Alarm.ecr", Scrambled(plain));

  ASSERT_TRUE(UnlockBonus(paths, "Orbane - Alarm", true));
  EXPECT_EQ(ReadBinaryFile(dir.path() / "Bonus/Orbane - Alarm.avs"), plain);
  // A second win leaves what the player has alone, even when he changed it.
  WriteBytes(dir.path() / "Bonus/Orbane - Alarm.avs", {1, 2, 3});
  EXPECT_FALSE(UnlockBonus(paths, "Orbane - Alarm", true));
  EXPECT_EQ(ReadBinaryFile(dir.path() / "Bonus/Orbane - Alarm.avs"), (std::vector<uint8_t>{1, 2, 3}));

  // A source of 150002 bytes is not one of ours.
  WriteBytes(dir.path() / "DATA/Bonus/Orbane - Big.ecr", Track(150002));
  EXPECT_FALSE(UnlockBonus(paths, "Orbane - Big", true));
  EXPECT_FALSE(fs::exists(dir.path() / "Bonus/Orbane - Big.avs"));

  // Without the flag the extensions swap; the one lower-case name gets its own extension.
  WriteBytes(dir.path() / "DATA/Bonus/x.avs", plain);
  ASSERT_TRUE(UnlockBonus(paths, "x", false));
  EXPECT_EQ(ReadBinaryFile(dir.path() / "Bonus/x.ecr"), Scrambled(plain));
  WriteBytes(dir.path() / "DATA/Bonus/the matrix theme.ecr", {0});
  ASSERT_TRUE(UnlockBonus(paths, "the matrix theme", true));
  EXPECT_TRUE(fs::exists(dir.path() / "Bonus/the matrix theme.avS"));
}

TEST(Rewards, CreditsGainThePilotOnceAmongTheTesters) {
  struct Case {
    std::vector<std::string> in;
    std::string name;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {{"GAME", "", "BETA - TESTING", "Ann", "Bob", "", "THANKS", "All"},
       "Eva",
       {"GAME", "", "BETA - TESTING", "Ann", "Bob", "Eva", "", "THANKS", "All"}},
      // Already there: the file comes out as it went in.
      {{"BETA - TESTING", "Ann", "Eva", "", "END"}, "Eva", {"BETA - TESTING", "Ann", "Eva", "", "END"}},
      // The comparison is exact.
      {{"BETA - TESTING", "eva", ""}, "Eva", {"BETA - TESTING", "eva", "Eva", ""}},
      // No heading: the name goes to the end.
      {{"GAME", "Ann"}, "Eva", {"GAME", "Ann", "Eva", ""}},
      // A section that runs to the end of the file is closed.
      {{"BETA - TESTING", "Ann"}, "Eva", {"BETA - TESTING", "Ann", "Eva", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(CreditsWithTester(c.in, c.name), c.out) << c.in.size();

  // Through the file, twice with the same name: one line, CR LF throughout.
  TempDir dir;
  const GamePaths paths(dir.path());
  dir.WriteLines("DATA\\Credits.dat", {"GAME", "BETA - TESTING", "Ann", "", "THANKS"});
  AddPilotToCredits(paths, "Eva \xE8");
  AddPilotToCredits(paths, "Eva \xE8");
  EXPECT_EQ(FileBytes(dir.path() / "DATA/Credits.dat"), "GAME\r\nBETA - TESTING\r\nAnn\r\nEva \xE8\r\n\r\nTHANKS\r\n");

  EXPECT_THROW(AddPilotToCredits(GamePaths(dir.path() / "nowhere"), "Eva"), GameError);
}

TEST(Rewards, CreditsStayIntactWhenTheNewFileCannotBeWritten) {
  TempDir dir;
  dir.WriteLines("DATA\\Credits.dat", {"BETA - TESTING", "Ann", ""});
  const std::string before = FileBytes(dir.path() / "DATA/Credits.dat");
  // The temporary file's name is taken by a directory, so the new credits cannot be written.
  fs::create_directories(dir.path() / "DATA/Credits.dat.tmp");
  EXPECT_THROW(AddPilotToCredits(GamePaths(dir.path()), "Eva"), GameError);
  EXPECT_EQ(FileBytes(dir.path() / "DATA/Credits.dat"), before);
}

TEST(Rewards, EncyclopediaEntriesFollowTheProgress) {
  struct Case {
    int mission;
    std::array<int, 4> entries;  // Animals, Copter, Maps, Vehicles
  };
  for (const Case& c : {Case{0, {0, 1, 1, 1}}, Case{8, {1, 1, 2, 6}}, Case{17, {2, 2, 6, 18}},
                        Case{24, {3, 3, 11, 29}}, Case{25, {3, 3, 11, 32}}, Case{36, {3, 3, 11, 32}},
                        Case{80, {3, 3, 11, 32}}}) {
    for (size_t t = 0; t < 4; ++t) EXPECT_EQ(EncyclopediaEntries(t, c.mission), c.entries[t]) << c.mission << " " << t;
  }
}

TEST(Rewards, ExportWritesEveryPageWithHeaderEntriesAndEnd) {
  TempDir dir;
  WriteEncyclopediaSources(dir, 40);
  ExportEncyclopedia(GamePaths(dir.path()), 10);  // k = 11: 1, 1, 3 and 9 entries
  EXPECT_EQ(FileBytes(dir.path() / "HTML/Maps CZ.htm"),
            "<html><body><h1>Maps CZ</h1><table>\r\n<tr><td>Maps CZ 1</td></tr>\r\n<tr><td>Maps CZ 2</td></tr>\r\n"
            "<tr><td>Maps CZ 3</td></tr>\r\n</table></body></html>\r\n");
  const std::array<size_t, 4> rows = {1, 1, 3, 9};
  for (size_t t = 0; t < 4; ++t)
    for (std::string_view lang : kEncyclopediaLanguages) {
      const std::string base = std::string(kEncyclopediaTopics[t]) + " " + std::string(lang);
      const std::vector<std::string> page = ReadTextLines(dir.path() / "HTML" / (base + ".htm"));
      ASSERT_EQ(page.size(), rows[t] + 2) << base;
      EXPECT_EQ(page[rows[t]], "<tr><td>" + base + " " + std::to_string(rows[t]) + "</td></tr>");
      EXPECT_EQ(page.back(), "</table></body></html>");
    }

  // A later export rewrites the pages whole; a short or empty source gives what it has.
  EXPECT_EQ(EncyclopediaPage({}, 5), (std::vector<std::string>{"", "</table></body></html>"}));
  WriteEncyclopediaSources(dir, 2);
  ExportEncyclopedia(GamePaths(dir.path()), 30);
  EXPECT_EQ(ReadTextLines(dir.path() / "HTML/Vehicles ENG.htm").size(), 4u);

  // A missing source stops the export there; the topics before it are written.
  fs::remove(dir.path() / "DATA/EData/Maps ENG.eht");
  fs::remove(dir.path() / "HTML/Copter CZ.htm");
  EXPECT_THROW(ExportEncyclopedia(GamePaths(dir.path()), 30), GameError);
  EXPECT_TRUE(fs::exists(dir.path() / "HTML/Copter CZ.htm"));
}

TEST(Rewards, HighestMissionAndProgressRules) {
  struct High {
    int highest, mission, after;
  };
  for (const High& c : {High{5, 5, 6}, High{5, 9, 10}, High{5, 3, 5}, High{1, 26, 37}, High{30, 26, 30},
                        High{36, 36, 37}}) {
    EXPECT_EQ(HighestMissionAfterWin(static_cast<uint8_t>(c.highest), c.mission), c.after) << c.mission;
  }
  struct Line {
    int progress, mission, missionCount, after;
  };
  for (const Line& c : {Line{3, 3, 36, 4},     // the newest mission opens the next
                        Line{3, 2, 36, 3},     // an older one changes nothing
                        Line{3, 3, 3, 3},      // no mission file beyond the last
                        Line{1, 26, 36, 36},   // the story's finale opens everything at once
                        Line{26, 26, 26, 36},  // ... even past the mission files
                        Line{36, 36, 36, 36}}) {
    const std::string line = PilotLineAfterWin(std::string(1, CodeChar(c.progress)) + "Eva", c.mission, c.missionCount);
    EXPECT_EQ(line, std::string(1, CodeChar(c.after)) + "Eva") << c.progress << " " << c.mission;
  }
}

struct RewardsGame : ::testing::Test {
  RewardsGame() : t(dir.path()), g(*t.game) {
    WriteEncyclopediaSources(dir, 40);
    g.pilots.PilotLines = {"aAnn", std::string(1, CodeChar(26)) + "Eva"};
    g.pilots.Current = 1;
    g.shell.MissionCount = 36;
  }
  void Win(int mission, int highest) {
    g.mission.MissionNumber = static_cast<uint8_t>(mission);
    g.shell.HighestMission = static_cast<uint8_t>(highest);
    GrantMissionRewards(g);
  }
  TempDir dir;
  testing::TestGame t;
  Game& g;
};

TEST_F(RewardsGame, WinningTheFinaleOpensEverythingUnpacksItsBonusAndExports) {
  WriteBytes(dir.path() / "DATA/Bonus/tHe MAtRiX ThEMe.ecr", Scrambled({'M', 'T', 'h'}));
  Win(26, 26);
  EXPECT_EQ(ProgressOf(g.pilots.PilotLines[1]), 36);
  EXPECT_EQ(g.pilots.PilotLines[0], "aAnn");
  EXPECT_EQ(g.shell.HighestMission, 37);
  EXPECT_EQ(FileBytes(dir.path() / "Bonus/tHe MAtRiX ThEMe.avs"), "MTh");
  EXPECT_EQ(ReadTextLines(dir.path() / "HTML/Vehicles ENG.htm").size(), 34u);
}

TEST_F(RewardsGame, ReplayingAnOldMissionExportsNothing) {
  Win(5, 20);
  EXPECT_EQ(g.shell.HighestMission, 20);
  EXPECT_FALSE(fs::exists(dir.path() / "HTML"));
  EXPECT_EQ(ProgressOf(g.pilots.PilotLines[1]), 26);
  // Another pilot who reaches the installation's front raises it and exports.
  g.pilots.PilotLines[0] = std::string(1, CodeChar(20)) + "Ann";
  g.pilots.Current = 0;
  Win(20, 20);
  EXPECT_EQ(g.shell.HighestMission, 21);
  EXPECT_EQ(ProgressOf(g.pilots.PilotLines[0]), 21);
  EXPECT_EQ(ReadTextLines(dir.path() / "HTML/Maps CZ.htm").size(), 10u);
}

TEST_F(RewardsGame, MissingRewardFilesNeverCostThePilotHisProgress) {
  // No credits file and no encyclopedia sources at all.
  fs::remove_all(dir.path() / "DATA/EData");
  g.pilots.PilotLines[1] = std::string(1, CodeChar(31)) + "Eva";
  Win(31, 31);
  EXPECT_EQ(ProgressOf(g.pilots.PilotLines[1]), 32);
  EXPECT_EQ(g.shell.HighestMission, 32);

  // With the files there, mission 31 puts the pilot into the credits, once.
  dir.WriteLines("DATA\\Credits.dat", {"BETA - TESTING", ""});
  Win(31, 32);
  Win(31, 32);
  EXPECT_EQ(ReadTextLines(dir.path() / "DATA/Credits.dat"), (std::vector<std::string>{"BETA - TESTING", "Eva", ""}));
}

TEST_F(RewardsGame, TheTransferRevealsTheHomeWorldPicture) {
  WriteBytes(dir.path() / "DATA/EData/_Earth2731.jpg", {0xFF, 0xD8});
  Win(8, 30);
  EXPECT_FALSE(fs::exists(dir.path() / "DATA/EData/_Earth2731.jpg"));
  EXPECT_EQ(ReadBinaryFile(dir.path() / "DATA/EData/Earth2731.jpg"), (std::vector<uint8_t>{0xFF, 0xD8}));
}

}  // namespace
}  // namespace orbane
