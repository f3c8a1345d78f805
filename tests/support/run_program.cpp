/*
 * Starts a child process wired to three pipes, feeds its standard input and collects both outputs
 * in one poll loop, then reaps it. Texts, pointers and path are prepared before the fork, so the
 * child has only descriptors and signals to set before it execs. The parent drops its copies of
 * the child's pipe ends, since an output ends only when its last writer is closed. The loop runs
 * until both outputs and the input are closed or the deadline passes, and only then is the exit
 * status read.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace tessarin::test {

namespace {

// Needed because execve does no PATH search. A name with a slash is taken as it stands, and one
// that is found nowhere is returned unchanged, so that the exec fails in the child.
std::string FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    // The last entry has no colon after it: for "/a:/b" the second pass takes 3 to 5, and start
    // then becomes 6, which ends the loop.
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return program;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. The null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void Pipe(int fds[2]) {
  // Close-on-exec keeps the program from inheriting the raw pipe ends. If it held the write end of
  // its own input, it would never see that input end.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
  // A child that ends without reading all its input gives EPIPE here, not a
  // SIGPIPE that would end the test.
  signal(SIGPIPE, SIG_IGN);
  std::string path = FindProgram(program);
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp{std::string("PATH=") +
                                (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
  envp.insert(envp.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> envp_pointers = Pointers(envp);

  int in[2], out[2], err[2];
  Pipe(in);
  Pipe(out);
  Pipe(err);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();
    // An ignored signal stays ignored across exec, so the default is put back for the program.
    signal(SIGPIPE, SIG_DFL);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execve(path.c_str(), argv_pointers.data(), envp_pointers.data());
    // Reached only when the exec failed; 127 is also what a shell gives for a command it cannot
    // find.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A blocking write of a large input could deadlock with a child that is itself blocked on a full
  // output pipe.
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  ProcessResult result;
  auto deadline = std::chrono::steady_clock::now() + options.bound;
  std::size_t written = 0;
  int input_fd = in[1];
  // With nothing to send, closing at once gives the child an immediate end of input.
  if (options.input.empty()) {
    close(input_fd);
    input_fd = -1;
  }
  int open_outputs = 2;
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {input_fd, POLLOUT, 0}};
  while (open_outputs > 0 || input_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    // It turns -1 once the input is closed, and poll skips negative descriptors.
    fds[2].fd = input_fd;
    int ready = poll(fds, 3, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[65536];
      ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        (i == 0 ? result.output : result.errors).append(chunk, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // A read of 0 means every writer has closed. A hang-up alone does not end the stream, as
        // data may still be waiting in the pipe.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_outputs;
      }
    }
    if (input_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t sent =
          write(input_fd, options.input.data() + written, options.input.size() - written);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      // A full pipe or an interrupted call is tried again in the next round. Any other error, such
      // as EPIPE, gives up the rest of the input.
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size()) {
        close(input_fd);
        input_fd = -1;
      }
    }
  }
  // Only a timeout leaves outputs open here; what was read before it stays in the result.
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd >= 0) close(fds[i].fd);
  }
  if (input_fd >= 0) close(input_fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  // A child killed at the bound by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) result.exit_status = 128 + WTERMSIG(status);
  return result;
}

}  // namespace tessarin::test
