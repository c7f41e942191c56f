#pragma once
// What a won mission hands out once the menus are back: the next mission for the pilot, bonus
// tracks for the later missions, a line in the credits for mission 31, and the encyclopedia pages
// in HTML, which grow as the installation gets further into the campaign.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace orbane {

class Game;

// The shipped bonus files are every byte of the track exclusive-or this key; the same operation
// unpacks them. It is part of the file format, not a secret.
constexpr uint8_t kBonusKey = 0xB7;
// A bonus source of this size or more is not a file we shipped and is left alone.
constexpr size_t kBonusSizeLimit = 150002;

// The bonus track a won mission unpacks ("" for none).
std::string_view MissionBonus(int mission);
// Exclusive-or with kBonusKey, in place; scrambles and unscrambles alike.
void ScrambleBonus(std::vector<uint8_t>& bytes);
// With unpack set, "DATA\Bonus\<name>.ecr" becomes "Bonus\<name>.avs"; without it the extensions
// swap (".avs" source, ".ecr" destination). A missing or oversized source and an existing
// destination are skipped silently. Returns whether a file was written. Throws GameError when a
// file cannot be read or written.
bool UnlockBonus(const GamePaths& paths, std::string_view name, bool unpack);

// The credits with the pilot added to the beta testers: after the line "BETA - TESTING", at the end
// of the testers' section (closed by an empty line), unless he is already there (exact comparison).
// Without the heading the name goes to the end of the file.
std::vector<std::string> CreditsWithTester(const std::vector<std::string>& credits, std::string_view pilotName);
// DATA\Credits.dat rewritten with the pilot among the testers. The old file stays intact when the
// new one cannot be written. Throws GameError when the file cannot be read or written.
void AddPilotToCredits(const GamePaths& paths, std::string_view pilotName);

// The encyclopedia's topics in export order; each has a CZ and an ENG source in DATA\EData and a
// page of the same name in HTML.
constexpr std::array<std::string_view, 4> kEncyclopediaTopics = {"Animals", "Copter", "Maps", "Vehicles"};
constexpr std::array<std::string_view, 2> kEncyclopediaLanguages = {"CZ", "ENG"};
// The number of entries of topic t (index into kEncyclopediaTopics) the pages show once mission
// `mission` is won.
int EncyclopediaEntries(size_t topic, int mission);
// The page of one source: its header line, the first `entries` entry lines, and the closing line.
std::vector<std::string> EncyclopediaPage(const std::vector<std::string>& source, int entries);
// Rewrites all eight pages in HTML for the progress of a won mission. Throws GameError when a
// source is missing or a page cannot be written; the topics before it are written by then.
void ExportEncyclopedia(const GamePaths& paths, int mission);

// HighestMission after mission m is won.
uint8_t HighestMissionAfterWin(uint8_t highest, int mission);
// The pilot line after he wins mission m: mission 26 opens the whole campaign; the newest mission
// he has opens the next one, as far as there are mission files; an older one changes nothing.
std::string PilotLineAfterWin(std::string_view pilotLine, int mission, int missionCount);

// The rewards of the won mission g.mission.MissionNumber. A reward file that cannot be read or
// written is reported and skipped, so the pilot's progress is never lost to a missing page.
void GrantMissionRewards(Game& game);

}  // namespace orbane
