/*
 * Parses the requirements object of a mission source into MissionRequirements and checks it
 * against the compiled content of one mission. ParseRequirements runs per mission source;
 * CheckRequirements then reads a MissionContent whose files are in load order, walks the
 * requirement kinds in a fixed order and throws a GameError at the first one not met. Pads and
 * ground zones test the entity records and, when a map is given, terrain heights and classes.
 * CheckCheckpointFiles stands apart: it looks at every entity file together with the missions that
 * read it.
 */
#include "databuild/MissionRequirements.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "entities/Records.h"
#include "platform/Errors.h"
#include "world/Player.h"
#include "world/Terrain.h"
#include "world/Weather.h"

namespace orbane {
using json = nlohmann::json;

namespace {

// The parser and its helpers share this "where: what" form, so a message starts with the source
// path and the JSON key at fault.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw GameError(where + ": " + what); }

// A key counts only if stoll consumes all of it and the value fits int32: "12x" stops after two
// characters and fails, and a key like "ab" makes stoll throw, which leaves used at 0 and fails
// the same test.
int32_t IdKey(const std::string& key, const std::string& where) {
  size_t used = 0;
  long long id = 0;
  try {
    id = std::stoll(key, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != key.size() || id < INT32_MIN || id > INT32_MAX) Fail(where, "\"" + key + "\" is not an entity Id");
  return static_cast<int32_t>(id);
}

// Two keys that read as the same number, such as "7" and "07", leave only the role of the key
// iterated later.
std::map<int32_t, std::string> IdTable(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "an object of Id: role is needed");
  std::map<int32_t, std::string> out;
  for (const auto& [key, role] : v.items()) {
    if (!role.is_string()) Fail(where + "." + key, "the role the rules give the Id is needed, as a string");
    out[IdKey(key, where)] = role.get<std::string>();
  }
  return out;
}

// The weather values a mission file sets, by their names.
const std::map<std::string, std::function<double(const MissionWeather&)>>& WeatherValues() {
  // Built once on first use. ParseRequirements uses the keys to accept names and CheckRequirements
  // calls the readers, so a name added here becomes both allowed and checked.
  static const std::map<std::string, std::function<double(const MissionWeather&)>> values = {
      {"WeatherFlags", [](const MissionWeather& w) { return w.WeatherFlags; }},
      {"FogDensity", [](const MissionWeather& w) { return w.FogDensity; }},
      {"Darkness", [](const MissionWeather& w) { return w.Darkness; }},
      {"PrecipitationInterval", [](const MissionWeather& w) { return w.PrecipitationInterval; }},
      {"LightningChance", [](const MissionWeather& w) { return w.LightningChance; }},
  };
  return values;
}

std::string Number(double v) {
  return v == std::floor(v) ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
}

// Where an Id stands in the mission's files, in load order (the first one keeps the Id).
struct Carrier {
  const MissionContent::File* file = nullptr;
  const TVehicle* entity = nullptr;
};

// Files are scanned in order and entities within each, so the first element is the carrier that
// loads first; an empty result means no file holds the Id.
std::vector<Carrier> Carriers(const MissionContent& c, int32_t id) {
  std::vector<Carrier> out;
  for (const MissionContent::File& f : c.files)
    for (const TVehicle& v : f.data->entities)
      if (v.Id == id) out.push_back({&f, &v});
  return out;
}

// Why the helicopter cannot land on this entity, or "".
std::string PadFault(const TVehicle& e, const TerrainState* terrain) {
  // Reasons are tried from the record alone first and from the terrain last, and the first that
  // applies is returned; with a null terrain only the record is judged.
  if (e.Flags & entity_flag::kInactive) return "it is inactive";
  if (e.LandingKind < 8 || e.LandingKind > 12)
    return "its LandingKind " + std::to_string(e.LandingKind) + " is not one the helicopter lands on (8-12)";
  const int smallest = std::min({e.BoxTop, e.BoxBottom, e.BoxLeft, e.BoxRight});
  // Kinds 8-11 need all twelve probe points inside, and they reach 77 from the centre at any heading.
  if (e.LandingKind <= 11 && smallest < 77)
    return "LandingKind " + std::to_string(e.LandingKind) + " needs every box extent at least 77, and one is " +
           std::to_string(smallest);
  // Kinds 8 to 11 with any extent below 77 have already returned, so only kind 12 reaches this
  // test of its box, e.g. a kind-12 box with BoxLeft 0.
  if (smallest <= 0) return "its box is empty on one side";
  // A thinner roof lets a descent of four units a frame pass through it.
  if (e.BodyHeight < 16) return "its BodyHeight " + std::to_string(e.BodyHeight) + " is below 16";
  if (terrain == nullptr) return "";
  // The centre is rounded to whole map units (lround sends 100.5 to 101) and g is the ground
  // height there.
  const int32_t cx = static_cast<int32_t>(std::lround(e.X)), cy = static_cast<int32_t>(std::lround(e.Y));
  const int g = TerrainHeightAt(*terrain, cx, cy);
  // The altitude the entity gets when its file loads.
  int altitude = e.Altitude;
  // Example: g 40, Clearance 10, Altitude 45: 50 >= 45 lifts the entity to 51; a ground class
  // without kOwnAltitude then sits at 40 whatever these gave.
  if (g + e.Clearance >= altitude) altitude = g + e.Clearance + 1;
  if (IsGroundClass(e.Class) && !(e.Flags & entity_flag::kOwnAltitude)) altitude = g;
  const int top = altitude + e.BodyHeight;
  // The ground under the box and under a helicopter standing on it must stay below the top, or
  // the skids touch the ground first.
  constexpr int kHelicopterReach = 80;
  // Samples a square grid every 10 units from -reach to +reach around the rounded centre; a
  // largest extent of 95 gives 20 samples a row (-95, -85 ... 95). A sample counts if it lies
  // within 80 of the centre or inside the box turned by Heading, and any counted sample whose
  // ground reaches top fails the pad.
  const int reach = std::max<int>(kHelicopterReach, std::max({e.BoxTop, e.BoxBottom, e.BoxLeft, e.BoxRight}));
  for (int dy = -reach; dy <= reach; dy += 10)
    for (int dx = -reach; dx <= reach; dx += 10) {
      const bool underHelicopter = dx * dx + dy * dy <= kHelicopterReach * kHelicopterReach;
      if (!underHelicopter &&
          !PointInTurnedBox(e.X, e.Y, e.Heading, e.BoxTop, e.BoxBottom, e.BoxLeft, e.BoxRight, cx + dx, cy + dy))
        continue;
      const int ground = TerrainHeightAt(*terrain, cx + dx, cy + dy);
      if (ground >= top)
        return "its top (" + std::to_string(top) + ") is not above the ground at (" + std::to_string(cx + dx) + ", " +
               std::to_string(cy + dy) + "), " + std::to_string(ground) + " high: the ground is not level enough";
    }
  return "";
}

// Why the helicopter cannot set down on plain ground anywhere in the zone, or "". The landing test
// of the flight model refuses a slope steeper than 6 over 20 units; anything standing in the zone
// is landed on (or crashed into) instead of the ground, unless the helicopter passes through it
// unharmed (inactive, or touch-proof of the kind a touch never stops).
std::string GroundZoneFault(const MissionRequirements::GroundZone& z, const MissionContent& c) {
  // An entity spoils the zone if it is active, is not a collision-proof LandingKind 3 record, and
  // stands strictly inside the box; one exactly on an edge is not counted. The first such entity
  // in load order is reported.
  for (const MissionContent::File& f : c.files)
    for (const TVehicle& v : f.data->entities)
      if (!(v.Flags & entity_flag::kInactive) && !((v.Flags & entity_flag::kCollisionProof) && v.LandingKind == 3) &&
          v.X > z.left && v.X < z.right && v.Y > z.top && v.Y < z.bottom)
        return f.source + " puts Id " + std::to_string(v.Id) + " inside it";
  if (c.terrain == nullptr) return "";
  const TerrainState& t = *c.terrain;
  constexpr int kStep = 10, kSpan = 20, kMaxRise = 6;
  // Samples every 10 units from the top-left corner, and the far edges too when the size is a
  // multiple of 10. Each sample must be Land and differ by less than 6 from the heights 20 to the
  // right and 20 below, which may lie outside the box: h 30 with 36 at x + 20 differs by 6 and
  // fails.
  for (int32_t y = z.top; y <= z.bottom; y += kStep)
    for (int32_t x = z.left; x <= z.right; x += kStep) {
      const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (TerrainClassAt(t, x, y) != TerrainKind::Land) return "the ground at " + at + " is not dry land";
      const int h = TerrainHeightAt(t, x, y);
      if (std::abs(TerrainHeightAt(t, x + kSpan, y) - h) >= kMaxRise || std::abs(TerrainHeightAt(t, x, y + kSpan) - h) >= kMaxRise)
        return "the ground at " + at + " is too steep to land on";
    }
  return "";
}

// Shot-proof or inactive entities never count; others count when their Side is 2 or -3, or when
// they carry kHitInBand.
bool PlayerCanDestroy(const TVehicle& e) {
  if (e.Flags & (entity_flag::kShotProof | entity_flag::kInactive)) return false;
  return e.Side == 2 || e.Side == -3 || (e.Flags & entity_flag::kHitInBand);
}

}  // namespace

MissionRequirements ParseRequirements(const json& source, const std::string& where) {
  if (!source.is_object()) Fail(where, "an object is needed, not " + source.dump());
  MissionRequirements r;
  for (const auto& [key, value] : source.items()) {
    const std::string w = where + "." + key;
    if (key == "ids") {
      r.ids = IdTable(value, w);
    } else if (key == "freeIds") {
      r.freeIds = IdTable(value, w);
    } else if (key == "pads") {
      if (!value.is_array()) Fail(w, "a list of Ids is needed");
      for (const json& id : value) {
        if (!id.is_number_integer()) Fail(w, id.dump() + " is not an entity Id");
        r.pads.push_back(id.get<int32_t>());
      }
    } else if (key == "scoreAtLeast") {
      if (!value.is_number_integer()) Fail(w, "a whole number is needed");
      r.scoreAtLeast = value.get<int32_t>();
    } else if (key == "weather") {
      if (!value.is_object()) Fail(w, "an object is needed");
      for (const auto& [name, v] : value.items()) {
        const std::string wn = w + "." + name;
        // These add their bits only when true; false leaves weatherFlagsOff as it is.
        if (name == "rainSnowOff" || name == "thunderOff") {
          if (!v.is_boolean()) Fail(wn, "true or false is needed");
          if (v.get<bool>()) r.weatherFlagsOff |= name == "rainSnowOff" ? kWeatherRain | kWeatherSnow : kWeatherThunder;
          continue;
        }
        // A name longer than three letters ending in "Not" asks that the value differ:
        // "DarknessNot" files under weatherIsNot["Darkness"]. A bare "Not" is taken as a field
        // name and fails as unknown.
        const bool negated = name.size() > 3 && name.ends_with("Not");
        const std::string field = negated ? name.substr(0, name.size() - 3) : name;
        if (!WeatherValues().count(field)) Fail(wn, "unknown weather requirement");
        if (!v.is_number()) Fail(wn, "a number is needed");
        (negated ? r.weatherIsNot : r.weatherIs)[field] = v.get<double>();
      }
    } else if (key == "groundZones") {
      if (!value.is_array()) Fail(w, "a list of zones is needed");
      for (const json& zone : value) {
        // A zone must hold exactly the keys box and what, so any extra key, even "comment", is
        // refused.
        if (!zone.is_object() || !zone.contains("box") || !zone["box"].is_array() || zone["box"].size() != 4 ||
            !zone.contains("what") || !zone["what"].is_string() || zone.size() != 2)
          Fail(w, zone.dump() + ": {\"box\": [left, top, right, bottom], \"what\": \"...\"} is needed");
        MissionRequirements::GroundZone z;
        int32_t* edges[] = {&z.left, &z.top, &z.right, &z.bottom};
        for (size_t i = 0; i < 4; ++i) {
          if (!zone["box"][i].is_number_integer()) Fail(w, zone.dump() + ": the box edges are whole numbers");
          *edges[i] = zone["box"][i].get<int32_t>();
        }
        // Edges are left, top, right, bottom with y growing downward: [0, 0, 100, 50] is a zone,
        // [100, 0, 0, 50] is empty and fails.
        if (z.right <= z.left || z.bottom <= z.top) Fail(w, zone.dump() + ": the box is empty");
        z.what = zone["what"].get<std::string>();
        r.groundZones.push_back(z);
      }
    } else if (key == "startWithin") {
      if (!value.is_object() || value.size() != 3 || !value.contains("point") || !value["point"].is_array() ||
          value["point"].size() != 2 || !value["point"][0].is_number_integer() ||
          !value["point"][1].is_number_integer() || !value.contains("radius") ||
          !value["radius"].is_number_integer() || value["radius"].get<int32_t>() <= 0 || !value.contains("what") ||
          !value["what"].is_string())
        Fail(w, value.dump() + ": {\"point\": [x, y], \"radius\": r, \"what\": \"...\"} is needed");
      r.startWithin = MissionRequirements::StartNear{value["point"][0].get<int32_t>(), value["point"][1].get<int32_t>(),
                                                    value["radius"].get<int32_t>(), value["what"].get<std::string>()};
    } else if (key == "freeGraphics") {
      r.freeGraphics = IdTable(value, w);
    } else if (key != "comment") {
      Fail(where, "unknown requirement \"" + key + "\"");
    }
  }
  return r;
}

// c.header must point at the mission's header, since the weather checks at the end read it;
// c.terrain may be null. Checks run in the order below and the first failure throws, so a mission
// with several faults reports one per build.
void CheckRequirements(const MissionContent& c, const MissionRequirements& r) {
  const std::string mission = "mission " + std::to_string(c.mission) + " (" + c.source + ")";
  const auto fail = [&](const std::string& requirement, const std::string& what) {
    throw GameError(mission + ": requirement " + requirement + ": " + what);
  };
  // An Id the rules name exists once: where it first loads is where it counts, and any later
  // entity with it would be bumped to another Id.
  const auto carrier = [&](int32_t id, const std::string& requirement) -> Carrier {
    // Exactly one carrier is accepted; with two or more, the message names the second file in load
    // order against the first.
    const std::vector<Carrier> found = Carriers(c, id);
    if (found.empty()) fail(requirement, "no entity file of the mission holds Id " + std::to_string(id));
    if (found.size() > 1)
      fail(requirement, "Id " + std::to_string(id) + " in " + found[1].file->source + " is shadowed by the one in " +
                            found[0].file->source + ", which loads first");
    return found[0];
  };
  for (const auto& [id, role] : r.ids) carrier(id, "ids." + std::to_string(id) + " (" + role + ")");
  // A free Id fails if any file of the mission holds it, however late that file loads.
  for (const auto& [id, role] : r.freeIds) {
    const std::vector<Carrier> found = Carriers(c, id);
    if (!found.empty())
      fail("freeIds." + std::to_string(id) + " (" + role + ")",
           found[0].file->source + " holds Id " + std::to_string(id) + ", which a rule spawn needs free");
  }
  for (int32_t id : r.pads) {
    const std::string requirement = "pads (" + std::to_string(id) + ")";
    const Carrier pad = carrier(id, requirement);
    const std::string fault = PadFault(*pad.entity, c.terrain);
    if (!fault.empty()) fail(requirement, "the pad in " + pad.file->source + " cannot be landed on: " + fault);
  }
  // Adds the positive scores of every entity the player can destroy across all files, shadowed Ids
  // included: destroyable scores 50, 0, 30 and -10 give 80, so scoreAtLeast 80 passes and 81
  // fails.
  if (r.scoreAtLeast) {
    int32_t total = 0;
    for (const MissionContent::File& f : c.files)
      for (const TVehicle& v : f.data->entities)
        if (PlayerCanDestroy(v) && v.Score > 0) total += v.Score;
    if (total < *r.scoreAtLeast)
      fail("scoreAtLeast " + std::to_string(*r.scoreAtLeast),
           "the entities the player can destroy in its files score only " + std::to_string(total) + " together");
  }
  for (const MissionRequirements::GroundZone& z : r.groundZones) {
    const std::string fault = GroundZoneFault(z, c);
    if (!fault.empty())
      fail("groundZones (" + z.what + ")", "the helicopter cannot set down on plain ground there: " + fault);
  }
  // A start exactly on the circle passes: player (103, 104), point (100, 100), radius 5 gives 9 +
  // 16 = 25, not above 25.
  if (r.startWithin) {
    const MissionRequirements::StartNear& n = *r.startWithin;
    const double dx = c.header->player.X - n.x, dy = c.header->player.Y - n.y;
    if (dx * dx + dy * dy > static_cast<double>(n.radius) * n.radius)
      fail("startWithin (" + n.what + ")", "the helicopter starts at (" + Number(c.header->player.X) + ", " +
                                               Number(c.header->player.Y) + "), farther than " +
                                               std::to_string(n.radius) + " from (" + std::to_string(n.x) + ", " +
                                               std::to_string(n.y) + ")");
  }
  // Every entity of every file is tested, inactive ones included, and the first carrier of the
  // picture fails the mission.
  for (const auto& [graphic, role] : r.freeGraphics)
    for (const MissionContent::File& f : c.files)
      for (const TVehicle& v : f.data->entities)
        if (v.Graphic == graphic)
          fail("freeGraphics." + std::to_string(graphic) + " (" + role + ")",
               f.source + " gives Id " + std::to_string(v.Id) + " that picture");
  const MissionWeather& w = c.header->weather;
  // The comparison is exact on doubles: a rule value of 2 passes only when the mission starts the
  // field at exactly 2.
  for (const auto& [field, value] : r.weatherIs)
    if (WeatherValues().at(field)(w) != value)
      fail("weather." + field, "the rules count from " + Number(value) + ", and the mission starts it at " +
                                   Number(WeatherValues().at(field)(w)));
  for (const auto& [field, value] : r.weatherIsNot)
    if (WeatherValues().at(field)(w) == value)
      fail("weather." + field + "Not", "the rules read " + Number(value) + " as a mark, so the mission cannot start with it");
  // The message names thunderOff only when thunder is both required off and switched on; any other
  // overlap, such as rules wanting all three off while only rain is on, is reported as
  // rainSnowOff.
  if (w.WeatherFlags & r.weatherFlagsOff)
    fail(r.weatherFlagsOff & kWeatherThunder && w.WeatherFlags & kWeatherThunder ? "weather.thunderOff"
                                                                                  : "weather.rainSnowOff",
         "WeatherFlags " + std::to_string(w.WeatherFlags) + " switch it on, and the rules keep counters in its bytes");
}

// A file with checkpoints passes only when its reader list holds exactly one mission and that
// mission is 1, 2, 18 or 34. A file read by 1 and 3 fails with "mission(s) 1, 3"; one missing from
// readers fails as read by no mission, and one missing from sources is named "entity file k".
void CheckCheckpointFiles(const std::map<int, const EntityFileData*>& files, const std::map<int, std::string>& sources,
                          const std::map<int, std::vector<int>>& readers) {
  static constexpr int kRouteMissions[] = {1, 2, 18, 34};
  for (const auto& [k, data] : files) {
    if (data->checkpoints.empty()) continue;
    const auto it = readers.find(k);
    const std::vector<int> by = it == readers.end() ? std::vector<int>{} : it->second;
    const bool owned = by.size() == 1 && std::find(std::begin(kRouteMissions), std::end(kRouteMissions), by[0]) !=
                                             std::end(kRouteMissions);
    if (owned) continue;
    std::string list;
    for (int m : by) list += (list.empty() ? "" : ", ") + std::to_string(m);
    const auto source = sources.find(k);
    throw GameError((source == sources.end() ? "entity file " + std::to_string(k) : source->second) +
                    ": requirement checkpoints: only the own file of a mission with a checkpoint route (1, 2, 18, "
                    "34) carries checkpoints, and this file is read by " +
                    (list.empty() ? std::string("no mission") : "mission(s) " + list));
  }
}

}  // namespace orbane
