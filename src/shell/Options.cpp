/*
 * Turns the command line into a GameOptions, one argument at a time, with the version and usage
 * texts beside it. Each option with a value takes the next argument, and a later repeat of an
 * option overwrites the earlier one. The first bad or unknown argument stops parsing with its
 * message in error.
 */
#include "shell/Options.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace orbane {

const char kGameVersion[] = "orbane " ORBANE_VERSION;

const char kGameUsage[] =
    "usage: orbane [options]\n"
    "  --windowed             a window of the settings' size instead of the full screen (or ORBANE_WINDOWED=1)\n"
    "  --root DIR             DIR holds every game file, read and written, in place of the usual places\n"
    "  --headless             no window, no audio; a virtual clock and scripted input\n"
    "  --frames N             stop after N frames\n"
    "  --tick MS              headless: milliseconds the virtual clock advances per frame (20)\n"
    "  --seed S               the random generator's seed (headless default 1)\n"
    "  --input FILE           input script, one event a line: FRAME VERB ARGS (with a window too)\n"
    "  --dump-state FILE      write the game's state as JSON when the run ends\n"
    "  --screenshot FILE.png  write the last presented picture as PNG when the run ends\n"
    "  --mission N            start mission N at once\n"
    "  --record FILE          write this session's input as an input script (replay with --input)\n"
    "  --stats FILE           headless: every 1000 frames one JSON line of resident memory and list sizes\n"
    "  --version              print the version and end\n"
    "  --help                 print this list and end\n";

namespace {

template <typename T>
bool ParseNumber(const char* text, T& out) {
  // The whole text must be a number: "12" gives 12, but "12x" stops early and fails, and an empty
  // text or an out-of-range value (such as "-1" for an unsigned field) also fails.
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

bool ParseGameOptions(int argc, char** argv, GameOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value it hands back, so the loop never reads a value as an option; with
    // nothing left, it fails with "<option> needs a value".
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    // --help and --version only set flags; parsing goes on, and a later bad argument still fails
    // the whole call.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // The comma expression sets the message and returns false. Frames is signed, so "-1" parses
      // and is refused here; only leaving the option out keeps the -1 that means no limit.
      if (!ParseNumber(v, o.frames) || o.frames < 0) return error = "--frames takes a whole number", false;
    } else if (a == "--tick") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.tickMs) || o.tickMs == 0) return error = "--tick takes milliseconds, 1 or more", false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.seed)) return error = "--seed takes a whole number", false;
    } else if (a == "--input") {
      if (!value(v)) return false;
      o.input = v;
    } else if (a == "--dump-state") {
      if (!value(v)) return false;
      o.dumpState = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else if (a == "--record") {
      if (!value(v)) return false;
      o.record = v;
    } else if (a == "--stats") {
      if (!value(v)) return false;
      o.stats = v;
    } else if (a == "--root") {
      if (!value(v)) return false;
      o.root = v;
      std::error_code ec;
      // The error code keeps a failing check from throwing: a path that cannot be examined counts
      // as no directory.
      if (!std::filesystem::is_directory(o.root, ec)) return error = "--root " + o.root.string() + " is not a directory", false;
    } else if (a == "--mission") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.mission) || o.mission < 1 || o.mission > 255) return error = "--mission takes 1..255", false;
    } else {
      error = "unknown option " + a + " (orbane --help lists the options)";
      return false;
    }
  }
  return true;
}

}  // namespace orbane
