// The rules of the training missions on small fixtures: what wins, what loses, which awards.
#include <gtest/gtest.h>

#include "missions/MissionTables.h"
#include "missions/MissionTestSupport.h"

namespace orbane {
namespace {

using testing::MissionGame;

// Each case sets the mission clock, whether the route is done, the score and the player's
// altitude, then runs one frame and checks the outcome, the awards and any line said. Outcome 0
// means the mission goes on, 1 is a win and 2 a loss.
TEST(CheckpointMissions, WinLoseAndAwardByTheClock) {
  struct Case {
    int mission;
    uint32_t time;
    bool routeDone;
    float altitude;
    int32_t score;
    uint8_t outcome;
    int award;  // 0: none
    const char* said;
  };
  // The cases sit on both sides of each limit. Award 1 needs mission 1 done below 52000 ms, and
  // award 2 needs mission 2 done below 44000 ms. Mission 1 is lost past 80000 ms and mission 2
  // past 70000 ms. Mission 1 is lost at a negative score, and mission 2 is lost at altitude 132
  // but not at 131.9.
  const Case cases[] = {
      {1, 51999, true, 100, 0, 1, 1, ""},
      {1, 52000, true, 100, 0, 1, 0, ""},
      {1, 80000, false, 100, 0, 0, 0, ""},
      {1, 80001, false, 100, 0, 2, 0, "2You're too slow, Block, or what's the hell your name..."},
      {1, 60000, true, 100, -1, 2, 0, "2What are you doing, Viror?! Return here!"},
      {2, 43999, true, 100, 0, 1, 2, ""},
      {2, 44000, true, 100, 0, 1, 0, ""},
      {2, 70001, false, 100, 0, 2, 0, "2You are SLOW, Bloke!"},
      {2, 20000, false, 132, 0, 2, 0, "2Get DOWN, Bloke!"},
      {2, 20000, true, 131.9f, -5, 1, 2, ""},  // mission 2 does not judge the score
  };
  for (const Case& c : cases) {
    MissionGame t(c.mission);
    // A route of two checkpoints gives CompleteRoute something to mark, and leaves the route
    // unfinished when the case says it is not done.
    t.Route({{5000, 5000}, {6000, 6000}});
    if (c.routeDone) t.CompleteRoute();
    t.m().MissionTime = c.time;
    t.m().ScriptFlag = true;  // the instructor has had his say
    t.m().MissionScore = c.score;
    t.g().player.PlayerAltitude = c.altitude;
    t.Frame();
    const std::string what = "mission " + std::to_string(c.mission) + " at " + std::to_string(c.time);
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << what;
    // Both awards 1 and 2 are checked on every case, so the expected award must be present and the
    // other absent. Award 0 means neither may appear.
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(t.HasAward(k), k == c.award) << what << " award " << k;
    // An empty string means the case expects no particular line, and the first character tells the
    // two apart.
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << what;
    }
  }
}

// No route at all is not a win, and neither is a route with only its first checkpoint reached.
// Setting the flag on the last checkpoint wins in the next frame.
TEST(CheckpointMissions, RouteCompleteOnlyWhenTheLastCheckpointIsReached) {
  MissionGame t(1);
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0) << "no route, no win";
  t.Route({{5000, 5000}, {6000, 6000}});
  // The flag is set directly instead of flying to the point, so only the rule that judges the
  // route is tested.
  t.g().world.missionCheckpointList.First()->CheckpointFlags = kCheckpointReached;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
  t.g().world.missionCheckpointList.Last()->CheckpointFlags = kCheckpointReached;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
}

// Steps the clock from 0 to 30 s in 20 ms steps and counts the frames in which the message log
// grew. Exactly one line must appear, and it must come strictly between 11000 and 17000 ms.
TEST(CheckpointMissions, InstructorSpeaksOnceBetweenElevenAndSeventeenSeconds) {
  MissionGame t(1);
  int said = 0;
  uint32_t when = 0;
  for (uint32_t time = 0; time < 30000; time += 20) {
    t.m().MissionTime = time;  // the clock itself is tested elsewhere
    // The log size before the frame is compared with the size after it, which catches one new line
    // whatever its text.
    const size_t before = t.g().text.MessageLog.size();
    t.Frame();
    if (t.g().text.MessageLog.size() != before) {
      ++said;
      when = time;
    }
  }
  EXPECT_EQ(said, 1);
  EXPECT_GT(when, 11000u);
  EXPECT_LT(when, 17000u);
  EXPECT_TRUE(t.Said("2You're flying with that Apache like a drunk, man!"));
}

// Mission 3 wins at 16 points before the clock or the ammunition ends it, and a negative score
// loses it.
TEST(ShootingRange, SixteenPointsWinUnlessTimeAmmunitionOrAFriendRunOut) {
  struct Case {
    uint32_t time;
    int32_t score;
    int32_t ammo;
    uint8_t outcome;
    bool award;
    const char* said;
  };
  // Award 3 comes only with 16 points below 37000 ms, and 37000 itself wins without it. With fewer
  // than 16 points the mission goes on until past 80000 ms, or until ammunition drops below 1000.
  // Both of those endings use the same line.
  const Case cases[] = {
      {36999, 16, 1000, 1, true, ""},
      {37000, 16, 1000, 1, false, ""},
      {50000, 15, 1000, 0, false, ""},
      {80001, 10, 2000, 2, false, "2Not bad, Viror, but too slow."},
      {20000, 10, 999, 2, false, "2Not bad, Viror, but too slow."},
      {20000, 10, -1, 2, false, "2Not bad, Viror, but too slow."},  // unlimited counts as below 1000
      {20000, -1, 2000, 2, false, "2What are you doing, Viror?! Abort the mission and return here!"},
  };
  for (const Case& c : cases) {
    MissionGame t(3);
    t.m().MissionTime = c.time;
    t.m().MissionScore = c.score;
    t.g().player.PrimaryWeapon.Ammo = c.ammo;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.time << " " << c.score << " " << c.ammo;
    EXPECT_EQ(t.HasAward(3), c.award) << c.time;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said));
    }
  }
}

// Ianson in his duel helicopter, with a wander area over the valley.
SVehicle& AddIanson(MissionGame& t, uint8_t hits = 0) {
  // The fixture starts from the alien helicopter template and overrides only what the duel tests
  // rely on.
  TVehicle v = AlienHelicopterTemplate();
  v.Id = 1;
  v.X = 6000;
  v.Y = 6000;
  // Four hits destroy it. Callers pass 3 for hits to leave it one hit short.
  v.HitsToDestroy = 4;
  v.Hits = hits;
  v.Weapon.Ammo = 500;
  v.Score = 1;
  v.WanderArea = {4000, 3000, 8000, 7000};
  // A checkpoint pair of kRouteWander makes it wander. The wander test expects its destinations to
  // stay inside WanderArea, which spans X 4000 to 8000 and Y 3000 to 7000.
  v.Checkpoints = {{kRouteWander, kRouteWander}};
  // Returns a reference to the entity stored in the world, so tests can read and change it after
  // frames have run.
  return *AddEntity(t.g().world, v);
}

// With the duel helicopter one hit from destruction, one frame wins missions 4 and 5. The opponent
// is made inactive with no ammunition. Mission 4 gives award 4 below 60000 ms. Mission 5 gives
// award 5 below 60000 ms and award 6 at either time.
TEST(Duels, IansonOneHitFromTheEndGivesUpAndAwardsFollowTheClock) {
  struct Case {
    int mission;
    uint32_t time;
    std::vector<int> awards;
    const char* said;
  };
  const Case cases[] = {
      {4, 59999, {4}, "2You are damn good pilot, Viror..."},
      {4, 60000, {}, "2You are damn good pilot, Viror..."},
      {5, 59999, {5, 6}, "2Good shooting - anyway, I'll beat you next time."},
      {5, 60000, {6}, "2Good shooting - anyway, I'll beat you next time."},
  };
  for (const Case& c : cases) {
    MissionGame t(c.mission);
    // Mission 5 reads a talk file, so each case writes a one-line file before the mission runs.
    t.dir.WriteLines("MISSIONS\\Mission5.tlk", {"zbLater|Pozdeji"});
    SVehicle& ianson = AddIanson(t, 3);
    t.m().MissionTime = c.time;
    t.m().ScriptFlag = true;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 1);
    EXPECT_NE(ianson.Flags & entity_flag::kInactive, 0);
    EXPECT_EQ(ianson.Weapon.Ammo, 0);
    EXPECT_TRUE(t.Said(c.said));
    // Awards 4 to 6 are all checked, and each must be present exactly when the case lists it.
    for (int k = 4; k <= 6; ++k)
      EXPECT_EQ(t.HasAward(k), std::find(c.awards.begin(), c.awards.end(), k) != c.awards.end())
          << "mission " << c.mission << " at " << c.time << " award " << k;
  }
}

// Even with the opponent one hit from the end, the player's 8 hits with a fuel leak lose mission 5
// in that same frame. Losing makes the player shot-proof, empties the primary weapon and clears
// the leak.
TEST(Duels, HelicopterOneStepFromTheEndLosesEvenInTheWinningFrame) {
  MissionGame t(5);
  t.dir.WriteLines("MISSIONS\\Mission5.tlk", {"zbLater|Pozdeji"});
  AddIanson(t, 3);
  t.g().player.Hits = 8;
  t.g().player.PlayerFlags = player_flag::kFuelLeak;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_FALSE(t.HasAward(5));
  EXPECT_FALSE(t.HasAward(6));
  EXPECT_TRUE(t.Said("1You are damn fast, man. But I'll be better next time..."));
  EXPECT_NE(t.g().player.StateBits & kPlayerShotProof, 0);
  EXPECT_EQ(t.g().player.PrimaryWeapon.Ammo, 0);
  EXPECT_EQ(t.g().player.PlayerFlags & player_flag::kFuelLeak, 0u) << "the duel keeps the tank whole";
}

// Mission 4 is lost at a negative score. Mission 5 loads its two talk lines on the first frame and
// speaks the first only after 5000 ms.
TEST(Duels, ScoreBelowZeroLosesAndMissionFiveTalksFromItsFile) {
  MissionGame four(4);
  four.m().MissionScore = -1;
  four.Frame();
  EXPECT_EQ(four.m().MissionOutcome, 2);
  EXPECT_TRUE(four.Said("2What are you doin'?! You'll suffer the consequences!"));

  MissionGame t(5);
  t.dir.WriteLines("MISSIONS\\Mission5.tlk", {"bbControl here|Tady řízení", "ccIanson here|Tady Ianson"});
  AddIanson(t);
  t.Frame();
  ASSERT_EQ(t.m().TalkQueue.size(), 2u) << "loaded at the start";
  while (t.m().MissionTime <= 5000) t.Frame();
  EXPECT_EQ(t.m().TalkQueue.size(), 2u);
  // The next frame takes one line off the queue and says it, and the mission is still running.
  t.Frame();
  EXPECT_EQ(t.m().TalkQueue.size(), 1u);
  EXPECT_TRUE(t.Said("2Control here"));
  EXPECT_EQ(t.m().MissionOutcome, 0);
}

// Each frame resets the target, the destination and the clock, so every frame makes a fresh wander
// choice. The test counts frames that send the helicopter after the player and frames that send it
// to a point.
TEST(Duels, WanderSendsIansonHuntingOrToAPointOfHisArea) {
  MissionGame t(4);
  SVehicle& ianson = AddIanson(t);
  t.m().ScriptFlag = true;
  int hunts = 0, moves = 0;
  for (int i = 0; i < 3000; ++i) {
    ianson.TargetId = 5;
    ianson.DestX = ianson.DestY = 0;
    t.m().MissionTime = 0;
    t.Frame();
    if (ianson.TargetId == kPlayerId) ++hunts;
    if (ianson.DestX != 0) {
      ++moves;
      EXPECT_EQ(ianson.TargetId, 0);
      // The bounds are inclusive on the low side and exclusive on the high side, matching
      // WanderArea {4000, 3000, 8000, 7000}.
      EXPECT_GE(ianson.DestX, 4000);
      EXPECT_LT(ianson.DestX, 8000);
      EXPECT_GE(ianson.DestY, 3000);
      EXPECT_LT(ianson.DestY, 7000);
    }
  }
  // About 30 of each in 3000 frames at 1 in 100.
  EXPECT_GT(hunts, 10);
  // Each count may be 10 to 60 around the expected 30, which is wide enough for random runs.
  EXPECT_LT(hunts, 60);
  EXPECT_GT(moves, 10);
  EXPECT_LT(moves, 60);
}

// Mission 6 starts ScriptTimer at the current FrameTick on the fifth hit, not the fourth. Four
// story lines follow at set windows after that mark, and the later award-7 part checks the win.
TEST(LiveFireDuel, StoryWindowsFollowTheFifthHitAndTheWinGivesAwardSeven) {
  MissionGame t(6);
  AddIanson(t);
  t.g().player.Hits = 4;
  t.Frame();
  EXPECT_EQ(t.m().ScriptTimer, 0u);
  t.g().player.Hits = 5;
  t.Frame();
  const uint32_t mark = t.g().shell.FrameTick;
  EXPECT_EQ(t.m().ScriptTimer, mark);
  EXPECT_TRUE(t.Said("3Curse you!"));
  EXPECT_TRUE(t.Said("1Damn! Can you hear me? Ianson's firing life!"));

  const std::pair<uint32_t, const char*> lines[] = {
      {1001, "2Ok, we'll check it..."},
      {2001, "1I REPEAT, I'M TAKING HEAVY FIRE!"},
      {3001, "2Ok. Try to escape, we'll take him down. The missile is on the way."},
      {4001, "1Roger..."},
  };
  // Each window moves the chain 100 ms earlier.
  uint32_t shift = 0;
  for (const auto& [at, text] : lines) {
    while (t.g().shell.FrameTick + 20 < mark + at - shift) t.Frame();
    EXPECT_FALSE(t.Said(text)) << text;
    t.Frame();
    t.Frame();
    EXPECT_TRUE(t.Said(text)) << text;
    shift += 100;
  }
  const size_t logSize = t.g().text.MessageLog.size();
  // 200 more frames must add nothing to the log, so no window may fire again.
  for (int i = 0; i < 200; ++i) t.Frame();
  EXPECT_EQ(t.g().text.MessageLog.size(), logSize) << "a window fired twice";

  t.m().MissionScore = 1;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(7));
  EXPECT_TRUE(t.Said("1I think I need little Becherovka..."));
  // The award notice must be the last entry in the log, after the winning line.
  EXPECT_EQ(t.g().text.MessageLog.back(), "5You have been awarded");
}

// Nine hits lose mission 6 with no line checked. The player becomes shot-proof with an empty
// primary weapon, as in the duel loss.
TEST(LiveFireDuel, FatalDamageLosesSilently) {
  MissionGame t(6);
  t.g().player.Hits = 9;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_NE(t.g().player.StateBits & kPlayerShotProof, 0);
  EXPECT_EQ(t.g().player.PrimaryWeapon.Ammo, 0);
}

}  // namespace
}  // namespace orbane
