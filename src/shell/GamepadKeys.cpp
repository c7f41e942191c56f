/*
 * Maps gamepad buttons to the keys they also press, by game state: menus with a capture open get
 * none, then Start and Back, then mission bindings.
 */
#include "shell/GamepadKeys.h"

#include "shell/Game.h"
#include "shell/Menus.h"

namespace orbane {

GamepadActionKeys GamepadKeysFor(const Game& g) {
  GamepadActionKeys keys{};
  // An empty map leaves every button only itself, so a binding or name field can take it.
  if (g.shell.GameState == kStateMenus && (KeyCaptureOpen(g) || NameEntryOpen(g))) return keys;
  keys[pad::kStart] = key::kPause;
  keys[pad::kBack] = key::kEscape;
  if (g.shell.GameState != kStateMission) return keys;
  const KeyBindings& k = g.controls;
  keys[pad::kY] = k.KeyRadioToggle;
  keys[pad::kLeftShoulder] = k.KeyBandDown;
  keys[pad::kRightShoulder] = k.KeyBandUp;
  keys[pad::kDpadRight] = k.KeyRadarZoom;
  keys[pad::kDpadLeft] = k.KeyRadarUnzoom;
  return keys;
}

}  // namespace orbane
