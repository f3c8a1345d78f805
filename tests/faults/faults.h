// Running the program with broken standard streams, for the fault tests.
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

namespace tessarin::test {

enum class OutputFault { kClosed, kFullDevice, kReaderGone, kFileSizeLimit };

inline const char* NameOf(OutputFault fault) {
  switch (fault) {
    case OutputFault::kClosed:
      return "Closed";
    case OutputFault::kFullDevice:
      return "FullDevice";
    case OutputFault::kReaderGone:
      return "ReaderGone";
    case OutputFault::kFileSizeLimit:
      return "FileSizeLimit";
  }
  return "";
}

// What the program says on standard error when its output fails so.
inline std::string WriteFailure(OutputFault fault) {
  const char* reason = fault == OutputFault::kClosed       ? "Bad file descriptor"
                       : fault == OutputFault::kFullDevice ? "No space left on device"
                       : fault == OutputFault::kReaderGone ? "Broken pipe"
                                                           : "File too large";
  return std::string("tessarin: cannot write the output: ") + reason + "\n";
}

// The program with its standard input closed (not empty: no descriptor 0).
inline ProcessResult RunWithInputClosed(const std::string& program,
                                        std::vector<std::string> arguments,
                                        std::vector<std::string> environment) {
  // After -c and the script, sh takes the next word as $0 and the rest as "$@", so arguments with
  // blanks arrive whole.
  arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" <&-", program});
  return RunProcess("sh", {.arguments = std::move(arguments),
                           .environment = std::move(environment),
                           .input = {},
                           .bound = std::chrono::seconds(10)});
}

inline ProcessResult RunWithOutputFault(OutputFault fault, const std::string& program,
                                        std::vector<std::string> arguments,
                                        std::vector<std::string> environment, std::string input) {
  ProcessOptions options{.arguments = {},
                         .environment = std::move(environment),
                         .input = std::move(input),
                         .bound = std::chrono::seconds(10)};
  if (fault == OutputFault::kReaderGone) {
    options.arguments = std::move(arguments);
    options.arguments.insert(options.arguments.begin(), program);
    return RunProcess(BROKEN_PIPE_RUNNER, options);
  }
  // A file-size limit of nothing (as a full quota leaves) on a fresh file:
  // the first write goes past it.
  const char* redirect = fault == OutputFault::kClosed ? "exec \"$0\" \"$@\" >&-"
                         : fault == OutputFault::kFullDevice
                             ? "exec \"$0\" \"$@\" > /dev/full"
                             : "f=$(mktemp) || exit 99; ulimit -f 0; \"$0\" \"$@\" > \"$f\"; "
                               "s=$?; rm -f \"$f\"; exit $s";
  options.arguments = {"-c", redirect, program};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return RunProcess("sh", options);
}

}  // namespace tessarin::test
