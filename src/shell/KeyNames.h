#pragma once
// The names the controls page shows for a bound key.
#include <string>

namespace orbane {

// The name of a PC scan code ("UP", "F11", "7 (num)"); the empty text for a code without one.
std::string KeyName(int scanCode);

}  // namespace orbane
