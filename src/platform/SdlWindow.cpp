#include "platform/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace orbane {

bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' && std::strcmp(v, "0") != 0;
}

namespace {

SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& driver, bool vsync) {
  const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // SDL queues draws and sends them to the driver in batches only when no driver was named, but we
  // name one for its blend modes; a frame of hundreds of pictures needs the batches. (The
  // environment variable SDL_RENDER_BATCHING still overrides this.)
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (!driver.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  }
  return SDL_CreateRenderer(window, -1, flags);
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const SdlWindowOptions& options) {
  Close();
  error_.clear();
  if (options.width <= 0 || options.height <= 0) {
    error_ = "bad picture size";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  videoStarted_ = true;

  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
    desktop_ = {dm.w, dm.h, static_cast<int>(SDL_BITSPERPIXEL(dm.format)), dm.refresh_rate};
  }

  // The picture is flat: a depth buffer would only take memory and, under a software GL, keep the
  // rasteriser off its fast paths for flat pictures.
  if (!EnvFlag("ORBANE_GL_DEPTH")) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  fullscreen_ = options.fullscreen;
  // The desktop keeps its own mode: full screen is a borderless window over it.
  const Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A full-screen window starts at the desktop's size: without a window manager to resize it, a
  // GL drawable made at the logical size would stay that small.
  int w = options.width, h = options.height;
  if (fullscreen_ && desktop_.width > 0 && desktop_.height > 0) w = desktop_.width, h = desktop_.height;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    Close();
    return false;
  }

  vsync_ = options.vsync && !EnvFlag("ORBANE_NO_VSYNC");
  std::string driver = options.renderDriver;
  if (const char* env = std::getenv("ORBANE_RENDER_DRIVER"); env != nullptr && env[0] != '\0') driver = env;
  renderer_ = CreateRenderer(window_, driver, vsync_);
  if (renderer_ == nullptr) {
    error_ = SDL_GetError();
    Close();
    return false;
  }
  ++generation_;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr) driver_ = info.name;

  if (!SetLogicalSize(options.width, options.height)) {
    Close();
    return false;
  }
  if (options.hideCursor) SDL_ShowCursor(SDL_DISABLE);
  if (fullscreen_ || options.grabMouse) SDL_SetWindowGrab(window_, SDL_TRUE);
  return true;
}

bool SdlWindow::SetLogicalSize(int width, int height) {
  if (renderer_ == nullptr || width <= 0 || height <= 0) return false;
  if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
  // Letterboxing keeps the picture's proportions on a desktop of another shape; the renderer also
  // maps mouse events into the logical picture.
  if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool SdlWindow::SetFullscreen(bool on) {
  if (window_ == nullptr) return false;
  if (on == fullscreen_) return true;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  fullscreen_ = on;
  SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  if (!on) {
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  return true;
}

void SdlWindow::Close() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) {
    SDL_SetWindowGrab(window_, SDL_FALSE);
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  if (videoStarted_) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  videoStarted_ = false;
  width_ = height_ = 0;
  driver_.clear();
}

}  // namespace orbane
