/*
 * Maps mission numbers to the functions that build their plans, and supplies the opening steps
 * that plans begin with. The table is searched in order, and each lookup calls the maker, so every
 * caller gets a plan of its own.
 */
#include "pilot/MissionPlans.h"

#include <iterator>

namespace orbane::pilot {
namespace {

struct Entry {
  int mission;
  Plan (*make)();
};

// One row per mission, listed in order, so MissionsWithPlans returns the numbers rising. A mission
// with no row here gets no plan, even if its function exists.
constexpr Entry kPlans[] = {
    {1, Mission1Plan}, {2, Mission2Plan}, {3, Mission3Plan}, {4, Mission4Plan}, {5, Mission5Plan}, {6, Mission6Plan},
    {7, Mission7Plan}, {8, Mission8Plan}, {9, Mission9Plan}, {10, Mission10Plan}, {11, Mission11Plan}, {12, Mission12Plan},
    {13, Mission13Plan}, {14, Mission14Plan}, {15, Mission15Plan}, {16, Mission16Plan}, {17, Mission17Plan}, {18, Mission18Plan},
    {19, Mission19Plan}, {20, Mission20Plan}, {21, Mission21Plan}, {22, Mission22Plan}, {23, Mission23Plan}, {24, Mission24Plan},
    {25, Mission25Plan}, {26, Mission26Plan}, {27, Mission27Plan}, {28, Mission28Plan}, {29, Mission29Plan}, {30, Mission30Plan},
    {31, Mission31Plan}, {32, Mission32Plan}, {33, Mission33Plan}, {34, Mission34Plan}, {35, Mission35Plan}, {36, Mission36Plan},
};

}  // namespace

std::optional<Plan> PlanFor(int mission) {
  for (const Entry& e : kPlans)
    if (e.mission == mission) return e.make();
  return std::nullopt;
}

std::vector<int> MissionsWithPlans() {
  std::vector<int> missions;
  for (const Entry& e : kPlans) missions.push_back(e.mission);
  return missions;
}

std::vector<Step> Opening(uint64_t waitFrames) {
  return {{"wait for the opening talk", Idle(), Frames(waitFrames)}, {"take the pause off", Unpause(), Unpaused(), 200}};
}

Plan Then(std::vector<Step> opening, std::initializer_list<Step> rest) {
  // The rest is appended after the opening, so the opening steps always run first.
  opening.insert(opening.end(), rest.begin(), rest.end());
  return opening;
}

}  // namespace orbane::pilot
