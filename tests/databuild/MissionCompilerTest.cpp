/*
 * Compiles missions from JSON sources in a temporary content tree, then reads the written .ent,
 * .ech and .ebj files back to check them. TempTree makes a directory for the process with
 * content/missions, Write puts sources into it, and BuildMissions compiles the whole tree into
 * Out(); the tree is deleted when TempTree leaves scope. Shared sources give a template file with
 * weapon and template inheritance, one mission and its entity file. The error test spoils one of
 * these per case and expects a GameError whose text holds a given fragment. The last test compiles
 * the shipped content and checks missions 1 and 2.
 */
#include "databuild/MissionCompiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pilot/BuildPaths.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "world/CodeAlphabet.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The directory name carries the process id, so parallel test processes get separate trees. The
// constructor first clears anything left by an earlier run and then creates content/missions.
struct TempTree {
  fs::path root;
  explicit TempTree(const std::string& name)
      : root(fs::temp_directory_path() / ("orbane-missions-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "content" / "missions");
  }
  ~TempTree() { fs::remove_all(root); }
  void Write(const std::string& name, const json& j) const {
    // dump(2) writes indented JSON; the stream is a temporary, so the file is flushed and closed
    // at the end of the statement.
    std::ofstream(root / "content" / "missions" / name) << j.dump(2);
  }
  fs::path Out() const { return root / "out"; }
};

// Two levels of inheritance: "heavy gun" takes every field of gun and raises Damage, while "tank"
// takes vehicle, overrides Class and names its weapon by string.
const json kTemplates = json::parse(R"({
  "weapons": {
    "gun": {"Ammo": -1, "ShotImage": 1, "WeaponTag": 1, "Damage": 30, "ReloadTime": 40, "FireRange": 400,
            "AimCone": 25, "Spread": 25, "ShotFlags": 8, "ShotSpeed": 20, "HomingTurn": 1.0, "HomingRange": 1000},
    "heavy gun": {"base": "gun", "Damage": 90}
  },
  "templates": {
    "vehicle": {"Class": 1, "MaxHitPoints": 200, "Box": [10, 11, 12, 13], "SightRange": 1000, "Flags": ["Crew"]},
    "tank": {"template": "vehicle", "Graphic": 10, "RotorGraphic": 3, "Class": 3, "Weapon": "heavy gun",
             "HitsToDestroy": 7, "HitsToDisarm": 6}
  }
})");

// Each objective gives an English and a Czech text; StartEntityId 77 must be found in an entity
// file this mission reads.
const json kMission = json::parse(R"({
  "weather": {"WeatherFlags": 8, "FogDensity": 2.5},
  "player": {"X": 2000, "Y": 3000, "Altitude": 60, "MaxHitPoints": 500, "PrimaryWeapon": "gun",
             "StartEntityId": 77},
  "terrain": {"set": 1},
  "map": {"rows": ["....", "...."]},
  "objectives": [{"en": "Destroy the tank", "cs": "Zničte tank"}, {"en": "Land", "cs": "Přistaňte"}]
})");

// Entity 77 takes everything from the tank. Entity 78 replaces the weapon with an inline one based
// on gun, gives a two-point route, starts at route index 1 and sets HitPoints directly.
const json kEntities = json::parse(R"({
  "entities": [
    {"template": "tank", "Id": 77, "X": 1000, "Y": 2000, "Heading": 180, "Score": 5},
    {"template": "tank", "Id": 78, "X": 10, "Y": 20, "Weapon": {"base": "gun", "Ammo": 12},
     "Route": [[-1, -1], [300, 400]], "CheckpointIndex": 1, "WanderArea": [0, 0, 100, 100], "HitPoints": 3}
  ]
})");

// Reads the whole file into memory and hands the bytes to ReadEntityFile together with the file
// name.
EntityFileData ReadEnt(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadBinaryFile(file);
  return ReadEntityFile(bytes.data(), bytes.size(), file.string());
}

TEST(MissionCompiler, TemplatesAndOverridesBecomeEntityBlocks) {
  TempTree t("small");
  t.Write("templates.json", kTemplates);
  t.Write("mission12.json", kMission);  // mission 12 reads entity file 14 ('n')
  t.Write("entities14.json", kEntities);
  // Compiles everything under content; the compiled files land in Out()/MISSIONS.
  BuildMissions(t.root / "content", t.Out());

  const EntityFileData ent = ReadEnt(t.Out() / "MISSIONS" / "Mission14.ent");
  ASSERT_EQ(ent.entities.size(), 2u);
  const TVehicle& a = ent.entities[0];
  EXPECT_EQ(a.Graphic, 10);
  EXPECT_EQ(a.Class, 3);                  // the tank overrides its base
  EXPECT_EQ(a.MaxHitPoints, 200);         // from the base template
  EXPECT_EQ(a.HitPoints, 200);            // defaults to the maximum
  EXPECT_EQ(a.Flags, entity_flag::kCrew);
  // Ranges are stored squared: SightRange 1000 becomes 1000000, and FireRange 400 below becomes
  // 160000.
  EXPECT_EQ(a.SightRange2, 1000000);
  EXPECT_EQ(a.BoxTop, 10);
  EXPECT_EQ(a.BoxRight, 13);
  // Damage 90 comes from heavy gun, while Ammo -1 is inherited from gun through the weapon's base.
  EXPECT_EQ(a.Weapon.Damage, 90);
  EXPECT_EQ(a.Weapon.FireRange2, 160000);
  EXPECT_EQ(a.Weapon.Ammo, -1);
  EXPECT_EQ(a.Score, 5);
  EXPECT_EQ(a.InUse, 1);
  EXPECT_EQ(a.Frame, 1.0f);
  EXPECT_EQ(a.Scale, 2);
  EXPECT_NEAR(a.DirX, 0.0f, 1e-6);  // heading 180 points down the screen
  EXPECT_NEAR(a.DirY, 1.0f, 1e-6);
  // The sources give this entity no collision points and no route, so it gets one collision point
  // at its origin and one checkpoint at its own position, which is also its destination.
  EXPECT_EQ(a.CollisionPoints, (TCollisionPoints{{0, 0}}));
  EXPECT_EQ(a.Checkpoints, (TCheckPoints{{1000, 2000}}));  // stays where it stands
  EXPECT_EQ((TPoint{a.DestX, a.DestY}), (TPoint{1000, 2000}));

  const TVehicle& b = ent.entities[1];
  EXPECT_EQ(b.Weapon.Ammo, 12);
  EXPECT_EQ(b.Weapon.Damage, 30);
  EXPECT_EQ(b.HitPoints, 3);
  EXPECT_EQ(b.Checkpoints.size(), 2u);
  // CheckpointIndex 1 picks the second route point, [300, 400], as the destination.
  EXPECT_EQ((TPoint{b.DestX, b.DestY}), (TPoint{300, 400}));
  EXPECT_EQ(b.WanderArea, (WanderRect{0, 0, 100, 100}));

  // Checkpoints (only a checkpoint-route mission's own file may carry them): the radius squared,
  // the first current unless told otherwise.
  const EntityFileData route = CompileEntityFile(
      json::parse(R"({"checkpoints": [{"X": 100, "Y": 200, "Radius": 300}, {"X": 500, "Y": 600, "Radius": 10, "Flags": 128}]})"),
      ParseTemplates(kTemplates, "templates"), "route");
  ASSERT_EQ(route.checkpoints.size(), 2u);
  // Radius 300 becomes Radius2 90000, and the first checkpoint, having no Flags, gets
  // kCheckpointCurrent. The second keeps Flags 128, and its Radius 10 becomes 100.
  EXPECT_EQ(route.checkpoints[0], (CheckpointRecord{100, 200, 90000, kCheckpointCurrent}));
  EXPECT_EQ(route.checkpoints[1], (CheckpointRecord{500, 600, 100, 128}));

  const std::vector<uint8_t> ech = ReadBinaryFile(t.Out() / "MISSIONS" / "Mission12.ech");
  const MissionFileData mission = ReadMissionFile(ech.data(), ech.size(), "Mission12.ech");
  EXPECT_EQ(mission.header.weather.WeatherFlags, 8);
  EXPECT_EQ(mission.header.weather.FogDensity, 2.5f);
  EXPECT_EQ(mission.header.player.X, 2000.0f);
  // The source gives no Fuel, so 500000 is the compiler's own value; HitPoints takes MaxHitPoints
  // 500.
  EXPECT_EQ(mission.header.player.Fuel, 500000.0f);
  EXPECT_EQ(mission.header.player.HitPoints, 500);
  EXPECT_EQ(mission.header.player.PrimaryWeapon.Damage, 30);
  EXPECT_EQ(mission.header.player.StartEntityId, 77);
  EXPECT_EQ(mission.header.TerrainSet, 1);
  EXPECT_GE(mission.header.TerrainPictureCount, 1);
  EXPECT_GE(mission.header.TileDefCount, 1);
  ASSERT_GE(mission.mapBlock.size(), 2u);
  // The map block is two size bytes followed by two bytes per cell.
  EXPECT_EQ(mission.mapBlock.size(), 2u + 2u * mission.mapBlock[0] * mission.mapBlock[1]);

  // Objectives are Windows-1250 text with CR LF.
  const std::vector<uint8_t> ebj = ReadBinaryFile(t.Out() / "MISSIONS" / "Mission12.ebj");
  // Each objective becomes "English|Czech" ending in CR LF; the escapes are the Windows-1250 bytes
  // of the Czech letters.
  const std::string expected = "Destroy the tank|Zni\xE8te tank\r\nLand|P\xF8ista\xF2te\r\n";
  EXPECT_EQ(std::string(ebj.begin(), ebj.end()), expected);
}

TEST(MissionCompiler, MistakesInSourcesAreNamed) {
  // Each case changes one source through spoil and names a fragment that the error text must
  // contain.
  struct Case {
    const char* name;
    std::function<void(json& templates, json& mission, json& entities)> spoil;
    const char* expect;
  };
  // The loop cases point each chain back at its start: vehicle to tank to vehicle, and gun to
  // heavy gun to gun. Entity 1 has a two-point route, so CheckpointIndex 2 is one past its end.
  const Case cases[] = {
      {"unknown entity field", [](json&, json&, json& e) { e["entities"][0]["Hitpoints"] = 3; },
       "entities[0]: unknown entity field \"Hitpoints\""},
      {"unknown template", [](json&, json&, json& e) { e["entities"][1]["template"] = "tnak"; },
       "entities[1]: no template named \"tnak\""},
      {"template loop", [](json& t, json&, json&) { t["templates"]["vehicle"]["template"] = "tank"; },
       "lead back to it"},
      {"weapon loop", [](json& t, json&, json&) { t["weapons"]["gun"]["base"] = "heavy gun"; }, "lead back to it"},
      {"out of range", [](json&, json&, json& e) { e["entities"][0]["Graphic"] = 300; }, "entities[0].Graphic"},
      {"fraction for an integer", [](json&, json&, json& e) { e["entities"][0]["Id"] = 1.5; }, "a whole number"},
      {"unknown flag", [](json& t, json&, json&) { t["templates"]["vehicle"]["Flags"] = {"Crew", "Flying"}; },
       "unknown flag \"Flying\""},
      {"unknown weapon", [](json&, json& m, json&) { m["player"]["PrimaryWeapon"] = "laser"; },
       "no weapon named \"laser\""},
      {"empty route", [](json&, json&, json& e) { e["entities"][0]["Route"] = json::array(); },
       "needs at least one point"},
      {"route index past the route", [](json&, json&, json& e) { e["entities"][1]["CheckpointIndex"] = 2; },
       "CheckpointIndex lies past the route"},
      {"checkpoint without radius", [](json&, json&, json& e) { e["checkpoints"] = {{{"X", 1}, {"Y", 2}}}; },
       "checkpoints[0]: X, Y and Radius are needed"},
      {"checkpoints outside a route mission's own file",
       [](json&, json&, json& e) { e["checkpoints"] = {{{"X", 1}, {"Y", 2}, {"Radius", 3}}}; },
       "entities14.json: requirement checkpoints"},
      {"unknown requirement", [](json&, json& m, json&) { m["requirements"] = {{"pad", 77}}; },
       "requirements: unknown requirement \"pad\""},
      {"requirement not met", [](json&, json& m, json&) { m["requirements"] = {{"ids", {{"90", "the convoy"}}}}; },
       "mission12.json): requirement ids.90 (the convoy): no entity file of the mission holds Id 90"},
      {"bar inside an objective", [](json&, json& m, json&) { m["objectives"][0]["en"] = "a|b"; },
       "objectives[0]: a text holds no bar"},
      {"start entity nowhere", [](json&, json& m, json&) { m["player"]["StartEntityId"] = 5; },
       "the start entity 5 is in none"},
      {"missing terrain", [](json&, json& m, json&) { m.erase("terrain"); }, "\"terrain\" is missing"},
      {"unknown section", [](json&, json& m, json&) { m["wheather"] = json::object(); },
       "unknown section \"wheather\""},
  };
  for (const Case& c : cases) {
    TempTree t("errors");
    // Fresh copies for each case, so one spoil never carries into the next; a new TempTree also
    // starts from an empty directory.
    json templates = kTemplates, mission = kMission, entities = kEntities;
    c.spoil(templates, mission, entities);
    t.Write("templates.json", templates);
    t.Write("mission12.json", mission);
    t.Write("entities14.json", entities);
    try {
      BuildMissions(t.root / "content", t.Out());
      // Reached only if BuildMissions returned normally.
      ADD_FAILURE() << c.name << ": compiled";
    } catch (const GameError& e) {
      // Only a fragment is matched, so the message may carry more context around it, such as the
      // file name.
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // A mission whose entity file has no source is refused, naming the file and its code.
  TempTree t("missingfile");
  t.Write("templates.json", kTemplates);
  t.Write("mission12.json", kMission);
  try {
    BuildMissions(t.root / "content", t.Out());
    ADD_FAILURE() << "compiled without entities14.json";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("reads entity file 14 ('n')"), std::string::npos) << e.what();
  }
}

TEST(MissionCompiler, ShippedMissionsOneAndTwoCompile) {
  TempTree t("shipped");
  // Compiles the shipped content tree rather than hand-written sources.
  BuildMissions(ORBANE_CONTENT_DIR, t.Out());
  for (int m : {1, 2}) {
    SCOPED_TRACE(m);
    const std::vector<uint8_t> ech = ReadBinaryFile(t.Out() / "MISSIONS" / ("Mission" + std::to_string(m) + ".ech"));
    const MissionFileData mission = ReadMissionFile(ech.data(), ech.size(), "ech");
    const PlayerStart& p = mission.header.player;
    // The player starts inside the play area, full of fuel, on an entity of the mission's files.
    const int sizeX = mission.mapBlock[0], sizeY = mission.mapBlock[1];
    EXPECT_GE(p.X, 1200);
    EXPECT_LE(p.X, (sizeX - 3) * 400);
    EXPECT_GE(p.Y, 1200);
    EXPECT_LE(p.Y, (sizeY - 3) * 400);
    EXPECT_EQ(p.Fuel, 500000.0f);
    if (m == 2) {
      EXPECT_LT(p.Altitude, 132.0f);
    }

    // Only the mission's own file carries checkpoints: the first current, the rest not, all in play.
    size_t checkpoints = 0;
    bool startFound = false;
    // EntityFileNumbers gives every entity file that mission m reads; the file numbered m is its
    // own, and the others are treated as shared.
    for (int k : EntityFileNumbers(m)) {
      const EntityFileData ent = ReadEnt(t.Out() / "MISSIONS" / ("Mission" + std::to_string(k) + ".ent"));
      for (const TVehicle& v : ent.entities) {
        // The start entity may be in any of the mission's files.
        startFound = startFound || v.Id == p.StartEntityId;
        EXPECT_FALSE(v.Checkpoints.empty());
        EXPECT_FALSE(v.CollisionPoints.empty());
        if (k != m) {
          // Entities in shared files must score 0 or less.
          EXPECT_LE(v.Score, 0) << "shared file " << k;
        }
      }
      if (k != m) {
        EXPECT_TRUE(ent.checkpoints.empty()) << "shared file " << k;
        continue;
      }
      checkpoints = ent.checkpoints.size();
      for (size_t i = 0; i < ent.checkpoints.size(); ++i) {
        const CheckpointRecord& c = ent.checkpoints[i];
        // Only index 0 may have the current flag set; every later checkpoint must have it clear.
        EXPECT_EQ(c.CheckpointFlags & kCheckpointCurrent, i == 0 ? kCheckpointCurrent : 0);
        EXPECT_GT(c.Radius2, 0);
        EXPECT_GE(c.X, 1200);
        EXPECT_LE(c.X, (sizeX - 3) * 400);
        EXPECT_GE(c.Y, 1200);
        EXPECT_LE(c.Y, (sizeY - 3) * 400);
      }
    }
    EXPECT_TRUE(startFound);
    // checkpoints holds the count from the mission's own file, which must have at least three.
    EXPECT_GE(checkpoints, 3u);
  }
}

}  // namespace
}  // namespace orbane
