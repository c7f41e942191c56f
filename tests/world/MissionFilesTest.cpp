/*
 * Checks the mission file formats and the code alphabet. Entity files round-trip through
 * WriteEntityFile and ReadEntityFile with every stored field distinct, and every truncated or
 * malformed byte string must raise a GameError naming the file and the part that failed. Mission
 * files keep the map block right after the fixed header. LoadEntityFile is checked for what it
 * does with stored values as it fills the world lists, objectives for line splitting and the
 * optional file, and CodeOf, CodeChar and EntityFileNumbers for the numbering of characters and
 * mission entity files.
 */
#include "world/MissionFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "entities/WorldLists.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "world/CodeAlphabet.h"

namespace orbane {
namespace {

// An entity whose every stored field holds a different value, so that a swapped or misplaced field
// shows in a round trip.
TVehicle Distinct(int seed, size_t collisionPoints, size_t routePoints) {
  TVehicle v;
  // Counting starts at seed * 100, so seeds 1, 2 and 3 give values from 101, 201 and 301 up;
  // negations and fractional offsets make signs and fractions differ too.
  int n = seed * 100;
  auto next = [&] { return ++n; };
  v.LastShotTick = next();
  v.AttackSide = static_cast<int16_t>(-next());
  for (size_t i = 0; i < collisionPoints; ++i) v.CollisionPoints.push_back({next(), -next()});
  v.DestX = next();
  v.DestY = next();
  // Points at the last route point, or 0 without a route.
  v.CheckpointIndex = static_cast<uint8_t>(routePoints > 0 ? routePoints - 1 : 0);
  v.SightRange2 = next();
  // The modulo keeps the value inside int8_t before it is negated.
  v.Score = static_cast<int8_t>(-(next() % 100));
  v.InUse = 1;
  // Setting 0x8000 brings the top bit of the 16-bit field into play, so a sign or width slip in it
  // shows.
  v.Flags = static_cast<uint16_t>(next() | 0x8000);
  v.WanderArea = {next(), next(), next(), next()};
  for (size_t i = 0; i < routePoints; ++i) v.Checkpoints.push_back({-next(), next()});
  v.Id = next();
  v.TargetId = next();
  v.SpeedLinkId = next();
  v.HeadingLinkId = next();
  v.TurnRate = next() + 0.25f;
  // The spare fields take fixed bit patterns rather than counter values.
  v.SpareC = 0xDEADBEEF;
  v.DirX = next() + 0.5f;
  v.DirY = next() + 0.75f;
  v.SpareA = 0xCAFEF00D;
  v.AvoidRange2 = next();
  v.LastEmitTick = next();
  v.LastWakeTick = next();
  v.BoxTop = static_cast<uint16_t>(next());
  v.BoxBottom = static_cast<uint16_t>(next());
  v.BoxLeft = static_cast<uint16_t>(next());
  v.BoxRight = static_cast<uint16_t>(next());
  v.LandingKind = static_cast<uint8_t>(next());
  v.WreckFrameCount = static_cast<uint8_t>(next());
  v.FrameCount = static_cast<uint8_t>(next());
  v.HitsToDestroy = static_cast<uint8_t>(next());
  v.Class = static_cast<uint8_t>(next());
  v.DebrisCount = static_cast<uint8_t>(next());
  v.FiringSide = static_cast<uint8_t>(next());
  v.ShadowOffset = static_cast<uint16_t>(next());
  v.RotorGraphic = static_cast<uint8_t>(next());
  v.Speed = next() + 0.125f;
  v.CruiseSpeed = next() + 0.125f;
  v.TurnSpeed = next() + 0.125f;
  v.Agility = next() + 0.125f;
  v.TurretRate = next() + 0.125f;
  v.Scale = static_cast<uint8_t>(next());
  v.EmitterPeriod = static_cast<uint16_t>(next());
  v.EmitterX = -next();
  v.EmitterY = -next();
  v.EmitterKind = static_cast<uint8_t>(next());
  v.Frame = next() + 0.5f;
  v.TurretAngle = next() + 0.5f;
  v.EngineSound = static_cast<int8_t>(next() % 50);
  v.Side = static_cast<int16_t>(-next());
  v.HitsToDisarm = static_cast<uint8_t>(next());
  v.Hits = static_cast<uint8_t>(next());
  v.LeavesWreck = static_cast<uint8_t>(next());
  v.DebrisKind = static_cast<uint8_t>(next());
  v.Heading = next() + 0.5f;
  v.SpareB = 0x12345678;
  v.Graphic = static_cast<uint8_t>(next());
  v.BodyHeight = static_cast<uint16_t>(next());
  v.Altitude = static_cast<uint16_t>(next());
  v.DebrisSpread = static_cast<uint8_t>(next());
  v.MuzzleOffset = static_cast<int8_t>(-(next() % 100));
  v.NearRange = next();
  v.X = next() + 0.5f;
  v.Y = next() + 0.5f;
  MakeWeapon(v.Weapon, -next(), 2, 1, static_cast<uint16_t>(next()), static_cast<uint16_t>(next()), 700, 25, 13, 4,
             2, 40, 18, 30, 1.5f, static_cast<uint16_t>(next()));
  v.MaxHitPoints = static_cast<int16_t>(next());
  v.HitPoints = static_cast<int16_t>(next());
  v.AvoidMode = static_cast<uint8_t>(next());
  v.Clearance = static_cast<uint8_t>(next());
  return v;
}

void ExpectSameStoredFields(const TVehicle& a, const TVehicle& b) {
  // Compare through the writer: the stored bytes are exactly the stored fields.
  EntityFileData fa, fb;
  fa.entities = {a};
  fb.entities = {b};
  EXPECT_EQ(WriteEntityFile(fa), WriteEntityFile(fb));
  EXPECT_EQ(a.Weapon, b.Weapon);
  EXPECT_EQ(a.CollisionPoints, b.CollisionPoints);
  EXPECT_EQ(a.Checkpoints, b.Checkpoints);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Id, b.Id);
}

EntityFileData SampleEntityFile() {
  EntityFileData f;
  // Point counts of 1/1, 4/3 and 0/0 cover one, several and no collision and route points.
  f.entities = {Distinct(1, 1, 1), Distinct(2, 4, 3), Distinct(3, 0, 0)};
  // The second record has 0x80 set besides kCheckpointReached, so flag bits outside the named ones
  // must round-trip too.
  f.checkpoints = {{100, 200, 90000, kCheckpointCurrent}, {-5, 7, 1, kCheckpointReached | 0x80}};
  return f;
}

TEST(MissionFiles, EntityFilesRoundTripFieldByField) {
  const EntityFileData f = SampleEntityFile();
  const std::vector<uint8_t> bytes = WriteEntityFile(f);
  // A 2-byte entity count, 222-byte blocks plus 8 bytes per point (2, 7 and 0 points), a 2-byte
  // checkpoint count and two 16-byte records: 2 + 238 + 278 + 222 + 2 + 32 = 774.
  EXPECT_EQ(bytes.size(), 2 + (222 + 8 * 2) + (222 + 8 * 7) + 222 + 2 + 2 * 16u);
  const EntityFileData back = ReadEntityFile(bytes.data(), bytes.size(), "MISSIONS\\Mission1.ent");
  ASSERT_EQ(back.entities.size(), 3u);
  for (size_t i = 0; i < 3; ++i) ExpectSameStoredFields(back.entities[i], f.entities[i]);
  EXPECT_EQ(back.checkpoints, f.checkpoints);
  // A spot check of the layout: the first block's Id sits after its collision and route points.
  const size_t idOffset = 2 + 8 + 8 + 35 + 8;
  int32_t id = 0;
  std::memcpy(&id, bytes.data() + idOffset, 4);
  EXPECT_EQ(id, f.entities[0].Id);
  // The clearance is the last byte of the block.
  EXPECT_EQ(bytes[2 + 222 + 16 - 1], f.entities[0].Clearance);
}

TEST(MissionFiles, EveryTruncatedEntityFileFailsNamingTheFile) {
  const std::vector<uint8_t> bytes = WriteEntityFile(SampleEntityFile());
  // Every prefix length from 0 to one short of the whole must throw, so no cut point is read as a
  // shorter valid file.
  for (size_t len = 0; len < bytes.size(); ++len) {
    try {
      ReadEntityFile(bytes.data(), len, "MISSIONS\\Mission9.ent");
      FAIL() << "a file cut at " << len << " bytes was read";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("MISSIONS\\Mission9.ent"), std::string::npos) << e.what();
    }
  }
  // The full length reads, so the throws above come from the cuts alone.
  EXPECT_NO_THROW(ReadEntityFile(bytes.data(), bytes.size(), "x"));
}

TEST(MissionFiles, MalformedEntityFilesSayWhatWasWrong) {
  std::vector<uint8_t> good = WriteEntityFile(SampleEntityFile());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expect;
  };
  auto withCount = [&](uint16_t count) {
    std::vector<uint8_t> b = good;
    // Counts are stored little-endian, low byte first.
    b[0] = static_cast<uint8_t>(count);
    b[1] = static_cast<uint8_t>(count >> 8);
    return b;
  };
  auto withRouteCount = [&](uint16_t count) {
    std::vector<uint8_t> b = good;
    // Byte 51 is the first block's route count; its one 8-byte route point follows at 53 and ends
    // at the Id at 61.
    const size_t at = 2 + 8 + 8 + 33;  // first block: route count after one collision point
    b[at] = static_cast<uint8_t>(count);
    b[at + 1] = static_cast<uint8_t>(count >> 8);
    return b;
  };
  std::vector<uint8_t> moreCheckpoints = good;
  // The checkpoint count sits just before the two 16-byte records; its low byte becomes 3 while
  // only two records follow.
  moreCheckpoints[good.size() - 2 * 16 - 2] = 3;
  // Messages number entities from 1 with the total ("entity 4 of 4") and name the part that ran
  // out; the last case drops 33 bytes, leaving one byte of the checkpoint count.
  const Case cases[] = {
      {"empty", {}, "the entity count"},
      {"more entities than blocks", withCount(4), "entity 4 of 4"},
      {"huge entity count", withCount(65535), "entity"},
      {"route count past the end", withRouteCount(60000), "entity 1 of 3: the route points"},
      {"more checkpoints than records", moreCheckpoints, "the checkpoint records"},
      {"no checkpoint count", std::vector<uint8_t>(good.begin(), good.end() - 2 * 16 - 1), "the checkpoint count"},
  };
  for (const Case& c : cases) {
    try {
      ReadEntityFile(c.bytes.data(), c.bytes.size(), "MISSIONS\\Mission3.ent");
      ADD_FAILURE() << c.name << " was read";
    } catch (const GameError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("MISSIONS\\Mission3.ent: "), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << c.name << ": " << what;
    }
  }
  // A null buffer with a nonzero length throws instead of being read.
  EXPECT_THROW(ReadEntityFile(nullptr, 100, "null"), GameError);
}

MissionHeader SampleHeader() {
  MissionHeader h;
  h.weather = {0x28, 3.5f, 26.0f, 40, 7};
  h.player.Altitude = 400;
  h.player.X = 2000.5f;
  h.player.Y = 3000.25f;
  h.player.Speed = 1.5f;
  h.player.Heading = 270;
  h.player.Fuel = 500000;
  h.player.Hits = 2;
  h.player.SpecialKind = 3;
  h.player.PrimaryWeapon = MachineGun(2000, 8);
  MakeWeapon(h.player.SecondaryWeapon, 40, 2, 1, 500, 1500, 900, 10, 50, 5, 1, 20, 2, 15, 0.5f, 2000);
  h.player.MaxHitPoints = 700;
  h.player.HitPoints = 650;
  h.player.SpecialCount = 255;
  h.player.PlayerFlags = 0x80400;
  h.player.StartEntityId = 1000;
  h.TerrainSet = 3;
  h.TerrainPictureCount = 40;
  h.TileDefCount = 41;
  return h;
}

TEST(MissionFiles, MissionFilesRoundTripWithTheMapBlockAtItsOffset) {
  const MissionHeader h = SampleHeader();
  const std::vector<uint8_t> map = {3, 2, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  std::vector<uint8_t> bytes = WriteMissionFile(h, map);
  // The file is the fixed-size header followed directly by the map block.
  ASSERT_EQ(bytes.size(), kMissionHeaderSize + map.size());
  EXPECT_EQ(bytes[116], 3);               // terrain set
  EXPECT_EQ(bytes[38], 1);                // primary weapon tag
  EXPECT_EQ(bytes[38 + 32 + 16], 2);      // secondary shot image
  EXPECT_EQ(bytes[kMissionHeaderSize], 3);  // map size X
  // The read still returns exactly the 14-byte map, so the reader stops where the map block ends,
  // not at the buffer's end.
  bytes.push_back(0xEE);                  // nothing after the map block is read
  const MissionFileData back = ReadMissionFile(bytes.data(), bytes.size(), "MISSIONS\\Mission4.ech");
  EXPECT_EQ(back.header, h);
  EXPECT_EQ(back.mapBlock, map);

  bytes.pop_back();
  for (size_t len = 0; len < bytes.size(); ++len) {
    try {
      ReadMissionFile(bytes.data(), len, "MISSIONS\\Mission4.ech");
      FAIL() << "a file cut at " << len << " bytes was read";
    } catch (const GameError& e) {
      const std::string what = e.what();
      // rfind at position 0 tests that the message begins with the file name.
      EXPECT_EQ(what.rfind("MISSIONS\\Mission4.ech: ", 0), 0u) << what;
      // Once the header and two more bytes are present, the shortfall is reported as the map
      // cells.
      if (len >= kMissionHeaderSize + 2) {
        EXPECT_NE(what.find("map cells"), std::string::npos) << what;
      }
    }
  }
}

TEST(MissionFiles, LoadingAnEntityFileAppliesStoredValuesSafely) {
  WorldLists w;
  // Terrain is 100 everywhere, so each loaded altitude is checked against that height.
  w.services.terrainHeight = [](int32_t, int32_t) { return 100; };
  std::vector<int> sounds;
  std::vector<std::pair<int, int>> images;
  // The hooks record which engine sounds start and which vehicle images load.
  w.services.startEngineSound = [&](int slot) { sounds.push_back(slot); };
  w.services.loadVehicleImages = [&](int n, int m) { images.emplace_back(n, m); };

  EntityFileData f;
  TVehicle flyer = Distinct(1, 2, 2);
  flyer.Class = 2;
  flyer.Flags = entity_flag::kOwnAltitude;
  flyer.Clearance = 10;
  flyer.Altitude = 50;  // the loader lifts it even with its own altitude
  flyer.EngineSound = 7;
  flyer.Id = 5;
  TVehicle tank = Distinct(2, 0, 0);  // no probe points and no route
  tank.Class = 3;
  tank.Flags = 0;
  tank.Altitude = 900;
  tank.Clearance = 0;
  tank.EngineSound = 0;
  tank.Id = 5;  // stored ids are taken as they are
  // An index past the end of an empty route, which the loader is expected to reset to 0.
  tank.CheckpointIndex = 9;
  // The fractions test rounding: the tank's one-point route comes out as (1234, 100).
  tank.X = 1234.4f;
  tank.Y = 99.6f;
  TVehicle high = Distinct(3, 1, 1);
  high.Class = 0;
  high.Flags = 0;
  high.Altitude = 500;
  high.Clearance = 10;
  high.EngineSound = 0;
  high.Id = 6;
  f.entities = {flyer, tank, high};
  f.checkpoints = {{1, 2, 3, kCheckpointCurrent}, {4, 5, 6, 0}};
  LoadEntityFile(w, f);
  // LoadingEntities must be false again once loading returns.
  EXPECT_FALSE(w.LoadingEntities);

  ASSERT_EQ(w.entityList.Size(), 3u);
  const SVehicle* a = w.entityList.First();
  const SVehicle* b = a->Next;
  const SVehicle* c = b->Next;
  // 111 lies above the terrain height 100 plus the clearance 10.
  EXPECT_EQ(a->Altitude, 111);
  EXPECT_EQ(a->ShadowOffset, flyer.ShadowOffset);  // stored, not recomputed
  EXPECT_EQ(a->Checkpoints, flyer.Checkpoints);
  EXPECT_EQ(a->Id, 5);
  EXPECT_EQ(b->Id, 5);
  // The tank at 900, with no own-altitude flag and no clearance, comes down to the terrain height
  // of 100.
  EXPECT_EQ(b->Altitude, 100);
  EXPECT_TRUE(b->CollisionPoints.empty());
  // With no stored route the tank gets a one-point route at its rounded position.
  EXPECT_EQ(b->Checkpoints, (TCheckPoints{{1234, 100}}));
  EXPECT_EQ(b->CheckpointIndex, 0);
  EXPECT_EQ(c->Altitude, 500);
  EXPECT_EQ(c->InUse, high.InUse);
  // Only the flyer, with sound 7, starts an engine sound; sound 0 starts none.
  EXPECT_EQ(sounds, std::vector<int>{7});
  EXPECT_EQ(images.size(), 3u);
  // Draw order follows the adjusted altitudes.
  EXPECT_EQ(w.drawList.First()->Object, b);
  EXPECT_EQ(w.drawList.Last()->Object, c);

  ASSERT_EQ(w.missionCheckpointList.Size(), 2u);
  // Checkpoint records keep their stored radius and flags.
  EXPECT_EQ(w.missionCheckpointList.First()->Radius2, 3);
  EXPECT_EQ(w.missionCheckpointList.First()->CheckpointFlags, kCheckpointCurrent);
  EXPECT_EQ(w.missionCheckpointList.Last()->X, 4);
}

TEST(MissionFiles, ObjectivesAreBilingualLinesAndOptional) {
  const std::string text = "Land on the pad|Přistaňte\r\nSecond line\r\n\r\nlast|poslední";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  // Lines split at CR LF, empty lines inside are kept, and the text on both sides of '|' stays in
  // one line.
  EXPECT_EQ(ParseObjectives(bytes),
            (std::vector<std::string>{"Land on the pad|Přistaňte", "Second line", "", "last|poslední"}));
  // A bare LF also splits, and a final line break adds no empty line.
  EXPECT_EQ(ParseObjectives({'a', '\n', 'b', '\r', '\n'}), (std::vector<std::string>{"a", "b"}));
  const std::vector<std::string> lines = {"One|Jedna", "Two|Dva"};
  EXPECT_EQ(ParseObjectives(WriteObjectives(lines)), lines);

  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbane-objectives-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "MISSIONS");
  const GamePaths paths(root);
  // A mission without an objectives file gets no objectives and no error.
  EXPECT_TRUE(ReadObjectivesFile(paths, 10).empty());
  WriteBinaryFile(root / "MISSIONS" / "Mission10.ebj", WriteObjectives(lines));
  EXPECT_EQ(ReadObjectivesFile(paths, 10), lines);
  std::filesystem::remove_all(root);
}

TEST(CodeAlphabet, NumbersEntityFilesByPosition) {
  // 85 distinct printable ASCII characters, none of them a path separator, quote or wildcard.
  std::set<char> distinct(kCodeAlphabet.begin(), kCodeAlphabet.end());
  EXPECT_EQ(distinct.size(), 85u);
  for (char c : kCodeAlphabet) {
    EXPECT_GT(c, ' ');
    EXPECT_LT(c, 127);
    EXPECT_EQ(std::string("|\\/\"'*?<>").find(c), std::string::npos) << c;
  }
  // Codes are 1-based positions: a..z are 1..26, A..Z 27..52, '0' is 53 and '~' the last, 85; a
  // character outside the alphabet gives 0.
  EXPECT_EQ(CodeOf('a'), 1);
  EXPECT_EQ(CodeOf('z'), 26);
  EXPECT_EQ(CodeOf('A'), 27);
  EXPECT_EQ(CodeOf('E'), 31);
  EXPECT_EQ(CodeOf('0'), 53);
  EXPECT_EQ(CodeOf('~'), 85);
  EXPECT_EQ(CodeOf('|'), 0);
  EXPECT_EQ(CodeOf('\0'), 0);
  // CodeChar inverts CodeOf over 1..85 and gives '\0' outside that range.
  for (int k = 1; k <= 85; ++k) EXPECT_EQ(CodeOf(CodeChar(k)), k);
  EXPECT_EQ(CodeChar(0), '\0');
  EXPECT_EQ(CodeChar(86), '\0');

  // Each mission lists its entity file numbers; missions 1 and 2 share files 7 and 26.
  EXPECT_EQ(EntityFileNumbers(1), (std::vector<int>{1, 7, 26}));
  EXPECT_EQ(EntityFileNumbers(2), (std::vector<int>{2, 7, 26}));
  EXPECT_EQ(EntityFileNumbers(12), std::vector<int>{14});
  EXPECT_EQ(EntityFileNumbers(18), (std::vector<int>{10, 21, 22, 43}));
  EXPECT_EQ(EntityFileNumbers(30), (std::vector<int>{44, 29}));
  // Missions 0 and 37 have none, and missions 1..36 only use files 1..44.
  EXPECT_TRUE(EntityFileNumbers(0).empty());
  EXPECT_TRUE(EntityFileNumbers(37).empty());
  // Every mission's files lie in 1..44, the files the game ships.
  for (int m = 1; m <= 36; ++m)
    for (int k : EntityFileNumbers(m)) {
      EXPECT_GE(k, 1);
      EXPECT_LE(k, 44);
    }
  // Entity and mission files follow MISSIONS\MissionN with the extensions .ent and .ech.
  EXPECT_EQ(EntityFileName(26), "MISSIONS\\Mission26.ent");
  EXPECT_EQ(MissionFileName(3), "MISSIONS\\Mission3.ech");
}

}  // namespace
}  // namespace orbane
