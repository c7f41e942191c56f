/*
 * Pins down the Launcher.ini parsing rules. SplitCommand cuts a command into directory, file and
 * parameters, and SplitParameters turns the parameters into arguments. ParseConfigInteger accepts
 * only a whole 32-bit integer. ParseLauncherConfig reads the three header lines, the button list
 * and the [About] section. The last test feeds the shipped Launcher.ini through the same parser
 * and checks that it fits the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher/LauncherConfig.h"

namespace orbane {
namespace {

TEST(LauncherConfig, SplitCommandFindsDirectoryFileAndParameters) {
  struct Case {
    const char* line;
    const char* directory;
    const char* file;
    const char* parameters;
  };
  // Directory and file are trimmed of spaces only, and anything after the second bar belongs to
  // the parameters.
  const Case cases[] = {
      {"dir|file|params", "dir", "file", "params"},
      {"|orbane|", "", "orbane", ""},
      {" My Dir | run me.sh |  -a  -b ", "My Dir", "run me.sh", "-a  -b"},
      {"d|f|p|q", "d", "f", "p|q"},                             // only the first two bars split
      {"C:\\games|readme.txt", "C:\\games", "", "readme.txt"},  // one bar: no file part
      {"just text", "", "", "just text"},
      {"", "", "", ""},
      {"||", "", "", ""},
      {"\tdir\t|f|", "\tdir\t", "f", ""},  // only spaces are trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandParts p = SplitCommand(c.line);
    EXPECT_EQ(p.directory, c.directory);
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.parameters, c.parameters);
  }
}

TEST(LauncherConfig, SplitParametersHonoursQuotesAndEmptyArguments) {
  struct Case {
    const char* parameters;
    std::vector<std::string> args;
  };
  // Quotes group words and may sit inside a token, an unmatched quote runs to the end, and
  // backslashes are ordinary characters.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"-a -b", {"-a", "-b"}},
      {"  one \t two  ", {"one", "two"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"\"", {""}},
      {"--name=\"A B\"C", {"--name=A BC"}},
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},
      {"\"unterminated rest", {"unterminated rest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    EXPECT_EQ(SplitParameters(c.parameters), c.args);
  }
}

TEST(LauncherConfig, IntegerLine) {
  EXPECT_EQ(ParseConfigInteger("0"), 0);
  EXPECT_EQ(ParseConfigInteger("1"), 1);
  EXPECT_EQ(ParseConfigInteger("-3"), -3);
  EXPECT_EQ(ParseConfigInteger("+7"), 7);
  EXPECT_EQ(ParseConfigInteger("2147483647"), 2147483647);
  // Anything other than an optional sign and decimal digits within int range is rejected,
  // including a leading space and 2147483648, one past the maximum.
  for (const char* bad : {"", "-", "+-1", "1x", "x", " 1", "2147483648", "99999999999999999999", "1.0"}) {
    EXPECT_EQ(ParseConfigInteger(bad), std::nullopt) << bad;
  }
}

TEST(LauncherConfig, HeaderLines) {
  // The close line ' 1 ' is accepted although ParseConfigInteger rejects ' 1', so the parser trims
  // that line before converting it.
  const LauncherConfig c = ParseLauncherConfig({"  MUSIC\\Menu\\ ", "  My caption\t ", " 1 "});
  EXPECT_EQ(c.musicDirectoryText, "  MUSIC\\Menu\\ ");  // not trimmed
  EXPECT_EQ(c.caption, "My caption\t");
  EXPECT_TRUE(c.closeAfterLaunch);
  EXPECT_TRUE(c.buttons.empty());  // exactly three lines: no launch buttons
  EXPECT_FALSE(c.error);

  // Zero and a negative value both leave closeAfterLaunch off.
  EXPECT_FALSE(ParseLauncherConfig({"", "", "0"}).closeAfterLaunch);
  EXPECT_FALSE(ParseLauncherConfig({"", "", "-5"}).closeAfterLaunch);
}

TEST(LauncherConfig, BadCloseLineSkipsTheButtonsButKeepsCaption) {
  // A non-integer third line and a missing third line give the same error, with an empty quote for
  // the missing one.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"m", "Caption", "yes", "Play", "|x|"}, std::vector<std::string>{"m", "Caption"}}) {
    const LauncherConfig c = ParseLauncherConfig(lines);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(*c.error, "Launcher.ini, line 3: '" + (lines.size() > 2 ? lines[2] : std::string()) +
                            "' is not a valid integer value");
    EXPECT_EQ(c.caption, "Caption");
    EXPECT_EQ(c.musicDirectoryText, "m");
    // After the error no buttons are read, though 'Play' and '|x|' follow.
    EXPECT_TRUE(c.buttons.empty());
  }
}

TEST(LauncherConfig, ButtonListLayout) {
  // Each button takes a caption line and then a command line; a line that reads --- after trimming
  // is a separator.
  const LauncherConfig c = ParseLauncherConfig({
      "music", "cap", "0",           //
      "First", "|a|",                //
      "---", " --- ", "Second", "",  // two separators; an empty command still counts
      "Third", " d | f | p ",        //
      "---",                         // separators at the end add nothing
  });
  ASSERT_EQ(c.buttons.size(), 3u);
  ASSERT_EQ(c.commands.size(), 3u);
  // Buttons start at 8 and each one moves the next down by 31, while each separator adds 15, so
  // Second sits at 8 + 31 + 30 = 69 and Third at 69 + 31 = 100.
  EXPECT_EQ(c.buttons[0].top, 8);
  EXPECT_EQ(c.buttons[1].top, 8 + 31 + 30);
  EXPECT_EQ(c.buttons[2].top, 8 + 62 + 30);
  // Tags number the buttons 1, 2, 3 in order, and separators take no tag.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.buttons[static_cast<size_t>(i)].tag, i + 1);
  EXPECT_EQ(c.buttons[1].caption, "Second");
  EXPECT_EQ(c.commands[1], "");
  // Commands are trimmed of outer spaces only; the spaces around the bars stay.
  EXPECT_EQ(c.commands[2], "d | f | p");
}

TEST(LauncherConfig, EmptyCaptionEndsTheListAndAboutSectionFollows) {
  const LauncherConfig c = ParseLauncherConfig({
      "m",
      "c",
      "0",
      "One",
      "|1|",
      "",
      "Hidden",
      "|2|",  //
      "[About]",
      " Mail = someone@example.org ",
      "Notice=Our notice",
      "[Other]",
      "Mail=ignored@example.org",
  });
  // The empty caption stops the list, so Hidden and its command become neither a button nor a
  // command.
  ASSERT_EQ(c.buttons.size(), 1u);
  EXPECT_EQ(c.commands, std::vector<std::string>{"|1|"});
  // Keys and values in [About] are trimmed, and keys in any later section are ignored.
  EXPECT_EQ(c.mailAddress, "someone@example.org");
  EXPECT_EQ(c.notice, "Our notice");
}

TEST(LauncherConfig, CaptionOnTheLastLineGetsAnEmptyCommand) {
  const LauncherConfig c = ParseLauncherConfig({"m", "c", "0", "Only"});
  ASSERT_EQ(c.buttons.size(), 1u);
  EXPECT_EQ(c.commands, std::vector<std::string>{""});
  EXPECT_TRUE(c.mailAddress.empty());
}

}  // namespace
}  // namespace orbane

namespace orbane {
namespace {

// The configuration we ship: every entry must come out as a button, and the [About] section must sit
// behind the empty line that ends the list (or it would turn into buttons itself).
TEST(LauncherConfig, ShippedConfigurationParses) {
  // __FILE__ sits in tests/launcher, so three parent steps reach the top of the tree.
  const std::filesystem::path ini =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content/launcher/Launcher.ini";
  std::ifstream in(ini);
  ASSERT_TRUE(in) << ini;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const LauncherConfig c = ParseLauncherConfig(lines);
  EXPECT_FALSE(c.error);
  ASSERT_EQ(c.buttons.size(), 4u);
  // Every shipped command must name a file part, not just a directory or parameters.
  for (const std::string& command : c.commands) EXPECT_FALSE(SplitCommand(command).file.empty()) << command;
  EXPECT_FALSE(c.mailAddress.empty());
  EXPECT_FALSE(c.notice.empty());
  EXPECT_LE(c.buttons.back().top + launcher_layout::kButtonHeight, 474);  // above "?" and "X"
}

}  // namespace
}  // namespace orbane
