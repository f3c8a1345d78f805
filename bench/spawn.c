/* Runs one command several times with the same standard input and prints, per
 * run, its wall time in seconds and its peak resident set in KiB (ru_maxrss).
 *
 *   spawn RUNS INPUT-FILE COMMAND [ARG...]
 *
 * The input is piped in, the output discarded. A process's ru_maxrss includes
 * what its parent had resident when it forked, so the bench's Python would be
 * counted in every child; this small static launcher forks in its place, and
 * the clock runs from just before the fork to just after the wait. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static char input[1 << 16];

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: spawn RUNS INPUT-FILE COMMAND [ARG...]\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  FILE* file = fopen(argv[2], "rb");
  if (!file) return 2;
  const size_t size = fread(input, 1, sizeof input, file);
  fclose(file);
  const int null = open("/dev/null", O_WRONLY);
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    if (write(fds[1], input, size) != (ssize_t)size) return 2; /* fits the pipe buffer */
    close(fds[1]);
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
      dup2(fds[0], 0);
      dup2(null, 1);
      dup2(null, 2);
      execvp(argv[3], argv + 3);
      _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) return 2;
    clock_gettime(CLOCK_MONOTONIC, &end);
    close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 3;
    const double seconds =
        (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    printf("%.9f %ld %ld\n", seconds, usage.ru_maxrss, usage.ru_minflt);
  }
  return 0;
}
