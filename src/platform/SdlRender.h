#pragma once
// The drawing backend on an SDL renderer: textures, triangles, lines and points with the game's
// blend modes, and an optional copy of every presented frame for screenshots and tests.
//
// Blend modes are composed from their factor pair. Colour channels use the factors as given;
// the alpha channel keeps the destination's alpha (source factor zero, destination factor one),
// because the screen's alpha is never shown and a frame read back is always opaque. A renderer
// that cannot compose a mode gets the nearest of SDL's standard modes instead, once per mode.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Graphics.h"

namespace orbane {

class SdlWindow;

// The SDL mode for a blend mode value: SDL_BLENDMODE_NONE when blending is off, else the
// composed mode described above. Exposed for tests.
SDL_BlendMode ComposeBlendMode(uint32_t mode);
// The standard SDL mode that comes nearest to a blend mode value.
SDL_BlendMode NearestStandardBlendMode(uint32_t mode);

class SdlRenderBackend final : public RenderBackend {
 public:
  // The window must outlive the backend and be open before Open is called.
  explicit SdlRenderBackend(SdlWindow& window) : window_(window) {}
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  // Sets the window's logical size. The colour depth is accepted and ignored: the picture is
  // always drawn at 32 bits.
  bool Open(int width, int height, int bitsPerPixel) override;
  TextureId CreateTexture(int width, int height, int format, const uint32_t* argb) override;
  void DestroyTexture(TextureId texture) override;
  void BeginScene() override;
  void Clear(Color color) override;
  void DrawTriangles(TextureId texture, const Vertex* vertices, size_t count, uint32_t blend,
                     bool antialias) override;
  void DrawLines(const Point* ends, size_t count, Color color, uint32_t blend) override;
  void DrawPoints(const Point* points, size_t count, Color color, uint32_t blend) override;
  void SetClip(const ClipRect* rect) override;
  void EndScene() override;
  void Present() override;
  bool ReadLastFrame(int& width, int& height, std::vector<uint32_t>& argb) override;

  // Reading the frame back costs time, so it is done only while this is on.
  void SetKeepFrames(bool keep) { keepFrames_ = keep; }
  bool KeepFrames() const { return keepFrames_; }
  size_t TextureCount() const { return textures_.size(); }
  // True once some blend mode had to fall back to a standard mode.
  bool UsedFallbackBlend() const { return usedFallback_; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    bool linear = false;
  };
  SDL_Renderer* Renderer();
  bool Letterboxed(SDL_Renderer* r) const;
  SDL_BlendMode ModeFor(SDL_Renderer* r, uint32_t blend);
  void CaptureFrame(SDL_Renderer* r);
  // Hands the triangles gathered so far to SDL as one call.
  void Flush();

  SdlWindow& window_;
  std::unordered_map<TextureId, Texture> textures_;
  TextureId lastId_ = 0;
  // The window's renderer generation the textures belong to: when the window reopens, they died
  // with the old renderer.
  uint64_t generation_ = 0;
  // SDL modes resolved so far, by the low byte of the blend mode value.
  std::array<SDL_BlendMode, 256> modes_{};
  std::array<bool, 256> modeResolved_{};
  bool usedFallback_ = false;
  bool keepFrames_ = false;
  // Triangles of consecutive draws that share a texture, blend mode and filtering go to SDL as one
  // call: a frame of pictures, glyphs and effects is thousands of small quads, and SDL's cost is
  // per call. Anything else drawn, and the end of the frame, sends the batch first, so the order
  // on screen is kept.
  std::vector<SDL_Vertex> batch_;
  TextureId batchTexture_ = 0;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
  bool batchLinear_ = false;
  std::vector<SDL_Point> pointScratch_;
  std::vector<uint32_t> readScratch_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint32_t> frame_;
};

}  // namespace orbane
