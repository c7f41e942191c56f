#pragma once
// Every file the game and the launcher save goes through here. The bytes go to a temporary file
// beside the final one, reach the disk, and only then replace the old file by a rename, which the
// directory is then made to keep. A crash or a kill at any instant leaves either the complete old
// file or the complete new one; a write that fails (disk full, read-only directory) leaves the old
// file as it was.
#include <filesystem>
#include <string_view>

namespace orbane {

// Throws GameError "cannot save <file>: <reason>" on failure, after removing the temporary file.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace orbane
