// The training missions: two checkpoint flights, the shooting range and the three duels with
// Ianson.
#include <cmath>
#include <string_view>

#include "entities/EntityPass.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Terrain.h"

namespace orbane {

namespace {

constexpr int32_t kIanson = 1;  // the duel opponent's entity Id in missions 4 to 6

// The instructor's one remark about the flying, some time after `from` ms; the moment is drawn
// anew every frame until it comes.
void InstructorRemark(Game& g, uint32_t from, std::string_view text, uint8_t kind) {
  MissionBookkeeping& m = g.mission;
  if (m.MissionTime > from + static_cast<uint32_t>(g.random.Next(6000)) && !m.ScriptFlag) {
    Say(g, text, kind);
    m.ScriptFlag = true;
  }
}

bool OneHitFromDestruction(const TVehicle& e) {
  // The casts to int keep the subtraction signed, so a HitsToDestroy of 0 gives -1 and every value
  // of Hits passes instead of wrapping round. With HitsToDestroy 10, the test first holds at Hits
  // 9.
  return static_cast<int>(e.Hits) >= static_cast<int>(e.HitsToDestroy) - 1;
}

// The duel is over for the helicopter: shots no longer hurt it and its gun falls silent.
void DisarmPlayer(Game& g) {
  // Both changes stay in place after this returns, so the helicopter stays unhurt and silent for
  // as long as the lost mission is still on screen.
  g.player.StateBits |= kPlayerShotProof;
  g.player.PrimaryWeapon.Ammo = 0;
}

}  // namespace

void Mission1Rules(Game& g) {
  const MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  InstructorRemark(g, 11000,
                   "You're flying with that Apache like a drunk, man!"
                   "|Lítáte zatím s tím Apačem jak po vopici, chlape!",
                   2);
  if (RouteComplete(g)) {
    Win(g);
    // The award needs the route finished before 52 s of mission time; a later finish still wins,
    // but without it.
    if (t < 52000) GrantAward(g, 1);
  }
  // The limit is checked even in a frame where Win has just been called.
  if (t >= 80001) {
    Say(g,
        "You're too slow, Block, or what's the hell your name..."
        "|Jste moc pomalý, Blocku, nebo jak se vlastně jmenujete...",
        2);
    Lose(g);
  }
  if (m.MissionScore < 0) {
    Say(g, "What are you doing, Viror?! Return here!|Co to děláte, Ravav?! Vraťte se!", 2);
    Lose(g);
  }
}

void Mission2Rules(Game& g) {
  const uint32_t t = g.mission.MissionTime;
  InstructorRemark(g, 13000,
                   "And do not hang around like an intoxicated pilot!|A neplácejte se mi tam jak vožralej pilot!", 2);
  if (RouteComplete(g)) {
    Win(g);
    if (t < 44000) GrantAward(g, 2);
  }
  // If the player is both too high and past the time limit, only the altitude warning is spoken.
  const bool tooHigh = g.player.PlayerAltitude >= 132;
  if (t >= 70001 || tooHigh) {
    if (tooHigh) Say(g, "Get DOWN, Bloke!|Leťte DOLŮ, Bloku!", 2);
    else Say(g, "You are SLOW, Bloke!|Letíte POMALU, Bloku!", 2);
    Lose(g);
  }
}

void Mission3Rules(Game& g) {
  const MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  // Sixteen points win; finishing under 37 s also earns award 3.
  if (m.MissionScore >= 16) {
    Win(g);
    if (t < 37000) GrantAward(g, 3);
  }
  // Judged after the win, so sixteen points reached with too little ammunition left still lose.
  if (t >= 80001 || g.player.PrimaryWeapon.Ammo < 1000 || m.MissionScore < 0) {
    if (m.MissionScore >= 0) Say(g, "Not bad, Viror, but too slow.|Nebylo to špatné, Ravav, ale moc pomalé.", 2);
    else
      Say(g,
          "What are you doing, Viror?! Abort the mission and return here!"
          "|Co to děláte, Ravav?! Ukončete misi a vraťte se!",
          2);
    Lose(g);
  }
}

// Shared by missions 4 and 5, which partA tells apart. Only mission 5 runs a talk script; in
// mission 4 the instructor speaks once instead.
void DuelRules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  const bool partA = m.MissionNumber == 4;
  if (m.MissionScore < 0) {
    Say(g, "What are you doin'?! You'll suffer the consequences!|Co to děláte?! Za to ponesete následky!", 2);
    Lose(g);
  }
  if (partA) {
    InstructorRemark(g, 11000, "You aren't drunked, are you, Cruise?|Že tys včera chlastal, Cruisi!", 1);
  } else {
    // The script loads only while the queue is empty and before 1500 ms, so it loads at the start
    // and does not reload once it has run out.
    if (m.TalkQueue.empty() && t < 1500) LoadTalk(g, "5");
    TalkStep(g, 2500, t);
  }
  // If entity 1 is missing, Ianson can neither wander nor be beaten this frame.
  if (SVehicle* ianson = FindEntity(g.world, kIanson)) {
    WanderStep(g, *ianson);
    // Training rounds cannot kill: one hit short of the end he gives up.
    if (OneHitFromDestruction(*ianson)) {
      ianson->Flags |= entity_flag::kInactive;
      ianson->Weapon.Ammo = 0;
      if (partA) Say(g, "You are damn good pilot, Viror...|Jste zatraceně dobrej pilot, Ravav...", 2);
      else
        Say(g,
            "Good shooting - anyway, I'll beat you next time."
            "|Dobrý střílení - stejně tě ale příště porazím.",
            2);
      Win(g);
      // In mission 4, award 4 needs a win under 60 s. In mission 5, award 5 needs a win under 60
      // s, and award 6 comes with any win.
      if (t < 60000) GrantAward(g, partA ? 4 : 5);
      if (!partA) GrantAward(g, 6);
    }
  }
  // The leak flag is cleared every frame, so no hit during a duel can leave the helicopter leaking
  // fuel.
  g.player.PlayerFlags &= ~player_flag::kFuelLeak;
  // The player loses one hit short of destruction, by the same rule that ends Ianson.
  if (static_cast<int>(g.player.Hits) >= static_cast<int>(g.player.HitsToDestroy) - 1) {
    Say(g,
        "You are damn fast, man. But I'll be better next time..."
        "|Seš příšerně rychlej, chlape. Ale příště budu lepší...",
        1);
    DisarmPlayer(g);
    Lose(g);
  }
}

void Mission6Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (SVehicle* ianson = FindEntity(g.world, kIanson)) WanderStep(g, *ianson);
  // Five hits start the live-fire scene. Once ScriptTimer holds a nonzero tick, these two lines
  // are not spoken again.
  if (g.player.Hits >= 5 && m.ScriptTimer == 0) {
    Say(g, "Curse you!|Chcípni!", 3);
    Say(g, "Damn! Can you hear me? Ianson's firing life!|Dopr! Slyšíte mě? Ianson střílí ostrými!", 1);
    m.ScriptTimer = g.shell.FrameTick;
  }
  if (ScriptWindow(g, 1001, 1100)) Say(g, "Ok, we'll check it...|Ok, prověříme to...", 2);
  if (ScriptWindow(g, 2001, 2100)) Say(g, "I REPEAT, I'M TAKING HEAVY FIRE!|OPAKUJI, JSEM POD TĚŽKOU PALBOU!", 1);
  if (ScriptWindow(g, 3001, 3100))
    Say(g,
        "Ok. Try to escape, we'll take him down. The missile is on the way."
        "|Fajn. Zkuste uniknout, my ho sejmeme. Raketa je na cestě.",
        2);
  SVehicle* ianson = FindEntity(g.world, kIanson);
  // The missile is only launched while Ianson still exists to be its target.
  if (ianson != nullptr && ScriptWindow(g, 4001, 4100)) {
    Say(g, "Roger...|Rozumím...", 1);
    // The base's missile, from the launcher at (9295, 6190), homing on Ianson.
    const float heading = static_cast<float>(
        std::lrint(BearingTo(9295, 6190, static_cast<int32_t>(std::lrint(ianson->X)),
                             static_cast<int32_t>(std::lrint(ianson->Y)))));
    // kIanson is passed as the missile's target, which lets it home on him.
    AddProjectile(g, -1, 2, 2, 9295.0f, 6190.0f, heading, 12, 1.0f, 0.0f, 0.0f, 10000, 1024, 10, 1, 20, 18, kIanson,
                  10000);
  }
  // Any positive score wins, and award 7 comes with it.
  if (m.MissionScore >= 1) {
    AddMessage(g, DeathCry(g), 3, false);
    Say(g, "I think I need little Becherovka...|Mám pocit, že potřebuju trochu Becherovky...", 1);
    Win(g);
    GrantAward(g, 7);
  }
  // Unlike the duels, this mission is lost only at full destruction, not one hit before.
  if (g.player.Hits >= g.player.HitsToDestroy) {
    DisarmPlayer(g);
    Lose(g);
  }
}

}  // namespace orbane
