#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "front/descriptors_posix.h"

namespace tessarin::descriptors {

namespace {

constexpr int kStdin = 0;
constexpr int kStdout = 1;
constexpr int kStderr = 2;

int echo_fd = -1;  // /dev/tty, once opened

// Whether fd names no open file. poll() marks every closed descriptor
// POLLNVAL, so one call over the three streams finds them all; but some
// systems (macOS) mark a device such as /dev/null so too, so each one marked
// is asked again with fcntl, which answers EBADF only for a closed one. Should
// poll fail, each is asked.
bool IsClosed(int fd, bool polled, short revents) {
  if (polled && (revents & POLLNVAL) == 0) return false;
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

int FdOf(Stream stream) {
  switch (stream) {
    case Stream::kInput:
      return kStdin;
    case Stream::kOutput:
      return kStdout;
    case Stream::kError:
      return kStderr;
    case Stream::kEcho:
      return echo_fd >= 0 ? echo_fd : kStdin;
  }
  return kStdin;
}

void HoldStandardStreams() {
  pollfd streams[] = {{kStdin, 0, 0}, {kStdout, 0, 0}, {kStderr, 0, 0}};
  const bool polled = poll(streams, 3, 0) >= 0;
  for (int fd = kStdin; fd <= kStderr; ++fd) {
    if (!IsClosed(fd, polled, streams[fd].revents)) continue;
    int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

bool IsTerminal(Stream stream) {
  return isatty(FdOf(stream)) == 1;
}

void OpenEcho() {
  if (echo_fd < 0) echo_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool ReadSome(Stream stream, char* into, std::size_t size, std::size_t& got) {
  for (;;) {
    const ssize_t readNow = read(FdOf(stream), into, size);
    if (readNow < 0 && errno == EINTR) continue;
    got = readNow > 0 ? static_cast<std::size_t>(readNow) : 0;
    // A stream closed at start is held on /dev/null; where there is none to
    // open (a bare chroot) it stays closed, and it still holds nothing.
    if (readNow < 0 && errno == EBADF) return true;
    return readNow >= 0;
  }
}

// A write may take only part: if 4 of 10 bytes go, the loop sends the other 6.
bool WriteAll(Stream stream, std::string_view bytes) {
  const int fd = FdOf(stream);
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // nothing taken, and no reason given
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace tessarin::descriptors
