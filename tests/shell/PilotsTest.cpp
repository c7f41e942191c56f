#include "pilot/BuildPaths.h"
#include "shell/Pilots.h"

#include <gtest/gtest.h>

#include "databuild/PlayerFiles.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "shell/TestGame.h"
#include "world/CodeAlphabet.h"

namespace orbane {

namespace {

PilotRecord RecordWith(std::initializer_list<int> awards) {
  PilotRecord r{};
  for (int a : awards) r[static_cast<size_t>(a - 1)] = 1;
  return r;
}

PilotRecord RecordOnDisk(const testing::TempDir& dir, std::string_view name) {
  const std::vector<uint8_t> bytes = ReadBinaryFile(GamePaths(dir.path()).Resolve(PilotRecordPath(name)));
  EXPECT_EQ(bytes.size(), kPilotRecordSize);
  PilotRecord r{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), kPilotRecordSize), r.begin());
  return r;
}

}  // namespace

TEST(Pilots, ProgressCharacters) {
  struct Case {
    std::string line;
    int progress;
  };
  for (const Case& t : {Case{"aTom", 1}, Case{"zTom", 26}, Case{"ATom", 27}, Case{"JTom", 36}, Case{"~Tom", 85},
                        Case{"|Tom", 0}, Case{" Tom", 0}, Case{"", 0}, Case{std::string(1, '\xE1') + "x", 0}}) {
    EXPECT_EQ(ProgressOf(t.line), t.progress) << t.line;
  }
  EXPECT_EQ(ProgressOf(std::string(1, CodeChar(27)) + "Eva"), 27);
  EXPECT_EQ(WithProgress("aEva", 36), "JEva");
  EXPECT_EQ(WithProgress("JEva", 99), "~Eva");
  EXPECT_EQ(PilotName("aEva Nová"), "Eva Nová");
}

TEST(Pilots, FileLinesBlankLinesUnlockLineAndEmptyFile) {
  // Blank lines go, other lines stay byte for byte (blanks in the name included).
  EXPECT_EQ(ParsePilotLines({"aTom", "", "   ", "\t", "cEva  ", " bJan"}, "New player"),
            (std::vector<std::string>{"aTom", "cEva  ", " bJan"}));
  // The unlock line, in any letter case and with blanks around it, is a pilot with every mission.
  const std::vector<std::string> unlocked = ParsePilotLines({"aTom", "  open meridian "}, "New player");
  ASSERT_EQ(unlocked.size(), 2u);
  EXPECT_EQ(ProgressOf(unlocked[1]), 36);
  EXPECT_EQ(PilotName(unlocked[1]), "Meridian Ace");
  // A line cut to the name's 64 bytes must read back as the same roster: one the cut leaves blank
  // or turns into the unlock line goes now, not at the next reading; one still a name stays, cut.
  EXPECT_EQ(ParsePilotLines({"aTom", "\x0e" + std::string(72, '\0') + "@", "a" + std::string(70, ' ') + "x",
                             " open meridian" + std::string(60, ' ') + "x"},
                            "New player"),
            (std::vector<std::string>{"aTom", "a" + std::string(64, ' ')}));
  // A file without a pilot still gives the front end one to make current.
  for (const std::vector<std::string>& empty : {std::vector<std::string>{}, std::vector<std::string>{"", " "}})
    EXPECT_EQ(ParsePilotLines(empty, "New player"), (std::vector<std::string>{"aNew player"}));
}

TEST(Pilots, RecordPathsStayInsideData) {
  struct Case {
    std::string name;
    std::string path;
  };
  const std::string jiri = Utf8ToCp1250("Jiří");
  for (const Case& t : {Case{"Tom", "DATA\\Tom.etr"},
                        Case{Utf8ToCp1250("Eva Nová-2."), "DATA\\Eva Nov\xC3\xA1-2..etr"},
                        Case{jiri, "DATA\\Ji\xC5\x99\xC3\xAD.etr"}, Case{"..", "DATA\\%2E2E.etr"},
                        Case{"../x", "DATA\\%2E2E2F78.etr"}, Case{"a\\b", "DATA\\%615C62.etr"},
                        Case{"a/b", "DATA\\%612F62.etr"}, Case{"", "DATA\\%.etr"}, Case{"x\ty", "DATA\\%780979.etr"},
                        Case{"%41", "DATA\\%253431.etr"}, Case{std::string("\x81"), "DATA\\%81.etr"}}) {
    EXPECT_EQ(PilotRecordPath(t.name), t.path) << t.name;
    EXPECT_EQ(PilotNameOfRecordPath(t.path), t.name) << t.path;
  }
  // Whatever the name, the record lands in DATA.
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "DATA");
  PilotsState s;
  for (const std::string name : {"../../escaped", "/tmp/escaped", "..\\up", "a\nb"}) {
    s.PilotLines = {"a" + name};
    s.EarnedAwards = RecordWith({3});
    SavePilotRecord(s, GamePaths(dir.path()));
    EXPECT_EQ(RecordOnDisk(dir, name), RecordWith({3})) << name;
  }
  // A name longer than the name field could ever hold (a hand-edited roster, a rename) is cut, so
  // that its record can still be saved: the widest characters in UTF-8, and the encoded form.
  constexpr size_t kKept = 64;
  for (const char c : {'\x80', '%'}) {
    s.PilotLines = ParsePilotLines({"a" + std::string(300, c)}, "New player");
    EXPECT_EQ(PilotName(s.PilotLines[0]), std::string(kKept, c));
    RenamePilot(s, std::string(500, c));
    EXPECT_EQ(PilotName(s.PilotLines[0]), std::string(kKept, c));
    SavePilotRecord(s, GamePaths(dir.path()));
    EXPECT_EQ(RecordOnDisk(dir, PilotName(s.PilotLines[0])), RecordWith({3}));
  }
  size_t inData = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (e.is_regular_file()) {
      EXPECT_EQ(e.path().parent_path(), dir.path() / "DATA") << e.path();
      ++inData;
    }
  }
  EXPECT_EQ(inData, 6u);
}

TEST(Pilots, LoadSaveRoundTripAndRecords) {
  testing::TempDir dir;
  const GamePaths paths(dir.path());
  const std::string name = "c" + Utf8ToCp1250("Jiří ");
  dir.WriteLines("DATA\\Pilots.dat", {"", "bTom", name, "  "});
  const PilotRecord tom = RecordWith({1, 23});
  WriteBinaryFile(paths.Resolve("DATA\\Tom.etr"), std::vector<uint8_t>(tom.begin(), tom.end()));

  PilotsState s;
  LoadPilots(s, paths, "New player");
  EXPECT_EQ(s.PilotLines, (std::vector<std::string>{"bTom", name}));
  EXPECT_EQ(s.Current, 0);
  EXPECT_EQ(s.EarnedAwards, RecordWith({1, 23}));

  // The second pilot has no record yet: he gets a clear one, written at once.
  SelectPilot(s, paths, 1);
  EXPECT_EQ(s.EarnedAwards, PilotRecord{});
  EXPECT_EQ(RecordOnDisk(dir, PilotName(name)), PilotRecord{});
  s.EarnedAwards = RecordWith({5});
  SelectPilot(s, paths, 0);  // saves his record before leaving him
  EXPECT_EQ(RecordOnDisk(dir, PilotName(name)), RecordWith({5}));
  EXPECT_EQ(s.EarnedAwards, RecordWith({1, 23}));

  SavePilots(s, paths);
  EXPECT_EQ(ReadTextLines(paths.Resolve("DATA\\Pilots.dat")), s.PilotLines);
  PilotsState again;
  LoadPilots(again, paths, "New player");
  EXPECT_EQ(again.PilotLines, s.PilotLines);

  // A cut record is an error naming the file, not a record of whatever happened to be in memory.
  WriteBinaryFile(paths.Resolve("DATA\\Tom.etr"), {1, 2, 3});
  try {
    LoadPilots(again, paths, "New player");
    ADD_FAILURE() << "a 3-byte record was taken";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("Tom.etr"), std::string::npos) << e.what();
  }
  EXPECT_THROW(LoadPilots(again, GamePaths(dir.path() / "nowhere"), "x"), GameError);
  // A shutdown after a start-up that never got to the roster leaves the file alone.
  SavePilots(PilotsState{}, paths);
  SavePilotRecord(PilotsState{}, paths);
  EXPECT_EQ(ReadTextLines(paths.Resolve("DATA\\Pilots.dat")), s.PilotLines);
  EXPECT_FALSE(paths.Exists("DATA\\%.etr"));
}

TEST(Pilots, EmptyPilotsFileGivesOneDefaultPilot) {
  testing::TempDir dir;
  dir.WriteLines("DATA\\Pilots.dat", {});
  PilotsState s;
  LoadPilots(s, GamePaths(dir.path()), "New player");
  EXPECT_EQ(s.PilotLines, (std::vector<std::string>{"aNew player"}));
  EXPECT_EQ(CurrentProgress(s), 1);
  EXPECT_TRUE(GamePaths(dir.path()).Exists("DATA\\New player.etr"));
}

TEST(Pilots, AddRenameDelete) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "DATA");
  const GamePaths paths(dir.path());
  PilotsState s;
  s.PilotLines = {"eTom"};
  s.EarnedAwards = RecordWith({2});

  AddPilot(s, paths, "New player");
  EXPECT_EQ(s.PilotLines, (std::vector<std::string>{"eTom", "aNew player"}));
  EXPECT_EQ(s.Current, 1);
  EXPECT_EQ(CurrentProgress(s), 1);
  EXPECT_EQ(s.EarnedAwards, PilotRecord{});
  EXPECT_EQ(RecordOnDisk(dir, "Tom"), RecordWith({2}));

  // Enter trims the name and falls back to the default; a click keeps the text as it stands.
  EXPECT_EQ(EnteredPilotName("  Eva ", true, "New player"), "Eva");
  EXPECT_EQ(EnteredPilotName("   ", true, "New player"), "New player");
  EXPECT_EQ(EnteredPilotName("  Eva ", false, "New player"), "  Eva ");
  EXPECT_EQ(EnteredPilotName("", false, "New player"), "");
  SelectPilot(s, paths, 0);
  RenamePilot(s, EnteredPilotName("Tomas", true, "New player"));
  EXPECT_EQ(s.PilotLines[0], "eTomas");  // progress kept
  EXPECT_EQ(PilotNames(s), (std::vector<std::string>{"Tomas", "New player"}));

  // Deleting the last row selects the row before; the last pilot cannot be deleted.
  SelectPilot(s, paths, 1);
  EXPECT_TRUE(DeletePilot(s, paths));
  EXPECT_EQ(s.PilotLines, (std::vector<std::string>{"eTomas"}));
  EXPECT_EQ(s.Current, 0);
  EXPECT_FALSE(DeletePilot(s, paths));
  EXPECT_EQ(s.PilotLines.size(), 1u);
  EXPECT_TRUE(paths.Exists("DATA\\New player.etr"));  // the deleted pilot's record stays
}

TEST(Pilots, NameFieldCharacters) {
  const std::string czech = Utf8ToCp1250("áéěíóúůýÁÉĚÍÓÚŮÝžščřďťňŽŠČŘĎŤŇ");
  for (char c : "azAZ09 ',-." + czech) EXPECT_TRUE(IsPilotNameChar(static_cast<uint8_t>(c))) << c;
  for (char c : std::string("\\/%|:*?\"<>\t\x7F") + Utf8ToCp1250("äö§"))
    EXPECT_FALSE(IsPilotNameChar(static_cast<uint8_t>(c))) << c;
}

TEST(Pilots, ShippedRosterHasOneStartingPilot) {
  testing::TempDir dir;
  BuildPlayerFiles(ORBANE_CONTENT_DIR, dir.path());
  PilotsState s;
  LoadPilots(s, GamePaths(dir.path()), "New player");
  ASSERT_EQ(s.PilotLines.size(), 1u);
  EXPECT_EQ(CurrentProgress(s), 1);
  EXPECT_FALSE(CurrentPilotName(s).empty());
}

}  // namespace orbane
