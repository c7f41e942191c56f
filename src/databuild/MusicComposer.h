#pragma once
// The game's music, composed by rule when the data tree is built: for each style a key, a tempo,
// a band and a form of sections; for each section a chord progression, a melody made of a motif,
// its answer, the motif again and a cadence; bass, chords and drums that follow the chords. Every
// piece comes from a fixed seed, so the data tree is the same on every build.
#include <filesystem>
#include <string>
#include <vector>

#include "databuild/MidiWriter.h"

namespace orbane {

struct ComposedPiece {
  std::string gamePath;  // "MUSIC\Game\Rotor Run.mid"
  MidiSong song;
};

// The pieces of one style (0 game, 1 menu, 2 special missions, 3 title, 4 cheat music), at least
// three each, every one a minute or longer.
std::vector<ComposedPiece> ComposeStyle(int style);
// "MUSIC\Other\KVX End 1.mid": the victory fanfare, and "MUSIC\Other\Loss.mid".
ComposedPiece ComposeVictory();
ComposedPiece ComposeLoss();
// A bonus track: the band and form of one of the pieces above with a new melody and key, different
// for every index.
ComposedPiece ComposeBonusPiece(int index, const std::string& gamePath);
// Every piece above, in style order, then the two end pieces.
std::vector<ComposedPiece> ComposeAllMusic();

// Writes every piece under out (out/MUSIC/Game/..., out/MUSIC/Other/...). Throws GameError on
// failure.
void BuildMusic(const std::filesystem::path& out);

}  // namespace orbane
