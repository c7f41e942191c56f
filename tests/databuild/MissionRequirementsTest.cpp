/*
 * Checks CheckRequirements against a small hand-built mission: two entity files over an 8 by 8
 * terrain, a header, and a requirements table. The table covers Ids, spawn Ids, pads, score,
 * weather counters, ground zones, the start position and pictures. Fixture builds content that
 * meets every requirement; each case spoils one piece and expects a GameError that starts with the
 * mission and its source and contains the failed requirement. Further tests check that
 * ParseRequirements refuses malformed tables. They also check that CheckCheckpointFiles allows
 * checkpoints only in a file read by nothing but the mission of the same number.
 */
#include "databuild/MissionRequirements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Errors.h"
#include "world/Terrain.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using json = nlohmann::json;

// Two entity files of a mission over a map whose tile (1, 1) is a plateau 100 high with a cliff
// up to 200 along its east edge.
struct Fixture {
  MissionHeader header;
  EntityFileData first, second;
  std::unique_ptr<TerrainState> terrain = std::make_unique<TerrainState>();
  // The table fits the fixture: Id 1 is the ship in the first file, Id 1000 appears in no file,
  // and Id 50 is the pad. The ship (score 2) and the target (score 1) together reach the required
  // 3.
  json requirements = json::parse(R"({
    "ids": {"1": "the ship"}, "freeIds": {"1000": "a soldier the rules spawn"}, "pads": [50],
    "scoreAtLeast": 3, "weather": {"PrecipitationInterval": 0, "LightningChanceNot": 17, "rainSnowOff": true},
    "groundZones": [{"box": [420, 420, 760, 560], "what": "the pick-up"}],
    "startWithin": {"point": [300, 400], "radius": 500, "what": "the cable's newest pivot"},
    "freeGraphics": {"84": "the dragonflies the rules count"}
  })");

  Fixture() {
    terrain->MapSizeX = terrain->MapSizeY = 8;
    for (TerrainVertex& v : terrain->TileDefs[1].vertices) v.height = 100;
    for (TerrainVertex& v : terrain->TileDefs[2].vertices) v.height = 200;
    // The 200-high definition 2 goes on tile (2, 1), the east neighbour of the plateau, which
    // forms the cliff.
    terrain->SetCell(1, 1, 1, 1);
    terrain->SetCell(2, 1, 1, 2);
    terrain->TileDefCount = 2;
    TVehicle ship;
    ship.Id = 1;
    ship.Side = 2;
    ship.Score = 2;
    TVehicle pad;
    pad.Id = 50;
    pad.X = pad.Y = 600;
    pad.LandingKind = 12;
    pad.BodyHeight = 20;
    // Box extents of 75 pass for LandingKind 12; the all-points case shows that kind 9 would need
    // 77.
    pad.BoxTop = pad.BoxBottom = pad.BoxLeft = pad.BoxRight = 75;
    TVehicle target;
    target.Id = 60;
    target.Side = -3;
    target.Score = 1;
    first.entities = {ship, pad};
    second.entities = {target};
  }
  // The pad is the second entity of the first file, so a spoil that erases entities must not call
  // this afterwards.
  TVehicle& Pad() { return first.entities[1]; }

  // Files are listed with 8 before 43, so an Id in entities43.json is shadowed by the same Id in
  // entities8.json.
  void Check() const {
    MissionContent c;
    c.mission = 7;
    c.source = "mission7.json";
    c.header = &header;
    c.terrain = terrain.get();
    c.files = {{8, "entities8.json", &first}, {43, "entities43.json", &second}};
    CheckRequirements(c, ParseRequirements(requirements, "mission7.json.requirements"));
  }
};

TEST(MissionRequirements, ContentThatMeetsItsTableBuilds) { EXPECT_NO_THROW(Fixture().Check()); }

TEST(MissionRequirements, UnmetRequirementsNameTheMissionTheFileAndTheRequirement) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> spoil;
    const char* expect;
  };
  // Each case breaks one requirement of the otherwise valid fixture. For example, making the
  // target shot-proof leaves only the ship's score of 2 against the required 3.
  const Case cases[] = {
      {"named Id missing", [](Fixture& f) { f.first.entities.erase(f.first.entities.begin()); },
       "requirement ids.1 (the ship): no entity file of the mission holds Id 1"},
      {"named Id shadowed by an earlier file", [](Fixture& f) { f.second.entities[0].Id = 1; },
       "requirement ids.1 (the ship): Id 1 in entities43.json is shadowed by the one in entities8.json"},
      {"spawn Id taken", [](Fixture& f) { f.second.entities[0].Id = 1000; },
       "requirement freeIds.1000 (a soldier the rules spawn): entities43.json holds Id 1000"},
      {"pad missing", [](Fixture& f) { f.Pad().Id = 51; }, "requirement pads (50): no entity file"},
      {"pad inactive", [](Fixture& f) { f.Pad().Flags = entity_flag::kInactive; }, "entities8.json cannot be landed on: it is inactive"},
      {"pad of a kind nobody lands on", [](Fixture& f) { f.Pad().LandingKind = 3; }, "LandingKind 3 is not one"},
      {"all-points pad too small", [](Fixture& f) { f.Pad().LandingKind = 9; }, "needs every box extent at least 77"},
      {"pad too thin", [](Fixture& f) { f.Pad().BodyHeight = 8; }, "BodyHeight 8 is below 16"},
      {"pad against a cliff", [](Fixture& f) { f.Pad().X = 760; }, "the ground is not level enough"},
      {"score out of reach",
       [](Fixture& f) { f.second.entities[0].Flags = entity_flag::kShotProof; },
       "requirement scoreAtLeast 3: the entities the player can destroy in its files score only 2"},
      {"counter starts wrong", [](Fixture& f) { f.header.weather.PrecipitationInterval = 20; },
       "requirement weather.PrecipitationInterval: the rules count from 0, and the mission starts it at 20"},
      {"mark value at the start", [](Fixture& f) { f.header.weather.LightningChance = 17; },
       "requirement weather.LightningChanceNot"},
      {"ground zone over the cliff", [](Fixture& f) { f.requirements["groundZones"][0]["box"][2] = 800; },
       "requirement groundZones (the pick-up): the helicopter cannot set down on plain ground there: the ground at"},
      {"ground zone with something in it", [](Fixture& f) { f.second.entities[0].X = f.second.entities[0].Y = 500; },
       "groundZones (the pick-up): the helicopter cannot set down on plain ground there: entities43.json puts Id 60"},
      {"start out of the cable's reach", [](Fixture& f) { f.header.player.X = -1; },
       "requirement startWithin (the cable's newest pivot): the helicopter starts at (-1, 0), farther than 500 from "
       "(300, 400)"},
      {"a picture the rules count", [](Fixture& f) { f.second.entities[0].Graphic = 84; },
       "requirement freeGraphics.84 (the dragonflies the rules count): entities43.json gives Id 60 that picture"},
      {"rain renews the counter", [](Fixture& f) { f.header.weather.WeatherFlags = kWeatherRain; },
       "requirement weather.rainSnowOff"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.spoil(f);
    try {
      f.Check();
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const GameError& e) {
      const std::string what = e.what();
      // rfind from position 0 tests that the message starts with the prefix.
      EXPECT_EQ(what.rfind("mission 7 (mission7.json): requirement ", 0), 0u) << c.name << ": " << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << c.name << ": " << what;
    }
  }
}

TEST(MissionRequirements, MalformedTablesAreRefused) {
  // Each table has one defect: an Id key that is not a number, a fractional pad, an unknown
  // weather field, a score given as a string, an unknown key, a box whose third number is below
  // its first, a box of three numbers, a one-number point, a zero radius, and a description that
  // is not a string.
  for (const char* source : {R"({"ids": {"one": "the ship"}})", R"({"pads": [1.5]})", R"({"weather": {"Rain": 0}})",
                             R"({"scoreAtLeast": "3"})", R"({"padz": []})",
                             R"({"groundZones": [{"box": [5, 5, 1, 9], "what": "x"}]})", R"({"groundZones": [{"box": [1, 2, 3]}]})",
                             R"({"startWithin": {"point": [1], "radius": 5, "what": "x"}})",
                             R"({"startWithin": {"point": [1, 2], "radius": 0, "what": "x"}})",
                             R"({"freeGraphics": {"84": 1}})"})
    EXPECT_THROW(ParseRequirements(json::parse(source), "r"), GameError) << source;
}

TEST(MissionRequirements, CheckpointsStandOnlyInARouteMissionsOwnFile) {
  EntityFileData route, none;
  route.checkpoints.resize(2);
  const std::map<int, std::string> names = {{1, "entities1.json"}, {7, "entities7.json"}, {14, "entities14.json"}};
  // readers maps each entity file to the missions that read it: file 1 only to mission 1, file 7
  // to three missions, and file 14 only to mission 12.
  const std::map<int, std::vector<int>> readers = {{1, {1}}, {7, {1, 2, 3}}, {14, {12}}};
  // Checkpoints in file 1 pass because mission 1 alone reads it.
  EXPECT_NO_THROW(CheckCheckpointFiles({{1, &route}, {7, &none}, {14, &none}}, names, readers));
  for (int shared : {7, 14}) {
    try {
      // Checkpoints in file 7 or file 14 fail: file 7 is shared, and file 14 is read only by
      // mission 12, a different number.
      CheckCheckpointFiles({{1, &route}, {shared, &route}}, names, readers);
      ADD_FAILURE() << shared << ": accepted";
    } catch (const GameError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("entities" + std::to_string(shared) + ".json: requirement checkpoints", 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace orbane
