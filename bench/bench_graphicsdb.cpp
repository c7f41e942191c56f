// Reading one large picture from a texture database: the cost paid at start-up and at mission start
// for every picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "databuild/VtdWriter.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "world/GraphicsDb.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// A 1024 x 1024 picture that packs about as well as drawn art: smooth areas, some detail.
struct LargeDatabase {
  // Naming the directory after the process id keeps concurrent benchmark processes from sharing
  // one tree; the destructor removes it.
  fs::path root = fs::temp_directory_path() / ("orbane-bench-gfxdb-" + std::to_string(getpid()));
  GamePaths paths{root};
  TextureDatabase db{"GRAPHICS\\Misc.vtd"};
  uintmax_t fileSize = 0;

  LargeDatabase() {
    AgfPixels pic{1024, 1024, 64, 64, 1, {}};
    // Reserving all 1,048,576 pixels up front keeps push_back from reallocating during the fill.
    pic.argb.reserve(1024 * 1024);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < 1024; ++y)
      for (uint32_t x = 0; x < 1024; ++x) {
        // This linear congruential step gives the same noise sequence on every run, so the file
        // packs the same way each time.
        noise = noise * 1103515245u + 12345u;
        // Noise goes only to 16 x 16 blocks where (x/16 + y/16) % 3 == 0. Block (0,0) gets the top
        // four bits (0..15) and block (1,0) gets none. Blue is at most 63 + 15 = 78, so it never
        // carries into green.
        const uint32_t detail = ((x / 16 + y / 16) % 3 == 0) ? (noise >> 28) : 0;
        pic.argb.push_back(0xFF000000u | ((x / 4) << 16) | ((y / 4) << 8) | (((x ^ y) & 0x3F) + detail));
      }
    fs::create_directories(root / "GRAPHICS");
    VtdWriter w;
    // The 100-byte record exists only for BM_ReadSmallRecord.
    w.AddRecord("Small", std::vector<uint8_t>(100, 1));
    w.AddImage("Large", pic);
    w.WriteFile(root / "GRAPHICS" / "Misc.vtd");
    // The size is reported as the file_bytes counter, set beside the decoded throughput.
    fileSize = fs::file_size(root / "GRAPHICS" / "Misc.vtd");
  }
  ~LargeDatabase() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during destruction.
    fs::remove_all(root, ec);
  }
};

LargeDatabase& Database() {
  // The function-local static builds the file once, on first use, and all three benchmarks share
  // it. It is destroyed at program exit.
  static LargeDatabase db;
  return db;
}

void BM_ReadAndDecode1024(benchmark::State& state) {
  LargeDatabase& d = Database();
  for (auto _ : state) {
    std::vector<uint8_t> record;
    if (d.db.ReadRecord(d.paths, "large", record) != vtd::kOk) state.SkipWithError("read failed");
    AgfPixels pixels;
    if (DecodeAgfImage(record, pixels) != vtd::kOk) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels.argb.data());
  }
  // Throughput counts decoded ARGB bytes, 1024 * 1024 * 4 = 4 MiB per iteration, not the smaller
  // file size.
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
  state.counters["file_bytes"] = static_cast<double>(d.fileSize);
}
BENCHMARK(BM_ReadAndDecode1024)->Unit(benchmark::kMillisecond);

void BM_LoadImage1024(benchmark::State& state) {
  LargeDatabase& d = Database();
  NullBackend backend;
  DrawSurface surface(backend);
  // The format comes from the benchmark argument, so each format registered below gets its own
  // run.
  const int format = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Image image;
    if (LoadImage(image, d.db, d.paths, surface, format, "Large") != vtd::kOk) state.SkipWithError("load failed");
    // Each iteration releases its image so textures do not pile up on the surface between
    // iterations.
    surface.ReleaseImage(image);
  }
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_LoadImage1024)->Arg(kFormatA8R8G8B8)->Arg(kFormatA4R4G4B4)->Unit(benchmark::kMillisecond);

// The lookup alone: a small record behind the directory scan, where opening the file dominates.
void BM_ReadSmallRecord(benchmark::State& state) {
  LargeDatabase& d = Database();
  for (auto _ : state) {
    std::vector<uint8_t> record;
    if (d.db.ReadRecord(d.paths, "Small", record) != vtd::kOk) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(record.data());
  }
}
BENCHMARK(BM_ReadSmallRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbane
