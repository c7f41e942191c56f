// The mech party and the race over the desert circuit on small fixtures: the loudspeakers' rhythm,
// the party's light and the win; the grid shuffle and the countdown, the cheating check, the
// racers' speed, the finish, the announcer's once-only lines; and the winning runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "audio/MusicSystem.h"
#include "audio/MusicVolume.h"
#include "missions/MissionTables.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "platform/SoundDevice.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;

// Mission 32 with a headless sound device that knows the party's seven sounds, the helicopter
// beside the party, the rhythm back at its first beat.
struct Party : MissionGame {
  SoundDevice sound{SoundBackend::Headless};
  Party() : MissionGame(32) {
    for (int v = 1; v <= 7; ++v) sound.Define(50 + v, "MechParty" + std::to_string(v), false, v == 1 ? 2 : 1);
    g().audio.device = &sound;
    for (MechPattern& p : MechPatterns) p.Position = 1;
    g().player.PlayerX = 5000;
    g().player.PlayerY = 5000;
  }
  ~Party() { g().audio.device = nullptr; }
  int Plays(const std::string& name) const {
    int n = 0;
    for (const SoundEvent& e : sound.Log()) n += e.kind == SoundEventKind::Play && e.name == name ? 1 : 0;
    return n;
  }
};

TEST(Party, TheNoiseIsHeardAtOnceAndEightyFivePointsSilenceIt) {
  for (int32_t score : {84, 85}) {
    Party t;
    t.Frame();
    EXPECT_TRUE(t.Said("1Uh! What's that noise?! I can hear them even here!"));
    t.m().MissionScore = score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, score >= 85 ? 1 : 0) << score;
    EXPECT_EQ(t.Said("1Wow! I think that now it will be a really silent night..."), score >= 85);
  }
}

TEST(Party, EachLoudspeakerPlaysItsPatternEveryHundredMillisecondsAndKeepsItsPlaceForTheNextParty) {
  Party t;
  AddStill(t, 5001, 5000 + 2000, 5000);  // loudspeaker 2: "0100..."; loudspeaker 1 is not there
  t.g().shell.Paused = true;  // the rhythm is an after-rule: it plays while paused too
  t.Frame();  // the first beat: a rest
  EXPECT_EQ(t.Plays("MechParty2"), 0);
  t.Frame(60);  // 60 ms later: not yet the next beat
  EXPECT_EQ(t.Plays("MechParty2"), 0);
  t.Frame(41);  // 101 ms after the first: the second beat, a sound
  ASSERT_EQ(t.Plays("MechParty2"), 1);
  const int at = t.sound.IndexOf("MechParty2");
  EXPECT_EQ(t.m().ScriptStep, 1);
  EXPECT_EQ(t.sound.Frequency(at), 34000) << "the pitch of the first of six";
  // 2000 to the right, half the usual loudness: -10000 - round(-10000 x 8000 / 20000).
  EXPECT_EQ(t.sound.Volume(at), -6000);
  EXPECT_EQ(t.sound.Pan(at), 4000);
  EXPECT_EQ(MechPatterns[1].Position, 3);
  EXPECT_EQ(MechPatterns[0].Position, 1) << "a missing loudspeaker's pattern does not move on";

  // The whole pattern of 36 beats round: one sound more, and the position back where it was.
  for (int i = 0; i < 36; ++i) t.Frame(101);
  EXPECT_EQ(t.Plays("MechParty2"), 2);
  EXPECT_EQ(MechPatterns[1].Position, 3);
  ResetMissionScript(t.g());
  EXPECT_EQ(MechPatterns[1].Position, 3) << "kept for the whole run";
}

TEST(Party, TheLightFlashesTheSkyWhileTheLeaderIsOnTheScreenOrNearly) {
  struct Case {
    const char* what;
    float dx;  // from the screen's left edge (camera at 0, 0; the screen 800 wide)
    bool flash;
  };
  for (const Case c : {Case{"on the screen", 400, true}, Case{"390 beyond its right edge", 1190, true},
                       Case{"410 beyond it", 1210, false}}) {
    Party t;
    t.g().camera.CamX = 0;
    t.g().camera.CamY = 0;
    AddStill(t, 9000, c.dx, 300);
    t.g().shell.Paused = true;
    t.Frame();
    EXPECT_EQ(t.g().weather.FlashTick != 0, c.flash) << c.what;
    EXPECT_EQ(t.g().weather.LightningChance == 17, c.flash) << c.what;
    EXPECT_EQ(t.Said("1These are really proper idiots!"), c.flash) << c.what;
  }
  Party t;
  AddStill(t, 9000, 400, 300);
  t.g().shell.Paused = true;
  t.Frame();
  const uint32_t first = t.g().weather.FlashTick;
  ASSERT_NE(first, 0u);
  t.g().weather.FlashTick = 0;
  t.Frame(20);
  EXPECT_EQ(t.g().weather.FlashTick, 0u) << "at most a flash a second, less a random part of 800 ms";
  t.Frame(1001);
  EXPECT_NE(t.g().weather.FlashTick, 0u);
  t.g().text.MessageLog.clear();
  t.g().weather.FlashTick = 0;
  t.Frame(1001);
  EXPECT_TRUE(t.g().text.MessageLog.empty()) << "the line once";
}

TEST(Party, TestPilotSilencesThePartyFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 32));
  Game& g = run->game();
  EXPECT_EQ(g.music.system->VolumeBar(), kMusicBarMax) << "the party starts with the music silenced";
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(32));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  const uint32_t won = flight.missionTime;
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Alarm.avs")));
  std::printf("mission 32 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), won, g.mission.MissionScore, static_cast<int>(g.player.Hits));
}

constexpr int32_t kJack = 100000, kTed = 200000, kBilly = 300000, kCharlie = 400000;
constexpr int32_t kRacers[] = {kJack, kTed, kBilly, kCharlie};

// Mission 34 with the four racers on the grid (racer number v in the weapon of e(v x 100000)),
// the helicopter hovering far from them at its start values, and a two-point route.
struct Race : MissionGame {
  Race() : MissionGame(34) {
    for (int v = 1; v <= 4; ++v) {
      SVehicle& r = AddStill(*this, v * 100000, 1000.0f * static_cast<float>(v), 9000, 183);
      r.Weapon.ReloadTime = static_cast<uint16_t>(v);
      r.Checkpoints.push_back({9000, 9000});
      r.CheckpointIndex = 1;
    }
    PlayerState& p = g().player;
    p.HeaderCopy.Altitude = p.PlayerAltitude = 150;
    p.HeaderCopy.Heading = p.PlayerHeading = 90;
    p.PlayerX = 100;
    p.PlayerY = 100;
    Route({{5000, 5000}, {6000, 6000}});
  }
  SVehicle& Racer(int32_t id) { return *FindEntity(g().world, id); }
  void At(uint32_t t) {
    m().MissionTime = t;
    Frame();
  }
};

TEST(Race, TheGridIsShuffledAtOneSecondAndTheCountdownRunsToTheStart) {
  Race t;
  std::map<int32_t, int> numberBefore;
  for (int32_t id : kRacers) numberBefore[id] = t.Racer(id).Weapon.ReloadTime;
  t.At(1000);
  EXPECT_EQ(t.g().weather.PrecipitationInterval, 0);
  t.At(1001);
  EXPECT_TRUE(t.Said("3GET READY TO START!"));
  // The Ids move between the machines; each machine keeps its pilot's number.
  std::map<int, int32_t> idOfNumber;
  for (const SVehicle* e : t.g().world.entityList) idOfNumber[e->Weapon.ReloadTime] = e->Id;
  ASSERT_EQ(idOfNumber.size(), 4u);
  for (int32_t id : kRacers) EXPECT_NE(FindEntity(t.g().world, id), nullptr) << id;
  EXPECT_EQ(FindEntity(t.g().world, 654321), nullptr);

  struct Step {
    uint32_t t;
    const char* line;  // said on reaching the stage, in the log with kind 3
    uint8_t stage;
  };
  for (const Step s : {Step{2001, "3*   3   *", 2}, Step{3001, "3 *  2  * ", 3}, Step{4001, "3  * 1 *  ", 4},
                       Step{5001, "3START!", 5}}) {
    t.At(s.t - 1);
    EXPECT_EQ(t.g().weather.PrecipitationInterval, s.stage - 1) << s.line;
    t.At(s.t);
    EXPECT_TRUE(t.Said(s.line));
    EXPECT_EQ(t.g().weather.PrecipitationInterval, s.stage);
  }
  EXPECT_EQ(t.m().MissionOutcome, 0);
}

TEST(Race, StirringBeforeTheStartIsCheating) {
  struct Case {
    const char* what;
    float speed, altitude, heading;
    uint32_t t;
    bool lost;
  };
  const Case cases[] = {
      {"at rest on the grid", 0, 150, 90, 4000, false},
      {"creeping forward", 0.1f, 150, 90, 4000, true},
      {"a touch higher", 0, 150.5f, 90, 4999, true},
      {"nose turned", 0, 150, 91, 100, true},
      {"off at the start signal", 14, 300, 45, 5000, false},
  };
  for (const Case& c : cases) {
    Race t;
    PlayerState& p = t.g().player;
    p.PlayerSpeed = c.speed;
    p.PlayerAltitude = c.altitude;
    p.PlayerHeading = c.heading;
    t.At(c.t);
    EXPECT_EQ(t.m().MissionOutcome, c.lost ? 2 : 0) << c.what;
    EXPECT_EQ(t.Said("3Hey! Viror, you are cheating!"), c.lost) << c.what;
  }
}

TEST(Race, EachIdGetsUpToItsTopSpeedItsOwnWayFromTheStart) {
  struct Case {
    int32_t id;
    float cruise, turn;  // at t = 7500, 2.5 s after the start
  };
  const Case cases[] = {{kJack, 6.5f, 5.2f}, {kTed, 2.25f, 1.8f}, {kBilly, 12.8f, 11.52f}, {kCharlie, 13.2f, 11.88f}};
  Race t;
  t.g().weather.PrecipitationInterval = 5;  // past the shuffle and the countdown
  t.At(5000);
  for (const Case& c : cases) EXPECT_FLOAT_EQ(t.Racer(c.id).CruiseSpeed, 0.0f) << "not before the start";
  t.At(7500);
  for (const Case& c : cases) {
    EXPECT_NEAR(t.Racer(c.id).CruiseSpeed, c.cruise, 1e-4) << c.id;
    EXPECT_NEAR(t.Racer(c.id).TurnSpeed, c.turn, 1e-4) << c.id;
  }
}

TEST(Race, ARacerWhoseLapIsOverFromThirtySecondsLosesTheRaceUnlessVirorFinishesInTheSameFrame) {
  struct Case {
    const char* what;
    uint32_t t;
    int finished;  // racer number whose route index is back at 0, or 0
    bool viror;    // the last checkpoint reached in the same frame
    int outcome;
    const char* line;
  };
  const Case cases[] = {
      {"finished before the check begins", 30000, 3, false, 0, nullptr},
      {"Billy Twister wins", 30001, 3, false, 2, "3GREAT! BILLY TWISTER WINS!!"},
      {"Charlie Stinger wins", 61000, 4, false, 2, "3FANTASTIC! CHARLIE STINGER HAS WON!!"},
      {"nobody yet", 61000, 0, false, 0, nullptr},
      {"Viror first", 50000, 0, true, 1, "3YES! VIROR WINS!!"},
      {"a photo finish goes to Viror", 61000, 1, true, 1, "3YEAH! JACK THE HUSKY WINS!!"},
  };
  for (const Case& c : cases) {
    Race t;
    t.g().weather.PrecipitationInterval = 5;
    if (c.finished != 0) t.Racer(c.finished * 100000).CheckpointIndex = 0;
    if (c.viror) t.CompleteRoute();
    t.At(c.t);
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (c.line != nullptr) {
      EXPECT_TRUE(t.Said(c.line)) << c.what;
    }
    EXPECT_EQ(t.Said("3YES! VIROR WINS!!"), c.viror) << c.what;
  }
}

TEST(Race, TheAnnouncerSaysEachLineOnceAndTheSlowMotionSpecialDoesNotResetThem) {
  Race t;
  t.g().weather.PrecipitationInterval = 5;
  AddStill(t, 10000, 7000, 7000, 27).Weapon.Ammo = 1200;
  t.At(6000);
  EXPECT_FALSE(t.m().ScriptFlag);
  FindEntity(t.g().world, 10000)->Weapon.Ammo = 999;
  RemoveEntity(t.g().world, &t.Racer(kBilly));
  t.g().player.PlayerX = t.Racer(kCharlie).X + 60;
  t.g().player.PlayerY = t.Racer(kCharlie).Y;
  t.At(6020);
  EXPECT_TRUE(t.m().ScriptFlag);
  EXPECT_TRUE(t.Said("3It seems that some sand buggys have settled down at the track!"));
  EXPECT_TRUE(t.Said("3Ow! Whatever continent you are from, this must really hurt!"));
  EXPECT_TRUE(t.Said("3That man must have gone crazy - they are flying side by side!"));
  EXPECT_FALSE(t.Said("3Oh! This might have hurt a lot!"));

  // The slow-motion special writes 1 into ScriptStep, as it does in every mission.
  t.m().ScriptStep = 1;
  t.g().text.MessageLog.clear();
  for (int i = 0; i < 5; ++i) t.At(6040 + 20 * i);
  EXPECT_TRUE(t.g().text.MessageLog.empty()) << "no line again, none lost: " << t.g().text.MessageLog.front();
  RemoveEntity(t.g().world, &t.Racer(kJack));
  t.At(6200);
  EXPECT_TRUE(t.Said("3Oh! This might have hurt a lot!"));
}

TEST(Race, TestPilotWinsTheRaceFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 34));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(34));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  EXPECT_EQ(g.player.pictures.PlayerHeliType, 3);
  const uint32_t won = flight.missionTime;
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Eye of the Hurricane.avs")));
  std::printf("mission 34 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              won, static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
