#pragma once
// The draw list pass: every drawn thing of the mission from the lowest to the highest.
namespace orbane {

class Game;
struct SVehicle;
struct Projectile;
struct Effect;

void DrawListPass(Game& game);
void DrawEntity(Game& game, const SVehicle& entity);
// Shots and effects are not culled: the surface clips them. A picture number outside 1..3 draws
// nothing.
void DrawProjectile(Game& game, const Projectile& shot);
void DrawEffect(Game& game, const Effect& effect);

}  // namespace orbane
