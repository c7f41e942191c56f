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
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Graphics.h"

namespace orbane {

class SdlWindow;

// What one frame handed to SDL: its calls and the state changes between them. Under a software
// GL every call and every change costs the drawing thread time before a pixel is filled.
struct RenderStats {
  uint32_t geometryCalls = 0;   // batches of triangles
  uint32_t lineCalls = 0;       // single lines
  uint32_t pointCalls = 0;      // runs of points
  uint32_t clears = 0;
  uint32_t textureChanges = 0;  // a batch with another texture (or none) than the call before
  uint32_t blendChanges = 0;    // a call with another blend mode than the call before
  uint32_t filterChanges = 0;   // a texture switched between nearest and linear filtering
  uint32_t clipChanges = 0;
  uint32_t uploads = 0;         // textures filled with pixels during the frame
  uint32_t triangles = 0;
  uint32_t DrawCalls() const { return geometryCalls + lineCalls + pointCalls + clears; }
};

// The SDL mode for a blend mode value: SDL_BLENDMODE_NONE when blending is off, else the
// composed mode described above. Exposed for tests.
SDL_BlendMode ComposeBlendMode(uint32_t mode);
// The standard SDL mode that comes nearest to a blend mode value.
SDL_BlendMode NearestStandardBlendMode(uint32_t mode);

class SdlRenderBackend final : public RenderBackend {
 public:
  // The window must outlive the backend and be open before Open is called.
  explicit SdlRenderBackend(SdlWindow& window);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  // Sets the window's logical size. The colour depth is accepted and ignored: the picture is
  // always drawn at 32 bits.
  bool Open(int width, int height, int bitsPerPixel) override;
  TextureId CreateTexture(int width, int height, int format, const uint32_t* argb) override;
  // Pictures of a group wait until the next frame begins (or until one of them is drawn) and then
  // go together onto shared sheets sized to fit them, one upload per sheet. Pictures larger than
  // kMaxPiece on a side get a texture of their own.
  TextureId CreateGroupedTexture(int width, int height, int format, const uint32_t* argb,
                                 std::string_view group) override;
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
  // SDL textures behind them: one per sheet of a group, one per picture of its own.
  size_t SheetCount() const { return sheets_.size(); }

  static constexpr int kMaxPiece = 512;
  static constexpr int kMaxSheet = 2048;
  // True once some blend mode had to fall back to a standard mode.
  bool UsedFallbackBlend() const { return usedFallback_; }
  // The calls of the frame presented last.
  const RenderStats& LastFrameStats() const { return lastStats_; }
  // Whether textures are stored blue first where the GL allows (on unless ORBANE_SDL_TEXTURES is
  // set); set before any texture is made. The count says how many textures were so stored.
  void SetBlueFirst(bool on) { blueFirst_ = on; }
  size_t BlueFirstCount() const { return blueFirstCount_; }

 private:
  // One SDL texture: a sheet of a group's pictures, or a picture of its own.
  struct Sheet {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool linear = false;
    bool shared = false;  // pictures sit at their places on it, with a border
    int live = 0;         // pictures on it
  };
  // What a texture number names: its place on a sheet, or (sheet 0) a picture still waiting.
  struct Texture {
    uint32_t sheet = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string group;
  };
  struct Waiting {
    TextureId id = 0;
    std::vector<uint32_t> argb;
  };
  SDL_Renderer* Renderer();
  bool Letterboxed(SDL_Renderer* r) const;
  SDL_BlendMode ModeFor(SDL_Renderer* r, uint32_t blend);
  void CaptureFrame(SDL_Renderer* r);
  uint32_t AddSheet(SDL_Texture* texture, int width, int height, bool shared);
  // A texture for one picture alone, filled; 0 when SDL has no room for it.
  uint32_t OwnSheet(SDL_Renderer* r, int width, int height, const uint32_t* argb);
  // Puts every waiting picture of the group onto new sheets.
  void PlaceGroup(const std::string& group);
  void PlaceAllWaiting();
  // Fills a new texture with its pixels: stored blue first where the GL takes that, else by SDL.
  bool Fill(SDL_Texture* texture, int width, int height, const uint32_t* argb);
  bool FillBlueFirst(SDL_Texture* texture, int width, int height, const uint32_t* argb);
  // The sheet a picture is on, placing its group first if it still waits; 0 when it has none.
  uint32_t SheetOf(TextureId texture);
  // Hands what was gathered so far to SDL: the triangles as one call, or the points as one call.
  void Flush();
  void FlushTriangles();
  void FlushPoints();
  // Counts a call that draws with this texture (null: none) and blend mode.
  void CountCall(SDL_Texture* texture, SDL_BlendMode mode);

  SdlWindow& window_;
  std::unordered_map<TextureId, Texture> textures_;
  std::unordered_map<uint32_t, Sheet> sheets_;
  std::map<std::string, std::vector<Waiting>, std::less<>> waiting_;
  TextureId lastId_ = 0;
  uint32_t lastSheet_ = 0;
  // The window's renderer generation the textures belong to: when the window reopens, they died
  // with the old renderer.
  uint64_t generation_ = 0;
  // SDL modes resolved so far, by the low byte of the blend mode value.
  std::array<SDL_BlendMode, 256> modes_{};
  std::array<bool, 256> modeResolved_{};
  bool usedFallback_ = false;
  bool keepFrames_ = false;
  bool shareSheets_ = true;
  bool blueFirst_ = true;
  size_t blueFirstCount_ = 0;
  // The GL calls that store a texture blue first, looked up once per renderer.
  struct GlFunctions {
    using TexImage = void(SDLCALL*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    using PixelStore = void(SDLCALL*)(unsigned, int);
    using GetError = unsigned(SDLCALL*)();
    using GetInteger = void(SDLCALL*)(unsigned, int*);
    bool looked = false;
    TexImage texImage = nullptr;
    PixelStore pixelStore = nullptr;
    GetError getError = nullptr;
    GetInteger getInteger = nullptr;
  };
  GlFunctions gl_;
  // Triangles of consecutive draws that share a sheet, blend mode and filtering go to SDL as one
  // call: a frame of pictures, glyphs and effects is thousands of small quads, and SDL's cost is
  // per call. Anything else drawn, and the end of the frame, sends the batch first, so the order
  // on screen is kept.
  std::vector<SDL_Vertex> batch_;
  uint32_t batchSheet_ = 0;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
  bool batchLinear_ = false;
  std::vector<SDL_Point> points_;
  Color pointsColor_ = 0;
  SDL_BlendMode pointsMode_ = SDL_BLENDMODE_NONE;
  std::vector<uint32_t> readScratch_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint32_t> frame_;
  RenderStats stats_;
  RenderStats lastStats_;
  SDL_Texture* statsTexture_ = nullptr;
  SDL_BlendMode statsMode_ = SDL_BLENDMODE_INVALID;
  bool inScene_ = false;
};

}  // namespace orbane
