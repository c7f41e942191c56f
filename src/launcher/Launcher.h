#pragma once
// The launcher's state and behaviour, independent of the screen: start-up from the configuration,
// the controls of both windows, launching with its busy period, dragging, and painting into a
// Canvas. The SDL front end (SelectorMain) feeds it events and shows the canvases.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launcher/Canvas.h"
#include "launcher/ImageFiles.h"
#include "launcher/Launch.h"
#include "launcher/LauncherConfig.h"
#include "launcher/LauncherMusic.h"
#include "launcher/TextFont.h"

namespace orbane {

inline constexpr const char* kLauncherAppTitle = "bORBANE 2731: Tides of Meridian - Launcher";
inline constexpr const char* kConfigMissingMessage = "Launcher.ini not found";
inline constexpr const char* kFileNotFoundMessage = "  Filename not found !  ";
inline constexpr const char* kMailHint = "Send mail to the author";
inline constexpr uint32_t kLaunchBusyMs = 5000;

namespace launcher_colors {
constexpr Rgb kMainPanel{136, 136, 170};
constexpr Rgb kPicturePanel{187, 187, 221};
constexpr Rgb kButton{187, 187, 221};
constexpr Rgb kButtonText{102, 102, 136};
constexpr Rgb kAboutPanel{170, 170, 204};
constexpr Rgb kHint{170, 170, 204};
}  // namespace launcher_colors

namespace about_layout {
constexpr int kWidth = 185;
constexpr int kHeight = 110;
}  // namespace about_layout

// Control ids of the main window: launch buttons use their tag (1, 2, ...).
constexpr int kNoControl = 0;
constexpr int kHelpButton = -1;   // "?"
constexpr int kCloseButton = -2;  // "X"
// Control ids of the about box.
constexpr int kAboutOk = -10;
constexpr int kAboutMailIcon = -11;

struct DragState {
  bool dragging = false;
  int pointX = 0;  // the last cursor position, screen coordinates
  int pointY = 0;
};
// Mouse down with any button on any control of a window starts a drag.
void DragBegin(DragState& drag, int screenX, int screenY);
// Moves the window by the cursor's travel since the last position; returns the new window origin.
void DragMove(DragState& drag, int screenX, int screenY, int& windowX, int& windowY);
void DragEnd(DragState& drag);

struct LauncherState {
  std::filesystem::path launcherDir;
  LaunchSearch search;  // the player's directory and the programs' of an installed game
  LauncherConfig config;
  std::optional<RgbPicture> picture;
  // A message to show in a box before the window opens (configuration error).
  std::optional<std::string> startupMessage;
  std::string musicDirectories;  // what the music was started with

  bool launchBusy = false;
  uint32_t busyUntil = 0;
  bool errorExit = false;
  bool quit = false;
  bool aboutShown = false;

  DragState mainDrag;
  DragState aboutDrag;
  int pressedControl = kNoControl;  // the control the left button went down on
  int hoverControl = kNoControl;
  int aboutPressed = kNoControl;
  int aboutHover = kNoControl;
  int hintX = 0;
  int hintY = 0;
};

// The music directory text: the launcher directory (with a trailing separator) followed by line 1
// of the configuration, converted to UTF-8 with '/' separators.
std::string MusicDirectoryText(const std::filesystem::path& launcherDir, const std::string& line1);

// Start-up: reads "Launcher\Launcher.ini" and "Launcher\Launcher.jpg" under launcherDir and starts
// the music. A missing configuration sets errorExit, quit and the message.
LauncherState StartLauncher(const std::filesystem::path& launcherDir, LauncherMusic& music);

// Where the controls of the main window stand.
struct ControlBox {
  int id = kNoControl;
  Rect rect;
};
std::vector<ControlBox> MainControls(const LauncherState& state);
std::vector<ControlBox> AboutControls();
int HitTest(const std::vector<ControlBox>& controls, int x, int y);

// What a click on a launch button did.
struct LaunchReport {
  bool ignored = false;  // busy, or no such button
  LaunchPlan plan;
  LaunchOutcome outcome;
  std::optional<std::string> fatalMessage;  // shown, then the launcher ends
};
using LaunchStarter = std::function<LaunchOutcome(const LaunchPlan&)>;
// The click of launch button `tag` at time `now` (ms). `start` runs the plan (StartLaunch for real).
LaunchReport ClickLaunchButton(LauncherState& state, int tag, uint32_t now, LauncherMusic& music,
                               const LaunchStarter& start);
// Ends the busy period when its time has come.
void TickLauncher(LauncherState& state, uint32_t now);
// Whether the main window takes input now (not during the busy period nor under the about box).
bool MainAcceptsInput(const LauncherState& state);

// The mail link of the about box: "mailto:" + address + the subject and empty cc and body, spaces
// written as %20. Empty when no address is configured.
std::string MailLink(const std::string& addressCp1250);

struct LauncherFonts {
  TextFont regular;
  TextFont bold;
  // Loads the DejaVu fonts; false when one is missing (captions are then left out).
  bool Load();
};

void PaintMainWindow(const LauncherState& state, const LauncherFonts& fonts, Canvas& canvas);
void PaintAboutBox(const LauncherState& state, const LauncherFonts& fonts, Canvas& canvas);

// A button of the launcher's kind: bevel `depth` pixels deep (none when flat), face colour, and a
// caption drawn engraved (a light copy one pixel down and right under the text).
struct ButtonLook {
  Rgb color;
  Rgb textColor;
  int depth = 0;
  bool threeD = true;
  bool engraved = true;
};
void PaintButton(Canvas& canvas, const TextFont& font, const Rect& r, const std::string& captionCp1250,
                 const ButtonLook& look, bool pressed);

}  // namespace orbane
