#include "front/title.h"

#include "front/dialogue_style.h"

namespace tessarin {

namespace {

// Only the text's own cells get the blue background: the colours go back to
// black before the line end.
void PrintTitleLine(Console& console, std::string_view text) {
  console.SetColor(kTitleColor, kTitleBackground);
  console.PrintText(text);
  console.SetColor(kPlainColor, kScreenBackground);
  console.PrintLine("");
}

}  // namespace

void ShowTitle(Console& console) {
  console.SetColor(kPlainColor, kScreenBackground);
  console.PrintLine("");
  console.PrintLine("");
  PrintTitleLine(console, kTitle);
  PrintTitleLine(console, kSubtitle);
  console.PrintLine("");
  console.PrintLine("Converts any number from any base to another (up to base 36).");
  console.PrintLine("Letters A to Z represent the numbers 10, 11 and so on until 35.");
  console.PrintLine("");
}

}  // namespace tessarin
