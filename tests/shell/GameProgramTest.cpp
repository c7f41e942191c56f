// The game program itself, run over the data tree the build wrote (or a damaged copy of it).
#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "pilot/BuildPaths.h"
#include "platform/Files.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

// exitCode stays at -1 when the command cannot be started or the child does not exit normally, for
// example when a signal kills it, so no test can mistake that for a clean exit 0.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Runs a shell command line and keeps what it printed and its exit status.
RunResult RunCommand(const std::string& cmd) {
  RunResult r;
  // popen runs the line through the shell and gives a read end of its stdout; a null result
  // returns the default RunResult with empty output and -1.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // fgets reads at most 511 characters a call, so a longer line arrives in several pieces; each
  // piece is appended in order, so output still holds the whole stream.
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // pclose waits for the child and returns its wait status; only a normal exit is turned into its
  // exit code.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The trailing 2>&1 merges stderr into the captured output, so a test that expects "" proves
// nothing was printed on either stream. The args are pasted in unquoted, so they split on spaces
// as the shell sees them.
RunResult RunGame(const std::string& args) { return RunCommand(std::string(ORBANE_GAME_EXE) + " " + args + " 2>&1"); }

// nlohmann::json::parse throws on a missing, empty or malformed file, which fails the calling test
// with an exception instead of a wrong value.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// A copy of the built tree's DATA and GRAPHICS, to damage.
void CopyTree(const testing::TempDir& dir) {
  // Copies each of these five subdirectories recursively from the built game directory, so a test
  // can damage its copy without touching the build output; fs::copy throws if a source directory
  // is missing.
  for (const char* sub : {"DATA", "GRAPHICS", "SOUNDS", "MUSIC", "MISSIONS"})
    fs::copy(fs::path(ORBANE_GAME_DIR) / sub, dir.path() / sub, fs::copy_options::recursive);
}

// The script gives a frame number, down or up, and a key code in hex or decimal: 0x39 and 57 are
// the same key. The expected FrameTick 1400 is a clock starting at 1000 that advances 20 per frame
// over 20 frames.
TEST(GameProgram, HeadlessRunFromTitleToMenusByAKey) {
  testing::TempDir dir;
  const fs::path script = dir.path() / "input.txt";
  std::ofstream(script) << "# Space on frame 10, released two frames later\n10 down 0x39\n12 up 57\n\n";
  const fs::path dump = dir.path() / "state.json";
  const RunResult r = RunGame("--headless --frames 20 --seed 7 --input " + script.string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");  // every picture and font of the built tree loads
  const nlohmann::json s = ReadJson(dump);
  EXPECT_EQ(s["GameState"], 2);
  EXPECT_EQ(s["SoundsPlayed"], nlohmann::json::array({"Klik1"}));
  EXPECT_EQ(s["MusicStyle"], 1);
  EXPECT_EQ(s["FrameTick"], 1000 + 20 * 20);
  EXPECT_EQ(s["Settings"]["ScreenWidth"], 800);
  EXPECT_EQ(s["AwardsTextLines"], 23);
}

// Close is scheduled on frame 5 of 1000 frames, and the dumped FrameNumber is 4, so the run ends
// before that frame is counted rather than running on to 1000.
TEST(GameProgram, CloseButtonEndsTheRunEarly) {
  testing::TempDir dir;
  const fs::path script = dir.path() / "input.txt";
  std::ofstream(script) << "5 close\n";
  const fs::path dump = dir.path() / "state.json";
  const RunResult r = RunGame("--headless --frames 1000 --input " + script.string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json s = ReadJson(dump);
  EXPECT_EQ(s["Terminating"], true);
  EXPECT_EQ(s["FrameNumber"], 4);
}

// A bad value in Settings.dat stops the run with exit 1 and names the line, while a broken picture
// or font only prints a message and exits 0. An empty expected string is found at position 0, so
// the Awards.dat case checks only the exit code and that at most one line was printed.
TEST(GameProgram, BadFilesGiveOneClearMessage) {
  struct Case {
    const char* file;
    std::string content;
    int exitCode;
    const char* expected;
  };
  const Case cases[] = {
      {"DATA/Settings.dat", "1\r\n800\r\nwide\r\n32\r\n1\r\n5\r\n3\r\n1\r\n", 1, "Settings.dat, line 3"},
      {"DATA/Awards.dat", "", 0, ""},  // an empty award list is a valid one
      {"GRAPHICS/Misc.vtd", "VTDB but nothing more", 0, "(GRAPHICS\\Misc.vtd: -11)"},
      {"GRAPHICS/OrbaneFont.fnt", "not a font", 0, "GRAPHICS\\OrbaneFont.fnt"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    CopyTree(dir);
    // The binary mode keeps the \r\n endings exactly as written, and trunc replaces the copied
    // file with the new content.
    std::ofstream(dir.path() / c.file, std::ios::binary | std::ios::trunc) << c.content;
    const RunResult r = RunGame("--headless --frames 3 --root " + dir.path().string());
    EXPECT_EQ(r.exitCode, c.exitCode) << c.file << ": " << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.file << ": " << r.output;
    EXPECT_LE(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  // A missing Settings.dat is checked apart from the table because it is removed, not rewritten.
  testing::TempDir dir;
  CopyTree(dir);
  fs::remove(dir.path() / "DATA" / "Settings.dat");
  const RunResult r = RunGame("--headless --frames 3 --root " + dir.path().string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Settings.dat"), std::string::npos) << r.output;
}

// Three frames after --mission 2 the mission is running (GameState 3) and starts paused, with
// entities and checkpoints loaded.
TEST(GameProgram, MissionStartsAndABrokenOneLeavesTheGameWhereItWas) {
  testing::TempDir dir;
  CopyTree(dir);
  const fs::path dump = dir.path() / "state.json";
  const std::string common = "--headless --frames 3 --root " + dir.path().string() + " --dump-state " + dump.string();
  RunResult r = RunGame(common + " --mission 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  nlohmann::json s = ReadJson(dump);
  EXPECT_EQ(s["GameState"], 3);
  EXPECT_EQ(s["MissionNumber"], 2);
  EXPECT_EQ(s["Paused"], true);
  EXPECT_FALSE(s["EntityList"].empty());
  EXPECT_FALSE(s["MissionCheckpointList"].empty());

  // Entity file 7 cut short: one message naming it, and the game stays on the title screen.
  const fs::path ent = dir.path() / "MISSIONS" / "Mission7.ent";
  // Halving the size cuts the entity file short, which is enough to make mission 2 fail to load
  // it.
  fs::resize_file(ent, fs::file_size(ent) / 2);
  r = RunGame(common + " --mission 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Mission7.ent"), std::string::npos) << r.output;
  // Exactly one newline means one message, and the exit code stays 0 because a failed mission
  // start falls back to the title screen (GameState 1).
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  s = ReadJson(dump);
  EXPECT_EQ(s["GameState"], 1);
}

// Every refused option exits with 2, and rfind with position 0 checks that the single line starts
// with "orbane: ".
TEST(GameProgram, BadOptionsAreRefusedInOneLine) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--frames", "--frames needs a value"},
      {"--headless --frames -3", "--frames takes a whole number"},
      {"--bogus", "unknown option --bogus"},
      {"--mission 0", "--mission takes 1..255"},
      {"--tick 0", "--tick takes milliseconds"},
      {"--root /nonexistent/orbane", "is not a directory"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_EQ(r.output.rfind("orbane: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

// Each option must start a line after two spaces of indent.
TEST(GameProgram, HelpListsEveryOptionOnALineAndVersionPrintsTheVersion) {
  const RunResult help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--windowed", "--root DIR", "--headless", "--frames N", "--tick MS", "--seed S",
                             "--input FILE", "--dump-state FILE", "--screenshot FILE.png", "--mission N",
                             "--record FILE", "--stats FILE", "--version", "--help"}) {
    const size_t at = help.output.find("\n  " + std::string(option));
    ASSERT_NE(at, std::string::npos) << option;
    // One line each: the description follows on the same line.
    const size_t end = help.output.find('\n', at + 1);
    // The distance to the next newline must exceed the option text by more than 10 characters, so
    // its description sits on the same line.
    EXPECT_GT(end - at, std::string(option).size() + 10) << option;
  }
  // With 14 options listed, 15 newlines leave room for exactly one more line.
  EXPECT_EQ(std::count(help.output.begin(), help.output.end(), '\n'), 15) << help.output;
  const RunResult version = RunGame("--version");
  EXPECT_EQ(version.exitCode, 0);
  // ORBANE_VERSION is joined to the literal by string concatenation, so it must be a string
  // literal.
  EXPECT_EQ(version.output, "orbane " ORBANE_VERSION "\n");
}

// The files under dir with their sizes and times, to see that nothing was written there.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& dir) {
  // Each regular file maps to its size and last write time, so comparing two snapshots catches a
  // file added, removed, resized or rewritten; directories are not recorded, so a new empty
  // directory goes unseen.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
  return files;
}

// Lays out the program and the data tree as an install does (bin/ and share/orbane/) or as a
// portable copy (the program beside the tree); returns the program to run.
fs::path LayOut(const fs::path& top, bool installed) {
  const fs::path bin = installed ? top / "bin" : top;
  const fs::path tree = installed ? top / "share" / "orbane" : top;
  fs::create_directories(bin);
  fs::create_directories(tree);
  for (const char* sub : {"DATA", "GRAPHICS", "SOUNDS", "MUSIC", "MISSIONS"})
    fs::copy(fs::path(ORBANE_GAME_DIR) / sub, tree / sub, fs::copy_options::recursive);
  // The tests that follow rely on the copied program finding its data tree from this layout.
  fs::copy_file(ORBANE_GAME_EXE, bin / "orbane");
  return bin / "orbane";
}

RunResult RunCopy(const fs::path& program, const fs::path& xdg, const std::string& args) {
  // XDG_DATA_HOME is set for this one command only; the program path is single-quoted, but args
  // must bring their own quoting.
  return RunCommand("XDG_DATA_HOME='" + xdg.string() + "' '" + program.string() + "' " + args + " 2>&1");
}

// A session that starts, adds a pilot and closes the window: it writes settings, pilots, controls
// and records on the way out.
std::string WritingSession(const fs::path& dir) {
  // The close comes on frame 5 of 50, so the session ends through the close path that saves the
  // player's files.
  const fs::path script = dir / "input.txt";
  std::ofstream(script) << "5 close\n";
  return "--headless --frames 50 --input '" + script.string() + "'";
}

TEST(GameProgram, InstalledTreeIsOnlyReadAndThePlayersFilesGoToTheXdgDirectory) {
  testing::TempDir dir;
  const fs::path program = LayOut(dir.path() / "prefix", true);
  const fs::path tree = dir.path() / "prefix" / "share" / "orbane";
  // The shipped pilot list is written before the snapshot, so the snapshot includes it.
  WriteTextLines(tree / "DATA" / "Pilots.dat", {"aShipped Pilot"});
  const auto shipped = Snapshot(tree);
  const fs::path xdg = dir.path() / "xdg";

  const RunResult r = RunCopy(program, xdg, WritingSession(dir.path()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(Snapshot(tree), shipped);
  const fs::path own = xdg / "orbane" / "DATA";
  // The .etr file is named after the pilot in Pilots.dat, which shows the pilot list was read and
  // saved per pilot.
  for (const char* file : {"Settings.dat", "Pilots.dat", "Controls.dat", "Credits.dat", "Shipped Pilot.etr"})
    EXPECT_TRUE(fs::is_regular_file(own / file)) << file;
  // Seeded from the shipped defaults, and the player's copy wins from then on.
  EXPECT_EQ(ReadTextLines(own / "Pilots.dat"), std::vector<std::string>{"aShipped Pilot"});
  // Rewriting the player's copy and then finding "Own Pilot" in the next dump shows that this
  // copy, not the shipped one, is read from then on.
  WriteTextLines(own / "Pilots.dat", {"cOwn Pilot"});
  const fs::path dump = dir.path() / "state.json";
  ASSERT_EQ(RunCopy(program, xdg, "--headless --frames 2 --dump-state '" + dump.string() + "'").exitCode, 0);
  EXPECT_NE(ReadJson(dump).dump().find("Own Pilot"), std::string::npos);
  EXPECT_EQ(Snapshot(tree), shipped);
}

TEST(GameProgram, InstalledTreeWithoutAPlaceToWritePlaysWithoutSaving) {
  testing::TempDir dir;
  const fs::path program = LayOut(dir.path() / "prefix", true);
  const fs::path tree = dir.path() / "prefix" / "share" / "orbane";
  const auto shipped = Snapshot(tree);
  // A file where the directory would have to be: nothing can be made under it, even by root.
  std::ofstream(dir.path() / "blocked") << "x";
  const fs::path dump = dir.path() / "state.json";
  const RunResult r = RunCopy(program, dir.path() / "blocked" / "xdg",
                              WritingSession(dir.path()) + " --dump-state '" + dump.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The game still exits 0 and warns in exactly one line that nothing will be saved.
  EXPECT_NE(r.output.find("will not be saved"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_EQ(ReadJson(dump)["Terminating"], true);
  EXPECT_EQ(Snapshot(tree), shipped);
}

TEST(GameProgram, PortableTreeWritesBesideTheProgram) {
  testing::TempDir dir;
  const fs::path program = LayOut(dir.path() / "portable", false);
  const fs::path pilots = dir.path() / "portable" / "DATA" / "Pilots.dat";
  WriteTextLines(pilots, {"aPortable Pilot"});
  // Moving the time back an hour makes the rewrite during the session show as a later time, even
  // on a file system with coarse time stamps.
  fs::last_write_time(pilots, fs::last_write_time(pilots) - std::chrono::hours(1));
  const auto before = fs::last_write_time(pilots);
  const fs::path xdg = dir.path() / "xdg";
  const RunResult r = RunCopy(program, xdg, WritingSession(dir.path()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GT(fs::last_write_time(pilots), before);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "portable" / "DATA" / "Portable Pilot.etr"));
  // The XDG directory is never created, so a portable tree keeps every write beside the program.
  EXPECT_FALSE(fs::exists(xdg));
}

// Reads a PNG into 0xAARRGGBB pixels.
bool ReadPng(const fs::path& file, int& w, int& h, std::vector<uint32_t>& argb) {
  // The simplified libpng API needs a zeroed png_image with version set before the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // BGRA bytes read as a uint32_t give 0xAARRGGBB on a little-endian machine.
  image.format = PNG_FORMAT_BGRA;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // A row stride of 0 means tightly packed rows, matching the w*h buffer sized above.
  return png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) != 0;
}

TEST(GameProgram, DisplayTitleScreenshotShowsThePicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test script runs Xvfb)";
  testing::TempDir dir;
  const fs::path shot = dir.path() / "title.png";
  // A few frames in, the iris has opened on the first title picture.
  const RunResult r = RunGame("--windowed --frames 40 --screenshot " + shot.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(ReadPng(shot, w, h, px));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // The middle of the screen shows the picture through the iris; the corners stay black.
  size_t lit = 0;
  // The loop masks off alpha and counts pixels in the central 200 by 200 square whose RGB value
  // exceeds 0x101010; more than 20000 of the 40000 must be lit.
  for (int y = 200; y < 400; ++y)
    for (int x = 300; x < 500; ++x)
      if ((px[static_cast<size_t>(y * w + x)] & 0xFFFFFF) > 0x101010) ++lit;
  EXPECT_GT(lit, 200u * 200u / 2);
  // px[0] is the top-left corner, which must be pure black.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
}


TEST(GameProgram, RecordedSessionReplaysHeadless) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test script runs Xvfb)";
  testing::TempDir dir;
  CopyTree(dir);
  const fs::path script = dir.path() / "input.txt", record = dir.path() / "record.txt", dump = dir.path() / "s.json";
  std::ofstream(script) << "5 down 0x39\n7 up 0x39\n";
  RunResult r = RunGame("--windowed --frames 12 --root " + dir.path().string() + " --input " + script.string() +
                        " --record " + record.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The recording is read back with the same parser as an input script, so its format must be that
  // of a script.
  const std::vector<ScheduledAction> recorded = ReadInputScript(record.string());
  ASSERT_FALSE(recorded.empty());
  // The first recorded action is the scripted Space press, key code 0x39.
  EXPECT_EQ(recorded.front().action, ScriptAction::Down(0x39));
  // The record is an input script: replayed, it takes the game from the title into the menus.
  r = RunGame("--headless --frames 12 --root " + dir.path().string() + " --input " + record.string() +
              " --dump-state " + dump.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Replayed headless, the record reaches the menus (GameState 2), just as the live key press did.
  EXPECT_EQ(ReadJson(dump)["GameState"], 2);
}
}  // namespace
}  // namespace orbane
