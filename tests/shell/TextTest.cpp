#include "shell/Text.h"

#include <gtest/gtest.h>

#include "platform/Cp1250.h"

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
