/*
 * Runs the dialogue in one pass over a single Answers object, which the questions fill and the
 * conversion and result line then use. The access code setting is examined before the title is
 * shown, and the command line is handled before the first question. Ask and ValidateField share
 * the Ok field, which decides whether a question is put again.
 */
#include "front/main_flow.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/convert.h"
#include "front/access_code.h"
#include "front/command_tail.h"
#include "front/dialogue_style.h"
#include "front/hidden_modes.h"
#include "front/title.h"

namespace tessarin {
namespace {

struct Question {
  const char* prompt;
  int answerColor;
  // A pointer to member lets the one loop in Ask fill whichever field the table row names.
  std::string Answers::*answer;
  bool upperCased;  // the number is; the bases stay as typed
  const char* fieldKey;
};

// The order of the rows is the order of asking.
constexpr Question kQuestions[] = {
    {"Number to convert : ", kNumberColor, &Answers::Num, true, "Num"},
    {"In base (2 - 36)  : ", kBaseColor, &Answers::Base, false, "Base"},
    {"To base (2 - 36)  : ", kTargetBaseColor, &Answers::ToBase, false, "ToBase"},
};

void Ask(Console& console, const Question& question, Answers& answers) {
  do {
    console.SetColor(kPlainColor);
    console.PrintText(question.prompt);
    console.SetColor(question.answerColor);
    std::string& answer = answers.*question.answer;
    std::optional<std::string> item = console.ReadItem();
    if (!item) {
      // Here continue jumps to the loop's condition, so a nonzero Ok left by the previous question
      // would end this one without an answer.
      answers.Ok = 0;  // refused before it became an answer: asked again
      continue;
    }
    // Stored before the check, since ValidateField is handed the key and the whole of answers, not
    // the text.
    answer = question.upperCased ? UpperCase(std::move(*item)) : std::move(*item);
    ValidateField(question.fieldKey, answers, answers.Ok);
  } while (answers.Ok == 0);
}

}  // namespace

void RunProgram(Console& console, int argc, const char* const* argv) {
  // A setting that can never be entered, or would print raw control bytes,
  // is refused before anything is shown.
  const ExpectedCode expected = AccessCode(std::getenv(kAccessCodeSetting));
  if (!expected.problem.empty()) console.RefuseSetting(expected.problem);
  Answers answers;
  ShowTitle(console);
  {
    // The inner block frees the command tail before the questions begin.
    const std::string cmd = CommandTail(argc, argv);
    HandleCommandLine(console, cmd, expected.code, answers);
  }
  for (const Question& question : kQuestions) Ask(console, question, answers);
  console.PrintLine("");
  ConvertNumber(answers.Num, answers.Base, answers.ToBase, answers.Result);
  PrintResultLine(console,
                  {{kNumberColor, answers.Num},
                   {kPlainColor, " in base "},
                   {kBaseColor, answers.Base},
                   {kPlainColor, " converted to base "},
                   {kTargetBaseColor, answers.ToBase},
                   {kPlainColor, " is "}},
                  answers.Result);
  console.EndProgram();
}

}  // namespace tessarin
