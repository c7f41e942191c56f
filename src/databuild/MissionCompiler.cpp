/*
 * Compiles the JSON mission sources into the game's mission data files. ParseTemplates reads the
 * shared weapons and entity templates. CompileEntity merges an entity with its template, applies
 * each field through a name-to-setter table, then derives the values the source left out.
 * CompileEntityFile and CompileMission check each section, and every error goes through Fail with
 * a dotted location such as "file.entities[2].Speed". BuildMissions compiles and writes every
 * entity file first and checks checkpoints across them. Only then does it compile each mission and
 * check its start entity and requirements against those entity files.
 */
#include "databuild/MissionCompiler.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "databuild/DataFiles.h"
#include "databuild/MapBuilder.h"
#include "entities/WorldLists.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "world/CodeAlphabet.h"

#if __has_include("world/Terrain.h")
#include "world/Terrain.h"
#else
namespace orbane {
// When world/Terrain.h cannot be included, only this declaration of EncodeMapBlock is visible
// here, and CompileMission relies on it being defined at link time.
std::vector<uint8_t> EncodeMapBlock(const TileMapData& map);
}  // namespace orbane
#endif

namespace orbane {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Every error message starts with the location path built up by the caller, so one failure names
// the exact JSON spot; [[noreturn]] lets the helpers below call it where a value would otherwise
// have to be returned.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw GameError(where + ": " + what); }

// Accepts any JSON number, integer or floating, and rejects strings, booleans, null, arrays and
// objects.
double Number(const json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "a number is needed, not " + v.dump());
  return v.get<double>();
}

// Goes through Number, so an integer written as 3.0 passes but 3.5 fails; the range is that of the
// target type T.
template <typename T>
T Integer(const json& v, const std::string& where) {
  const double d = Number(v, where);
  // Fractional values are rejected before the range check, so 2.5 fails as "not whole" even when
  // it is in range.
  if (d != std::floor(d)) Fail(where, "a whole number is needed, not " + v.dump());
  // The spare words are raw 32-bit values: both signed and unsigned spellings are fine.
  const double lo = std::is_same_v<T, uint32_t> ? -2147483648.0 : static_cast<double>(std::numeric_limits<T>::min());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  // std::to_string prints doubles with six decimals, so for uint8_t a source value of 300 fails
  // with "300 is outside 0.000000 .. 255.000000".
  if (d < lo || d > hi) Fail(where, v.dump() + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
  // Going through int64_t lets a negative spelling wrap to the same bits: -1 becomes 4294967295,
  // just as if 4294967295 had been written.
  if constexpr (std::is_same_v<T, uint32_t>) return static_cast<uint32_t>(static_cast<int64_t>(d));
  return static_cast<T>(d);
}

// Narrows the double to float with no range check, so values beyond float's range are not
// reported.
float Float(const json& v, const std::string& where) { return static_cast<float>(Number(v, where)); }

// Returns its argument so callers can check and bind a reference, or call items(), in one
// expression.
const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "an object is needed, not " + v.dump());
  return v;
}

// Each point is two whole int32 numbers; an error in either coordinate is reported under the
// point's index, for example "where[3]".
std::vector<TPoint> Points(const json& v, const std::string& where) {
  if (!v.is_array()) Fail(where, "a list of [x, y] points is needed");
  if (v.empty()) Fail(where, "needs at least one point");
  if (v.size() > 65535) Fail(where, "more than 65535 points");
  std::vector<TPoint> points;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string w = where + "[" + std::to_string(i) + "]";
    if (!v[i].is_array() || v[i].size() != 2) Fail(w, "a point is [x, y]");
    points.push_back(TPoint{Integer<int32_t>(v[i][0], w), Integer<int32_t>(v[i][1], w)});
  }
  return points;
}

// Exactly four whole int32 numbers in source order; the caller decides what each position means.
std::array<int32_t, 4> Four(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 4) Fail(where, "four numbers are needed");
  return {Integer<int32_t>(v[0], where), Integer<int32_t>(v[1], where), Integer<int32_t>(v[2], where),
          Integer<int32_t>(v[3], where)};
}

// ---- Weapons ----

using WeaponSetter = std::function<void(WeaponRecord&, const json&, const std::string&)>;
// Each entry maps a field name to a setter that converts the JSON value to that field's own type,
// taken with decltype, so the range check always matches the record.
#define WEAPON_INT(f) {#f, [](WeaponRecord& w, const json& j, const std::string& s) { w.f = Integer<decltype(w.f)>(j, s); }}
// The table is built once on first use. "FireRange" takes a plain distance and stores its
// saturated square in FireRange2. nlohmann::json objects iterate their keys in sorted order, so if
// an object has both keys, "FireRange2" is applied after "FireRange" and wins.
const std::map<std::string, WeaponSetter>& WeaponFields() {
  static const std::map<std::string, WeaponSetter> fields = {
      WEAPON_INT(WeaponTag),   WEAPON_INT(Damage),     WEAPON_INT(ReloadTime),  WEAPON_INT(Ammo),
      WEAPON_INT(FireRange2),  WEAPON_INT(ShotImage),  WEAPON_INT(AimCone),     WEAPON_INT(Spread),
      WEAPON_INT(BlastCount),  WEAPON_INT(BlastKind),  WEAPON_INT(BlastSpread), WEAPON_INT(ShotFlags),
      WEAPON_INT(ShotSpeed),   WEAPON_INT(HomingRange),
      {"HomingTurn", [](WeaponRecord& w, const json& j, const std::string& s) { w.HomingTurn = Float(j, s); }},
      {"FireRange",
       [](WeaponRecord& w, const json& j, const std::string& s) { w.FireRange2 = SquareSaturated(Integer<int32_t>(j, s)); }},
  };
  return fields;
}
#undef WEAPON_INT

// A string is looked up among the already known weapons and copied. An object starts from a
// default WeaponRecord, or from its "base", which may be a name or a nested object parsed by this
// same function. Its own keys then overwrite that start, and any key not in WeaponFields fails.
WeaponRecord ParseWeapon(const json& v, const std::map<std::string, WeaponRecord>& named, const std::string& where) {
  if (v.is_string()) {
    auto it = named.find(v.get<std::string>());
    if (it == named.end()) Fail(where, "no weapon named " + v.dump());
    return it->second;
  }
  Object(v, where);
  WeaponRecord w;
  // The base is applied before the loop, which skips "base", so the object's own fields always
  // override the inherited ones.
  if (v.contains("base")) w = ParseWeapon(v["base"], named, where + ".base");
  for (const auto& [key, value] : v.items()) {
    if (key == "base" || key == "comment") continue;
    auto f = WeaponFields().find(key);
    if (f == WeaponFields().end()) Fail(where, "unknown weapon field \"" + key + "\"");
    f->second(w, value, where + "." + key);
  }
  return w;
}

// ---- Entities ----

const std::map<std::string, uint16_t>& FlagNames() {
  // Maps each flag name the sources may use to its entity_flag bit.
  static const std::map<std::string, uint16_t> names = {
      {"HomingIgnores", entity_flag::kHomingIgnores}, {"OwnAltitude", entity_flag::kOwnAltitude},
      {"RadarBright", entity_flag::kRadarBright},     {"RadarHidden", entity_flag::kRadarHidden},
      {"Inactive", entity_flag::kInactive},           {"Crew", entity_flag::kCrew},
      {"LiesFlat", entity_flag::kLiesFlat},           {"EngineOff", entity_flag::kEngineOff},
      {"CollisionProof", entity_flag::kCollisionProof}, {"ShotProof", entity_flag::kShotProof},
      {"ShadowBlend", entity_flag::kShadowBlend},     {"HitInBand", entity_flag::kHitInBand},
      {"Wake", entity_flag::kWake},                   {"Wreck", entity_flag::kWreck},
      {"Walking", entity_flag::kWalking},             {"AnimateWhenFiring", entity_flag::kAnimateWhenFiring},
  };
  return names;
}

// A plain number is taken as the whole flag word. A list is ORed together, so repeated names are
// harmless and an empty list gives 0. A non-string entry fails as an unknown flag.
uint16_t ParseFlags(const json& v, const std::string& where) {
  if (v.is_number()) return Integer<uint16_t>(v, where);
  if (!v.is_array()) Fail(where, "a number or a list of flag names is needed");
  uint16_t flags = 0;
  for (const json& name : v) {
    auto it = name.is_string() ? FlagNames().find(name.get<std::string>()) : FlagNames().end();
    if (it == FlagNames().end()) Fail(where, "unknown flag " + name.dump());
    flags = static_cast<uint16_t>(flags | it->second);
  }
  return flags;
}

// Passed to every entity setter so the "Weapon" field can resolve weapon names against the
// templates.
struct EntityContext {
  const EntityTemplates& templates;
};
using EntitySetter = std::function<void(TVehicle&, const json&, const std::string&, const EntityContext&)>;

// Like WEAPON_INT, but for entity setters, which also receive the template context; E_FLOAT
// converts through Float instead.
#define E_INT(f) \
  {#f, [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) { v.f = Integer<decltype(v.f)>(j, s); }}
#define E_FLOAT(f) \
  {#f, [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) { v.f = Float(j, s); }}

// Some keys are shorthands that write other fields: "Box" writes the four Box* fields, and
// "SightRange" and "AvoidRange" write squared ranges. Because keys are applied in sorted order, an
// explicit "BoxTop" or "SightRange2" in the same merged object is applied later and wins.
const std::map<std::string, EntitySetter>& EntityFields() {
  static const std::map<std::string, EntitySetter> fields = {
      E_INT(InUse), E_INT(Graphic), E_INT(RotorGraphic), E_INT(Class), E_INT(Hits), E_INT(HitsToDestroy),
      E_INT(HitsToDisarm), E_INT(FrameCount), E_INT(WreckFrameCount), E_INT(BodyHeight), E_FLOAT(X), E_FLOAT(Y),
      E_FLOAT(DirX), E_FLOAT(DirY), E_INT(SpareA), E_FLOAT(Speed), E_FLOAT(Heading), E_FLOAT(TurnRate),
      E_INT(SpareB), E_INT(SpareC), E_FLOAT(TurretAngle), E_FLOAT(Frame), E_INT(FiringSide), E_INT(LastShotTick),
      E_INT(MaxHitPoints), E_INT(HitPoints), E_INT(Id), E_INT(SpeedLinkId), E_INT(HeadingLinkId), E_INT(TargetId),
      E_INT(NearRange), E_INT(ShadowOffset), E_INT(Altitude), E_INT(Clearance), E_INT(BoxTop), E_INT(BoxBottom),
      E_INT(BoxLeft), E_INT(BoxRight), E_INT(LandingKind), E_FLOAT(CruiseSpeed), E_FLOAT(TurnSpeed),
      E_FLOAT(Agility), E_FLOAT(TurretRate), E_INT(DestX), E_INT(DestY), E_INT(CheckpointIndex),
      E_INT(DebrisCount), E_INT(DebrisKind), E_INT(DebrisSpread), E_INT(Side), E_INT(AttackSide),
      E_INT(SightRange2), E_INT(AvoidRange2), E_INT(Score), E_INT(LeavesWreck), E_INT(MuzzleOffset),
      E_INT(EmitterX), E_INT(EmitterY), E_INT(EmitterKind), E_INT(EmitterPeriod), E_INT(LastEmitTick),
      E_INT(LastWakeTick), E_INT(EngineSound), E_INT(Scale), E_INT(AvoidMode),
      {"Flags", [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) { v.Flags = ParseFlags(j, s); }},
      {"Weapon",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext& c) {
         // Named weapons come from the "weapons" section of the templates file; inline objects may
         // name a base from there too.
         v.Weapon = ParseWeapon(j, c.templates.weapons, s);
       }},
      {"Box",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) {
         // The order is top, bottom, left, right; each extent is checked before narrowing to the
         // uint16_t fields, so 70000 fails instead of wrapping.
         const auto b = Four(j, s);
         for (int32_t x : b)
           if (x < 0 || x > 65535) Fail(s, "hit box extents are 0 .. 65535");
         v.BoxTop = static_cast<uint16_t>(b[0]);
         v.BoxBottom = static_cast<uint16_t>(b[1]);
         v.BoxLeft = static_cast<uint16_t>(b[2]);
         v.BoxRight = static_cast<uint16_t>(b[3]);
       }},
      {"WanderArea",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) {
         const auto a = Four(j, s);
         // Takes the four numbers in source order with no range or ordering check.
         v.WanderArea = WanderRect{a[0], a[1], a[2], a[3]};
       }},
      {"SightRange",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) {
         // The source gives a distance, and the record keeps its saturated square, matching how
         // SightRange2 is stored.
         v.SightRange2 = SquareSaturated(Integer<int32_t>(j, s));
       }},
      {"AvoidRange",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) {
         v.AvoidRange2 = SquareSaturated(Integer<int32_t>(j, s));
       }},
      {"Route", [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) { v.Checkpoints = Points(j, s); }},
      {"CollisionPoints",
       [](TVehicle& v, const json& j, const std::string& s, const EntityContext&) { v.CollisionPoints = Points(j, s); }},
  };
  return fields;
}
#undef E_INT
#undef E_FLOAT

}  // namespace

// Only "weapons", "templates" and "comment" are allowed. Weapons are resolved depth first, so each
// one's base exists before it is parsed. Templates are merged along their "template" chains, then
// each merged template is compiled once as a check.
EntityTemplates ParseTemplates(const json& source, const std::string& sourceName) {
  Object(source, sourceName);
  EntityTemplates out;
  for (const auto& [key, value] : source.items()) {
    // Unknown sections fail before any parsing, so a misspelt section name is never silently
    // ignored.
    if (key != "weapons" && key != "templates" && key != "comment") Fail(sourceName, "unknown section \"" + key + "\"");
  }
  if (source.contains("weapons")) {
    // A weapon may build on any other ("base"); each is resolved after the one it builds on.
    const json& raw = Object(source["weapons"], sourceName + ".weapons");
    // out.weapons serves as the set of finished weapons; chain holds the names on the current path
    // and is started fresh for each top-level name.
    std::function<void(const std::string&, std::set<std::string>&)> resolve = [&](const std::string& name,
                                                                                   std::set<std::string>& chain) {
      const std::string where = sourceName + ".weapons." + name;
      // This check comes before the cycle check, so a weapon reached again from another starting
      // name counts as done and is not taken for a loop.
      if (out.weapons.count(name)) return;
      // With "a" based on "b" and "b" based on "a", resolving "a" inserts a, recurses into b,
      // inserts b, recurses into a, and the second insert of a fails here.
      if (!chain.insert(name).second) Fail(where, "the weapons it builds on lead back to it");
      const json& own = raw[name];
      // Only a string base that names a weapon in this section is resolved first; an inline object
      // base or an unknown name is left to ParseWeapon, which parses it or reports it.
      if (own.is_object() && own.contains("base") && own["base"].is_string() &&
          raw.contains(own["base"].get<std::string>()))
        resolve(own["base"].get<std::string>(), chain);
      // By now any named base is in out.weapons, so ParseWeapon's lookup finds it.
      out.weapons[name] = ParseWeapon(own, out.weapons, where);
    };
    for (const auto& [name, value] : raw.items()) {
      std::set<std::string> chain;
      resolve(name, chain);
    }
  }
  if (source.contains("templates")) {
    const json& raw = Object(source["templates"], sourceName + ".templates");
    // Unlike weapons, results are not memoized: a parent shared by several templates is merged
    // again for each child, and chain still catches loops.
    std::function<json(const std::string&, std::set<std::string>&)> resolve =
        [&](const std::string& name, std::set<std::string>& chain) -> json {
      const std::string where = sourceName + ".templates." + name;
      // Reported against the whole file, since the missing name may be a parent that another
      // template refers to.
      if (!raw.contains(name)) Fail(sourceName, "no template named \"" + name + "\"");
      if (!chain.insert(name).second) Fail(where, "the templates it builds on lead back to it");
      const json& own = Object(raw[name], where);
      json merged = json::object();
      if (own.contains("template")) {
        if (!own["template"].is_string()) Fail(where, "\"template\" names a template");
        // The parent's merged fields come first and the template's own keys overwrite them: parent
        // {"Hits":3,"Speed":2} with child {"template":"p","Speed":5} gives {"Hits":3,"Speed":5}.
        merged = resolve(own["template"].get<std::string>(), chain);
      }
      for (const auto& [k, v] : own.items())
        if (k != "template") merged[k] = v;
      return merged;
    };
    for (const auto& [name, value] : raw.items()) {
      std::set<std::string> chain;
      out.templates[name] = resolve(name, chain);
    }
    // Check every template compiles on its own, so that a typo shows where it was made.
    for (const auto& [name, merged] : out.templates) {
      json probe = merged;
      probe.erase("template");
      // The probe has no "template" key, so CompileEntity applies the merged fields directly, and
      // a bad field is reported under templates.<name> rather than under each entity that uses it.
      TVehicle unused = CompileEntity(probe, out, sourceName + ".templates." + name);
      (void)unused;
    }
  }
  return out;
}

// Starts from the named template's fully merged fields, lets the entity's own keys overwrite them,
// applies every key through EntityFields, then fills in the fields the merged object left out.
TVehicle CompileEntity(const json& entity, const EntityTemplates& templates, const std::string& where) {
  Object(entity, where);
  json merged = json::object();
  if (entity.contains("template")) {
    if (!entity["template"].is_string()) Fail(where, "\"template\" names a template");
    auto it = templates.templates.find(entity["template"].get<std::string>());
    if (it == templates.templates.end()) Fail(where, "no template named " + entity["template"].dump());
    // Templates were flattened by ParseTemplates, so one lookup brings in the whole inheritance
    // chain.
    merged = it->second;
  }
  for (const auto& [k, v] : entity.items())
    if (k != "template") merged[k] = v;

  // Defaults for a record nobody described: whole, one frame, natural size, in the list.
  TVehicle v;
  // These defaults are set before the setters run, so any of them given in the template or the
  // entity overrides them.
  v.InUse = 1;
  v.Frame = 1.0f;
  v.Scale = 2;
  v.HitsToDestroy = 1;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  const EntityContext context{templates};
  // Keys are applied in sorted order; "comment" is skipped and any other unknown key fails.
  for (const auto& [key, value] : merged.items()) {
    if (key == "comment") continue;
    auto f = EntityFields().find(key);
    if (f == EntityFields().end()) Fail(where, "unknown entity field \"" + key + "\"");
    f->second(v, value, where + "." + key, context);
  }
  // Runs after all setters, so a MaxHitPoints from either the template or the entity becomes the
  // starting HitPoints.
  if (!merged.contains("HitPoints")) v.HitPoints = v.MaxHitPoints;
  // Only when neither component is given, the direction follows Heading rotated by -90 degrees:
  // Heading 90 gives (1, 0), and Heading 0 gives about (0, -1).
  if (!merged.contains("DirX") && !merged.contains("DirY")) {
    const double a = (static_cast<double>(v.Heading) - 90.0) * 3.14159265358979323846 / 180.0;
    v.DirX = static_cast<float>(std::cos(a));
    v.DirY = static_cast<float>(std::sin(a));
  }
  // The position is rounded to the nearest whole unit with halves away from zero, so X 10.5
  // becomes 11.
  const TPoint own{static_cast<int32_t>(std::lround(v.X)), static_cast<int32_t>(std::lround(v.Y))};
  // Without collision points the entity collides at a single point with offset (0, 0).
  if (!merged.contains("CollisionPoints")) v.CollisionPoints = {TPoint{0, 0}};
  // Without a route, the route is the one point where the entity stands, so CheckpointIndex must
  // then be 0.
  if (!merged.contains("Route")) v.Checkpoints = {own};
  // Checked after the default route is set, so an index of 1 on an entity without a "Route" fails
  // here.
  if (v.CheckpointIndex >= v.Checkpoints.size()) Fail(where, "CheckpointIndex lies past the route");
  // The destination is the current checkpoint unless either coordinate is negative; with route
  // [[-1, 50]] and index 0 the entity heads for its own position.
  if (!merged.contains("DestX") && !merged.contains("DestY")) {
    const TPoint p = v.Checkpoints[v.CheckpointIndex];
    const TPoint dest = p.X >= 0 && p.Y >= 0 ? p : own;
    v.DestX = dest.X;
    v.DestY = dest.Y;
  }
  return v;
}

// Compiles each entity through CompileEntity and turns each checkpoint into a record; both lists
// are optional and hold at most 65535 entries.
EntityFileData CompileEntityFile(const json& source, const EntityTemplates& templates, const std::string& sourceName) {
  Object(source, sourceName);
  for (const auto& [key, value] : source.items())
    if (key != "entities" && key != "checkpoints" && key != "comment") Fail(sourceName, "unknown section \"" + key + "\"");
  EntityFileData out;
  if (source.contains("entities")) {
    const json& list = source["entities"];
    if (!list.is_array()) Fail(sourceName + ".entities", "a list of entities is needed");
    if (list.size() > 65535) Fail(sourceName, "more than 65535 entities");
    for (size_t i = 0; i < list.size(); ++i)
      out.entities.push_back(CompileEntity(list[i], templates, sourceName + ".entities[" + std::to_string(i) + "]"));
  }
  if (source.contains("checkpoints")) {
    const json& list = source["checkpoints"];
    if (!list.is_array()) Fail(sourceName + ".checkpoints", "a list of checkpoints is needed");
    if (list.size() > 65535) Fail(sourceName, "more than 65535 checkpoints");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = sourceName + ".checkpoints[" + std::to_string(i) + "]";
      const json& c = Object(list[i], where);
      CheckpointRecord r;
      for (const auto& [key, value] : c.items())
        if (key != "X" && key != "Y" && key != "Radius" && key != "Flags" && key != "comment")
          Fail(where, "unknown checkpoint field \"" + key + "\"");
      // X, Y and Radius must be present; Flags is optional.
      if (!c.contains("X") || !c.contains("Y") || !c.contains("Radius")) Fail(where, "X, Y and Radius are needed");
      r.X = Integer<int32_t>(c["X"], where + ".X");
      r.Y = Integer<int32_t>(c["Y"], where + ".Y");
      const int32_t radius = Integer<int32_t>(c["Radius"], where + ".Radius");
      if (radius < 0) Fail(where + ".Radius", "a radius is not negative");
      // The radius is stored squared, saturating, after the sign check.
      r.Radius2 = SquareSaturated(radius);
      // The route starts at its first checkpoint unless the source says otherwise.
      r.CheckpointFlags = c.contains("Flags") ? Integer<uint8_t>(c["Flags"], where + ".Flags")
                                              : static_cast<uint8_t>(i == 0 ? kCheckpointCurrent : 0);
      out.checkpoints.push_back(r);
    }
  }
  return out;
}

// Only "player", "terrain" and "map" are required. The header is filled section by section, and
// the map is built and encoded. Objectives become one line per entry, and requirements are parsed
// here but checked later by BuildMissions.
CompiledMission CompileMission(const json& source, const EntityTemplates& templates, const std::string& sourceName) {
  Object(source, sourceName);
  static const std::set<std::string> sections = {"weather",    "player",       "terrain", "map",
                                                 "objectives", "requirements", "comment"};
  for (const auto& [key, value] : source.items())
    if (!sections.count(key)) Fail(sourceName, "unknown section \"" + key + "\"");
  for (const char* needed : {"player", "terrain", "map"})
    if (!source.contains(needed)) Fail(sourceName, std::string("the section \"") + needed + "\" is missing");

  CompiledMission out;
  MissionHeader& h = out.header;
  // Weather is optional; any field not given keeps the MissionHeader default.
  if (source.contains("weather")) {
    const std::string where = sourceName + ".weather";
    for (const auto& [key, value] : Object(source["weather"], where).items()) {
      const std::string w = where + "." + key;
      if (key == "WeatherFlags") {
        h.weather.WeatherFlags = Integer<uint16_t>(value, w);
      } else if (key == "FogDensity") {
        h.weather.FogDensity = Float(value, w);
      } else if (key == "Darkness") {
        h.weather.Darkness = Float(value, w);
      } else if (key == "PrecipitationInterval") {
        h.weather.PrecipitationInterval = Integer<uint8_t>(value, w);
      } else if (key == "LightningChance") {
        h.weather.LightningChance = Integer<uint8_t>(value, w);
      } else if (key != "comment") {
        Fail(where, "unknown weather field \"" + key + "\"");
      }
    }
  }

  {
    const std::string where = sourceName + ".player";
    const json& p = Object(source["player"], where);
    // Only the start X and Y are required; each other player field keeps its header default when
    // absent.
    if (!p.contains("X") || !p.contains("Y")) Fail(where, "the start X and Y are needed");
    PlayerStart& s = h.player;
    for (const auto& [key, value] : p.items()) {
      const std::string w = where + "." + key;
      if (key == "Altitude") s.Altitude = Float(value, w);
      else if (key == "X") s.X = Float(value, w);
      else if (key == "Y") s.Y = Float(value, w);
      else if (key == "Speed") s.Speed = Float(value, w);
      else if (key == "Heading") s.Heading = Float(value, w);
      else if (key == "Fuel") s.Fuel = Float(value, w);
      else if (key == "Hits") s.Hits = Integer<uint8_t>(value, w);
      else if (key == "SpecialKind") s.SpecialKind = Integer<uint8_t>(value, w);
      else if (key == "PrimaryWeapon") s.PrimaryWeapon = ParseWeapon(value, templates.weapons, w);
      else if (key == "SecondaryWeapon") s.SecondaryWeapon = ParseWeapon(value, templates.weapons, w);
      else if (key == "MaxHitPoints") s.MaxHitPoints = Integer<int16_t>(value, w);
      else if (key == "HitPoints") s.HitPoints = Integer<int16_t>(value, w);
      else if (key == "SpecialCount") s.SpecialCount = Integer<uint16_t>(value, w);
      else if (key == "PlayerFlags") s.PlayerFlags = Integer<uint32_t>(value, w);
      else if (key == "StartEntityId") s.StartEntityId = Integer<int32_t>(value, w);
      else if (key != "comment") Fail(where, "unknown player field \"" + key + "\"");
    }
    // As with entities, the starting HitPoints follow MaxHitPoints unless given.
    if (!p.contains("HitPoints")) s.HitPoints = s.MaxHitPoints;
  }

  // These record whether the counts were given, so the values derived from the map below do not
  // overwrite them.
  bool givenPictures = false, givenDefs = false;
  {
    const std::string where = sourceName + ".terrain";
    const json& t = Object(source["terrain"], where);
    if (!t.contains("set")) Fail(where, "the terrain \"set\" number is needed");
    for (const auto& [key, value] : t.items()) {
      const std::string w = where + "." + key;
      if (key == "set") {
        h.TerrainSet = Integer<uint16_t>(value, w);
      } else if (key == "TerrainPictureCount") {
        h.TerrainPictureCount = Integer<uint16_t>(value, w);
        givenPictures = true;
      } else if (key == "TileDefCount") {
        h.TileDefCount = Integer<uint16_t>(value, w);
        givenDefs = true;
      } else if (key != "comment") {
        Fail(where, "unknown terrain field \"" + key + "\"");
      }
    }
  }

  // The map is built with the terrain set, which is why the terrain section is read first.
  const TileMapData map = BuildTileMap(source["map"], h.TerrainSet, sourceName);
  // Load exactly the pictures and definitions the map uses, unless the source asks for more.
  int maxPicture = 0, maxDef = 0;
  // Takes the largest picture index (cell[0]) and tile definition index (cell[1]) the map uses;
  // with cells reaching picture 37 the count becomes 37, and a map without cells leaves both at 0.
  for (const auto& cell : map.cells) {
    maxPicture = std::max<int>(maxPicture, cell[0]);
    maxDef = std::max<int>(maxDef, cell[1]);
  }
  if (!givenPictures) h.TerrainPictureCount = static_cast<uint16_t>(maxPicture);
  if (!givenDefs) h.TileDefCount = static_cast<uint16_t>(maxDef);
  // Encoded once here; BuildMissions decodes this same block again when it checks requirements.
  out.mapBlock = EncodeMapBlock(map);

  if (source.contains("objectives")) {
    const json& list = source["objectives"];
    const std::string where = sourceName + ".objectives";
    if (!list.is_array()) Fail(where, "a list of objectives is needed");
    // Each objective is an object with exactly "en" and "cs" string texts, and nothing else.
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string w = where + "[" + std::to_string(i) + "]";
      const json& o = Object(list[i], w);
      for (const auto& [key, value] : o.items())
        if (key != "en" && key != "cs") Fail(w, "an objective has \"en\" and \"cs\" texts");
      if (!o.contains("en") || !o.contains("cs") || !o["en"].is_string() || !o["cs"].is_string())
        Fail(w, "an objective has \"en\" and \"cs\" texts");
      const std::string en = o["en"].get<std::string>(), cs = o["cs"].get<std::string>();
      // Both texts are joined into one line with a bar, so "Take the hill" and its cs text become
      // "Take the hill|<cs>", and neither may itself hold a bar or line break.
      for (const std::string& text : {en, cs})
        if (text.find_first_of("|\r\n") != std::string::npos) Fail(w, "a text holds no bar and no line break");
      // The joined line is converted from UTF-8 to code page 1250 before it is stored.
      out.objectives.push_back(Utf8ToCp1250(en + "|" + cs));
    }
  }
  // Optional; when present, BuildMissions checks these against the mission's entity files and
  // terrain.
  if (source.contains("requirements"))
    out.requirements = ParseRequirements(source["requirements"], sourceName + ".requirements");
  return out;
}

namespace {

// Reads the whole file as bytes and parses it; a JSON syntax error is rethrown as a GameError
// prefixed with the file name.
json ParseJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GameError("cannot open " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& e) {
    throw GameError(file.string() + ": " + e.what());
  }
}

// A map that several missions fly over lives once, in maps/<name>.json ({"map": {...}} with an
// optional "comment"); a mission names it with "map": "<name>". Their entities then stand on the
// same ground in every one of them.
json WithSharedMap(json source, const fs::path& dir, const std::string& sourceName) {
  // Only a string "map" names a shared map; an inline map object, or a source that is not an
  // object, passes through unchanged.
  if (!source.is_object() || !source.contains("map") || !source["map"].is_string()) return source;
  const std::string name = source["map"].get<std::string>();
  // Letters, digits, '-' and '_' only, so the name has no separators or dots and cannot reach
  // outside dir/maps.
  const std::regex plainName(R"([A-Za-z0-9_-]+)");
  if (!std::regex_match(name, plainName))
    throw GameError(sourceName + ": map: a shared map is named by letters, digits, - and _ only");
  const fs::path file = dir / "maps" / (name + ".json");
  if (!fs::exists(file)) throw GameError(sourceName + ": map: the shared map " + file.string() + " does not exist");
  const json shared = ParseJsonFile(file);
  if (!shared.is_object() || !shared.contains("map")) throw GameError(file.string() + ": the \"map\" is missing");
  for (const auto& [key, value] : shared.items())
    if (key != "map" && key != "comment") throw GameError(file.string() + ": unknown section \"" + key + "\"");
  // The name is replaced by the shared map object; source is a copy, so the caller's JSON is not
  // changed.
  source["map"] = shared["map"];
  return source;
}

}  // namespace

// Order matters: templates first, then every entity file, compiled and written, then the
// cross-file checkpoint check. Only after that is each mission compiled, checked against the
// entity files it reads, and written. Any failure throws, leaving the files written so far in
// place.
void BuildMissions(const fs::path& content, const fs::path& out) {
  const fs::path dir = content / "missions";
  const fs::path templatesFile = dir / "templates.json";
  // templates.json must exist in the missions directory; the scan below skips it.
  const EntityTemplates templates = ParseTemplates(ParseJsonFile(templatesFile), templatesFile.string());

  std::map<int, fs::path> missionSources, entitySources;
  const std::regex missionName(R"(mission([1-9][0-9]*)\.json)"), entityName(R"(entities([1-9][0-9]*)\.json)");
  // Files without a .json extension are ignored; any other .json file must be a mission or entity
  // source, or the build fails.
  for (const auto& item : fs::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    if (item.path().extension() != ".json" || name == "templates.json") continue;
    std::smatch m;
    // The regex forbids leading zeros, and mission numbers above 36 fall through to the error
    // below.
    if (std::regex_match(name, m, missionName) && std::stoi(m[1]) <= 36) {
      missionSources[std::stoi(m[1])] = item.path();
    } else if (std::regex_match(name, m, entityName) && std::stoi(m[1]) <= static_cast<int>(kCodeAlphabet.size())) {
      entitySources[std::stoi(m[1])] = item.path();
    } else {
      throw GameError(item.path().string() +
                      ": not a mission source (mission1..36.json, entities1..85.json)");
    }
  }

  // Entity files are written as Mission<k>.ent, where k is the entity file number, not a mission
  // number.
  MakeDataDirectory(out / "MISSIONS");
  // Collects the entity ids of each file, so each mission's StartEntityId can be looked up in the
  // files it reads.
  std::map<int, std::set<int32_t>> idsByFile;
  std::map<int, EntityFileData> entityData;
  for (const auto& [k, file] : entitySources) {
    const EntityFileData& data = entityData[k] = CompileEntityFile(ParseJsonFile(file), templates, file.string());
    for (const TVehicle& v : data.entities) idsByFile[k].insert(v.Id);
    WriteDataFile(out / "MISSIONS" / ("Mission" + std::to_string(k) + ".ent"), WriteEntityFile(data));
  }
  {
    // readers lists, for each entity file number, every mission from 1 to 36 that reads it,
    // whether or not that mission has a source.
    std::map<int, const EntityFileData*> files;
    std::map<int, std::string> names;
    std::map<int, std::vector<int>> readers;
    for (const auto& [k, data] : entityData) {
      // These pointers stay valid because std::map nodes do not move and entityData gains no
      // entries afterwards.
      files[k] = &data;
      names[k] = entitySources[k].string();
    }
    for (int m = 1; m <= 36; ++m)
      for (int k : EntityFileNumbers(m)) readers[k].push_back(m);
    CheckCheckpointFiles(files, names, readers);
  }
  for (const auto& [m, file] : missionSources) {
    const CompiledMission mission =
        CompileMission(WithSharedMap(ParseJsonFile(file), dir, file.string()), templates, file.string());
    // A StartEntityId of 0 needs no entity; any other id must appear in at least one of the
    // mission's entity files.
    bool startFound = mission.header.player.StartEntityId == 0;
    for (int k : EntityFileNumbers(m)) {
      // Every entity file a mission reads must have a source, even when the mission starts at no
      // entity.
      if (!entitySources.count(k))
        throw GameError(file.string() + ": mission " + std::to_string(m) + " reads entity file " + std::to_string(k) +
                        " ('" + CodeChar(k) + "'), which has no source entities" + std::to_string(k) + ".json");
      startFound = startFound || idsByFile[k].count(mission.header.player.StartEntityId) > 0;
    }
    if (!startFound)
      throw GameError(file.string() + ": the start entity " + std::to_string(mission.header.player.StartEntityId) +
                      " is in none of the mission's entity files");
    // Requirements are checked only when the mission gives them.
    if (mission.requirements) {
      MissionContent content;
      content.mission = m;
      content.source = file.string();
      content.header = &mission.header;
      for (int k : EntityFileNumbers(m)) content.files.push_back({k, entitySources[k].string(), &entityData[k]});
      // The map as the game loads it, with the tile definitions the terrain sets wrote (the data
      // build writes them first; a build of the missions alone checks the pads without the ground).
      auto terrain = std::make_unique<TerrainState>();
      const GamePaths paths(out);
      // The ground is decoded and loaded only if the tile definitions for this set already exist
      // in the output; otherwise content.terrain is not pointed at it, and terrain stays alive
      // until CheckRequirements has run.
      if (fs::exists(paths.Resolve(TileDefFileName(mission.header.TerrainSet)))) {
        ReadMapBlock(mission.mapBlock.data(), mission.mapBlock.size(), *terrain, file.string());
        LoadTileDefs(paths, mission.header.TerrainSet, mission.header.TileDefCount, *terrain);
        content.terrain = terrain.get();
      }
      CheckRequirements(content, *mission.requirements);
    }
    const std::string stem = "Mission" + std::to_string(m);
    // Written only after this mission's checks pass, so a failing mission leaves no new file of
    // its own.
    WriteDataFile(out / "MISSIONS" / (stem + ".ech"), WriteMissionFile(mission.header, mission.mapBlock));
    // Without objectives there is no file (the game then reads none); the objectives may come from
    // the mission texts instead, and a file left from an earlier build is the manifests' to remove.
    if (!mission.objectives.empty()) WriteDataLines(out / "MISSIONS" / (stem + ".ebj"), mission.objectives);
  }
}

}  // namespace orbane
