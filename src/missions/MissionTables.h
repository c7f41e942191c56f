#pragma once
// What every mission shares: which mission grants which award, the radio talk files, and the
// entity templates that rules spawn from. The titles are in MissionTitles.h.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "entities/Records.h"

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
