#include "databuild/TextData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
  const std::vector<uint8_t> b = ReadBinaryFile(file);
  return std::string(b.begin(), b.end());
}

TEST(TextData, ConvertsUtf8LinesToWindows1250) {
  struct Case {
    std::string in;
    std::vector<std::string> out;
  };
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
      EXPECT_NE(what.find("content/text/Diary.txt, line 3"), std::string::npos) << what;
    }
  }
}

TEST(TextData, BuildWritesSettingsDefaultsAndAwardsWithCrLf) {
  const fs::path out = fs::path(::testing::TempDir()) / "textdata_test";
  fs::create_directories(out / "DATA");
  BuildTextData(ORBANE_CONTENT_DIR, out);
  EXPECT_EQ(FileBytes(out / "DATA" / "Settings.dat"), "1\r\n800\r\n600\r\n32\r\n1\r\n5\r\n3\r\n1\r\n");

  const std::string awards = FileBytes(out / "DATA" / "Awards.dat");
  const std::vector<std::string> lines = ReadTextLines(out / "DATA" / "Awards.dat");
  ASSERT_EQ(lines.size(), 23u);
  for (const std::string& l : lines) EXPECT_NE(l.find('|'), std::string::npos) << l;
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < awards.size(); ++i) {
    lf += awards[i] == '\n';
    crlf += awards[i] == '\n' && i > 0 && awards[i - 1] == '\r';
  }
  EXPECT_EQ(lf, 23u);
  EXPECT_EQ(crlf, lf);
  EXPECT_EQ(awards.find("\xC3"), std::string::npos);         // no UTF-8 lead bytes left
  EXPECT_NE(awards.find("K\xF8\xED\x9E"), std::string::npos);  // "Kříž" in Windows-1250
  fs::remove_all(out);
}

}  // namespace
}  // namespace orbane
