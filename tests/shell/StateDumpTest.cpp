/*
 * Checks that DumpState reports, as JSON, each sound still playing with its name, frequency, pan
 * and volume, next to the radar and cheat fields. A sound counts only while the mixer has samples
 * of it left, so the list empties once rendering has run past its end.
 */
#include <gtest/gtest.h>

#include "shell/StateDump.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

TEST(StateDump, ShowsSoundsStillPlayingWithTheirSettingsAndTheCheatToggles) {
  PlayerWorld w;
  Game& g = w.g();
  const int dozeme = w.sound.Find("DoZeme");
  // One second of silence at 22050 Hz gives the sound a known length.
  w.sound.SetWave(dozeme, WaveData{22050, 1, std::vector<float>(22050, 0.0f)});
  SetSoundPan(g.audio, "DoZeme", -120);
  SetSoundVolume(g.audio, "DoZeme", -300);
  SetSoundFrequency(g.audio, "DoZeme", 6500);
  PlaySound(g.audio, "DoZeme");
  PlaySound(g.audio, "Splash1");  // no recording: nothing sounds
  g.instruments.RadarMode = 3;
  g.instruments.RadarRange = 40;
  g.cheats.MissionClockBackwards = true;
  g.camera.BlinkCheat = true;

  const nlohmann::json j = DumpState(g);
  ASSERT_EQ(j["SoundsPlaying"].size(), 1u);
  const nlohmann::json& s = j["SoundsPlaying"][0];
  EXPECT_EQ(s["Name"], "DoZeme");
  EXPECT_EQ(s["Frequency"], 6500);
  EXPECT_EQ(s["Pan"], -120);
  EXPECT_EQ(s["Volume"], -300);
  EXPECT_EQ(j["RadarMode"], 3);
  EXPECT_EQ(j["RadarRange"], 40);
  EXPECT_EQ(j["Cheats"]["MissionClockBackwards"], true);
  EXPECT_EQ(j["Cheats"]["BlinkCheat"], true);
  EXPECT_EQ(j["Cheats"]["FrozenWorld"], 0);

  // Once the mixer has played the recording through (3.4 s at the lowered pitch), it is no longer
  // listed.
  std::vector<float> out(2 * 44100);
  // At 6500 the 22050 samples last about 3.4 s, and each call of 44100 frames moves one second, so
  // the sound is still listed after this call and gone after four.
  w.sound.Render(out.data(), 44100);
  EXPECT_EQ(DumpState(g)["SoundsPlaying"].size(), 1u);
  for (int second = 0; second < 3; ++second) w.sound.Render(out.data(), 44100);
  EXPECT_TRUE(DumpState(g)["SoundsPlaying"].empty());
}

}  // namespace
}  // namespace orbane::testing
