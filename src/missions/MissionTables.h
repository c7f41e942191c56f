#pragma once
// What every mission shares: which mission grants which award, the radio talk files, and the
// entity templates that rules spawn from. The titles are in MissionTitles.h.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "entities/Records.h"
#include "missions/Electric.h"

namespace orbane {

// The highest award number the mission rules grant.
constexpr int kRuleAwardCount = 23;
// Entry k is the mission whose rules grant award k (1..23); entry 0 is 0.
extern const std::array<int, kRuleAwardCount + 1> kAwardMission;
// The talk file names ("MISSIONS\Mission" + name + ".tlk") that mission m loads, in the order it
// loads them; mission 11 borrows mission 8's file.
std::vector<std::string_view> TalkFileNames(int mission);

// A soldier (graphic 32) or civilian (31): everything but the position, heading, Id, target, side
// and route, which each spawn gives.
TVehicle PersonTemplate(uint8_t graphic);
// The enemy's small helicopter that several missions send in.
TVehicle AlienHelicopterTemplate();
// Our own helicopter that comes to help: it follows the player (route (-2, -2)) as Id 55555; the
// escort of the power-cut mission is built on it.
TVehicle FriendlyHelicopterTemplate();

// The power cut's own units: the tank that rolls in once the station is dark (every one asks for
// Id 3, so the second and third get the next free Ids), and the escort helicopter that covers them,
// the friendly helicopter with its own belt, height and round.
TVehicle TankTemplate();
TVehicle EscortHelicopterTemplate();

// What a live wire does to the controls, one entry drawn at random per disturbance. In the power
// cut every draw jams something; the volcano's generators as often free a stuck turn as jam one.
extern const std::array<Disturbance, 10> kPowerCutDisturbances;
extern const std::array<Disturbance, 24> kVolcanoDisturbances;
// The mech party's rhythm (MechPatterns): one pattern per loudspeaker e(4999 + v), v = 1..7, entry
// v - 1, beat by beat ("1" a beat, "0" a rest), with the position of the next beat (1 = the first).
// The positions belong to the program run, not to a mission: a party flown again picks up the beat
// where it was left.
struct MechPattern {
  uint8_t Position = 1;
  std::string_view Beats;
};
extern std::array<MechPattern, 7> MechPatterns;

// The raids that keep coming back: draw 0..6 picks the craft (alien helicopter, attack jet, jet
// drone, scout, prototype gunship, fantasy craft with missiles, utility helicopter). Each follows
// the helicopter (route (-2, -2), TargetId -1); the position, heading and altitude are the spawn's.
constexpr int kRaiderDraws = 7;
TVehicle RaiderTemplate(int draw);

// The kamikaze dragonfly of mission 30 (picture 84, wings 17): it follows the helicopter at its
// height; the spawn adds the random parts of its speeds and its fuse, and its altitude.
TVehicle DragonflyTemplate();

// The landing on the beaches (mission 26): what a dropper that has come ashore lets out. Every unit
// walks with its guns empty until the rules release it off the beach. Position, heading, Id and
// route come with each spawn.
TVehicle DropperDoorTemplate();
// An invisible wall of the beached dropper, so that what walks out goes out through the bow.
TVehicle BlockerTemplate();
TVehicle WalkerTemplate();
TVehicle RocketWalkerTemplate();
TVehicle HeavyMechTemplate();
TVehicle RocketMechTemplate();

// The pictures (body, rotor) of what mission m's rules spawn or turn their entities into, for the
// mission start to load with the entity files: read in the middle of a battle they cost a frame.
std::vector<std::pair<int, int>> RuleSpawnPictures(int mission);

}  // namespace orbane
