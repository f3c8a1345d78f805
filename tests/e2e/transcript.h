// What the program prints with redirected output, built from its parts so
// that each test states only the lines that differ.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "front/title.h"
#include "run_program.h"

namespace tessarin::test {

inline std::string TitleScreen() {
  return "\n\n" + std::string(kTitle) + "\n" + std::string(kSubtitle) +
         "\n\n"
         "Converts any number from any base to another (up to base 36).\n"
         "Letters A to Z represent the numbers 10, 11 and so on until 35.\n"
         "\n";
}

// Runs the program with these arguments, environment and standard input.
inline ProcessResult RunTessarin(std::vector<std::string> arguments,
                                 std::vector<std::string> environment, std::string input) {
  ProcessOptions options;
  options.arguments = std::move(arguments);
  options.environment = std::move(environment);
  options.input = std::move(input);
  return RunProcess(TESSARIN_BINARY, options);
}

inline constexpr std::string_view kAskNumber = "Number to convert : \n";
inline constexpr std::string_view kAskBase = "In base (2 - 36)  : \n";
inline constexpr std::string_view kAskToBase = "To base (2 - 36)  : \n";

// The end of an error stop: the message, the module and a place XXXX:XXXX.
inline bool EndsWithStop(const std::string& output, std::string_view message) {
  const std::string head = "\n" + std::string(message) + " in module TARVIK   at address ";
  const auto at = output.rfind(head);
  if (at == std::string::npos) return false;
  const std::string place = output.substr(at + head.size());
  if (place.size() != 10 || place[4] != ':' || place[9] != '\n') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    const char c = place[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

}  // namespace tessarin::test
