/*
 * Turns the lines of the launcher configuration into a LauncherConfig, together with the small
 * text helpers the rest of the launcher uses. ParseLauncherConfig reads the first three lines by
 * position, then the button list, and then hands the remaining lines to the [About] scan. Callers
 * split command lines with SplitCommand and SplitParameters, and read integers with
 * ParseConfigInteger.
 */
#include "launcher/LauncherConfig.h"

#include <charconv>
#include <cstdint>

namespace orbane {

// A text made only of spaces gives an empty string, because the two indices meet.
std::string TrimSpaces(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return std::string(text.substr(first, last - first));
}

// For "C:\Game | run.exe | -x" this gives the directory "C:\Game", the file "run.exe" and the
// parameters "-x". For "C:\Game | -x" it gives an empty file and the parameters "-x". A third bar
// stays inside the parameters.
CommandParts SplitCommand(std::string_view line) {
  CommandParts parts;
  const size_t bar = line.find('|');
  std::string_view rest = line;
  if (bar != std::string_view::npos) {
    parts.directory = TrimSpaces(line.substr(0, bar));
    rest = line.substr(bar + 1);
  }
  const size_t second = rest.find('|');
  if (second != std::string_view::npos) {
    parts.file = TrimSpaces(rest.substr(0, second));
    parts.parameters = TrimSpaces(rest.substr(second + 1));
  } else {
    parts.parameters = TrimSpaces(rest);
  }
  return parts;
}

// Quotes only toggle grouping, so `x"y z"w` is one argument "xy zw", and `a "b c" ""` gives "a",
// "b c" and "".
std::vector<std::string> SplitParameters(std::string_view parameters) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;  // so that "" alone still makes an (empty) argument
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(current);
  return args;
}

std::optional<int> ParseConfigInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    start = 1;
  }
  // Needs a digit right after the optional sign, so "", "-" and " 5" fail. from_chars then rejects
  // any trailing character and any value past long long.
  if (start == text.size() || text[start] < '0' || text[start] > '9') return std::nullopt;
  long long value = 0;
  const char* begin = text.data() + start;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  // Negation happens before the range check, so "-2147483648" parses as 2147483648 and then fits
  // once negated.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

namespace {

// Reading past the end gives an empty line, as the button list expects.
class LineReader {
 public:
  explicit LineReader(const std::vector<std::string>& lines) : lines_(lines) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::string Read() { return AtEnd() ? std::string() : lines_[next_++]; }
  size_t Position() const { return next_; }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

// Any line starting with '[' switches sections, and only [About] counts. Keys are compared
// exactly. A later Mail or Notice line replaces an earlier one.
void ReadAboutSection(const std::vector<std::string>& lines, size_t from, LauncherConfig& config) {
  bool inAbout = false;
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string line = TrimSpaces(lines[i]);
    if (!line.empty() && line.front() == '[') {
      inAbout = line == "[About]";
      continue;
    }
    if (!inAbout) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = TrimSpaces(std::string_view(line).substr(0, eq));
    const std::string value = TrimSpaces(std::string_view(line).substr(eq + 1));
    if (key == "Mail") config.mailAddress = value;
    if (key == "Notice") config.notice = value;
  }
}

}  // namespace

LauncherConfig ParseLauncherConfig(const std::vector<std::string>& lines) {
  using namespace launcher_layout;
  LauncherConfig config;
  LineReader in(lines);
  config.musicDirectoryText = in.Read();
  config.caption = TrimSpaces(in.Read());
  const std::string closeText = TrimSpaces(in.Read());
  const std::optional<int> close = ParseConfigInteger(closeText);
  if (!close) {
    config.error = "Launcher.ini, line 3: '" + closeText + "' is not a valid integer value";
    return config;
  }
  config.closeAfterLaunch = *close > 0;

  int y = kFirstButtonTop;
  int count = 0;
  while (!in.AtEnd()) {
    std::string caption = TrimSpaces(in.Read());
    // Each "---" adds 15 pixels before the next button. Buttons run 8, 39, 70 without separators,
    // or 8, 54 with one between the first two.
    while (caption == "---") {
      y += kSeparatorSpace;
      caption = TrimSpaces(in.Read());
    }
    // A blank line, or the end of the file, ends the list. That line is consumed, so the [About]
    // scan starts after it.
    if (caption.empty()) break;
    ++count;
    config.buttons.push_back(LaunchButton{count, caption, y});
    y += kButtonPitch;
    // A caption on the last line gets an empty command, because LineReader returns "" past the
    // end. This keeps commands the same size as buttons.
    config.commands.push_back(TrimSpaces(in.Read()));
  }
  ReadAboutSection(lines, in.Position(), config);
  return config;
}

}  // namespace orbane
