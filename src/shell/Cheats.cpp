/*
 * Collects keys typed while a mission is paused and matches them against a phrase table.
 * TypeCheatCharacter builds up the shell's typed text and passes it to SubmitCheat on Enter.
 * SubmitCheat normalizes the text and runs every table entry that lists it. The game answers with
 * mockery, with a lecture for a code from another game, or with a rebuke for an unknown phrase.
 * Most effects change the player, world, weather or camera at once. The swelling cheat only sets
 * GrowScale, which CheatFrameStep then grows each frame until it hits its cap or ends the mission.
 */
#include "shell/Cheats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio/MusicVolume.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "platform/Cp1250.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/TerrainDraw.h"

namespace orbane {

namespace pf = player_flag;

namespace {

constexpr int kCheatMusicStyle = 4;
// GrowScale starts at 256 and is multiplied by 1.05 each unpaused frame, capped here. It passes
// kGrowFatal after about 100 frames, because 256 × 1.05^100 ≈ 33900.
constexpr float kGrowLimit = 65535.0f;
constexpr float kGrowFatal = 32768.0f;

// Bilingual texts are "English|Czech"; PickText chooses the half for the current language before
// the message is logged.
void Say(Game& g, std::string_view bilingual, uint8_t kind, bool beep = true) {
  AddMessage(g, PickText(bilingual, g.settings.Language), kind, beep);
}

std::string CurrentPilotName(const Game& g) {
  const PilotsState& p = g.pilots;
  // An out-of-range pilot index gives an empty name, so the named answer then begins with the
  // middle text itself.
  if (p.Current < 0 || static_cast<size_t>(p.Current) >= p.PilotLines.size()) return {};
  return PilotName(p.PilotLines[static_cast<size_t>(p.Current)]);
}

// One of six answers; the first names the pilot.
void Mock(Game& g, std::string_view namedMiddle, const std::array<const char*, 5>& others) {
  // A result of 0 builds the named answer; any other result r picks others[r - 1].
  const int r = g.random.Next(6);
  if (r == 0)
    AddMessage(g, CurrentPilotName(g) + PickText(namedMiddle, g.settings.Language) + " CHEATER !", 3, true);
  else
    Say(g, others[static_cast<size_t>(r - 1)], 3);
}

void CheatAccepted(Game& g) {
  Mock(g, " is a| je",
       {"Guards! Guards! CHEATER!|Stráže! Stráže! CHEATER!",
        "Thank goodness that those cheats are so easy to remember...|Ještě že jsou ty cheaty tak snadno "
        "zapamatovatelné...",
        "Oh no, another cheater!|Ale ne, další cheater!",
        "Well, if you think it will help...|No, když myslíš, že to pomůže...",
        "I thought you were playing fair...|Myslel jsem, že budeš hrát fér..."});
}

void CheatRefused(Game& g) {
  Mock(g, " is no| je mizernej",
       {"If you want to cheat, you have to remember the cheats...|Pokud chceš používat cheaty, musíš si je taky "
        "pamatovat...",
        "Mistake, mistake...|Chyba, chyba...", "Unable to cheat, huh?|To už ani nezvládneš cheatovat?",
        "Most of the cheats are very simple...|Většina těch cheatů je velice jednoduchá...",
        "You'll have to try harder...|Musíš se víc snažit..."});
}

// The top speed the mission start gives.
float NormalMaxSpeed(const Game& g) {
  // Missions below 17 and mission 28 start at 14.05, the rest at 14.0. HOT ROTOR and SNAIL PACE
  // use this to put the speed back on their second use.
  const uint8_t m = g.mission.MissionNumber;
  return (m < 17 || m == 28) ? 14.05f : 14.0f;
}

// --- Entities the cheats bring along.

TVehicle EnemyHelicopter(Game& g) {
  TVehicle v;
  v.Graphic = 121;
  v.RotorGraphic = 19;
  v.Class = 4;
  v.HitsToDestroy = 5;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  v.BodyHeight = 36;
  v.Flags = entity_flag::kCrew;
  // The spawn point is offset from 4000 by spans of 6400 and 5600, the same box that WanderArea
  // sets below.
  v.X = static_cast<float>(4000 + g.random.Next(6400));
  v.Y = static_cast<float>(4000 + g.random.Next(5600));
  v.MaxHitPoints = v.HitPoints = 400;
  v.Weapon = MachineGun(1470, shot_flag::kRadarHidden);
  v.TargetId = kPlayerId;
  v.NearRange = 1000;
  v.Altitude = 500;
  v.BoxTop = 62;
  v.BoxBottom = 35;
  v.BoxLeft = v.BoxRight = 32;
  v.LandingKind = 4;
  v.CollisionPoints = {{0, 0}};
  v.CruiseSpeed = v.TurnSpeed = 12;
  v.Agility = 0.4f;
  v.TurretRate = 1;
  v.WanderArea = {4000, 4000, 10400, 9600};
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  v.DebrisCount = 20;
  v.DebrisKind = 1;
  v.DebrisSpread = 40;
  v.Side = 2;
  v.AttackSide = 1;
  v.SightRange2 = SquareSaturated(1500);
  v.AvoidRange2 = SquareSaturated(150);
  v.Score = 1;
  v.MuzzleOffset = 15;
  v.EngineSound = 5;
  v.Scale = 2;
  v.AvoidMode = 3;
  return v;
}

// A person a little right of the helicopter's ground point.
TVehicle PersonBesidePlayer(const Game& g, uint8_t graphic, uint8_t movementClass) {
  const PlayerState& p = g.player;
  TVehicle v;
  v.Graphic = graphic;
  v.Class = movementClass;
  v.HitsToDestroy = 1;
  v.FrameCount = 8;
  v.WreckFrameCount = 1;
  v.BodyHeight = 10;
  // The person stands on the rounded helicopter position moved by the shadow offset, which is its
  // ground point, then 60 units further along X.
  v.X = std::round(p.PlayerX) + p.ShadowOffset + 60;
  v.Y = std::round(p.PlayerY) + p.ShadowOffset;
  v.MaxHitPoints = v.HitPoints = 10;
  v.BoxTop = v.BoxBottom = 5;
  v.BoxLeft = v.BoxRight = 6;
  v.LandingKind = 3;
  v.CollisionPoints = {{0, 0}};
  v.DebrisCount = 0;
  v.DebrisKind = 1;
  v.LeavesWreck = 1;
  v.Scale = 3;
  return v;
}

// A walker that tags along behind the helicopter.
TVehicle Follower(const Game& g) {
  TVehicle v = PersonBesidePlayer(g, 32, 11);
  v.TargetId = kPlayerId;
  v.NearRange = 10000;
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  v.CruiseSpeed = v.TurnSpeed = 1.2f;
  v.Agility = 4;
  v.Flags = entity_flag::kWalking;
  v.AvoidMode = 2;
  v.AvoidRange2 = SquareSaturated(30);
  return v;
}

// Someone chopping wood beside the helicopter, heard through the axe's engine slot.
TVehicle WoodChopper(const Game& g) {
  TVehicle v = PersonBesidePlayer(g, 31, 0);
  v.Agility = 8;  // animation period
  v.Checkpoints = {{kRouteStop, kRouteStop}};
  v.EngineSound = 17;
  return v;
}

// --- The effects, in table order.

void ForEachEntity(Game& g, const std::function<void(SVehicle&)>& f) {
  // Runs once over the entities in the list when the cheat is typed; entities added later are not
  // affected.
  for (SVehicle* e : g.world.entityList) f(*e);
}

void SetBothAmmo(PlayerState& p, int32_t ammo) {
  p.PrimaryWeapon.Ammo = ammo;
  p.SecondaryWeapon.Ammo = ammo;
}

void SilenceEffects(Game& g) { SetEffectsVolume(g.audio, 10); }

// One entry may carry several phrases, and any of them triggers the same effect.
struct Cheat {
  std::vector<const char*> phrases;
  // Returns false when the phrase does not count this time.
  std::function<bool(Game&)> apply;
};

// Wraps an effect that cannot decline, so its phrase always counts as recognised.
template <typename F>
std::function<bool(Game&)> Always(F f) {
  return [f](Game& g) {
    f(g);
    return true;
  };
}

const std::vector<Cheat>& CheatTable() {
  // Built once on first use. SubmitCheat walks every entry in this order, so a phrase listed in
  // two entries would apply both.
  static const std::vector<Cheat> table = {
      {{"TIME IS HONEY"}, Always([](Game& g) { g.player.SpecialKind = 4; })},
      {{"SHINY NEW WINGS"}, Always([](Game& g) { SelectPlayerHelicopter(g, 255); })},
      {{"EVERYBODY HATES ME"}, Always([](Game& g) {
         ForEachEntity(g, [](SVehicle& e) {
           e.TargetId = kPlayerId;
           e.NearRange = 10000;
           e.Checkpoints = {{kRouteFollow, kRouteStop}};
           e.CheckpointIndex = 0;
         });
       })},
      {{"BRING A FRIEND"}, Always([](Game& g) { AddEntity(g.world, EnemyHelicopter(g)); })},
      {{"DARK STRANGER"}, Always([](Game& g) {
         AddEntity(g.world, EnemyHelicopter(g));
         g.weather.WeatherFlags |= 2;
         g.weather.Darkness = 30;
       })},
      {{"LONG WAY HOME"}, Always([](Game& g) { g.player.Odometer = 1; })},
      {{"FUNNY LETTERS"}, Always([](Game& g) {
         g.fonts.NoNameActive = !g.fonts.NoNameActive;
         LoadGameFonts(g.fonts, g.paths(), g.surface());
       })},
      {{"NO BRAKES"}, Always([](Game& g) {
         g.player.PlayerFlags |= pf::kForcedForward;
         g.player.PlayerFlags &= ~pf::kForcedBackward;
       })},
      {{"HOT ROTOR"}, Always([](Game& g) { g.player.MaxSpeed = g.player.MaxSpeed >= 15 ? NormalMaxSpeed(g) : 60.0f; })},
      {{"SNAIL PACE"}, Always([](Game& g) { g.player.MaxSpeed = g.player.MaxSpeed > 13 ? 1.0f : NormalMaxSpeed(g); })},
      {{"PUFFED UP", "GROWING PAINS", "BIGGER IS BETTER"},
       [](Game& g) {
         // The swelling can start only once per mission. While GrowScale is running it returns
         // false, so the phrase is not recognised and may draw the refusal instead.
         if (std::lrint(g.cheats.GrowScale) != 0) return false;
         g.cheats.GrowScale = 256;
         return true;
       }},
      {{"BULLET HOSE", "HAIL OF LEAD"}, Always([](Game& g) {
         WeaponRecord& w = g.player.PrimaryWeapon;
         w.Ammo = -1;
         w.Damage = 300;
         w.ReloadTime = 25;
         w.ShotFlags = shot_flag::kSeeker | shot_flag::kHoming;
       })},
      {{"RUST BUCKET"}, Always([](Game& g) {
         PlayerState& p = g.player;
         SetBothAmmo(p, 0);
         p.SpecialCount = 0;
         p.Fuel = 75000;
         p.PlayerFlags |= pf::kFuelLeak | pf::kSpecialDisabled;
         // This leaves the helicopter one hit and one hit point from destruction.
         p.Hits = static_cast<uint8_t>(p.HitsToDestroy - 1);
         p.HitPoints = 1;
       })},
      {{"HUSH NOW"}, Always([](Game& g) {
         SilenceEffects(g);
         // Music volume is touched only when a music system exists.
         if (g.music.system) g.music.system->SetVolumeBar(kMusicBarMax);
       })},
      {{"WALKIES", "LITTLE BUDDY"}, Always([](Game& g) { AddEntity(g.world, Follower(g)); })},
      {{"DANCE PARTY"}, Always([](Game& g) {
         SilenceEffects(g);
         SelectMusicStyle(g, kCheatMusicStyle);
       })},
      {{"STOP THE CLOCK"}, Always([](Game& g) { g.cheats.MissionClockFrozen = !g.cheats.MissionClockFrozen; })},
      {{"WIND IT BACK"}, Always([](Game& g) { g.cheats.MissionClockBackwards = !g.cheats.MissionClockBackwards; })},
      {{"TIMBER"}, Always([](Game& g) { AddEntity(g.world, WoodChopper(g)); })},
      {{"FIRE AND SMOKE", "SMOKING HOT", "UP IN FLAMES", "LEAKY TANK"},
       Always([](Game& g) { g.player.PlayerFlags ^= pf::kBurning | pf::kFuelLeak; })},
      {{"EMPTY POCKETS", "PEACE ON EARTH", "NO MORE GUNS"}, Always([](Game& g) {
         SetBothAmmo(g.player, 0);
         ForEachEntity(g, [](SVehicle& e) { e.Weapon.Ammo = 0; });
       })},
      {{"FREEZE FRAME", "STAND STILL"}, Always([](Game& g) {
         g.cheats.FrozenWorld = 1;
         ForEachEntity(g, [](SVehicle& e) {
           // Zeroing speeds, agility and animation frames stops every current entity. FrozenWorld
           // covers shots fired afterwards.
           e.CruiseSpeed = e.TurnSpeed = e.Agility = e.ScriptValue = 0;
           e.FrameCount = e.WreckFrameCount = 1;
           e.Weapon.ShotSpeed = 0;
           e.Weapon.HomingTurn = 0;
         });
       })},
      {{"TRIGGER HAPPY", "ITCHY FINGERS"},
       Always([](Game& g) { g.player.PlayerFlags ^= pf::kForcedPrimary | pf::kForcedSecondary; })},
      {{"LIGHTS OUT", "GOOD NIGHT"}, Always([](Game& g) {
         g.weather.WeatherFlags |= 2;
         g.weather.Darkness = 26;
       })},
      {{"GOOD MORNING", "RISE AND SHINE", "HELLO SUNSHINE"}, Always([](Game& g) {
         g.weather.WeatherFlags |= 2;
         g.weather.Darkness = 0;
       })},
      {{"IRON SKIN", "BULLETPROOF", "UNBREAKABLE"},
       Always([](Game& g) { g.player.Invulnerable = !g.player.Invulnerable; })},
      {{"FREE EYE", "LOOK AROUND"}, Always([](Game& g) {
         CameraState& c = g.camera;
         c.CameraLookOn = !c.CameraLookOn;
         c.CameraLookX = c.CameraLookY = 0;
       })},
      {{"SWISS CHEESE"}, Always([](Game& g) { g.camera.TerrainGapsCheat = !g.camera.TerrainGapsCheat; })},
      {{"NOW YOU SEE ME"}, Always([](Game& g) { g.camera.BlinkCheat = !g.camera.BlinkCheat; })},
      {{"EASY VICTORY", "JUST LET ME WIN"}, Always([](Game& g) {
         g.mission.MissionOutcome = 1;
         // The win is stamped with the current frame tick, as the swelling cheat does for its
         // loss.
         g.mission.OutcomeTick = g.shell.FrameTick;
       })},
      {{"SWEET DREAMS"}, Always([](Game& g) {
         PlayerState& p = g.player;
         p.Invulnerable = false;
         p.PlayerFlags |= pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kOutOfFuel | pf::kPrimaryDisabled |
                          pf::kSecondaryDisabled | pf::kSpecialDisabled;
         Say(g, "ZZZ...|CHRRR...", 1, false);
       })},
      {{"BOTTOMLESS", "ENDLESS SUPPLY"}, Always([](Game& g) {
         PlayerState& p = g.player;
         SetBothAmmo(p, -1);
         // Specials are refilled only when the helicopter's header copy gives it any at all.
         if (p.HeaderCopy.SpecialCount != 0) p.SpecialCount = 255;
       })},
      {{"HEAVY HITTER", "BIG STICK"}, Always([](Game& g) {
         WeaponRecord& a = g.player.PrimaryWeapon;
         WeaponRecord& b = g.player.SecondaryWeapon;
         // The primary weapon alone decides the direction, and both weapons get the same delta.
         // For example, 300 becomes 20300, and a second use brings it back to 300.
         const int delta = a.Damage < 20000 ? 20000 : -20000;
         a.Damage = static_cast<uint16_t>(a.Damage + delta);
         b.Damage = static_cast<uint16_t>(b.Damage + delta);
       })},
  };
  return table;
}

// Codes of a famous game of another kind; typing them earns a lecture rather than a cheat.
bool ForeignCode(const std::string& text) {
  // Codes that take arguments appear in kPrefixes and match by prefix; the rest must match whole.
  static constexpr const char* kCodes[] = {"IDDQD", "IDKFA", "IDFA", "IDCLIP", "IDSPISPOPD", "IDCHOPPERS", "IDDT"};
  static constexpr const char* kPrefixes[] = {"IDBEHOLD", "IDCLEV", "IDMUS"};
  for (const char* c : kCodes)
    if (text == c) return true;
  for (const char* p : kPrefixes)
    if (text.starts_with(p)) return true;
  return false;
}

// Plain ASCII ranges only. Windows-1250 accented letters are accepted through kCzech instead.
bool AsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AsciiDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Capitals and no blanks around: the phrases are plain ASCII, so only its letters need raising.
std::string Normalized(std::string_view text) {
  std::string s(text);
  // Only ASCII letters are raised. Inner spaces stay as typed, so doubled spaces never match a
  // phrase.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const size_t first = s.find_first_not_of(' ');
  // Text of nothing but spaces becomes empty, which matches no phrase.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool AcceptedCharacter(uint8_t c) {
  // Converted to Windows-1250 once, so each typed byte can be looked up directly.
  static const std::string kCzech = Utf8ToCp1250("áéěíóúůýÁÉĚÍÓÚŮÝžščřďťňŽŠČŘĎŤŇ");
  return AsciiLetter(c) || AsciiDigit(c) || c == ' ' || c == '!' || c == '\'' || c == ',' || c == '-' || c == '.' ||
         kCzech.find(static_cast<char>(c)) != std::string::npos;
}

}  // namespace

void TypeCheatCharacter(Game& g, uint8_t c) {
  ShellState& s = g.shell;
  // Typing is ignored unless a mission is running and paused.
  if (s.GameState != kStateMission || !s.Paused) return;
  if (c == 8 || c == 13) {
    // Backspace or Enter on empty text does nothing, not even a click.
    if (s.TypedText.empty()) return;
    PlaySound(g.audio, "Klik1");
    if (c == 8) {
      s.TypedText.pop_back();
    } else {
      // The text is copied and cleared before submitting, so the field is empty whatever the
      // phrase does.
      const std::string text = s.TypedText;
      s.TypedText.clear();
      SubmitCheat(g, text);
    }
    return;
  }
  if (!AcceptedCharacter(c)) return;
  s.TypedText += static_cast<char>(c);
  PlaySound(g.audio, "Klik1");
}

bool SubmitCheat(Game& g, std::string_view typed) {
  const std::string text = Normalized(typed);
  bool recognised = false;
  for (const Cheat& cheat : CheatTable()) {
    // There is no break after a match. Every entry naming the text is tried, and each one that
    // applies adds its own mocking line.
    if (std::find(cheat.phrases.begin(), cheat.phrases.end(), text) == cheat.phrases.end()) continue;
    if (!cheat.apply(g)) continue;
    recognised = true;
    CheatAccepted(g);
  }
  if (ForeignCode(text)) {
    recognised = true;
    Say(g,
        "WHO DO YOU THINK I AM?! Some stupid Doom game?! My cheats are much more... sophisticated...|KDO SI MYSLÍŠ, "
        "ŽE JSEM?! Nějaká přiblblá Doomovina?! Moje cheaty jsou daleko... rafinovanější...",
        3);
  }
  // Unknown text of three characters or fewer is dropped without comment.
  if (!recognised && text.size() > 3) CheatRefused(g);
  return recognised;
}

void CheatFrameStep(Game& g) {
  CheatState& c = g.cheats;
  // Zero means the swelling cheat has not been used this mission.
  if (c.GrowScale <= 0) return;
  // The draw scale is refreshed even while paused; only the growth waits for the game to resume.
  g.player.PlayerDrawScale = static_cast<int>(std::lrint(c.GrowScale));
  if (g.shell.Paused) return;
  c.GrowScale = std::min(c.GrowScale * 1.05f, kGrowLimit);
  // The loss is set only while the mission is still undecided, so an earlier win or loss stands.
  if (c.GrowScale > kGrowFatal && g.mission.MissionOutcome == 0) {
    g.mission.MissionOutcome = 2;
    g.mission.OutcomeTick = g.shell.FrameTick;
  }
}

}  // namespace orbane
