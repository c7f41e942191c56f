/*
 * Converts the game's binary mission files, entity files and objective texts to and from memory,
 * and loads parsed entities into the world. Each record's field order is written once, in a
 * template that runs with ByteReader to fill structs or with ByteWriter to emit bytes, so reading
 * and writing stay in step. Reading throws a GameError naming the file, the context and the field
 * at the first field the bytes cannot hold. Writing caps every 16-bit count at 65535.
 * LoadEntityFile then creates each entity with AddEntity, copies the parsed block over it, fixes
 * its route and altitude, and calls the optional world services for sound, pictures and terrain
 * height.
 */
#include "world/MissionFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "entities/WorldLists.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {

namespace {

// Reads little-endian fields and stops with a GameError at the first field the bytes do not hold.
class ByteReader {
 public:
  // A null pointer gets size 0, so the first field read fails with a GameError instead of touching
  // memory. The name is held by reference and must outlive the reader.
  ByteReader(const uint8_t* data, size_t size, const std::string& fileName)
      : data_(data), size_(data == nullptr ? 0 : size), file_(fileName) {}

  // The context is prefixed to the field name in messages, for example "entity 3 of 10: the entity
  // block".
  void SetContext(std::string context) { context_ = std::move(context); }
  size_t Pos() const { return pos_; }
  size_t Left() const { return size_ - pos_; }

  void Need(size_t n, const char* what) {
    // Throws before pos_ moves. Since pos_ never passes size_, Left() cannot underflow.
    if (n > Left()) {
      throw GameError(file_ + ": the file ends inside " + context_ + what + " (" + std::to_string(n) +
                      " bytes needed at offset " + std::to_string(pos_) + ", " + std::to_string(Left()) + " left)");
    }
  }
  [[noreturn]] void Fail(const std::string& message) const { throw GameError(file_ + ": " + context_ + message); }

  void U8(uint8_t& v, const char* what) { v = Raw<uint8_t>(what); }
  void I8(int8_t& v, const char* what) { v = static_cast<int8_t>(Raw<uint8_t>(what)); }
  void U16(uint16_t& v, const char* what) { v = Raw<uint16_t>(what); }
  void I16(int16_t& v, const char* what) { v = static_cast<int16_t>(Raw<uint16_t>(what)); }
  void U32(uint32_t& v, const char* what) { v = Raw<uint32_t>(what); }
  void I32(int32_t& v, const char* what) { v = static_cast<int32_t>(Raw<uint32_t>(what)); }
  void F32(float& v, const char* what) {
    // Copies the stored bits unchanged into the float, with no numeric conversion.
    const uint32_t bits = Raw<uint32_t>(what);
    std::memcpy(&v, &bits, sizeof v);
  }
  void Skip(size_t n, const char* what) {
    Need(n, what);
    pos_ += n;
  }
  // A 16-bit count followed by that many (X, Y) points.
  void Points(std::vector<TPoint>& points, const char* countWhat, const char* what) {
    uint16_t n = 0;
    U16(n, countWhat);
    // All 8·n bytes are checked before resize, so a count of 65535 in a short file fails before
    // 524280 bytes' worth of points is allocated.
    Need(static_cast<size_t>(n) * 8, what);
    points.resize(n);
    for (TPoint& p : points) {
      I32(p.X, what);
      I32(p.Y, what);
    }
  }
  // Callers must call Need first, since this pointer is not bounds-checked.
  const uint8_t* Here() const { return data_ + pos_; }

 private:
  template <typename T>
  T Raw(const char* what) {
    Need(sizeof(T), what);
    T v = 0;
    // Assembles the value low byte first, whatever the host byte order: the bytes 0x34 0x12 give
    // 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | static_cast<T>(data_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  const std::string& file_;
  std::string context_;
};

// Has the same method names and argument order as ByteReader, so the field templates compile for
// both. The field names are ignored, and skipped gaps are written as zero bytes.
class ByteWriter {
 public:
  std::vector<uint8_t> bytes;

  void U8(const uint8_t& v, const char*) { bytes.push_back(v); }
  void I8(const int8_t& v, const char*) { bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(const uint16_t& v, const char*) { Raw(v, 2); }
  void I16(const int16_t& v, const char*) { Raw(static_cast<uint16_t>(v), 2); }
  void U32(const uint32_t& v, const char*) { Raw(v, 4); }
  void I32(const int32_t& v, const char*) { Raw(static_cast<uint32_t>(v), 4); }
  void F32(const float& v, const char*) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    Raw(bits, 4);
  }
  void Skip(size_t n, const char*) { bytes.insert(bytes.end(), n, 0); }
  void Points(const std::vector<TPoint>& points, const char*, const char*) {
    // The count is 16 bits wide; the compiler refuses longer arrays before they get here.
    const size_t n = std::min<size_t>(points.size(), 65535);
    U16(static_cast<uint16_t>(n), nullptr);
    for (size_t i = 0; i < n; ++i) {
      I32(points[i].X, nullptr);
      I32(points[i].Y, nullptr);
    }
  }

 private:
  void Raw(uint32_t v, int n) {
    // Emits the low n bytes, low byte first: n = 2 keeps only the lower 16 bits of v.
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// One field list for reading and writing: IO is ByteReader (W = T) or ByteWriter (W = const T).
template <typename IO, typename W>
void WeaponFields(IO& io, W& w) {
  // A weapon record is 32 bytes: 2 + 2 + 2 + 2 + 4 + 4 + 8 single bytes + 4 + 2 + 2. The padding
  // gaps are zero when written and ignored when read.
  io.U8(w.WeaponTag, "the weapon tag");
  io.Skip(1, "the weapon record");
  io.U16(w.Damage, "the weapon damage");
  io.U16(w.ReloadTime, "the weapon reload time");
  io.Skip(2, "the weapon record");
  io.I32(w.Ammo, "the weapon ammunition");
  io.I32(w.FireRange2, "the weapon fire range");
  io.U8(w.ShotImage, "the weapon record");
  io.U8(w.AimCone, "the weapon record");
  io.U8(w.Spread, "the weapon record");
  io.U8(w.BlastCount, "the weapon record");
  io.U8(w.BlastKind, "the weapon record");
  io.U8(w.BlastSpread, "the weapon record");
  io.U8(w.ShotFlags, "the weapon record");
  io.U8(w.ShotSpeed, "the weapon record");
  io.F32(w.HomingTurn, "the weapon homing turn");
  io.U16(w.HomingRange, "the weapon homing range");
  io.Skip(2, "the weapon record");
}

template <typename IO, typename H>
void HeaderFields(IO& io, H& h) {
  // Weather (12 bytes), then the player start and its two weapons, then the three terrain counts:
  // 122 bytes in all, so the map size bytes begin at offset 122.
  io.U16(h.weather.WeatherFlags, "the weather flags");
  io.F32(h.weather.FogDensity, "the fog density");
  io.F32(h.weather.Darkness, "the darkness");
  io.U8(h.weather.PrecipitationInterval, "the precipitation interval");
  io.U8(h.weather.LightningChance, "the lightning chance");
  auto& p = h.player;
  io.F32(p.Altitude, "the player start altitude");
  io.F32(p.X, "the player start X");
  io.F32(p.Y, "the player start Y");
  io.F32(p.Speed, "the player start speed");
  io.F32(p.Heading, "the player start heading");
  io.F32(p.Fuel, "the player start fuel");
  io.U8(p.Hits, "the player hits");
  io.U8(p.SpecialKind, "the player special kind");
  WeaponFields(io, p.PrimaryWeapon);
  WeaponFields(io, p.SecondaryWeapon);
  io.I16(p.MaxHitPoints, "the player hit points");
  io.I16(p.HitPoints, "the player hit points");
  io.U16(p.SpecialCount, "the special equipment count");
  io.U32(p.PlayerFlags, "the player flags");
  io.I32(p.StartEntityId, "the start entity id");
  io.U16(h.TerrainSet, "the terrain set number");
  io.U16(h.TerrainPictureCount, "the terrain picture count");
  io.U16(h.TileDefCount, "the tile definition count");
}

template <typename IO, typename V>
void EntityBlockFields(IO& io, V& v) {
  // The block length varies: 8 bytes per collision point and per route point, on top of the fixed
  // fields. The context text changes after the route so an error is located within the block.
  io.I32(v.LastShotTick, "the entity block");
  io.I16(v.AttackSide, "the entity block");
  io.Points(v.CollisionPoints, "the collision point count", "the collision points");
  io.I32(v.DestX, "the entity block");
  io.I32(v.DestY, "the entity block");
  io.U8(v.CheckpointIndex, "the entity block");
  io.I32(v.SightRange2, "the entity block");
  io.I8(v.Score, "the entity block");
  io.U8(v.InUse, "the entity block");
  io.U16(v.Flags, "the entity block");
  io.I32(v.WanderArea.Left, "the entity block");
  io.I32(v.WanderArea.Top, "the entity block");
  io.I32(v.WanderArea.Right, "the entity block");
  io.I32(v.WanderArea.Bottom, "the entity block");
  io.Points(v.Checkpoints, "the route point count", "the route points");
  const char* c = "the entity block after the route";
  io.I32(v.Id, c);
  io.I32(v.TargetId, c);
  io.I32(v.SpeedLinkId, c);
  io.I32(v.HeadingLinkId, c);
  io.F32(v.TurnRate, c);
  io.U32(v.SpareC, c);
  io.F32(v.DirX, c);
  io.F32(v.DirY, c);
  io.U32(v.SpareA, c);
  io.I32(v.AvoidRange2, c);
  io.I32(v.LastEmitTick, c);
  io.I32(v.LastWakeTick, c);
  io.U16(v.BoxTop, c);
  io.U16(v.BoxBottom, c);
  io.U16(v.BoxLeft, c);
  io.U16(v.BoxRight, c);
  io.U8(v.LandingKind, c);
  io.Skip(1, c);
  io.U8(v.WreckFrameCount, c);
  io.U8(v.FrameCount, c);
  io.U8(v.HitsToDestroy, c);
  io.U8(v.Class, c);
  io.U8(v.DebrisCount, c);
  io.U8(v.FiringSide, c);
  io.U16(v.ShadowOffset, c);
  io.U8(v.RotorGraphic, c);
  io.F32(v.Speed, c);
  io.F32(v.CruiseSpeed, c);
  io.F32(v.TurnSpeed, c);
  io.F32(v.Agility, c);
  io.F32(v.TurretRate, c);
  io.U8(v.Scale, c);
  io.U16(v.EmitterPeriod, c);
  io.I32(v.EmitterX, c);
  io.I32(v.EmitterY, c);
  io.U8(v.EmitterKind, c);
  io.F32(v.Frame, c);
  io.F32(v.TurretAngle, c);
  io.I8(v.EngineSound, c);
  io.I16(v.Side, c);
  io.U8(v.HitsToDisarm, c);
  io.U8(v.Hits, c);
  io.U8(v.LeavesWreck, c);
  io.U8(v.DebrisKind, c);
  io.F32(v.Heading, c);
  io.U32(v.SpareB, c);
  io.U8(v.Graphic, c);
  io.U16(v.BodyHeight, c);
  io.U16(v.Altitude, c);
  io.U8(v.DebrisSpread, c);
  io.I8(v.MuzzleOffset, c);
  io.I32(v.NearRange, c);
  io.F32(v.X, c);
  io.F32(v.Y, c);
  WeaponFields(io, v.Weapon);
  io.I16(v.MaxHitPoints, c);
  io.I16(v.HitPoints, c);
  io.U8(v.AvoidMode, c);
  io.U8(v.Clearance, c);
}

template <typename IO, typename C>
void CheckpointFields(IO& io, C& c) {
  // 16 bytes per checkpoint, the last 3 of them padding.
  io.I32(c.X, "the checkpoint records");
  io.I32(c.Y, "the checkpoint records");
  io.I32(c.Radius2, "the checkpoint records");
  io.U8(c.CheckpointFlags, "the checkpoint records");
  io.Skip(3, "the checkpoint records");
}

int32_t RoundToInt(float v) {
  // NaN and infinities become 0. Clamping before the cast keeps a value such as 3e10 from
  // overflowing: it gives 2147483647.
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(static_cast<double>(v));
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

}  // namespace

MissionFileData ReadMissionFile(const uint8_t* data, size_t size, const std::string& fileName) {
  ByteReader in(data, size, fileName);
  MissionFileData out;
  HeaderFields(in, out.header);
  in.Need(2, "the map size");
  const size_t sizeX = in.Here()[0];
  const size_t sizeY = in.Here()[1];
  // The block keeps its two size bytes, then 2 bytes per cell: 64 × 64 gives 2 + 8192 = 8194
  // bytes. Any bytes after the block are ignored.
  const size_t blockSize = 2 + 2 * sizeX * sizeY;
  in.Need(blockSize, "the map cells");
  out.mapBlock.assign(in.Here(), in.Here() + blockSize);
  return out;
}

std::vector<uint8_t> WriteMissionFile(const MissionHeader& header, const std::vector<uint8_t>& mapBlock) {
  ByteWriter w;
  HeaderFields(w, header);
  // The map block is copied verbatim and must already begin with its two size bytes; nothing here
  // checks it.
  w.bytes.insert(w.bytes.end(), mapBlock.begin(), mapBlock.end());
  return std::move(w.bytes);
}

EntityFileData ReadEntityFile(const uint8_t* data, size_t size, const std::string& fileName) {
  ByteReader in(data, size, fileName);
  EntityFileData out;
  uint16_t count = 0;
  in.U16(count, "the entity count");
  // Reserve no more than the bytes could hold, whatever the count claims.
  out.entities.reserve(std::min<size_t>(count, in.Left() / kEntityBlockFixedSize));
  for (uint16_t i = 0; i < count; ++i) {
    in.SetContext("entity " + std::to_string(i + 1) + " of " + std::to_string(count) + ": ");
    TVehicle v;
    EntityBlockFields(in, v);
    out.entities.push_back(std::move(v));
  }
  // Cleared so an error in the checkpoint part is not reported as part of the last entity.
  in.SetContext("");
  uint16_t checkpoints = 0;
  in.U16(checkpoints, "the checkpoint count");
  // All checkpoint bytes are checked at once, before resize allocates.
  in.Need(static_cast<size_t>(checkpoints) * kCheckpointRecordSize, "the checkpoint records");
  out.checkpoints.resize(checkpoints);
  for (CheckpointRecord& c : out.checkpoints) CheckpointFields(in, c);
  return out;
}

std::vector<uint8_t> WriteEntityFile(const EntityFileData& file) {
  ByteWriter w;
  // Entities and checkpoints past 65535 are not written, so the counts always match the records
  // that follow.
  const size_t n = std::min<size_t>(file.entities.size(), 65535);
  w.U16(static_cast<uint16_t>(n), nullptr);
  for (size_t i = 0; i < n; ++i) EntityBlockFields(w, file.entities[i]);
  const size_t k = std::min<size_t>(file.checkpoints.size(), 65535);
  w.U16(static_cast<uint16_t>(k), nullptr);
  for (size_t i = 0; i < k; ++i) CheckpointFields(w, file.checkpoints[i]);
  return std::move(w.bytes);
}

void ApplyEntityBlock(TVehicle& target, const TVehicle& b) {
  // Everything the block stores; the rest (DrawEntry, ScriptValue, RoofBelow, Blocked) stays.
  ::orbane::DrawEntry* drawEntry = target.DrawEntry;
  const float scriptValue = target.ScriptValue;
  const uint16_t roofBelow = target.RoofBelow;
  const uint8_t blocked = target.Blocked;
  target = b;
  target.DrawEntry = drawEntry;
  target.ScriptValue = scriptValue;
  target.RoofBelow = roofBelow;
  target.Blocked = blocked;
}

void LoadEntityFile(WorldLists& world, const EntityFileData& file) {
  const bool wasLoading = world.LoadingEntities;
  // The flag is restored to its previous value, not to false, by the destructor, even when a
  // service or AddEntity throws. Nested loads therefore leave it as they found it.
  world.LoadingEntities = true;
  struct Restore {
    WorldLists& w;
    bool v;
    ~Restore() { w.LoadingEntities = v; }
  } restore{world, wasLoading};

  for (const TVehicle& block : file.entities) {
    TVehicle blank;
    // AddEntity is given one placeholder point in each list. The parsed block replaces both lists
    // right after.
    blank.CollisionPoints = {TPoint{0, 0}};
    blank.Checkpoints = {TPoint{0, 0}};
    SVehicle* e = AddEntity(world, blank);
    ApplyEntityBlock(*e, block);
    // An empty route becomes a single point at the entity's rounded position. An index past the
    // route's end restarts at 0: index 5 on a 3-point route becomes 0.
    if (e->Checkpoints.empty()) e->Checkpoints.push_back(TPoint{RoundToInt(e->X), RoundToInt(e->Y)});
    if (e->CheckpointIndex >= e->Checkpoints.size()) e->CheckpointIndex = 0;

    // Each service is optional, and an empty function object is skipped. Without terrainHeight the
    // ground counts as height 0.
    if (e->EngineSound > 0 && world.services.startEngineSound) world.services.startEngineSound(e->EngineSound);
    if (world.services.loadVehicleImages) world.services.loadVehicleImages(e->Graphic, e->RotorGraphic);
    const int g = world.services.terrainHeight ? world.services.terrainHeight(RoundToInt(e->X), RoundToInt(e->Y)) : 0;
    // An entity at or below its clearance is lifted just above it: ground 40, clearance 10 and
    // altitude 45 give 51.
    if (g + e->Clearance >= e->Altitude) e->Altitude = static_cast<uint16_t>(g + e->Clearance + 1);
    // Ground classes without kOwnAltitude are then set onto the ground itself, overriding the lift
    // above.
    if (IsGroundClass(e->Class) && (e->Flags & entity_flag::kOwnAltitude) == 0) e->Altitude = static_cast<uint16_t>(g);
    // Re-sorts because the altitude may have changed after AddEntity placed the draw entry.
    ResortDrawEntry(world, e->DrawEntry);
  }
  for (const CheckpointRecord& c : file.checkpoints) {
    MissionCheckpoint* m = AddMissionCheckpoint(world, 0, 0, 0, 0);
    m->X = c.X;
    m->Y = c.Y;
    m->Radius2 = c.Radius2;
    m->CheckpointFlags = c.CheckpointFlags;
  }
}

std::vector<std::string> ParseObjectives(const std::vector<uint8_t>& bytes) {
  // Splits on LF and drops one CR before it. A final line without a newline is kept, a trailing
  // newline adds no empty line, and inner empty lines stay: "a\r\n\r\nb" gives "a", "", "b".
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.begin() + static_cast<ptrdiff_t>(stop));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadObjectivesFile(const GamePaths& paths, int mission) {
  const std::string name = ObjectivesFileName(mission);
  // A missing file gives no lines, which the objectives panel draws as nothing.
  if (!paths.Exists(name)) return {};
  return ParseObjectives(ReadBinaryFile(paths.Resolve(name)));
}

std::vector<uint8_t> WriteObjectives(const std::vector<std::string>& lines) {
  // Ends every line, the last included, with CR LF, so ParseObjectives returns the same lines for
  // any line without a newline in it.
  std::vector<uint8_t> out;
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

// Relative game paths with backslashes; callers resolve them through GamePaths.
std::string MissionFileName(int mission) { return "MISSIONS\\Mission" + std::to_string(mission) + ".ech"; }
std::string ObjectivesFileName(int mission) { return "MISSIONS\\Mission" + std::to_string(mission) + ".ebj"; }

}  // namespace orbane
