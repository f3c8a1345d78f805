// The access code as the program reads it from the environment.
#include "front/access_code.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(CodeLine, IsTheFirstLineWithoutBlanksAtItsEnds) {
  EXPECT_EQ(CodeLine(nullptr), std::nullopt);
  EXPECT_EQ(CodeLine(""), "");
  EXPECT_EQ(CodeLine("   "), "");
  EXPECT_EQ(CodeLine("519067134"), "519067134");
  EXPECT_EQ(CodeLine("  519067134 "), "519067134");
  EXPECT_EQ(CodeLine("519067134\r\nsecond"), "519067134");
  EXPECT_EQ(CodeLine("519067134\nsecond"), "519067134");
  EXPECT_EQ(CodeLine("\n519067134"), "");
  EXPECT_EQ(CodeLine("\t519067134"), "\t519067134");  // only blanks are trimmed
  EXPECT_EQ(CodeLine("5190 67134"), "5190 67134");
}

TEST(AccessCode, IsTheSettingOrTheDefault) {
  EXPECT_EQ(AccessCode(nullptr), "519067134");
  EXPECT_EQ(AccessCode(""), "519067134");
  EXPECT_EQ(AccessCode("42"), "42");
}

TEST(CodesMatch, OnlyWhenEqual) {
  EXPECT_TRUE(CodesMatch("519067134", "519067134"));
  EXPECT_FALSE(CodesMatch("519067135", "519067134"));
  EXPECT_FALSE(CodesMatch("51906713", "519067134"));
  EXPECT_FALSE(CodesMatch("5190671340", "519067134"));
  EXPECT_FALSE(CodesMatch("", "519067134"));
  EXPECT_TRUE(CodesMatch("", ""));
}

}  // namespace
}  // namespace tessarin
