// Three old comrades shouting for their drinks over the town, and the rontahs herded to their
// feeding ground.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"

namespace orbane {

namespace {

// Mission 28: each comrade shouts on his own timer, kept in his emitter fields (he has no smoke).
struct Drinker {
  int32_t id;
  std::string_view shout;
};
constexpr int32_t kMilk = 100000, kTea = 200000, kChocolate = 300000;
constexpr Drinker kDrinkers[] = {
    {kMilk, "Milk!|Mlíko!"},
    {kTea, "Tea!|Čaj!"},
    {kChocolate, "Hot chocolate with lemon!|Horká čokoláda s citrónem!"},
};
constexpr uint32_t kLemonForgotten = 18001;  // mission time from which the lemon is no longer asked for
constexpr int8_t kHushedMark = 2;            // the chocolate drinker's Score once he has been told off
constexpr uint32_t kFirstAnswer = 1000;      // ms before the pilot's first answer

int64_t Since(const Game& g, int32_t tick) { return static_cast<int64_t>(g.shell.FrameTick) - tick; }

// Mission 29: the rontahs and their feeding ground in the valley.
constexpr uint8_t kRontah = 60;
constexpr float kFedSpeed = 0.35f;
constexpr float kFeedingSpeed = 0.6f;  // a rontah this slow has settled to feed
constexpr int32_t kEnoughFed = 11;
constexpr int32_t kGrazingPatch = 100;  // a fed rontah keeps to this much round where it settled
constexpr float kGroundLeft = 6704, kGroundTop = 5152, kGroundRight = 7168, kGroundBottom = 5456;

bool OnFeedingGround(const SVehicle& e) {
  return kGroundLeft < e.X && e.X < kGroundRight && kGroundTop < e.Y && e.Y < kGroundBottom;
}

int32_t Round(float v) { return static_cast<int32_t>(std::lrint(v)); }

void Feed(Game& g, SVehicle& e) {
  Say(g, "It's feeding!|Už se pase!", 1);
  e.Flags |= entity_flag::kRadarBright;
  e.CruiseSpeed = e.TurnSpeed = kFedSpeed;
  const int32_t x = Round(e.X), y = Round(e.Y);
  e.WanderArea = {x - kGrazingPatch, y - kGrazingPatch, x + kGrazingPatch, y + kGrazingPatch};
  e.DestX = x;
  e.DestY = y;
}

}  // namespace

void Mission28Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t now = g.shell.FrameTick;
  if (!m.ScriptFlag) {
    m.ScriptFlag = true;
    m.ScriptTimer = now;
    for (const Drinker& d : kDrinkers)
      if (SVehicle* e = FindEntity(g.world, d.id)) e->LastEmitTick = static_cast<int32_t>(now);
    m.ScriptStep = kFirstAnswer;
  }
  for (const Drinker& d : kDrinkers) {
    SVehicle* e = FindEntity(g.world, d.id);
    if (e == nullptr || Since(g, e->LastEmitTick) <= e->EmitterPeriod) continue;
    e->LastEmitTick = static_cast<int32_t>(now);
    e->EmitterPeriod = static_cast<uint16_t>(2000 + g.random.Next(3000));
    const bool lemonGone = d.id == kChocolate && m.MissionTime >= kLemonForgotten;
    Say(g, lemonGone ? "Hot chocolate!|Horká čokoláda!" : d.shout, 3);
  }
  SVehicle* chocolate = FindEntity(g.world, kChocolate);
  if (m.MissionTime >= kLemonForgotten && chocolate != nullptr &&
      (FindEntity(g.world, kMilk) != nullptr || FindEntity(g.world, kTea) != nullptr) && chocolate->Score != kHushedMark) {
    chocolate->Score = kHushedMark;
    Say(g,
        "Oh, Jesus! Shut up! Everyone knows chocolate with lemon is disgusting!|Šmarjá neřvi tolik! Každej ví, že "
        "čokoláda s citrónem je hnusná!",
        3);
  }
  if (static_cast<int64_t>(now) - m.ScriptTimer > m.ScriptStep) {
    m.ScriptTimer = now;
    m.ScriptStep = 2000 + g.random.Next(3000);
    Say(g, "Becherovka!", 1);
  }
  bool anyLeft = false;
  for (const Drinker& d : kDrinkers) anyLeft = anyLeft || FindEntity(g.world, d.id) != nullptr;
  if (!anyLeft) {
    Say(g, "Becherovka! I hope I convinced you!|Becherovka! Doufám, že jsem vás přesvědčil!", 1);
    Win(g);
  }
}

// Only rontahs that have settled to feed are counted, and any rontah that reaches the feeding ground
// settles there. Whether a rontah is shying from something (its avoidance blocked) plays no part:
// counting those would let a pilot who hovers low among eleven of them win without one of them
// fed, and a rontah that shies from its fed herd-mates would never settle. A dead rontah left lying
// there does not feed.
void Mission29Rules(Game& g) {
  int32_t fed = 0;
  for (SVehicle* e : g.world.entityList) {
    if (e->Graphic != kRontah || (e->Flags & entity_flag::kWreck) != 0) continue;
    if (e->CruiseSpeed <= kFeedingSpeed) {
      ++fed;
    } else if (OnFeedingGround(*e)) {
      Feed(g, *e);
    }
  }
  if (g.mission.MissionScore < 0) {
    Say(g, "Are you mad!? You've ended!|Zešílel jste!? Tady jste skončil!", 2);
    Lose(g);
  }
  if (fed >= kEnoughFed) {
    Say(g, "Good job, Viror! You've fed 'em almost all - that seems enough.|Dobrá práce, Ravav! Už se skoro všichni pasou - "
           "tohle nám stačí.",
        2);
    Win(g);
  }
}

}  // namespace orbane
