/*
 * Checks that the program's arguments become one text, joined by single blanks, without leading
 * blanks and in upper case, and that a text longer than kMaxText stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.h"
#include "front/console.h"

namespace tessarin {
namespace {

std::string TailOf(std::vector<const char*> arguments) {
  // The program's name takes place 0, so TailOf({}) passes a count of one and expects nothing
  // back.
  arguments.insert(arguments.begin(), "tessarin");
  return CommandTail(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandTailTest, JoinsTrimsTheFrontAndUpperCases) {
  EXPECT_EQ(TailOf({}), "");
  EXPECT_EQ(TailOf({"  /encode"}), "/ENCODE");
  EXPECT_EQ(TailOf({"/showcode", "x"}), "/SHOWCODE X");
  EXPECT_EQ(TailOf({"a  b", "c "}), "A  B C ");  // an argument keeps its blanks
  EXPECT_EQ(TailOf({"", "", "z"}), "Z");
  EXPECT_EQ(TailOf({"   "}), "");
}

TEST(CommandTailTest, LongerThanATextStops) {
  std::string long_argument(kMaxText, 'a');
  EXPECT_EQ(TailOf({long_argument.c_str()}).size(), kMaxText);
  // Joined, this makes kMaxText + 2 characters: the blank counts too.
  EXPECT_THROW(TailOf({long_argument.c_str(), "b"}), Stop);
}

TEST(UpperCaseTest, TurnsOnlyAToZ) {
  EXPECT_EQ(UpperCase("ff 0x1z"), "FF 0X1Z");
  EXPECT_EQ(UpperCase("\xe4\xb5{}`@[Zz"), "\xe4\xb5{}`@[ZZ");
  EXPECT_EQ(UpperCase(""), "");
}

}  // namespace
}  // namespace tessarin
