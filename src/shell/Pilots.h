#pragma once
// The roster of pilots in DATA\Pilots.dat, each line a progress character (the number of missions
// the pilot has unlocked, as a CodeAlphabet character) followed by his name, and the award record
// of the current pilot in DATA\<name>.etr. Names and lines are Windows-1250 bytes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace orbane {

constexpr size_t kPilotRecordSize = 50;
using PilotRecord = std::array<uint8_t, kPilotRecordSize>;  // byte k-1: award k held (1) or not (0)

struct PilotsState {
  std::vector<std::string> PilotLines;  // file order; never empty once loaded
  int Current = 0;                      // 0-based index of the current pilot
  PilotRecord EarnedAwards{};           // the current pilot's record
};

// The number of missions a pilot line has unlocked: the position of its first character in the
// code alphabet, 0 when that character is not in it (or the line is empty).
int ProgressOf(std::string_view pilotLine);
// The line with its progress character replaced; progress is kept within 1..85.
std::string WithProgress(std::string_view pilotLine, int progress);
// The name part of a pilot line.
std::string PilotName(std::string_view pilotLine);

// The lines of a pilots file: blank lines are skipped and the others kept exactly as read, except
// the unlock line, which becomes a pilot with every mission. A file without a pilot gives one
// pilot called defaultName at the first mission, as the front end needs a current pilot.
std::vector<std::string> ParsePilotLines(const std::vector<std::string>& fileLines, std::string_view defaultName);

// "DATA\" + name + ".etr" as a game path. A name that could leave DATA (a path separator, "..", a
// control character) or is empty is stored under "%" and the hex digits of its bytes instead, which
// no plain name can produce (a name holding "%" is encoded too); other names are written in UTF-8.
std::string PilotRecordPath(std::string_view name);
// The name a record path stands for: the inverse of PilotRecordPath.
std::string PilotNameOfRecordPath(std::string_view gamePath);

// DATA\Pilots.dat into the state with the first pilot current and his record loaded. A missing or
// unreadable file throws GameError.
void LoadPilots(PilotsState& s, const GamePaths& paths, std::string_view defaultName);
// Writes every pilot line to DATA\Pilots.dat in list order; nothing while no roster is loaded.
void SavePilots(const PilotsState& s, const GamePaths& paths);

// The current pilot's record from his file; a pilot without one gets a clear record, written at once.
void LoadPilotRecord(PilotsState& s, const GamePaths& paths);
// Nothing while no roster is loaded.
void SavePilotRecord(const PilotsState& s, const GamePaths& paths);

// The front end's pilot actions. Each saves the record of the pilot who stops being current first;
// the caller then rebuilds the mission list and the text shown.
void SelectPilot(PilotsState& s, const GamePaths& paths, int index);
// A new last pilot at the first mission with a clear record (written at the next save).
void AddPilot(PilotsState& s, const GamePaths& paths, std::string_view name);
// Refused (false) while only one pilot is left. His record file stays on disk.
bool DeletePilot(PilotsState& s, const GamePaths& paths);
// Gives the current pilot a new name and keeps his progress. The record under the old name stays on
// disk; the next save writes it under the new one.
void RenamePilot(PilotsState& s, std::string_view name);
// The name a closed name field gives: with Enter the typed text trimmed, and defaultName when
// nothing is left; closed by a mouse click, the text as it stands.
std::string EnteredPilotName(std::string_view typed, bool closedWithEnter, std::string_view defaultName);
// Whether the name field takes this Windows-1250 character.
bool IsPilotNameChar(uint8_t c);

inline int CurrentProgress(const PilotsState& s) {
  return s.PilotLines.empty() ? 0 : ProgressOf(s.PilotLines[static_cast<size_t>(s.Current)]);
}
inline std::string CurrentPilotName(const PilotsState& s) {
  return s.PilotLines.empty() ? std::string() : PilotName(s.PilotLines[static_cast<size_t>(s.Current)]);
}
// The names alone, as the pilot list shows them.
std::vector<std::string> PilotNames(const PilotsState& s);

}  // namespace orbane
