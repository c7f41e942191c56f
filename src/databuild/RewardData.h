#pragma once
// What the rewards of won missions need in the data tree: the scrambled bonus tracks, the hidden
// picture of Earth, the folders the game unpacks and exports into, and the first encyclopedia pages.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orbane {

// The bonus tracks as shipped: (game path "DATA\Bonus\<name>.ecr", scrambled bytes), one for every
// mission with a bonus, in mission order.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BonusTrackFiles();

// The picture of Earth in 2731 as a JPEG: a blue world over a field of stars.
std::vector<uint8_t> RenderEarthPicture();

// Writes the bonus tracks, DATA\EData\_Earth2731.jpg, the empty Bonus folder and HTML with the
// pages of a new installation. Needs the encyclopedia sources written first (BuildTextData).
void BuildRewardData(const std::filesystem::path& out);

}  // namespace orbane
