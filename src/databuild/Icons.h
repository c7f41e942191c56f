#pragma once
// The desktop icon: a square cut from the title picture, in the sizes desktops ask for, laid out
// as an icon theme (icons/hicolor/NxN/apps/orbane.png) for installation.
#include <filesystem>
#include <vector>

#include "databuild/Canvas.h"

namespace orbane {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at size x size pixels.
Canvas DrawIcon(int size);
void BuildIcons(const std::filesystem::path& out);

}  // namespace orbane
