#pragma once
// The game's one window and the SDL renderer that draws into it.
//
// Full screen takes the desktop as it is (no mode switch) and letterboxes the logical picture
// into it; windowed mode is a plain window of the logical size, for development and screenshots.
// The window never reads the event queue: the input layer owns it.
#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace orbane {

inline constexpr const char* kGameTitle = "ORBANE 2731: Tides of Meridian";

struct SdlWindowOptions {
  int width = 800;  // the logical picture, as the settings give it
  int height = 600;
  bool fullscreen = true;
  // Vertical sync paces the frame loop. The environment variable ORBANE_NO_VSYNC (any value but
  // "0" or empty) turns it off as well, for benchmarks.
  bool vsync = true;
  // The game draws its own pointer, so the system cursor is hidden. Full screen always keeps the
  // mouse inside the window; windowed mode does so only when asked.
  bool hideCursor = true;
  bool grabMouse = false;
  std::string title = kGameTitle;
  // SDL render driver to ask for first. Composed blend modes need "opengl"; the environment
  // variable ORBANE_RENDER_DRIVER overrides this. If the driver cannot start, any driver is used.
  std::string renderDriver = "opengl";
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;  // Hz, 0 when unknown
};

// A switch from the environment: on when set to anything but empty or "0".
bool EnvFlag(const char* name);

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Starts SDL video, opens the window and its renderer. False (with Error()) when it cannot.
  bool Open(const SdlWindowOptions& options);
  void Close();
  bool IsOpen() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Changes the logical size of the picture (windowed: also the window's size).
  bool SetLogicalSize(int width, int height);
  int LogicalWidth() const { return width_; }
  int LogicalHeight() const { return height_; }
  bool Fullscreen() const { return fullscreen_; }
  // Alt+Enter: between full screen over the desktop and a window of the logical size.
  bool SetFullscreen(bool on);
  bool VsyncOn() const { return vsync_; }
  // The name of the render driver that was started ("opengl", "software", ...).
  const std::string& RenderDriver() const { return driver_; }
  // The desktop's own mode on the window's display, as it was when the window opened.
  const DisplayMode& Desktop() const { return desktop_; }

  // Counts the renderers opened so far; textures of an older one are gone.
  uint64_t Generation() const { return generation_; }

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t generation_ = 0;
  bool videoStarted_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int width_ = 0;
  int height_ = 0;
  std::string driver_;
  std::string error_;
  DisplayMode desktop_;
};

}  // namespace orbane
