// The answer's check seen from outside. In a build with fault injection,
// TESSARIN_INJECT_FAULT=1 spoils one symbol of every answer before it is
// checked: the program must then show no result, only its one line on
// standard error, and end with status 70, for short and long numbers and in
// the hidden modes. In any other build the setting must change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"
#include "test_helpers.h"
#include "transcript.h"

namespace tessarin::test {
namespace {

const std::string kFailedCheck =
    "tessarin: internal error: the conversion failed its check; no result was printed\n";
const std::string kInject = "TESSARIN_INJECT_FAULT=1";

struct FaultCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string input;
  std::string shownBefore;  // what the program prints before the result
};

using test::PrintTo;

// Symbols cycling through base's alphabet from 1, so never a leading zero.
std::string Number(unsigned base, std::size_t length) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string number;
  for (std::size_t i = 0; i < length; ++i) number += kAlphabet[1 + (i * 7) % (base - 1)];
  return number;
}

FaultCase Dialogue(std::string name, const std::string& number, const std::string& base,
                   const std::string& toBase) {
  return {std::move(name),
          {},
          {},
          number + "\n" + base + "\n" + toBase + "\n",
          TitleScreen() + std::string(kAskNumber) + std::string(kAskBase) +
              std::string(kAskToBase) + "\n"};
}

FaultCase Mode(std::string name, const std::string& option, const std::string& answer) {
  const std::string prompt =
      option == "/ENCODE" ? "String to encode : \n" : "String to decode : \n";
  return {std::move(name), {option}, {kRightCode}, answer + "\n", TitleScreen() + prompt};
}

std::vector<FaultCase> Cases() {
  return {Dialogue("ShortHexToDecimal", "ff", "16", "10"),
          Dialogue("OneSymbol", "7", "8", "2"),
          Dialogue("Zero", "0", "10", "2"),
          Dialogue("LongBase36ToDecimal", Number(36, 20000), "36", "10"),
          Dialogue("LongBinaryToBase36", Number(2, 32767), "2", "36"),
          Dialogue("LongDecimalToHex", Number(10, 32767), "10", "16"),
          Mode("EncodeShort", "/ENCODE", "hi"),
          Mode("DecodeShort", "/DECODE", "630"),
          Mode("EncodeLong", "/ENCODE", Number(36, 5000)),
          Mode("DecodeLong", "/DECODE", Number(10, 20000))};
}

class FaultInjectionTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultInjectionTest, SpoiledAnswerIsNeverShown) {
  const FaultCase& c = GetParam();
  std::vector<std::string> environment = c.environment;
  environment.push_back(kInject);
  const ProcessResult spoiled = RunTessarin(c.arguments, environment, c.input);
#if defined(TESSARIN_FAULT_INJECTION)
  EXPECT_EQ(spoiled.output, c.shownBefore);
  EXPECT_EQ(spoiled.errors, kFailedCheck);
  EXPECT_EQ(spoiled.exit_status, 70);
#else
  // Only a build made for testing the check spoils anything.
  const ProcessResult plain = RunTessarin(c.arguments, c.environment, c.input);
  EXPECT_EQ(spoiled.output, plain.output);
  EXPECT_EQ(spoiled.output.rfind(c.shownBefore, 0), 0u);
  EXPECT_GT(spoiled.output.size(), c.shownBefore.size());
  EXPECT_EQ(spoiled.errors, "");
  EXPECT_EQ(spoiled.exit_status, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Answers, FaultInjectionTest, testing::ValuesIn(Cases()), test::CaseName());

}  // namespace
}  // namespace tessarin::test
