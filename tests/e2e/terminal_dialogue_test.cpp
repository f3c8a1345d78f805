// The dialogue in a real terminal: what a user sees, colours included.
#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"
#include "tmux_session.h"

namespace tessarin::test {
namespace {

// ANSI colour indexes of the palette numbers the dialogue uses.
constexpr int kGrey = 7;
// A colour belongs to a role: the number, its base and the target base keep theirs from the typed
// answer to the result line.
constexpr int kNumberBlue = 12;
constexpr int kBaseGreen = 10;
constexpr int kTargetYellow = 11;
constexpr int kResultRed = 9;

// Expects `text` at the start of `column` of `row`, in foreground `color`.
void ExpectRun(const ScreenGrid& screen, int row, int column, std::string_view text, int color) {
  // Compares cell by cell with EXPECT, so one run reports every wrong cell of the text.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = screen.At(row, column + static_cast<int>(i));
    EXPECT_EQ(cell.character, text[i]) << "row " << row << " column " << column + i;
    // A blank shows no foreground, so its colour is left unchecked.
    if (text[i] != ' ') {
      EXPECT_EQ(cell.foreground, color) << "'" << text[i] << "' in row " << row;
    }
  }
}

// Quoted so that a path with blanks stays one word when an option is appended to the command.
std::string Program() {
  return ShellQuote(TESSARIN_BINARY);
}

// Waits for the prompt (captures drop its trailing blank), types the answer
// and Enter.
void Answer(TmuxSession& terminal, std::string_view prompt, std::string_view answer) {
  // A failed ASSERT returns from this helper alone; the calling test carries on to its own checks.
  ASSERT_TRUE(terminal.WaitForText(prompt)) << terminal.Capture();
  terminal.SendText(answer);
  terminal.SendKeys({"Enter"});
}

TEST(TerminalDialogue, ShowsEachPartInItsColour) {
  TmuxSession terminal;
  terminal.Start(Program());
  Answer(terminal, "Number to convert :", "ff");
  Answer(terminal, "In base (2 - 36)  :", "16");
  Answer(terminal, "To base (2 - 36)  :", "10");
  // The screen is read after the program has ended, so no cell can still change.
  ASSERT_EQ(terminal.WaitForExit(), 0);

  const ScreenGrid screen = terminal.CaptureCells();
  // The row is searched for because the title screen comes first; the other rows are counted from
  // it. Each prompt is 20 characters wide, so answers start at column 20.
  const int asked = screen.FindRow("Number to convert : ");
  ASSERT_GE(asked, 0) << terminal.Capture();
  ExpectRun(screen, asked, 0, "Number to convert : ", kGrey);
  ExpectRun(screen, asked, 20, "ff", kNumberBlue);
  ExpectRun(screen, asked + 1, 0, "In base (2 - 36)  : ", kGrey);
  ExpectRun(screen, asked + 1, 20, "16", kBaseGreen);
  ExpectRun(screen, asked + 2, 0, "To base (2 - 36)  : ", kGrey);
  ExpectRun(screen, asked + 2, 20, "10", kTargetYellow);
  EXPECT_EQ(screen.Text(asked + 3), "");
  const int result = asked + 4;
  // The whole row is checked first, since the columns below hold only for this exact text: FF
  // takes 0 and 1, the nine characters of " in base " take 2 to 10, and so 16 starts at 11.
  ASSERT_EQ(screen.Text(result), "FF in base 16 converted to base 10 is 255.");
  ExpectRun(screen, result, 0, "FF", kNumberBlue);
  ExpectRun(screen, result, 2, " in base ", kGrey);
  ExpectRun(screen, result, 11, "16", kBaseGreen);
  ExpectRun(screen, result, 13, " converted to base ", kGrey);
  ExpectRun(screen, result, 32, "10", kTargetYellow);
  ExpectRun(screen, result, 34, " is ", kGrey);
  ExpectRun(screen, result, 38, "255", kResultRed);
  ExpectRun(screen, result, 41, ".", kGrey);
}

TEST(TerminalDialogue, KeepsARefusedAnswerInSight) {
  TmuxSession terminal;
  terminal.Start(Program());
  Answer(terminal, "Number to convert :", "12-3");
  // The first prompt is still on the screen, so waiting for its text alone would succeed at once.
  // Looking for the refused line followed by a new prompt proves that the question was asked
  // again.
  ASSERT_TRUE(terminal.WaitForScreen([](const std::string& screen) {
    return screen.find("Number to convert : 12-3\nNumber to convert :") != std::string::npos;
  })) << terminal.Capture();
  terminal.SendText("7");
  terminal.SendKeys({"Enter"});
  Answer(terminal, "In base (2 - 36)  :", "8");
  Answer(terminal, "To base (2 - 36)  :", "2");
  ASSERT_EQ(terminal.WaitForExit(), 0);
  EXPECT_NE(terminal.Capture().find("7 in base 8 converted to base 2 is 111."), std::string::npos);
}

// Keys that arrive past an Enter, as a paste brings them, belong to the next
// answers.
TEST(TerminalDialogue, TakesAnswersPastedAtOnce) {
  TmuxSession terminal;
  terminal.Start(Program());
  ASSERT_TRUE(terminal.WaitForText("Number to convert :"));
  // Sent in one go after the first prompt, with a carriage return standing for Enter.
  terminal.SendText("ff\r16\r10\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Capture();
  const std::string screen = terminal.Capture();
  // Each answer must appear behind its own prompt, even though all of them arrived during the
  // first question.
  EXPECT_NE(screen.find("Number to convert : ff\nIn base (2 - 36)  : 16\nTo base (2 - 36)  : 10\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("FF in base 16 converted to base 10 is 255."), std::string::npos);
}

TEST(TerminalDialogue, RunsARestrictedFunction) {
  TmuxOptions options;
  // Set before the session is built, because the constructor takes the options.
  options.environment.push_back(kRightCode);
  TmuxSession terminal(options);
  terminal.Start(Program() + " /encode");
  Answer(terminal, "String to encode :", "hi");
  ASSERT_EQ(terminal.WaitForExit(), 0);
  const ScreenGrid screen = terminal.CaptureCells();
  const int row = screen.FindRow("HI encoded is 630.");
  ASSERT_GE(row, 0) << terminal.Capture();
  // This prompt is 19 characters wide, and no empty row separates it from the result.
  ExpectRun(screen, row - 1, 19, "hi", kNumberBlue);
  ExpectRun(screen, row, 0, "HI", kNumberBlue);
  ExpectRun(screen, row, 2, " encoded is ", kGrey);
  ExpectRun(screen, row, 14, "630", kResultRed);
}

}  // namespace
}  // namespace tessarin::test
