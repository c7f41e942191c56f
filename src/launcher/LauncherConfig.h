#pragma once
// The launcher's configuration "Launcher\Launcher.ini": Windows-1250 text whose meaning is fixed by
// line position (music directory, caption, close-after-launch, then the button entries), followed
// after the end of the button list by an optional [About] section with the mail address and the
// notice line of the about box. All strings here stay Windows-1250 bytes as the file holds them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Removes spaces (and only spaces: tabs stay) at both ends.
std::string TrimSpaces(std::string_view text);

// A command line "directory|file|parameters", each part trimmed. With fewer than two bars the file
// part is empty and everything after the first bar (or the whole line) is the parameters.
struct CommandParts {
  std::string directory;
  std::string file;
  std::string parameters;
};
CommandParts SplitCommand(std::string_view line);

// The parameters as separate arguments: blanks (space, tab) separate them, double quotes group
// blanks into one argument and are dropped, "" gives an empty argument. Backslashes are ordinary
// characters, as the file was written with Windows paths in mind.
std::vector<std::string> SplitParameters(std::string_view parameters);

// Button geometry of the main window.
namespace launcher_layout {
constexpr int kWindowWidth = 638;
constexpr int kWindowHeight = 502;
constexpr int kButtonLeft = 359;
constexpr int kButtonWidth = 273;
constexpr int kButtonHeight = 25;
constexpr int kFirstButtonTop = 8;
constexpr int kButtonPitch = 31;
constexpr int kSeparatorSpace = 15;
}  // namespace launcher_layout

struct LaunchButton {
  int tag = 0;  // 1-based; the button's command is commands[tag - 1]
  std::string caption;
  int top = 0;
};

struct LauncherConfig {
  std::string musicDirectoryText;  // line 1, untrimmed
  std::string caption = "Selector";
  bool closeAfterLaunch = false;
  std::vector<LaunchButton> buttons;
  std::vector<std::string> commands;  // trimmed command lines in button order
  // Set when line 3 is not an integer: the buttons were not read, the caption and music were.
  std::optional<std::string> error;

  // [About] section after the button list.
  std::string mailAddress;
  std::string notice;
};

// Interprets the lines of the file (line ends already removed).
LauncherConfig ParseLauncherConfig(const std::vector<std::string>& lines);

// A decimal integer with an optional sign and nothing else; nullopt when the text is not one or
// does not fit in 32 bits.
std::optional<int> ParseConfigInteger(std::string_view text);

}  // namespace orbane
