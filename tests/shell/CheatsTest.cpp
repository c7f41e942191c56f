/*
 * Tests the typed cheat phrases against a small paused mission world. Each recognised phrase must
 * change the state it names and post an answer whose first character is '3'. Toggles must undo
 * themselves, and unknown phrases must be mocked or ignored. CheatWorld sets up a hovering
 * helicopter, a pilot, known weapons and one entity with id 7 so that effects can be read back.
 * The CheatTyping fixture covers the keyboard path: characters typed while paused collect in
 * TypedText with a "Klik1" click, and Enter or leaving the pause submits them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Cp1250.h"
#include "shell/Cheats.h"
#include "shell/FrameLoop.h"
#include "shell/Text.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

namespace pf = player_flag;

// A paused mission over the flat test map, the helicopter hovering and one entity about.
struct CheatWorld : PlayerWorld {
  // Mission 5, a paused shell and known weapons give every cheat a fixed starting point. The
  // entity with id 7 sits at (3000, 3000), cruises at speed 5 and stands on checkpoint 1 of two,
  // so route, freeze and disarm cheats each show a change.
  CheatWorld() {
    Hover(2000, 2000, 240);
    Game& game = g();
    game.pilots.PilotLines = {"aAce"};
    game.mission.MissionNumber = 5;
    game.shell.Paused = true;
    game.player.HitsToDestroy = 9;
    game.player.PrimaryWeapon = MachineGun(100, 0);
    game.player.SecondaryWeapon = MachineGun(20, 0);
    TVehicle v;
    v.Id = 7;
    v.X = 3000;
    v.Y = 3000;
    v.CruiseSpeed = 5;
    v.Weapon = MachineGun(50, 0);
    v.FrameCount = 4;
    v.Checkpoints = {{100, 100}, {200, 200}};
    v.CheckpointIndex = 1;
    v.CollisionPoints = {{0, 0}};
    AddEntity(game.world, v);
  }
  // Precondition: entity 7 is still in the world, since the lookup result is dereferenced
  // directly.
  SVehicle& Entity() { return *FindEntity(g().world, 7); }
  // Skips null slots in the entity list, so the count covers live entities only.
  size_t EntityCount() {
    size_t n = 0;
    for (const SVehicle* e : g().world.entityList) n += e != nullptr;
    return n;
  }
  // Precondition: at least one message has been logged.
  const std::string& LastMessage() { return g().text.MessageLog.back(); }
};

// Every phrase gets a fresh world with Hits reset to 0. The phrase must be accepted and must
// change the state its check reads, and its last message must start with '3'.
TEST(Cheats, EveryCheatDoesWhatItSaysAndIsAnswered) {
  struct Case {
    const char* phrase;
    std::function<void(CheatWorld&)> check;
  };
  const Case cases[] = {
      {"time is honey", [](CheatWorld& w) { EXPECT_EQ(w.p().SpecialKind, 4); }},
      {"SHINY NEW WINGS", [](CheatWorld& w) { EXPECT_EQ(w.p().pictures.PlayerHeliType, 4); }},
      {"EVERYBODY HATES ME",
       [](CheatWorld& w) {
         SVehicle& e = w.Entity();
         EXPECT_EQ(e.TargetId, kPlayerId);
         EXPECT_EQ(e.NearRange, 10000);
         EXPECT_EQ(e.Checkpoints, (TCheckPoints{{kRouteFollow, kRouteStop}}));
         EXPECT_EQ(e.CheckpointIndex, 0);
       }},
      {"BRING A FRIEND",
       [](CheatWorld& w) {
         ASSERT_EQ(w.EntityCount(), 2u);
         const SVehicle& h = *w.g().world.entityList.Last();
         EXPECT_EQ(h.Graphic, 121);
         EXPECT_EQ(h.RotorGraphic, 19);
         // The spawned helicopter must land inside this rectangle of the map.
         EXPECT_TRUE(h.X >= 4000 && h.X < 10400 && h.Y >= 4000 && h.Y < 9600);
         EXPECT_EQ(w.g().weather.Darkness, 0);
       }},
      {"DARK STRANGER",
       [](CheatWorld& w) {
         EXPECT_EQ(w.EntityCount(), 2u);
         EXPECT_TRUE(w.g().weather.WeatherFlags & 2);
         EXPECT_EQ(w.g().weather.Darkness, 30);
       }},
      {"LONG WAY HOME", [](CheatWorld& w) { EXPECT_EQ(w.p().Odometer, 1); }},
      {"FUNNY LETTERS", [](CheatWorld& w) { EXPECT_TRUE(w.g().fonts.NoNameActive); }},
      {"NO BRAKES",
       [](CheatWorld& w) {
         EXPECT_TRUE(w.p().PlayerFlags & pf::kForcedForward);
         EXPECT_FALSE(w.p().PlayerFlags & pf::kForcedBackward);
       }},
      {"HOT ROTOR", [](CheatWorld& w) { EXPECT_EQ(w.p().MaxSpeed, 60); }},
      {"SNAIL PACE", [](CheatWorld& w) { EXPECT_EQ(w.p().MaxSpeed, 1); }},
      {"GROWING PAINS", [](CheatWorld& w) { EXPECT_EQ(w.g().cheats.GrowScale, 256); }},
      {"HAIL OF LEAD",
       [](CheatWorld& w) {
         const WeaponRecord& a = w.p().PrimaryWeapon;
         EXPECT_EQ(a.Ammo, -1);
         EXPECT_EQ(a.Damage, 300);
         EXPECT_EQ(a.ReloadTime, 25);
         EXPECT_EQ(a.ShotFlags, 18);
       }},
      {"RUST BUCKET",
       [](CheatWorld& w) {
         const PlayerState& p = w.p();
         EXPECT_EQ(p.PrimaryWeapon.Ammo, 0);
         EXPECT_EQ(p.SecondaryWeapon.Ammo, 0);
         EXPECT_EQ(p.SpecialCount, 0);
         EXPECT_EQ(p.Fuel, 75000);
         // Masking with both bits and comparing to both requires each flag to be set, whatever
         // other bits are on.
         EXPECT_EQ(p.PlayerFlags & (pf::kFuelLeak | pf::kSpecialDisabled), pf::kFuelLeak | pf::kSpecialDisabled);
         EXPECT_EQ(p.Hits, 8);
         EXPECT_EQ(p.HitPoints, 1);
       }},
      {"HUSH NOW", [](CheatWorld& w) { EXPECT_EQ(w.sound.EffectsGain(), 0); }},
      {"WALKIES",
       [](CheatWorld& w) {
         ASSERT_EQ(w.EntityCount(), 2u);
         const SVehicle& e = *w.g().world.entityList.Last();
         EXPECT_EQ(e.Class, 11);
         EXPECT_NEAR(e.X, w.p().PlayerX + w.p().ShadowOffset, 100);
       }},
      {"DANCE PARTY",
       [](CheatWorld& w) {
         EXPECT_EQ(w.sound.EffectsGain(), 0);
         EXPECT_EQ(w.g().music.Style, 4);
       }},
      {"STOP THE CLOCK", [](CheatWorld& w) { EXPECT_TRUE(w.g().cheats.MissionClockFrozen); }},
      {"WIND IT BACK", [](CheatWorld& w) { EXPECT_TRUE(w.g().cheats.MissionClockBackwards); }},
      {"TIMBER",
       [](CheatWorld& w) {
         ASSERT_EQ(w.EntityCount(), 2u);
         EXPECT_EQ(w.g().world.entityList.Last()->EngineSound, 17);
       }},
      {"LEAKY TANK",
       [](CheatWorld& w) {
         EXPECT_EQ(w.p().PlayerFlags & (pf::kBurning | pf::kFuelLeak), pf::kBurning | pf::kFuelLeak);
       }},
      {"PEACE ON EARTH",
       [](CheatWorld& w) {
         EXPECT_EQ(w.p().PrimaryWeapon.Ammo, 0);
         EXPECT_EQ(w.p().SecondaryWeapon.Ammo, 0);
         EXPECT_EQ(w.Entity().Weapon.Ammo, 0);
       }},
      {"FREEZE FRAME",
       [](CheatWorld& w) {
         EXPECT_EQ(w.g().cheats.FrozenWorld, 1);
         const SVehicle& e = w.Entity();
         EXPECT_EQ(e.CruiseSpeed, 0);
         EXPECT_EQ(e.FrameCount, 1);
         EXPECT_EQ(e.Weapon.ShotSpeed, 0);
         EXPECT_EQ(e.Weapon.HomingTurn, 0);
       }},
      {"ITCHY FINGERS",
       [](CheatWorld& w) {
         EXPECT_EQ(w.p().PlayerFlags & (pf::kForcedPrimary | pf::kForcedSecondary),
                   pf::kForcedPrimary | pf::kForcedSecondary);
       }},
      {"GOOD NIGHT",
       [](CheatWorld& w) {
         EXPECT_TRUE(w.g().weather.WeatherFlags & 2);
         EXPECT_EQ(w.g().weather.Darkness, 26);
       }},
      {"RISE AND SHINE",
       [](CheatWorld& w) {
         EXPECT_TRUE(w.g().weather.WeatherFlags & 2);
         EXPECT_EQ(w.g().weather.Darkness, 0);
       }},
      {"BULLETPROOF", [](CheatWorld& w) { EXPECT_TRUE(w.p().Invulnerable); }},
      {"LOOK AROUND", [](CheatWorld& w) { EXPECT_TRUE(w.g().camera.CameraLookOn); }},
      {"SWISS CHEESE", [](CheatWorld& w) { EXPECT_TRUE(w.g().camera.TerrainGapsCheat); }},
      {"NOW YOU SEE ME", [](CheatWorld& w) { EXPECT_TRUE(w.g().camera.BlinkCheat); }},
      {"JUST LET ME WIN",
       [](CheatWorld& w) {
         EXPECT_EQ(w.g().mission.MissionOutcome, 1);
         EXPECT_EQ(w.g().mission.OutcomeTick, w.g().shell.FrameTick);
       }},
      {"SWEET DREAMS",
       [](CheatWorld& w) {
         const uint32_t asleep = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kOutOfFuel | pf::kPrimaryDisabled |
                                 pf::kSecondaryDisabled | pf::kSpecialDisabled;
         EXPECT_EQ(w.p().PlayerFlags & asleep, asleep);
         // The first logged message is the "1" prefix followed by the second entry of the
         // '|'-separated list.
         EXPECT_EQ(w.g().text.MessageLog.front(), "1" + PickText("ZZZ...|CHRRR...", 1));
       }},
      {"ENDLESS SUPPLY",
       [](CheatWorld& w) {
         EXPECT_EQ(w.p().PrimaryWeapon.Ammo, -1);
         EXPECT_EQ(w.p().SecondaryWeapon.Ammo, -1);
         EXPECT_EQ(w.p().SpecialCount, 0);  // the mission gave no special equipment
       }},
      {"BIG STICK",
       [](CheatWorld& w) {
         EXPECT_EQ(w.p().PrimaryWeapon.Damage, 20030);
         EXPECT_EQ(w.p().SecondaryWeapon.Damage, 20030);
       }},
  };
  for (const Case& c : cases) {
    CheatWorld w;
    w.p().Hits = 0;
    EXPECT_TRUE(SubmitCheat(w.g(), c.phrase)) << c.phrase;
    c.check(w);
    ASSERT_FALSE(w.g().text.MessageLog.empty()) << c.phrase;
    EXPECT_EQ(w.LastMessage()[0], '3') << c.phrase;
  }
}

// Each phrase is submitted twice on a fresh world: the first must switch its effect on and the
// second must switch it off.
TEST(Cheats, TogglesSwitchBackOnTheSecondTry) {
  struct Case {
    const char* phrase;
    std::function<bool(CheatWorld&)> on;
  };
  const Case cases[] = {
      {"STOP THE CLOCK", [](CheatWorld& w) { return w.g().cheats.MissionClockFrozen; }},
      {"BULLETPROOF", [](CheatWorld& w) { return w.p().Invulnerable; }},
      {"SWISS CHEESE", [](CheatWorld& w) { return w.g().camera.TerrainGapsCheat; }},
      {"FUNNY LETTERS", [](CheatWorld& w) { return w.g().fonts.NoNameActive; }},
      {"LEAKY TANK", [](CheatWorld& w) { return (w.p().PlayerFlags & pf::kBurning) != 0; }},
      {"HOT ROTOR", [](CheatWorld& w) { return w.p().MaxSpeed == 60; }},
      {"SNAIL PACE", [](CheatWorld& w) { return w.p().MaxSpeed == 1; }},
  };
  for (const Case& c : cases) {
    CheatWorld w;
    SubmitCheat(w.g(), c.phrase);
    EXPECT_TRUE(c.on(w)) << c.phrase;
    SubmitCheat(w.g(), c.phrase);
    EXPECT_FALSE(c.on(w)) << c.phrase;
  }
  // Both speed cheats come back to the mission's own top speed.
  CheatWorld w;
  SubmitCheat(w.g(), "HOT ROTOR");
  SubmitCheat(w.g(), "HOT ROTOR");
  EXPECT_FLOAT_EQ(w.p().MaxSpeed, 14.05f);
  w.g().mission.MissionNumber = 20;
  SubmitCheat(w.g(), "SNAIL PACE");
  SubmitCheat(w.g(), "SNAIL PACE");
  EXPECT_FLOAT_EQ(w.p().MaxSpeed, 14.0f);
}

// Damage is held in 16 bits and the cheat adds 20000. 19999 becomes 39999, while 60000 wraps to
// 80000 - 65536 = 14464. Taking 20000 away wraps 14464 back to 60000.
TEST(Cheats, DamageCheatAddsThenTakesAwayInSixteenBits) {
  CheatWorld w;
  w.p().PrimaryWeapon.Damage = 19999;
  w.p().SecondaryWeapon.Damage = 60000;
  SubmitCheat(w.g(), "HEAVY HITTER");
  EXPECT_EQ(w.p().PrimaryWeapon.Damage, 39999);
  EXPECT_EQ(w.p().SecondaryWeapon.Damage, static_cast<uint16_t>(80000));
  SubmitCheat(w.g(), "HEAVY HITTER");
  EXPECT_EQ(w.p().PrimaryWeapon.Damage, 19999);
  EXPECT_EQ(w.p().SecondaryWeapon.Damage, 60000);
}

// HeaderCopy holds what the mission handed out. A nonzero header count lets the cheat fill
// SpecialCount to 255 even from 0, whereas ENDLESS SUPPLY above leaves it at 0 when the header
// gave none.
TEST(Cheats, UnlimitedSupplyOnlyForEquipmentTheMissionGave) {
  CheatWorld w;
  w.p().HeaderCopy.SpecialCount = 3;
  w.p().SpecialCount = 0;
  SubmitCheat(w.g(), "BOTTOMLESS");
  EXPECT_EQ(w.p().SpecialCount, 255);
}

TEST(Cheats, AnswersNameThePilotOrMock) {
  // Each answer is one of six; over many tries the pilot's own name shows up in both kinds.
  CheatWorld w;
  bool namedCheater = false, namedFailure = false;
  // Sixty rounds of a known and an unknown phrase give each pool of answers many chances to
  // produce the line with the pilot's name.
  for (int i = 0; i < 60; ++i) {
    SubmitCheat(w.g(), "STOP THE CLOCK");
    namedCheater |= w.LastMessage() == "3Ace is a CHEATER !";
    SubmitCheat(w.g(), "no such phrase");
    namedFailure |= w.LastMessage() == "3Ace is no CHEATER !";
  }
  EXPECT_TRUE(namedCheater);
  EXPECT_TRUE(namedFailure);
}

// Phrases with three or fewer non-blank characters are dropped without a message. Longer unknown
// phrases are mocked with one message. Matching trims blanks and ignores case, and some foreign
// codes are recognised whole or by their prefix.
TEST(Cheats, UnknownAndForeignPhrases) {
  struct Case {
    const char* text;
    bool recognised;
    size_t messages;
  };
  const Case cases[] = {
      {"abc", false, 0},             // three characters or fewer: ignored
      {"  ab  ", false, 0},          // blanks do not count
      {"abcd", false, 1},            // mocked
      {"  swiss cheese ", true, 1},  // trimmed and capitalised
      {"iddqd", true, 1},            // a foreign code
      {"idclev25", true, 1},         // a foreign prefix
      {"idbeholdx", true, 1},
  };
  for (const Case& c : cases) {
    CheatWorld w;
    EXPECT_EQ(SubmitCheat(w.g(), c.text), c.recognised) << c.text;
    EXPECT_EQ(w.g().text.MessageLog.size(), c.messages) << c.text;
  }
  CheatWorld w;
  SubmitCheat(w.g(), "IDMUS01");
  // The foreign music code gets its own answer, checked by its first 23 characters.
  EXPECT_EQ(w.LastMessage().substr(0, 23), "3WHO DO YOU THINK I AM?");
}

// While one swelling runs, another swelling phrase is refused with false. A paused frame sets the
// draw scale to 256 without growing it.
TEST(Cheats, SwellingIsRefusedWhileItRunsAndLosesTheMission) {
  CheatWorld w;
  Game& g = w.g();
  EXPECT_TRUE(SubmitCheat(g, "PUFFED UP"));
  EXPECT_FALSE(SubmitCheat(g, "BIGGER IS BETTER"));
  CheatFrameStep(g);  // paused: the scale shows but does not grow
  EXPECT_EQ(g.player.PlayerDrawScale, 256);
  EXPECT_EQ(g.cheats.GrowScale, 256);
  g.shell.Paused = false;
  int frames = 0;
  // The 200-frame cap ends the loop if the mission never fails. The hundredth frame is where 5%
  // growth first crosses 32768, since 256 × 1.05^99 ≈ 32061 and 256 × 1.05^100 ≈ 33664. The
  // outcome 2 is stamped with that frame's tick.
  while (g.mission.MissionOutcome == 0 && frames < 200) {
    ++g.shell.FrameTick;
    CheatFrameStep(g);
    ++frames;
  }
  EXPECT_EQ(frames, 100);  // 256 x 1.05^100 first passes 32768
  EXPECT_EQ(g.mission.MissionOutcome, 2);
  EXPECT_EQ(g.mission.OutcomeTick, g.shell.FrameTick);
  // Growth continues after the outcome but stops at 65535, the 16-bit maximum.
  for (int i = 0; i < 100; ++i) CheatFrameStep(g);
  EXPECT_EQ(g.cheats.GrowScale, 65535);
}

// Type feeds each byte through FormKeyPress just as the keyboard would. Clicks counts the Play
// events for "Klik1" recorded by the world's sound device.
class CheatTyping : public ::testing::Test {
 protected:
  CheatWorld w;
  Game& g = w.g();

  void Type(const std::string& text) {
    for (char c : text) FormKeyPress(g, static_cast<uint8_t>(c));
  }
  int Clicks() const { return w.SoundEvents(SoundEventKind::Play, "Klik1"); }
};

// Each of the 12 accepted characters clicks once. Enter (13) submits at once, clears the text,
// keeps the pause and clicks a thirteenth time. A second Enter on empty text neither clicks nor
// adds a message.
TEST_F(CheatTyping, EnterSubmitsAtOnceAndThePauseGoesOn) {
  Type("swiss cheese");
  EXPECT_EQ(g.shell.TypedText, "swiss cheese");
  EXPECT_EQ(Clicks(), 12);
  FormKeyPress(g, 13);
  EXPECT_TRUE(g.camera.TerrainGapsCheat);
  EXPECT_TRUE(g.shell.TypedText.empty());
  EXPECT_TRUE(g.shell.Paused);
  EXPECT_EQ(Clicks(), 13);
  FormKeyPress(g, 13);  // nothing left to submit
  EXPECT_EQ(Clicks(), 13);
  EXPECT_EQ(g.text.MessageLog.size(), 1u);
}

// '#' is not a cheat character and is dropped, while backspace (8) removes the last character.
// Cp1250 letters, the listed punctuation, digits and space are all accepted. Backspace on empty
// text leaves it empty, and typing while unpaused is ignored and makes no click.
TEST_F(CheatTyping, BackspaceTakesBackAndOnlyCheatCharactersCount) {
  Type("ab#c");
  EXPECT_EQ(g.shell.TypedText, "abc");
  FormKeyPress(g, 8);
  EXPECT_EQ(g.shell.TypedText, "ab");
  Type(Utf8ToCp1250("ž!,'-.9 "));
  EXPECT_EQ(g.shell.TypedText, "ab" + Utf8ToCp1250("ž!,'-.9 "));
  g.shell.TypedText.clear();
  FormKeyPress(g, 8);
  EXPECT_TRUE(g.shell.TypedText.empty());
  const int clicks = Clicks();
  g.shell.Paused = false;
  Type("abc");
  EXPECT_TRUE(g.shell.TypedText.empty());
  EXPECT_EQ(Clicks(), clicks);
}

// Pressing pause while paused unpauses the game and submits the typed text, answering with one
// message.
TEST_F(CheatTyping, LeavingThePauseSubmits) {
  Type("bulletproof");
  FormKeyDown(g, key::kPause, false, false);
  EXPECT_FALSE(g.shell.Paused);
  EXPECT_TRUE(g.player.Invulnerable);
  EXPECT_TRUE(g.shell.TypedText.empty());
  EXPECT_EQ(g.text.MessageLog.size(), 1u);
  // An empty pause says nothing.
  g.shell.FrameTick += 1000;
  FormKeyDown(g, key::kPause, false, false);
  g.shell.FrameTick += 1000;
  FormKeyDown(g, key::kPause, false, false);
  EXPECT_FALSE(g.shell.Paused);
  EXPECT_EQ(g.text.MessageLog.size(), 1u);
}

}  // namespace
}  // namespace orbane::testing
