#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Cp1250.h"

namespace orbane {

int ScaleJoystickAxis(int raw, int deadZone) {
  raw = std::clamp(raw, -32768, 32767);
  deadZone = std::clamp(deadZone, 0, 1000);
  if (deadZone == 1000) return 0;
  // The raw range is one step longer below zero; scale each side on its own so both stops reach 1000.
  const double magnitude = raw < 0 ? -raw / 32768.0 * 1000.0 : raw / 32767.0 * 1000.0;
  if (magnitude <= deadZone) return 0;
  const double stretched = (magnitude - deadZone) * 1000.0 / (1000.0 - deadZone);
  const int value = std::min(1000, static_cast<int>(std::lround(stretched)));
  return raw < 0 ? -value : value;
}

int KeyPressChar(int scanCode) {
  switch (scanCode) {
    case key::kBackspace:
      return 8;
    case key::kEnter:
    case key::kNumpadEnter:
      return 13;
    default:
      return 0;
  }
}

std::string TypedCharsFromUtf8(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else {
      ++i;  // stray continuation or invalid lead byte
      continue;
    }
    if (i + length > utf8.size()) break;
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        valid = false;
        length = k;  // resume at the byte that broke the sequence
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    if (!valid) continue;
    static constexpr uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[length]) continue;  // overlong forms hide characters; treat them as garbage
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    const int byte = UnicodeToCp1250(cp);
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace orbane
