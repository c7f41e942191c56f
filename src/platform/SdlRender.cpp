#include "platform/SdlRender.h"

#include <algorithm>

#include "platform/SdlWindow.h"

namespace orbane {

namespace {

SDL_BlendFactor ToSdl(BlendFactor f) {
  switch (f) {
    case BlendFactor::kZero: return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::kOne: return SDL_BLENDFACTOR_ONE;
    case BlendFactor::kSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::kInvSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::kSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::kInvSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
  }
  return SDL_BLENDFACTOR_ONE;
}

// 0xAABBGGRR, red in the lowest byte.
SDL_Color ToSdlColor(Color c) {
  return SDL_Color{static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                   static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>(c >> 24)};
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_Color s = ToSdlColor(c);
  SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
}

}  // namespace

SDL_BlendMode ComposeBlendMode(uint32_t mode) {
  BlendFactors f = BlendFactorsFor(mode);
  if (!f.enabled) return SDL_BLENDMODE_NONE;
  return SDL_ComposeCustomBlendMode(ToSdl(f.src), ToSdl(f.dst), SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode NearestStandardBlendMode(uint32_t mode) {
  switch (mode & 0xFF) {
    case blend::kOpaque: return SDL_BLENDMODE_NONE;
    case blend::kAdd:
    case blend::kAddAlpha:
    case blend::kAddColor: return SDL_BLENDMODE_ADD;
    case blend::kMultiply: return SDL_BLENDMODE_MOD;
    default: return SDL_BLENDMODE_BLEND;
  }
}

SdlRenderBackend::~SdlRenderBackend() {
  if (Renderer() != nullptr)
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
  textures_.clear();
}

SDL_Renderer* SdlRenderBackend::Renderer() {
  if (window_.Generation() != generation_) {
    // The old renderer took its textures and its blend support with it.
    textures_.clear();
    batch_.clear();
    modeResolved_.fill(false);
    frame_.clear();
    generation_ = window_.Generation();
  }
  return window_.Renderer();
}

bool SdlRenderBackend::Open(int width, int height, int bitsPerPixel) {
  if (Renderer() == nullptr) return false;
  frame_.clear();
  frameWidth_ = frameHeight_ = 0;
  return window_.SetLogicalSize(width, height);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, int format, const uint32_t* argb) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr || width <= 0 || height <= 0 || argb == nullptr) return 0;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return 0;
  if (SDL_UpdateTexture(t, nullptr, argb, width * 4) != 0) {
    SDL_DestroyTexture(t);
    return 0;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  TextureId id = ++lastId_;
  textures_[id] = Texture{t, false};
  return id;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  if (Renderer() == nullptr) return;
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  if (texture == batchTexture_) Flush();
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

bool SdlRenderBackend::Letterboxed(SDL_Renderer* r) const {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return false;
  return ow != window_.LogicalWidth() || oh != window_.LogicalHeight();
}

void SdlRenderBackend::BeginScene() {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  // The bars beside a letterboxed picture are outside anything the game draws.
  if (Letterboxed(r)) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
}

void SdlRenderBackend::Clear(Color color) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  SetDrawColor(r, color);
  if (!Letterboxed(r)) {
    SDL_RenderClear(r);
    return;
  }
  // A clear would paint the bars too; fill only the picture.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(r, nullptr);
}

SDL_BlendMode SdlRenderBackend::ModeFor(SDL_Renderer* r, uint32_t blend) {
  const size_t key = blend & 0xFF;
  if (modeResolved_[key]) return modes_[key];
  SDL_BlendMode m = ComposeBlendMode(blend);
  if (SDL_SetRenderDrawBlendMode(r, m) != 0) {
    m = NearestStandardBlendMode(blend);
    usedFallback_ = true;
    SDL_Log("blend mode %u is not supported by this renderer; drawing it approximately", static_cast<unsigned>(key));
  }
  modes_[key] = m;
  modeResolved_[key] = true;
  return m;
}

void SdlRenderBackend::DrawTriangles(TextureId texture, const Vertex* vertices, size_t count, uint32_t blend,
                                     bool antialias) {
  SDL_Renderer* r = Renderer();
  count -= count % 3;
  if (r == nullptr || vertices == nullptr || count == 0) return;
  const SDL_BlendMode mode = ModeFor(r, blend);
  // Filtering only matters for a texture; untextured triangles all batch together.
  bool linear = false;
  if (texture != 0) {
    if (textures_.find(texture) == textures_.end()) return;
    linear = antialias;
  }
  if (!batch_.empty() && (texture != batchTexture_ || mode != batchMode_ || linear != batchLinear_)) Flush();
  batchTexture_ = texture;
  batchMode_ = mode;
  batchLinear_ = linear;
  for (size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    batch_.push_back(SDL_Vertex{{v.x, v.y}, ToSdlColor(v.color), {v.u, v.v}});
  }
}

void SdlRenderBackend::Flush() {
  if (batch_.empty()) return;
  SDL_Renderer* r = window_.Renderer();
  if (r != nullptr) {
    SDL_Texture* tex = nullptr;
    if (batchTexture_ != 0) {
      // The texture's filtering and blend mode are taken when the draw is queued.
      Texture& t = textures_.at(batchTexture_);
      tex = t.texture;
      if (t.linear != batchLinear_) {
        SDL_SetTextureScaleMode(tex, batchLinear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        t.linear = batchLinear_;
      }
      SDL_SetTextureBlendMode(tex, batchMode_);
    } else {
      SDL_SetRenderDrawBlendMode(r, batchMode_);
    }
    SDL_RenderGeometry(r, tex, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  }
  batch_.clear();
}

void SdlRenderBackend::DrawLines(const Point* ends, size_t count, Color color, uint32_t blend) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr || ends == nullptr) return;
  Flush();
  SetDrawColor(r, color);
  SDL_SetRenderDrawBlendMode(r, ModeFor(r, blend));
  for (size_t i = 0; i + 1 < count; i += 2) SDL_RenderDrawLine(r, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
}

void SdlRenderBackend::DrawPoints(const Point* points, size_t count, Color color, uint32_t blend) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr || points == nullptr || count == 0) return;
  Flush();
  SetDrawColor(r, color);
  SDL_SetRenderDrawBlendMode(r, ModeFor(r, blend));
  pointScratch_.resize(count);
  for (size_t i = 0; i < count; ++i) pointScratch_[i] = SDL_Point{points[i].x, points[i].y};
  SDL_RenderDrawPoints(r, pointScratch_.data(), static_cast<int>(count));
}

void SdlRenderBackend::SetClip(const ClipRect* rect) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  // In the picture's logical pixels: the renderer scales the rectangle with everything else.
  if (rect == nullptr) {
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  const SDL_Rect clip{rect->x, rect->y, rect->w, rect->h};
  SDL_RenderSetClipRect(r, &clip);
}

void SdlRenderBackend::EndScene() {
  if (SDL_Renderer* r = Renderer()) {
    Flush();
    SDL_RenderFlush(r);
  }
}

void SdlRenderBackend::CaptureFrame(SDL_Renderer* r) {
  const int lw = window_.LogicalWidth(), lh = window_.LogicalHeight();
  int ow = 0, oh = 0;
  if (lw <= 0 || lh <= 0 || SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  // Read the whole output: the picture lands at its place in it, whatever the letterboxing.
  readScratch_.assign(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
  SDL_Rect all{0, 0, ow, oh};
  if (SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, readScratch_.data(), ow * 4) != 0) return;
  // The same fit as the renderer's logical size: the largest centred rectangle of the picture's shape.
  const double scale = std::min(static_cast<double>(ow) / lw, static_cast<double>(oh) / lh);
  const int vw = std::clamp(static_cast<int>(lw * scale), 1, ow), vh = std::clamp(static_cast<int>(lh * scale), 1, oh);
  const int vx = (ow - vw) / 2, vy = (oh - vh) / 2;
  frame_.resize(static_cast<size_t>(lw) * static_cast<size_t>(lh));
  for (int y = 0; y < lh; ++y) {
    const int sy = vy + static_cast<int>(static_cast<int64_t>(y) * vh / lh);
    const uint32_t* row = readScratch_.data() + static_cast<size_t>(sy) * static_cast<size_t>(ow);
    uint32_t* out = frame_.data() + static_cast<size_t>(y) * static_cast<size_t>(lw);
    for (int x = 0; x < lw; ++x) out[x] = row[vx + static_cast<int>(static_cast<int64_t>(x) * vw / lw)] | 0xFF000000u;
  }
  frameWidth_ = lw;
  frameHeight_ = lh;
}

void SdlRenderBackend::Present() {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  if (keepFrames_) CaptureFrame(r);
  SDL_RenderPresent(r);
}

bool SdlRenderBackend::ReadLastFrame(int& width, int& height, std::vector<uint32_t>& argb) {
  if (frame_.empty()) return false;
  width = frameWidth_;
  height = frameHeight_;
  argb = frame_;
  return true;
}

}  // namespace orbane
