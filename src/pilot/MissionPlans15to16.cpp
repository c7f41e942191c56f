// The test pilot's plans for the winter fight and the flight on a frozen gear.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Mission 15.
constexpr int32_t kHomeZone = 999;
constexpr int32_t kFirstGround = 18101, kLastGround = 18130;  // tanks, carriers, sleds, pits, trucks, radar
constexpr int32_t kWinterHelicopter = 18131;

// Rockets from beyond the reach of the tanks' guns (900), which outrange everything else there.
constexpr AttackStyle kFromAfar{.standOff = 980,
                                .aboveGround = 120,
                                .weapon = Weapon::Secondary,
                                .range = 1150,
                                .aimTolerance = 2,
                                .shotSpeed = 16};

// Mission 16.
constexpr int32_t kFirstOutpost = 19101, kLastOutpost = 19108;
constexpr int32_t kGearFreezes = 46;

// Rockets while they last, then the gun from close in.
Behaviour RocketsThenGun(Target target) {
  return [rockets = Attack(target, kFromAfar), gun = Attack(target, {.standOff = 300, .aboveGround = 60})](Cockpit& c) {
    (c.heli.SecondaryWeapon.Ammo > 0 ? rockets : gun)(c);
  };
}

}  // namespace

// Island by island, always the nearest ground target first, with rockets from afar; then the
// helicopter over the east island with the gun, and home to the zone.
Plan Mission15Plan() {
  const AttackStyle dogfight{.standOff = 250, .aboveGround = 80};
  return Then(Opening(), {
                             {"destroy the winter force on the ground", RocketsThenGun(NearestOf(kFirstGround, kLastGround)),
                              Gone(NearestOf(kFirstGround, kLastGround)), 40000},
                             {"shoot down their helicopter", Attack(Entity(kWinterHelicopter), dogfight),
                              Gone(Entity(kWinterHelicopter)), 8000},
                             {"land on the home zone", LandOn(Entity(kHomeZone), {.aboveGround = 150}), Decided(), 6000},
                         });
}

// The outpost until the gear freezes, then south, away from its guns, to hang there slowly until the
// tank runs dry: from that height she comes down hard, which is the ending with the award.
Plan Mission16Plan() {
  return Then(Opening(), {
                             {"fight the outpost until the gear freezes", RocketsThenGun(NearestOf(kFirstOutpost, kLastOutpost)),
                              ScoreAtLeast(kGearFreezes), 12000},
                             {"fly clear of the outpost", FlyTo({8400, 10800}, {.aboveGround = 120}), Within({8400, 10800}, 200), 3000},
                             {"hang there until the tank runs dry", Hover({.aboveGround = 120}), Decided(), 20000},
                         });
}

}  // namespace orbane::pilot
