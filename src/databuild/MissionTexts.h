#pragma once
// The missions' radio talk (".tlk") and the objectives of missions whose mission source does not
// carry them (".ebj"), written in UTF-8 under content/missions/texts/ and shipped in MISSIONS\ as
// Windows-1250 with CR LF.
#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

// Checks converted talk lines: each is a time code and a kind code from the code alphabet (kinds 1
// to 5) followed by a text with at most one bar. Throws GameError naming source and the 1-based line.
void CheckTalkLines(const std::vector<std::string>& lines, const std::string& source);
// Checks converted objective lines: not empty, at most one bar.
void CheckObjectiveLines(const std::vector<std::string>& lines, const std::string& source);

// Converts every Mission<name>.tlk and Mission<m>.ebj of content/missions/texts into out/MISSIONS.
// An objectives file for a mission whose mission<m>.json also lists objectives is refused: the
// mission would have two sets and only one can ship.
void BuildMissionTexts(const std::filesystem::path& content, const std::filesystem::path& out);

}  // namespace orbane
