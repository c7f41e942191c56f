#pragma once
// Every mission's plan for the test pilot. Each group of missions has its own file
// (MissionPlans1to6.cpp, MissionPlans7to8.cpp, ...) with one function per mission; a new plan is
// declared here and gets its row in the table in MissionPlans.cpp.
#include <optional>
#include <vector>

#include "pilot/Pilot.h"

namespace orbane::pilot {

// A fresh plan (its behaviours keep their own state while flown) for the mission, or none.
std::optional<Plan> PlanFor(int mission);
// The missions that have a plan, in order.
std::vector<int> MissionsWithPlans();

// The steps every mission that starts paused begins with: wait while the opening talk runs, then
// take the pause off.
std::vector<Step> Opening(uint64_t waitFrames = 300);
// The opening steps followed by the rest of a plan.
Plan Then(std::vector<Step> opening, std::initializer_list<Step> rest);

Plan Mission1Plan();
Plan Mission2Plan();
Plan Mission3Plan();
Plan Mission4Plan();
Plan Mission5Plan();
Plan Mission6Plan();
Plan Mission7Plan();
Plan Mission8Plan();
Plan Mission9Plan();
Plan Mission10Plan();
Plan Mission11Plan();
Plan Mission12Plan();
Plan Mission13Plan();
Plan Mission14Plan();
Plan Mission15Plan();
Plan Mission16Plan();
Plan Mission17Plan();
Plan Mission18Plan();
Plan Mission19Plan();
Plan Mission20Plan();
Plan Mission21Plan();
Plan Mission22Plan();
Plan Mission23Plan();
Plan Mission24Plan();
Plan Mission26Plan();
Plan Mission32Plan();
Plan Mission34Plan();
Plan Mission35Plan();
Plan Mission25Plan();
Plan Mission36Plan();
Plan Mission27Plan();
Plan Mission30Plan();
Plan Mission28Plan();
Plan Mission29Plan();
Plan Mission31Plan();
Plan Mission33Plan();

}  // namespace orbane::pilot
