/*
 * Checks how a launch command of directory, file and parameters separated by bars becomes a
 * LaunchPlan, how StartLaunch runs it, and how the launcher state reacts to clicks, start-up files
 * and painting. PlanLaunch resolves names against the launcher root and picks a kind of target.
 * StartLaunch starts the planned program and returns its pid, which the tests reap with waitpid.
 * ClickTest drives ClickLaunchButton with a LaunchStarter that records plans instead of spawning,
 * so busy periods, close-after-launch and fatal errors can be checked without processes. The
 * remaining tests cover start-up from Launcher.ini, music directory text, mail links, bevel
 * colours and JPEG rejection.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "launcher/Launch.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherTestSupport.h"
#include "pilot/BuildPaths.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;
using testing::TempLauncherDir;

// Reads the whole file in binary mode so the marker's newlines compare byte for byte; a missing
// file gives an empty string, which then fails the comparison.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Records its working directory and every argument, one a line.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "pwd > marker.txt\n"
    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> marker.txt; done\n";

TEST(Launch, StartsTheProgramWithItsArgumentsInItsWorkingDirectory) {
  TempLauncherDir dir;
  dir.Write("bin/Record.sh", kRecorder, true);
  fs::create_directories(dir.Root() / "work space");
  // The file is found from the working directory, backslashes and letter case as Windows wrote them.
  const LaunchPlan plan = PlanLaunch(dir.Root(), "work space | ..\\BIN\\record.sh | one \"two words\" \"\" C:\\x");
  // The file '..\BIN\record.sh', taken from 'work space', lands on bin/Record.sh, so program must
  // carry the real on-disk spelling.
  ASSERT_EQ(plan.kind, LaunchKind::kExecute);
  EXPECT_EQ(plan.workingDirectory, dir.Root() / "work space");
  EXPECT_EQ(plan.program, (dir.Root() / "bin/Record.sh").string());

  // StartLaunch really starts the script here, and the child must be reaped with waitpid before
  // its marker can be read.
  const LaunchOutcome outcome = StartLaunch(plan);
  ASSERT_GT(outcome.pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(outcome.pid, &status, 0), outcome.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The first marker line is the working directory and each argument follows in brackets, so the
  // empty "" argument shows as [] and C:\x keeps its backslash.
  EXPECT_EQ(ReadAll(dir.Root() / "work space/marker.txt"),
            (dir.Root() / "work space").string() + "\n[one]\n[two words]\n[]\n[C:\\x]\n");
}

TEST(Launch, ParametersAreNeverInterpretedByAShell) {
  TempLauncherDir dir;
  dir.Write("rec.sh", kRecorder, true);
  // The parameter text holds command substitution, a semicolon and backticks; if a shell saw it,
  // pwned or pwned2 would appear in the root.
  const LaunchPlan plan = PlanLaunch(dir.Root(), "|rec.sh|$(touch pwned) ;touch pwned2 `x`");
  const LaunchOutcome outcome = StartLaunch(plan);
  ASSERT_GT(outcome.pid, 0);
  waitpid(outcome.pid, nullptr, 0);
  EXPECT_FALSE(fs::exists(dir.Root() / "pwned"));
  EXPECT_FALSE(fs::exists(dir.Root() / "pwned2"));
  // Each word arrives as a literal argument, split only at spaces, with its dollar sign,
  // parentheses and backticks intact.
  EXPECT_EQ(ReadAll(dir.Root() / "marker.txt"),
            dir.Root().string() + "\n[$(touch]\n[pwned)]\n[;touch]\n[pwned2]\n[`x`]\n");
}

TEST(Launch, PlansForEveryKindOfTarget) {
  TempLauncherDir dir;
  dir.Write("Docs/Read Me.txt", "hello");
  dir.Write("tool", kRecorder, true);
  struct Case {
    const char* command;
    LaunchKind kind;
  };
  // Each row pairs a command with the kind PlanLaunch must choose: a missing file or empty command
  // gives kFileNotFound, a missing working directory kPathNotFound, an existing file or directory
  // kOpen, and an executable kExecute.
  const Case cases[] = {
      {"|missing.exe|", LaunchKind::kFileNotFound},
      {"|Docs\\missing.txt|", LaunchKind::kFileNotFound},
      {"||", LaunchKind::kFileNotFound},  // names no file at all
      {"", LaunchKind::kFileNotFound},
      {"Docs|tool|", LaunchKind::kFileNotFound},  // relative to the working directory, not the launcher's
      {"no such dir|sh|", LaunchKind::kPathNotFound},
      {"|Docs\\Read Me.txt|ignored", LaunchKind::kOpen},
      {"|docs|", LaunchKind::kOpen},  // a directory goes to the opener too
      {"|tool|", LaunchKind::kExecute},
      {"Docs|sh|-c true", LaunchKind::kExecute},  // a bare program name comes from PATH
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // my-opener is the program that kOpen plans hand the target to; it need not exist for
    // planning.
    EXPECT_EQ(PlanLaunch(dir.Root(), c.command, "my-opener").kind, c.kind);
  }
  const LaunchPlan open = PlanLaunch(dir.Root(), "|Docs\\Read Me.txt|ignored", "my-opener");
  EXPECT_EQ(open.program, "my-opener");
  // An open plan runs the opener with the resolved file as its only argument; the command's
  // parameters are dropped and an empty directory part means the launcher root.
  EXPECT_EQ(open.argv, (std::vector<std::string>{"my-opener", (dir.Root() / "Docs/Read Me.txt").string()}));
  EXPECT_EQ(open.workingDirectory, dir.Root());
}

class ClickTest : public ::testing::Test {
 protected:
  // Every test gets an executable rec.sh; Start then writes a config whose button 1 runs it and
  // whose button 2 names a file that does not exist.
  void SetUp() override { dir.Write("rec.sh", kRecorder, true); }
  LauncherState Start(const std::string& closeLine) {
    // Line three is the close-after-launch flag that each test picks.
    dir.WriteConfig({"MUSIC\\Menu\\", "Caption", closeLine, "Run", "|rec.sh|a", "Broken", "|nothing.sh|"});
    LauncherState s = StartLauncher(dir.Root(), music);
    EXPECT_FALSE(s.startupMessage);
    return s;
  }
  LaunchStarter Recorder() {
    // Records each plan and reports a made-up pid without starting anything, so clicks can be
    // checked without child processes.
    return [this](const LaunchPlan& p) {
      started.push_back(p);
      return LaunchOutcome{4242, 0};
    };
  }
  TempLauncherDir dir;
  NullLauncherMusic music;
  std::vector<LaunchPlan> started;
};

TEST_F(ClickTest, BusyPeriodSwallowsClicksForFiveSeconds) {
  LauncherState s = Start("0");
  // 0xFFFFF000 is 4096 ms before the 32-bit counter wraps, so t0 + 4999 becomes 903 and t0 + 5000
  // becomes 904; only an unsigned difference still sees 4999 and 5000 ms.
  const uint32_t t0 = 0xFFFFF000u;  // the tick counter wraps during the busy period
  // The first click launches and stops the music, which starts the five-second busy period.
  EXPECT_FALSE(ClickLaunchButton(s, 1, t0, music, Recorder()).ignored);
  EXPECT_TRUE(music.stopped);
  EXPECT_FALSE(s.quit);  // "0" keeps the launcher open
  EXPECT_FALSE(MainAcceptsInput(s));
  TickLauncher(s, t0 + 4999);
  EXPECT_TRUE(ClickLaunchButton(s, 1, t0 + 4999, music, Recorder()).ignored);
  // A tick at 5000 ms ends the busy period, where 4999 did not.
  TickLauncher(s, t0 + 5000);
  EXPECT_TRUE(MainAcceptsInput(s));
  EXPECT_FALSE(ClickLaunchButton(s, 1, t0 + 5000, music, Recorder()).ignored);
  // Only the first and third clicks reached the starter; the swallowed click added no plan.
  ASSERT_EQ(started.size(), 2u);
  // argv[0] is the resolved program path and the command's parameter 'a' follows it.
  EXPECT_EQ(started[0].argv, (std::vector<std::string>{(dir.Root() / "rec.sh").string(), "a"}));
}

TEST_F(ClickTest, CloseAfterLaunch) {
  LauncherState s = Start("1");
  ClickLaunchButton(s, 1, 0, music, Recorder());
  EXPECT_TRUE(s.quit);
  EXPECT_FALSE(s.errorExit);
}

TEST_F(ClickTest, MissingFileIsFatalAndStartsNothing) {
  LauncherState s = Start("0");
  // Button 2 names nothing.sh, which is missing, so the click fails before the starter or the
  // music is touched.
  const LaunchReport r = ClickLaunchButton(s, 2, 0, music, Recorder());
  ASSERT_TRUE(r.fatalMessage);
  EXPECT_EQ(*r.fatalMessage, "  Filename not found !  ");
  EXPECT_TRUE(s.errorExit);
  EXPECT_TRUE(s.quit);
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(music.stopped);
}

TEST(Launcher, StartUpReadsConfigurationPictureAndMusic) {
  TempLauncherDir dir;
  NullLauncherMusic music;
  // Without Launcher.ini, start-up reports a message and starts no music.
  EXPECT_EQ(StartLauncher(dir.Root(), music).startupMessage, std::optional<std::string>("Launcher.ini not found"));
  EXPECT_FALSE(music.started);

  // Windows-1250 caption ("Výběr"), an empty music line, and a picture.
  dir.WriteConfig({"",
                   "  V\xFD"
                   "b\xECr  ",
                   "0"});
  const std::vector<uint8_t> jpg = testing::FlatJpeg(16, 8, 200, 30, 30);
  dir.Write("Launcher/Launcher.jpg", std::string(jpg.begin(), jpg.end()));
  // The empty music line makes the music directory the launcher root plus a slash; the caption
  // loses its outer spaces but keeps its bytes unchanged.
  LauncherState s = StartLauncher(dir.Root(), music);
  EXPECT_FALSE(s.startupMessage);
  EXPECT_EQ(s.config.caption,
            "V\xFD"
            "b\xECr");
  EXPECT_TRUE(music.started);
  EXPECT_EQ(music.directories, dir.Root().string() + "/");  // the launcher directory itself
  ASSERT_TRUE(s.picture);
  EXPECT_EQ(s.picture->width, 16);
  EXPECT_EQ(s.picture->height, 8);
  // JPEG compression is lossy, so the first red byte is checked within 6 of 200.
  EXPECT_NEAR(s.picture->rgb[0], 200, 6);

  // A broken picture leaves the panel plain.
  dir.Write("Launcher/Launcher.jpg", "not a jpeg");
  EXPECT_FALSE(StartLauncher(dir.Root(), music).picture);
}

TEST(Launcher, MusicDirectoryTextKeepsLineOneAsItIs) {
  // Backslashes in line one become slashes under the root, and the text after the bar is kept as a
  // further directory.
  EXPECT_EQ(MusicDirectoryText("/g", "MUSIC\\Menu\\|/opt/more"), "/g/MUSIC/Menu/|/opt/more");
  // A root that already ends in a slash gets none added, and a leading space of line one stays.
  EXPECT_EQ(MusicDirectoryText("/g/", " x"), "/g/ x");
}

TEST(Launcher, MailLink) {
  // An empty address gives no link; otherwise the subject's spaces are percent-encoded as %20.
  EXPECT_EQ(MailLink(""), "");
  EXPECT_EQ(MailLink("me@example.org"),
            "mailto:me@example.org?subject=bORBANE%202731:%20Tides%20of%20Meridian&cc=%20&body=%20");
}

TEST(Launcher, PanelBevelColours) {
  // Mix takes the midpoint of each channel: (136 + 255) / 2 = 195.5 becomes 196 and (170 + 255) /
  // 2 = 212.5 becomes 212, half-way values going to the even neighbour.
  EXPECT_EQ(Mix(Rgb{136, 136, 170}, Rgb{255, 255, 255}), (Rgb{196, 196, 212}));
  EXPECT_EQ(Mix(Rgb{136, 136, 170}, Rgb{0, 0, 0}), (Rgb{68, 68, 85}));
  EXPECT_EQ(Mix(Rgb{187, 187, 221}, Rgb{0, 0, 0}), (Rgb{94, 94, 110}));  // 93.5 and 110.5 go to even

  LauncherState s;
  s.config.buttons = {LaunchButton{1, "Play", 8}};
  s.config.commands = {"|x|"};
  LauncherFonts fonts;
  fonts.Load();
  Canvas c;
  // With no picture loaded, the main window paints a raised outer bevel, the panel, a sunk frame
  // and a plain picture area.
  PaintMainWindow(s, fonts, c);
  // The outer bevel's light edge is the panel colour mixed with white, and its dark edge is the
  // panel mixed with black.
  EXPECT_EQ(c.RgbAt(0, 0), (Rgb{196, 196, 212}));
  EXPECT_EQ(c.RgbAt(2, 100), (Rgb{196, 196, 212}));
  EXPECT_EQ(c.RgbAt(637, 501), (Rgb{68, 68, 85}));
  EXPECT_EQ(c.RgbAt(635, 100), (Rgb{68, 68, 85}));
  EXPECT_EQ(c.RgbAt(3, 3), (Rgb{136, 136, 170}));
  EXPECT_EQ(c.RgbAt(8, 8), (Rgb{94, 94, 110}));        // the picture frame is sunk
  EXPECT_EQ(c.RgbAt(100, 100), (Rgb{187, 187, 221}));  // no picture: plain panel
}

TEST(Launcher, DecodeRejectsGarbage) {
  RgbPicture p;
  std::string error;
  // Both an empty buffer and a truncated header must fail, leaving the picture empty and an error
  // text behind.
  EXPECT_FALSE(DecodeJpeg({}, p, error));
  EXPECT_FALSE(DecodeJpeg({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}, p, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(p.width, 0);
  // A header that claims 65000 x 65000 pixels must not make the launcher ask for 12 GB.
  std::ifstream in(std::string(ORBANE_FUZZ_CORPUS) + "/jpeg/huge_header", std::ios::binary);
  const std::vector<uint8_t> huge((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(huge.empty());
  // The size check must come before the pixel buffer is allocated, so rgb stays empty.
  EXPECT_FALSE(DecodeJpeg(huge, p, error));
  EXPECT_EQ(error, "picture of 65000 x 65000 pixels is too large");
  EXPECT_TRUE(p.rgb.empty());
}

}  // namespace
}  // namespace orbane
