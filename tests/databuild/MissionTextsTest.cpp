/*
 * Tests the mission text checks and the text build. CheckTalkLines and CheckObjectiveLines reject
 * malformed lines, naming the line in the message. BuildMissionTexts converts the files under
 * content/missions/texts into Windows-1250 with CR LF under out/MISSIONS.
 */
#include "databuild/MissionTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pilot/BuildPaths.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(MissionTexts, TalkLinesNeedCodesFromTheAlphabetAndOneBarAtMost) {
  struct Case {
    std::vector<std::string> lines;
    const char* error;  // nullptr: accepted
  };
  // A talk line starts with a time code and a kind code, then its text. "ab" alone has no text,
  // "?" is refused as a time code, "f" is refused as a kind code, and an empty file is refused.
  const Case cases[] = {
      {{"abHello|Ahoj", "Lc~Same in both"}, nullptr},
      {{"abHello|Ahoj", "ab"}, "line 2: a talk line is"},
      {{"?bHello|Ahoj"}, "line 1: the time code"},
      {{"afHello|Ahoj"}, "line 1: the kind code"},
      {{"abOne|Dva|Tri"}, "line 1: a text has at most one bar"},
      {{}, "at least one line"},
  };
  for (const Case& c : cases) {
    if (c.error == nullptr) {
      EXPECT_NO_THROW(CheckTalkLines(c.lines, "t.tlk"));
      continue;
    }
    try {
      CheckTalkLines(c.lines, "t.tlk");
      ADD_FAILURE() << "accepted: " << c.error;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  // An empty objective line is refused.
  EXPECT_THROW(CheckObjectiveLines({"Fine|Dobře", ""}, "m.ebj"), GameError);
}

TEST(MissionTexts, BuildConvertsAndRefusesObjectivesGivenTwice) {
  const fs::path root = fs::path(::testing::TempDir()) / "missiontexts_test";
  fs::remove_all(root);
  const fs::path content = root / "content", out = root / "out";
  WriteFile(content / "missions" / "texts" / "Mission16b.tlk", "abŽluť|Žluť\n");
  WriteFile(content / "missions" / "texts" / "Mission4.ebj", "Win|Vyhrajte\n");
  BuildMissionTexts(content, out);
  const std::vector<uint8_t> bytes = ReadBinaryFile(out / "MISSIONS" / "Mission16b.tlk");
  // The same text in Windows-1250, with the source's LF turned into CR LF.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab\x8Elu\x9D|\x8Elu\x9D\r\n");
  EXPECT_EQ(ReadTextLines(out / "MISSIONS" / "Mission4.ebj"), std::vector<std::string>{"Win|Vyhrajte"});

  WriteFile(content / "missions" / "mission4.json", R"({"objectives": [{"en": "Other", "cs": "Jiné"}]})");
  // mission4.json also gives objectives, so Mission4.ebj would come from two sources and the build
  // fails.
  EXPECT_THROW(BuildMissionTexts(content, out), GameError);
  fs::remove(content / "missions" / "mission4.json");
  // An unrecognised file in the texts directory, such as Notes.txt, makes the build fail.
  WriteFile(content / "missions" / "texts" / "Notes.txt", "x\n");
  EXPECT_THROW(BuildMissionTexts(content, out), GameError);
  fs::remove_all(root);
}

TEST(MissionTexts, ShippedTextsPassTheirChecks) {
  EXPECT_NO_THROW(BuildMissionTexts(ORBANE_CONTENT_DIR, fs::path(::testing::TempDir()) / "missiontexts_shipped"));
}

}  // namespace
}  // namespace orbane
