#include "front/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/stop.h"
#include "front/item_parser.h"
#include "front/keys.h"
#include "front/line_editor.h"
#include "front/line_source.h"
#include "front/screen.h"
#include "front/terminal.h"

namespace tessarin {

namespace {

constexpr int kStdin = 0;
constexpr int kStdout = 1;
constexpr int kBreakStatus = 130;  // as for an interrupt
constexpr int kEscapeWaitMs = 50;  // after a lone Esc, for the rest of a sequence
constexpr int kKeyWaitPauseMs = 200;
constexpr std::string_view kModuleName = "TARVIK  ";  // padded to eight
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override {
    if (!terminal::WriteAll(fd_, bytes)) terminal::FailOutput();
  }
  void OnAttributes(bool changed) override { terminal::NoteAttributes(changed ? fd_ : -1); }

 private:
  int fd_;
};

bool IsDumbTerminal() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
}

bool ColorRefused() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color != nullptr && *no_color != '\0';
}

std::string HexGroup(std::uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string group(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) group[static_cast<std::size_t>(i)] = kHex[value & 0xF];
  return group;
}

// Waits for fd to become readable, or for a signal event; false on timeout.
enum class Ready { kInput, kEvent, kTimeout };
Ready WaitFor(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {terminal::SignalFd(), POLLIN, 0}};
  nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  for (;;) {
    int ready = poll(fds, count, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? Ready::kTimeout : Ready::kInput;
    if (count == 2 && (fds[1].revents & POLLIN)) return Ready::kEvent;
    return Ready::kInput;
  }
}

// One read, retried after interruptions; 0 at the end of input or on error.
std::size_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    ssize_t got = read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t Read(char* into, std::size_t size) override { return ReadSome(fd_, into, size); }

 private:
  int fd_;
};

}  // namespace

struct Console::State {
  State();

  // The writer the typed line is echoed through: the output itself when it
  // is the terminal, otherwise the terminal opened on its own.
  ScreenWriter& Echo() { return echo ? *echo : out; }
  void FollowResize();
  void FlushAll();
  [[noreturn]] void Exit(int status);
  [[noreturn]] void FinishStop(int status);
  void WaitForKey();
  void Bell();

  std::string ReadLine();
  std::string LineModeLine();
  std::string EditedLine();
  void Redraw(const LineEditor& editor, std::size_t cursor);
  [[noreturn]] void Break(const LineEditor& editor);

  bool input_is_terminal;
  bool output_is_terminal;
  bool dumb;
  int resizes_seen = 0;
  FdSink out_sink{kStdout};
  ScreenWriter out;
  int tty_fd = -1;
  std::unique_ptr<FdSink> echo_sink;
  std::unique_ptr<ScreenWriter> echo;
  // Redirected input.
  FdSource input_source{kStdin};
  LineSource lines{input_source};
  // Keys read but not yet used: what is typed or pasted past an Enter
  // belongs to the next answer.
  std::string keys_ahead;
  // The editor's view of the echoed line.
  int prefix = 0;
  int cursor_row = 0;
};

Console::State::State()
    : input_is_terminal(isatty(kStdin) == 1),
      output_is_terminal(isatty(kStdout) == 1),
      dumb(IsDumbTerminal()),
      out(out_sink, output_is_terminal && !dumb && !ColorRefused(), output_is_terminal) {
  // A closed descriptor tests as no terminal above, as /dev/null does.
  terminal::HoldStandardStreams();
  // With no terminal at either end there is nothing to restore on a signal,
  // and its default action is right; scripted runs skip the set-up.
  if (input_is_terminal || output_is_terminal) {
    terminal::InstallSignalHandlers();
  } else {
    terminal::IgnoreBrokenPipes();
  }
  resizes_seen = terminal::ResizeCount();
  if (output_is_terminal) out.SetWidth(terminal::WindowWidth(kStdout));
  if (input_is_terminal && !output_is_terminal) {
    tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    echo_sink = std::make_unique<FdSink>(tty_fd >= 0 ? tty_fd : kStdin);
    echo = std::make_unique<ScreenWriter>(*echo_sink, false, true);
    echo->SetWidth(terminal::WindowWidth(kStdin));
  }
}

void Console::State::FollowResize() {
  int resizes = terminal::ResizeCount();
  if (resizes == resizes_seen) return;
  resizes_seen = resizes;
  if (output_is_terminal) out.SetWidth(terminal::WindowWidth(kStdout));
  if (echo) echo->SetWidth(terminal::WindowWidth(kStdin));
}

void Console::State::FlushAll() {
  out.Flush();
  if (echo) echo->Flush();
}

void Console::State::Exit(int status) {
  out.ResetAttributes();
  FlushAll();
  terminal::RestoreModes();
  std::exit(status);
}

void Console::State::FinishStop(int status) {
  if (input_is_terminal && output_is_terminal) {
    out.WriteRaw("\n");
    out.WriteRaw(kHitAnyKey);
    out.Flush();
    WaitForKey();
    out.WriteRaw("\n");
    out.SetColumn(1);
  }
  Exit(status);
}

void Console::State::WaitForKey() {
  poll(nullptr, 0, kKeyWaitPauseMs);
  tcflush(kStdin, TCIFLUSH);  // keys pressed before the message do not count
  if (!terminal::EnterRawMode(kStdin)) return;
  char key[64];
  if (ReadSome(kStdin, key, sizeof key) > 0) {
    // The rest of an escape sequence belongs to the same key.
    while (WaitFor(kStdin, kEscapeWaitMs) == Ready::kInput && ReadSome(kStdin, key, sizeof key)) {
    }
  }
  terminal::RestoreModes();
}

void Console::State::Bell() {
  ScreenWriter& echo_to = Echo();
  echo_to.WriteRaw("\a");
  echo_to.Flush();
}

std::string Console::State::ReadLine() {
  if (!input_is_terminal) return lines.NextLine();
  if (dumb) return LineModeLine();
  return EditedLine();
}

// TERM unset or dumb: the terminal's own line mode reads and echoes; the
// limits and rules of the editor are applied to what it hands over.
std::string Console::State::LineModeLine() {
  std::string typed;
  terminal::ReportInterrupts(true);
  for (;;) {
    Ready ready = WaitFor(kStdin, -1);
    if (ready == Ready::kEvent) {
      if (terminal::TakeEvent() == terminal::Event::kInterrupt) {
        terminal::ReportInterrupts(false);
        Echo().WriteRaw("*Break*\n");
        Echo().SetColumn(1);
        tcflush(kStdin, TCIFLUSH);
        FinishStop(kBreakStatus);
      }
      continue;
    }
    char chunk[4096];
    std::size_t got = ReadSome(kStdin, chunk, sizeof chunk);
    if (got == 0) {
      terminal::ReportInterrupts(false);
      RaiseStop(kInputPastEndOfFile);
    }
    typed.append(chunk, got);
    if (typed.back() == '\n') break;
  }
  terminal::ReportInterrupts(false);
  typed.pop_back();
  std::string line;
  bool refused = false;
  for (char c : typed) {
    std::size_t count = c == '\t' ? 8 - line.size() % 8 : 1;
    if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) continue;
    if (line.size() + count > kMaxTypedLength) {
      refused = true;
      continue;
    }
    line.append(count, c == '\t' ? ' ' : c);
  }
  if (refused) Bell();
  if (echo) echo->SetColumn(1);
  if (output_is_terminal) out.SetColumn(1);  // the terminal echoed the line end
  return line;
}

void Console::State::Redraw(const LineEditor& editor, std::size_t cursor) {
  ScreenWriter& echo_to = Echo();
  echo_to.ApplyColor();
  echo_to.WriteRaw(RedrawLine(editor.text(), cursor, prefix, echo_to.width(),
                              echo_to.CurrentColor(), cursor_row));
  echo_to.Flush();
}

void Console::State::Break(const LineEditor& editor) {
  Redraw(editor, editor.text().size());
  ScreenWriter& echo_to = Echo();
  echo_to.WriteRaw("*Break*");
  echo_to.Flush();
  keys_ahead.clear();
  tcflush(kStdin, TCIFLUSH);
  terminal::ReportInterrupts(false);
  terminal::RestoreModes();
  if (!output_is_terminal) {
    echo_to.WriteRaw("\n");  // the error stop's key wait is not there to end the line
    echo_to.Flush();
  }
  FinishStop(kBreakStatus);
}

std::string Console::State::EditedLine() {
  ScreenWriter& echo_to = Echo();
  FollowResize();
  if (echo_to.column() > echo_to.width()) echo_to.LineEnd();
  echo_to.Flush();
  prefix = echo_to.column() - 1;
  cursor_row = PositionOf(prefix, echo_to.width(), 0).row;
  if (!terminal::EnterRawMode(kStdin)) return LineModeLine();
  terminal::ReportInterrupts(true);
  LineEditor editor;
  std::string& pending = keys_ahead;
  for (;;) {
    if (pending.empty()) {
      if (WaitFor(kStdin, -1) == Ready::kEvent) {
        terminal::Event event = terminal::TakeEvent();
        if (event == terminal::Event::kInterrupt) Break(editor);
        if (event == terminal::Event::kResized) {
          const int drawn_width = echo_to.width();
          FollowResize();
          cursor_row = RowAfterRewrap(prefix, drawn_width, echo_to.width(), editor.cursor(),
                                      editor.text().size());
        }
        if (event != terminal::Event::kNone) Redraw(editor, editor.cursor());
        continue;
      }
      char chunk[256];
      std::size_t got = ReadSome(kStdin, chunk, sizeof chunk);
      if (got == 0) {
        terminal::ReportInterrupts(false);
        terminal::RestoreModes();
        RaiseStop(kInputPastEndOfFile);
      }
      pending.append(chunk, got);
    }
    DecodedKey decoded = DecodeKey(pending, false);
    if (decoded.length == 0) {
      if (WaitFor(kStdin, kEscapeWaitMs) == Ready::kInput) {
        char chunk[64];
        std::size_t got = ReadSome(kStdin, chunk, sizeof chunk);
        pending.append(chunk, got);
        if (got > 0) continue;
      }
      decoded = DecodeKey(pending, true);
    }
    pending.erase(0, decoded.length);
    switch (editor.Apply(decoded.press)) {
      case EditResult::kChanged:
        Redraw(editor, editor.cursor());
        break;
      case EditResult::kUnchanged:
        break;
      case EditResult::kBell:
        Bell();
        break;
      case EditResult::kBreak:
        Break(editor);
      case EditResult::kEndOfInput:
        terminal::ReportInterrupts(false);
        terminal::RestoreModes();
        RaiseStop(kInputPastEndOfFile);
      case EditResult::kSuspend:
        terminal::Suspend();
        Redraw(editor, editor.cursor());
        break;
      case EditResult::kDone: {
        Redraw(editor, editor.text().size());
        terminal::ReportInterrupts(false);
        terminal::RestoreModes();
        CellPosition end = PositionOf(prefix, echo_to.width(), editor.text().size());
        if (!editor.text().empty() && end.column == 1) {
          // The redraw already broke the line at the last column: a line end
          // there moves down one line only, which has happened.
          echo_to.SetColumn(1);
        } else {
          echo_to.SetColumn(end.column);
          echo_to.LineEnd();
        }
        echo_to.Flush();
        return editor.text();
      }
    }
  }
}

Console::Console() : state_(std::make_unique<State>()) {}

Console::~Console() {
  state_->out.ResetAttributes();
  state_->FlushAll();
  terminal::RestoreModes();
}

void Console::SetColor(int foreground) {
  state_->out.SetForeground(foreground);
}

void Console::SetColor(int foreground, int background) {
  state_->out.SetColor(foreground, background);
}

void Console::PrintText(std::string_view text) {
  state_->FollowResize();
  state_->out.PrintText(text);
}

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  state_->out.LineEnd();
}

std::string Console::ReadItem() {
  State& state = *state_;
  for (;;) {
    state.FlushAll();
    std::string line = state.ReadLine();
    if (state.echo || !state.input_is_terminal) state.out.LineEnd();
    try {
      if (std::optional<std::string> item = ParseItem(line)) return std::move(*item);
    } catch (const std::bad_alloc&) {
      state.out.LineEnd();
      state.out.PrintText(kOutOfStringSpace);
    }
    state.out.LineEnd();
    state.out.PrintText("Redo from start");
    state.out.LineEnd();
  }
}

void Console::EndProgram(int exitStatus) {
  state_->Exit(exitStatus);
}

void Console::ErrorStop(std::string_view message, std::uint32_t place) {
  State& state = *state_;
  terminal::ReportInterrupts(false);
  terminal::RestoreModes();
  state.out.ResetAttributes();  // the stop message is plain text
  std::string text = "\n";
  text += message;
  text += " in module ";
  text += kModuleName;
  text += " at address ";
  text += HexGroup(place >> 16) + ':' + HexGroup(place & 0xFFFF);
  text += '\n';
  state.out.WriteRaw(text);
  state.out.SetColumn(1);
  state.FinishStop(1);
}

std::string CommandTail(int argc, const char* const* argv) {
  std::size_t length = 0;
  for (int i = 1; i < argc; ++i) length += std::string_view(argv[i]).size() + (i > 1 ? 1 : 0);
  CheckTextLength(length);
  std::string tail;
  tail.reserve(length);
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  tail.erase(0, std::min(tail.find_first_not_of(' '), tail.size()));
  return UpperCase(tail);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace tessarin
