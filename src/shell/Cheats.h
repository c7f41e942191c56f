#pragma once
// Phrases typed during a pause that bend the running mission, and the game's mockery of whoever
// types them.
#include <cstdint>
#include <string_view>

namespace orbane {

class Game;

// What the cheats switch on that no other record holds. The camera's look, terrain gaps and blink
// toggles live in the camera, invulnerability with the helicopter, the cheat font with the fonts.
// Every mission start begins with a fresh one.
struct CheatState {
  bool MissionClockFrozen = false;     // the mission clock does not run
  bool MissionClockBackwards = false;  // the mission clock runs down to 0
  float GrowScale = 0;                 // above 0: the helicopter swells a little every frame
  uint8_t FrozenWorld = 0;             // new shots stand still, entities were stopped
};

// A typed character (Windows-1250) from the message pass: while a mission is paused, the accepted
// characters collect in the typed text, Backspace (8) takes the last one back and Enter (13)
// submits it. Each of these clicks.
void TypeCheatCharacter(Game& game, uint8_t character);

// Compares a phrase with the cheats and applies the one it names. Answers a recognised phrase, or
// an unknown one of more than three characters, in the message log. Returns whether it was
// recognised.
bool SubmitCheat(Game& game, std::string_view text);

// Once per mission frame before the draw list: the swelling cheat's scale and its end.
void CheatFrameStep(Game& game);

}  // namespace orbane
