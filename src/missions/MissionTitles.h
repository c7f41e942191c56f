#pragma once
// The campaign's mission titles as the mission list shows them.
#include <array>
#include <string_view>

namespace orbane {

constexpr int kCampaignMissions = 36;

// Entry k - 1 is the bilingual title of mission k, written in UTF-8 (PickText gives the half shown).
extern const std::array<std::string_view, kCampaignMissions> MissionTitles;

// The title of mission k (1-based); the empty text outside 1..36.
std::string_view MissionTitle(int mission);

}  // namespace orbane
