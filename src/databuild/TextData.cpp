/*
 * Turns UTF-8 text sources into lines of Windows-1250 bytes and writes them as game data files.
 * BuildTextData writes default settings, the fixed text files, one encyclopedia file per topic and
 * language, and then the radio stations. Every conversion error names the source and line.
 */
#include "databuild/TextData.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "databuild/DataFiles.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Rewards.h"

namespace orbane {
namespace fs = std::filesystem;

std::vector<std::string> ConvertUtf8Lines(std::string_view utf8, const std::string& source) {
  // A leading byte-order mark is dropped; empty input yields no lines at all.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  if (utf8.empty()) return {};
  std::vector<std::string> lines(1);
  int lineNumber = 1;
  auto fail = [&](const std::string& what) {
    throw GameError(source + ", line " + std::to_string(lineNumber) + ": " + what);
  };
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '\n') {
      // CRLF line ends lose their CR here, so both line-end styles give the same lines.
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
      ++lineNumber;
      ++i;
      continue;
    }
    // The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A stray continuation byte or 0xF8 and above gives -1 and is rejected.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence whose last byte would lie past the end of the input is rejected.
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) fail("malformed UTF-8");
    // The lead byte keeps 5, 4 or 3 payload bits. For "é" (C3 A9), C3 & 0x1F = 3, and (3 << 6) |
    // 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) fail("malformed UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[extra]) fail("malformed UTF-8");  // an over-long form, e.g. a disguised NUL
    // A code point with no Windows-1250 byte fails, quoting the character and its U+ code.
    const int byte = UnicodeToCp1250(cp);
    if (byte < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", cp);
      fail(std::string("the character ") + std::string(utf8.substr(i, static_cast<size_t>(extra) + 1)) + " (" + hex +
           ") has no Windows-1250 form");
    }
    lines.back() += static_cast<char>(byte);
    i += static_cast<size_t>(extra) + 1;
  }
  // The last line has no '\n' to trigger the CR trim, so it is trimmed here.
  if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
  // A final line end does not start another line.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

void ConvertTextFile(const fs::path& source, const fs::path& target) {
  const std::vector<uint8_t> bytes = ReadBinaryFile(source);
  WriteDataLines(target, ConvertUtf8Lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                          source.string()));
}

namespace {

// Sources under content/text and the game paths they are shipped as.
constexpr std::pair<std::string_view, std::string_view> kTextFiles[] = {
    {"Awards.txt", "DATA\\Awards.dat"},       {"Briefings.txt", "DATA\\Briefings.dat"}, {"Diary.txt", "DATA\\Diary.dat"},
    {"ft.txt", "DATA\\ft.dat"},               {"Credits.txt", "DATA\\Credits.dat"},
};

}  // namespace

// Eight fixed lines written as a fresh Settings.dat on every build.
std::vector<std::string> DefaultSettingsLines() { return {"1", "800", "600", "32", "1", "5", "3", "1"}; }

void BuildTextData(const fs::path& content, const fs::path& out) {
  const GamePaths paths(out);
  WriteDataLines(paths.Resolve("DATA\\Settings.dat"), DefaultSettingsLines());
  const fs::path text = content / "text";
  for (const auto& [source, target] : kTextFiles) ConvertTextFile(text / source, paths.Resolve(target));
  // The EData directory is created before any encyclopedia file is converted into it.
  MakeDataDirectory(paths.Resolve("DATA\\EData"));
  for (std::string_view topic : kEncyclopediaTopics)
    for (std::string_view language : kEncyclopediaLanguages) {
      // Each topic is joined to each language with a space, as "<topic> <language>.eht".
      const std::string name = std::string(topic) + " " + std::string(language) + ".eht";
      ConvertTextFile(text / "EData" / name, paths.Resolve("DATA\\EData\\" + name));
    }
  BuildRadioStations(content, out);
}

void BuildRadioStations(const fs::path& content, const fs::path& out) {
  const GamePaths paths(out);
  // Only the top level of content/radio is scanned, and files without a .txt extension are
  // skipped. Each kept file becomes DATA\<stem>.erd.
  for (const fs::directory_entry& e : fs::directory_iterator(content / "radio"))
    if (e.path().extension() == ".txt")
      ConvertTextFile(e.path(), paths.Resolve("DATA\\" + e.path().stem().string() + ".erd"));
}

}  // namespace orbane
