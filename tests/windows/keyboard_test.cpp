// The Windows key reader on a real console: key events written into the
// console's own input with WriteConsoleInputW, then read back as the editor
// reads them. It needs a console, so the tmux test runs it in wine's.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "front/keys.h"
#include "front/terminal.h"

namespace tessarin {
namespace {

// Builds console input records, queues them with Type and reads them back through the keyboard's
// NextKey, comparing the presses that come out with the sequence that went in. The console's input
// buffer outlives a single test, so the fixture discards what is pending before each one. Each
// test queues its records before it reads, so a reader that must look past a Ctrl+Z finds the next
// key already there.
INPUT_RECORD KeyRecord(WORD virtualKey, wchar_t character, DWORD state, bool down = true,
                       WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

// Ctrl with a letter gives the letter's place in the alphabet as its character: 'Z' is 90, less 64
// is 26.
const INPUT_RECORD kCtrlZ = KeyRecord('Z', 26, LEFT_CTRL_PRESSED);
const INPUT_RECORD kEnter = KeyRecord(VK_RETURN, 13, 0);

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    DWORD mode = 0;
    // GetConsoleMode fails on a redirected input. A fatal failure in SetUp keeps the test's body
    // from running.
    ASSERT_TRUE(GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) << "run it on a console";
    keyboard_.Discard();
  }
  void Type(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                                   static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }
  KeyPress Next() {
    const KeyInput input = keyboard_.NextKey();
    // Not an ASSERT, which needs a function returning void: a wrong kind is recorded and the test
    // goes on.
    EXPECT_EQ(input.kind, KeyInput::Kind::kKey);
    return input.press;
  }

  // Declared before the keyboard, so the modes are set up first and torn down last.
  terminal::TypingModes modes_{terminal::Keys::kRaw, terminal::Interrupts::kReported};
  Keyboard keyboard_;
};

TEST_F(KeyboardTest, CtrlZThenEnterEndsTheInput) {
  // The release of Z lies between the two presses and must not count as the key that follows
  // Ctrl+Z.
  Type({kCtrlZ, KeyRecord('Z', 26, LEFT_CTRL_PRESSED, false), kEnter});
  EXPECT_EQ(Next().key, Key::kEndOfInput);
}

TEST_F(KeyboardTest, CtrlZBeforeAnotherKeyRingsAndKeepsThatKey) {
  // Five presses give four results: the first Ctrl+Z is answered by 'a', which is kept; the second
  // by the third, which then pairs with Enter.
  Type({kCtrlZ, KeyRecord('A', L'a', 0), kCtrlZ, kCtrlZ, kEnter});
  EXPECT_EQ(Next().key, Key::kUnknown);
  const KeyPress a = Next();
  EXPECT_EQ(a.key, Key::kCharacter);
  EXPECT_EQ(a.character, 'a');
  EXPECT_EQ(Next().key, Key::kUnknown);  // the first Ctrl+Z: another one followed
  EXPECT_EQ(Next().key, Key::kEndOfInput);
}

TEST_F(KeyboardTest, RepeatsReleasesAndModifiersAsTyped) {
  // Shift alone and the release yield nothing, and the record with repeat 3 yields three presses,
  // so five reads empty the queue.
  Type({KeyRecord(VK_SHIFT, 0, SHIFT_PRESSED), KeyRecord('X', L'X', SHIFT_PRESSED, true, 3),
        KeyRecord('X', L'X', SHIFT_PRESSED, false), KeyRecord(VK_LEFT, 0, LEFT_CTRL_PRESSED),
        kEnter});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Next().character, 'X');
  EXPECT_EQ(Next().key, Key::kWordLeft);
  EXPECT_EQ(Next().key, Key::kEnter);
}

TEST_F(KeyboardTest, BufferSizeEventIsAResize) {
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resize.Event.WindowBufferSizeEvent.dwSize = {80, 24};
  Type({resize, kEnter});
  // Read directly, since Next expects a key.
  const KeyInput input = keyboard_.NextKey();
  EXPECT_EQ(input.kind, KeyInput::Kind::kEvent);
  EXPECT_EQ(input.event, terminal::Event::kResized);
  EXPECT_EQ(Next().key, Key::kEnter);
}

TEST_F(KeyboardTest, DiscardDropsWhatWasTyped) {
  Type({KeyRecord('A', L'a', 0), KeyRecord('B', L'b', 0, true, 4)});
  keyboard_.Discard();
  Type({kEnter});
  EXPECT_EQ(Next().key, Key::kEnter);
}

}  // namespace
}  // namespace tessarin

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tessarin::terminal::WatchSignals();
  return RUN_ALL_TESTS();
}
