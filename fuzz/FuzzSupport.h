#pragma once
// What the loader fuzz targets share: a scratch game tree private to the process, the fuzzer's
// bytes written into it under a game path, and a headless game started once over that tree, so
// that each input goes through the game's own loading code and the code that uses what it read.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "shell/FrameLoop.h"
#include "platform/Errors.h"
#include "shell/Game.h"
#include "shell/Fonts.h"
#include "shell/HeadlessRig.h"
#include "world/GraphicsDb.h"
#include "world/CodeAlphabet.h"

namespace orbane::fuzz {

// In memory where the system offers it: every input is written as a file and read back, and the
// saves sync their files, which on a disk costs far more than the parsing under test.
// ORBANE_FUZZ_SCRATCH names another place.
inline std::filesystem::path ScratchParent() {
  if (const char* own = std::getenv("ORBANE_FUZZ_SCRATCH"); own != nullptr && *own != '\0') return own;
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

// Removed again when the fuzzer exits normally; a crash leaves it for a look.
struct ScratchDir {
  ScratchDir() : path(ScratchParent() / ("orbane-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path / "DATA");
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

inline const std::filesystem::path& Scratch() {
  static const ScratchDir dir;
  return dir.path;
}

// Plain writes: the fuzzer's files need no crash safety, and the loaders read them at once.
inline void PutFile(std::string_view gamePath, const uint8_t* data, size_t size) {
  std::string rel(gamePath);
  for (char& c : rel)
    if (c == '\\') c = '/';
  const std::filesystem::path file = Scratch() / rel;
  std::filesystem::create_directories(file.parent_path());
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}
inline void PutText(std::string_view gamePath, std::string_view text) {
  PutFile(gamePath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) { return std::vector<uint8_t>(data, data + size); }

// A game past its start-up over the smallest tree it starts from, in the menus.
struct ScratchGame : HeadlessRig {
  ScratchGame() {
    PutText("DATA\\Settings.dat", "1\r\n800\r\n600\r\n32\r\n1\r\n5\r\n3\r\n1\r\n");
    PutText("DATA\\Awards.dat", "First|Prvni\r\nSecond|Druhe\r\n");
    PutText("DATA\\Pilots.dat", "cFuzz pilot\r\n");
    PutText("DATA\\Controls.dat", "1\r\n205\r\n203\r\n200\r\n208\r\n30\r\n44\r\n29\r\n57\r\n78\r\n74\r\n51\r\n52\r\n50\r\n42\r\n0\r\n4\r\n");
    // Empty pictures and fonts: they load as nothing, as missing ones do, but a name that exists
    // spares every look-up (the menus ask for pictures on each view) a scan of its directory for
    // another spelling.
    const GraphicsDatabases dbs;
    for (const TextureDatabase* db : {&dbs.pristroje, &dbs.apache, &dbs.terrain, &dbs.explosions, &dbs.misc, &dbs.vehicles})
      PutText(db->fileName, "");
    for (const char* font : {kMainFontFile, kDigitsFontFile, kNoNameFontFile}) PutText(font, "");
    for (const char* dir : {"Game", "Menu", "Spec", "Titl", "Spiel", "Other"})
      std::filesystem::create_directories(Scratch() / "MUSIC" / dir);
    game = std::make_unique<Game>(MakePlatform(Scratch()));
    StartUp(*game);
  }
  Game& g() { return *game; }
  // The drawing recorder keeps every call; inputs must not pile them up.
  void Forget() { recorder.calls.clear(); }
  std::unique_ptr<Game> game;
};

inline ScratchGame& TheGame() {
  static ScratchGame* rig = new ScratchGame();  // lives as long as the process
  return *rig;
}

// The menus' text files are shown to a pilot: a choice byte sets his progress (1..36) and, with its
// top bit, Czech; he holds every award.
inline void TextViewer(Game& g, uint8_t choice) {
  g.pilots.PilotLines = {std::string(1, CodeChar(1 + choice / 5 % 36)) + "Fuzz pilot"};
  g.pilots.Current = 0;
  g.pilots.EarnedAwards.fill(1);
  g.settings.Language = choice & 128 ? 2 : 1;
}

// One of the menus' text files from an input whose first byte is the viewer's choice (TextViewer)
// and the rest the file, shown by `show`; a file the game refuses ends as the menus end it.
template <typename Show>
int ShowTextFile(const uint8_t* data, size_t size, const char* file, Show show) {
  if (size < 1) return 0;
  ScratchGame& rig = TheGame();
  Game& g = rig.g();
  TextViewer(g, data[0]);
  PutFile(file, data + 1, size - 1);
  try {
    show(g);
  } catch (const GameError&) {
  }
  g.menus.LastError.clear();
  rig.Forget();
  return 0;
}

}  // namespace orbane::fuzz
