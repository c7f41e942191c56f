#pragma once
// A text file's lines from its bytes and back, as ReadTextLines and WriteTextLines read and write
// them (Files.h): the loaders that take lines take them from memory as well as from disk.
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Lines end at LF, a CR before it is dropped; the bytes are kept as they are.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// Every line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace orbane
