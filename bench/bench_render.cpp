// Drawing on the real SDL renderer: an empty frame (clear and present) against a busy mission
// frame of the same size, at 800 x 600 and 1024 x 768. They need an X display (Xvfb will do) and
// report an error without one. Times are wall time: a software renderer draws on threads of its
// own, and presenting waits for it. The counters split the CPU of a frame into the main thread's
// (the game, SDL and the GL driver's set-up) and everything else in the process (the software
// rasteriser's threads), and count what the frame handed to SDL.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/orbane_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BattleScene.h"
#include "entities/Effects.h"
#include "entities/Projectiles.h"
#include "pilot/BuildPaths.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/ScriptedInput.h"
#include "platform/SdlRender.h"
#include "platform/SdlWindow.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {

// Layers of a mission frame, in the order they are drawn.
enum Layer { kTerrainLayer, kWorldLayer, kHudLayer };

// Passes the drawing of a mission frame on up to a layer and drops the rest, so that what each
// layer adds can be measured. Terrain is the opaque pictures the frame begins with; the world is
// everything after them up to the instruments, which begin with the outline of the damage box
// (the only lines in that colour).
class LayerGate final : public RenderBackend {
 public:
  LayerGate(RenderBackend& inner, Layer upTo) : inner_(inner), upTo_(upTo) {}
  bool Open(int w, int h, int bpp) override { return inner_.Open(w, h, bpp); }
  TextureId CreateTexture(int w, int h, int format, const uint32_t* argb) override {
    return inner_.CreateTexture(w, h, format, argb);
  }
  TextureId CreateGroupedTexture(int w, int h, int format, const uint32_t* argb, std::string_view group) override {
    return inner_.CreateGroupedTexture(w, h, format, argb, group);
  }
  void DestroyTexture(TextureId t) override { inner_.DestroyTexture(t); }
  void BeginScene() override {
    layer_ = kTerrainLayer;
    inner_.BeginScene();
  }
  void Clear(Color c) override { inner_.Clear(c); }
  void DrawTriangles(TextureId t, const Vertex* v, size_t n, uint32_t blend, bool smooth) override {
    if (t == 0 || (blend & 0xFF) != blend::kOpaque) Reach(kWorldLayer);
    if (layer_ <= upTo_) inner_.DrawTriangles(t, v, n, blend, smooth);
  }
  void DrawLines(const Point* ends, size_t n, Color c, uint32_t blend) override {
    Reach(c == 0xFFDDAAAA && blend == blend::kOpaque ? kHudLayer : kWorldLayer);
    if (layer_ <= upTo_) inner_.DrawLines(ends, n, c, blend);
  }
  void DrawPoints(const Point* p, size_t n, Color c, uint32_t blend) override {
    Reach(kWorldLayer);
    if (layer_ <= upTo_) inner_.DrawPoints(p, n, c, blend);
  }
  void SetClip(const ClipRect* r) override {
    if (layer_ <= upTo_) inner_.SetClip(r);
  }
  void EndScene() override { inner_.EndScene(); }
  void Present() override { inner_.Present(); }
  bool ReadLastFrame(int& w, int& h, std::vector<uint32_t>& argb) override { return inner_.ReadLastFrame(w, h, argb); }

 private:
  void Reach(Layer l) { layer_ = std::max(layer_, l); }
  RenderBackend& inner_;
  Layer upTo_;
  Layer layer_ = kTerrainLayer;
};

// A game in an unpaced window of the given size, silent, on a virtual clock.
struct WindowRig {
  SdlWindow window;
  std::unique_ptr<SdlRenderBackend> backend;
  std::unique_ptr<LayerGate> gate;
  std::unique_ptr<DrawSurface> surface;
  VirtualClock clock{1000};
  ScriptedInput input;
  std::unique_ptr<Game> game;

  // Layers above upTo are not drawn (the whole frame when it is the instruments).
  bool Open(benchmark::State& state, Layer upTo = kHudLayer) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
      state.SkipWithError("no display (run under Xvfb)");
      return false;
    }
    SdlWindowOptions o;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.fullscreen = false;
    o.vsync = false;
    if (!window.Open(o)) {
      state.SkipWithError("no window");
      return false;
    }
    backend = std::make_unique<SdlRenderBackend>(window);
    if (upTo < kHudLayer) gate = std::make_unique<LayerGate>(*backend, upTo);
    surface = std::make_unique<DrawSurface>(gate ? static_cast<RenderBackend&>(*gate) : *backend);
    Platform p;
    p.surface = surface.get();
    p.input = &input;
    p.clock = &clock;
    p.paths = GamePaths(ORBANE_GAME_DIR);
    p.headless = true;  // no music: the picture is what is measured
    p.fixedSeed = 1;
    game = std::make_unique<Game>(p);
    StartUp(*game);
    // The settings file's size is 800 x 600; the picture takes the window's.
    game->settings.ScreenWidth = o.width;
    game->settings.ScreenHeight = o.height;
    if (!surface->Initialize(o.width, o.height, 32)) {
      state.SkipWithError("no drawing surface");
      return false;
    }
    return true;
  }
};

// The software GL compiles a shader for every new combination of state the first time it is drawn;
// that belongs to start-up, not to the cost of a frame.
constexpr int kWarmUpFrames = 10;

// The timed frames, apart from the warm-up, so that a profiler can count them alone:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' ...
// (the software GL then rasterises on the calling thread, and the count does not depend on load).
template <typename Frame>
[[gnu::noinline]] void MeasuredFrame(Frame& frame) {
  frame();
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU spent in the timed part of each frame, on the main thread and in the whole process.
struct CpuSplit {
  double main = 0, all = 0;
  double main0 = 0, all0 = 0;
  void Start() {
    main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  }
  void Stop() {
    main += CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
    all += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0;
  }
  void Report(benchmark::State& state, const RenderStats& last) const {
    const double n = static_cast<double>(state.iterations());
    if (n <= 0) return;
    state.counters["cpu_ms"] = all / n;
    state.counters["main_ms"] = main / n;
    state.counters["raster_ms"] = (all - main) / n;
    state.counters["calls"] = last.DrawCalls();
    state.counters["geometry"] = last.geometryCalls;
    state.counters["tex_changes"] = last.textureChanges;
    state.counters["blend_changes"] = last.blendChanges;
    state.counters["uploads"] = last.uploads;
    state.counters["triangles"] = last.triangles;
  }
};

// A frame drawn alone, again and again: warmed up first, then timed with its CPU split.
template <typename Rig, typename Frame>
void TimeFrames(benchmark::State& state, Rig& rig, Frame& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  CpuSplit cpu;
  for (auto _ : state) {
    cpu.Start();
    MeasuredFrame(frame);
    cpu.Stop();
  }
  cpu.Report(state, rig.backend->LastFrameStats());
}

// A picture of w x h pixels of our own: soft noise over a few colours, opaque, or with an alpha
// ramp so that blending has something to do.
Image MakeTestImage(DrawSurface& s, int w, int h, bool translucent) {
  std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t n = (seed >> 24) & 0x3F;
      const uint32_t a = translucent ? static_cast<uint32_t>(64 + (x * 191) / std::max(w - 1, 1)) : 255u;
      argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (a << 24) | ((0x40 + n) << 16) | ((0x70 + n) << 8) | (0x30 + n);
    }
  Image im;
  im.name = "test";
  im.loaded = true;
  im.format = kFormatA8R8G8B8;
  im.width = im.patternWidth = w;
  im.height = im.patternHeight = h;
  im.patternsPerRow = im.patternRows = im.patternsPerTexture = im.patternCount = 1;
  im.textures.push_back(s.CreateTexture(w, h, kFormatA8R8G8B8, argb.data()));
  return im;
}

// The floor under a busy frame: the empty frame plus ONE quad over the whole picture. A mission
// frame covers every pixel with terrain at least once, so what one full-screen quad costs on top of
// the empty frame is the least a mission frame can cost more than the empty one on this rasteriser.
// Third argument, what the quad is:
//   0  a 128-pixel picture stretched over the screen, sharp sampling, no blending (as terrain)
//   1  the same with smooth sampling
//   2  the same with transparency (blend 2)
//   3  a picture of the screen's size copied 1:1, sharp, no blending
//   4  the same 1:1 copy with transparency
//   5  a plain colour fill, no texture, no blending
//   6  terrain-like: 400-pixel tiles stretched from 128 pixels, as many as cover the screen
//   7  the same tiles pre-scaled to 400 pixels, copied 1:1
enum FloorKind { kStretched, kStretchedSmooth, kStretchedBlended, kCopy, kCopyBlended, kFill, kTiles, kTilesCopied };

void BM_RenderFloor(benchmark::State& state) {
  WindowRig rig;
  if (!rig.Open(state)) return;
  DrawSurface& s = *rig.surface;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const auto kind = static_cast<FloorKind>(state.range(2));
  const bool big = kind == kCopy || kind == kCopyBlended;
  const bool translucent = kind == kStretchedBlended || kind == kCopyBlended;
  const int side = big ? 0 : (kind == kTilesCopied ? 400 : 128);
  Image im = big ? MakeTestImage(s, w, h, translucent) : MakeTestImage(s, side, side, translucent);
  s.SetAntialias(kind == kStretchedSmooth);
  auto frame = [&] {
    s.BeginFrame();
    s.ClearScreen(0);
    switch (kind) {
      case kStretched:
      case kStretchedSmooth:
        s.DrawImageScaled(im, 0, 0, w * 256 / 128, 0, blend::kOpaque);
        break;
      case kStretchedBlended:
        s.DrawImageScaled(im, 0, 0, w * 256 / 128, 0, blend::kAlpha);
        break;
      case kCopy: s.DrawImage(im, 0, 0, 0, blend::kOpaque); break;
      case kCopyBlended: s.DrawImage(im, 0, 0, 0, blend::kAlpha); break;
      case kFill: s.FillRect(0, 0, w, h, 0xFF406080, blend::kOpaque); break;
      case kTiles:
      case kTilesCopied:
        // Offset as a camera would leave them, so edges cut tiles.
        for (int ty = -1; ty * 400 - 150 < h; ++ty)
          for (int tx = -1; tx * 400 - 170 < w; ++tx)
            s.DrawImageScaled(im, tx * 400 - 170, ty * 400 - 150, kind == kTiles ? 800 : 256, 0, blend::kOpaque);
        break;
    }
    s.EndFrame();
    s.PresentFrame();
  };
  TimeFrames(state, rig, frame);
  s.ReleaseImage(im);
}
BENCHMARK(BM_RenderFloor)
    ->ArgsProduct({{800}, {600}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 3})
    ->Args({1024, 768, 6})
    ->Args({1024, 768, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderEmptyFrame(benchmark::State& state) {
  WindowRig rig;
  if (!rig.Open(state)) return;
  DrawSurface& s = *rig.surface;
  auto frame = [&] {
    s.BeginFrame();
    s.ClearScreen(0);
    s.EndFrame();
    s.PresentFrame();
  };
  TimeFrames(state, rig, frame);
}
BENCHMARK(BM_RenderEmptyFrame)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole mission frame of mission 1 (the world moves and is drawn, with the instruments): as
// shipped (third argument 0), or in a battle round the helicopter with that many vehicles (half of
// them patrolling), 200 shots in flight and 500 explosions, smoke puffs and rings. What ends during
// a frame is replaced between frames, outside the timing.
void RunMissionFrames(benchmark::State& state, int battle, Layer upTo) {
  WindowRig rig;
  if (!rig.Open(state, upTo)) return;
  Game& g = *rig.game;
  StartMise(g, 1);
  g.shell.Paused = false;
  const float px = g.player.PlayerX, py = g.player.PlayerY;
  bench::Scatter near;
  for (int i = 0; i < battle; ++i) {
    TVehicle v;
    v.Id = 10000 + i;
    v.Graphic = static_cast<uint8_t>(1 + i % 12);
    v.RotorGraphic = static_cast<uint8_t>(i % 4);
    v.X = px + near(1500);
    v.Y = py + near(1500);
    v.Heading = static_cast<float>(i * 37 % 360);
    v.Altitude = static_cast<uint16_t>(i % 3 == 0 ? 400 : 0);
    v.BodyHeight = 40;
    v.FrameCount = 1;
    v.Scale = 2;
    v.Side = static_cast<int16_t>(2 + i % 2);
    v.HitPoints = v.MaxHitPoints = 30000;
    v.HitsToDestroy = 255;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = 20;
    v.Flags = entity_flag::kOwnAltitude;
    v.CollisionPoints = {{0, 0}};
    v.Checkpoints = {{0, 0}};
    if (i % 2 == 1) {
      v.Class = 1;
      bench::PatrolAndFire(v);
    }
    AddEntity(g.world, v);
  }
  auto topUp = [&] {
    if (battle == 0) return;
    bench::KeepTheSkyBusy(g, px, py, near);
  };
  topUp();
  auto between = [&] {
    g.player.HitPoints = g.player.MaxHitPoints;  // stray shots may not bring the helicopter down
    g.mission.MissionOutcome = 0;
    g.mission.MissionTime = 0;
    topUp();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    rig.clock.Advance(20);
    Vypocet(g);
    between();
  }
  auto step = [&] { Vypocet(g); };
  CpuSplit cpu;
  for (auto _ : state) {
    rig.clock.Advance(20);
    cpu.Start();
    MeasuredFrame(step);
    cpu.Stop();
    state.PauseTiming();
    between();
    state.ResumeTiming();
  }
  if (g.shell.GameState != kStateMission) state.SkipWithError("the mission closed during the run");
  cpu.Report(state, rig.backend->LastFrameStats());
}

void BM_RenderBusyMissionFrame(benchmark::State& state) {
  RunMissionFrames(state, static_cast<int>(state.range(2)), kHudLayer);
}
BENCHMARK(BM_RenderBusyMissionFrame)
    ->Args({800, 600, 0})
    ->Args({1024, 768, 0})
    ->Args({800, 600, 300})
    ->Args({1024, 768, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Mission 1 as shipped, drawn up to a layer (third argument): 0 terrain only, 1 the world (terrain,
// craters, vehicles, shots, effects, weather), 2 everything with the instruments. The world moves
// and is computed in full each time; only the drawing stops at the layer.
void BM_RenderMissionLayers(benchmark::State& state) {
  RunMissionFrames(state, 0, static_cast<Layer>(state.range(2)));
}
BENCHMARK(BM_RenderMissionLayers)
    ->ArgsProduct({{800}, {600}, {kTerrainLayer, kWorldLayer, kHudLayer}})
    ->ArgsProduct({{1024}, {768}, {kTerrainLayer, kWorldLayer, kHudLayer}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orbane
