#pragma once

// What the battle benchmarks share: the same random scatter, vehicles that patrol and open fire, and a
// sky kept busy with shots and effects, so that the frame and the drawing are measured on one scene.

#include <cstddef>
#include <cstdint>
#include <random>

#include "entities/Effects.h"
#include "entities/Projectiles.h"
#include "shell/Game.h"

namespace orbane::bench {

// A random offset within ±spread; every benchmark sees the same sequence.
class Scatter {
 public:
  float operator()(float spread) { return std::uniform_real_distribution<float>(-spread, spread)(dice_); }

 private:
  std::mt19937 dice_{7};
};

// Patrols 300 units either side of where it stands and fires at anyone within 800.
inline void PatrolAndFire(TVehicle& v) {
  v.CruiseSpeed = v.TurnSpeed = 2;
  v.Agility = 0.5f;
  v.NearRange = 60;
  v.Checkpoints = {{static_cast<int32_t>(v.X) + 300, static_cast<int32_t>(v.Y)},
                   {static_cast<int32_t>(v.X) - 300, static_cast<int32_t>(v.Y)}};
  v.DestX = v.Checkpoints[0].X;
  v.DestY = v.Checkpoints[0].Y;
  v.AttackSide = -2;
  v.SightRange2 = 800 * 800;
}

// Tops the sky up to 200 shots and 500 effects about (px, py).
inline void KeepTheSkyBusy(Game& g, float px, float py, Scatter& near) {
  while (g.world.projectileList.Size() < 200) {
    const bool bomb = g.world.projectileList.Size() % 10 == 0;
    AddProjectile(g, -1, 2, static_cast<uint8_t>(1 + g.world.projectileList.Size() % 3), px + near(1200),
                  py + near(1200), near(180), 20, 0.2f, 0, 0, 30, bomb ? 300 : 60, 3, 1, 20,
                  bomb ? shot_flag::kDropped : shot_flag::kLevel, 0, 400);
  }
  while (g.world.effectList.Size() < 500) {
    const auto x = static_cast<int32_t>(px + near(900)), y = static_cast<int32_t>(py + near(700));
    switch (g.world.effectList.Size() % 3) {
      case 0: AddExplosionEffect(g, kFireExplosion, x, y, 1, 100); break;
      case 1: AddExplosionEffect(g, kSmokePuff, x, y, 1, 200); break;
      default: AddRingEffect(g, x, y, 0, 64, 512, 5); break;
    }
  }
}

}  // namespace orbane::bench
