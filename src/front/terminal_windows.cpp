// The console on Windows: the input and output modes found at start and their
// restoring, the control handler that restores them on Ctrl+C, Ctrl+Break
// and the console's close before the process ends as the platform ends it,
// and the width of the screen buffer.
#include "front/terminal_windows.h"

#include <string>
#include <string_view>

#include "front/descriptors_windows.h"

namespace tessarin::terminal {

namespace {

using descriptors::Stream;

// Read by the control handler, which runs on a thread of its own.
struct State {
  HANDLE interrupt = nullptr;
  volatile LONG reportInterrupts = 0;
  volatile LONG inputChanged = 0;
  DWORD inputFound = 0;
  bool inputSaved = false;
  volatile LONG attributesChanged = 0;
  Stream attributeStream = Stream::kOutput;
  volatile LONG resizes = 0;
  int widthSeen = -1;
};

State state;
constexpr ULONGLONG kPollMs = 20;  // how often a wait for an event looks at the width

void RestoreAttributes() {
  WORD found = 0;
  if (state.attributesChanged && descriptors::FoundAttributes(state.attributeStream, found)) {
    SetConsoleTextAttribute(descriptors::HandleOf(state.attributeStream), found);
  }
}

BOOL WINAPI OnControl(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && state.reportInterrupts) {
    SetEvent(state.interrupt);
    return TRUE;
  }
  RestoreAttributes();
  RestoreModes();
  return FALSE;  // the next handler, the platform's own, ends the process
}

// Raw: each key as a key event, the console neither echoing nor taking
// Ctrl+C, resizes reported. Line mode: the console's own line editing.
DWORD InputModeFor(Keys keys) {
  const DWORD typing = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
  if (keys == Keys::kLineMode) return (state.inputFound & ~ENABLE_VIRTUAL_TERMINAL_INPUT) | typing;
  return (state.inputFound & ~(typing | ENABLE_VIRTUAL_TERMINAL_INPUT)) | ENABLE_WINDOW_INPUT;
}

// The stream the typed line is echoed on.
Stream EchoStream() {
  return descriptors::IsTerminal(Stream::kOutput) ? Stream::kOutput : Stream::kEcho;
}

}  // namespace

HANDLE InterruptEvent() {
  return state.interrupt;
}

bool TakeInterrupt() {
  return state.interrupt != nullptr && WaitForSingleObject(state.interrupt, 0) == WAIT_OBJECT_0;
}

bool IsDumb() {
  return false;  // the console takes attributes and cursor positions, whatever TERM says
}

void WatchSignals() {
  if (state.interrupt != nullptr) return;
  state.interrupt = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // reset when taken
  SetConsoleCtrlHandler(OnControl, TRUE);
}

void LetWritesFail() {
  // Such writes fail on Windows already; nothing to do.
}

namespace {

[[noreturn]] void Fail(std::string_view what, DWORD error) {
  RestoreModes();
  char reason[256] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, reason, sizeof reason, nullptr);
  while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' ||
                        reason[length - 1] == '.' || reason[length - 1] == ' ')) {
    --length;
  }
  std::string line = "tessarin: cannot ";
  line += what;
  line += ": ";
  line.append(reason, length);
  line += '\n';
  descriptors::WriteAll(Stream::kError, line);  // if this fails too, just end
  ExitProcess(1);
}

}  // namespace

void EndAtOnce(int status) {
  RestoreAttributes();
  RestoreModes();
  ExitProcess(static_cast<UINT>(status));
}

void FailOutput() {
  const DWORD error = GetLastError();
  state.attributesChanged = 0;  // the output is gone: print nothing more there
  Fail("write the output", error);
}

void FailInput() {
  const DWORD error = GetLastError();
  RestoreAttributes();
  state.attributesChanged = 0;
  Fail("read the input", error);
}

int WindowWidth(Stream stream) {
  // The input's own width is that of the console its keys come from.
  if (stream == Stream::kInput) stream = EchoStream();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(descriptors::HandleOf(stream), &info)) return 0;
  return info.dwSize.X;
}

int ResizeCount() {
  // The screen buffer's width is asked each time: a resize while nothing is
  // read sends no event that the program would see.
  const int width = WindowWidth(EchoStream());
  if (width != state.widthSeen) {
    if (state.widthSeen >= 0) InterlockedIncrement(&state.resizes);
    state.widthSeen = width;
  }
  return static_cast<int>(state.resizes);
}

Event WaitForEvent(int timeoutMs) {
  // A resize is seen by the width's change: its record in the console's
  // input stays there, among the keys, unread.
  const int resizes = ResizeCount();
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (TakeInterrupt()) return Event::kInterrupt;
    if (ResizeCount() != resizes) return Event::kResized;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return Event::kNone;
    const DWORD step = static_cast<DWORD>(end - now < kPollMs ? end - now : kPollMs);
    if (state.interrupt == nullptr) {
      Sleep(step);
    } else if (WaitForSingleObject(state.interrupt, step) == WAIT_OBJECT_0) {
      return Event::kInterrupt;
    }
  }
}

void NoteAttributes(Stream stream, bool changed) {
  state.attributeStream = stream;
  state.attributesChanged = changed ? 1 : 0;
}

TypingModes::TypingModes(Keys keys, Interrupts interrupts) {
  const HANDLE input = descriptors::HandleOf(Stream::kInput);
  if (!state.inputSaved) state.inputSaved = GetConsoleMode(input, &state.inputFound) != 0;
  if (interrupts == Interrupts::kReported) {
    TakeInterrupt();  // one left over from before does not count
    state.reportInterrupts = 1;
  }
  if (!state.inputSaved) return;
  state.inputChanged = 1;
  const bool set = SetConsoleMode(input, InputModeFor(keys)) != 0;
  raw_ = keys == Keys::kRaw && set;
}

TypingModes::~TypingModes() {
  LeaveTypingModes();
}

void LeaveTypingModes() {
  state.reportInterrupts = 0;
  RestoreModes();
}

void RestoreModes() {
  if (InterlockedExchange(&state.inputChanged, 0)) {
    SetConsoleMode(descriptors::HandleOf(Stream::kInput), state.inputFound);
  }
  descriptors::RestoreOutputModes();
}

void Suspend() {
  // No job control on the Windows console: Ctrl+Z is a key there.
}

}  // namespace tessarin::terminal
