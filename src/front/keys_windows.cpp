// The keys of the Windows console, read as key events with ReadConsoleInputW
// while the typing modes are raw, or as lines of the console's own editing
// in line mode. The same keys do the same as on a terminal: the arrows and
// Ctrl+arrows, Home and End, Backspace, Delete, Insert, Esc, Tab, the control
// letters, and Ctrl+C as the break; Ctrl+Z followed by Enter ends the input,
// as the platform has it, and so does Ctrl+D on an empty line.
#include "front/keys_windows.h"

#include "front/descriptors_windows.h"
#include "front/terminal_windows.h"

namespace tessarin {

namespace {

constexpr auto kInput = descriptors::Stream::kInput;
// After the console's line mode returns nothing, how long the control
// handler's thread gets to report the Ctrl+C that ended the read.
constexpr DWORD kInterruptGraceMs = 100;

bool IsModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
      return true;
    default:
      return false;
  }
}

// Keys read ahead are kept in the keyboard's byte buffer two bytes each: the
// key and its character.
void Keep(std::string& ahead, const KeyPress& press) {
  ahead += static_cast<char>(press.key);
  ahead += press.character;
}

KeyPress Take(std::string& ahead) {
  const KeyPress press{static_cast<Key>(ahead[0]), ahead[1]};
  ahead.erase(0, 2);
  return press;
}

enum class Ready { kInput, kInterrupt, kFailed };

Ready WaitForInput() {
  const HANDLE handles[2] = {descriptors::HandleOf(kInput), terminal::InterruptEvent()};
  const DWORD count = handles[1] != nullptr ? 2 : 1;
  switch (WaitForMultipleObjects(count, handles, FALSE, INFINITE)) {
    case WAIT_OBJECT_0:
      return Ready::kInput;
    case WAIT_OBJECT_0 + 1:
      return Ready::kInterrupt;
    default:
      return Ready::kFailed;
  }
}

// The next record of the console's input: a key (as many times as it
// repeats, kept ahead), an event, or the end.
struct Record {
  KeyInput input;
  bool nothing = false;  // a record that is neither: read on
};

Record ReadRecord(std::string& ahead) {
  const Ready ready = WaitForInput();
  if (ready == Ready::kInterrupt) {
    return {{KeyInput::Kind::kEvent, {}, terminal::Event::kInterrupt}};
  }
  INPUT_RECORD record;
  DWORD got = 0;
  if (ready == Ready::kFailed ||
      !ReadConsoleInputW(descriptors::HandleOf(kInput), &record, 1, &got) || got == 0) {
    return {};
  }
  if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
    terminal::ResizeCount();  // counts it, if the width did change
    return {{KeyInput::Kind::kEvent, {}, terminal::Event::kResized}};
  }
  if (record.EventType != KEY_EVENT) return {{}, true};
  const std::optional<KeyPress> press = KeyOf(record.Event.KeyEvent);
  if (!press) return {{}, true};
  for (WORD repeat = 1; repeat < record.Event.KeyEvent.wRepeatCount; ++repeat) Keep(ahead, *press);
  return {{KeyInput::Kind::kKey, *press}};
}

}  // namespace

std::optional<KeyPress> KeyOf(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown || IsModifier(event.wVirtualKeyCode)) return std::nullopt;
  const DWORD state = event.dwControlKeyState;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const wchar_t code = event.uChar.UnicodeChar;
  switch (event.wVirtualKeyCode) {
    case VK_LEFT:
      return KeyPress{ctrl || alt ? Key::kWordLeft : Key::kLeft};
    case VK_RIGHT:
      return KeyPress{ctrl || alt ? Key::kWordRight : Key::kRight};
    case VK_HOME:
      return KeyPress{Key::kHome};
    case VK_END:
      return KeyPress{Key::kEnd};
    case VK_INSERT:
      return KeyPress{Key::kInsert};
    case VK_DELETE:
      return KeyPress{Key::kDelete};
    case VK_BACK:
      return KeyPress{Key::kBackspace};
    case VK_TAB:
      return KeyPress{Key::kTab};
    case VK_RETURN:
      return KeyPress{Key::kEnter};
    case VK_ESCAPE:
      return KeyPress{Key::kClearLine};
    default:
      break;
  }
  // Ctrl with Alt is AltGr on many keyboards, which types characters.
  if (code >= 0x20 && code < 0x7f && (!ctrl || alt)) {
    if (alt && !ctrl) {
      // Alt+B and Alt+F move by words, as Esc b and Esc f do on a terminal.
      if (code == L'b' || code == L'B') return KeyPress{Key::kWordLeft};
      if (code == L'f' || code == L'F') return KeyPress{Key::kWordRight};
      return KeyPress{Key::kUnknown};
    }
    return KeyPress{Key::kCharacter, static_cast<char>(code)};
  }
  if (code > 0 && code < 0x20) return KeyPress{ControlKey(code)};
  return KeyPress{Key::kUnknown};  // function keys, Up and Down, characters above 127
}

KeyInput Keyboard::NextKey() {
  const auto next = [this]() -> KeyInput {
    if (!ahead_.empty()) return {KeyInput::Kind::kKey, Take(ahead_)};
    for (;;) {
      const Record record = ReadRecord(ahead_);
      if (!record.nothing) return record.input;
    }
  };
  const KeyInput input = next();
  if (input.kind != KeyInput::Kind::kKey || input.press.key != Key::kSuspend) return input;
  // Ctrl+Z: the end of input if Enter follows; any other key rings the bell
  // for it and is read next.
  const KeyInput after = next();
  if (after.kind != KeyInput::Kind::kKey) return after;
  if (after.press.key == Key::kEnter) return {KeyInput::Kind::kKey, {Key::kEndOfInput}};
  std::string kept;
  Keep(kept, after.press);
  ahead_.insert(0, kept);
  return {KeyInput::Kind::kKey, {Key::kUnknown}};
}

Keyboard::Typed Keyboard::NextTyped(std::string& typed) {
  const HANDLE input = descriptors::HandleOf(kInput);
  char chunk[512];
  DWORD got = 0;
  const BOOL read = ReadConsoleA(input, chunk, sizeof chunk, &got, nullptr);
  if (!read || got == 0) {
    // Ctrl+C ends the read before its handler has run on its own thread.
    const HANDLE interrupt = terminal::InterruptEvent();
    if (interrupt != nullptr &&
        WaitForSingleObject(interrupt, kInterruptGraceMs) == WAIT_OBJECT_0) {
      return Typed::kInterrupt;
    }
    return Typed::kEnd;
  }
  if (terminal::TakeInterrupt()) return Typed::kInterrupt;
  typed.append(chunk, got);
  // Ctrl+Z and Enter alone on the line: the platform's end of input.
  if (typed == "\x1a\r\n") return Typed::kEnd;
  return Typed::kText;
}

void Keyboard::Discard() {
  ahead_.clear();
  FlushConsoleInputBuffer(descriptors::HandleOf(kInput));
}

}  // namespace tessarin
