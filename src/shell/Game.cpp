#include "shell/Game.h"

namespace orbane {

namespace {

// The missions whose rules keep a MissionTime value in ScriptTimer (the arrivals of missions 27, 30
// and 36): the mission clock already stands still in a pause, so the mark must not be moved on too.
bool ScriptTimerCountsMissionTime(uint8_t mission) { return mission == 27 || mission == 30 || mission == 36; }

}  // namespace

Game::Game(Platform p) : platform(std::move(p)) {
  // Stamps that always run: they keep their distance to FrameTick while time stands still.
  frozenClock.RegisterAlways(&text.MessageAge);
  frozenClock.RegisterAlways(&radio.RadioLastTick);
  frozenClock.RegisterAlways(&weather.PrecipitationTick);
  // Stamps where 0 means "not running". The Pause and Escape debounce stamps are deliberately not
  // here: shifted, they would never age, and a paused mission could not be resumed.
  frozenClock.RegisterIfRunning(&shell.SlowMotionStart);
  frozenClock.RegisterIfRunning(&mission.OutcomeTick);
  for (uint32_t* stamp : {&weather.FlashTick, &mission.DisturbanceTick}) frozenClock.RegisterIfRunning(stamp);
  frozenClock.RegisterShifter([this](uint32_t delta) {
    if (mission.ScriptTimer != 0 && !ScriptTimerCountsMissionTime(mission.MissionNumber)) mission.ScriptTimer += delta;
  });
  for (uint32_t* stamp : {&player.LastPrimaryTick, &player.LastSecondaryTick, &player.LastSpecialTick,
                          &player.DeathTick, &player.AutorotationTick, &player.SprayTick, &player.LeakTick,
                          &player.LastHitTick})
    frozenClock.RegisterIfRunning(stamp);
  // Every entity's reload, smoke and wake stamps: a paused opponent must not reload its gun, and
  // the staggered first shots of a mission that starts paused must stay staggered.
  frozenClock.RegisterShifter([this](uint32_t delta) {
    for (SVehicle* e : world.entityList)
      for (int32_t* stamp : {&e->LastShotTick, &e->LastEmitTick, &e->LastWakeTick})
        *stamp = static_cast<int32_t>(static_cast<uint32_t>(*stamp) + delta);
  });
}

}  // namespace orbane
