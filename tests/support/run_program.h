// Runs a program to its end with given arguments, environment and standard
// input, and hands back what it wrote and how it ended. No terminal is
// involved: the child runs in a session of its own, so it has none.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tessarin::test {

struct ProcessOptions {
  std::vector<std::string> arguments;    // after the program's name
  std::vector<std::string> environment;  // NAME=value; the whole environment besides PATH
  std::string input;                     // standard input, then its end
  std::chrono::milliseconds bound{10000};
};

struct ProcessResult {
  std::string output;      // standard output
  std::string errors;      // standard error
  int exit_status = -1;    // the shell's view: 128 + n after signal n
  bool timed_out = false;  // killed at the bound
};

// `program` is a path, or a name looked up in PATH.
ProcessResult RunProcess(const std::string& program, const ProcessOptions& options = {});

}  // namespace tessarin::test
