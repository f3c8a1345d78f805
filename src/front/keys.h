// The keyboard: the editor's key values, and the keys of the input's terminal
// read as they are typed (raw) or as its own line mode hands them over. The
// reading is one of the console's platform units.
#pragma once

#include <string>

#include "front/terminal.h"

namespace tessarin {

enum class Key {
  kCharacter,  // a printable character, in KeyPress::character
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kHome,
  kEnd,
  kBackspace,
  kDelete,
  kDeleteOrEnd,  // Ctrl+D: delete at the cursor, or end of input on an empty line
  kEndOfInput,   // Ctrl+Z then Enter on Windows: end of input on an empty line, else the bell
  kDeleteToEnd,
  kClearLine,
  kInsert,
  kTab,
  kEnter,
  kBreak,
  kSuspend,
  kUnknown,  // any other key: the bell, never inserted
};

// The editor's key for a control character, as a terminal sends it or a
// console's key event carries it (Ctrl+A is 1); kUnknown for the others.
constexpr Key ControlKey(unsigned code) {
  switch (code) {
    case 0x01:
      return Key::kHome;  // Ctrl+A
    case 0x02:
      return Key::kLeft;  // Ctrl+B
    case 0x03:
      return Key::kBreak;  // Ctrl+C
    case 0x04:
      return Key::kDeleteOrEnd;  // Ctrl+D
    case 0x05:
      return Key::kEnd;  // Ctrl+E
    case 0x06:
      return Key::kRight;  // Ctrl+F
    case 0x08:
      return Key::kBackspace;  // Ctrl+H
    case 0x09:
      return Key::kTab;
    case 0x0a:
      return Key::kEnter;
    case 0x0b:
      return Key::kDeleteToEnd;  // Ctrl+K
    case 0x0d:
      return Key::kEnter;
    case 0x15:
      return Key::kClearLine;  // Ctrl+U
    case 0x1a:
      return Key::kSuspend;  // Ctrl+Z
    case 0x7f:
      return Key::kBackspace;
    default:
      return Key::kUnknown;
  }
}

struct KeyPress {
  Key key = Key::kUnknown;
  char character = 0;
};

// What the keyboard gave: a key, an event (a resize, a resume, an
// interrupt), or the end of its input.
struct KeyInput {
  enum class Kind { kKey, kEvent, kEnd };
  Kind kind = Kind::kEnd;
  KeyPress press;
  terminal::Event event = terminal::Event::kNone;
};

// The input's terminal. What is read past the key or line asked for (keys
// typed or pasted ahead) stays for the next call.
class Keyboard {
 public:
  // The next key, decoded whole, while raw mode is in force; waits for it.
  KeyInput NextKey();
  // While the terminal's own line mode is in force: appends what it hands
  // over next to `typed`, or reports an interrupt or the end of input. Other
  // events are passed over.
  enum class Typed { kText, kInterrupt, kEnd };
  Typed NextTyped(std::string& typed);
  // Drops the keys read ahead and those the terminal holds, unread.
  void Discard();
  // Keys already read and not yet used: the next NextKey will not wait.
  bool HasAhead() const { return !ahead_.empty(); }

 private:
  std::string ahead_;  // bytes read but not yet decoded
};

}  // namespace tessarin
