/*
 * Runs the dialogue as one straight pass over a single Answers object: the questions fill it, the
 * conversion reads it and adds the result, and the last line prints it. The access-code setting is
 * checked before any output, and the command line is handled before the first question. Each
 * question stores its string through a member pointer, and Answers::Ok, set by validation, decides
 * whether it is asked again.
 */
#include "front/main_flow.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/convert.h"
#include "front/access_code.h"
#include "front/hidden_modes.h"
#include "front/title.h"

namespace tessarin {
namespace {

struct Question {
  const char* prompt;
  int answerColor;
  std::string Answers::*answer;
  bool upperCased;  // the number is; the bases stay as typed
  const char* fieldKey;
};

// Asked in this order. The colours are the ones PrintResultLine gives the same three values, so a
// change here needs the same change there.
constexpr Question kQuestions[] = {
    {"Number to convert : ", kLightBlue, &Answers::Num, true, "Num"},
    {"In base (2 - 36)  : ", kLightGreen, &Answers::Base, false, "Base"},
    {"To base (2 - 36)  : ", kYellow, &Answers::ToBase, false, "ToBase"},
};

void Ask(Console& console, const Question& question, Answers& answers) {
  do {
    console.SetColor(kLightGrey);
    console.PrintText(question.prompt);
    console.SetColor(question.answerColor);
    std::string& answer = answers.*question.answer;
    std::optional<std::string> item = console.ReadItem();
    if (!item) {
      // In a do-while, continue jumps to the condition, so without this zero an Ok left nonzero by
      // the question before would end the loop with this one unanswered.
      answers.Ok = 0;  // refused before it became an answer: asked again
      continue;
    }
    answer = question.upperCased ? UpperCase(std::move(*item)) : std::move(*item);
    ValidateField(question.fieldKey, answers, answers.Ok);
  } while (answers.Ok == 0);
}

void PrintResultLine(Console& console, const Answers& answers) {
  const struct {
    int color;
    std::string_view text;
  } items[] = {
      {kLightBlue, answers.Num},           {kLightGrey, " in base "}, {kLightGreen, answers.Base},
      {kLightGrey, " converted to base "}, {kYellow, answers.ToBase}, {kLightGrey, " is "},
      {kLightRed, answers.Result},
  };
  for (const auto& item : items) {
    console.SetColor(item.color);
    console.PrintText(item.text);
  }
  console.SetColor(kLightGrey);
  console.PrintLine(".");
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
    // The block frees cmd before the questions begin.
    const std::string cmd = CommandTail(argc, argv);
    HandleCommandLine(console, cmd, expected.code, answers);
  }
  for (const Question& question : kQuestions) Ask(console, question, answers);
  console.PrintLine("");
  ConvertNumber(answers.Num, answers.Base, answers.ToBase, answers.Result);
  PrintResultLine(console, answers);
  console.EndProgram();
}

}  // namespace tessarin
