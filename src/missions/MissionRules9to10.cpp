// The first missions on Meridian: silencing the hidden signal sources, and the secret pick-up of
// the three scouts. Both start from the home base of entity files 10 and 43.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "audio/Radio.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Terrain.h"

namespace orbane {

namespace {

// Mission 9.
constexpr uint8_t kSignalSourceGraphic = 29;  // every entity with this picture is a hidden source
constexpr int32_t kSourceCount = 18;          // all of them silenced wins
// Each silenced source takes a line off the station the sources feed: the first station of the
// mission's own, on the lowest band.
constexpr int kSourceChatterBand = 0;

// Mission 10.
constexpr int32_t kScouts[] = {1, 2, 3};  // the soldiers waiting for the pick-up
constexpr int32_t kScoutLeader = 1;
constexpr int32_t kHunter = 5;
constexpr int32_t kHomePad = 1000;
constexpr int32_t kAllAboard = 30;       // ten points a man
constexpr int32_t kBoardingRange2 = 4000;  // squared distance from the helicopter
// A target that no entity has: a follow point of the route then follows the helicopter.
constexpr int32_t kTheHelicopter = -2;

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

double Distance2(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return dx * dx + dy * dy;
}

// The source nearest to the helicopter that still stands, or none.
const SVehicle* NearestSource(const Game& g) {
  const SVehicle* best = nullptr;
  double bestD2 = 0;
  for (const SVehicle* e : g.world.entityList) {
    if (e->Graphic != kSignalSourceGraphic || (e->Flags & entity_flag::kWreck) != 0) continue;
    const double d2 = Distance2(e->X, e->Y, g.player.PlayerX, g.player.PlayerY);
    if (best == nullptr || d2 < bestD2) {
      best = e;
      bestD2 = d2;
    }
  }
  return best;
}

// The direction finder names the main direction of the nearest source now and then.
void BearingHint(Game& g) {
  const uint32_t now = g.shell.FrameTick;
  if (now - g.weather.PrecipitationTick <= 7000u + static_cast<uint32_t>(g.random.Next(5000))) return;
  g.weather.PrecipitationTick = now;
  const SVehicle* s = NearestSource(g);
  if (s == nullptr || s->Id < 1) return;
  const PlayerState& p = g.player;
  if (std::fabs(s->Y - p.PlayerY) < std::fabs(s->X - p.PlayerX)) {
    if (s->X > p.PlayerX) Say(g, "Signal eastwards|Signál východně", 5);
    else Say(g, "Signal westwards|Signál západně", 5);
  } else {
    if (s->Y > p.PlayerY) Say(g, "Signal southwards|Signál jižně", 5);
    else Say(g, "Signal northwards|Signál severně", 5);
  }
}

bool OverLand(const Game& g) {
  const PlayerState& p = g.player;
  return TerrainClassAt(g.terrain, Round(p.PlayerX + p.ShadowOffset), Round(p.PlayerY + p.ShadowOffset)) ==
         TerrainKind::Land;
}

// The scouts stop waiting and walk to the helicopter.
void CallScouts(Game& g) {
  for (int32_t id : kScouts) {
    SVehicle* scout = FindEntity(g.world, id);
    if (scout == nullptr) continue;
    scout->TargetId = kTheHelicopter;
    if (scout->Checkpoints.empty()) scout->Checkpoints.emplace_back();
    scout->Checkpoints[0] = TPoint{kRouteFollow, kRouteFollow};
    scout->DestX = scout->DestY = kRouteFollow;
  }
}

// Every scout close enough climbs in; the hunter turns on the helicopter.
void BoardScouts(Game& g) {
  MissionBookkeeping& m = g.mission;
  for (int32_t id : kScouts) {
    SVehicle* scout = FindEntity(g.world, id);
    if (scout == nullptr ||
        !(Distance2(scout->X, scout->Y, g.player.PlayerX, g.player.PlayerY) < kBoardingRange2))
      continue;
    scout->Score = 0;
    RemoveEntity(g.world, scout);
    m.MissionScore += 10;
    Say(g, "Man on board|Voják na palubě", 5);
    if (id == kScoutLeader)
      Say(g,
          "Hi, guy! I hope we'll get some Becherovka when we arrive..."
          "|Nazdar chlape! Doufám, že nám po příletu dají nějakou Becherovku...",
          2);
    if (SVehicle* hunter = FindEntity(g.world, kHunter)) {
      hunter->TargetId = kTheHelicopter;
      hunter->AttackSide = 1;
    }
  }
}

bool InPickupBox(const PlayerState& p) {
  return 14400 < p.PlayerX && p.PlayerX < 15600 && 12700 < p.PlayerY && p.PlayerY < 13400;
}

}  // namespace

void Mission9Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t now = g.shell.FrameTick;
  const uint32_t t = m.MissionTime;
  if (m.MissionScore < 0) {
    Say(g, "You fool! What are you doing?!|Vy blázne! Co to děláte?", 2);
    Lose(g);
  }
  BearingHint(g);
  if (t >= 1501 && t < 2000 && m.TalkQueue.empty()) {
    g.weather.PrecipitationTick = now;
    LoadTalk(g, "9");
    Say(g,
        "You don't need to hurry, Mr. Viror - you can make it a little trip, if you want to..."
        "|Nemusíte spěchat, pane Ravav - můžete si udělat malý výlet, jestli máte náladu...",
        2);
  }
  // The talk begins the first time the helicopter leaves the land.
  if (!m.ScriptFlag && m.MissionScore < kSourceCount && !OverLand(g)) {
    m.ScriptFlag = true;
    m.ScriptTimer = now;
  }
  if (m.ScriptFlag && m.MissionScore < kSourceCount) TalkStep(g, 625, static_cast<int64_t>(now - m.ScriptTimer));
  if (m.MissionScore >= kSourceCount && (m.ScriptFlag || m.ScriptTimer == 0)) {
    m.ScriptFlag = false;
    m.ScriptTimer = now;
    Say(g,
        "General Niven speaking: I'm getting no signal - You've succeded, Mr. Viror."
        "|Hovoří generál Niven: nedostáváme žádné signály - uspěl jste, Ravav.",
        2);
  }
  if (m.MissionScore >= kSourceCount && m.ScriptTimer != 0 && now - m.ScriptTimer >= 1000) Win(g);
  if (m.ScriptStep < m.MissionScore) DropFirstStationLine(g, kSourceChatterBand);
  m.ScriptStep = m.MissionScore;
}

void Mission10Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const PlayerState& p = g.player;
  if (m.MissionScore < 0) {
    Say(g,
        "Stop! Abort the mission and return here! You will suffer the consequences!"
        "|Stop! Ukončete misi a vraťte se! Za tohle ponesete následky!",
        2);
    Lose(g);
  }
  if (p.PlayerLanded && !m.ScriptFlag && m.MissionScore < kAllAboard && InPickupBox(p)) {
    m.ScriptFlag = true;
    Say(g, "Hey, guys, they have sent a copter for us!|Hej, chlapi, poslali nám vrtulník!", 2);
    CallScouts(g);
  }
  if (p.PlayerLanded && m.ScriptFlag && m.MissionScore < kAllAboard) BoardScouts(g);
  if (m.MissionScore >= kAllAboard && m.ScriptFlag) {
    MarkObjectiveDone(g, 1);
    Say(g, "Well done, captain Viror. Get them here now.|Perfektní, Ravav. Ted je přivezte sem.", 2);
    m.ScriptFlag = false;
  }
  if (m.MissionScore >= kAllAboard && !m.ScriptFlag && p.PlayerLanded && p.LandedOnId == kHomePad) {
    if (m.MissionScore % 10 == 1 && m.MissionTime < 55000) GrantAward(g, 9);
    Say(g,
        "All material will be transported tomorrow. You have done a good work."
        "|Všechen materiál bude převezen zítra. Odvedl jste dobrou práci.",
        2);
    Win(g);
  }
}

}  // namespace orbane
