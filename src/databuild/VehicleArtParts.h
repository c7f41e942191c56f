#pragma once
// Shared pieces of the vehicle art: lit parts, symmetric outlines, damage, wrecks and shadows.
// Everything is seen from above with the light from the top left, nose towards -Y.
#include <cstdint>
#include <functional>
#include <vector>

#include "databuild/Canvas.h"
#include "databuild/VehicleArt.h"

namespace orbane::vart {

constexpr float kPi = 3.14159265358979f;

// Draws one part in flat colours into its own layer, rounds it with a bevel lit from the top left
// (radius = how soft the rounding is, 0 = flat) and lays it over dst.
void Part(Canvas& dst, const std::function<void(Canvas&)>& draw, float radius = 2.0f, float strength = 0.6f);
// Brightens the edges of a layer that face the light and darkens the others, from its alpha.
void Bevel(Canvas& layer, float radius, float strength);

// A symmetric outline from its right half, given from the front (top) to the back; the left half
// is mirrored about x = cx.
std::vector<Vec2> Mirror(const std::vector<Vec2>& rightHalf, float cx);
// A rectangle turned by deg about its centre.
std::vector<Vec2> Box(float cx, float cy, float w, float h, float deg = 0);
std::vector<Vec2> Rotate(std::vector<Vec2> pts, float cx, float cy, float deg);

// A rounded rectangle or a capsule, as a signed distance shape filled with paint.
void RoundRect(Canvas& c, float x0, float y0, float x1, float y1, float r, const Rgba& colour);
void Capsule(Canvas& c, float x0, float y0, float x1, float y1, float r, const Rgba& colour);

// Paint with a soft highlight towards the top left of a circle of radius r around (cx, cy).
Paint Lit(Rgba base, float cx, float cy, float r, float contrast = 0.5f);
// Glass: dark tint with a bright streak.
Paint Glass(float cx, float cy, float r);

// Small deterministic random numbers for placing damage and details.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  uint32_t Next();
  float Uniform(float lo, float hi);
};

// Wears a picture down to damage level t (0 = intact, 1 = about to be destroyed): scorch, bullet
// holes, soot streaks and, from about half way, bites out of the outline.
void Damage(Canvas& c, float t, uint32_t seed);
// A burnt-out wreck of an intact picture; frames flicker with embers and small flames.
Canvas Wreck(const Canvas& intact, int frame, int frames, uint32_t seed);
// A dead body or flattened creature: dark, with a pool under it.
Canvas Corpse(const Canvas& intact, uint32_t seed);
// Darkening mask of a body: white at strength where the body is opaque. soften blurs it, grow
// widens it (a contact shadow around things standing on the ground).
Canvas ShadowOf(const Canvas& body, float strength, float soften = 1.0f, float grow = 0.0f);
// A soft dark halo painted into a ground vehicle's own picture (they draw no shadow).
void GroundShadow(Canvas& c, float strength = 0.35f, float radius = 2.5f);

// How a rotor picture is drawn by the game, for the previews.
enum class RotorLook { Turret, Spinning, Wings };

// One body picture with its drawing: draw(frame) gives the intact pattern of that frame.
struct BodyArt {
  VehicleArtInfo info;
  const char* category;  // preview sheet
  std::function<Canvas(int frame)> draw;
  bool flatShadow = false;  // a contact shadow around something standing on the ground
};
struct RotorArt {
  RotorArtInfo info;
  RotorLook look;
  int frames = 1;  // patterns = frames × damage rows
  std::function<Canvas(int frame)> draw;
};

// The categories, each in its own file.
void AddAircraft(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors);
void AddGroundVehicles(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors);
void AddStructures(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors);

}  // namespace orbane::vart
