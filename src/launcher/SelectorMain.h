#pragma once
#include <filesystem>
#include <string>

#include "launcher/Launcher.h"

namespace orbane {

// The JSON the headless mode prints: the window, the buttons and, when `click` > 0, the launch that
// clicking that button would make (nothing is started).
std::string HeadlessReport(const std::filesystem::path& launcherDir, int click, const LaunchSearch& search = {});

// selector [--root DIR] [--headless [--click N]] [--screenshot FILE.png] [--screenshot-about FILE.png]
// [--startup-only] (opens the window with its music, shows the first picture and ends: for timing)
int RunSelectorMain(int argc, char** argv);

}  // namespace orbane
