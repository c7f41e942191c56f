// Where the game's files live: portable beside the program, installed with the player's files in
// the XDG data directory, or wherever --root says.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/DataLayout.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

// Creates any missing parent directories first, so one call can lay down a file deep inside a
// fresh tree.
void Touch(const fs::path& file, const std::string& text = "x") {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DataLayout, PicksPortableInstalledOrRoot) {
  testing::TempDir dir;
  const fs::path top = dir.path();
  // Only the portable directory and the share tree hold game data; usr/bin is left empty, so the
  // installed cases must find their data in the share tree beside it.
  Touch(top / "portable" / "DATA" / "Settings.dat");
  Touch(top / "usr" / "share" / "orbane" / "DATA" / "Settings.dat");
  fs::create_directories(top / "usr" / "bin");
  struct Case {
    const char* what;
    fs::path programDir, root;
    std::string xdg, home;
    // What the injected writability check answers for every path in this case.
    bool writable;
    fs::path data, user;
    bool portable;
  };
  const fs::path share = top / "usr" / "share" / "orbane";
  // The user directory comes from XDG_DATA_HOME plus orbane, otherwise from home plus
  // .local/share/orbane, and is empty when neither is usable; a read-only portable copy keeps its
  // data but stores the player's files the installed way, and --root serves as both data and user
  // directory even when it is not writable.
  const Case cases[] = {
      {"portable tree", top / "portable", {}, "/x", "/h", true, top / "portable", top / "portable", true},
      {"installed", top / "usr" / "bin", {}, "/x", "/h", true, share, "/x/orbane", false},
      {"installed, no XDG_DATA_HOME", top / "usr" / "bin", {}, "", "/h", true, share, "/h/.local/share/orbane", false},
      {"installed, a relative XDG_DATA_HOME counts as unset", top / "usr" / "bin", {}, "rel", "/h", true, share,
       "/h/.local/share/orbane", false},
      {"installed, no home at all", top / "usr" / "bin", {}, "", "", true, share, "", false},
      {"read-only portable copy", top / "portable", {}, "/x", "/h", false, top / "portable", "/x/orbane", false},
      {"--root wins", top / "usr" / "bin", top / "elsewhere", "/x", "/h", false, top / "elsewhere",
       top / "elsewhere", true},
  };
  for (const Case& c : cases) {
    DataLayoutInputs in;
    in.programDir = c.programDir;
    in.root = c.root;
    in.xdgDataHome = c.xdg;
    in.home = c.home;
    // Captures the case by reference; it is only called within this iteration, while c is still
    // the current case.
    in.writable = [&](const fs::path&) { return c.writable; };
    const DataLayout l = LocateDataLayout(in);
    EXPECT_EQ(l.data, c.data) << c.what;
    EXPECT_EQ(l.user, c.user) << c.what;
    EXPECT_EQ(l.portable, c.portable) << c.what;
  }
}

TEST(DataLayout, PlayersFilesAreSeededOnceAndWinOverTheShippedOnes) {
  testing::TempDir dir;
  const fs::path shipped = dir.path() / "share";
  Touch(shipped / "DATA" / "Settings.dat", "shipped");
  Touch(shipped / "DATA" / "Pilots.dat", "shipped");
  Touch(shipped / "DATA" / "Rookie.etr", "shipped");
  Touch(shipped / "DATA" / "Awards.dat", "shipped");
  const fs::path user = dir.path() / "xdg" / "orbane";
  Touch(user / "DATA" / "Pilots.dat", "own");
  {
    // A non-portable layout copies the player's files from the shipped tree on construction,
    // unless a copy already exists there.
    const UserDirectory dirs(DataLayout{shipped, user, false});
    EXPECT_TRUE(dirs.Saving()) << dirs.Notice();
    const GamePaths paths = dirs.Paths();
    EXPECT_EQ(paths.Resolve("DATA\\Settings.dat"), user / "DATA" / "Settings.dat");  // seeded
    // Lookup ignores the case of the name, and finds the seeded copy under its shipped spelling.
    EXPECT_EQ(paths.Resolve("data\\rookie.ETR"), user / "DATA" / "Rookie.etr");
    EXPECT_EQ(paths.Resolve("DATA\\Awards.dat"), shipped / "DATA" / "Awards.dat");  // only read: not copied
    // Writes always go to the user directory, even for a file that exists in neither tree.
    EXPECT_EQ(paths.WritePath("HTML\\Maps ENG.htm"), user / "HTML" / "Maps ENG.htm");
    EXPECT_EQ(ReadTextLines(paths.Resolve("DATA\\Pilots.dat")), std::vector<std::string>{"own"});  // kept
  }
  // A portable tree is both at once.
  const GamePaths portable = UserDirectory(DataLayout{shipped, shipped, true}).Paths();
  EXPECT_EQ(portable.WritePath("DATA\\Pilots.dat"), shipped / "DATA" / "Pilots.dat");
  // Setting up a portable tree creates no directories of its own.
  EXPECT_FALSE(fs::exists(shipped / "HTML"));
}

// The user directory would sit beneath a regular file, so it can never be created.
TEST(DataLayout, WithNowhereToWriteTheGamePlaysWithoutSaving) {
  testing::TempDir dir;
  const fs::path shipped = dir.path() / "share";
  Touch(shipped / "DATA" / "Settings.dat", "shipped");
  Touch(dir.path() / "file");
  fs::path throwaway;
  {
    const UserDirectory dirs(DataLayout{shipped, dir.path() / "file" / "orbane", false});
    EXPECT_FALSE(dirs.Saving());
    EXPECT_NE(dirs.Notice().find("will not be saved"), std::string::npos) << dirs.Notice();
    // Writes still work, somewhere that goes with the session.
    throwaway = dirs.Paths().WriteRoot();
    WriteTextLines(dirs.Paths().WritePath("DATA\\Pilots.dat"), {"aRookie"});
    EXPECT_EQ(ReadTextLines(dirs.Paths().Resolve("DATA\\Settings.dat")), std::vector<std::string>{"shipped"});
  }
  // Destroying the UserDirectory removes the session's write root, and the shipped tree never
  // received the written file.
  EXPECT_FALSE(fs::exists(throwaway));
  EXPECT_FALSE(fs::exists(shipped / "DATA" / "Pilots.dat"));
}

}  // namespace
}  // namespace orbane
