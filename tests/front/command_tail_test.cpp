/*
 * Checks how the program's arguments become one upper-case text: joined by single blanks, with
 * leading blanks removed and a limit of kMaxText characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.h"
#include "front/command_tail.h"

namespace tessarin {
namespace {

std::string TailOf(std::vector<const char*> arguments) {
  // Fills the program name's place at index 0, which must not show up in the tail.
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
  // The joining blank counts too: kMaxText + 2 characters.
  EXPECT_THROW(TailOf({long_argument.c_str(), "b"}), Stop);
}

}  // namespace
}  // namespace tessarin
