#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Input.h"

namespace orbane {
namespace {

TEST(ScaleJoystickAxis, Table) {
  const struct {
    int raw, deadZone, expected;
  } cases[] = {
      {0, 0, 0},        {32767, 0, 1000},   {-32768, 0, -1000}, {16384, 0, 500},     {-16384, 0, -500},
      {-1, 0, 0},       {33, 0, 1},         {32767, 50, 1000},  {-32768, 50, -1000}, {1638, 50, 0},
      {-1638, 50, 0},   {1700, 50, 2},      {16384, 50, 474},   {-16384, 50, -474},  {163, 5, 0},
      {3277, 5, 95},    {-32768, 5, -1000}, {40000, 50, 1000},  {-40000, 0, -1000},  // out of range raw values are held
                                                                                     // at the stops
      {20000, 1000, 0}, {20000, -7, 610},  // a zone of the whole travel, a negative zone
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleJoystickAxis(c.raw, c.deadZone), c.expected) << c.raw << " dead zone " << c.deadZone;
}

// No jump at the edge of the dead zone and no step backwards anywhere along the travel.
TEST(ScaleJoystickAxis, MonotonicWithoutJumps) {
  for (const int deadZone : {kJoyDeadZoneX, kJoyDeadZoneY, kJoyDeadZoneZ}) {
    int previous = ScaleJoystickAxis(-32768, deadZone);
    for (int raw = -32767; raw <= 32767; ++raw) {
      const int value = ScaleJoystickAxis(raw, deadZone);
      ASSERT_GE(value, previous) << raw;
      ASSERT_LE(value - previous, 2) << raw;
      ASSERT_LE(std::abs(value + ScaleJoystickAxis(-raw, deadZone)), 1) << raw;  // both sides alike
      previous = value;
    }
  }
}

TEST(KeyPressChar, ControlKeys) {
  EXPECT_EQ(KeyPressChar(key::kBackspace), 8);
  EXPECT_EQ(KeyPressChar(key::kEnter), 13);
  EXPECT_EQ(KeyPressChar(key::kNumpadEnter), 13);
  EXPECT_EQ(KeyPressChar(key::kEscape), 0);
  EXPECT_EQ(KeyPressChar(0x1E), 0);
}

TEST(TypedCharsFromUtf8, KeepsWhatTheCodePageHoldsAndDropsTheRest) {
  const struct {
    std::string utf8, expected;
  } cases[] = {
      {"Ahoj 1,-.", "Ahoj 1,-."},
      {"ščř", "\x9A\xE8\xF8"},
      {"€", "\x80"},
      {"a日b", "ab"},                  // no place in the code page
      {"a\tb\x7F", "ab"},              // control characters
      {std::string("a\xC3", 2), "a"},  // cut short
      {"\xC3(x", "(x"},                // broken sequence resumes at the breaking byte
      {"\xC1\x81z", "z"},              // overlong form of 'A'
      {"\x80\xBF?", "?"},              // stray continuation bytes
  };
  for (const auto& c : cases) EXPECT_EQ(TypedCharsFromUtf8(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace orbane
