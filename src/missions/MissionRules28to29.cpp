// Three old comrades shouting for their drinks over the town, and the rontahs herded to their
// feeding ground.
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

}  // namespace orbane
