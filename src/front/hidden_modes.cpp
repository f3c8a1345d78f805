/*
 * Runs a slash command in place of the dialogue: the code in the environment is compared with the
 * expected one, a match runs the command, and either a match or a wrong code ends the program.
 * Both conversions share one path, which asks until the answer validates, converts it and prints
 * the result line.
 */
#include "front/hidden_modes.h"

#include <cstdlib>

#include "front/access_code.h"
#include "front/dialogue_style.h"
#include "front/title.h"

namespace tessarin {
namespace {

// Reads one answer into answers.Num until it is a number; a decimal one, when
// decimalOnly, since /DECODE reads its answer in base 10.
void AskString(Console& console, const char* prompt, bool decimalOnly, Answers& answers) {
  int valid = 0;
  while (valid != 1) {
    console.SetColor(kPlainColor);
    console.PrintText(prompt);
    console.SetColor(kNumberColor);
    const std::optional<std::string> item = console.ReadItem();
    // No item leaves valid at 0, so the prompt is printed again.
    if (!item) continue;
    answers.Num = UpperCase(std::move(*item));
    ValidateField("Num", answers, valid);
    if (valid == 1 && decimalOnly && !FitsDecimal(answers.Num)) valid = 0;
  }
}

void RunConversionMode(Console& console, const char* prompt, const char* base, const char* toBase,
                       const char* said, Answers& answers) {
  AskString(console, prompt, std::string_view(base) == "10", answers);
  std::string result;
  ConvertNumber(answers.Num, base, toBase, result);
  PrintResultLine(console, {{kNumberColor, answers.Num}, {kPlainColor, said}}, result);
}

void RunOption(Console& console, const std::string& cmd, const std::string& code,
               Answers& answers) {
  // A command that matches none of these prints nothing, and the caller still ends the program.
  if (cmd == "/ENCODE") {
    RunConversionMode(console, "String to encode : ", "36", "10", " encoded is ", answers);
  } else if (cmd == "/DECODE") {
    RunConversionMode(console, "String to decode : ", "10", "36", " decoded is ", answers);
  } else if (cmd == "/SHOWCODE") {
    console.PrintLine(std::string("The Code is ") + kCodeVariable + " = " + code + ".");
  }
}

}  // namespace

void HandleCommandLine(Console& console, const std::string& cmd, const std::string& expected,
                       Answers& answers) {
  if (cmd.empty() || cmd[0] != '/') return;
  const std::optional<std::string> given = CodeLine(std::getenv(kCodeVariable));
  if (given && CodesMatch(*given, expected)) {
    RunOption(console, cmd, expected, answers);
    // This must not return, or a correct code would run on into the error below.
    console.EndProgram();
  }
  // Only a code that is present but empty goes back to the dialogue; no value at all gets the
  // error.
  if (given && given->empty()) return;
  ShowTitle(console);
  console.PrintLine("Error : You forgot the code.");
  console.EndProgram(1);
}

}  // namespace tessarin
