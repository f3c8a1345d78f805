// The console as a whole program: redirected input and output, and in a real
// terminal (tmux) the title's colours, the line editor, the break and the
// terminal's modes left as found.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "case_names.h"
#include "run_program.h"
#include "test_helpers.h"
#include "tmux_session.h"

namespace tessarin::test {
namespace {

// Runs the real program and the console driver as child processes and checks what they leave:
// output, error text, exit status, screen cells and terminal modes. The redirected tests hand over
// the whole input at once and compare the output, mostly byte for byte. The terminal tests type
// into a tmux pane and wait for text on the screen between steps, because the program works at its
// own pace. Their shell saves the modes around the program, so the modes can be compared only
// after it has ended.
const std::string kTitleScreen =
    "\n\nTessarin 2.00\nExact conversion of whole numbers of any length\n\n"
    "Converts any number from any base to another (up to base 36).\n"
    "Letters A to Z represent the numbers 10, 11 and so on until 35.\n\n";
// Twenty characters with the trailing blank, so an 80-column row has room for 60 typed ones and
// the first of them stands in column 20. The wrapping and colour tests count on this.
const std::string kPrompt = "Number to convert : ";
const std::string kPromptShown = "Number to convert :";  // a capture drops trailing blanks
// The message is group 1 and stays within one line, as the dot does not match a line end. The
// address is matched by shape only, so moving the code that stops does not break the tests.
const std::regex kStopLine("\n(.*) in module TARVIK   at address [0-9A-F]{4}:[0-9A-F]{4}\n$");

ProcessOptions Arguments(std::vector<std::string> arguments) {
  ProcessOptions options;
  options.arguments = std::move(arguments);
  return options;
}

ProcessOptions Environment(std::vector<std::string> environment) {
  ProcessOptions options;
  options.environment = std::move(environment);
  return options;
}

ProcessResult RunDriver(const std::string& input, std::vector<std::string> environment = {}) {
  ProcessOptions options;
  options.input = input;
  options.environment = std::move(environment);
  return RunProcess(CONSOLE_DRIVER, options);
}

// The text returned when no stop line is found makes a failed comparison say so.
std::string StopMessage(const std::string& output) {
  std::smatch match;
  return std::regex_search(output, match, kStopLine) ? match[1].str() : "(no stop)";
}

TEST(RedirectedTest, TitleScreenIsPlainTextAndEndsWithZero) {
  // A terminal type that has colours: the missing escapes then come from the redirection and not
  // from TERM.
  ProcessOptions options = Environment({"TERM=xterm"});
  options.input = "0\n2\n10\n";
  ProcessResult result = RunProcess(TESSARIN_BINARY, options);
  EXPECT_EQ(result.output.substr(0, kTitleScreen.size()), kTitleScreen);
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(RedirectedTest, ReadsItemsWithCrLfAndOutputsTheLineEnd) {
  // Blanks around a bare item go, while quotes keep both blanks and comma. In the third line only
  // the last CR belongs to the line end, so the one before it stays in the item with the control
  // byte and the high byte.
  ProcessResult result = RunDriver("  12  \r\n\" a,b \"\r\n\x01\xff\r\r\nend\n");
  EXPECT_EQ(result.output, kTitleScreen + kPrompt + "\n[12]\n" + kPrompt + "\n[ a,b ]\n" + kPrompt +
                               "\n[\x01\xff\r]\n" + kPrompt + "\n[end]\n");
  EXPECT_EQ(result.exit_status, 0);
}

TEST(RedirectedTest, RefusedLineIsReadAgain) {
  // A comma outside quotes and text after a closing quote are each refused. The console reads
  // again by itself, so the driver's prompt appears once, and each line read, refused or not, puts
  // out one line end of its own.
  ProcessResult result = RunDriver("1,2\n\"ab\"x\nend\n");
  EXPECT_EQ(result.output,
            kTitleScreen + kPrompt + "\n\nRedo from start\n\n\nRedo from start\n\n" + "[end]\n");
}

TEST(RedirectedTest, LongestLineIsTaken) {
  // The longest line allowed; the CR before the line feed does not count. The driver shows items
  // over 1000 characters by their length, hence the angle brackets below.
  std::string line(32767, '7');
  ProcessResult result = RunDriver(line + "\r\nend\n");
  EXPECT_NE(result.output.find("<32767 characters>\n"), std::string::npos);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(RedirectedTest, LongerLineStopsWithIllegalFunctionCall) {
  ProcessResult result = RunDriver(std::string(32768, '7') + "\nend\n");
  EXPECT_EQ(StopMessage(result.output), "Illegal function call");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(RedirectedTest, EndOfInputStops) {
  // The input ends before any answer, after a complete one, and inside a line. In the last case
  // 'ab' has no line end and is not taken as an answer.
  for (const char* input : {"", "12\n", "12\nab"}) {
    SCOPED_TRACE(input);
    ProcessResult result = RunDriver(input);
    EXPECT_EQ(StopMessage(result.output), "Input past end of file");
    EXPECT_EQ(result.exit_status, 1);
    // The pause for a key belongs to the terminal tests; with redirected input the program must
    // end at once.
    EXPECT_EQ(result.output.find("Hit any key"), std::string::npos);
  }
}

TEST(RedirectedTest, FailedWriteEndsWithOne) {
  // The path comes after the script and so becomes $0, which spares quoting it inside the script.
  // The first run writes to a device that is always full, the second starts with its output
  // closed, and the shell echoes each exit status to its own output.
  ProcessResult result = RunProcess(
      "sh", Arguments({"-c", "\"$0\" > /dev/full; echo $?; \"$0\" >&-; echo $?", TESSARIN_BINARY}));
  EXPECT_EQ(result.output, "1\n1\n");
  EXPECT_EQ(result.errors,
            "tessarin: cannot write the output: No space left on device\n"
            "tessarin: cannot write the output: Bad file descriptor\n");
}

// The terminal tests run the program in a shell that records the terminal's
// modes before and after it.
class TerminalTest : public testing::Test {
 protected:
  // `after` runs after the program, in the shell.
  void Start(const std::string& program, const std::string& environment = "",
             const std::string& after = ":") {
    std::string modes = ShellQuote(tmux.folder() + "/modes");
    // The environment goes in front of the program as shell assignments. The status is saved at
    // once, since stty and the last command would replace it, and the closing subshell makes it
    // the status of the whole line. For a pipeline it is the status of the last command in it.
    tmux.Start("stty -g > " + modes + ".before; " + environment + " " + program +
               "; status=$?; stty -g > " + modes + ".after; " + after + "; (exit $status)");
  }
  void StartDriver(const std::string& environment = "") { Start(CONSOLE_DRIVER, environment); }
  std::string Modes(const std::string& which) {
    return ReadText(tmux.folder() + "/modes." + which);
  }
  void ExpectModesRestored() {
    // Without this check two empty files would compare equal and pass.
    EXPECT_FALSE(Modes("before").empty());
    EXPECT_EQ(Modes("after"), Modes("before"));
  }
  // Waits until the program has put its terminal into raw mode: keys typed
  // before that are echoed by the terminal itself.
  bool WaitForRawMode() {
    return WaitForStty(PaneTty(tmux), "-a", [](const std::string& modes) {
      return modes.find(" -icanon") != std::string::npos;
    });
  }
  // Typing an answer and Enter.
  void Answer(std::string_view text) {
    tmux.SendText(text);
    tmux.SendKeys({"Enter"});
  }
  // Must be the last step of a test: the driver ends on this answer.
  void Finish() {
    Answer("end");
    EXPECT_EQ(tmux.WaitForExit(), 0);
    ExpectModesRestored();
  }

  TmuxSession tmux;
};

// Answers the three questions of the dialogue, which follows the title.
void FinishDialogue(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText("Number to convert :"));
  // Only the first question is waited for. The other answers are typed ahead and must be kept
  // until the program asks for them.
  for (const char* answer : {"0", "2", "10"}) {
    session.SendText(answer);
    session.SendKeys({"Enter"});
  }
  ASSERT_EQ(session.WaitForExit(), 0);
}

TEST_F(TerminalTest, TitleColoursCellByCell) {
  Start(TESSARIN_BINARY);
  FinishDialogue(tmux);
  ScreenGrid screen = tmux.CaptureCells();
  int title = screen.FindRow("Tessarin 2.00");
  // At least 2, because the two blank rows above the title are read by index next.
  ASSERT_GE(title, 2) << tmux.CaptureEscapes();
  EXPECT_EQ(screen.Text(title - 1), "");
  EXPECT_EQ(screen.Text(title - 2), "");
  const std::string subtitle = "Exact conversion of whole numbers of any length";
  EXPECT_EQ(screen.Text(title + 1), subtitle);
  for (int row : {title, title + 1}) {
    // The painted part ends with the text. The title has 13 characters, so columns 0 to 12 must be
    // blue and 13 to 79 must keep the terminal's own background; a colour running on to the edge
    // would fail here.
    std::size_t length = screen.Text(row).size();
    for (std::size_t column = 0; column < 80; ++column) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      const Cell& cell = screen.At(row, static_cast<int>(column));
      if (column < length) {
        EXPECT_EQ(cell.foreground, 14);  // light cyan: bright ANSI cyan
        EXPECT_EQ(cell.background, 4);   // blue
      } else {
        EXPECT_EQ(cell.background, -1);  // never painted
      }
      EXPECT_FALSE(cell.blink);
    }
  }
  int explained = screen.FindRow("Converts any number");
  ASSERT_EQ(explained, title + 3);
  EXPECT_EQ(screen.Text(title + 4),
            "Letters A to Z represent the numbers 10, 11 and so on until 35.");
  EXPECT_EQ(screen.At(explained, 0).foreground, 7);
  // Black set by the program is colour 0, unlike the -1 of a cell left at the terminal's default.
  EXPECT_EQ(screen.At(explained, 0).background, 0);
  ExpectModesRestored();
}

TEST_F(TerminalTest, NoColourWithNoColorOrADumbTerminal) {
  for (const char* environment : {"NO_COLOR=1", "TERM=dumb"}) {
    SCOPED_TRACE(environment);
    // Each setting gets a session of its own, so that neither the screen nor an escape from one
    // run can show up in the other.
    TmuxSession session;
    session.Start(std::string(environment) + " " + TESSARIN_BINARY);
    FinishDialogue(session);
    // Shows that the capture holds the program's output; an empty one would pass the search for
    // escapes as well.
    EXPECT_TRUE(session.WaitForText("0 in base 2 converted to base 10 is 0."));
    EXPECT_EQ(session.CaptureEscapes().find('\x1b'), std::string::npos);
  }
}

TEST_F(TerminalTest, TypingOverwritesAndInsertHoldsUntilAMove) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("abcd");
  tmux.SendKeys({"Home"});
  tmux.SendText("XY");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[XYcd]"));
  tmux.SendText("abcd");
  // IC is the Insert key. Two steps left put the cursor on c, XY goes in before it, and Right
  // passes c and ends inserting, so Q overwrites d: abXYcQ.
  tmux.SendKeys({"Left", "Left", "IC"});
  tmux.SendText("XY");
  tmux.SendKeys({"Right"});
  tmux.SendText("Q");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[abXYcQ]"));
  // The echo is in the answer colour.
  ScreenGrid screen = tmux.CaptureCells();
  // The prompt is part of the search, so the row found is the typed line and not the driver's
  // answer in brackets.
  int row = screen.FindRow(kPrompt + "abXYcQ");
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.At(row, 20).foreground, 12);    // light blue: bright ANSI blue
  EXPECT_EQ(screen.At(row + 1, 0).foreground, 9);  // light red: bright ANSI red
  Finish();
}

TEST_F(TerminalTest, EditingKeysReachTheEditor) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("one two");
  // Goes back to the start of 'two', so the X overwrites its t.
  tmux.SendKeys({"C-Left"});
  tmux.SendText("X");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[one Xwo]"));
  tmux.SendText("one two");
  // Two words back is the start of the line, and C-k then deletes all of it. The empty line is a
  // valid answer.
  tmux.SendKeys({"M-b", "M-b", "C-k", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("[]"));
  tmux.SendText("abc");
  tmux.SendKeys({"Escape"});  // a lone Esc clears the line
  // Terminals send Alt with a key as Esc followed by that key, so a d sent too soon could be read
  // as Alt-d. The wait ends once the prompt is the last thing on the screen, with the line
  // cleared.
  ASSERT_TRUE(tmux.WaitForScreen(
      [](const std::string& screen) { return screen.ends_with(kPromptShown + "\n"); }));
  tmux.SendText("d");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[d]"));
  tmux.SendText("ab");
  // Empties the line, so 'ab' leaves no trace. Then C-a and C-d take the x off 'xy', the tab puts
  // its blanks before the y, and the c overwrites the y.
  tmux.SendKeys({"C-u"});
  tmux.SendText("xy");
  tmux.SendKeys({"Up", "C-a", "C-d", "Tab"});  // "y", then eight blanks before it
  tmux.SendText("c");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[c]"));  // the item drops the leading blanks
  EXPECT_NE(tmux.Capture().find(kPrompt + "        c\n"), std::string::npos);
  Finish();
}

TEST_F(TerminalTest, TabInsertsBlanksToTheNextMultipleOfEight) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("ab");
  // Stops are counted from the start of the answer, not of the screen row: from position 2 to 8
  // makes six blanks. Counted with the 20 columns of the prompt it would be two.
  tmux.SendKeys({"Tab"});
  tmux.SendText("c");
  tmux.SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("[ab      c]"));  // the trailing blanks are not part of the item
  Finish();
}

TEST_F(TerminalTest, TwoHundredFiftyFiveCharactersWrapAndTheNextRingsTheBell) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  std::string typed(254, 'x');
  // A different last character, so that seeing it on the screen means all 255 have arrived.
  typed += 'z';
  tmux.SendText(typed);
  ASSERT_TRUE(tmux.WaitForText("xxxz"));
  EXPECT_FALSE(tmux.BellRang());
  tmux.SendText("y");
  // The bell leaves no text to wait for, so it is polled for, five seconds at most.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!tmux.BellRang() && std::chrono::steady_clock::now() < deadline) {
  }
  EXPECT_TRUE(tmux.BellRang());
  // The line spans four rows: 60 after the prompt, 80, 80 and 35.
  ScreenGrid screen = tmux.CaptureCells();
  int row = screen.FindRow(kPrompt);
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.Text(row), kPrompt + std::string(60, 'x'));
  EXPECT_EQ(screen.Text(row + 1), std::string(80, 'x'));
  // 34 and the z make the 35 left after 60 + 80 + 80. The y that rang the bell must not stand
  // here.
  EXPECT_EQ(screen.Text(row + 3), std::string(34, 'x') + "z");
  // Editing in an earlier row still works: the first character overwritten.
  tmux.SendKeys({"Home"});
  tmux.SendText("A");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[Axxx"));
  // The end of the answer: the z is still last, so the refused y did not get into the line either.
  EXPECT_NE(tmux.Capture().find("xz]"), std::string::npos);
  Finish();
}

TEST_F(TerminalTest, LineEndingOnTheLastColumnMovesDownOneRowOnly) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  // With the prompt this fills the 80 columns exactly. The cursor is then at the edge, where a
  // wrap and the line end of Enter could together move down two rows; the answer must stand in the
  // very next one.
  Answer(std::string(60, 'w'));
  ASSERT_TRUE(tmux.WaitForText("[www"));
  ScreenGrid screen = tmux.CaptureCells();
  int row = screen.FindRow(kPrompt + std::string(60, 'w'));
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.Text(row + 1), "[" + std::string(60, 'w') + "]");
  Finish();
}

TEST_F(TerminalTest, ResizeKeepsTheLineEditable) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("abcdef");
  ASSERT_TRUE(tmux.WaitForText("abcdef"));
  tmux.Resize(50, 24);
  // The prompt and six letters take 26 columns, so 40 more reach 66 and wrap at the new width of
  // 50. Home must then find its way back over the wrap to the a, which Z overwrites.
  tmux.SendText(std::string(40, 'g'));
  tmux.SendKeys({"Home"});
  tmux.SendText("Z");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("[Zbcdef"));
  Finish();
}

TEST_F(TerminalTest, CtrlCPrintsBreakWaitsForAKeyAndEndsWith130) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("abc");
  // Home puts the cursor on the a, and the break mark must still come after the whole line instead
  // of over it.
  tmux.SendKeys({"Home", "C-c"});
  ASSERT_TRUE(tmux.WaitForText("Hit any key to return to system"));
  ScreenGrid screen = tmux.CaptureCells();
  int row = screen.FindRow(kPrompt + "abc*Break*");
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.Text(row + 1), "Hit any key to return to system");
  EXPECT_FALSE(tmux.WaitForExit(300ms).has_value());  // waiting for the key
  // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl-C.
  EXPECT_EQ(PressUntilExit(tmux, "q"), 130);          // keys before the pause ends are discarded
  EXPECT_EQ(tmux.Capture().find("q"), std::string::npos);  // the key is not echoed
  ExpectModesRestored();
}

TEST_F(TerminalTest, CtrlDOnAnEmptyLineEndsTheInput) {
  StartDriver();
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  // Inside a line this key deletes a character; only on an empty line does it end the input.
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitForText("Input past end of file in module TARVIK   at address"));
  EXPECT_EQ(PressUntilExit(tmux, "Enter"), 1);
  ExpectModesRestored();
}

TEST_F(TerminalTest, TerminatingSignalRestoresTheTerminal) {
  std::string pid_file = tmux.folder() + "/pid";
  // The word echoed at the end is printed by the shell once the program is gone, to show which
  // colours it left behind.
  Start(CONSOLE_DRIVER, "TESSARIN_PID_FILE=" + ShellQuote(pid_file), "echo after");
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  tmux.SendText("abc");
  ASSERT_TRUE(tmux.WaitForText("abc"));
  // The driver writes this file under another name and renames it before it shows the title, so
  // with the prompt on the screen the file is complete.
  std::ifstream in(pid_file);
  std::string pid;
  in >> pid;
  ASSERT_FALSE(pid.empty());
  RunProcess("kill", Arguments({"-TERM", pid}));
  // The shell's status for a program ended by signal 15, SIGTERM: the console must restore the
  // terminal and still be seen to end by the signal.
  EXPECT_EQ(tmux.WaitForExit(), 128 + 15);
  ExpectModesRestored();
  // The attributes were reset: what the shell prints after is uncoloured.
  ScreenGrid screen = tmux.CaptureCells();
  int row = screen.FindRow("after");
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.At(row, 0).foreground, -1);
  EXPECT_EQ(screen.At(row, 0).background, -1);
}

TEST_F(TerminalTest, LineModeOnADumbTerminal) {
  StartDriver("TERM=dumb");
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  Answer("  12  ");
  ASSERT_TRUE(tmux.WaitForText("[12]"));
  // The tab becomes seven blanks, up to position 8 of the answer. A raw tab in the output would
  // show only six, because the bracket moves the a one column to the right.
  Answer("a\tb");
  ASSERT_TRUE(tmux.WaitForText("[a       b]"));
  EXPECT_EQ(tmux.CaptureEscapes().find('\x1b'), std::string::npos);
  Finish();
}

// Output elsewhere: the terminal's own line mode echoes, and nothing the
// program writes there moves or erases what stands on the screen.
TEST_F(TerminalTest, EchoGoesToTheTerminalWhenOutputIsRedirected) {
  std::string output = ShellQuote(tmux.folder() + "/output");
  Start("echo before; " + std::string(CONSOLE_DRIVER) + " > " + output);
  ASSERT_TRUE(tmux.WaitForText("before"));
  // Both answers are typed without waiting for a prompt, since the prompts go to the file.
  Answer("abc");
  Answer("end");
  ASSERT_EQ(tmux.WaitForExit(), 0);
  // The file holds no typed text: the echo belongs to the terminal, and each prompt is followed by
  // the program's own line end.
  EXPECT_EQ(ReadText(tmux.folder() + "/output"),
            kTitleScreen + kPrompt + "\n[abc]\n" + kPrompt + "\n[end]\n");
  ScreenGrid screen = tmux.CaptureCells();
  const int row = screen.FindRow("before");
  ASSERT_GE(row, 0) << tmux.Capture();
  EXPECT_EQ(screen.Text(row + 1), "abc") << tmux.Capture();
  EXPECT_EQ(screen.Text(row + 2), "end") << tmux.Capture();
  EXPECT_EQ(tmux.CaptureEscapes().find('\x1b'), std::string::npos);
  ExpectModesRestored();
}

// The same through a pipe to the same screen: the prompt the pipe shows stays,
// the answer is echoed after it, and only an empty row follows each answer.
TEST_F(TerminalTest, EchoFollowsThePromptOfAPipe) {
  // The status waited for below is that of cat, the last command of the pipeline.
  Start(std::string(TESSARIN_BINARY) + " | cat");
  for (const auto& [prompt, answer] :
       {std::pair{"Number to convert :", "ff"}, std::pair{"In base (2 - 36)  :", "16"},
        std::pair{"To base (2 - 36)  :", "10"}}) {
    ASSERT_TRUE(tmux.WaitForText(prompt)) << tmux.Capture();
    Answer(answer);
    ASSERT_TRUE(tmux.WaitForText(std::string(prompt) + " " + answer)) << tmux.Capture();
  }
  ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Capture();
  ScreenGrid screen = tmux.CaptureCells();
  const int number = screen.FindRow("Number to convert : ff");
  ASSERT_GE(number, 0) << tmux.Capture();
  // Enter is echoed by the terminal as one line end and the program writes another through the
  // pipe, which leaves this empty row.
  EXPECT_EQ(screen.Text(number + 1), "");
  EXPECT_EQ(screen.Text(number + 2), "In base (2 - 36)  : 16");
  EXPECT_EQ(screen.Text(number + 3), "");
  EXPECT_EQ(screen.Text(number + 4), "To base (2 - 36)  : 10");
  // The number was typed as 'ff' and is shown in capitals; 15 * 16 + 15 is 255.
  EXPECT_EQ(screen.Text(number + 7), "FF in base 16 converted to base 10 is 255.")
      << tmux.Capture();
  ExpectModesRestored();
}

struct LongLineCase {
  const char* name;
  std::string environment;
  std::string pipe;  // the output's way to the screen, after the program
};

using test::PrintTo;

class LineModeLongLineTest : public TerminalTest,
                             public testing::WithParamInterface<LongLineCase> {};

// In line mode the screen shows every character typed or pasted, so a line
// longer than the editor keeps is refused whole rather than cut: the bell, and
// the question again; a line of exactly the limit is taken.
TEST_P(LineModeLongLineTest, IsRefusedWithTheBell) {
  const LongLineCase& c = GetParam();
  Start(std::string(CONSOLE_DRIVER) + c.pipe, c.environment);
  ASSERT_TRUE(tmux.WaitForText(kPromptShown));
  // Well over the 255 characters the editor keeps, and five full rows on the screen.
  Answer(std::string(400, '7'));
  ASSERT_TRUE(tmux.WaitForScreen([](const std::string& screen) {
    return screen.find(std::string(80, '7')) != std::string::npos;
  })) << tmux.Capture();
  Answer(std::string(255, '8'));
  Answer("end");
  ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Capture();
  EXPECT_TRUE(tmux.BellRang());
  const std::string screen = tmux.Capture();
  // The later searches start from here, so they prove that the question and the accepted line came
  // after the refusal.
  const std::size_t refused = screen.find("<refused>");
  ASSERT_NE(refused, std::string::npos) << screen;
  // A line cut to the limit would show up as an answer in brackets.
  EXPECT_EQ(screen.find("[7"), std::string::npos) << screen;
  EXPECT_NE(screen.find(kPrompt + std::string(60, '8'), refused), std::string::npos) << screen;
  // The brackets make 257 characters of the 255: three full rows of 80, then 16 eights and the
  // closing bracket.
  EXPECT_NE(screen.find(std::string(16, '8') + "]\n", refused), std::string::npos) << screen;
  ExpectModesRestored();
}

// The two ways into line mode: a terminal that cannot move its cursor, and an output that is not
// the terminal although the keys come from one.
INSTANTIATE_TEST_SUITE_P(InLineMode, LineModeLongLineTest,
                         testing::Values(LongLineCase{"DumbTerminal", "TERM=dumb", ""},
                                         LongLineCase{"OutputThroughAPipe", "", " | cat"}),
                         test::CaseName());

}  // namespace
}  // namespace tessarin::test
