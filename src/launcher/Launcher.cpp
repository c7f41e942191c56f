/*
 * Drives the launcher's main window and about box without touching the display. StartLauncher
 * reads the configuration and picture into a LauncherState, and every later call works on that
 * state. MainControls and AboutControls give the hit boxes that HitTest and the painters share.
 * ClickLaunchButton plans and starts an entry and sets launchBusy, and TickLauncher clears it once
 * its time runs out. PaintMainWindow and PaintAboutBox rebuild a whole Canvas from the state each
 * time, so the caller only copies the result to the screen.
 */
#include "launcher/Launcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace fs = std::filesystem;

// Screen coordinates are kept, so moving the window under the pointer does not skew the next
// delta.
void DragBegin(DragState& drag, int screenX, int screenY) {
  drag.dragging = true;
  drag.pointX = screenX;
  drag.pointY = screenY;
}

// Moves the window by how far the pointer has travelled since the last event, then rebases on the
// new point. From (100,50) to (110,50), 10 is added to windowX. Ignored when no drag is active.
void DragMove(DragState& drag, int screenX, int screenY, int& windowX, int& windowY) {
  if (!drag.dragging) return;
  windowX += screenX - drag.pointX;
  windowY += screenY - drag.pointY;
  drag.pointX = screenX;
  drag.pointY = screenY;
}

void DragEnd(DragState& drag) { drag.dragging = false; }

// Joins the launcher directory and the configured text with exactly one slash, then turns every
// backslash into a slash: "/opt/l" and "Music\A" give "/opt/l/Music/A".
std::string MusicDirectoryText(const fs::path& launcherDir, const std::string& line1) {
  std::string dir = launcherDir.string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::string text = dir + Cp1250ToUtf8(line1);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A missing configuration file is fatal and sets quit before anything else is read. The picture is
// optional. An unreadable configuration opens a bare window that shows the error. Otherwise the
// lines are parsed and music starts, even when parsing reported an error; that error then becomes
// the startup message.
LauncherState StartLauncher(const fs::path& launcherDir, LauncherMusic& music) {
  LauncherState state;
  state.launcherDir = launcherDir;
  const GamePaths paths(launcherDir);
  const fs::path ini = paths.Resolve("Launcher\\Launcher.ini");
  std::error_code ec;
  if (!fs::is_regular_file(ini, ec)) {
    state.startupMessage = kConfigMissingMessage;
    state.errorExit = true;
    state.quit = true;
    return state;
  }
  const fs::path jpg = paths.Resolve("Launcher\\Launcher.jpg");
  if (fs::is_regular_file(jpg, ec)) {
    RgbPicture picture;
    std::string error;
    // A picture that does not decode leaves the panel plain, as a missing one does.
    if (DecodeJpegFile(jpg, picture, error)) {
      state.picture = std::move(picture);
    } else {
      std::cerr << "selector: " << jpg.string() << ": " << error << "\n";
    }
  }
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(ini);
  } catch (const GameError& e) {
    // Unreadable: the window opens without buttons, the error in a box.
    state.startupMessage = e.what();
    state.config.caption = "Selector";
    return state;
  }
  state.config = ParseLauncherConfig(lines);
  state.musicDirectories = MusicDirectoryText(launcherDir, state.config.musicDirectoryText);
  music.Start(state.musicDirectories);
  if (state.config.error) state.startupMessage = *state.config.error;
  return state;
}

// Help and close come first and launch buttons after, so the backward search of HitTest prefers a
// launch button where they overlap. Each launch button's id is its tag, which PaintMainWindow uses
// as a 1-based index into config.buttons.
std::vector<ControlBox> MainControls(const LauncherState& state) {
  using namespace launcher_layout;
  std::vector<ControlBox> controls;
  controls.push_back({kHelpButton, MakeRect(586, 474, 20, 20)});
  controls.push_back({kCloseButton, MakeRect(610, 474, 20, 20)});
  for (const LaunchButton& b : state.config.buttons) {
    controls.push_back({b.tag, MakeRect(kButtonLeft, b.top, kButtonWidth, kButtonHeight)});
  }
  return controls;
}

std::vector<ControlBox> AboutControls() {
  return {{kAboutOk, MakeRect(70, 83, 41, 17)}, {kAboutMailIcon, MakeRect(20, 16, 32, 32)}};
}

// Returns kNoControl when no box contains the point.
int HitTest(const std::vector<ControlBox>& controls, int x, int y) {
  // Later controls lie on top.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if (it->rect.Contains(x, y)) return it->id;
  }
  return kNoControl;
}

// Ignored while busy or when the tag has no command; tags are 1-based, so tag 1 is commands[0].
// Busy is set before planning, so even a failed launch blocks clicks for kLaunchBusyMs. A missing
// file ends the launcher with an error. Every other plan is passed to start, whatever its kind.
// Afterwards music stops and, if configured, the window closes.
LaunchReport ClickLaunchButton(LauncherState& state, int tag, uint32_t now, LauncherMusic& music,
                               const LaunchStarter& start) {
  LaunchReport report;
  if (state.launchBusy || tag < 1 || tag > static_cast<int>(state.config.commands.size())) {
    report.ignored = true;
    return report;
  }
  state.launchBusy = true;
  state.busyUntil = now + kLaunchBusyMs;
  report.plan = PlanLaunch(state.launcherDir, state.config.commands[static_cast<size_t>(tag - 1)], kDesktopOpener,
                           state.search);
  if (report.plan.kind == LaunchKind::kFileNotFound) {
    report.fatalMessage = kFileNotFoundMessage;
    state.errorExit = true;
    state.quit = true;
    return report;
  }
  report.outcome = start(report.plan);
  // Whatever else happened counts as a launch; say why nothing started where that is the case.
  if (report.plan.kind == LaunchKind::kPathNotFound) {
    std::cerr << "selector: working directory not found: " << report.plan.workingDirectory.string() << "\n";
  } else if (report.outcome.spawnError != 0) {
    std::cerr << "selector: cannot start " << report.plan.program << ": " << std::strerror(report.outcome.spawnError)
              << "\n";
  }
  music.Stop();
  if (state.config.closeAfterLaunch) state.quit = true;
  return report;
}

// A worked case of the wrap: now 5 and busyUntil 0xFFFFFFF0 differ by 21 as a signed value, so the
// busy period counts as over.
void TickLauncher(LauncherState& state, uint32_t now) {
  // Wrap-safe: the tick counter may roll over during the busy period.
  if (state.launchBusy && static_cast<int32_t>(now - state.busyUntil) >= 0) state.launchBusy = false;
}

// The main window ignores clicks while a launch is settling or the about box is open.
bool MainAcceptsInput(const LauncherState& state) { return !state.launchBusy && !state.aboutShown; }

// An empty address gives an empty link. Otherwise each space in the whole link becomes %20, and
// every other character passes unchanged.
std::string MailLink(const std::string& addressCp1250) {
  if (addressCp1250.empty()) return {};
  std::string link = "mailto:" + Cp1250ToUtf8(addressCp1250) + "?subject=bORBANE 2731: Tides of Meridian&cc= &body= ";
  std::string out;
  for (char c : link) {
    if (c == ' ') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

// Both fonts are always attempted, so a failure of the first does not skip the second; the result
// is true only if both loaded.
bool LauncherFonts::Load() {
  const bool a = regular.Load(kLauncherFontFile, 11);
  const bool b = bold.Load(kLauncherBoldFontFile, 11);
  return a && b;
}

// Paints the face, then depth one-pixel rings inward, then the caption. Pressing swaps light and
// dark and moves the caption one pixel down and right.
void PaintButton(Canvas& canvas, const TextFont& font, const Rect& r, const std::string& captionCp1250,
                 const ButtonLook& look, bool pressed) {
  canvas.FillRect(r, look.color);
  if (look.threeD && look.depth > 0) {
    // The bevel fades from the edge toward the face, so a deep button still looks soft.
    for (int i = 0; i < look.depth; ++i) {
      // t falls from 1 at the edge ring to 1/depth at the innermost. Depth 4 gives 1, 0.75, 0.5
      // and 0.25, so the edge is lightened 70% toward white and the inner ring 17.5%.
      const float t = static_cast<float>(look.depth - i) / static_cast<float>(look.depth);
      auto toward = [&](Rgb target, float amount) {
        // b - a is computed in int, so a step toward black is negative; lround gives the nearest
        // channel value.
        auto ch = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * amount)); };
        return Rgb{ch(look.color.r, target.r), ch(look.color.g, target.g), ch(look.color.b, target.b)};
      };
      Rgb light = toward(Rgb{255, 255, 255}, 0.7f * t);
      Rgb dark = toward(Rgb{0, 0, 0}, 0.55f * t);
      if (pressed) std::swap(light, dark);
      canvas.Frame3D(Rect{r.left + i, r.top + i, r.right - i, r.bottom - i}, light, dark, 1);
    }
  }
  const int shift = pressed ? 1 : 0;
  // An engraved caption first gets a lighter copy one pixel further down and right, with the
  // normal caption drawn over it.
  if (look.engraved) {
    DrawCaption(canvas, font, r, captionCp1250, Mix(look.color, Rgb{255, 255, 255}), TextAlign::kCenter, shift + 1,
                shift + 1);
  }
  DrawCaption(canvas, font, r, captionCp1250, look.textColor, TextAlign::kCenter, shift, shift);
}

namespace {

// Button face and text colours with the given bevel depth; the other ButtonLook fields keep their
// defaults.
ButtonLook LaunchLook(int depth) { return ButtonLook{launcher_colors::kButton, launcher_colors::kButtonText, depth}; }

// An envelope inset in r. The flap is a V from the top corners down to 3/5 of the body height at
// the centre, and a fainter line rises from the bottom centre toward the sides. A disc sits at the
// V's point. For the 32x32 box at (20,16) the body is x 22..49 and y 23..41, cx is 36 and
// flapBottom is 23 + 19*3/5 = 34.
void PaintMailIcon(Canvas& canvas, const Rect& r) {
  // An envelope with a red seal, our own little picture.
  const Rgb paper{244, 240, 226};
  const Rgb edge{92, 92, 124};
  const Rect body{r.left + 2, r.top + 7, r.right - 2, r.bottom - 6};
  canvas.FillRect(body, paper);
  canvas.Frame3D(body, edge, edge, 1);
  const int cx = (body.left + body.right) / 2;
  const int flapBottom = body.top + body.Height() * 3 / 5;
  for (int x = body.left; x < body.right; ++x) {
    const float t = static_cast<float>(std::abs(x - cx)) / static_cast<float>(cx - body.left);
    const int y = flapBottom - static_cast<int>(std::lround(t * (flapBottom - body.top)));
    canvas.Put(x, y, edge);
    const int yb = body.bottom - 1 - static_cast<int>(std::lround((1 - t) * body.Height() * 0.35f));
    canvas.Blend(x, yb, edge, 110);
  }
  // dx*dx + dy*dy <= 5 keeps a 5x5 square without its four corners.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (dx * dx + dy * dy <= 5) canvas.Put(cx + dx, flapBottom + dy, Rgb{190, 40, 40});
}

}  // namespace

// Repaints from nothing: a fresh canvas, the raised window panel, and the sunken picture frame.
// The picture is stretched into the frame's inside, 345x486 less 3 on each side, which is 339x480.
// Every control comes last. A button looks pressed only while input is accepted and the pointer is
// still over the control that was pressed.
void PaintMainWindow(const LauncherState& state, const LauncherFonts& fonts, Canvas& canvas) {
  using namespace launcher_layout;
  using namespace launcher_colors;
  canvas = Canvas(kWindowWidth, kWindowHeight);
  PaintPanel(canvas, MakeRect(0, 0, kWindowWidth, kWindowHeight),
             PanelStyle{kMainPanel, Bevel::kRaised, Bevel::kNone, 3});
  const Rect pictureFrame = MakeRect(8, 8, 345, 486);
  PaintPanel(canvas, pictureFrame, PanelStyle{kPicturePanel, Bevel::kLowered, Bevel::kNone, 3});
  if (state.picture) {
    canvas.DrawStretched(MakeRect(pictureFrame.left + 3, pictureFrame.top + 3, 339, 480), state.picture->width,
                         state.picture->height, state.picture->rgb);
  }
  const bool acceptsInput = MainAcceptsInput(state);
  for (const ControlBox& c : MainControls(state)) {
    const bool pressed = acceptsInput && state.pressedControl == c.id && state.hoverControl == c.id;
    if (c.id == kHelpButton || c.id == kCloseButton) {
      PaintButton(canvas, fonts.bold, c.rect, c.id == kHelpButton ? "?" : "X", LaunchLook(3), pressed);
    } else {
      PaintButton(canvas, fonts.regular, c.rect, state.config.buttons[static_cast<size_t>(c.id - 1)].caption,
                  LaunchLook(4), pressed);
    }
  }
}

// Each text is drawn twice, first a lighter copy one pixel down and right, then the text itself.
// The OK button looks pressed only while it is held and hovered.
void PaintAboutBox(const LauncherState& state, const LauncherFonts& fonts, Canvas& canvas) {
  using namespace launcher_colors;
  canvas = Canvas(about_layout::kWidth, about_layout::kHeight);
  PaintPanel(canvas, MakeRect(0, 0, about_layout::kWidth, about_layout::kHeight),
             PanelStyle{kAboutPanel, Bevel::kRaised, Bevel::kNone, 3});
  PaintMailIcon(canvas, MakeRect(20, 16, 32, 32));
  const ButtonLook label{kAboutPanel, kButtonText, 0, false, true};
  struct Label {
    Rect rect;
    const char* text;
  };
  const Label labels[] = {{MakeRect(60, 13, 105, 14), "bORBANE"},
                          {MakeRect(60, 29, 105, 14), "2731:"},
                          {MakeRect(60, 37, 105, 22), "Tides of Meridian"}};
  // Labels are flat and share the panel's colour, so only their captions need drawing; that way
  // the overlapping boxes cannot cut into each other's text.
  for (const Label& l : labels) {
    DrawCaption(canvas, fonts.regular, l.rect, l.text, Mix(label.color, Rgb{255, 255, 255}), TextAlign::kCenter, 1, 1);
    DrawCaption(canvas, fonts.regular, l.rect, l.text, label.textColor);
  }
  const Rect notice = MakeRect(5, 59, 174, 22);
  DrawCaption(canvas, fonts.regular, notice, state.config.notice, Mix(label.color, Rgb{255, 255, 255}),
              TextAlign::kCenter, 1, 1);
  DrawCaption(canvas, fonts.regular, notice, state.config.notice, label.textColor);
  const bool okPressed = state.aboutPressed == kAboutOk && state.aboutHover == kAboutOk;
  PaintButton(canvas, fonts.regular, MakeRect(70, 83, 41, 17), "OK", ButtonLook{kButton, kButtonText, 2}, okPressed);

  if (state.aboutHover == kAboutMailIcon && state.aboutPressed == kNoControl) {
    // The hint shows at once under the cursor, kept inside the box.
    const int w = fonts.regular.TextWidth(kMailHint) + 8;
    const int h = fonts.regular.LineHeight() + 4;
    const int x = std::clamp(state.hintX, 0, std::max(0, about_layout::kWidth - w));
    const int y = std::clamp(state.hintY + 18, 0, std::max(0, about_layout::kHeight - h));
    const Rect box = MakeRect(x, y, w, h);
    canvas.FillRect(box, kHint);
    canvas.Frame3D(box, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 1);
    DrawCaption(canvas, fonts.regular, box, kMailHint, Rgb{0, 0, 0});
  }
}

}  // namespace orbane
