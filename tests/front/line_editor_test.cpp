/*
 * Tests the pieces of line input separately, without a terminal. Raw bytes are decoded into key
 * presses, a LineEditor applies each press to its text and cursor and reports a result, and the
 * drawing functions turn text and cursor into rows, columns and escape sequences. Editor tests
 * share one fixture that starts with an empty line for each test. The drawing tests pass the
 * cursor's row from one redraw to the next, because a redraw must first climb back to the row
 * where the line starts.
 */
#include "front/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "front/keys_posix.h"

namespace tessarin {
namespace {

// For keys that carry no character; the character field is filled with 0.
KeyPress Press(Key key) {
  return {key, 0};
}

class LineEditorTest : public testing::Test {
 protected:
  // Stores one result per character, so a test can look at the last one with results.back(). Apply
  // below returns its result and does not store it.
  void Type(std::string_view text) {
    for (char c : text) results.push_back(editor.Apply({Key::kCharacter, c}));
  }
  EditResult Apply(Key key) { return editor.Apply(Press(key)); }
  void Expect(std::string_view text, std::size_t cursor) {
    EXPECT_EQ(editor.text(), text);
    EXPECT_EQ(editor.cursor(), cursor);
  }

  LineEditor editor;
  std::vector<EditResult> results;
};

TEST_F(LineEditorTest, TypingOverwrites) {
  Type("abcd");
  Apply(Key::kHome);
  Type("XY");
  Expect("XYcd", 2);
  Apply(Key::kEnd);
  Type("e");
  Expect("XYcde", 5);
}

// Backspace removes the Y and leaves the cursor at 3, where Z is still inserted. Right then steps
// over c to 5 and ends inserting, so Q replaces d instead of pushing it along.
TEST_F(LineEditorTest, InsertHoldsUntilAMovementKey) {
  Type("abcd");
  Apply(Key::kLeft);
  Apply(Key::kLeft);
  Apply(Key::kInsert);
  Type("XY");
  Expect("abXYcd", 4);
  EXPECT_TRUE(editor.inserting());
  Apply(Key::kBackspace);  // not a movement key
  EXPECT_TRUE(editor.inserting());
  Type("Z");
  Expect("abXZcd", 4);
  Apply(Key::kRight);
  EXPECT_FALSE(editor.inserting());
  Type("Q");
  Expect("abXZcQ", 6);
}

TEST_F(LineEditorTest, InsertKeyTogglesBack) {
  Type("ab");
  Apply(Key::kHome);
  Apply(Key::kInsert);
  Apply(Key::kInsert);
  Type("X");
  Expect("Xb", 1);
}

// The number of blanks depends on the cursor: 5 from column offset 3, 8 from offset 8, and 7 from
// offset 1 after the x. In the last case the old text moves right by 7 and none of it is
// overwritten.
TEST_F(LineEditorTest, TabInsertsBlanksToTheNextMultipleOfEight) {
  Type("abc");
  Apply(Key::kTab);
  Expect("abc     ", 8);
  Apply(Key::kTab);
  Expect("abc             ", 16);
  Apply(Key::kHome);
  Type("x");
  Apply(Key::kTab);  // inserts, even while typing overwrites
  Expect("x       bc             ", 8);
}

// The limit applies to the length of the line, not to the keystroke. A full line still accepts
// overwriting, but appending or inserting rings the bell and leaves the text alone.
TEST_F(LineEditorTest, TwoHundredFiftyFiveCharactersAtMost) {
  Type(std::string(kMaxTypedLength, 'a'));
  EXPECT_EQ(results.back(), EditResult::kChanged);
  Type("b");
  EXPECT_EQ(results.back(), EditResult::kBell);
  Expect(std::string(kMaxTypedLength, 'a'), kMaxTypedLength);
  Apply(Key::kHome);
  Type("c");  // overwriting does not lengthen the line
  EXPECT_EQ(results.back(), EditResult::kChanged);
  Apply(Key::kInsert);
  Type("d");
  EXPECT_EQ(results.back(), EditResult::kBell);
  std::string expected(kMaxTypedLength, 'a');
  expected[0] = 'c';
  EXPECT_EQ(editor.text(), expected);
}

// No partial tab is made: from 250 the next stop is 256, one past the limit, so nothing is added.
// From 247 a single blank reaches 248.
TEST_F(LineEditorTest, TabThatWouldPassTheLimitIsRefusedWhole) {
  Type(std::string(250, 'a'));
  EXPECT_EQ(Apply(Key::kTab), EditResult::kBell);  // six blanks would make 256
  EXPECT_EQ(editor.text().size(), 250u);
  Apply(Key::kClearLine);
  Type(std::string(247, 'a'));
  EXPECT_EQ(Apply(Key::kTab), EditResult::kChanged);
  EXPECT_EQ(editor.text().size(), 248u);
}

// Words start at 0, 5 and 9, and the text ends at 14. Moving right from the last word goes to the
// end of the text, and moving left at 0 stays there.
TEST_F(LineEditorTest, WordMovesStopAtWordStarts) {
  Type("one  two three");
  Apply(Key::kWordLeft);
  EXPECT_EQ(editor.cursor(), 9u);
  Apply(Key::kWordLeft);
  EXPECT_EQ(editor.cursor(), 5u);
  Apply(Key::kWordLeft);
  EXPECT_EQ(editor.cursor(), 0u);
  Apply(Key::kWordLeft);
  EXPECT_EQ(editor.cursor(), 0u);
  Apply(Key::kWordRight);
  EXPECT_EQ(editor.cursor(), 5u);
  Apply(Key::kWordRight);
  EXPECT_EQ(editor.cursor(), 9u);
  Apply(Key::kWordRight);
  EXPECT_EQ(editor.cursor(), 14u);
}

// The line goes from abcdef to acdef, adef, def and d. On a line with text, kDeleteOrEnd acts like
// Delete, and with nothing under the cursor it reports no change; it must not end the input there.
TEST_F(LineEditorTest, DeletingKeys) {
  Type("abcdef");
  Apply(Key::kHome);
  Apply(Key::kRight);
  Apply(Key::kDelete);
  Expect("acdef", 1);
  Apply(Key::kDeleteOrEnd);
  Expect("adef", 1);
  Apply(Key::kBackspace);
  Expect("def", 0);
  EXPECT_EQ(Apply(Key::kBackspace), EditResult::kUnchanged);
  Apply(Key::kRight);
  Apply(Key::kDeleteToEnd);
  Expect("d", 1);
  EXPECT_EQ(Apply(Key::kDelete), EditResult::kUnchanged);  // nothing at the cursor
  EXPECT_EQ(Apply(Key::kDeleteOrEnd), EditResult::kUnchanged);
  Apply(Key::kClearLine);
  Expect("", 0);
}

// What counts is that the line is empty now: one that was typed and then cleared ends the input as
// well.
TEST_F(LineEditorTest, CtrlDOnAnEmptyLineEndsTheInput) {
  EXPECT_EQ(Apply(Key::kDeleteOrEnd), EditResult::kEndOfInput);
  Type("a");
  Apply(Key::kClearLine);
  EXPECT_EQ(Apply(Key::kDeleteOrEnd), EditResult::kEndOfInput);
}

// Windows' Ctrl+Z and Enter: the end of input only on an empty line; typed
// text stays as it was, and the key rings the bell.
TEST_F(LineEditorTest, EndOfInputMarkEndsOnlyAnEmptyLine) {
  Type("ab");
  EXPECT_EQ(Apply(Key::kEndOfInput), EditResult::kBell);
  Expect("ab", 2);
  Apply(Key::kClearLine);
  EXPECT_EQ(Apply(Key::kEndOfInput), EditResult::kEndOfInput);
}

TEST_F(LineEditorTest, EnterEndsWhereverTheCursorStands) {
  Type("abc");
  Apply(Key::kHome);
  EXPECT_EQ(Apply(Key::kEnter), EditResult::kDone);
  EXPECT_EQ(editor.text(), "abc");
}

// Break and suspend are handed back as results for the caller to act on; neither they nor an
// unknown key may leave anything in the text.
TEST_F(LineEditorTest, ControlKeysAreNeverInserted) {
  EXPECT_EQ(Apply(Key::kUnknown), EditResult::kBell);
  EXPECT_EQ(Apply(Key::kBreak), EditResult::kBreak);
  EXPECT_EQ(Apply(Key::kSuspend), EditResult::kSuspend);
  EXPECT_EQ(editor.text(), "");
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  Key key;
  // How many bytes the key used up. 0 means the bytes so far are only the beginning of a key and
  // more must be read before deciding.
  std::size_t length;
};

using test::PrintTo;

class DecodeKeyTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeyTest, DecodesTheFirstKey) {
  // The false says that the wait for further bytes is not over, so an unfinished sequence gives
  // length 0.
  DecodedKey decoded = DecodeKey(GetParam().bytes, false);
  EXPECT_EQ(decoded.press.key, GetParam().key);
  EXPECT_EQ(decoded.length, GetParam().length);
}

// Trailing bytes such as the x after Ctrl+Right must not be counted, since they belong to the next
// key. An unbound sequence is consumed whole so that its tail is not typed as text. Esc followed
// by another Esc is a key by itself, and the second Esc is left to start the arrow sequence.
const DecodeCase kDecodeCases[] = {
    {"Letter", "ab", Key::kCharacter, 1},
    {"Left", "\x1b[D", Key::kLeft, 3},
    {"RightInApplicationMode", "\x1bOC", Key::kRight, 3},
    {"CtrlLeft", "\x1b[1;5D", Key::kWordLeft, 6},
    {"CtrlRight", "\x1b[1;5Cx", Key::kWordRight, 6},
    {"AltB",
     "\x1b"
     "b",
     Key::kWordLeft, 2},
    {"AltF",
     "\x1b"
     "f",
     Key::kWordRight, 2},
    {"Home", "\x1b[H", Key::kHome, 3},
    {"HomeVt220", "\x1b[1~", Key::kHome, 4},
    {"End", "\x1b[F", Key::kEnd, 3},
    {"EndVt220", "\x1b[4~", Key::kEnd, 4},
    {"Insert", "\x1b[2~", Key::kInsert, 4},
    {"Delete", "\x1b[3~", Key::kDelete, 4},
    {"CtrlA", "\x01", Key::kHome, 1},
    {"CtrlE", "\x05", Key::kEnd, 1},
    {"CtrlB", "\x02", Key::kLeft, 1},
    {"CtrlF", "\x06", Key::kRight, 1},
    {"CtrlC", "\x03", Key::kBreak, 1},
    {"CtrlD", "\x04", Key::kDeleteOrEnd, 1},
    {"CtrlK", "\x0b", Key::kDeleteToEnd, 1},
    {"CtrlU", "\x15", Key::kClearLine, 1},
    {"CtrlZ", "\x1a", Key::kSuspend, 1},
    {"Tab", "\t", Key::kTab, 1},
    {"Return", "\r", Key::kEnter, 1},
    {"Backspace", "\x7f", Key::kBackspace, 1},
    {"CtrlH", "\x08", Key::kBackspace, 1},
    {"OtherControlByte", "\x07", Key::kUnknown, 1},
    {"HighByte", "\xc3\xa4", Key::kUnknown, 1},
    {"UpArrowIsUnbound", "\x1b[A", Key::kUnknown, 3},
    {"UnknownSequenceIsEatenWhole", "\x1b[15~x", Key::kUnknown, 5},
    {"AltWithNoBinding", "\x1bx", Key::kUnknown, 2},
    {"EscBeforeAnotherEsc", "\x1b\x1b[D", Key::kClearLine, 1},
    {"LoneEscWaitsForMore", "\x1b", Key::kUnknown, 0},
    {"CutOffSequenceWaitsForMore", "\x1b[1;", Key::kUnknown, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, DecodeKeyTest, testing::ValuesIn(kDecodeCases), test::CaseName());

// Once the wait is over, no result may have length 0. A lone Esc becomes a key, and a sequence
// that was cut off is consumed as unknown, all 4 bytes of it.
TEST(DecodeKeyTest, AfterTheWaitALoneEscClearsTheLine) {
  DecodedKey decoded = DecodeKey("\x1b", true);
  EXPECT_EQ(decoded.press.key, Key::kClearLine);
  EXPECT_EQ(decoded.length, 1u);
  decoded = DecodeKey("\x1b[1;", true);
  EXPECT_EQ(decoded.press.key, Key::kUnknown);
  EXPECT_EQ(decoded.length, 4u);
}

TEST(PositionOfTest, WrapsAtTheWidth) {
  // A prompt of 20 and 255 typed characters span four rows of 80.
  EXPECT_EQ(PositionOf(20, 80, 0).row, 0);
  // Rows count from 0 and columns from 1. The last case is 20 + 255 = 275 cells, which is 3 full
  // rows of 80 and 35 cells more, hence row 3, column 36.
  EXPECT_EQ(PositionOf(20, 80, 0).column, 21);
  EXPECT_EQ(PositionOf(20, 80, 59).column, 80);
  EXPECT_EQ(PositionOf(20, 80, 60).row, 1);
  EXPECT_EQ(PositionOf(20, 80, 60).column, 1);
  EXPECT_EQ(PositionOf(20, 80, 255).row, 3);
  EXPECT_EQ(PositionOf(20, 80, 255).column, 36);
}

// The prefix counts the prompt's cells, while cursor and length count typed characters only. The
// row is the cursor's, counted from 0 at the prompt's first row, after the terminal has rewrapped
// the line.
struct RewrapCase {
  const char* name;
  int prefix;
  int oldWidth;
  int newWidth;
  std::size_t cursor;
  std::size_t length;
  int row;
};

class RowAfterRewrapTest : public testing::TestWithParam<RewrapCase> {};

TEST_P(RowAfterRewrapTest, FollowsTheTerminal) {
  const RewrapCase& c = GetParam();
  EXPECT_EQ(RowAfterRewrap(c.prefix, c.oldWidth, c.newWidth, c.cursor, c.length), c.row);
}

// Inside the line the row is (prefix + cursor) / newWidth: 35 / 30 gives 1. At the end of exactly
// filled rows the cursor stays on the last one, so 120 cells at 30 give 3 and not 4. If the line
// filled its rows at the old width, a break was drawn after it, and the cursor is on the row
// below: 60 cells at 50 take two rows, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Resize, RowAfterRewrapTest,
    testing::ValuesIn(std::vector<RewrapCase>{
        {"InsideTheLine", 20, 80, 30, 15, 100, 1},
        {"AtTheEnd", 20, 80, 33, 100, 100, 3},
        // 120 cells fill four rows of 30: the cursor waits at the end of the fourth.
        {"AtTheEndOfExactRows", 20, 80, 30, 100, 100, 3},
        // Drawn ending on the last column of 60, so our own break follows the line.
        {"AfterOurBreak", 20, 60, 50, 40, 40, 2},
        {"AfterOurBreakOnExactRows", 20, 60, 30, 40, 40, 2},
        {"InsideALineWithOurBreak", 20, 60, 50, 10, 40, 0},
        {"EmptyAfterThePrompt", 20, 80, 30, 0, 0, 0},
        {"EmptyAfterAPromptFillingTheRow", 20, 80, 20, 0, 0, 0},
        {"NothingAtAll", 0, 80, 30, 0, 0, 0},
        {"Widened", 20, 30, 120, 101, 101, 1},
    }),
    test::CaseName());

// The 20 cells of the prompt are skipped, not redrawn, so the text starts at column 21. \x1b[J
// then erases what a longer earlier text left behind.
TEST(RedrawLineTest, RedrawsFromTheLineStartAndPlacesTheCursor) {
  int cursor_row = 0;
  EXPECT_EQ(RedrawLine("abc", 1, 20, 80, "", cursor_row), "\r\x1b[21Gabc\x1b[J\r\x1b[22G");
  EXPECT_EQ(cursor_row, 0);
}

// The cursor row is read and updated. 20 + 70 = 90 cells end on row 1, column 11. The second call
// therefore climbs one row before drawing and, as the text ends on row 1 again, climbs once more
// to reach the cursor at its start.
TEST(RedrawLineTest, WrappedLineMovesUpToItsStart) {
  int cursor_row = 0;
  std::string text(70, 'x');  // from column 21 of 80: ends on the next row
  std::string out = RedrawLine(text, text.size(), 20, 80, "\x1b[0;94;40m", cursor_row);
  EXPECT_EQ(out, "\r\x1b[21G\x1b[0;94;40m" + text + "\x1b[J\r\x1b[11G");
  EXPECT_EQ(cursor_row, 1);
  out = RedrawLine(text, 0, 20, 80, "", cursor_row);
  EXPECT_EQ(out, "\x1b[1A\r\x1b[21G" + text + "\x1b[J\x1b[1A\r\x1b[21G");
  EXPECT_EQ(cursor_row, 0);
}

// 20 + 60 cells fill the row exactly, and a terminal would leave the cursor waiting at the last
// column. The explicit line break puts it on row 1 for certain, and the erase comes after that
// break.
TEST(RedrawLineTest, EndingOnTheLastColumnBreaksTheLine) {
  int cursor_row = 0;
  std::string text(60, 'x');
  EXPECT_EQ(RedrawLine(text, 60, 20, 80, "", cursor_row), "\r\x1b[21G" + text + "\r\n\x1b[J\r");
  EXPECT_EQ(cursor_row, 1);
}

}  // namespace
}  // namespace tessarin
