#pragma once
// The draw list pass: every drawn thing of the mission from the lowest to the highest.
namespace orbane {

class Game;
struct SVehicle;

void DrawListPass(Game& game);
void DrawEntity(Game& game, const SVehicle& entity);

}  // namespace orbane
