/*
 * Tests the radio: which station files each mission tunes into which band, the toggle and band
 * keys with their repeat period and conditions, static on empty bands, the timing of in-order and
 * random stations, the HUD display, and dropping station lines. RadioGame builds a headless Game
 * on a virtual clock and a headless sound device, and the tests read that device's event log. Each
 * station file is written with the two lines "name one|name jedna" and "name two|name dva", so a
 * band's content tells which file it came from. Every helper moves shell.FrameTick forward before
 * calling RadioKeys or RadioFrame, so the time between calls is what the radio's delays are
 * measured against.
 */
#include "audio/Radio.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/SoundDevice.h"
#include "shell/Game.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {

// Every station file the stations table names; each line says which file it came from.
const char* const kStations[] = {"rb1", "rst", "rbc", "rw1",  "rw2",  "rw3",  "rw4",  "rw5",  "rw6",
                                 "rw7", "rw8", "rw9", "rw10", "rw11", "rw12", "rw13", "rw14", "rw15",
                                 "rw16", "rtb", "rsn", "rsa", "rks",  "rbl",  "raz",  "rr2",  "re1",
                                 "re2", "re3", "rzq", "rrk", "rhl",  "rsp",  "rzr",  "rsu",  "rzi"};

// Members are built in declaration order, and surface takes backend, so backend must come first.
struct RadioGame {
  testing::TempDir dir;
  NullBackend backend;
  DrawSurface surface{backend};
  VirtualClock clock{100000};
  SoundDevice sound{SoundBackend::Headless};
  std::unique_ptr<Game> game;

  // Without the station files the DATA directory starts empty, and a test then writes only the
  // files it wants.
  explicit RadioGame(bool writeStations = true) {
    if (writeStations)
      for (const char* name : kStations)
        dir.WriteLines(std::string("DATA\\") + name + ".erd", {std::string(name) + " one|" + name + " jedna",
                                                               std::string(name) + " two|" + name + " dva"});
    surface.Initialize(800, 600, 32);
    // The radio's key sound and its static are defined under ids 43 and 44 so that their events
    // reach the log.
    sound.Define(43, "Radio", false, 1);
    sound.Define(44, "Sum", true, 1);
    Platform p;
    p.surface = &surface;
    p.clock = &clock;
    p.sound = &sound;
    p.paths = GamePaths(dir.path());
    p.headless = true;
    game = std::make_unique<Game>(std::move(p));
    // The game's audio is pointed at the same logged device, and the frame time starts from the
    // virtual clock.
    game->audio.device = &sound;
    game->shell.FrameTick = clock.Tick();
  }
  Game& g() { return *game; }

  void Load(int mission) {
    g().mission.MissionNumber = static_cast<uint8_t>(mission);
    LoadRadioStations(g());
  }
  // One frame with these keys down, `ms` after the last.
  void Keys(std::initializer_list<uint8_t> down, uint32_t ms = 300) {
    g().shell.FrameTick += ms;
    // All keys are cleared before and after the call, so a key pressed in one helper call is never
    // still down in the next.
    g().shell.Input.keys.fill(false);
    for (uint8_t k : down) g().shell.Input.keys[k] = true;
    RadioKeys(g());
    g().shell.Input.keys.fill(false);
  }
  void Toggle(uint32_t ms = 300) { Keys({g().controls.KeyRadioToggle}, ms); }
  void Up(uint32_t ms = 300) { Keys({g().controls.KeyBandUp}, ms); }
  void Down(uint32_t ms = 300) { Keys({g().controls.KeyBandDown}, ms); }
  void Frame(uint32_t ms) {
    g().shell.FrameTick += ms;
    RadioFrame(g());
  }
  // The times static was started, at the volume it must have.
  int StaticStarts() const {
    int n = 0;
    const auto& log = sound.Log();
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].kind == SoundEventKind::Play && log[i].name == "Sum") {
        // Each start of static must come right after a volume event setting kStaticVolume.
        EXPECT_TRUE(i > 0 && log[i - 1].kind == SoundEventKind::Volume && log[i - 1].value == kStaticVolume);
        ++n;
      }
    return n;
  }
  const std::deque<std::string>& Log() { return g().text.MessageLog; }
};

TEST(Radio, EachMissionTunesItsStations) {
  struct Station {
    int band;
    const char* file;
    int32_t mode;
  };
  struct Case {
    int mission;
    std::vector<Station> stations;
  };
  constexpr int32_t R = kStationRandom, O = kStationInOrder;
  // Each case lists band, file and mode for every band the mission must tune. Missions 0, 8, 28
  // and 36 tune only the one station on band 5.
  const Case cases[] = {
      {0, {{5, "rb1", R}}},
      {1, {{5, "rb1", R}, {0, "rw1", O}}},
      {5, {{5, "rb1", R}, {0, "rw3", O}}},
      {7, {{5, "rb1", R}, {6, "rtb", O}}},
      {8, {{5, "rb1", R}}},
      {9, {{14, "rst", R}, {5, "rbc", R}, {0, "rsn", R}, {2, "rsa", O}}},
      {14, {{14, "rst", R}, {5, "rbc", R}, {0, "rw5", O}, {4, "re1", O}, {7, "rzq", O}}},
      {17, {{14, "rst", R}, {5, "rbc", R}}},
      {19, {{14, "rst", R}, {5, "rbc", R}, {0, "rw10", O}, {1, "rsp", R}, {11, "rzr", O}}},
      {26, {{14, "rst", R}, {5, "rbc", R}, {0, "rw16", O}}},
      {27, {{5, "rbc", R}}},
      {28, {{5, "rb1", R}}},
      {36, {{5, "rbc", R}}},
  };
  RadioGame r;
  for (const Case& c : cases) {
    r.Load(c.mission);
    std::set<int> tuned;
    for (const Station& s : c.stations) {
      const RadioBand& band = r.g().radio.bands[static_cast<size_t>(s.band)];
      // Every station file has two lines, so a band tuned to it holds both.
      ASSERT_EQ(band.lines.size(), 2u) << "mission " << c.mission << " band " << s.band;
      EXPECT_EQ(band.lines.front(), std::string(s.file) + " one|" + s.file + " jedna") << "mission " << c.mission;
      EXPECT_EQ(band.mode, s.mode) << "mission " << c.mission << " band " << s.band;
      tuned.insert(s.band);
    }
    // Nothing is left over from the mission before.
    for (int b = 0; b < kBandCount; ++b) {
      if (!tuned.count(b)) {
        EXPECT_TRUE(r.g().radio.bands[static_cast<size_t>(b)].lines.empty()) << c.mission;
      }
    }
    // Every file is present, so nothing may be reported missing.
    EXPECT_TRUE(r.g().radio.missingStations.empty());
  }
}

// Only rb1 is written, with a single line. Mission 1 also needs rw1 for band 0, and its path is
// reported while band 0 stays empty. Switching on at band 0 then starts static once.
TEST(Radio, MissingStationFileLeavesItsBandToStatic) {
  RadioGame r(false);
  r.dir.WriteLines("DATA\\rb1.erd", {"Music|Hudba"});
  r.Load(1);  // rw1 is missing
  EXPECT_EQ(r.g().radio.missingStations, "DATA\\rw1.erd");
  EXPECT_EQ(r.g().radio.bands[5].lines.size(), 1u);
  EXPECT_TRUE(r.g().radio.bands[0].lines.empty());
  r.Toggle();
  EXPECT_EQ(r.StaticStarts(), 1);
}

// Mission 27 tunes band 5 only. Ten seconds on band 0 must bring static and no text.
TEST(Radio, SwitchingOnAnEmptyBandGivesStaticAndNoMessages) {
  RadioGame r;
  r.Load(27);  // band 0 is empty
  r.Toggle();
  ASSERT_TRUE(r.g().radio.RadioOn);
  EXPECT_EQ(r.StaticStarts(), 1);
  for (int i = 0; i < 100; ++i) r.Frame(100);
  EXPECT_TRUE(r.Log().empty());
  // Off again: the static stops and does not come back.
  r.sound.ClearLog();
  r.Toggle();
  EXPECT_FALSE(r.g().radio.RadioOn);
  EXPECT_EQ(r.StaticStarts(), 0);
  ASSERT_FALSE(r.sound.Log().empty());
  // The first sound event after switching off is stopping the static.
  EXPECT_EQ(r.sound.Log().front().kind, SoundEventKind::Stop);
  EXPECT_EQ(r.sound.Log().front().name, "Sum");
}

TEST(Radio, EveryKeyClicksAtTheScaledFrequency) {
  RadioGame r;
  r.Load(1);
  // At a TimeScale of 0.5, the click's frequency event carries 1500 and is followed at once by the
  // click itself.
  r.g().shell.TimeScale = 0.5f;
  r.Toggle();
  const auto& log = r.sound.Log();
  auto freq = std::find_if(log.begin(), log.end(), [](const SoundEvent& e) { return e.kind == SoundEventKind::Frequency; });
  ASSERT_NE(freq, log.end());
  EXPECT_EQ(freq->name, "Radio");
  EXPECT_EQ(freq->value, 1500);
  EXPECT_EQ((freq + 1)->kind, SoundEventKind::Play);
  EXPECT_EQ((freq + 1)->name, "Radio");
}

// While off, the band keys neither move the band nor make the click sound. Once on, down from 0
// wraps to 14 and up from 14 wraps to 0.
TEST(Radio, BandKeysWrapAndDoNothingWhileOff) {
  RadioGame r;
  r.Load(1);
  r.Down();
  r.Up();
  EXPECT_EQ(r.g().radio.Band, 0);
  EXPECT_TRUE(r.g().audio.PlayLog.empty());  // not even the click

  r.Toggle();
  r.Down();
  EXPECT_EQ(r.g().radio.Band, 14);
  r.Up();
  EXPECT_EQ(r.g().radio.Band, 0);
  for (int i = 0; i < 14; ++i) r.Up();
  EXPECT_EQ(r.g().radio.Band, 14);
  r.Up();
  EXPECT_EQ(r.g().radio.Band, 0);
}

TEST(Radio, KeysCountOnlyWhenTheRadioMayBeUsed) {
  struct Case {
    const char* what;
    int mission;
    bool paused;
    uint32_t flags;
    uint32_t sinceLastKey;
    bool taken;
  };
  // The key period is 200 ms: 201 ms after the last key counts and 200 does not. Player flag bit
  // 19 blocks the radio and bit 18 does not. Missions 8, 17 and 18 refuse the radio, and 19 allows
  // it.
  const Case cases[] = {
      {"plain", 1, false, 0, 201, true},
      {"too soon after the last key", 1, false, 0, 200, false},
      {"paused", 1, true, 0, 1000, false},
      {"instruments off", 1, false, 1u << 19, 1000, false},
      {"other flags", 1, false, 1u << 18, 1000, true},
      {"mission 8", 8, false, 0, 1000, false},
      {"mission 17", 17, false, 0, 1000, false},
      {"mission 18", 18, false, 0, 1000, false},
      {"mission 19", 19, false, 0, 1000, true},
  };
  for (const Case& c : cases) {
    RadioGame r;
    r.Load(c.mission);
    // The last key is stamped at the current frame, so the toggle comes exactly sinceLastKey
    // later.
    r.g().radio.RadioKeyTick = r.g().shell.FrameTick;
    r.g().shell.Paused = c.paused;
    r.g().player.PlayerFlags = c.flags;
    r.Toggle(c.sinceLastKey);
    EXPECT_EQ(r.g().radio.RadioOn, c.taken) << c.what;
  }
}

TEST(Radio, OneKeyPerRepeatPeriod) {
  RadioGame r;
  r.Load(1);
  r.Toggle();
  // Switched on in this frame: the band keys held with it wait for the next period.
  r.Keys({r.g().controls.KeyBandUp, r.g().controls.KeyBandDown}, 100);
  EXPECT_EQ(r.g().radio.Band, 0);
  // This is 201 ms after the toggle, so of the two keys held only one counts.
  r.Keys({r.g().controls.KeyBandUp, r.g().controls.KeyBandDown}, 101);
  EXPECT_EQ(r.g().radio.Band, 14);  // down is read first and stamps the time
}

TEST(Radio, InOrderStationReadsOnceThenFallsToStatic) {
  RadioGame r;
  r.Load(1);
  // With language 2, the text after the '|' is shown, inside "4-- ... --".
  r.g().settings.Language = 2;
  r.Toggle();
  EXPECT_EQ(r.StaticStarts(), 0);
  const uint32_t delay = r.g().radio.RadioDelay;
  // The first delay after switching on is one of 1500 to 5500 ms, in steps of 1000.
  EXPECT_TRUE(delay == 1500 || delay == 2500 || delay == 3500 || delay == 4500 || delay == 5500) << delay;
  // The delay is measured from this stamp, which is set to the present frame.
  r.g().radio.RadioLastTick = r.g().shell.FrameTick;
  r.Frame(delay);  // exactly the delay is not yet past it
  EXPECT_TRUE(r.Log().empty());
  r.Frame(1);
  ASSERT_EQ(r.Log().size(), 1u);
  EXPECT_EQ(r.Log().back(), "4-- rw1 jedna --");
  // After the first line, the delay to the next is 3400 ms.
  EXPECT_EQ(r.g().radio.RadioDelay, 3400u);
  r.Frame(3400);
  EXPECT_EQ(r.Log().size(), 1u);
  r.Frame(1);
  ASSERT_EQ(r.Log().size(), 2u);
  EXPECT_EQ(r.Log().back(), "4-- rw1 dva --");
  // The last line went: static at once, and nothing more, ever.
  EXPECT_EQ(r.StaticStarts(), 1);
  // An in-order band uses up its lines, and once they are gone it stays silent and does not start
  // static again.
  EXPECT_TRUE(r.g().radio.bands[0].lines.empty());
  for (int i = 0; i < 50; ++i) r.Frame(1000);
  EXPECT_EQ(r.Log().size(), 2u);
  EXPECT_EQ(r.StaticStarts(), 1);
}

TEST(Radio, RandomStationRepeatsAtItsOwnPace) {
  RadioGame r;
  r.Load(1);
  r.Toggle();
  // Five steps up from band 0 reach band 5 and pass the four empty bands between, each of which
  // starts static.
  r.Up();
  r.Up();
  r.Up();
  r.Up();
  r.Up();
  ASSERT_EQ(r.g().radio.Band, 5);
  EXPECT_EQ(r.StaticStarts(), 4);  // bands 1 to 4 were empty on the way
  r.sound.ClearLog();
  std::set<std::string> seen;
  std::set<uint32_t> delays;
  for (int i = 0; i < 40; ++i) {
    r.Frame(10000);
    // The log gains one line every 10 s frame until it reaches MessageLogCapacity(600), where it
    // stops growing.
    ASSERT_EQ(r.Log().size(), static_cast<size_t>(std::min(i + 1, MessageLogCapacity(600))));
    seen.insert(r.Log().back());
    delays.insert(r.g().radio.RadioDelay);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"4-- rb1 one --", "4-- rb1 two --"}));
  // Over 40 lines, a random station's delays cover 5500 to 9500 ms in steps of 1000.
  EXPECT_EQ(delays, (std::set<uint32_t>{5500, 6500, 7500, 8500, 9500}));
  EXPECT_EQ(r.g().radio.bands[5].lines.size(), 2u);  // nothing is used up
  EXPECT_EQ(r.StaticStarts(), 0);
}

TEST(Radio, AfterTuningTheNextLineCountsFromTheLastLineOnAnyBand) {
  // Seeds give both a delay shorter and one longer than the 3 s spent tuning.
  bool sooner = false, later = false;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RadioGame r;
    // Each run is seeded differently so that the drawn delays vary.
    r.g().random.Seed(seed);
    r.Load(14);  // band 4 and band 7 read in order
    r.Toggle();
    // The band is set directly, without a key, so that the first line comes from band 4's station.
    r.g().radio.Band = 4;
    r.Frame(10000);
    ASSERT_EQ(r.Log().size(), 1u);
    const uint32_t shown = r.g().shell.FrameTick;
    // Three steps at one-second intervals move from band 4 to band 7, 3 s after band 4's line was
    // shown.
    r.Up(1000);
    r.Up(1000);
    r.Up(1000);
    ASSERT_EQ(r.g().radio.Band, 7);
    const uint32_t delay = r.g().radio.RadioDelay;
    // A frame with no time added checks whether the next line is already due.
    RadioFrame(r.g());
    if (delay < 3000) {
      sooner = true;
      EXPECT_EQ(r.Log().size(), 2u);  // the line shown is older than the delay: the next comes at once
    } else {
      later = true;
      EXPECT_EQ(r.Log().size(), 1u);
      // The next line comes only after the delay has passed counting from band 4's line: not at
      // exactly shown + delay, but 1 ms later.
      r.g().shell.FrameTick = shown + delay;
      RadioFrame(r.g());
      EXPECT_EQ(r.Log().size(), 1u);
      r.g().shell.FrameTick = shown + delay + 1;
      RadioFrame(r.g());
      EXPECT_EQ(r.Log().size(), 2u);
    }
    EXPECT_EQ(r.Log().back(), "4-- rzq one --");
  }
  EXPECT_TRUE(sooner && later);
}

// There is no display while the radio is off. Once on and stepped down to band 14, it shows that
// band's name.
TEST(Radio, DisplayFollowsTheBandWhileOn) {
  RadioGame r;
  r.Load(1);
  EXPECT_EQ(RadioDisplay(r.g()), nullptr);
  r.Toggle();
  r.Down();
  const HudRadio* shown = RadioDisplay(r.g());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->on);
  EXPECT_EQ(shown->band, 14);
  EXPECT_EQ(shown->bandName, "121.6");
}

// Mission 9 puts rsn's two lines on band 0, and each drop removes the front one.
TEST(Radio, DroppingAStationLineSilencesItFromTheFront) {
  RadioGame r;
  r.Load(9);
  DropFirstStationLine(r.g(), 0);
  ASSERT_EQ(r.g().radio.bands[0].lines.size(), 1u);
  EXPECT_EQ(r.g().radio.bands[0].lines.front(), "rsn two|rsn dva");
  DropFirstStationLine(r.g(), 0);
  // Dropping from a band with no lines, and from band 15, which the band keys never reach, must
  // leave band 0 empty and not fail.
  DropFirstStationLine(r.g(), 0);  // nothing left: nothing happens
  DropFirstStationLine(r.g(), 15);
  EXPECT_TRUE(r.g().radio.bands[0].lines.empty());
}

}  // namespace
}  // namespace orbane
