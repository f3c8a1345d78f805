/*
 * Turns the bytes of the input's terminal into editing keys. NextKey gathers bytes in ahead_ and
 * has DecodeKey take one key off the front; a sequence that may be unfinished gets a short wait
 * for more before it is decoded as it stands. NextTyped skips the decoding and passes on each
 * chunk as read. Both wait on the input and the signal descriptor together, so an event is noticed
 * while no key is pressed.
 */
#include <poll.h>
#include <termios.h>

#include <cerrno>
#include <utility>

#include "front/descriptors_posix.h"
#include "front/keys_posix.h"
#include "front/terminal_posix.h"

namespace tessarin {

namespace {

constexpr char kEsc = '\x1b';
constexpr int kEscapeWaitMs = 50;  // after a lone Esc, for the rest of a sequence
constexpr auto kInput = descriptors::Stream::kInput;

// Sequences after Esc, as xterm, VT220, rxvt and the Linux console send them.
constexpr std::pair<std::string_view, Key> kEscapeKeys[] = {
    {"[D", Key::kLeft},        {"OD", Key::kLeft},         {"[C", Key::kRight},
    {"OC", Key::kRight},       {"[1;5D", Key::kWordLeft},  {"[1;5C", Key::kWordRight},
    {"[1;3D", Key::kWordLeft}, {"[1;3C", Key::kWordRight}, {"[5D", Key::kWordLeft},
    {"[5C", Key::kWordRight},  {"Od", Key::kWordLeft},     {"Oc", Key::kWordRight},
    {"b", Key::kWordLeft},     {"f", Key::kWordRight},     {"B", Key::kWordLeft},
    {"F", Key::kWordRight},    {"[H", Key::kHome},         {"OH", Key::kHome},
    {"[1~", Key::kHome},       {"[7~", Key::kHome},        {"[F", Key::kEnd},
    {"OF", Key::kEnd},         {"[4~", Key::kEnd},         {"[8~", Key::kEnd},
    {"[2~", Key::kInsert},     {"[3~", Key::kDelete},      {"[1;5H", Key::kHome},
    {"[1;5F", Key::kEnd},      {"[L", Key::kInsert},
};

// The length of a control sequence Esc [ params final, or 0 if cut off.
std::size_t CsiLength(std::string_view bytes) {
  // Starts past Esc and [. For Esc [ 1 ; 2 A the final byte is at index 5, so the length is 6.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x40 && byte <= 0x7e) return i + 1;
    // In Esc [ 1 Enter the length is 3, and Enter is still read as a key of its own.
    if (byte < 0x20 || byte > 0x3f) return i;  // malformed: stop before it
  }
  return 0;
}

// Waits for the input to become readable, or for a signal event.
enum class Ready { kInput, kEvent, kTimeout };
Ready WaitForInput(int timeoutMs) {
  pollfd fds[2] = {{descriptors::FdOf(kInput), POLLIN, 0}, {terminal::SignalFd(), POLLIN, 0}};
  nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  for (;;) {
    int ready = poll(fds, count, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    // A failed poll counts as input, so that the read that follows meets the error.
    if (ready <= 0) return ready == 0 ? Ready::kTimeout : Ready::kInput;
    // With both ready the event goes first; the input stays readable for the next wait.
    if (count == 2 && (fds[1].revents & POLLIN)) return Ready::kEvent;
    return Ready::kInput;
  }
}

// Up to `size` keys' bytes as they come; 0 at the end of the input.
std::size_t ReadKeys(char* into, std::size_t size) {
  std::size_t got = 0;
  if (!descriptors::ReadSome(kInput, into, size, got)) terminal::FailInput();
  return got;
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool complete) {
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first != kEsc) {
    // Bytes from 0x80 up fall through to ControlKey, which has no case for them, so a two-byte
    // UTF-8 character gives two unknown keys.
    if (first >= 0x20 && first < 0x7f) return {{Key::kCharacter, bytes[0]}, 1};
    return {{ControlKey(first), 0}, 1};
  }
  std::string_view rest = bytes.substr(1);
  const DecodedKey needMore{{}, 0};
  if (rest.empty()) return complete ? DecodedKey{{Key::kClearLine, 0}, 1} : needMore;
  if (rest[0] == kEsc) return {{Key::kClearLine, 0}, 1};  // an Esc before another key
  // No entry is the beginning of another, so the order of the table does not matter; a new entry
  // must keep to that.
  for (const auto& [sequence, key] : kEscapeKeys) {
    if (rest.starts_with(sequence)) return {{key, 0}, sequence.size() + 1};
  }
  if (rest[0] == '[') {
    // The whole unknown sequence is used up, or its parameters would be typed into the line as
    // characters.
    if (std::size_t length = CsiLength(bytes); length != 0) return {{Key::kUnknown, 0}, length};
    return complete ? DecodedKey{{Key::kUnknown, 0}, bytes.size()} : needMore;
  }
  if (rest[0] == 'O') {
    if (rest.size() >= 2) return {{Key::kUnknown, 0}, 3};
    return complete ? DecodedKey{{Key::kUnknown, 0}, 2} : needMore;
  }
  return {{Key::kUnknown, 0}, 2};  // Alt with a key of no binding
}

KeyInput Keyboard::NextKey() {
  for (;;) {
    if (ahead_.empty()) {
      if (WaitForInput(-1) == Ready::kEvent) {
        const terminal::Event event = terminal::TakeEvent();
        if (event != terminal::Event::kNone) return {KeyInput::Kind::kEvent, {}, event};
        continue;
      }
      char chunk[256];
      const std::size_t got = ReadKeys(chunk, sizeof chunk);
      if (got == 0) return {};
      ahead_.append(chunk, got);
    }
    DecodedKey decoded = DecodeKey(ahead_, false);
    if (decoded.length == 0) {
      // If Esc [ came alone and D arrives within the wait, the loop decodes all three bytes as
      // kLeft. An event also ends the wait, but is not taken here and stays pending for the next
      // call.
      if (WaitForInput(kEscapeWaitMs) == Ready::kInput) {
        char chunk[64];
        const std::size_t got = ReadKeys(chunk, sizeof chunk);
        ahead_.append(chunk, got);
        if (got > 0) continue;
      }
      // With complete set the length is at least 1, so the erase below makes progress.
      decoded = DecodeKey(ahead_, true);
    }
    ahead_.erase(0, decoded.length);
    return {KeyInput::Kind::kKey, decoded.press, terminal::Event::kNone};
  }
}

Keyboard::Typed Keyboard::NextTyped(std::string& typed) {
  for (;;) {
    if (WaitForInput(-1) == Ready::kEvent) {
      if (terminal::TakeEvent() == terminal::Event::kInterrupt) return Typed::kInterrupt;
      continue;
    }
    char chunk[4096];
    const std::size_t got = ReadKeys(chunk, sizeof chunk);
    if (got == 0) return Typed::kEnd;
    typed.append(chunk, got);
    return Typed::kText;
  }
}

void Keyboard::Discard() {
  ahead_.clear();
  tcflush(descriptors::FdOf(kInput), TCIFLUSH);
}

}  // namespace tessarin
