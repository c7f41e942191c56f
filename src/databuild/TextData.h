#pragma once
// The game's text files: written in UTF-8 under content/, shipped as Windows-1250 with CR LF.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Converts UTF-8 source text to Windows-1250 lines (LF or CR LF line ends; a leading byte-order mark
// is dropped). Throws GameError naming source and the 1-based line when a character is malformed
// or has no Windows-1250 form.
std::vector<std::string> ConvertUtf8Lines(std::string_view utf8, const std::string& source);
// Reads a UTF-8 source file and writes it as a Windows-1250 text file with CR LF line ends.
void ConvertTextFile(const std::filesystem::path& source, const std::filesystem::path& target);

// The settings a fresh installation starts with: title screen, 800 x 600 at 32 bits, effects at full
// volume, music at row 5, normal speed, English.
std::vector<std::string> DefaultSettingsLines();

// DATA\Settings.dat, and from content/text DATA\Awards.dat, Briefings.dat, Diary.dat, ft.dat, Credits.dat
// and the encyclopedia sources DATA\EData\<topic> <language>.eht (from content/text/EData),
// and the radio stations.
void BuildTextData(const std::filesystem::path& content, const std::filesystem::path& out);
// The radio stations: every content/radio/<name>.txt as DATA\<name>.erd.
void BuildRadioStations(const std::filesystem::path& content, const std::filesystem::path& out);

}  // namespace orbane
