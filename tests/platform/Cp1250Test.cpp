/*
 * Checks that UTF-8 text turns into code page 1250 at one byte per Czech letter and back
 * unchanged, and that unmappable characters and broken sequences each become one question mark.
 */
#include "platform/Cp1250.h"

#include <gtest/gtest.h>

namespace orbane {

TEST(Cp1250, CzechLettersRoundTrip) {
  const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy ŠŤŽÁČÉĚÍĎŇÓŘŮÚÝ";
  const std::string bytes = Utf8ToCp1250(utf8);
  EXPECT_EQ(bytes.size(), 54u);  // one byte a character
  EXPECT_EQ(static_cast<unsigned char>(Utf8ToCp1250("Š")[0]), 0x8A);
  EXPECT_EQ(static_cast<unsigned char>(Utf8ToCp1250("ý")[0]), 0xFD);
  EXPECT_EQ(Cp1250ToUtf8(bytes), utf8);
}

TEST(Cp1250, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1250("日本"), "??");
  // A lead byte cut off at the end of the input yields one '?'.
  EXPECT_EQ(Utf8ToCp1250(std::string("a\xC3", 2)), "a?");
  // The literal is split in two so that the escape \xFF stays one byte instead of also taking in
  // the following b.
  EXPECT_EQ(Utf8ToCp1250(std::string("\xFF" "b", 2)), "?b");
}

}  // namespace orbane
