// Gamepads: the mapping onto the game's joystick, the player's mappings file, and a virtual pad
// read through SdlInput as a real one would be.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "platform/Gamepad.h"
#include "platform/SdlInput.h"
#include "shell/KeyNames.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {

GamepadSnapshot Pad(std::initializer_list<std::pair<int, int>> axes, std::initializer_list<int> buttons = {}) {
  GamepadSnapshot p;
  for (const auto& [a, v] : axes) p.axes[a] = v;
  for (int b : buttons) p.buttons[b] = true;
  return p;
}

TEST(Gamepad, SticksAndTriggersBecomeTheJoysticksAxes) {
  using namespace pad;
  struct Case {
    const char* what;
    GamepadSnapshot pad;
    int x, y, z;
  };
  const Case cases[] = {
      {"at rest", Pad({}), 0, 0, 0},
      {"a resting stick a little off centre", Pad({{kLeftX, 6000}, {kLeftY, -7000}, {kRightY, 5000}}), 0, 0, 0},
      {"left stick right: turn", Pad({{kLeftX, 32767}}), 1000, 0, 0},
      {"left stick pulled back: climb", Pad({{kLeftY, 32767}}), 0, 1000, 0},
      {"left stick pushed: dive", Pad({{kLeftY, -32768}}), 0, -1000, 0},
      {"right trigger: forward", Pad({{kRightTrigger, 32767}}), 0, 0, -1000},
      {"left trigger: backward", Pad({{kLeftTrigger, 32767}}), 0, 0, 1000},
      {"right stick up: forward", Pad({{kRightY, -32768}}), 0, 0, -1000},
      {"both triggers cancel", Pad({{kLeftTrigger, 32767}, {kRightTrigger, 32767}}), 0, 0, 0},
      {"stick and trigger stop at the end", Pad({{kRightY, -32768}, {kRightTrigger, 32767}}), 0, 0, -1000},
  };
  for (const Case& c : cases) {
    InputState s;
    ApplyGamepad(c.pad, s);
    EXPECT_TRUE(s.joystickPresent) << c.what;
    EXPECT_EQ(s.joyX, c.x) << c.what;
    EXPECT_EQ(s.joyY, c.y) << c.what;
    EXPECT_EQ(s.joyZ, c.z) << c.what;
  }
  // Half way along, the climb threshold of the flight model (250) is passed.
  InputState half;
  ApplyGamepad(Pad({{kLeftY, 16384}}), half);
  EXPECT_GT(half.joyY, 250);
}

TEST(Gamepad, ButtonsFireSpecialAndRadarAndAreKeysOfTheirOwn) {
  using namespace pad;
  InputState s;
  ApplyGamepad(Pad({}, {kA, kX, kDpadUp, kLeftShoulder}), s);
  EXPECT_TRUE(s.joyButtons[0]);   // primary fire
  EXPECT_FALSE(s.joyButtons[1]);  // secondary (B) not held
  EXPECT_TRUE(s.joyButtons[2]);   // special
  EXPECT_TRUE(s.joyButtons[3]);   // radar mode
  EXPECT_TRUE(s.mouseButtons[0]);  // A clicks in the menus
  EXPECT_TRUE(s.keys[kGamepadKeyBase + kA]);
  EXPECT_TRUE(s.keys[kGamepadKeyBase + kLeftShoulder]);
  EXPECT_FALSE(s.keys[kGamepadKeyBase + kB]);
  // The controls page names them.
  EXPECT_EQ(KeyName(kGamepadKeyBase + kA), "A");
  EXPECT_EQ(KeyName(kGamepadKeyBase + kLeftShoulder), "Left shoulder");
  EXPECT_EQ(KeyName(kGamepadKeyBase + kDpadRight), "D-pad right");
  EXPECT_EQ(KeyName(kGamepadKeyBase + kGamepadButtonCount), "");
}

TEST(Gamepad, LeftStickMovesThePointerSmoothly) {
  StickPointer p;
  int dx = 0, dy = 0;
  // Full right for a second in 20 ms steps: about 800 pixels; a touch off centre: nothing.
  for (int i = 0; i < 50; ++i) p.Move(Pad({{pad::kLeftX, 32767}, {pad::kLeftY, 3000}}), 20, dx, dy);
  EXPECT_NEAR(dx, 800, 2);
  EXPECT_EQ(dy, 0);
  // A long stall between two readings is not one huge jump.
  dx = 0;
  p.Move(Pad({{pad::kLeftX, -32768}}), 5000, dx, dy);
  EXPECT_NEAR(dx, -80, 1);
}

TEST(Gamepad, MappingsFileIsCheckedLineByLine) {
  const std::string good = "03000000de2800000112000001000000,My Pad,a:b0,b:b1,leftx:a0,lefty:a1,+righty:+a3,"
                           "dpup:h0.1,righttrigger:a5~,platform:Linux,";
  struct Case {
    std::string text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"", ""},
      {"# a comment\n\n" + good + "\r\n" + good, ""},
      {"xinput,XInput Controller,a:b0,b:b1,", ""},
      {good + "\nnot a mapping", "line 2: a mapping needs"},
      {"0300zz00de2800000112000001000000,Pad,a:b0", "line 1: '0300zz00"},
      {"03000000de2800000112000001000000,,a:b0", "no name"},
      {"03000000de2800000112000001000000,Pad,a:k9", "'a:k9' names no"},
      {"03000000de2800000112000001000000,Pad,a", "'a' is not name:input"},
  };
  for (const Case& c : cases) {
    const std::string why = CheckGamepadMappings(c.text);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(why, "") << c.text;
    } else {
      EXPECT_NE(why.find(c.error), std::string::npos) << c.text << " -> " << why;
    }
  }
}

// A virtual pad that SDL does not know stands in for a device; the mappings file makes it one.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.vendor_id = 0x1209;  // not a pad SDL's database knows
    desc.product_id = 0x0b0e;
    desc.name = "orbane test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
  }
  void TearDown() override {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  std::string Guid() const {
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), text, sizeof text);
    return text;
  }
  int index_ = -1;
};

TEST_F(VirtualPad, MappedByTheFileItFliesAsAGamepadAndAMalformedFileIsIgnored) {
  testing::TempDir dir;
  const auto file = dir.path() / "gamecontrollerdb.txt";
  std::ofstream(file) << Guid() << ",orbane test pad,a:b0,b:b1,x:b2,y:b3,start:b6,leftshoulder:b9,dpup:b11,"
                      << "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,\n"
                      << "# the next line is cut short\n" << Guid() << "\n";
  EXPECT_NE(LoadGamepadMappings(file).find("line 3"), std::string::npos);
  EXPECT_FALSE(SDL_IsGameController(index_));  // ignored whole
  EXPECT_EQ(LoadGamepadMappings(dir.path() / "none.txt"), "");

  {
    // Unmapped, it is a raw joystick as before.
    SdlInput raw;
    EXPECT_FALSE(raw.GamepadOpen());
  }
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - Guid().size() - 1);
  ASSERT_EQ(LoadGamepadMappings(file), "");
  ASSERT_TRUE(SDL_IsGameController(index_));

  SdlInput input;
  ASSERT_TRUE(input.GamepadOpen());
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
  ASSERT_NE(js, nullptr);
  GamepadActionKeys keys{};
  keys[pad::kStart] = key::kPause;
  input.SetGamepadActionKeys(keys);
  SDL_JoystickSetVirtualAxis(js, 0, 32767);   // left stick right
  SDL_JoystickSetVirtualAxis(js, 4, -32768);  // left trigger let go (a trigger's raw axis rests low)
  SDL_JoystickSetVirtualAxis(js, 5, 32767);   // right trigger pressed
  SDL_JoystickSetVirtualButton(js, 0, SDL_PRESSED);  // A
  SDL_JoystickSetVirtualButton(js, 6, SDL_PRESSED);  // Start
  std::vector<InputEvent> events;
  input.PumpEvents(events);
  InputState s;
  input.Poll(s);
  EXPECT_TRUE(s.joystickPresent);
  EXPECT_EQ(s.joyX, 1000);
  EXPECT_EQ(s.joyZ, -1000);
  EXPECT_TRUE(s.joyButtons[0]);
  EXPECT_TRUE(s.keys[key::kPause]);
  const std::vector<InputEvent> pressed = {{InputEventKind::kKeyDown, kGamepadKeyBase + pad::kA},
                                           {InputEventKind::kKeyDown, kGamepadKeyBase + pad::kStart},
                                           {InputEventKind::kKeyDown, key::kPause}};
  EXPECT_EQ(events, pressed);

  // Pulled out: the buttons it held go up, and the joystick is gone.
  SDL_JoystickDetachVirtual(index_);
  index_ = -1;
  events.clear();
  input.PumpEvents(events);
  input.Poll(s);
  EXPECT_FALSE(s.joystickPresent);
  EXPECT_FALSE(s.keys[key::kPause]);
  EXPECT_FALSE(input.GamepadOpen());
}

}  // namespace
}  // namespace orbane
