// Runs a program with its standard output on a pipe whose reading end is
// already closed, so its first write fails as when the reader has gone:
//   broken_pipe_runner PROGRAM [ARGUMENT...]
// SIGPIPE is set back to its default, as a shell would leave it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int fds[2];
  if (pipe(fds) != 0) return 2;
  close(fds[0]);
  if (dup2(fds[1], 1) < 0) return 2;
  close(fds[1]);
  signal(SIGPIPE, SIG_DFL);
  execv(argv[1], argv + 1);
  std::perror("execv");
  return 127;
}
