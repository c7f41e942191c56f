#include "platform/SdlRender.h"

#include <algorithm>

#include "platform/SdlWindow.h"

#include <SDL_opengl.h>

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

SdlRenderBackend::SdlRenderBackend(SdlWindow& window) : window_(window) {
  // ORBANE_NO_ATLAS gives every picture a texture of its own, to compare the two on one build;
  // ORBANE_SDL_TEXTURES leaves the texture storage to SDL.
  shareSheets_ = !EnvFlag("ORBANE_NO_ATLAS");
  blueFirst_ = !EnvFlag("ORBANE_SDL_TEXTURES");
}

SdlRenderBackend::~SdlRenderBackend() {
  if (Renderer() != nullptr)
    for (auto& [id, sheet] : sheets_) SDL_DestroyTexture(sheet.texture);
  sheets_.clear();
  textures_.clear();
  waiting_.clear();
}

SDL_Renderer* SdlRenderBackend::Renderer() {
  if (window_.Generation() != generation_) {
    // The old renderer took its textures and its blend support with it.
    textures_.clear();
    sheets_.clear();
    waiting_.clear();
    batch_.clear();
    modeResolved_.fill(false);
    frame_.clear();
    gl_ = {};
    generation_ = window_.Generation();
  }
  return window_.Renderer();
}

// The software GL draws a texture by its fast 8-bit span path only when the texture is stored
// with blue first, as the screen is; SDL asks for a sized red-first format, which the rasteriser
// must shade pixel by pixel in floating point. Handing the GL the pixels in their own order with
// an unsized format lets it keep them as they are. The picture is the same either way.
bool SdlRenderBackend::FillBlueFirst(SDL_Texture* texture, int width, int height, const uint32_t* argb) {
  if (!blueFirst_ || window_.RenderDriver() != "opengl") return false;
  if (!gl_.looked) {
    gl_.looked = true;
    gl_.texImage = reinterpret_cast<GlFunctions::TexImage>(SDL_GL_GetProcAddress("glTexImage2D"));
    gl_.pixelStore = reinterpret_cast<GlFunctions::PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
    gl_.getError = reinterpret_cast<GlFunctions::GetError>(SDL_GL_GetProcAddress("glGetError"));
    gl_.getInteger = reinterpret_cast<GlFunctions::GetInteger>(SDL_GL_GetProcAddress("glGetIntegerv"));
  }
  if (gl_.texImage == nullptr || gl_.pixelStore == nullptr || gl_.getError == nullptr || gl_.getInteger == nullptr)
    return false;
  float tw = 0, th = 0;
  if (SDL_GL_BindTexture(texture, &tw, &th) != 0) return false;
  // Only a plain 2-D texture of exactly the picture's size (not a rectangle texture, nor one padded
  // to a power of two) takes the pixels as they are.
  GLint bound = 0;
  for (int i = 0; i < 8 && gl_.getError() != GL_NO_ERROR; ++i) {
  }
  gl_.getInteger(GL_TEXTURE_BINDING_2D, &bound);
  bool done = false;
  if (bound != 0 && tw == 1.0f && th == 1.0f) {
    gl_.pixelStore(GL_UNPACK_ROW_LENGTH, width);
    gl_.pixelStore(GL_UNPACK_ALIGNMENT, 4);
    gl_.texImage(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    done = gl_.getError() == GL_NO_ERROR;
  }
  SDL_GL_UnbindTexture(texture);
  return done;
}

bool SdlRenderBackend::Fill(SDL_Texture* texture, int width, int height, const uint32_t* argb) {
  if (FillBlueFirst(texture, width, height, argb)) {
    ++blueFirstCount_;
    return true;
  }
  return SDL_UpdateTexture(texture, nullptr, argb, width * 4) == 0;
}

bool SdlRenderBackend::Open(int width, int height, int bitsPerPixel) {
  if (Renderer() == nullptr) return false;
  frame_.clear();
  frameWidth_ = frameHeight_ = 0;
  return window_.SetLogicalSize(width, height);
}

uint32_t SdlRenderBackend::AddSheet(SDL_Texture* texture, int width, int height, bool shared) {
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  if (inScene_) ++stats_.uploads;
  const uint32_t id = ++lastSheet_;
  sheets_[id] = Sheet{texture, width, height, false, shared, 0};
  return id;
}

uint32_t SdlRenderBackend::OwnSheet(SDL_Renderer* r, int width, int height, const uint32_t* argb) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return 0;
  if (!Fill(t, width, height, argb)) {
    SDL_DestroyTexture(t);
    return 0;
  }
  const uint32_t sheet = AddSheet(t, width, height, false);
  sheets_[sheet].live = 1;
  return sheet;
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, int format, const uint32_t* argb) {
  (void)format;  // the pixels come already reduced to the format's precision
  SDL_Renderer* r = Renderer();
  if (r == nullptr || width <= 0 || height <= 0 || argb == nullptr) return 0;
  const uint32_t sheet = OwnSheet(r, width, height, argb);
  if (sheet == 0) return 0;
  const TextureId id = ++lastId_;
  textures_[id] = Texture{sheet, 0, 0, width, height, {}};
  return id;
}

TextureId SdlRenderBackend::CreateGroupedTexture(int width, int height, int format, const uint32_t* argb,
                                                 std::string_view group) {
  if (!shareSheets_ || group.empty() || width > kMaxPiece || height > kMaxPiece)
    return CreateTexture(width, height, format, argb);
  if (Renderer() == nullptr || width <= 0 || height <= 0 || argb == nullptr) return 0;
  const TextureId id = ++lastId_;
  textures_[id] = Texture{0, 0, 0, width, height, std::string(group)};
  waiting_[std::string(group)].push_back(
      Waiting{id, std::vector<uint32_t>(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height))});
  return id;
}

void SdlRenderBackend::PlaceGroup(const std::string& group) {
  auto found = waiting_.find(group);
  if (found == waiting_.end()) return;
  std::vector<Waiting> items = std::move(found->second);
  waiting_.erase(found);
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;

  // Every picture gets a border that repeats its edge pixels, so that sampling at or just past an
  // edge (filtered, or a rotated corner) sees what a texture of its own would give.
  auto paddedW = [&](const Waiting& w) { return textures_.at(w.id).w + 2; };
  auto paddedH = [&](const Waiting& w) { return textures_.at(w.id).h + 2; };
  std::vector<size_t> order(items.size());
  int64_t area = 0;
  int widest = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    order[i] = i;
    area += static_cast<int64_t>(paddedW(items[i])) * paddedH(items[i]);
    widest = std::max(widest, paddedW(items[i]));
  }
  // Shelves of pictures, tallest first, on sheets about square.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return paddedH(items[a]) > paddedH(items[b]); });
  int side = 64;
  while (static_cast<int64_t>(side) * side < area && side < kMaxSheet) side *= 2;
  side = std::max(side, widest);

  struct Spot {
    size_t item;
    int x, y;
  };
  std::vector<uint32_t> pixels;
  for (size_t next = 0; next < order.size();) {
    std::vector<Spot> spots;
    int x = 0, y = 0, shelf = 0, used = 0;
    for (; next < order.size(); ++next) {
      const Waiting& w = items[order[next]];
      if (x + paddedW(w) > side) {
        y += shelf;
        x = shelf = 0;
      }
      if (y + paddedH(w) > kMaxSheet && !spots.empty()) break;
      spots.push_back({order[next], x, y});
      x += paddedW(w);
      used = std::max(used, x);
      shelf = std::max(shelf, paddedH(w));
    }
    const int width = used, height = y + shelf;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (const Spot& spot : spots) {
      const Texture& t = textures_.at(items[spot.item].id);
      const uint32_t* src = items[spot.item].argb.data();
      for (int j = -1; j <= t.h; ++j) {
        const uint32_t* row = src + static_cast<size_t>(std::clamp(j, 0, t.h - 1)) * static_cast<size_t>(t.w);
        uint32_t* out = pixels.data() + static_cast<size_t>(spot.y + 1 + j) * static_cast<size_t>(width) +
                        static_cast<size_t>(spot.x + 1);
        for (int i = -1; i <= t.w; ++i) out[i] = row[std::clamp(i, 0, t.w - 1)];
      }
    }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (tex != nullptr && !Fill(tex, width, height, pixels.data())) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
    if (tex == nullptr) {
      // No room for a sheet: each picture takes a texture of its own, so the failure costs batching,
      // not pictures. One that cannot have even that draws nothing, as a picture that failed to load.
      for (const Spot& spot : spots) {
        Texture& t = textures_.at(items[spot.item].id);
        const uint32_t own = OwnSheet(r, t.w, t.h, items[spot.item].argb.data());
        if (own == 0) continue;
        t.sheet = own;
        t.x = t.y = 0;
        t.group.clear();
      }
      continue;
    }
    const uint32_t sheet = AddSheet(tex, width, height, true);
    for (const Spot& spot : spots) {
      Texture& t = textures_.at(items[spot.item].id);
      t.sheet = sheet;
      t.x = spot.x + 1;
      t.y = spot.y + 1;
      t.group.clear();
    }
    sheets_[sheet].live = static_cast<int>(spots.size());
  }
}

void SdlRenderBackend::PlaceAllWaiting() {
  while (!waiting_.empty()) PlaceGroup(waiting_.begin()->first);
}

uint32_t SdlRenderBackend::SheetOf(TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return 0;
  if (it->second.sheet == 0 && !it->second.group.empty()) {
    // Read during the frame: it cannot wait for the next one.
    const std::string group = it->second.group;
    PlaceGroup(group);
    it = textures_.find(texture);
  }
  return it->second.sheet;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  SDL_Renderer* r = Renderer();
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  const Texture& t = it->second;
  if (t.sheet == 0) {
    if (auto w = waiting_.find(t.group); w != waiting_.end()) {
      std::erase_if(w->second, [&](const Waiting& item) { return item.id == texture; });
      if (w->second.empty()) waiting_.erase(w);
    }
  } else if (auto sheet = sheets_.find(t.sheet); sheet != sheets_.end() && --sheet->second.live <= 0) {
    if (t.sheet == batchSheet_) Flush();
    if (r != nullptr) SDL_DestroyTexture(sheet->second.texture);
    sheets_.erase(sheet);
  }
  textures_.erase(it);
}

bool SdlRenderBackend::Letterboxed(SDL_Renderer* r) const {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return false;
  return ow != window_.LogicalWidth() || oh != window_.LogicalHeight();
}

void SdlRenderBackend::CountCall(SDL_Texture* texture, SDL_BlendMode mode) {
  if (texture != statsTexture_) ++stats_.textureChanges;
  if (mode != statsMode_) ++stats_.blendChanges;
  statsTexture_ = texture;
  statsMode_ = mode;
}

void SdlRenderBackend::BeginScene() {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  // Pictures read since the last frame go onto their sheets before anything is drawn.
  PlaceAllWaiting();
  stats_ = {};
  statsTexture_ = nullptr;
  statsMode_ = SDL_BLENDMODE_INVALID;
  inScene_ = true;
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
  ++stats_.clears;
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
  uint32_t sheet = 0;
  bool linear = false;
  const Texture* place = nullptr;
  if (texture != 0) {
    sheet = SheetOf(texture);
    if (sheet == 0) return;
    place = &textures_.at(texture);
    linear = antialias;
  }
  FlushPoints();
  if (!batch_.empty() && (sheet != batchSheet_ || mode != batchMode_ || linear != batchLinear_)) FlushTriangles();
  batchSheet_ = sheet;
  batchMode_ = mode;
  batchLinear_ = linear;
  const Sheet* on = sheet != 0 ? &sheets_.at(sheet) : nullptr;
  if (on == nullptr || !on->shared) {
    for (size_t i = 0; i < count; ++i) {
      const Vertex& v = vertices[i];
      batch_.push_back(SDL_Vertex{{v.x, v.y}, ToSdlColor(v.color), {v.u, v.v}});
    }
    return;
  }
  // From the picture's own 0..1 to its place on the sheet.
  const double sw = on->width, sh = on->height;
  for (size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    const auto u = static_cast<float>((place->x + static_cast<double>(v.u) * place->w) / sw);
    const auto t = static_cast<float>((place->y + static_cast<double>(v.v) * place->h) / sh);
    batch_.push_back(SDL_Vertex{{v.x, v.y}, ToSdlColor(v.color), {u, t}});
  }
}

void SdlRenderBackend::Flush() {
  FlushTriangles();
  FlushPoints();
}

void SdlRenderBackend::FlushTriangles() {
  if (batch_.empty()) return;
  SDL_Renderer* r = window_.Renderer();
  if (r != nullptr) {
    SDL_Texture* tex = nullptr;
    if (batchSheet_ != 0) {
      Sheet& t = sheets_.at(batchSheet_);
      tex = t.texture;
      if (t.linear != batchLinear_) {
        // SDL sets a texture's filtering at once, not when its queued draws run: those drawn with
        // the old filtering go to the driver first.
        SDL_RenderFlush(r);
        SDL_SetTextureScaleMode(tex, batchLinear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        t.linear = batchLinear_;
        ++stats_.filterChanges;
      }
      // The blend mode is taken when the draw is queued.
      SDL_SetTextureBlendMode(tex, batchMode_);
    } else {
      SDL_SetRenderDrawBlendMode(r, batchMode_);
    }
    SDL_RenderGeometry(r, tex, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<uint32_t>(batch_.size() / 3);
    CountCall(tex, batchMode_);
  }
  batch_.clear();
}

void SdlRenderBackend::DrawLines(const Point* ends, size_t count, Color color, uint32_t blend) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr || ends == nullptr) return;
  Flush();
  SetDrawColor(r, color);
  const SDL_BlendMode mode = ModeFor(r, blend);
  SDL_SetRenderDrawBlendMode(r, mode);
  for (size_t i = 0; i + 1 < count; i += 2) {
    SDL_RenderDrawLine(r, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
    ++stats_.lineCalls;
    CountCall(nullptr, mode);
  }
}

void SdlRenderBackend::DrawPoints(const Point* points, size_t count, Color color, uint32_t blend) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr || points == nullptr || count == 0) return;
  FlushTriangles();
  // Runs of points of one colour (the radar's shots, one call each) go to SDL as one call.
  const SDL_BlendMode mode = ModeFor(r, blend);
  if (!points_.empty() && (color != pointsColor_ || mode != pointsMode_)) FlushPoints();
  pointsColor_ = color;
  pointsMode_ = mode;
  for (size_t i = 0; i < count; ++i) points_.push_back(SDL_Point{points[i].x, points[i].y});
}

void SdlRenderBackend::FlushPoints() {
  if (points_.empty()) return;
  if (SDL_Renderer* r = window_.Renderer()) {
    SetDrawColor(r, pointsColor_);
    SDL_SetRenderDrawBlendMode(r, pointsMode_);
    SDL_RenderDrawPoints(r, points_.data(), static_cast<int>(points_.size()));
    ++stats_.pointCalls;
    CountCall(nullptr, pointsMode_);
  }
  points_.clear();
}

void SdlRenderBackend::SetClip(const ClipRect* rect) {
  SDL_Renderer* r = Renderer();
  if (r == nullptr) return;
  Flush();
  ++stats_.clipChanges;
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
  lastStats_ = stats_;
  inScene_ = false;
}

bool SdlRenderBackend::ReadLastFrame(int& width, int& height, std::vector<uint32_t>& argb) {
  if (frame_.empty()) return false;
  width = frameWidth_;
  height = frameHeight_;
  argb = frame_;
  return true;
}

}  // namespace orbane
