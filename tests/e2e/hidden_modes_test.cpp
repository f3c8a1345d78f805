// The restricted command-line functions, with redirected input and output.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"
#include "test_helpers.h"
#include "transcript.h"

namespace tessarin::test {
namespace {

// Runs the built program as a child process with command-line options and an access code in its
// environment, and compares what comes back with expected text. The first table drives full runs:
// each row supplies arguments, environment and typed lines, and the test body puts the title
// screen before the row's expected text. The second table covers values of TESSARIN_ACCESS_CODE
// that must be refused before even the title appears. Two standalone tests follow, for input that
// ends at the prompt and for files in the current folder.
struct ModeCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string input;
  std::string afterTitle;
  int status;
};

using test::PrintTo;

// Holds a title screen of its own, and PrintsTranscript adds another in front, so the refusal
// cases expect the title twice before the error line.
const std::string kForgot = TitleScreen() + "Error : You forgot the code.\n";
const std::string kEncode = "String to encode : \n";
const std::string kDecode = "String to decode : \n";
// The transcript after the title for the answers ff, 16 and 10: three prompts, an empty line, then
// the result, 15 * 16 + 15 = 255, with the number shown in capitals.
const std::string kDialogue = std::string(kAskNumber) + std::string(kAskBase) +
                              std::string(kAskToBase) +
                              "\nFF in base 16 converted to base 10 is 255.\n";

class HiddenModeTest : public testing::TestWithParam<ModeCase> {};

// Standard error is not compared here, only standard output and the exit status.
TEST_P(HiddenModeTest, PrintsTranscript) {
  const ModeCase& c = GetParam();
  const ProcessResult run = RunTessarin(c.arguments, c.environment, c.input);
  EXPECT_EQ(run.output, TitleScreen() + c.afterTitle);
  EXPECT_EQ(run.exit_status, c.status);
}

// Encoding reads the text as a base 36 number: HI is 17 * 36 + 18 = 630, and 1296 is 36 * 36, so
// it decodes to 100. A refused line repeats the prompt, hence three prompts when an empty line and
// -5 come before hi. With the right code, an unknown slash option prints only the title and ends
// with 0. With a wrong or unset code, a slash option gives the error and status 1, but a blank or
// empty code leads to the ordinary dialogue.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, HiddenModeTest,
    testing::ValuesIn(std::vector<ModeCase>{
        {"EncodeZ", {"/ENCODE"}, {kRightCode}, "Z\n", kEncode + "Z encoded is 35.\n", 0},
        {"EncodeTen", {"/ENCODE"}, {kRightCode}, "10\n", kEncode + "10 encoded is 36.\n", 0},
        {"EncodeLowerCase", {"/ENCODE"}, {kRightCode}, "hi\n", kEncode + "HI encoded is 630.\n", 0},
        {"DecodeZ", {"/DECODE"}, {kRightCode}, "35\n", kDecode + "35 decoded is Z.\n", 0},
        {"Decode1296", {"/DECODE"}, {kRightCode}, "1296\n", kDecode + "1296 decoded is 100.\n", 0},
        {"Decode630", {"/DECODE"}, {kRightCode}, "630\n", kDecode + "630 decoded is HI.\n", 0},
        {"EncodeAsksAgain",
         {"/ENCODE"},
         {kRightCode},
         "\n-5\nhi\n",
         kEncode + kEncode + kEncode + "HI encoded is 630.\n",
         0},
        {"DecodeRefusesLetters",
         {"/DECODE"},
         {kRightCode},
         "1A\n630\n",
         kDecode + kDecode + "630 decoded is HI.\n",
         0},
        {"DecodeSkipsBlanks",
         {"/DECODE"},
         {kRightCode},
         "1 296\n",
         kDecode + "1 296 decoded is 100.\n",
         0},
        {"LowerCaseOption", {"/encode"}, {kRightCode}, "Z\n", kEncode + "Z encoded is 35.\n", 0},
        {"OptionSplitOverArguments", {"/en", "code"}, {kRightCode}, "", "", 0},
        {"TrailingBlankIsNoOption", {"/ENCODE "}, {kRightCode}, "", "", 0},
        {"SlashAlone", {"/"}, {kRightCode}, "", "", 0},
        {"ShowCode", {"/SHOWCODE"}, {kRightCode}, "", "The Code is TARVIK = 519067134.\n", 0},
        {"CodeWithBlanksAround",
         {"/SHOWCODE"},
         {"TARVIK=  519067134  "},
         "",
         "The Code is TARVIK = 519067134.\n",
         0},
        {"CodeOnFirstLine",
         {"/SHOWCODE"},
         {"TARVIK=519067134\nmore"},
         "",
         "The Code is TARVIK = 519067134.\n",
         0},
        {"SettingOverridesCode",
         {"/SHOWCODE"},
         {"TARVIK=42", "TESSARIN_ACCESS_CODE=42"},
         "",
         "The Code is TARVIK = 42.\n",
         0},
        {"DefaultNoLongerOpensWithSetting",
         {"/SHOWCODE"},
         {kRightCode, "TESSARIN_ACCESS_CODE=42"},
         "",
         kForgot,
         1},
        {"SettingInTheCodesForm",
         {"/SHOWCODE"},
         {"TARVIK=42", "TESSARIN_ACCESS_CODE=  42 \r\nmore"},
         "",
         "The Code is TARVIK = 42.\n",
         0},
        {"EmptySettingKeepsDefault",
         {"/SHOWCODE"},
         {kRightCode, "TESSARIN_ACCESS_CODE="},
         "",
         "The Code is TARVIK = 519067134.\n",
         0},
        {"CodeUnset", {"/ENCODE"}, {}, "", kForgot, 1},
        {"CodeWrong", {"/ENCODE"}, {"TARVIK=519067135"}, "", kForgot, 1},
        {"WrongCodeAnyOption", {"/NOTHING"}, {"TARVIK=1"}, "", kForgot, 1},
        {"BlankCodeGivesDialogue", {"/ENCODE"}, {"TARVIK=   "}, "ff\n16\n10\n", kDialogue, 0},
        {"EmptyCodeGivesDialogue", {"/SHOWCODE"}, {"TARVIK="}, "ff\n16\n10\n", kDialogue, 0},
        {"NoSlashGivesDialogue", {"ENCODE"}, {}, "ff\n16\n10\n", kDialogue, 0},
        {"BlanksBeforeSlash",
         {"  /showcode"},
         {kRightCode},
         "",
         "The Code is TARVIK = 519067134.\n",
         0},
    }),
    test::CaseName());

struct UnusableSetting {
  std::string name;
  std::string setting;
  // The end of the error line, after the colon and without the full stop.
  std::string why;
};

class UnusableSettingTest : public testing::TestWithParam<UnusableSetting> {};

// A setting no code line can match, or that would print raw control bytes, is
// refused before anything else, whatever the command line asks.
TEST_P(UnusableSettingTest, IsAnErrorBeforeAnythingElse) {
  const UnusableSetting& c = GetParam();
  // Once without arguments, where the dialogue would otherwise start, and once with an option that
  // needs the code.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"/SHOWCODE"}}) {
    // Both variables get the same text, so the refusal cannot come from a code that differs from
    // the setting. The input would complete a dialogue if one started.
    const ProcessResult run = RunTessarin(
        arguments, {"TARVIK=" + c.setting, "TESSARIN_ACCESS_CODE=" + c.setting}, "ff\n16\n10\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "tessarin: TESSARIN_ACCESS_CODE is not a usable access code: " + c.why + "\n");
    EXPECT_EQ(run.exit_status, 1);
  }
}

// In the third row E0 80 is no valid UTF-8 start, which leaves 9B as a raw byte in the control
// range 80 to 9F. A usable second line does not rescue a blank first one, and 32768 characters is
// one more than the limit.
INSTANTIATE_TEST_SUITE_P(
    Environment, UnusableSettingTest,
    testing::ValuesIn(std::vector<UnusableSetting>{
        {"EscapeSequence", "\x1b[2J42", "it holds a control character"},
        {"Tab", "4\t2", "it holds a control character"},
        {"MalformedUtf8WithC1", "42\xe0\x80\x9b", "it holds a control character"},
        {"BlankFirstLine", "\n42", "its first line is blank"},
        {"OnlyBlanks", "   ", "its first line is blank"},
        {"OverTheTextLimit", std::string(32768, '7'), "it has more than 32,767 characters"},
    }),
    test::CaseName());

TEST(HiddenModeStops, AtEndOfInput) {
  for (const char* option : {"/ENCODE", "/DECODE"}) {
    const ProcessResult run = RunTessarin({option}, {kRightCode}, "");
    // Only the end of the output is matched, because the address in the stop message is checked
    // for its form and not its value.
    EXPECT_TRUE(EndsWithStop(run.output, "Input past end of file")) << run.output;
    EXPECT_EQ(run.exit_status, 1);
  }
}

// The code is read from the environment: a file of the name an older way of
// reading it used stays as the user left it, and nothing new appears.
TEST(HiddenModeFiles, LeavesTheCurrentFolderAlone) {
  // mkdtemp overwrites the X characters in place, so the string must be writable and afterwards
  // holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-cwd-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  // A CR LF pair, a control byte, a byte that is not UTF-8 and no final line end: rewriting the
  // file as text would be likely to show.
  const std::string contents = "user's own\r\ndata\x01\xFF";
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the program starts.
  std::ofstream(folder / "TVKCODE.NUM", std::ios::binary) << contents;
  for (const char* option : {"/SHOWCODE", "/ENCODE", "/"}) {
    // The shell changes folder for the child alone. The second "sh" fills $0, so the folder,
    // program and option are $1 to $3, and the program's path must still hold after the cd. With
    // exec, the status is the program's own.
    const ProcessResult run =
        RunProcess("sh", {.arguments = {"-c", "cd \"$1\" && exec \"$2\" \"$3\"", "sh",
                                        folder.string(), TESSARIN_BINARY, option},
                          .environment = {kRightCode},
                          .input = "Z\n",
                          .bound = std::chrono::seconds(10)});
    EXPECT_EQ(run.exit_status, 0) << option;
  }
  std::ifstream file(folder / "TVKCODE.NUM", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), contents);
  // One entry means the file made above and nothing beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // Reached even when a check above has failed, since EXPECT does not end the test.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tessarin::test
