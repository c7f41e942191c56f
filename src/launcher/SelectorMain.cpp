/*
 * Entry point of the launcher program. It parses options and locates the data tree, then takes one
 * of three paths: a JSON report without a window, screenshots of both windows, or the SDL event
 * loop. In the loop, each event goes to the main or about handler by window id. Both handlers
 * change one shared LauncherState. After each batch of events the loop ticks the busy period,
 * reaps finished children and repaints both canvases when something changed.
 */
#include "launcher/SelectorMain.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Cp1250.h"
#include "platform/DataLayout.h"
#include "platform/Files.h"
#include "platform/PngWriter.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

const char* KindName(LaunchKind kind) {
  switch (kind) {
    case LaunchKind::kExecute:
      return "execute";
    case LaunchKind::kOpen:
      return "open";
    case LaunchKind::kFileNotFound:
      return "fileNotFound";
    case LaunchKind::kPathNotFound:
      return "pathNotFound";
  }
  // Reached only for a value outside the four listed kinds.
  return "";
}

nlohmann::json RectJson(const Rect& r) {
  return {{"x", r.left}, {"y", r.top}, {"width", r.Width()}, {"height", r.Height()}};
}

}  // namespace

// Uses NullLauncherMusic so the report can show whether the music would start and with which
// directories. The search is set after start-up, so the dry-run click sees it.
std::string HeadlessReport(const fs::path& launcherDir, int click, const LaunchSearch& search) {
  NullLauncherMusic music;
  LauncherState state = StartLauncher(launcherDir, music);
  state.search = search;
  nlohmann::json out;
  out["launcherDirectory"] = launcherDir.string();
  // An empty user directory means the launcher directory itself is used, and the report says so.
  out["userDirectory"] = search.userDir.empty() ? launcherDir.string() : search.userDir.string();
  out["message"] = state.startupMessage ? nlohmann::json(Cp1250ToUtf8(*state.startupMessage)) : nlohmann::json();
  out["window"] = {{"width", launcher_layout::kWindowWidth}, {"height", launcher_layout::kWindowHeight}};
  // Without a configuration, the report stops here, with no buttons.
  if (state.errorExit) {
    out["configFound"] = false;
    return out.dump(2);
  }
  out["configFound"] = true;
  out["caption"] = Cp1250ToUtf8(state.config.caption);
  out["closeAfterLaunch"] = state.config.closeAfterLaunch;
  out["music"] = {{"started", music.started}, {"directories", music.directories}};
  out["picture"] = state.picture ? nlohmann::json{{"width", state.picture->width}, {"height", state.picture->height}}
                                 : nlohmann::json();
  out["mailLink"] = MailLink(state.config.mailAddress);
  out["notice"] = Cp1250ToUtf8(state.config.notice);
  nlohmann::json buttons = nlohmann::json::array();
  for (const ControlBox& c : MainControls(state)) {
    nlohmann::json b = RectJson(c.rect);
    // Launch buttons have positive ids equal to their 1-based tag. Index tag - 1 is valid in both
    // buttons and commands because the parser fills them together. The help and close buttons have
    // negative ids.
    if (c.id > 0) {
      const size_t i = static_cast<size_t>(c.id - 1);
      b["tag"] = c.id;
      b["caption"] = Cp1250ToUtf8(state.config.buttons[i].caption);
      b["command"] = Cp1250ToUtf8(state.config.commands[i]);
    } else {
      b["caption"] = c.id == kHelpButton ? "?" : "X";
    }
    buttons.push_back(b);
  }
  out["buttons"] = buttons;
  if (click > 0) {
    // A dry run: the plan is worked out in full, nothing is started.
    const LaunchReport report =
        ClickLaunchButton(state, click, 0, music, [](const LaunchPlan&) { return LaunchOutcome{}; });
    nlohmann::json c;
    c["button"] = click;
    c["ignored"] = report.ignored;
    if (!report.ignored) {
      c["kind"] = KindName(report.plan.kind);
      c["program"] = report.plan.program;
      c["argv"] = report.plan.argv;
      c["workingDirectory"] = report.plan.workingDirectory.string();
      c["file"] = report.plan.file.string();
      c["error"] = report.fatalMessage ? nlohmann::json(*report.fatalMessage) : nlohmann::json();
      c["musicStopped"] = music.stopped;
      c["launcherCloses"] = state.quit;
    }
    out["click"] = c;
  }
  return out.dump(2);
}

namespace {

// The default beep before the error box: a short tone, or nothing where there is no sound device.
void Beep() {
  // When the audio subsystem cannot start, the beep is skipped and the error box still follows.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (dev != 0) {
    // 22050 / 6 = 3675 samples, about 167 ms of an 880 Hz sine. Its amplitude fades linearly from
    // 6000 towards 0, which avoids a click at the end.
    std::vector<int16_t> tone(want.freq / 6);
    for (size_t i = 0; i < tone.size(); ++i) {
      const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(tone.size());
      tone[i] = static_cast<int16_t>(6000.0 * fade * std::sin(2.0 * M_PI * 880.0 * static_cast<double>(i) / want.freq));
    }
    SDL_QueueAudio(dev, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(dev, 0);
    // Waits 200 ms so the queued 167 ms can play before the device closes.
    SDL_Delay(200);
    SDL_CloseAudioDevice(dev);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The text always goes to stderr. The box appears only when interactive, so screenshot runs never
// block on it.
void ShowMessage(SDL_Window* parent, const std::string& textCp1250, bool interactive) {
  const std::string text = Cp1250ToUtf8(textCp1250);
  std::cerr << "selector: " << text << "\n";
  if (interactive) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kLauncherAppTitle, text.c_str(), parent);
}

bool Present(SDL_Window* window, const Canvas& canvas) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  // The surface is locked because its pixels are written directly. The canvas rows are width * 4
  // bytes of ARGB8888, converted to whatever format the window surface has.
  if (SDL_LockSurface(surface) != 0) return false;
  const int rc = SDL_ConvertPixels(canvas.width, canvas.height, SDL_PIXELFORMAT_ARGB8888, canvas.pixels.data(),
                                   canvas.width * 4, surface->format->format, surface->pixels, surface->pitch);
  SDL_UnlockSurface(surface);
  return rc == 0 && SDL_UpdateWindowSurface(window) == 0;
}

// What the window shows now, read back from its surface.
bool ReadWindow(SDL_Window* window, int& width, int& height, std::vector<uint32_t>& argb) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  width = surface->w;
  height = surface->h;
  // Size comes from the surface, not the canvas, so the PNG shows exactly what the window holds.
  argb.assign(static_cast<size_t>(width) * height, 0);
  if (SDL_LockSurface(surface) != 0) return false;
  const int rc = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                   SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
  SDL_UnlockSurface(surface);
  return rc == 0;
}

// Destroys the about box before the main window it is modal for, then frees the cursors.
struct Windows {
  SDL_Window* main = nullptr;
  SDL_Window* about = nullptr;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* hand = nullptr;
  ~Windows() {
    if (about != nullptr) SDL_DestroyWindow(about);
    if (main != nullptr) SDL_DestroyWindow(main);
    if (hand != nullptr) SDL_FreeCursor(hand);
    if (arrow != nullptr) SDL_FreeCursor(arrow);
  }
};

void PumpFor(uint32_t ms) {
  const uint32_t end = SDL_GetTicks() + ms;
  SDL_Event e;
  // The signed difference keeps the comparison right even when the 32-bit tick counter wraps
  // during the wait.
  while (static_cast<int32_t>(SDL_GetTicks() - end) < 0) {
    // Queued events are drained and dropped so the window system keeps being serviced while this
    // waits.
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }
}

bool WriteWindowPng(SDL_Window* window, const Canvas& canvas, const fs::path& file) {
  // The window manager may map the window late; show the picture again until it has settled.
  for (int i = 0; i < 5; ++i) {
    Present(window, canvas);
    PumpFor(60);
  }
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  std::string error;
  if (!ReadWindow(window, w, h, argb) || !WritePng(file.string(), w, h, argb.data())) {
    std::cerr << "selector: cannot write " << file.string() << ": " << (error.empty() ? SDL_GetError() : error) << "\n";
    return false;
  }
  return true;
}

void ShowAbout(Windows& win, LauncherState& state) {
  // Clears press and hover left over from an earlier showing, so the box never opens with a
  // control drawn pressed.
  state.aboutShown = true;
  state.aboutPressed = kNoControl;
  state.aboutHover = kNoControl;
  SDL_ShowWindow(win.about);
  SDL_SetWindowModalFor(win.about, win.main);
  SDL_RaiseWindow(win.about);
}

void HideAbout(Windows& win, LauncherState& state) {
  state.aboutShown = false;
  // A drag is ended here so it cannot resume when the box shows again. The arrow replaces the hand
  // the mail icon may have set.
  DragEnd(state.aboutDrag);
  SDL_HideWindow(win.about);
  SDL_SetCursor(win.arrow);
  SDL_RaiseWindow(win.main);
}

// The cursor's screen position from an event's window coordinates. (The global mouse query of the
// X11 backend can lag behind synthetic and remote pointer motion, the event itself does not.)
void ScreenPoint(SDL_Window* window, int x, int y, int& sx, int& sy) {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  sx = wx + x;
  sy = wy + y;
}

void DragWindow(SDL_Window* window, DragState& drag, int x, int y) {
  int sx = 0, sy = 0, wx = 0, wy = 0;
  ScreenPoint(window, x, y, sx, sy);
  SDL_GetWindowPosition(window, &wx, &wy);
  // The drag works in screen coordinates because the window moves under the cursor, which would
  // make window-relative positions shift by each move.
  DragMove(drag, sx, sy, wx, wy);
  SDL_SetWindowPosition(window, wx, wy);
}

void BeginDrag(SDL_Window* window, DragState& drag, int x, int y) {
  int sx = 0, sy = 0;
  ScreenPoint(window, x, y, sx, sy);
  DragBegin(drag, sx, sy);
  // Capturing the mouse keeps motion and release events coming when a fast drag leaves the window.
  SDL_CaptureMouse(SDL_TRUE);
}

void EndDrag(DragState& drag) {
  DragEnd(drag);
  SDL_CaptureMouse(SDL_FALSE);
}

// One event for the main window. Returns true when the picture must be repainted.
bool HandleMainEvent(const SDL_Event& e, Windows& win, LauncherState& state, LauncherMusic& music) {
  // During the busy period, or while the about box is up, the main window ignores mouse, Escape
  // and close requests. It still handles leaving, which clears the hover.
  const bool enabled = MainAcceptsInput(state);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!enabled) return false;
      // Any button starts a drag, but only the left button records which control was pressed.
      BeginDrag(win.main, state.mainDrag, e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) {
        state.pressedControl = HitTest(MainControls(state), e.button.x, e.button.y);
        state.hoverControl = state.pressedControl;
      }
      return true;
    case SDL_MOUSEMOTION:
      if (!enabled) return false;
      if (state.mainDrag.dragging) DragWindow(win.main, state.mainDrag, e.motion.x, e.motion.y);
      state.hoverControl = HitTest(MainControls(state), e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONUP: {
      if (!enabled) return false;
      EndDrag(state.mainDrag);
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const int under = HitTest(MainControls(state), e.button.x, e.button.y);
      const int pressed = state.pressedControl;
      state.pressedControl = kNoControl;
      // A click counts only when the button comes up over the control it went down on. Releasing
      // elsewhere, or over no control, cancels it.
      if (under == kNoControl || under != pressed) return true;
      if (under == kHelpButton) {
        ShowAbout(win, state);
      } else if (under == kCloseButton) {
        state.quit = true;
      } else {
        // Uses the real StartLaunch with the current tick, so the busy period is measured from
        // this moment. A fatal message gets a beep and a modal box.
        const LaunchReport report = ClickLaunchButton(state, under, SDL_GetTicks(), music, StartLaunch);
        if (report.fatalMessage) {
          Beep();
          ShowMessage(win.main, *report.fatalMessage, true);
        }
      }
      return true;
    }
    case SDL_KEYUP:
      // The repaint flag is left false because quitting ends the loop before any paint.
      if (enabled && e.key.keysym.sym == SDLK_ESCAPE) state.quit = true;
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && enabled) state.quit = true;
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) state.hoverControl = kNoControl;
      return true;
    default:
      return false;
  }
}

bool HandleAboutEvent(const SDL_Event& e, Windows& win, LauncherState& state, const LauncherConfig& config) {
  // While the box is hidden, its events are ignored entirely.
  if (!state.aboutShown) return false;
  const auto controls = AboutControls();
  // Stores the cursor position for the hint and shows the hand only over the mail icon.
  auto setHover = [&](int x, int y) {
    state.aboutHover = HitTest(controls, x, y);
    state.hintX = x;
    state.hintY = y;
    SDL_SetCursor(state.aboutHover == kAboutMailIcon ? win.hand : win.arrow);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      BeginDrag(win.about, state.aboutDrag, e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) state.aboutPressed = HitTest(controls, e.button.x, e.button.y);
      return true;
    case SDL_MOUSEMOTION:
      if (state.aboutDrag.dragging) DragWindow(win.about, state.aboutDrag, e.motion.x, e.motion.y);
      setHover(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONUP: {
      EndDrag(state.aboutDrag);
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const int under = HitTest(controls, e.button.x, e.button.y);
      const int pressed = state.aboutPressed;
      state.aboutPressed = kNoControl;
      if (under != pressed) return true;
      if (under == kAboutOk) {
        HideAbout(win, state);
      } else if (under == kAboutMailIcon) {
        const std::string link = MailLink(config.mailAddress);
        // With no mail address configured, MailLink is empty and nothing opens.
        if (!link.empty()) OpenLink(link);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        state.aboutHover = kNoControl;
        SDL_SetCursor(win.arrow);
      }
      // Closing the about window only hides it. The launcher keeps running.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) HideAbout(win, state);
      return true;
    default:
      return false;
  }
}

// Other event types give 0. SDL never gives a created window that id, so those events reach
// neither handler.
Uint32 EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    default:
      return 0;
  }
}

struct SdlSession {
  bool ok = false;
  // ok stays false when the video subsystem fails to start, and RunWindowed then ends with 1.
  SdlSession() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  // SDL is left running until the process ends: shutting it down unloads the display and session
  // bus libraries, and the few buffers they keep until exit could then no longer be told apart from
  // our own leaks by the sanitizer builds' leak checker. The windows themselves are destroyed.
};

int RunWindowed(const fs::path& launcherDir, const LaunchSearch& search, const fs::path& screenshot,
                const fs::path& aboutShot, bool startupOnly) {
  // Either screenshot option switches the run to silent capture mode.
  const bool capture = !screenshot.empty() || !aboutShot.empty();
  SDL_SetHint(SDL_HINT_APP_NAME, kLauncherAppTitle);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SdlSession sdl;
  if (!sdl.ok) {
    std::cerr << "selector: cannot open the display: " << SDL_GetError() << "\n";
    return 1;
  }
  // Screenshots are taken in silence; otherwise the music plays while the window waits. Leaving
  // this function in any way ends the player's worker with `music`.
  NullLauncherMusic silent;
  // The player is built in every mode, but it loads only when Start reaches it. In capture mode
  // the silent music receives the start, so nothing loads.
  PlayerLauncherMusic player(MidiBackend::Synth, true);
  LauncherMusic& music = capture ? static_cast<LauncherMusic&>(silent) : player;
  LauncherState state = StartLauncher(launcherDir, music);
  state.search = search;
  // A fatal start-up error shows its message and ends with 1 before any window exists.
  if (state.errorExit) {
    ShowMessage(nullptr, *state.startupMessage, !capture);
    return 1;
  }
  // A message without errorExit is shown, and the launcher still opens.
  if (state.startupMessage) ShowMessage(nullptr, *state.startupMessage, !capture);

  LauncherFonts fonts;
  if (!fonts.Load()) std::cerr << "selector: fonts missing, captions are left out\n";

  Windows win;
  const std::string caption = Cp1250ToUtf8(state.config.caption);
  // Both windows are borderless, so the drag code is the only way to move them. They start hidden;
  // the about box appears only through ShowAbout.
  win.main =
      SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, launcher_layout::kWindowWidth,
                       launcher_layout::kWindowHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  win.about =
      SDL_CreateWindow(kLauncherAppTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, about_layout::kWidth,
                       about_layout::kHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  if (win.main == nullptr || win.about == nullptr) {
    std::cerr << "selector: cannot create the window: " << SDL_GetError() << "\n";
    return 1;
  }
  win.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  win.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

  Canvas mainCanvas, aboutCanvas;
  SDL_ShowWindow(win.main);
  PaintMainWindow(state, fonts, mainCanvas);
  Present(win.main, mainCanvas);
  // For timing the start: the first picture, then the music loaded (it loads meanwhile), then out.
  if (startupOnly) {
    std::cerr << "selector: first picture after " << SDL_GetTicks() << " ms\n";
    // The music is started in the background, so this wait measures the load. When nothing was
    // started, it returns at once.
    player.WaitUntilLoaded();
    std::cerr << "selector: music loaded after " << SDL_GetTicks() << " ms\n";
    return 0;
  }

  if (capture) {
    bool ok = true;
    // "&& ok" comes last so the second screenshot is still taken when the first fails.
    if (!screenshot.empty()) ok = WriteWindowPng(win.main, mainCanvas, screenshot) && ok;
    if (!aboutShot.empty()) {
      ShowAbout(win, state);
      PaintAboutBox(state, fonts, aboutCanvas);
      ok = WriteWindowPng(win.about, aboutCanvas, aboutShot) && ok;
    }
    return ok ? 0 : 1;
  }

  const Uint32 mainId = SDL_GetWindowID(win.main);
  const Uint32 aboutId = SDL_GetWindowID(win.about);
  bool wasBusy = false;
  while (!state.quit) {
    SDL_Event e;
    bool repaint = false;
    // The 100 ms timeout keeps the busy period ending on time even when no events come. After the
    // first event, the rest of the queue is drained in the same round.
    if (SDL_WaitEventTimeout(&e, 100)) {
      do {
        if (e.type == SDL_QUIT) {
          state.quit = true;
          break;
        }
        const Uint32 id = EventWindow(e);
        // The handler is called before "||", so it runs even when a repaint is already due.
        if (id == mainId) repaint = HandleMainEvent(e, win, state, music) || repaint;
        if (id == aboutId) repaint = HandleAboutEvent(e, win, state, state.config) || repaint;
      } while (!state.quit && SDL_PollEvent(&e));
    }
    TickLauncher(state, SDL_GetTicks());
    ReapFinishedChildren();
    // Starting or ending the busy period changes the picture without any event, so it forces a
    // repaint.
    if (wasBusy != state.launchBusy) repaint = true;
    wasBusy = state.launchBusy;
    // Nothing is painted once quitting, because the windows are about to go.
    if (repaint && !state.quit) {
      PaintMainWindow(state, fonts, mainCanvas);
      Present(win.main, mainCanvas);
      if (state.aboutShown) {
        PaintAboutBox(state, fonts, aboutCanvas);
        Present(win.about, aboutCanvas);
      }
    }
  }
  // Collects children that ended while the loop was exiting.
  ReapFinishedChildren();
  return state.errorExit ? 1 : 0;
}

const char kSelectorUsage[] =
    "usage: selector [options]\n"
    "  --root DIR                   DIR holds the launcher's files (Launcher/, MUSIC/) in place of the usual places\n"
    "  --headless                   no window: print the layout as JSON and start nothing\n"
    "  --click N                    with --headless: also print what button N would start\n"
    "  --screenshot FILE.png        draw the window into FILE.png and end\n"
    "  --screenshot-about FILE.png  draw the about box into FILE.png and end\n"
    "  --startup-only               open the window with its music, show the first picture and end\n"
    "  --version                    print the version and end\n"
    "  --help                       print this list and end\n";

// Exit code 2 marks wrong usage, apart from the 1 of runtime failures.
int BadUsage(const std::string& what) {
  std::cerr << "selector: " << what << "\n";
  return 2;
}

}  // namespace

int RunSelectorMain(int argc, char** argv) {
  fs::path root;
  fs::path screenshot, aboutShot;
  bool headless = false;
  bool startupOnly = false;
  int click = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takesValue = a == "--root" || a == "--click" || a == "--screenshot" || a == "--screenshot-about";
    // Checked before the option is dispatched, so argv[++i] never reads past argc.
    if (takesValue && i + 1 >= argc) return BadUsage(a + " needs a value");
    if (a == "--help" || a == "-h") {
      std::cout << kSelectorUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "selector " ORBANE_VERSION "\n";
      return 0;
    } else if (a == "--root") {
      root = argv[++i];
      std::error_code ec;
      if (!fs::is_directory(root, ec)) return BadUsage("--root " + root.string() + " is not a directory");
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--startup-only") {
      startupOnly = true;
    } else if (a == "--click") {
      // "3" and "+3" are accepted. "0", "-1" and "3x" are refused.
      const std::optional<int> n = ParseConfigInteger(argv[++i]);
      if (!n || *n < 1) return BadUsage("--click takes a button number, 1 or more");
      click = *n;
    } else if (a == "--screenshot") {
      screenshot = argv[++i];
    } else if (a == "--screenshot-about") {
      aboutShot = argv[++i];
    } else {
      return BadUsage("unknown option " + a + " (selector --help lists the options)");
    }
  }
  if (click > 0 && !headless) return BadUsage("--click needs --headless");
  // The same places as the game's: a portable tree beside the program, or an installed one in
  // share/orbane with the player's files (the encyclopedia pages the game exports) elsewhere.
  std::error_code ec;
  // An empty root stays empty, so the usual places are searched.
  const DataLayout layout = LocateDataLayout(SystemLayoutInputs(root.empty() ? root : fs::absolute(root, ec)));
  LaunchSearch search;
  // A portable tree keeps the player's files beside the data, so the user directory stays empty
  // there.
  if (!layout.portable) search.userDir = layout.user;
  search.programDir = GamePaths::ProgramDirectory();
  if (headless) {
    std::cout << HeadlessReport(layout.data, click, search) << "\n";
    return 0;
  }
  return RunWindowed(layout.data, search, screenshot, aboutShot, startupOnly);
}

}  // namespace orbane
