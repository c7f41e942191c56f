// The selector program itself: the headless report and a screenshot of the real window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "launcher/LauncherTestSupport.h"
#include "pilot/BuildPaths.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;
using testing::TempLauncherDir;

// The built selector binary, run as a child process in every test.
const fs::path kSelector = fs::path(ORBANE_GAME_DIR) / "selector";

// Wraps the text in single quotes for the shell and writes each embedded quote as close, escaped
// quote, reopen, so paths with spaces or quotes survive popen.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the selector through the shell with args appended as they are, collects all of standard
// output and returns the exit code, or -1 if popen fails or the child did not exit normally.
int RunSelector(const std::string& args, std::string& output) {
  FILE* p = popen((Quote(kSelector.string()) + " " + args).c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SelectorProgram, HeadlessClickReportsLayoutAndLaunch) {
  TempLauncherDir dir;
  dir.Write("tools/run.sh", "#!/bin/sh\ntouch started\n", true);
  dir.WriteConfig(
      {"MUSIC\\Menu\\", "Test launcher", "1", "Run it", "tools|run.sh|-v \"a b\"", "---", "Gone", "|gone|"});

  std::string out;
  // --headless prints the layout as JSON instead of opening a window, and --click 1 reports what
  // button 1 would launch.
  ASSERT_EQ(RunSelector("--headless --root " + Quote(dir.Root().string()) + " --click 1", out), 0);
  const auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["caption"], "Test launcher");
  EXPECT_EQ(j["closeAfterLaunch"], true);
  // The separator after 'Run it' puts 'Gone' at 8 + 31 + 15 = 54.
  ASSERT_EQ(j["buttons"].size(), 4u);  // "?", "X" and two launch buttons
  EXPECT_EQ(j["buttons"][3]["y"], 8 + 31 + 15);
  const auto& click = j["click"];
  EXPECT_EQ(click["kind"], "execute");
  // The quoted "a b" reaches argv as one argument, and the directory part 'tools' becomes the
  // working directory.
  EXPECT_EQ(click["argv"], (nlohmann::json{(dir.Root() / "tools/run.sh").string(), "-v", "a b"}));
  EXPECT_EQ(click["workingDirectory"], (dir.Root() / "tools").string());
  EXPECT_EQ(click["launcherCloses"], true);
  EXPECT_FALSE(fs::exists(dir.Root() / "tools/started"));  // a dry run

  out.clear();
  // Button 2 names |gone|, which does not exist, so the report carries the fatal message while the
  // exit status is still 0.
  ASSERT_EQ(RunSelector("--headless --root " + Quote(dir.Root().string()) + " --click 2", out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["click"]["error"], "  Filename not found !  ");

  out.clear();
  fs::remove(dir.Root() / "Launcher/Launcher.ini");
  // A missing Launcher.ini is reported in the message field of the JSON, also with status 0.
  ASSERT_EQ(RunSelector("--headless --root " + Quote(dir.Root().string()), out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["message"], "Launcher.ini not found");

}

TEST(SelectorProgram, OptionsHelpVersionAndBadOnesInOneLine) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--click 1", "--click needs --headless"},
      {"--headless --click x", "--click takes a button number"},
      {"--root", "--root needs a value"},
      {"--root /nonexistent/orbane", "is not a directory"},
      {"--bogus", "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    std::string out;
    // Stderr is folded into the captured output; each bad option must exit with status 2 and one
    // line that starts with 'selector: '.
    EXPECT_EQ(RunSelector(std::string(c.args) + " 2>&1", out), 2) << c.args;
    EXPECT_EQ(out.rfind("selector: ", 0), 0u) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  std::string help;
  ASSERT_EQ(RunSelector("--help", help), 0);
  // Each option must appear in the help at the start of a line, after two spaces and followed by a
  // space.
  for (const char* option : {"--root DIR", "--headless", "--click N", "--screenshot FILE.png",
                             "--screenshot-about FILE.png", "--startup-only", "--version", "--help"})
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  std::string version;
  ASSERT_EQ(RunSelector("--version", version), 0);
  // The version output is the program name, the build's version string and a newline.
  EXPECT_EQ(version, "selector " ORBANE_VERSION "\n");
}

// Installed: the programs in bin/, the launcher's files in share/orbane/, the pages the game
// exported in the player's directory. The launcher finds all three without --root.
TEST(SelectorProgram, InstalledLauncherFindsTheTreeTheGameAndThePlayersPages) {
  TempLauncherDir dir;
  const fs::path bin = dir.Root() / "bin";
  fs::create_directories(bin);
  // The selector is copied into bin and run without --root, so it must find the tree from where it
  // sits.
  fs::copy_file(kSelector, bin / "selector");
  dir.Write("bin/orbane", "#!/bin/sh\n", true);
  dir.Write("share/orbane/DATA/Settings.dat", "1\r\n");
  dir.Write("share/orbane/HTML/Maps ENG.htm", "<html></html>");
  // Vehicles exists only under XDG_DATA_HOME and Maps only in share/orbane; the clicks below show
  // where each is looked up.
  dir.Write("xdg/orbane/HTML/Vehicles ENG.htm", "<html></html>");
  dir.Write("share/orbane/Launcher/Launcher.ini",
            "MUSIC\\Menu\\\r\nInstalled\r\n1\r\nPlay\r\n|orbane|\r\nVehicles\r\nHTML|Vehicles ENG.htm|\r\n"
            "Maps\r\nHTML|Maps ENG.htm|\r\n");
  auto click = [&](int n) {
    std::string out;
    // PATH is narrowed to system directories so the expected bin/orbane is not found through the
    // caller's PATH, and XDG_DATA_HOME points at the test's player directory.
    const std::string cmd = "XDG_DATA_HOME=" + Quote((dir.Root() / "xdg").string()) + " PATH=/usr/bin:/bin " +
                            Quote((bin / "selector").string()) + " --headless --click " + std::to_string(n);
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t got;
    while (p != nullptr && (got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    if (p != nullptr) pclose(p);
    return nlohmann::json::parse(out);
  };
  const nlohmann::json play = click(1);
  EXPECT_EQ(play["launcherDirectory"], (dir.Root() / "share/orbane").string());
  EXPECT_EQ(play["caption"], "Installed");
  EXPECT_EQ(play["click"]["kind"], "execute");
  EXPECT_EQ(play["click"]["program"], (bin / "orbane").string());
  // The player's exported page is found under XDG_DATA_HOME, while Maps, only installed, comes
  // from share/orbane.
  EXPECT_EQ(click(2)["click"]["file"], (dir.Root() / "xdg/orbane/HTML/Vehicles ENG.htm").string());
  EXPECT_EQ(click(3)["click"]["file"], (dir.Root() / "share/orbane/HTML/Maps ENG.htm").string());
}

TEST(SelectorProgram, DisplayScreenshotShowsPanelsPictureAndButtons) {
  // The screenshot opens a real window, so the test is skipped without an X display.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  TempLauncherDir dir;
  dir.WriteConfig({"", "Shot", "0", "First", "|a|", "Second", "|b|"});
  // The picture is one flat colour, so any sampled point inside it should show that colour.
  const std::vector<uint8_t> jpg = testing::FlatJpeg(339, 480, 20, 160, 60);
  dir.Write("Launcher/Launcher.jpg", std::string(jpg.begin(), jpg.end()));
  const fs::path png = dir.Root() / "shot.png";

  std::string out;
  ASSERT_EQ(RunSelector("--screenshot " + Quote(png.string()) + " --root " + Quote(dir.Root().string()), out), 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(testing::ReadPngFile(png, w, h, px));
  ASSERT_EQ(w, 638);
  ASSERT_EQ(h, 502);
  // Masks off alpha so pixels compare as 0xRRGGBB.
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(0, 0), 0xC4C4D4u);      // raised outer bevel, light edge
  EXPECT_EQ(at(637, 501), 0x444455u);  // and its dark edge
  EXPECT_EQ(at(500, 300), 0x8888AAu);  // the main panel below the buttons
  const uint32_t picture = at(180, 250);
  // JPEG loss lets each channel stray by up to 8.
  EXPECT_NEAR(static_cast<int>(picture >> 16), 20, 8);
  EXPECT_NEAR(static_cast<int>((picture >> 8) & 0xFF), 160, 8);
  EXPECT_NEAR(static_cast<int>(picture & 0xFF), 60, 8);
  // Both launch buttons carry a caption: some pixels of their face differ from the face colour.
  for (int top : {8, 39}) {
    int inked = 0;
    // Rows top + 6 to top + 18, across x 370 to 619, cover the caption area of each button face.
    for (int y = top + 6; y < top + 19; ++y)
      for (int x = 370; x < 620; ++x) inked += at(x, y) != 0xBBBBDDu;
    EXPECT_GT(inked, 20) << "button at " << top;
  }
}

}  // namespace
}  // namespace orbane
