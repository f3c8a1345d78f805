#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "front/descriptors_posix.h"
#include "front/escape_sequences.h"
#include "front/terminal_posix.h"

namespace tessarin::terminal {

namespace {

// Read by the signal handlers, so only plain values and sig_atomic_t flags.
struct State {
  int ttyFd = -1;
  termios found{};
  termios raw{};
  volatile sig_atomic_t saved = 0;
  volatile sig_atomic_t inRaw = 0;
  volatile sig_atomic_t attributeFd = -1;
  volatile sig_atomic_t reportInterrupts = 0;
  volatile sig_atomic_t resizes = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
};

State state;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

void Report(char event) {
  if (state.pipeWrite < 0) return;
  int savedErrno = errno;
  ssize_t ignored = write(state.pipeWrite, &event, 1);
  (void)ignored;
  errno = savedErrno;
}

// The colour reset, waited for a little at most. Output that is only busy (a
// long result line still going to the terminal) takes it within a moment;
// output stopped by Ctrl+S never does, and a handler that waited for it would
// never end, so after about half a second the rest is left out. The
// non-blocking flag belongs to the open file description, which the shell
// shares, so it is put back at once.
void WriteResetNow(int fd) {
  constexpr int kTries = 10;
  constexpr int kWaitMs = 50;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return;
  std::string_view rest = escape::kResetAttributes;
  for (int tries = 0; tries < kTries && !rest.empty(); ++tries) {
    const ssize_t written = write(fd, rest.data(), rest.size());
    if (written > 0) {
      rest.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd room{fd, POLLOUT, 0};
      poll(&room, 1, kWaitMs);
    } else {
      break;  // the terminal is gone
    }
  }
  fcntl(fd, F_SETFL, flags);
}

// Async-signal-safe (fcntl, write, poll, tcsetattr), and never waits for
// long: the reset half a second at most, the modes not at all, without
// waiting for stopped output to drain.
void RestoreNow() {
  if (state.attributeFd >= 0) WriteResetNow(state.attributeFd);
  if (state.inRaw) tcsetattr(state.ttyFd, TCSANOW, &state.found);
}

void Handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

// The terminal as found, then the signal's own default action: the process
// ends, or stops and returns here when resumed.
void RestoreAndRaise(int signalNumber) {
  RestoreNow();
  signal(signalNumber, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signalNumber);
}

void OnEndingSignal(int signalNumber) {
  if (signalNumber == SIGINT && state.reportInterrupts) {
    Report('I');
    return;
  }
  RestoreAndRaise(signalNumber);
}

void OnResume(int) {
  int savedErrno = errno;
  if (state.inRaw) tcsetattr(state.ttyFd, TCSANOW, &state.raw);
  Report('C');
  errno = savedErrno;
}

void OnSuspend(int signalNumber) {
  int savedErrno = errno;
  RestoreAndRaise(signalNumber);  // stops here until resumed
  Handle(SIGTSTP, OnSuspend);
  errno = savedErrno;
  OnResume(SIGCONT);
}

void OnResize(int) {
  // Counted as well as reported, so a reader comparing counts still notices a resize whose byte
  // was dropped or already taken.
  state.resizes = state.resizes + 1;
  Report('W');
}

bool EnterRawMode(int fd) {
  if (!state.saved) {
    if (tcgetattr(fd, &state.found) != 0) return false;
    state.ttyFd = fd;
    state.raw = state.found;
    state.raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    state.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    state.raw.c_cflag |= CS8;
    state.raw.c_cc[VMIN] = 1;
    state.raw.c_cc[VTIME] = 0;
    state.saved = 1;
  }
  // Recorded before the switch, so that a signal between the two still
  // restores the modes found (which, before the switch, changes nothing).
  // Set at once: output processing is the same in both modes, and waiting for
  // the output to drain would hang while it is stopped.
  state.inRaw = 1;
  while (tcsetattr(state.ttyFd, TCSANOW, &state.raw) != 0) {
    if (errno != EINTR) {
      state.inRaw = 0;
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsDumb() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
}

void WatchSignals() {
  if (state.pipeRead >= 0) return;
  int fds[2];
  if (pipe(fds) == 0) {
    for (int fd : fds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    state.pipeRead = fds[0];
    state.pipeWrite = fds[1];
  }
  LetWritesFail();
  for (int signalNumber : kEndingSignals) {
    // A signal ignored by whoever started us (nohup, a background job) stays so.
    struct sigaction found {};
    if (sigaction(signalNumber, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    Handle(signalNumber, OnEndingSignal);
  }
  Handle(SIGTSTP, OnSuspend);
  Handle(SIGCONT, OnResume);
  Handle(SIGWINCH, OnResize);
}

void LetWritesFail() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

namespace {

[[noreturn]] void Fail(std::string_view what, int error) {
  RestoreModes();
  std::string line = "tessarin: cannot ";
  line += what;
  line += ": ";
  line += std::strerror(error);
  line += '\n';
  descriptors::WriteAll(descriptors::Stream::kError, line);  // if this fails too, just end
  _exit(1);
}

}  // namespace

void EndAtOnce(int status) {
  RestoreNow();
  _exit(status);
}

void FailOutput() {
  const int error = errno;
  state.attributeFd = -1;  // the output is gone: print nothing more there
  Fail("write the output", error);
}

void FailInput() {
  const int error = errno;
  if (state.attributeFd >= 0) {
    ssize_t ignored =
        write(state.attributeFd, escape::kResetAttributes.data(), escape::kResetAttributes.size());
    (void)ignored;  // the line on standard error is what matters
    state.attributeFd = -1;
  }
  Fail("read the input", error);
}

int WindowWidth(descriptors::Stream stream) {
  winsize size{};
  // A result of 0 makes ScreenWriter::SetWidth fall back to its default of 80.
  if (ioctl(descriptors::FdOf(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

int ResizeCount() {
  return state.resizes;
}

void NoteAttributes(descriptors::Stream stream, bool changed) {
  state.attributeFd = changed ? descriptors::FdOf(stream) : -1;
}

TypingModes::TypingModes(Keys keys, Interrupts interrupts) {
  if (keys == Keys::kRaw) raw_ = EnterRawMode(descriptors::FdOf(descriptors::Stream::kInput));
  if (interrupts == Interrupts::kReported) state.reportInterrupts = 1;
}

TypingModes::~TypingModes() {
  LeaveTypingModes();
}

void LeaveTypingModes() {
  state.reportInterrupts = 0;
  RestoreModes();
}

void RestoreModes() {
  if (!state.inRaw) return;
  while (tcsetattr(state.ttyFd, TCSADRAIN, &state.found) != 0 && errno == EINTR) {
  }
  state.inRaw = 0;
}

void Suspend() {
  // Process group 0 is the caller's own, so OnSuspend runs here too and does the restoring and the
  // return to raw mode.
  kill(0, SIGTSTP);
}

Event WaitForEvent(int timeoutMs) {
  if (state.pipeRead < 0) return Event::kNone;
  pollfd fd{state.pipeRead, POLLIN, 0};
  for (;;) {
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 ? TakeEvent() : Event::kNone;
  }
}

int SignalFd() {
  return state.pipeRead;
}

Event TakeEvent() {
  char event = 0;
  if (state.pipeRead < 0 || read(state.pipeRead, &event, 1) != 1) return Event::kNone;
  switch (event) {
    case 'W':
      return Event::kResized;
    case 'C':
      return Event::kResumed;
    case 'I':
      return Event::kInterrupt;
    default:
      return Event::kNone;
  }
}

}  // namespace tessarin::terminal
