/*
 * Checks what the screen output sends, byte by byte, with a string in place of the terminal. Two
 * pure functions are tested through tables first: the mapping of colour numbers to ANSI sequences
 * and the decision to start a new line before a text. The ScreenWriter tests then cover how these
 * combine with the tracked column and colours. Output reaches the string only after a flush, so
 * tests flush before they compare.
 */
#include "front/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/stop.h"
#include "case_names.h"

namespace tessarin {
namespace {

class StringSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { written += bytes; }
  std::string written;
};

struct ColorCase {
  const char* name;
  int foreground;
  int background;
  const char* sequence;
};

using test::PrintTo;

class ColorSequenceTest : public testing::TestWithParam<ColorCase> {};

// Palette and ANSI numbers have red and blue in swapped places, so 1 becomes 4, 4 becomes 1, 3
// becomes 6 and 6 becomes 3. Foregrounds 8 to 15 use the bright codes from 90, and 16 and up add
// blinking: 30 is 16 + 14, giving 5;93. Backgrounds wrap at 8, so 9 is drawn as 1.
TEST_P(ColorSequenceTest, MapsThePaletteToAnsi) {
  EXPECT_EQ(ColorSequence(GetParam().foreground, GetParam().background), GetParam().sequence);
}

const ColorCase kColorCases[] = {
    {"GreyOnBlack", 7, 0, "\x1b[0;37;40m"},
    {"LightCyanOnBlue", 11, 9, "\x1b[0;96;44m"},
    {"BlueIsAnsiBlue", 1, 1, "\x1b[0;34;44m"},
    {"CyanIsAnsiCyan", 3, 3, "\x1b[0;36;46m"},
    {"RedIsAnsiRed", 4, 4, "\x1b[0;31;41m"},
    {"BrownIsAnsiYellow", 6, 6, "\x1b[0;33;43m"},
    {"GreenAndMagentaStay", 2, 5, "\x1b[0;32;45m"},
    {"DarkGreyIsBrightBlack", 8, 0, "\x1b[0;90;40m"},
    {"LightBlue", 9, 0, "\x1b[0;94;40m"},
    {"LightGreen", 10, 0, "\x1b[0;92;40m"},
    {"LightRed", 12, 0, "\x1b[0;91;40m"},
    {"Yellow", 14, 0, "\x1b[0;93;40m"},
    {"White", 15, 7, "\x1b[0;97;47m"},
    {"BackgroundWrapsAtEight", 0, 15, "\x1b[0;30;47m"},
    {"SixteenBlinks", 16, 0, "\x1b[0;5;30;40m"},
    {"BlinkingYellow", 30, 1, "\x1b[0;5;93;44m"},
};

INSTANTIATE_TEST_SUITE_P(Palette, ColorSequenceTest, testing::ValuesIn(kColorCases),
                         test::CaseName());

struct FitCase {
  const char* name;
  std::size_t length;
  int column;
  int width;
  bool line_end;
};

class LineFitTest : public testing::TestWithParam<FitCase> {};

// The columns left are width - column + 1: 11 from column 70, 20 from column 61. Column 1 never
// ends a line, however long the text, and from any other column tested 256 characters do so even
// where 399 columns are free.
TEST_P(LineFitTest, EndsTheLineOnlyWhenTheTextDoesNotFit) {
  const FitCase& c = GetParam();
  EXPECT_EQ(NeedsLineEnd(c.length, c.column, c.width), c.line_end);
}

const FitCase kFitCases[] = {
    {"TwentyFromColumnSeventyDoesNotFit", 20, 70, 80, true},
    {"TwentyFromColumnSixtyOneFitsExactly", 20, 61, 80, false},
    {"TwentyOneFromColumnSixtyOneDoesNotFit", 21, 61, 80, true},
    {"EmptyTextNeverEndsTheLine", 0, 79, 80, false},
    {"ColumnOneNeverEndsTheLine", 300, 1, 80, false},
    {"TwoHundredFiftySixAlwaysEndTheLine", 256, 2, 400, true},
    {"TwoHundredFiftyFiveFitAWideLine", 255, 2, 400, false},
    {"NoColumnLeftPastTheWidth", 1, 81, 80, true},
    {"RedirectedColumnPastTheWidth", 1, 120, 80, true},
};

INSTANTIATE_TEST_SUITE_P(Columns, LineFitTest, testing::ValuesIn(kFitCases), test::CaseName());

class ScreenWriterTest : public testing::Test {
 protected:
  // Returns everything since the sink was last cleared, not just the newest output.
  std::string Written() {
    writer.Flush();
    return sink.written;
  }
  // Counts from column 1, so it is right only while nothing stands on the line.
  void MoveToColumn(int column) { writer.PrintText(std::string(column - 1, '.')); }

  StringSink sink;
  ScreenWriter writer{sink, true, true};
};

TEST_F(ScreenWriterTest, TwentyCharactersFromColumnSeventyStartANewLine) {
  MoveToColumn(70);
  writer.Flush();
  // Drops the dots and the first colour sequence; the colour does not change, so it is not sent
  // again.
  sink.written.clear();
  writer.PrintText("Number to convert : ");
  EXPECT_EQ(Written(), "\nNumber to convert : ");
  EXPECT_EQ(writer.column(), 21);
}

TEST_F(ScreenWriterTest, TwentyCharactersFromColumnSixtyOneFitExactly) {
  MoveToColumn(61);
  writer.Flush();
  sink.written.clear();
  writer.PrintText("Number to convert : ");
  EXPECT_EQ(Written(), "Number to convert : ");
  EXPECT_EQ(writer.column(), 81);  // waiting after the last column
  writer.PrintText("x");           // has a column left: no line end of ours
  EXPECT_EQ(writer.column(), 2);
}

// The first 13 bytes are the 10 of the colour sequence, then ab and the line end. The 256
// characters fill three rows of 80 and leave 16 on the fourth, so the column is 17.
TEST_F(ScreenWriterTest, LongTextStartsOnItsOwnLineAndWraps) {
  writer.PrintText("ab");
  writer.PrintText(std::string(256, 'x'));
  EXPECT_EQ(Written().substr(0, 13), "\x1b[0;37;40mab\n");
  EXPECT_EQ(writer.column(), 256 - 3 * 80 + 1);
}

// An empty text sends nothing and leaves the column alone.
TEST_F(ScreenWriterTest, EmptyLineOnlyEndsTheLine) {
  writer.PrintText("abc");
  writer.PrintText("");
  writer.LineEnd();
  EXPECT_EQ(Written(), "\x1b[0;37;40mabc\n");
  EXPECT_EQ(writer.column(), 1);
}

// A colour is held back until something is written in it. A line end counts as such, so the change
// back to 7 on 0 goes out before the line feed.
TEST_F(ScreenWriterTest, ColoursAreSentOnlyWhenTheyChangeAndBeforeTheLineEnd) {
  writer.SetColor(11, 9);
  writer.SetColor(7, 0);  // nothing printed in 11 on 9: nothing sent
  writer.PrintText("a");
  writer.SetColor(11, 9);
  writer.PrintText("b");
  writer.SetColor(7, 0);
  writer.LineEnd();
  writer.ResetAttributes();
  EXPECT_EQ(Written(), "\x1b[0;37;40ma\x1b[0;96;44mb\x1b[0;37;40m\n\x1b[0m");
}

TEST_F(ScreenWriterTest, ForegroundAloneKeepsTheBackground) {
  writer.SetColor(11, 9);
  writer.SetForeground(7);
  EXPECT_EQ(writer.background(), 9);
  writer.PrintText("a");
  EXPECT_EQ(Written(), "\x1b[0;37;44ma");
  writer.SetColor(7, 0);
  EXPECT_EQ(writer.background(), 0);
}

// The accepted ranges are 0 to 31 for the foreground and 0 to 15 for the background, both ends
// included.
TEST_F(ScreenWriterTest, OutOfRangeColoursStop) {
  EXPECT_NO_THROW(writer.SetColor(31, 15));
  EXPECT_NO_THROW(writer.SetColor(0, 0));
  EXPECT_THROW(writer.SetColor(32, 0), Stop);
  EXPECT_THROW(writer.SetColor(-1, 0), Stop);
  EXPECT_THROW(writer.SetColor(7, 16), Stop);
  EXPECT_THROW(writer.SetForeground(40), Stop);
  // EXPECT_THROW checks only the type, so the message is compared here.
  try {
    writer.SetColor(7, -1);
    ADD_FAILURE() << "a background of -1 did not stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, kIllegalFunctionCall);
  }
}

// Without any output there is no colour to undo, and the reset must send no bytes.
TEST_F(ScreenWriterTest, NoResetWithoutAStyledRun) {
  writer.ResetAttributes();
  EXPECT_EQ(Written(), "");
}

// With both flags off no escape sequences are sent and the column runs on past 80. The y then
// finds no room and starts a new line.
TEST(RedirectedScreenWriterTest, PlainTextCountsColumnsWithoutWrapping) {
  StringSink sink;
  ScreenWriter writer(sink, false, false);
  writer.SetColor(11, 9);
  writer.PrintText(std::string(100, 'x'));
  EXPECT_EQ(writer.column(), 101);
  writer.PrintText("y");  // no columns left on a line of 80
  writer.LineEnd();
  writer.ResetAttributes();
  writer.Flush();
  EXPECT_EQ(sink.written, std::string(100, 'x') + "\ny\n");
}

}  // namespace
}  // namespace tessarin
