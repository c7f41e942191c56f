// The fuzz targets without libFuzzer, for builds made with any compiler (the sanitizer build that
// CI runs): every input of the corpus directories once, then, for the seconds asked, random
// changes of them. Nothing guides the changes as libFuzzer's coverage does, so this keeps the
// targets building and running and replays their regression inputs; the long runs are
// scripts/fuzz.sh's.
//
// usage: orbane-fuzz TARGET [--seconds N] [--seed S] [--out DIR] CORPUS_DIR...
// An input that crashes, aborts or hangs (30 s of processor time) is written to DIR/crash-TARGET (default: the
// working directory) before the process dies; the exit status is then not 0.
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#define ORBANE_FUZZ_TARGET(name) extern "C" int OrbaneFuzz_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef ORBANE_FUZZ_TARGET

extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

struct Target {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
#define ORBANE_FUZZ_TARGET(name) {#name, OrbaneFuzz_##name},
#include "FuzzTargets.inc"
#undef ORBANE_FUZZ_TARGET
};

constexpr size_t kMaxLen = 65536;
// Processor time, not wall time: a loaded machine must not make a slow input look like a hang. A
// debug sanitizer build takes seconds over the largest pictures the launcher accepts.
constexpr int kHangSeconds = 30;

// The input under test, kept where a dying process can still write it out.
const uint8_t* g_current = nullptr;
size_t g_currentSize = 0;
char g_crashPath[4096] = {};

void SaveCurrentInput() {
  if (g_current == nullptr || g_crashPath[0] == '\0') return;
  // Only what is safe inside a signal handler.
  const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < g_currentSize) {
    const ssize_t n = ::write(fd, g_current + done, g_currentSize - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  static const char kSaid[] = "orbane-fuzz: the failing input is in ";
  (void)!::write(2, kSaid, sizeof kSaid - 1);
  (void)!::write(2, g_crashPath, std::strlen(g_crashPath));
  (void)!::write(2, "\n", 1);
}

void OnFatalSignal(int sig) {
  if (sig == SIGPROF) {
    static const char kHang[] = "orbane-fuzz: one input took more than 30 s of processor time\n";
    (void)!::write(2, kHang, sizeof kHang - 1);
  }
  SaveCurrentInput();
  ::signal(sig == SIGPROF ? SIGABRT : sig, SIG_DFL);
  ::raise(sig == SIGPROF ? SIGABRT : sig);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes of the kinds that find faults in small file formats: single bits and bytes, the
// boundary values of a byte, runs inserted, removed and repeated, pieces of another input, and
// decimal numbers made large, negative or empty in the text formats.
class Mutator {
 public:
  Mutator(uint32_t seed, const std::vector<std::vector<uint8_t>>& pool) : rng_(seed), pool_(pool) {}

  std::vector<uint8_t> Next() {
    std::vector<uint8_t> in = pool_.empty() ? std::vector<uint8_t>() : pool_[Below(pool_.size())];
    const size_t changes = 1 + Below(4);
    for (size_t i = 0; i < changes; ++i) Change(in);
    if (in.size() > kMaxLen) in.resize(kMaxLen);
    return in;
  }

 private:
  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

  void Change(std::vector<uint8_t>& in) {
    static const uint8_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, '\r', '\n', '|', '-', '0', '9', ' '};
    static const char* const kNumbers[] = {"-1", "0", "255", "256", "65536", "2147483647", "2147483648",
                                           "-2147483649", "99999999999999999999", ""};
    switch (in.empty() ? 2 : Below(8)) {
      case 0:
        in[Below(in.size())] ^= static_cast<uint8_t>(1u << Below(8));
        break;
      case 1:
        in[Below(in.size())] = Below(2) ? Byte() : kInteresting[Below(std::size(kInteresting))];
        break;
      case 2: {
        std::vector<uint8_t> run(1 + Below(8));
        for (uint8_t& b : run) b = Below(2) ? Byte() : kInteresting[Below(std::size(kInteresting))];
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(Below(in.size() + 1)), run.begin(), run.end());
        break;
      }
      case 3: {
        const size_t at = Below(in.size());
        const size_t n = 1 + Below(std::min<size_t>(in.size() - at, 64));
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4: {
        const size_t at = Below(in.size());
        const size_t n = 1 + Below(std::min<size_t>(in.size() - at, 256));
        const std::vector<uint8_t> piece(in.begin() + static_cast<std::ptrdiff_t>(at),
                                         in.begin() + static_cast<std::ptrdiff_t>(at + n));
        const size_t times = 1 + Below(8);
        for (size_t t = 0; t < times && in.size() < kMaxLen; ++t)
          in.insert(in.begin() + static_cast<std::ptrdiff_t>(Below(in.size() + 1)), piece.begin(), piece.end());
        break;
      }
      case 5: {
        if (pool_.empty()) break;
        const std::vector<uint8_t>& other = pool_[Below(pool_.size())];
        if (other.empty()) break;
        const size_t from = Below(other.size());
        const size_t n = 1 + Below(other.size() - from);
        const size_t at = Below(in.size() + 1);
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                  other.begin() + static_cast<std::ptrdiff_t>(from + n));
        break;
      }
      case 6: {
        // A number of a text line replaced whole.
        size_t at = Below(in.size());
        while (at < in.size() && !(in[at] >= '0' && in[at] <= '9')) ++at;
        size_t end = at;
        while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
        const std::string_view number = kNumbers[Below(std::size(kNumbers))];
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(end));
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), number.begin(), number.end());
        break;
      }
      default: {
        // A little-endian 16- or 32-bit field of a binary format set to an edge value.
        static const uint32_t kWords[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        const uint32_t w = kWords[Below(std::size(kWords))];
        const size_t width = Below(2) ? 2 : 4;
        const size_t at = Below(in.size());
        for (size_t k = 0; k < width && at + k < in.size(); ++k) in[at + k] = static_cast<uint8_t>(w >> (8 * k));
        break;
      }
    }
  }

  std::mt19937 rng_;
  const std::vector<std::vector<uint8_t>>& pool_;
};

int Usage() {
  std::fprintf(stderr, "usage: orbane-fuzz TARGET [--seconds N] [--seed S] [--out DIR] CORPUS_DIR...\ntargets:");
  for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const Target* target = nullptr;
  for (const Target& t : kTargets)
    if (std::string_view(argv[1]) == t.name) target = &t;
  if (target == nullptr) return Usage();
  double seconds = 0;
  uint32_t seed = 1;
  std::filesystem::path out = ".";
  std::vector<std::filesystem::path> dirs;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "--seconds" || a == "--seed" || a == "--out") && i + 1 < argc) {
      const char* v = argv[++i];
      if (a == "--seconds") seconds = std::atof(v);
      else if (a == "--seed") seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
      else out = v;
    } else if (!a.starts_with("--")) {
      dirs.emplace_back(a);
    } else {
      return Usage();
    }
  }
  const std::string crash = (out / ("crash-" + std::string(target->name))).string();
  if (crash.size() >= sizeof g_crashPath) return Usage();
  std::memcpy(g_crashPath, crash.c_str(), crash.size() + 1);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrentInput);
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPROF}) ::signal(sig, OnFatalSignal);

  // Sorted, so that a run is the same on every machine.
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& d : dirs) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(d, ec))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::vector<uint8_t>> pool;
  for (const std::filesystem::path& f : files) pool.push_back(ReadFile(f));

  const auto runOne = [&](const std::vector<uint8_t>& input) {
    // As libFuzzer does, never a null pointer, even for no bytes.
    static const uint8_t kNothing[1] = {};
    g_current = input.empty() ? kNothing : input.data();
    g_currentSize = input.size();
    itimerval limit{};
    limit.it_value.tv_sec = kHangSeconds;
    ::setitimer(ITIMER_PROF, &limit, nullptr);
    target->run(g_current, g_currentSize);
    limit.it_value.tv_sec = 0;
    ::setitimer(ITIMER_PROF, &limit, nullptr);
    g_current = nullptr;
  };
  uint64_t runs = 0;
  for (const std::vector<uint8_t>& input : pool) {
    runOne(input);
    ++runs;
  }
  runOne({});
  ++runs;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  Mutator mutator(seed, pool);
  while (seconds > 0 && std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 64; ++i) {
      runOne(mutator.Next());
      ++runs;
    }
  }
  std::printf("%s: %llu inputs (%zu from the corpus)\n", target->name, static_cast<unsigned long long>(runs),
              pool.size());
  return 0;
}
