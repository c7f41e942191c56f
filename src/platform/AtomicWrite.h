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

// The same without waiting for the disk, for files that can be made again (the built data tree): a
// reader still sees the whole old file or the whole new one, but a power cut may lose the new one.
// Throws GameError "cannot write <file>: <reason>".
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace orbane
