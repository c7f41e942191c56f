#pragma once
// A game with no files behind it, drawing into a recorder at 800 x 600, with monospaced stand-in
// fonts (main font 8 px per glyph, "jX" 16 high; Digits 10 px per glyph, "jX" 18 high) and square
// radar and damage pictures that measure but draw nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "shell/Game.h"

namespace orbane::testing {

inline void FakeFont(BitmapFont& font, int advance, int height) {
  font.first = 32;
  font.advance.assign(224, advance);
  font.height.assign(224, height - 2);
  font.height['j' - 32] = height;
}

struct HudGame {
  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface{backend};
  VirtualClock clock{100000};
  std::unique_ptr<Game> game;

  HudGame() {
    surface.Initialize(800, 600, 32);
    surface.SetRecorder(&recorder);
    Platform p;
    p.surface = &surface;
    p.clock = &clock;
    p.headless = true;
    game = std::make_unique<Game>(std::move(p));
    game->shell.FrameTick = clock.Tick();
    FakeFont(game->fonts.PowerFont1, 8, 16);
    FakeFont(game->fonts.Digits, 10, 18);
    for (Image* im : {&game->gfx.ui.radar1, &game->gfx.ui.radar2, &game->gfx.ui.radarRim1, &game->gfx.ui.radarRim2}) {
      im->patternWidth = 204;
      im->patternHeight = 204;
    }
    game->gfx.ui.lives.patternWidth = 40;
    game->gfx.ui.lives.patternHeight = 40;
  }

  Game& g() { return *game; }

  std::vector<DrawCall> Calls(DrawOp op) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : recorder.calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  // The texts drawn in a colour (a shadowed text also appears once in its shadow colour).
  std::vector<DrawCall> Texts(Color color) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : Calls(DrawOp::kDrawText))
      if (c.color == color) out.push_back(c);
    return out;
  }
  // The text as drawn in place: the last of its draws, after its shadow.
  const DrawCall* FindText(const std::string& text) const {
    const DrawCall* found = nullptr;
    for (const DrawCall& c : recorder.calls)
      if (c.op == DrawOp::kDrawText && c.text == text) found = &c;
    return found;
  }
};

}  // namespace orbane::testing
