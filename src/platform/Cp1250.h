#pragma once
// The game keeps every text as Windows-1250 bytes, which is also what its fonts index.
// Sources and the outside world (terminal, JSON, typed text) are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace orbane {

// The Unicode code point of a Windows-1250 byte (0 for the five unassigned bytes).
uint32_t Cp1250ToUnicode(uint8_t byte);
// The Windows-1250 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1250(uint32_t codePoint);

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters without a Windows-1250 form become '?'. Malformed UTF-8 bytes become '?' too.
std::string Utf8ToCp1250(std::string_view utf8);

}  // namespace orbane
