#pragma once
// The vehicle pictures: helicopters, planes, ground vehicles, trains, boats, walkers, people,
// creatures and buildings, all drawn in code and written to GRAPHICS\Objects1.vtd (and further
// numbered files only when one would grow too large).
#include <filesystem>
#include <string>
#include <vector>

#include "databuild/InterfaceArt.h"

namespace orbane {

// What a graphics number holds. Mission entity files pick numbers from this table, so the layout
// (damage rows × animation frames) must agree with the entity's HitsToDestroy and FrameCount.
struct VehicleArtInfo {
  int number = 0;           // "Vehicle<n>"
  const char* what = "";    // a short description for whoever writes the entity files
  const char* classHint = "";  // the movement class the picture was drawn for
  int width = 0, height = 0;  // one pattern, natural size in pixels
  int frames = 1;           // animation frames per damage row (FrameCount)
  int damageRows = 1;       // damage states (HitsToDestroy)
  bool shadow = false;      // "VehicleShadow<n>" shipped, same layout as the body
  int wreckFrames = 0;      // "Trosky<n>" patterns; 0 = no wreck picture
  int rotor = 0;            // the rotor or turret number drawn for it, 0 = none
};

struct RotorArtInfo {
  int number = 0;  // "Rotor<m>"
  const char* what = "";
  int width = 0, height = 0;
  int patterns = 1;  // one per damage state, or frames × damage for animated wings
  bool shadow = false;  // "RotorShadow<m>" shipped
};

const std::vector<VehicleArtInfo>& VehicleArtTable();
const std::vector<RotorArtInfo>& RotorArtTable();

// Every picture of the table, each tagged with the database file it goes into.
std::vector<NamedPicture> BuildVehiclePictures();
// Writes GRAPHICS\Objects1.vtd (and Objects2.vtd... when needed) under out. content is where
// editable parameters would live; the art itself is all in code.
void BuildVehicleArt(const std::filesystem::path& content, const std::filesystem::path& out);
// Contact sheets per category on a terrain-like ground, shadows and rotors composited as the game
// draws them, plus one PNG per picture.
void WriteVehicleArtPreviews(const std::filesystem::path& dir);

}  // namespace orbane
