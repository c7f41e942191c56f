#include "shell/Text.h"

#include <gtest/gtest.h>

#include "databuild/Fonts.h"
#include "platform/Cp1250.h"
#include "shell/Fonts.h"
#include "shell/HeadlessRig.h"
#include "shell/TestGame.h"

namespace orbane {

TEST(Text, PickLanguage) {
  struct Case {
    const char* text;
    uint8_t language;
    const char* expected;
  };
  const Case cases[] = {
      {"Yes|Ano", 1, "Yes"}, {"Yes|Ano", 2, "Ano"},       {"PAUSE", 1, "PAUSE"}, {"PAUSE", 2, "PAUSE"},
      {"|Jen", 1, ""},       {"|Jen", 2, "Jen"},          {"Only|", 2, ""},      {"a|b|c", 2, "b|c"},
      {"Yes|Ano", 0, "Yes"}, {"Yes|Ano", 7, "Yes"},
  };
  for (const Case& c : cases) EXPECT_EQ(PickLanguage(c.text, c.language), c.expected) << c.text << " " << +c.language;
  EXPECT_EQ(PickText("New player|Nový hráč", 2), Utf8ToCp1250("Nový hráč"));
}

TEST(Text, MessageLogCapacityFollowsSurfaceHeight) {
  EXPECT_EQ(MessageLogCapacity(480), 20);
  EXPECT_EQ(MessageLogCapacity(600), 25);
  EXPECT_EQ(MessageLogCapacity(768), 32);
  EXPECT_EQ(MessageLogCapacity(960), 41);

  TextState t;
  for (int i = 1; i <= 26; ++i) AddMessageLine(t, "message " + std::to_string(i), 1, 600, 5000);
  ASSERT_EQ(t.MessageLog.size(), 25u);
  EXPECT_EQ(t.MessageLog.front(), "1message 2");  // the first one went, and the kind leads the text
  EXPECT_EQ(t.MessageAge, 5000u);
}

TEST(Text, OldestMessageExpiresByCountAndSpeed) {
  TextState t;
  ExpireMessages(t, 100, 1.0f);
  EXPECT_EQ(t.MessageAge, 100u);  // an empty log keeps its age current

  AddMessageLine(t, "one", 1, 600, 100);
  ExpireMessages(t, 100 + 16500, 1.0f);  // one entry stays 16.5 s at normal speed...
  EXPECT_EQ(t.MessageLog.size(), 1u);
  ExpireMessages(t, 100 + 16501, 1.0f);  // ...and not a millisecond longer
  EXPECT_TRUE(t.MessageLog.empty());

  TextState fast;
  fast.MessageAge = 0;
  AddMessageLine(fast, "one", 1, 600, 0);
  ExpireMessages(fast, 4125, 1.75f);
  EXPECT_EQ(fast.MessageLog.size(), 1u);
  ExpireMessages(fast, 4126, 1.75f);
  EXPECT_TRUE(fast.MessageLog.empty());

  TextState many;
  for (int i = 0; i < 3; ++i) AddMessageLine(many, "m", 1, 600, 0);
  ExpireMessages(many, 5501, 1.0f);  // three entries: the oldest stays 5.5 s, and one goes a frame
  EXPECT_EQ(many.MessageLog.size(), 2u);
}

TEST(Text, PaddingCountsAndColours) {
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  EXPECT_EQ(PadLeft("", 2, ' '), "  ");
  EXPECT_EQ(CountText(-1), "i.");
  EXPECT_EQ(CountText(0), "0");
  EXPECT_EQ(CountText(1000000), "1000000");

  EXPECT_EQ(MessageColor('1'), 0x00FF00u);
  EXPECT_EQ(MessageColor('3'), 0x0000FFu);
  EXPECT_EQ(MessageColor('5'), 0xDDBBBBu);
  EXPECT_EQ(MessageColor('9'), 0xDDBBBBu);
  EXPECT_EQ(ShadowColor(0xFFDDAA40), 0x005D2A00u);  // alpha dropped, each channel 128 darker, none below 0
}

}  // namespace orbane

namespace orbane {
namespace {

// Font files made up by hand: a first code outside the byte range is refused, glyph sizes that
// would overflow a text's width are held in range.
TEST(FontFiles, OddFirstCodesAreRefusedAndHugeSizesHeld) {
  testing::TempDir dir;
  HeadlessRig rig;
  const GamePaths paths(dir.path());
  std::filesystem::create_directories(dir.path() / "GRAPHICS");
  struct Case {
    int first;
    bool loads;
  };
  for (const Case& c : {Case{32, true}, Case{0, true}, Case{255, true}, Case{-1, false}, Case{256, false},
                        Case{-2147483647, false}}) {
    BuiltFont built;
    built.first = c.first;
    built.advance = {5, 1 << 30, -7};
    built.lineHeight = 2000000000;
    built.image.width = 24;
    built.image.height = 8;
    built.image.patternWidth = 8;
    built.image.patternHeight = 8;
    built.image.argb.assign(24 * 8, 0xFFFFFFFFu);
    WriteFontFile(built, dir.path() / "GRAPHICS" / "Odd.fnt");
    BitmapFont font;
    EXPECT_EQ(LoadFont(font, paths, rig.surface, "GRAPHICS\\Odd.fnt"), c.loads) << c.first;
    if (!c.loads) continue;
    std::string text;
    for (int i = 0; i < 3 && c.first + i < 256; ++i) text += static_cast<char>(c.first + i);
    const int expected = text.size() == 1 ? 5 : 5 + 1024;
    EXPECT_EQ(TextWidth(font, text + text), 2 * expected) << c.first;
    EXPECT_EQ(TextHeight(font, text), 1024) << c.first;
    UnloadFont(font, rig.surface);
  }
}

}  // namespace
}  // namespace orbane
