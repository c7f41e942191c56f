#pragma once
// The files a fresh installation starts its pilots and key bindings from.
#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

// DATA\Controls.dat with the default bindings, no joystick, inertia 4 and mission 1 reached.
std::vector<std::string> DefaultControlsLines();
// DATA\Pilots.dat (from content/data/Pilots.txt: one starting pilot) and DATA\Controls.dat.
void BuildPlayerFiles(const std::filesystem::path& content, const std::filesystem::path& out);

}  // namespace orbane
