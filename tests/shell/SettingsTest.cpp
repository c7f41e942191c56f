/*
 * Checks how the eight-line settings file is read, clamped, rejected and written back.
 * ReadSettings turns the lines into a SettingsState and derives a resolution index from width and
 * height. SaveSettings writes that index back out as width, height and depth. Each test rewrites
 * DATA\Settings.dat in a temporary tree before reading it, so the cases in one test follow each
 * other on the same file.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/TestGame.h"

namespace orbane {

TEST(Settings, FreshFileAndRoundTrip) {
  testing::TempDir dir;
  dir.WriteLines("DATA\\Settings.dat", {"1", "800", "600", "32", "1", "5", "3", "1"});
  const auto file = dir.path() / "DATA" / "Settings.dat";
  // The lines are, in order: initial state, width, height, colour depth, effects volume row, music
  // volume row, game speed and language; 800 by 600 reads as resolution index 4.
  SettingsState s = ReadSettings(file);
  EXPECT_EQ(s.InitialState, 1);
  EXPECT_EQ(s.ScreenWidth, 800);
  EXPECT_EQ(s.ScreenHeight, 600);
  EXPECT_EQ(s.ColorDepth, 32);
  EXPECT_EQ(s.EffectsVolumeRow, 1);
  EXPECT_EQ(s.MusicVolumeRow, 5);
  EXPECT_EQ(s.GameSpeed, 3);
  EXPECT_EQ(s.Language, 1);
  EXPECT_EQ(s.ResolutionIndex, 4);

  // A resolution chosen in the menus is written but only the next start reads it.
  s.ResolutionIndex = 5;
  s.Language = 2;
  SaveSettings(file, s);
  // Index 5 is written as 1024, 768 and 16 bits, replacing the 800, 600 and 32 that were read,
  // while the other fields are written as they stand.
  EXPECT_EQ(ReadTextLines(file), (std::vector<std::string>{"1", "1024", "768", "16", "1", "5", "3", "2"}));
}

TEST(Settings, ColourDepthAndClamping) {
  testing::TempDir dir;
  const auto file = dir.path() / "DATA" / "Settings.dat";
  // Any depth other than 16 reads as 32, including one that is not a number.
  for (const char* depth : {"15", "24", "32", "x"}) {
    dir.WriteLines("DATA\\Settings.dat", {"1", "640", "480", depth, "1", "5", "3", "1"});
    EXPECT_EQ(ReadSettings(file).ColorDepth, 32) << depth;
  }
  // Out-of-range rows are clamped here: effects 0 becomes 1, music 99 becomes 10 and speed 9
  // becomes 6, while 640 by 480 gives index 1.
  dir.WriteLines("DATA\\Settings.dat", {"1", "640", "480", "16", "0", "99", "9", "2"});
  const SettingsState s = ReadSettings(file);
  EXPECT_EQ(s.ColorDepth, 16);
  EXPECT_EQ(s.ResolutionIndex, 1);
  EXPECT_EQ(s.EffectsVolumeRow, 1);
  EXPECT_EQ(s.MusicVolumeRow, 10);
  EXPECT_EQ(s.GameSpeed, 6);

  // Whole values are clamped, never their low byte (257 would be 1, 262 speed 6, 258 Czech).
  struct Case {
    const char *state, *effects, *music, *speed, *language;
    int wantState, wantEffects, wantMusic, wantSpeed, wantLanguage;
  };
  // The first row has values whose low byte would fall in range, and they still come out clamped;
  // in the second, negatives and zero rise to 1 and music 266 falls to 10; in the third, values in
  // range are kept.
  for (const Case& c : {Case{"257", "257", "-3", "262", "258", 1, 10, 1, 6, 1},
                        Case{"0", "-256", "266", "-250", "0", 1, 1, 10, 1, 1},
                        Case{"2", "4", "7", "5", "2", 2, 4, 7, 5, 2}}) {
    dir.WriteLines("DATA\\Settings.dat", {c.state, "640", "480", "16", c.effects, c.music, c.speed, c.language});
    const SettingsState r = ReadSettings(file);
    EXPECT_EQ(r.InitialState, c.wantState) << c.state;
    EXPECT_EQ(r.EffectsVolumeRow, c.wantEffects) << c.effects;
    EXPECT_EQ(r.MusicVolumeRow, c.wantMusic) << c.music;
    EXPECT_EQ(r.GameSpeed, c.wantSpeed) << c.speed;
    EXPECT_EQ(r.Language, c.wantLanguage) << c.language;
  }
}

TEST(Settings, BadFilesNameTheFileAndLine) {
  testing::TempDir dir;
  const auto file = dir.path() / "DATA" / "Settings.dat";
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  const Case cases[] = {
      {{"1", "800", "six hundred", "32", "1", "5", "3", "1"}, "line 3"},
      {{"1", "800", "600", "32", "1", "5", "3"}, "line 8"},
      {{"1", "800", "600", "32", "1", "", "3", "1"}, "line 6"},
      {{"1", "0", "600", "32", "1", "5", "3", "1"}, "not usable"},
  };
  for (const Case& c : cases) {
    dir.WriteLines("DATA\\Settings.dat", c.lines);
    try {
      ReadSettings(file);
      ADD_FAILURE() << "accepted " << c.expected;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Settings.dat"), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(file);
  EXPECT_THROW(ReadSettings(file), GameError);
}

}  // namespace orbane
