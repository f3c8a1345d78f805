// The Windows units' own rules, run under wine: the command tail taken from
// the command line as typed, the console's key events as the editor's keys,
// and the screen writer's colours as the console's attributes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "front/command_tail_windows.h"
#include "front/console_screen_windows.h"
#include "front/keys_windows.h"
#include "front/screen.h"

namespace tessarin {
namespace {

// One command line and the tail expected from it. The tail begins directly after the program's
// name, so the blank or tab that ends the name belongs to it.
struct TailCase {
  std::string name;
  std::wstring line;
  std::wstring tail;
};

using test::PrintTo;

class TailTest : public testing::TestWithParam<TailCase> {};

TEST_P(TailTest, IsWhatFollowsTheProgramsName) {
  // The comparison is made inside EXPECT_TRUE, so a failure reports a false expression rather than
  // the two wide strings; the case itself has to tell which line went wrong.
  EXPECT_TRUE(TailAfterProgramName(GetParam().line) == GetParam().tail);
}

// An unquoted name ends at the first blank or tab, a quoted one at its closing quote even with no
// blank after it, and an unclosed quote takes the whole line, leaving an empty tail. Blanks are
// not trimmed: the BlanksKept tail has three in front and two behind.
INSTANTIATE_TEST_SUITE_P(CommandLines, TailTest,
                         testing::ValuesIn(std::vector<TailCase>{
                             {"NoTail", L"tessarin.exe", L""},
                             {"OneBlank", L"tessarin.exe /ENCODE", L" /ENCODE"},
                             {"BlanksKept", L"tessarin   /showcode  ", L"   /showcode  "},
                             {"TabEndsTheName", L"tessarin\t/x", L"\t/x"},
                             {"QuotedName", L"\"C:\\Program Files\\tessarin.exe\" /DECODE",
                              L" /DECODE"},
                             {"QuotedNameNoBlank", L"\"tessarin\"/x", L"/x"},
                             {"UnclosedQuote", L"\"tessarin /x", L""},
                             {"QuotesInTheTailStay", L"tessarin \"/ENCODE\"", L" \"/ENCODE\""},
                         }),
                         test::CaseName());

struct KeyCase {
  std::string name;
  WORD virtualKey;
  wchar_t character;
  DWORD state;
  std::optional<Key> key;  // nothing: not a key of the editor's
  // Left at 0 in the cases that give no character, which then also require that none is reported:
  // Enter arrives with character 13, yet the press must carry 0.
  char typed = 0;
};

// Builds a single key-down record from a case; fields not set here, such as the scan code, stay
// zero.
KEY_EVENT_RECORD Pressed(const KeyCase& c) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = TRUE;
  event.wRepeatCount = 1;
  event.wVirtualKeyCode = c.virtualKey;
  event.uChar.UnicodeChar = c.character;
  event.dwControlKeyState = c.state;
  return event;
}

class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, IsTheEditorsKey) {
  const KeyCase& c = GetParam();
  const std::optional<KeyPress> press = KeyOf(Pressed(c));
  // Has to be an ASSERT: it ends the test when only one side holds a value, so past the return
  // below both optionals are filled and can be dereferenced.
  ASSERT_EQ(press.has_value(), c.key.has_value());
  if (!press) return;
  EXPECT_EQ(press->key, *c.key);
  EXPECT_EQ(press->character, c.typed);
}

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;

// Key::kUnknown and nullopt differ: an unsupported key such as Up still yields a press, while
// Shift or Ctrl alone yields none. AltGr arrives as left Ctrl plus right Alt, so that pair must
// type its character instead of acting as a Ctrl or Alt shortcut.
INSTANTIATE_TEST_SUITE_P(KeyEvents, KeyTest,
                         testing::ValuesIn(std::vector<KeyCase>{
                             {"Letter", 'A', L'a', 0, Key::kCharacter, 'a'},
                             {"Blank", VK_SPACE, L' ', 0, Key::kCharacter, ' '},
                             {"Left", VK_LEFT, 0, 0, Key::kLeft},
                             {"Right", VK_RIGHT, 0, 0, Key::kRight},
                             {"CtrlLeft", VK_LEFT, 0, kCtrl, Key::kWordLeft},
                             {"CtrlRight", VK_RIGHT, 0, RIGHT_CTRL_PRESSED, Key::kWordRight},
                             {"AltB", 'B', L'b', kAlt, Key::kWordLeft},
                             {"AltF", 'F', L'f', kAlt, Key::kWordRight},
                             {"Home", VK_HOME, 0, 0, Key::kHome},
                             {"End", VK_END, 0, 0, Key::kEnd},
                             {"Backspace", VK_BACK, 8, 0, Key::kBackspace},
                             {"Delete", VK_DELETE, 0, 0, Key::kDelete},
                             {"Insert", VK_INSERT, 0, 0, Key::kInsert},
                             {"EscClearsTheLine", VK_ESCAPE, 27, 0, Key::kClearLine},
                             {"Tab", VK_TAB, 9, 0, Key::kTab},
                             {"Enter", VK_RETURN, 13, 0, Key::kEnter},
                             {"CtrlC", 'C', 3, kCtrl, Key::kBreak},
                             {"CtrlD", 'D', 4, kCtrl, Key::kDeleteOrEnd},
                             {"CtrlZ", 'Z', 26, kCtrl, Key::kSuspend},
                             {"CtrlA", 'A', 1, kCtrl, Key::kHome},
                             {"CtrlK", 'K', 11, kCtrl, Key::kDeleteToEnd},
                             {"CtrlU", 'U', 21, kCtrl, Key::kClearLine},
                             {"AltGrTypes", 'Q', L'@', kCtrl | RIGHT_ALT_PRESSED, Key::kCharacter,
                              '@'},
                             {"AltLetterRings", 'X', L'x', kAlt, Key::kUnknown},
                             {"UpRings", VK_UP, 0, 0, Key::kUnknown},
                             {"FunctionKeyRings", VK_F1, 0, 0, Key::kUnknown},
                             {"AboveAsciiRings", 'E', 0xE9, 0, Key::kUnknown},
                             {"ShiftAlone", VK_SHIFT, 0, SHIFT_PRESSED, std::nullopt},
                             {"CtrlAlone", VK_CONTROL, 0, kCtrl, std::nullopt},
                         }),
                         test::CaseName());

TEST(KeyTest, ReleaseIsNoKey) {
  // The same record as the Letter case except for bKeyDown, so only the release can account for
  // the empty result.
  KEY_EVENT_RECORD released = Pressed({"", 'A', L'a', 0, Key::kCharacter, 'a'});
  released.bKeyDown = FALSE;
  EXPECT_FALSE(KeyOf(released).has_value());
}

// Every colour the program can set draws as the palette number itself:
// (background mod 8) * 16 + (foreground mod 16), whatever was set before.
TEST(AttributesTest, ColorSequencesGiveThePaletteNumbers) {
  // The ranges run past the palette's to exercise the folding: foreground 17 on background 9 gives
  // (9 % 8) * 16 + 17 % 16 = 17, or 0x11.
  for (int foreground = 0; foreground <= 31; ++foreground) {
    for (int background = 0; background <= 15; ++background) {
      const auto expected = static_cast<WORD>((background % 8) * 16 + foreground % 16);
      // Differing starting attributes, one with all eight colour bits set, expose any bit that a
      // sequence fails to overwrite.
      for (WORD before : {WORD{0x07}, WORD{0xFF}, WORD{0x9B}}) {
        EXPECT_EQ(AttributesAfter(ColorSequence(foreground, background), before, 0x07), expected)
            << foreground << " on " << background << " after " << before;
      }
    }
  }
}

TEST(AttributesTest, ResetGoesBackToTheAttributesFound) {
  // Current and found attributes differ, and neither is 0x07, so a reset that kept the current
  // colours or used a fixed grey on black would fail.
  EXPECT_EQ(AttributesAfter("\x1b[0m", 0x1B, 0x2F), 0x2F);
  // An SGR sequence without a number counts as 0, so it must reset as well.
  EXPECT_EQ(AttributesAfter("\x1b[m", 0x1B, 0x07), 0x07);
}

}  // namespace
}  // namespace tessarin
