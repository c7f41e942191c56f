/*
 * Hands out the rewards of a won mission. GrantMissionRewards checks the mission number, then,
 * where the mission calls for it, reveals the home-world picture, unpacks a bonus track, adds the
 * pilot to the credits, rewrites the encyclopedia pages, and last moves the pilot's progress on.
 * Each file step runs inside a guard that reports a GameError and carries on, so HighestMission
 * and the pilot line still change when a file step fails. CreditsWithTester, EncyclopediaPage,
 * EncyclopediaEntries and the two after-win functions only compute, leaving disk access to their
 * callers.
 */
#include "shell/Rewards.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/Errors.h"
#include "shell/FileContents.h"
#include "shell/Game.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

constexpr int kMissions = 36;
constexpr int kStoryFinale = 26;  // winning it opens the whole campaign
constexpr int kCreditsMission = 31;
constexpr int kEarthMission = 8;
constexpr std::string_view kTestersHeading = "BETA - TESTING";
constexpr std::string_view kPageEnd = "</table></body></html>";

// Entries per topic for k = 1..36, k being the won mission + 1 (at most 36).
constexpr std::array<std::array<uint8_t, kMissions>, 4> kEntries = {{
    // Animals
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    // Copter
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    // Maps
    {1, 1, 1, 1, 1,  1,  1,  1,  2,  2,  3,  4,  4,  4,  5,  6,  6,  6,
     7, 8, 8, 9, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
    // Vehicles
    {1,  1,  2,  2,  2,  3,  3,  4,  6,  6,  9,  12, 13, 13, 16, 18, 18, 18,
     18, 21, 21, 23, 25, 25, 29, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
}};

// Joins with a backslash: "DATA\Bonus", a name and ".ecr" give "DATA\Bonus\<name>.ecr".
std::string BonusPath(std::string_view dir, std::string_view name, std::string_view ext) {
  std::string p(dir);
  p += '\\';
  p += name;
  p += ext;
  return p;
}

void MakeDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // An existing directory is no error for create_directories; any other failure becomes a
  // GameError.
  if (ec) throw GameError("cannot create " + dir.string() + ": " + ec.message());
}

// The picture of the home world ships under a hidden name and shows in the encyclopedia from the
// transfer on.
void RevealEarthPicture(const GamePaths& paths) {
  const fs::path hidden = paths.Resolve("DATA\\EData\\_Earth2731.jpg");
  const fs::path shown = paths.WritePath("DATA\\EData\\Earth2731.jpg");
  std::error_code ec;
  // Nothing to do when the hidden file is absent or the shown one already exists, so a second win
  // of the mission changes nothing.
  if (!fs::is_regular_file(hidden, ec) || fs::exists(shown, ec)) return;
  // When both paths share a directory the hidden file is simply renamed.
  if (hidden.parent_path() == shown.parent_path()) {
    fs::rename(hidden, shown, ec);
  } else {
    // An installed tree stays as shipped; the player's directory gets the picture instead.
    MakeDirectory(shown.parent_path());
    fs::copy_file(hidden, shown, ec);
  }
  if (ec) throw GameError("cannot reveal " + hidden.string() + ": " + ec.message());
}

}  // namespace

// Missions without a track, and any other number, give an empty view, which GrantMissionRewards
// takes as no bonus.
std::string_view MissionBonus(int mission) {
  switch (mission) {
    case 8:
      return "Orbane - Fly Hard";
    case 17:
      return "Orbane - Hyperspace Battle";
    case 26:
      return "tHe MAtRiX ThEMe";
    case 27:
      return "Orbane - Eclipse";
    case 28:
      return "Orbane - Space Mill";
    case 29:
      return "Orbane - Amoeba";
    case 30:
      return "Orbane - Citylights";
    case 31:
      return "Orbane - Searchlight";
    case 32:
      return "Orbane - Alarm";
    case 33:
      return "Orbane - Hypnotic";
    case 34:
      return "Orbane - Eye of the Hurricane";
    case 35:
      return "Orbane - Electric Volcano";
    case 36:
      return "Orbane - Digital Age";
    default:
      return {};
  }
}

void ScrambleBonus(std::vector<uint8_t>& bytes) {
  // Exclusive-or with the same key twice restores each byte, so one function serves both
  // directions.
  for (uint8_t& b : bytes) b ^= kBonusKey;
}

bool ConvertBonus(std::vector<uint8_t>& bytes) {
  // Oversized input is refused before it is touched, so on false the bytes are unchanged.
  if (bytes.size() >= kBonusSizeLimit) return false;
  ScrambleBonus(bytes);
  return true;
}

bool UnlockBonus(const GamePaths& paths, std::string_view name, bool unpack) {
  const std::string_view packed = ".ecr";
  // The unpacked extension is ".avS" for the name "the matrix theme" alone, compared exactly.
  const std::string_view unpacked = name == "the matrix theme" ? ".avS" : ".avs";
  const std::string_view from = unpack ? packed : unpacked;
  const std::string_view to = unpack ? unpacked : packed;
  MakeDirectory(paths.WritePath("DATA\\Bonus"));
  const fs::path source = paths.Resolve(BonusPath("DATA\\Bonus", name, from));
  const fs::path target = paths.WritePath(BonusPath("Bonus", name, to));
  std::error_code ec;
  // A missing source or an existing target returns false without throwing, so a repeated win
  // writes nothing.
  if (!fs::is_regular_file(source, ec) || fs::exists(target, ec)) return false;
  const uintmax_t size = fs::file_size(source, ec);
  // The size is checked before reading so an oversized file is never loaded; ConvertBonus checks
  // again on the bytes read.
  if (ec || size >= kBonusSizeLimit) return false;
  std::vector<uint8_t> bytes = ReadBinaryFile(source);
  if (!ConvertBonus(bytes)) return false;  // grew since it was measured
  MakeDirectory(target.parent_path());
  WriteBinaryFile(target, bytes);
  return true;
}

std::vector<std::string> CreditsWithTester(const std::vector<std::string>& credits, std::string_view pilotName) {
  std::vector<std::string> out;
  size_t i = 0;
  // Copies lines up to and including the heading; without it i reaches the end and the name
  // follows every line.
  while (i < credits.size()) {
    out.push_back(credits[i]);
    if (credits[i++] == kTestersHeading) break;
  }
  bool listed = false;
  while (i < credits.size()) {
    const std::string& line = credits[i++];
    if (line.empty()) break;  // the section's closing line is written again below
    listed = listed || line == pilotName;
    out.push_back(line);
  }
  // Example: {"A", heading, "X", "", "Y"} with pilot "P" gives A, heading, X, P, "", Y; with pilot
  // "X" only the empty line and Y follow X.
  if (!listed) out.emplace_back(pilotName);
  out.emplace_back();
  // i already sits past the consumed empty line, which is why an empty line is pushed just before.
  out.insert(out.end(), credits.begin() + static_cast<std::ptrdiff_t>(i), credits.end());
  return out;
}

void AddPilotToCredits(const GamePaths& paths, std::string_view pilotName) {
  WriteTextLines(paths.WritePath("DATA\\Credits.dat"),
                 CreditsWithTester(ReadTextLines(paths.Resolve("DATA\\Credits.dat")), pilotName));
}

int EncyclopediaEntries(size_t topic, int mission) {
  if (topic >= kEntries.size()) return 0;
  // Clamping sends mission 0 and below to the first column and 36 and above to the last; Maps
  // after mission 10 reads k = 11, giving 3.
  const int k = std::clamp(mission + 1, 1, kMissions);
  return kEntries[topic][static_cast<size_t>(k - 1)];
}

std::vector<std::string> EncyclopediaPage(const std::vector<std::string>& source, int entries) {
  std::vector<std::string> page;
  page.push_back(source.empty() ? std::string() : source[0]);
  const size_t available = source.empty() ? 0 : source.size() - 1;
  // Negative entries count as none and a short source gives only what it has: 5 source lines and
  // 10 entries give the header, 4 entries and the closing line.
  const size_t n = std::min(available, static_cast<size_t>(std::max(entries, 0)));
  if (n > 0) page.insert(page.end(), source.begin() + 1, source.begin() + 1 + static_cast<std::ptrdiff_t>(n));
  page.emplace_back(kPageEnd);
  return page;
}

void ExportEncyclopedia(const GamePaths& paths, int mission) {
  MakeDirectory(paths.WritePath("HTML"));
  for (size_t t = 0; t < kEncyclopediaTopics.size(); ++t) {
    const int n = EncyclopediaEntries(t, mission);
    std::array<std::vector<std::string>, kEncyclopediaLanguages.size()> sources;
    // Both languages of a topic are read before either page is written, so a missing source throws
    // before that topic's pages change.
    for (size_t l = 0; l < sources.size(); ++l) {
      const std::string base = std::string(kEncyclopediaTopics[t]) + " " + std::string(kEncyclopediaLanguages[l]);
      sources[l] = ReadTextLines(paths.Resolve("DATA\\EData\\" + base + ".eht"));
    }
    for (size_t l = 0; l < sources.size(); ++l) {
      const std::string base = std::string(kEncyclopediaTopics[t]) + " " + std::string(kEncyclopediaLanguages[l]);
      WriteTextLines(paths.WritePath("HTML\\" + base + ".htm"), EncyclopediaPage(sources[l], n));
    }
  }
}

uint8_t HighestMissionAfterWin(uint8_t highest, int mission) {
  // An older mission keeps the value; the finale gives 37, one past the last mission, and any
  // other the next number: highest 5, mission 5 gives 6.
  if (mission < highest) return highest;
  return static_cast<uint8_t>(mission == kStoryFinale ? kMissions + 1 : mission + 1);
}

std::string PilotLineAfterWin(std::string_view pilotLine, int mission, int missionCount) {
  if (mission == kStoryFinale) return WithProgress(pilotLine, kMissions);
  const int progress = ProgressOf(pilotLine);
  // Advances only when the won mission is his newest and more mission files exist: progress 4,
  // mission 4 and 36 files give 5; mission 3 leaves it.
  if (progress < mission + 1 && progress < missionCount) return WithProgress(pilotLine, mission + 1);
  return std::string(pilotLine);
}

void GrantMissionRewards(Game& g) {
  const int m = g.mission.MissionNumber;
  // Numbers outside 1..36 grant nothing, not even progress.
  if (m < 1 || m > kMissions) return;
  const GamePaths& paths = g.paths();
  // A reward file that fails is the installation's problem, not the pilot's: report it and go on.
  auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const GameError& e) {
      std::cerr << "orbane: " << e.what() << "\n";
    }
  };
  if (m == kEarthMission) attempt([&] { RevealEarthPicture(paths); });
  if (const std::string_view bonus = MissionBonus(m); !bonus.empty()) attempt([&] { UnlockBonus(paths, bonus, true); });
  if (m == kCreditsMission) attempt([&] { AddPilotToCredits(paths, CurrentPilotName(g.pilots)); });
  // Compared with HighestMission before it is raised, so the pages are rewritten only for a win at
  // or past the installation's furthest mission.
  if (m >= g.shell.HighestMission) {
    g.shell.HighestMission = HighestMissionAfterWin(g.shell.HighestMission, m);
    attempt([&] { ExportEncyclopedia(paths, m); });
  }
  // Updated outside the guard and after every file step, and only while a roster is loaded.
  if (!g.pilots.PilotLines.empty()) {
    std::string& line = g.pilots.PilotLines[static_cast<size_t>(g.pilots.Current)];
    line = PilotLineAfterWin(line, m, g.shell.MissionCount);
  }
}

}  // namespace orbane
