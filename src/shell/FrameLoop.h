#pragma once
// Start-up, the frame step `Vypocet`, the message pass between frames, the state transitions and
// the shutdown.
#include <cstdint>
#include <string_view>

#include "shell/Game.h"

namespace orbane {

// Everything before the first frame. Throws GameError (naming the file) when a file the game
// cannot run without is missing or malformed.
void StartUp(Game& game);
// One frame: the preamble, then the branch of the current GameState.
void Vypocet(Game& game);
// The frame preamble alone: FrameTick, FrameFactor, slow motion, game speed, the frozen clock.
void FramePreamble(Game& game);
// Hands the window events that arrived since the last pass to the form's handlers.
void MessagePass(Game& game);
// Saves the player's files and frees the world; the loop ends after the current message pass.
void ShutDown(Game& game);

// The form's handlers.
void FormKeyDown(Game& game, int scanCode, bool shift, bool ctrl);
void FormKeyUp(Game& game, int scanCode, bool shift, bool ctrl);
void FormKeyPress(Game& game, uint8_t character);
void FormClose(Game& game);

void LeaveToMenus(Game& game);
void CloseMission(Game& game);
void MissionAccomplished(Game& game);
void MissionFailed(Game& game);

// Bilingual-aware message: appends to the log (the caller has picked the language) and beeps.
void AddMessage(Game& game, std::string_view text, uint8_t kind, bool beep);
void SelectMusicStyle(Game& game, int style);
void NextMusicPiece(Game& game);
// The music volume slider's row (1 loudest .. 10 silent).
void SetMusicVolumeRow(Game& game, int row);

}  // namespace orbane
