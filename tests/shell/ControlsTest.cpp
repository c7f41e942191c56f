#include "pilot/BuildPaths.h"
#include "shell/Controls.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "databuild/PlayerFiles.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/KeyNames.h"
#include "shell/TestGame.h"

namespace orbane {

namespace {
const std::vector<std::string> kFile = {"12", "205", "203", "200", "208", "30", "44", "29", "57",
                                        "78", "74", "51", "52", "50",  "42",  "2",  "7"};
}  // namespace

TEST(Controls, ReadsEveryLineIntoItsBindingAndWritesItBack) {
  testing::TempDir dir;
  dir.WriteLines("DATA\\Controls.dat", kFile);
  const auto file = dir.path() / "DATA" / "Controls.dat";
  const ControlsFile c = ReadControls(file);
  EXPECT_EQ(c.HighestMission, 12);
  EXPECT_EQ(c.keys.KeyTailLeft, 205);
  EXPECT_EQ(c.keys.KeyTailRight, 203);
  EXPECT_EQ(c.keys.KeyForward, 200);
  EXPECT_EQ(c.keys.KeyBackward, 208);
  EXPECT_EQ(c.keys.KeyClimb, 30);
  EXPECT_EQ(c.keys.KeyDive, 44);
  EXPECT_EQ(c.keys.KeyFirePrimary, 29);
  EXPECT_EQ(c.keys.KeySpecial, 57);
  EXPECT_EQ(c.keys.KeyRadarZoom, 78);
  EXPECT_EQ(c.keys.KeyRadarUnzoom, 74);
  EXPECT_EQ(c.keys.KeyBandDown, 51);     // line 12, beside "Radio on / off"
  EXPECT_EQ(c.keys.KeyBandUp, 52);       // line 13, beside "Next band"
  EXPECT_EQ(c.keys.KeyRadioToggle, 50);  // line 14, beside "Previous band"
  EXPECT_EQ(c.keys.KeyFireSecondary, 42);
  EXPECT_EQ(c.keys.JoystickEnabled, 1);  // "2" switches it on ...
  EXPECT_EQ(c.keys.InertiaSetting, 7);

  SaveControls(file, c.keys, c.HighestMission);
  std::vector<std::string> expected = kFile;
  expected[15] = "1";  // ... and is written back as "1"
  EXPECT_EQ(ReadTextLines(file), expected);
}

TEST(Controls, JoystickLineAndInertiaRange) {
  testing::TempDir dir;
  const auto file = dir.path() / "DATA" / "Controls.dat";
  struct Case {
    const char* joystick;
    const char* inertia;
    uint8_t enabled;
    int32_t setting;
  };
  // Only "0" is off; the joystick line is never taken as a number. An inertia below 1 would give
  // the flight model a square root of a negative number.
  for (const Case& t : {Case{"0", "1", 0, 1}, Case{"1", "10", 1, 10}, Case{"yes", "0", 1, 1},
                        Case{"", "-5", 1, 1}, Case{"00", "99", 1, 10}}) {
    std::vector<std::string> lines = kFile;
    lines[15] = t.joystick;
    lines[16] = t.inertia;
    dir.WriteLines("DATA\\Controls.dat", lines);
    const ControlsFile c = ReadControls(file);
    EXPECT_EQ(c.keys.JoystickEnabled, t.enabled) << t.joystick;
    EXPECT_EQ(c.keys.InertiaSetting, t.setting) << t.inertia;
  }
  // The highest mission keeps within a byte: 300 is everything reached, not mission 44.
  for (const auto& [text, highest] : {std::pair{"300", 255}, std::pair{"-2", 0}, std::pair{"37", 37}}) {
    std::vector<std::string> lines = kFile;
    lines[0] = text;
    dir.WriteLines("DATA\\Controls.dat", lines);
    EXPECT_EQ(ReadControls(file).HighestMission, highest) << text;
  }
}

TEST(Controls, BrokenFilesNameTheFileAndLine) {
  testing::TempDir dir;
  const auto file = dir.path() / "DATA" / "Controls.dat";
  EXPECT_THROW(ReadControls(file), GameError);  // missing
  struct Case {
    int line;  // 1-based line made bad, 0: the file cut short
    const char* text;
    const char* message;
  };
  for (const Case& t : {Case{1, "x", "line 1"}, Case{7, "", "line 7"}, Case{15, "4.5", "line 15"},
                        Case{17, "ten", "line 17"}, Case{0, "", "line 17: missing"},
                        // The low byte of 256 would bind nothing; of 286 the A key.
                        Case{5, "256", "line 5: 256 is not a key"}, Case{12, "-1", "line 12: -1 is not a key"},
                        Case{9, "286", "line 9: 286 is not a key"}}) {
    std::vector<std::string> lines = kFile;
    if (t.line == 0) {
      lines.pop_back();
    } else {
      lines[static_cast<size_t>(t.line - 1)] = t.text;
    }
    dir.WriteLines("DATA\\Controls.dat", lines);
    try {
      ReadControls(file);
      ADD_FAILURE() << "no error for line " << t.line;
    } catch (const GameError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Controls.dat"), std::string::npos) << what;
      EXPECT_NE(what.find(t.message), std::string::npos) << what;
    }
  }
}

TEST(Controls, ShippedDefaultsFlyWithoutClashingWithFixedKeys) {
  testing::TempDir dir;
  BuildPlayerFiles(ORBANE_CONTENT_DIR, dir.path());
  const ControlsFile c = ReadControls(dir.path() / "DATA" / "Controls.dat");
  EXPECT_EQ(c.HighestMission, 1);
  EXPECT_EQ(c.keys.JoystickEnabled, 1);  // on: a gamepad flies out of the box
  EXPECT_FALSE(JoystickSteers(c.keys, false));  // and without one the keys steer
  EXPECT_EQ(KeyName(c.keys.KeyForward), "UP");
  EXPECT_EQ(KeyName(c.keys.KeyBackward), "DOWN");
  EXPECT_EQ(KeyName(c.keys.KeyTailLeft), "RIGHT");  // the tail swings left, the nose right
  EXPECT_EQ(KeyName(c.keys.KeyTailRight), "LEFT");
  // Escape, Pause, the camera keypad and the lights, night vision and radar mode letters L, N, R
  // do their own thing; a binding on them would do two things at once. Every action has its own key.
  const std::set<int> fixed = {1, 197, 71, 72, 73, 75, 76, 77, 79, 80, 81, 38, 49, 19};
  std::set<int> used;
  for (const KeyBindingItem& item : kKeyBindingItems) {
    const int code = c.keys.*item.key;
    EXPECT_FALSE(fixed.count(code)) << item.caption << " on " << code;
    EXPECT_FALSE(KeyName(code).empty()) << item.caption;
    EXPECT_TRUE(used.insert(code).second) << item.caption << " shares " << KeyName(code);
  }
}

TEST(Controls, KeyCaptureEscapeCancelsOtherKeysBind) {
  struct Case {
    std::vector<int> down;
    KeyCaptureResult result;
    uint8_t binding;  // starts at 30
  };
  for (const Case& t : {Case{{}, KeyCaptureResult::kWaiting, 30}, Case{{1}, KeyCaptureResult::kCancelled, 30},
                        Case{{1, 200}, KeyCaptureResult::kCancelled, 30},  // Escape held: not changed
                        Case{{200}, KeyCaptureResult::kBound, 200},
                        Case{{197}, KeyCaptureResult::kBound, 197},  // Pause binds like any key
                        Case{{255, 44}, KeyCaptureResult::kBound, 44}}) {
    std::array<bool, 256> keys{};
    for (int k : t.down) keys[static_cast<size_t>(k)] = true;
    uint8_t binding = 30;
    const KeyCapture got = CaptureKey(keys, binding);
    EXPECT_EQ(got.result, t.result) << t.down.size();
    EXPECT_EQ(binding, t.binding);
    if (got.result == KeyCaptureResult::kBound) {
      EXPECT_EQ(got.code, t.binding);
    }
  }
  EXPECT_FALSE(CanBindKey(0));
  EXPECT_FALSE(CanBindKey(1));
  EXPECT_TRUE(CanBindKey(2));
  EXPECT_TRUE(CanBindKey(255));
  EXPECT_FALSE(CanBindKey(256));
}

TEST(Controls, KeyNames) {
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& t : {Case{2, "1"},         Case{11, "0"},          Case{13, "="},           Case{14, "BACKSPACE"},
                        Case{16, "Q"},        Case{27, "]"},          Case{28, "ENTER"},       Case{30, "A"},
                        Case{40, "'"},        Case{41, "`"},          Case{43, "\\"},          Case{44, "Z"},
                        Case{53, "?"},        Case{55, "* (num)"},    Case{58, "Caps Lock"},   Case{59, "F1"},
                        Case{68, "F10"},      Case{71, "7 (num)"},    Case{74, "- (num)"},     Case{78, "+ (num)"},
                        Case{83, ". (num)"},  Case{87, "F11"},        Case{88, "F12"},         Case{156, "ENTER(num)"},
                        Case{157, "R CONTROL"}, Case{181, "/ (num)"}, Case{183, "Print Screen"}, Case{197, "PAUSE"},
                        Case{200, "UP"},      Case{203, "LEFT"},      Case{205, "RIGHT"},      Case{208, "DOWN"},
                        Case{221, "MENU"},    Case{0, ""},            Case{1, ""},             Case{84, ""},
                        Case{86, ""},         Case{89, ""},           Case{198, ""},           Case{255, ""},
                        Case{-1, ""},         Case{256, ""}}) {
    EXPECT_EQ(KeyName(t.code), t.name) << t.code;
  }
}

}  // namespace orbane
