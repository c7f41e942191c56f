// The landing on the beaches on small fixtures: what a beached dropper lets out and when it is
// released, the wrecks and the gunners they carried, the "reinforcements", the service on the pad,
// the finale in the dark, and the winning run from the menus that opens the whole campaign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/Files.h"
#include "shell/Menus.h"
#include "shell/Pilots.h"
#include "world/CodeAlphabet.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::MissionGame;

// The pad's entity id; the service test lands the pilot on it through LandedOnId.
constexpr int32_t kPad = 1000;

// Does an exact-match linear search of everything the audio played so far.
bool Played(const Game& g, const std::string& name) {
  return std::find(g.audio.PlayLog.begin(), g.audio.PlayLog.end(), name) != g.audio.PlayLog.end();
}

// Mission 26 with both talk files; the helicopter in the air far from everything.
struct Beaches : MissionGame {
  Beaches() : MissionGame(26) {
    // The finale test expects the two dark lines from the second file to be spoken in order.
    dir.WriteLines("MISSIONS\\Mission26.tlk", {"abFirst|Prvni"});
    dir.WriteLines("MISSIONS\\Mission26f.tlk", {"abDark one|Tma jedna", "bbDark two|Tma dva"});
    g().player.PlayerX = 100;
    g().player.PlayerY = 100;
  }
  // Each dropper uses three consecutive ids: the dropper itself, then two engines at id + 1 and id
  // + 2, each 200 to its east. The cargo test looks for the engine at id + 1. An Agility above
  // zero means the dropper is still sailing; setting it to 0 puts it at rest.
  SVehicle& Dropper(int32_t id, float x, float y) {
    SVehicle& d = testing::AddStill(*this, id, x, y, 112);
    d.Class = 5;
    d.Agility = 0.3f;
    d.Heading = 270;
    d.Side = 2;
    for (int32_t k = 1; k <= 2; ++k) {
      SVehicle& engine = testing::AddStill(*this, id + k, x + 200, y, 0);
      engine.Class = 5;
      engine.EngineSound = 15;
      engine.Flags = entity_flag::kWake;
    }
    return d;
  }
  // The mission's progress is read through this weather field. The tests expect 0, 1 and 2 for the
  // reinforcements and 17 and 18 for the finale.
  uint8_t Phase() { return g().weather.PrecipitationInterval; }
};

TEST(Beaches, ADropperAtRestOpensAndLetsOutItsCargoSilentByItsId) {
  struct Case {
    int32_t dropper;
    std::vector<int32_t> cargo;
    TPoint firstPoint;  // of the first unit
  };
  // The cargo depends on the dropper's id: 30000 and 40000 carry four units, 50000 carries two,
  // and 12345 carries none but still opens. firstPoint is the first checkpoint the first unit
  // gets.
  const Case cases[] = {
      {30000, {60000, 61000, 70000, 80000}, {9648, 3896}},
      {40000, {90000, 91000, 92000, 88000}, {14432, 6960}},
      {50000, {88800, 88880}, {11920, 12848}},
      {12345, {}, {}},
  };
  for (const Case& c : cases) {
    Beaches t;
    SVehicle& d = t.Dropper(c.dropper, 10000, 7000);
    t.Frame();
    EXPECT_EQ(d.Graphic, 112) << "sailing: nothing happens";
    const size_t before = t.g().world.entityList.Size();
    // At rest the dropper opens in that frame: its graphic changes to 113, it and its first engine
    // drop to class 0, and the dropper is marked inactive.
    d.Agility = 0;
    t.Frame();
    EXPECT_EQ(d.Graphic, 113);
    EXPECT_EQ(d.Class, 0);
    EXPECT_TRUE(d.Flags & entity_flag::kInactive);
    EXPECT_EQ(FindEntity(t.g().world, c.dropper + 1)->Class, 0);
    EXPECT_TRUE(Played(t.g(), "DropperDoorOpen"));
    // The door, three walls and the cargo.
    EXPECT_EQ(t.g().world.entityList.Size(), before + 4 + c.cargo.size()) << c.dropper;
    for (int32_t id : c.cargo) {
      const SVehicle* unit = FindEntity(t.g().world, id);
      ASSERT_NE(unit, nullptr) << id;
      // Every unit comes out with no ammunition and AvoidMode 0; it is armed only when it is
      // released.
      EXPECT_EQ(unit->Weapon.Ammo, 0) << id;
      EXPECT_EQ(unit->AvoidMode, 0) << id;
    }
    if (!c.cargo.empty()) {
      const SVehicle* first = FindEntity(t.g().world, c.cargo.front());
      EXPECT_EQ(first->Checkpoints.front(), c.firstPoint) << c.dropper;
    }
    // A second frame must add nothing, so the landing cannot repeat while the dropper stays at
    // rest.
    t.Frame();
    EXPECT_EQ(t.g().world.entityList.Size(), before + 4 + c.cargo.size()) << "a landing happens once";
  }
}

TEST(Beaches, CargoIsReleasedOnceItWalksPastItsLineOffTheBeach) {
  struct Case {
    int32_t unit;
    float offset;  // from the dropper's X
    int32_t ammo;
    bool released;
  };
  // The release line depends on the unit: unit 60000 is released between 529 and 531 west of the
  // dropper, unit 61000 by 401, unit 80000 by 401 with 680 rounds, and unit 88880 between 600 and
  // 621. A released unit takes the listed ammunition and AvoidMode 3.
  const Case cases[] = {{60000, -529, -1, false}, {60000, -531, -1, true}, {61000, -401, -1, true},
                        {80000, -401, 680, true}, {88880, -600, 200, false}, {88880, -621, 200, true}};
  for (const Case& c : cases) {
    Beaches t;
    // Only unit 88880 rides in dropper 50000; every other unit in the table comes from dropper
    // 30000.
    const int32_t dropperId = c.unit == 88880 ? 50000 : 30000;
    t.Dropper(dropperId, 10000, 7000).Agility = 0;
    t.Frame();
    SVehicle* unit = FindEntity(t.g().world, c.unit);
    ASSERT_NE(unit, nullptr);
    // Only X is moved, and it is measured from the dropper at 10000.
    unit->X = 10000 + c.offset;
    t.Frame();
    EXPECT_EQ(unit->Weapon.Ammo, c.released ? c.ammo : 0) << c.unit << " at " << c.offset;
    EXPECT_EQ(unit->AvoidMode, c.released ? 3 : 0) << c.unit << " at " << c.offset;
  }
}

TEST(Beaches, AWreckStopsItsEnginesAndOpensOnTheBeachAndItsGunnersArePutAway) {
  Beaches t;
  SVehicle& d = t.Dropper(30000, 10000, 7000);
  // The gunner is tied to dropper 30000 through SpeedLinkId. Its class 7, scale 0 and ammunition
  // -1 are what it loses when it is put away.
  SVehicle& gunner = testing::AddStill(t, 35101, 10000, 7000, 79);
  gunner.Class = 7;
  gunner.Scale = 0;
  gunner.SpeedLinkId = 30000;
  gunner.Weapon.Ammo = -1;
  // While the wreck still drifts (FiringSide 1), the frame must set LandingKind 11 and stop the
  // engines: each engine goes to class 0, loses its sound and its wake. The door stays shut.
  d.Flags |= entity_flag::kWreck;
  d.DebrisCount = 1;
  d.FiringSide = 1;  // still drifting
  d.Score = 5;
  t.Frame();
  EXPECT_EQ(d.LandingKind, 11);
  const SVehicle* engine = FindEntity(t.g().world, 30001);
  EXPECT_EQ(engine->Class, 0);
  EXPECT_EQ(engine->EngineSound, 0);
  EXPECT_FALSE(engine->Flags & entity_flag::kWake);
  EXPECT_FALSE(Played(t.g(), "DropperDoorOpen"));
  EXPECT_EQ(gunner.Graphic, 79) << "its carrier's wreck keeps the Id";

  // Once the wreck is aground, the door opens and the wreck's debris and score are cleared.
  d.FiringSide = 0;  // aground
  t.Frame();
  EXPECT_EQ(d.DebrisCount, 0);
  EXPECT_EQ(d.Score, 0);
  EXPECT_TRUE(Played(t.g(), "DropperDoorOpen"));

  // The gunner is put away only after its carrier is gone from the world.
  RemoveEntity(t.g().world, &d);
  t.Frame();
  EXPECT_EQ(gunner.Graphic, 1);
  EXPECT_EQ(gunner.Class, 0);
  EXPECT_EQ(gunner.Weapon.Ammo, 0);
  EXPECT_LE(gunner.X, 0.0f) << "no map: put away as far as it goes";
}

TEST(Beaches, AFileWithoutTheNamedUnitsRunsQuietly) {
  Beaches t;
  // A dropper that never reaches land just sails on.
  SVehicle& d = t.Dropper(30000, 10000, 7000);
  // After 50 frames at Agility 0.3 the world still holds only the dropper and its two engines.
  for (int i = 0; i < 50; ++i) t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
  EXPECT_EQ(t.Phase(), 0);
  EXPECT_EQ(d.Graphic, 112);
  EXPECT_EQ(t.g().world.entityList.Size(), 3u);
}

TEST(Beaches, TheReinforcementsArriveAndAreRecognisedByTheirFirstShot) {
  Beaches t;
  // The lead unit starts at y 300 and counts as arrived at y 401. The other unit's drop from 1000
  // to 999 rounds is the first shot that gives the reinforcements away.
  SVehicle& lead = testing::AddStill(t, 190000, 2000, 300, 110);
  lead.Weapon.Ammo = 1000;
  SVehicle& other = testing::AddStill(t, 193000, 2400, 300, 55);
  other.Weapon.Ammo = 1000;
  t.Frame();
  EXPECT_EQ(t.Phase(), 0);
  lead.Y = 401;
  t.Frame();
  EXPECT_EQ(t.Phase(), 1);
  other.Weapon.Ammo = 999;
  t.Frame();
  EXPECT_EQ(t.Phase(), 2);
  EXPECT_TRUE(t.Said("1No! These are no reinforcements!! These are Mechs!"));
}

TEST(Beaches, TheFirstFrameForgivesOwnLossesAndSetsTheLateUnitsGoing) {
  Beaches t;
  // On the first frame the own unit's score of -10 is cleared. Unit 11111 is set to a speed of
  // 0.7, and unit 1 gets a single wander point (-1, -1) with its destination at (10000, 9200).
  SVehicle& own = testing::AddStill(t, 10001, 7000, 5000);
  own.Score = -10;
  SVehicle& late = testing::AddStill(t, 11111, 14000, 10400, 55);
  SVehicle& wanderer = testing::AddStill(t, 1, 9000, 9000, 55);
  t.Frame();
  EXPECT_EQ(own.Score, 0);
  EXPECT_FLOAT_EQ(late.CruiseSpeed, 0.7f);
  EXPECT_FLOAT_EQ(late.TurnSpeed, 0.7f);
  EXPECT_EQ(wanderer.Checkpoints, TCheckPoints({{-1, -1}}));
  EXPECT_EQ(wanderer.DestX, 10000);
  EXPECT_EQ(wanderer.DestY, 9200);
}

TEST(Beaches, TheCrewServicesWhatIsNeededInTheTimeItTakesAndStopsWhenThePilotLeaves) {
  struct Case {
    const char* what;
    bool leaking, damaged, dry, empty, takeOff;
    uint32_t doneAfter;  // ms; 0: never
    const char* request;
  };
  // A dry tank holds 100000 against a full 400000, and an empty gun 100 against 2000. Each
  // doneAfter is the service time the case needs: ammunition alone 3000 ms, fuel with ammunition
  // 6000 ms, damage 6000 ms, a leaking tank with damage 10000 ms.
  const Case cases[] = {
      {"fuel and ammunition", false, false, true, true, false, 6000, "1Can you give me some fuel?"},
      {"ammunition only", false, false, false, true, false, 3000, "1Quickly, reload me!"},
      {"a leaking tank mends the damage too", true, true, false, false, false, 10000, "1Try to fix the fuel tank!"},
      {"damage", false, true, false, false, false, 6000, "1Try to fix me a bit!"},
      {"taking off cancels", false, false, true, true, true, 0, "1Can you give me some fuel?"},
  };
  for (const Case& c : cases) {
    Beaches t;
    testing::AddStill(t, kPad, 7800, 5000, 2);
    PlayerState& p = t.g().player;
    // The header copy holds the values the crew refills to; the test expects the primary
    // ammunition back at 2000.
    p.HeaderCopy.PrimaryWeapon.Ammo = 2000;
    p.HeaderCopy.SecondaryWeapon.Ammo = 24;
    p.HeaderCopy.SpecialCount = 12;
    p.PrimaryWeapon.Ammo = c.empty ? 100 : 2000;
    p.SecondaryWeapon.Ammo = 24;
    p.SpecialCount = 12;
    p.Fuel = c.dry ? 100000.0f : 400000.0f;
    p.MaxHitPoints = 500;
    p.HitPoints = 500;
    p.Hits = c.damaged ? 3 : 0;
    if (c.leaking) p.PlayerFlags |= player_flag::kFuelLeak;
    p.PlayerLanded = true;
    p.LandedOnId = kPad;
    t.Frame();
    EXPECT_TRUE(t.Said(c.request)) << c.what;
    // The pilot's lines start with '1'. The count must be exactly 1, so only one request is spoken
    // even when several things are needed.
    const int spoken = static_cast<int>(std::count_if(t.g().text.MessageLog.begin(), t.g().text.MessageLog.end(),
                                                      [](const std::string& l) { return l[0] == '1'; }));
    EXPECT_EQ(spoken, 1) << c.what << ": one request is spoken";
    if (c.takeOff) {
      // The pilot takes off after one second. Eight seconds later the fuel is still below 250000
      // and the gun still holds 100, which shows the service stopped.
      t.Frame(1000);
      p.PlayerLanded = false;
      p.LandedOnId = 0;
      t.Frame();
      EXPECT_TRUE(t.Said("2Wait! We're not done here!")) << c.what;
      t.Frame(8000);
      EXPECT_LT(p.Fuel, 250000.0f) << c.what;
      EXPECT_EQ(p.PrimaryWeapon.Ammo, 100) << c.what;
      continue;
    }
    // Stopping 40 ms short and then going 60 ms further brackets the expected finishing time on
    // both sides.
    t.Frame(c.doneAfter - 40);
    EXPECT_FALSE(t.Said("2It's done!")) << c.what << ": too early";
    t.Frame(60);
    EXPECT_TRUE(t.Said("2It's done!")) << c.what;
    EXPECT_TRUE(t.Said("1Thanks!")) << c.what;
    EXPECT_EQ(p.PrimaryWeapon.Ammo, 2000) << c.what;
    EXPECT_GE(p.Fuel, 250000.0f) << c.what;
    EXPECT_EQ(p.Hits, 0) << c.what;
    EXPECT_FALSE(p.PlayerFlags & player_flag::kFuelLeak) << c.what;
  }
}

TEST(Beaches, SurvivingDarkensTheWorldAndTheFinaleTalkEndsTheMissionWithTheAward) {
  Beaches t;
  // A score of 49 is enough to win the battle in one frame. The phase jumps to 17, the helicopter
  // cannot move, and it cannot be shot.
  t.m().MissionScore = 49;
  t.Frame();
  EXPECT_EQ(t.Phase(), 17);
  EXPECT_TRUE(t.m().TalkQueue.empty());
  EXPECT_FLOAT_EQ(t.g().player.MaxSpeed, 0.0f);
  EXPECT_TRUE(t.g().player.StateBits & kPlayerShotProof) << "nothing may end the won battle in the dark";
  t.Frame(12000);
  EXPECT_NEAR(t.g().weather.Darkness, 16.0f, 0.1f);
  EXPECT_EQ(t.m().MissionOutcome, 0);
  // After 24 s in all the phase reaches 18 and both dark lines are queued. Each line comes 700 ms
  // after the one before, and the mission ends only with the last.
  t.Frame(12000);
  EXPECT_EQ(t.Phase(), 18);
  EXPECT_EQ(t.m().TalkQueue.size(), 2u);
  t.Frame(700);
  EXPECT_TRUE(t.Said("2Dark one"));
  EXPECT_EQ(t.m().MissionOutcome, 0) << "a line is still to come";
  t.Frame(700);
  EXPECT_TRUE(t.Said("2Dark two"));
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(23)) << "granted when the battle was won, kept with the win";
}

TEST(Beaches, TestPilotWinsFromTheMenusAndTheWholeCampaignOpens) {
  // This tree does not open the campaign. Instead, the pilots file is written with one pilot whose
  // progress code is 26, so mission 26 is the pilot's next one.
  const pilot::ScratchTree tree(ORBANE_GAME_DIR);
  // A pilot who has just reached the last beach.
  WriteTextLines(GamePaths(tree.path()).Resolve("DATA\\Pilots.dat"), {std::string(1, CodeChar(26)) + "VIROR"});
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 26));
  Game& g = run->game();
  EXPECT_TRUE(g.gfx.vehicles.bodyLoaded[155]) << "the dropper door is read with the mission, not in the battle";
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(26));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  EXPECT_TRUE(g.pilots.EarnedAwards[22]);
  std::printf("mission 26 won in %llu frames, %u ms, score %d\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, g.mission.MissionScore);
  // Up to 400 frames are allowed for the game to return to the menus before progress is checked.
  for (int i = 0; i < 400 && g.shell.GameState != kStateMenus; ++i) run->Frame();
  ASSERT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_EQ(CurrentProgress(g.pilots), 36);
  const SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Options.size(), 36u) << "every mission open in the list";
}

}  // namespace
}  // namespace orbane
