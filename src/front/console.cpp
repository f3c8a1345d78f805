#include "front/console.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "base/stop.h"
#include "front/descriptors.h"
#include "front/item_parser.h"
#include "front/line_reader.h"
#include "front/line_source.h"
#include "front/screen.h"
#include "front/terminal.h"

namespace tessarin {

namespace {

using descriptors::Stream;

constexpr int kBreakStatus = 130;                     // as for an interrupt
constexpr std::string_view kModuleName = "TARVIK  ";  // padded to eight
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(Stream stream) : stream_(stream) {}
  void Write(std::string_view bytes) override {
    // Write has no result to hand back, so a failed write is dealt with here.
    if (!descriptors::WriteAll(stream_, bytes)) terminal::FailOutput();
  }
  void OnAttributes(bool changed) override { terminal::NoteAttributes(stream_, changed); }

 private:
  Stream stream_;
};

class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(Stream stream) : stream_(stream) {}
  std::size_t Read(char* into, std::size_t size) override {
    std::size_t got = 0;
    if (!descriptors::ReadSome(stream_, into, size, got)) terminal::FailInput();
    return got;
  }

 private:
  Stream stream_;
};

bool ColorRefused() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && *noColor != '\0';
}

// Takes the low 16 bits, filling the digits from the right: 0x2B gives "002B".
std::string HexGroup(std::uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string group(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) group[static_cast<std::size_t>(i)] = kHex[value & 0xF];
  return group;
}

}  // namespace

struct Console::State {
  State();

  // The writer the typed line is echoed through: the output itself when it
  // is the terminal, otherwise the terminal opened on its own.
  ScreenWriter& Echo() { return echo ? *echo : out; }
  void FollowResize();
  void FlushAll();
  // Colours reset, what was printed flushed, and the terminal as found.
  void Close();
  [[noreturn]] void Exit(int status);
  [[noreturn]] void FinishStop(int status);
  std::optional<std::string> ReadLine();

  bool inputIsTerminal;
  bool outputIsTerminal;
  bool dumb;
  int resizesSeen = 0;
  StreamSink outSink{Stream::kOutput};
  ScreenWriter out;
  std::unique_ptr<StreamSink> echoSink;
  std::unique_ptr<ScreenWriter> echo;
  // Redirected input.
  StreamSource inputSource{Stream::kInput};
  LineSource lines{inputSource};
  // Typed input.
  std::optional<LineReader> reader;
};

Console::State::State()
    : inputIsTerminal(descriptors::IsTerminal(Stream::kInput)),
      outputIsTerminal(descriptors::IsTerminal(Stream::kOutput)),
      dumb(terminal::IsDumb()),
      out(outSink, outputIsTerminal && !dumb && !ColorRefused(), outputIsTerminal) {
  // A closed descriptor tests as no terminal above, as /dev/null does.
  descriptors::HoldStandardStreams();
  // With no terminal at either end there is nothing to restore on a signal,
  // and its default action is right; scripted runs skip the set-up.
  if (inputIsTerminal || outputIsTerminal) {
    terminal::WatchSignals();
  } else {
    terminal::LetWritesFail();
  }
  resizesSeen = terminal::ResizeCount();
  if (outputIsTerminal) out.SetWidth(terminal::WindowWidth(Stream::kOutput));
  if (inputIsTerminal && !outputIsTerminal) {
    // What the terminal shows is unknown here, so the answer is read in its
    // own line mode; this writer only sounds the bell and shows "*Break*".
    descriptors::OpenEcho();
    echoSink = std::make_unique<StreamSink>(Stream::kEcho);
    echo = std::make_unique<ScreenWriter>(*echoSink, false, true);
  }
  reader.emplace(Echo());
}

void Console::State::FollowResize() {
  int resizes = terminal::ResizeCount();
  if (resizes == resizesSeen) return;
  resizesSeen = resizes;
  if (outputIsTerminal) out.SetWidth(terminal::WindowWidth(Stream::kOutput));
}

void Console::State::FlushAll() {
  out.Flush();
  if (echo) echo->Flush();
}

void Console::State::Exit(int status) {
  Close();
  std::exit(status);
}

void Console::State::FinishStop(int status) {
  if (inputIsTerminal && outputIsTerminal) {
    out.WriteRaw("\n");
    out.WriteRaw(kHitAnyKey);
    out.Flush();
    reader->WaitForKey();
    out.WriteRaw("\n");
    out.SetColumn(1);
  }
  Exit(status);
}

std::optional<std::string> Console::State::ReadLine() {
  if (!inputIsTerminal) return lines.NextLine();
  TypedLine typed;
  if (dumb || echo) {
    typed = reader->ReadInLineMode();
  } else {
    FollowResize();
    typed = reader->ReadEdited();
  }
  switch (typed.outcome) {
    case TypedLine::Outcome::kLine:
      break;
    case TypedLine::Outcome::kTooLong:
      return std::nullopt;
    case TypedLine::Outcome::kBreak:
      FinishStop(kBreakStatus);
    case TypedLine::Outcome::kEnd:
      RaiseStop(kInputPastEndOfFile);
  }
  return std::move(typed.text);
}

void Console::State::Close() {
  out.ResetAttributes();
  FlushAll();
  terminal::LeaveTypingModes();
}

Console::Console() : state_(std::make_unique<State>()) {}

Console::~Console() {
  state_->Close();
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

std::optional<std::string> Console::ReadItem() {
  State& state = *state_;
  for (;;) {
    state.FlushAll();
    std::optional<std::string> line = state.ReadLine();
    if (state.echo || !state.inputIsTerminal) state.out.LineEnd();
    if (!line) return std::nullopt;
    if (std::optional<std::string> item = ParseItem(std::move(*line))) return item;
    state.out.LineEnd();
    state.out.PrintText("Redo from start");
    state.out.LineEnd();
  }
}

void Console::EndProgram(int exitStatus) {
  state_->Exit(exitStatus);
}

void Console::RefuseSetting(std::string_view problem) {
  std::string line = "tessarin: ";
  line += problem;
  line += '\n';
  descriptors::WriteAll(Stream::kError, line);
  terminal::RestoreModes();
  std::exit(1);
}

void Console::ErrorStop(std::string_view message, std::uint32_t place) {
  State& state = *state_;
  // A stop may come while a line is typed; its message is plain text.
  terminal::LeaveTypingModes();
  state.out.ResetAttributes();
  // Put together without the heap, which may be what ran out.
  std::array<char, 128> text{};
  std::size_t size = 0;
  const auto add = [&](std::string_view piece) {
    piece = piece.substr(0, text.size() - size);
    piece.copy(text.data() + size, piece.size());
    size += piece.size();
  };
  add("\n");
  add(message);
  add(" in module ");
  add(kModuleName);
  add(" at address ");
  add(HexGroup(place >> 16));
  add(":");
  add(HexGroup(place & 0xFFFF));
  add("\n");
  state.out.WriteRaw(std::string_view(text.data(), size));
  state.out.SetColumn(1);
  state.FinishStop(1);
}

void Console::EndWithError(std::string_view line, int status) {
  state_->Close();
  descriptors::WriteAll(Stream::kError, line);
  std::exit(status);
}

}  // namespace tessarin
