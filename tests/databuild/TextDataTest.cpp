/*
 * Checks the conversion of UTF-8 text to Windows-1250 lines, the errors that name the file and
 * line of bad text, and the files BuildTextData writes into a temporary tree. Written files are
 * read back either as raw bytes, to see line endings and encoded characters, or as lines through
 * ReadTextLines, to check the block layouts the briefing and diary readers take, the credits'
 * testers section and the encyclopedia pages.
 */
#include "databuild/TextData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>

#include "pilot/BuildPaths.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// Returns the file unchanged, carriage returns included, so the exact bytes can be compared.
std::string FileBytes(const fs::path& file) {
  const std::vector<uint8_t> b = ReadBinaryFile(file);
  return std::string(b.begin(), b.end());
}

TEST(TextData, ConvertsUtf8LinesToWindows1250) {
  struct Case {
    std::string in;
    std::vector<std::string> out;
  };
  // The cases cover a byte-order mark that is dropped, CR LF and LF endings both stripped, an
  // inner empty line that is kept, a last line without an ending and empty input that gives no
  // lines.
  const Case cases[] = {
      {"Yes|Ano\nŽluťoučký kůň|x\n", {"Yes|Ano", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2|x"}},
      {"\xEF\xBB\xBF" "a\r\nb\r\n", {"a", "b"}},  // byte-order mark, CR LF source
      {"a\n\nb", {"a", "", "b"}},                  // an empty line inside stays; no final line end
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertUtf8Lines(c.in, "t.txt"), c.out) << c.in;
}

TEST(TextData, UnmappableOrMalformedTextNamesFileAndLine) {
  for (const std::string& bad : {std::string("ok\nok\nJapan 日本\n"), std::string("ok\nok\nbad \xC3"),
                                 std::string("ok\nok\n\xC0\x80")}) {
    try {
      ConvertUtf8Lines(bad, "content/text/Diary.txt");
      ADD_FAILURE() << "no error for " << bad;
    } catch (const GameError& e) {
      const std::string what = e.what();
      // The message must name the source file followed by the 1-based line of the bad text.
      EXPECT_NE(what.find("content/text/Diary.txt, line 3"), std::string::npos) << what;
    }
  }
}

TEST(TextData, BuildWritesSettingsDefaultsAndAwardsWithCrLf) {
  const fs::path out = fs::path(::testing::TempDir()) / "textdata_test";
  fs::create_directories(out / "DATA");
  BuildTextData(ORBANE_CONTENT_DIR, out);
  // The whole file is compared, so each of the eight lines must end in CR LF, the last one
  // included.
  EXPECT_EQ(FileBytes(out / "DATA" / "Settings.dat"), "1\r\n800\r\n600\r\n32\r\n1\r\n5\r\n3\r\n1\r\n");

  const std::string awards = FileBytes(out / "DATA" / "Awards.dat");
  const std::vector<std::string> lines = ReadTextLines(out / "DATA" / "Awards.dat");
  ASSERT_EQ(lines.size(), 23u);
  for (const std::string& l : lines) EXPECT_NE(l.find('|'), std::string::npos) << l;
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < awards.size(); ++i) {
    lf += awards[i] == '\n';
    // An LF counts as CR LF only when the byte before it is CR; i > 0 keeps a leading LF from
    // reading before the start.
    crlf += awards[i] == '\n' && i > 0 && awards[i - 1] == '\r';
  }
  EXPECT_EQ(lf, 23u);
  // Equal counts mean no bare LF, and 23 LFs for 23 lines means the last line is terminated too.
  EXPECT_EQ(crlf, lf);
  EXPECT_EQ(awards.find("\xC3"), std::string::npos);         // no UTF-8 lead bytes left
  EXPECT_NE(awards.find("K\xF8\xED\x9E"), std::string::npos);  // "Kříž" in Windows-1250
  fs::remove_all(out);
}

// Blocks of non-empty lines separated by single empty lines, as the briefing and diary readers take them.
std::vector<std::vector<std::string>> Blocks(const std::vector<std::string>& lines) {
  // Starts with one open block; each empty line opens the next block, and a trailing empty block
  // is dropped. {"a", "b", "", "c", ""} gives {{"a", "b"}, {"c"}}; two empty lines in a row leave
  // an empty block in the middle.
  std::vector<std::vector<std::string>> blocks(1);
  for (const std::string& l : lines) {
    if (l.empty()) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(l);
    }
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

TEST(TextData, ShippedTextsKeepTheirFormats) {
  const fs::path out = fs::path(::testing::TempDir()) / "textdata_formats";
  fs::create_directories(out / "DATA");
  BuildTextData(ORBANE_CONTENT_DIR, out);
  const GamePaths paths(out);

  // 36 briefings, each a heading naming its mission and at least one paragraph, all bilingual.
  const std::vector<std::string> briefings = ReadTextLines(out / "DATA" / "Briefings.dat");
  const auto blocks = Blocks(briefings);
  ASSERT_EQ(blocks.size(), 36u);
  for (size_t k = 0; k < blocks.size(); ++k) {
    ASSERT_GE(blocks[k].size(), 2u) << k + 1;
    // rfind(prefix, 0) == 0 tests that the heading starts with "MISSION k:", with k counted from
    // 1.
    EXPECT_EQ(blocks[k][0].rfind("MISSION " + std::to_string(k + 1) + ":", 0), 0u) << blocks[k][0];
    for (const std::string& l : blocks[k]) EXPECT_NE(l.find('|'), std::string::npos) << l;
  }
  EXPECT_TRUE(briefings.back().empty());  // the last block is closed too

  const auto diary = Blocks(ReadTextLines(out / "DATA" / "Diary.dat"));
  EXPECT_EQ(diary.size(), 27u);
  for (const auto& section : diary)
    for (const std::string& l : section) EXPECT_NE(l.find('|'), std::string::npos) << l;

  // The testers' section: the heading, at least one tester, then the empty line that closes it.
  const std::vector<std::string> credits = ReadTextLines(out / "DATA" / "Credits.dat");
  // The heading must be followed by at least two lines, the first not empty, and an empty line
  // must come after it.
  const auto heading = std::find(credits.begin(), credits.end(), "BETA - TESTING");
  ASSERT_NE(heading, credits.end());
  ASSERT_LT(heading + 2, credits.end());
  EXPECT_FALSE(heading[1].empty());
  EXPECT_NE(std::find(heading + 1, credits.end(), ""), credits.end());
  EXPECT_FALSE(ReadTextLines(out / "DATA" / "ft.dat").empty());

  // Enough entries for the longest pages; the Czech sources are Windows-1250 and say so.
  const std::map<std::string, size_t> needed = {{"Animals", 3}, {"Copter", 3}, {"Maps", 11}, {"Vehicles", 32}};
  for (const auto& [topic, entries] : needed)
    for (const char* lang : {"CZ", "ENG"}) {
      // Resolve maps the game's backslash path onto the built tree.
      const std::vector<std::string> lines = ReadTextLines(paths.Resolve("DATA\\EData\\" + topic + " " + lang + ".eht"));
      EXPECT_EQ(lines.size(), entries + 1) << topic << lang;
      EXPECT_NE(lines[0].find("charset=windows-1250"), std::string::npos);
      for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("<tr>", 0), 0u) << lines[i];
    }
  const std::string vehiclesCz = FileBytes(paths.Resolve("DATA\\EData\\Vehicles CZ.eht"));
  EXPECT_NE(vehiclesCz.find("Vozidla"), std::string::npos);
  EXPECT_NE(vehiclesCz.find("T\xEC\x9Ek\xFD "), std::string::npos);  // "Těžký " in Windows-1250
  // No 0xC4 byte may remain in the converted Czech page.
  EXPECT_EQ(vehiclesCz.find("\xC4"), std::string::npos);
  fs::remove_all(out);
}

}  // namespace
}  // namespace orbane
