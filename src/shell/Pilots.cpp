#include "shell/Pilots.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "shell/FileContents.h"
#include "world/CodeAlphabet.h"

namespace orbane {

namespace {

constexpr std::string_view kPilotsFile = "DATA\\Pilots.dat";
constexpr std::string_view kRecordPrefix = "DATA\\";
constexpr std::string_view kRecordSuffix = ".etr";
// A line holding only this word (in any letter case) turns into a pilot with the whole campaign open.
constexpr std::string_view kUnlockLine = "OPEN MERIDIAN";
constexpr std::string_view kUnlockPilot = "Meridian Ace";
constexpr int kAllMissions = 36;
constexpr char kEncodedMark = '%';
// The longest name kept, in bytes. The name field holds far fewer; a longer one (a hand-edited
// roster) is cut, so that the record's file name (up to three bytes a character in UTF-8, two in
// the encoded form) stays within what a file system takes.
constexpr size_t kPilotNameMaxBytes = 64;

// What the run-time's trimming drops: blanks and control characters at both ends.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Whether the name can stand in a file name inside DATA as it is, and come back from it unchanged.
bool PlainFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || ch == '\\' || ch == '/' || ch == kEncodedMark) return false;
    if (c >= 128 && Cp1250ToUnicode(c) == 0) return false;  // no character to write in UTF-8
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int ProgressOf(std::string_view pilotLine) { return pilotLine.empty() ? 0 : CodeOf(pilotLine.front()); }

std::string WithProgress(std::string_view pilotLine, int progress) {
  const char code = CodeChar(std::clamp(progress, 1, static_cast<int>(kCodeAlphabet.size())));
  return code + PilotName(pilotLine);
}

std::string PilotName(std::string_view pilotLine) {
  return pilotLine.empty() ? std::string() : std::string(pilotLine.substr(1));
}

std::vector<std::string> ParsePilotLines(const std::vector<std::string>& fileLines, std::string_view defaultName) {
  std::vector<std::string> pilots;
  for (const std::string& line : fileLines) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (Upper(trimmed) == kUnlockLine) {
      pilots.push_back(CodeChar(kAllMissions) + std::string(kUnlockPilot));
    } else {
      // Cut to what a record's file name holds, the line must still read back as this pilot: one
      // that the cut leaves blank, or makes the unlock line, would be another roster next time.
      std::string kept = line.substr(0, 1 + kPilotNameMaxBytes);
      const std::string_view keptTrimmed = Trim(kept);
      if (keptTrimmed.empty() || Upper(keptTrimmed) == kUnlockLine) continue;
      pilots.push_back(std::move(kept));
    }
  }
  // The front end always has a current pilot; an emptied file must not leave it without one.
  if (pilots.empty()) pilots.push_back(CodeChar(1) + std::string(defaultName));
  return pilots;
}

std::string PilotRecordPath(std::string_view name) {
  std::string file;
  if (PlainFileName(name)) {
    file = Cp1250ToUtf8(name);
  } else {
    static constexpr char kHex[] = "0123456789ABCDEF";
    file = kEncodedMark;
    for (char ch : name) {
      const auto c = static_cast<unsigned char>(ch);
      file += kHex[c >> 4];
      file += kHex[c & 15];
    }
  }
  return std::string(kRecordPrefix) + file + std::string(kRecordSuffix);
}

std::string PilotNameOfRecordPath(std::string_view gamePath) {
  if (gamePath.starts_with(kRecordPrefix)) gamePath.remove_prefix(kRecordPrefix.size());
  if (gamePath.ends_with(kRecordSuffix)) gamePath.remove_suffix(kRecordSuffix.size());
  if (gamePath.empty() || gamePath.front() != kEncodedMark) return Utf8ToCp1250(gamePath);
  std::string name;
  for (size_t i = 1; i + 1 < gamePath.size(); i += 2) {
    const int hi = HexValue(gamePath[i]);
    const int lo = HexValue(gamePath[i + 1]);
    if (hi < 0 || lo < 0) break;
    name += static_cast<char>(hi * 16 + lo);
  }
  return name;
}

void LoadPilots(PilotsState& s, const GamePaths& paths, std::string_view defaultName) {
  s.PilotLines = ParsePilotLines(ReadTextLines(paths.Resolve(kPilotsFile)), defaultName);
  s.Current = 0;
  LoadPilotRecord(s, paths);
}

void SavePilots(const PilotsState& s, const GamePaths& paths) {
  // A roster never loaded (start-up stopped before it) must not empty the file on the way out.
  if (s.PilotLines.empty()) return;
  WriteTextLines(paths.WritePath(kPilotsFile), s.PilotLines);
}

void LoadPilotRecord(PilotsState& s, const GamePaths& paths) {
  const std::filesystem::path file = paths.Resolve(PilotRecordPath(CurrentPilotName(s)));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    s.EarnedAwards.fill(0);
    // The clear record is written at every later save too; a directory that takes no file now
    // must not keep the pilot from flying.
    try {
      SavePilotRecord(s, paths);
    } catch (const GameError& e) {
      std::cerr << "orbane: " << e.what() << "\n";
    }
    return;
  }
  s.EarnedAwards = ParsePilotRecord(ReadBinaryFile(file), file);
}

PilotRecord ParsePilotRecord(const std::vector<uint8_t>& bytes, const std::filesystem::path& file) {
  if (bytes.size() < kPilotRecordSize)
    throw GameError(file.string() + ": a pilot record needs " + std::to_string(kPilotRecordSize) + " bytes, it has " +
                    std::to_string(bytes.size()));
  PilotRecord record;
  std::copy_n(bytes.begin(), kPilotRecordSize, record.begin());
  return record;
}

void SavePilotRecord(const PilotsState& s, const GamePaths& paths) {
  if (s.PilotLines.empty()) return;
  WriteBinaryFile(paths.WritePath(PilotRecordPath(CurrentPilotName(s))),
                  std::vector<uint8_t>(s.EarnedAwards.begin(), s.EarnedAwards.end()));
}

void SelectPilot(PilotsState& s, const GamePaths& paths, int index) {
  if (index < 0 || index >= static_cast<int>(s.PilotLines.size())) return;
  SavePilotRecord(s, paths);
  s.Current = index;
  LoadPilotRecord(s, paths);
}

void AddPilot(PilotsState& s, const GamePaths& paths, std::string_view name) {
  SavePilotRecord(s, paths);
  s.PilotLines.push_back(CodeChar(1) + std::string(name.substr(0, kPilotNameMaxBytes)));
  s.Current = static_cast<int>(s.PilotLines.size()) - 1;
  s.EarnedAwards.fill(0);
}

bool DeletePilot(PilotsState& s, const GamePaths& paths) {
  if (s.PilotLines.size() < 2) return false;
  SavePilotRecord(s, paths);
  s.PilotLines.erase(s.PilotLines.begin() + s.Current);
  s.Current = std::min(s.Current, static_cast<int>(s.PilotLines.size()) - 1);
  LoadPilotRecord(s, paths);
  return true;
}

void RenamePilot(PilotsState& s, std::string_view name) {
  if (s.PilotLines.empty()) return;
  std::string& line = s.PilotLines[static_cast<size_t>(s.Current)];
  const std::string_view fitted = name.substr(0, kPilotNameMaxBytes);
  line = (line.empty() ? std::string(1, CodeChar(1)) : line.substr(0, 1)) + std::string(fitted);
}

std::string EnteredPilotName(std::string_view typed, bool closedWithEnter, std::string_view defaultName) {
  if (!closedWithEnter) return std::string(typed);
  const std::string_view trimmed = Trim(typed);
  return std::string(trimmed.empty() ? defaultName : trimmed);
}

bool IsPilotNameChar(uint8_t c) {
  static const std::string kCzech = Utf8ToCp1250("áéěíóúůýÁÉĚÍÓÚŮÝžščřďťňŽŠČŘĎŤŇ");
  if (c < 128 && std::isalnum(c)) return true;
  if (c == ' ' || c == '\'' || c == ',' || c == '-' || c == '.') return true;
  return kCzech.find(static_cast<char>(c)) != std::string::npos;
}

std::vector<std::string> PilotNames(const PilotsState& s) {
  std::vector<std::string> names;
  for (const std::string& line : s.PilotLines) names.push_back(PilotName(line));
  return names;
}

}  // namespace orbane
