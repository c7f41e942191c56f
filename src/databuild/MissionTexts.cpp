/*
 * Checks the UTF-8 talk and objective texts under content/missions/texts and writes each under its
 * own name into out/MISSIONS after ConvertUtf8Lines has converted it. Files are read, checked by
 * the kind their name gives and written one at a time, so a failure throws after earlier files are
 * already written.
 */
#include "databuild/MissionTexts.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "databuild/DataFiles.h"
#include "databuild/TextData.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "world/CodeAlphabet.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> ReadUtf8Lines(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadBinaryFile(file);
  return ConvertUtf8Lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          file.string());
}

[[noreturn]] void FailLine(const std::string& source, size_t index, const std::string& what) {
  throw GameError(source + ", line " + std::to_string(index + 1) + ": " + what);
}

void CheckText(std::string_view text, const std::string& source, size_t index) {
  if (std::count(text.begin(), text.end(), '|') > 1) FailLine(source, index, "a text has at most one bar");
}

bool MissionSourceHasObjectives(const fs::path& content, int mission) {
  const fs::path file = content / "missions" / ("mission" + std::to_string(mission) + ".json");
  if (!fs::exists(file)) return false;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Parsed without exceptions: a malformed source yields a discarded value, which is not an
  // object, so the answer is false.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  return j.is_object() && j.contains("objectives") && !j["objectives"].empty();
}

}  // namespace

void CheckTalkLines(const std::vector<std::string>& lines, const std::string& source) {
  if (lines.empty()) throw GameError(source + ": a talk file has at least one line");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Three characters at least: the two codes and a text of at least one character.
    if (line.size() < 3) FailLine(source, i, "a talk line is a time code, a kind code and a text");
    if (CodeOf(line[0]) == 0) FailLine(source, i, "the time code is not a code alphabet character");
    const int kind = CodeOf(line[1]);
    if (kind < 1 || kind > 5) FailLine(source, i, "the kind code is not a..e (kinds 1 to 5)");
    CheckText(std::string_view(line).substr(2), source, i);
  }
}

void CheckObjectiveLines(const std::vector<std::string>& lines, const std::string& source) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) FailLine(source, i, "an objective is not empty");
    CheckText(lines[i], source, i);
  }
}

void BuildMissionTexts(const fs::path& content, const fs::path& out) {
  const fs::path dir = content / "missions" / "texts";
  if (!fs::exists(dir)) return;
  // Talk names allow a letter after the number, as in Mission12b.tlk. Objective names match
  // numbers up to 99, but only 1 to 36 are taken, so Mission37.ebj falls through to the last
  // branch and is refused.
  const std::regex talkName(R"(Mission([1-9][0-9]?[a-z]?)\.tlk)"), objectivesName(R"(Mission([1-9][0-9]?)\.ebj)");
  MakeDataDirectory(out / "MISSIONS");
  for (const auto& item : fs::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    const std::string source = item.path().string();
    std::smatch m;
    const std::vector<std::string> lines = ReadUtf8Lines(item.path());
    if (std::regex_match(name, m, talkName)) {
      CheckTalkLines(lines, source);
    } else if (std::regex_match(name, m, objectivesName) && std::stoi(m[1]) <= 36) {
      CheckObjectiveLines(lines, source);
      if (MissionSourceHasObjectives(content, std::stoi(m[1])))
        throw GameError(source + ": mission" + std::string(m[1]) + ".json lists objectives as well");
    } else {
      throw GameError(source + ": not a mission text (Mission<n>.tlk, Mission<m>.ebj)");
    }
    WriteDataLines(out / "MISSIONS" / name, lines);
  }
}

}  // namespace orbane
