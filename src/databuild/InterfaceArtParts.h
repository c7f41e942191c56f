#pragma once
// Shared pieces of the interface art: shape helpers and the conventions of the blend modes.
#include <vector>

#include "databuild/Canvas.h"

namespace orbane::art {

// Darkening pictures (shadows, holes, smoke, the searchlight and iris masks): the brightness is how
// much the scene below is darkened; black leaves it alone. Grey on an opaque black canvas; the
// result has alpha = brightness and RGB 0 wherever nothing is darkened.
AgfPixels MaskToAgf(const Canvas& mask);
std::vector<Canvas> MasksOf(const std::vector<Canvas>& patterns);  // each through the same rule
// Additive pictures (fire): colour over black; alpha follows the brightest channel.
Canvas AdditiveFromBlack(const Canvas& c);
// One-bit alpha: coverage at or above one half becomes opaque, the rest clear.
void HardenAlpha(Canvas& c);

std::vector<Vec2> Star(float cx, float cy, float rOuter, float rInner, int points, float turnDeg = 0);
std::vector<Vec2> RegularPolygon(float cx, float cy, float r, int sides, float turnDeg = 0);
std::vector<Vec2> Translate(std::vector<Vec2> pts, float dx, float dy);

// Vertical gradient through colour stops at fractions 0..1 of the given span.
struct Stop {
  float at;
  Rgba colour;
};
Rgba Gradient(const std::vector<Stop>& stops, float t);

// Metal paint with a highlight towards the upper left.
Paint MetalPaint(Rgba base, float cx, float cy, float r);

// The title pictures and the menu background (InterfaceArtTitle.cpp).
Canvas DrawTitlePicture();  // "Bramble1"
Canvas DrawLogo();  // "bOrbane1"
Canvas DrawMenuBackground();  // "Back1"

}  // namespace orbane::art
