/*
 * The console keeps the colour last set, so the line closes in plain and leaves that colour for
 * whatever is printed next.
 */
#include "front/dialogue_style.h"

namespace tessarin {

void PrintResultLine(Console& console, std::initializer_list<ColoredText> said,
                     std::string_view result) {
  for (const ColoredText& piece : said) {
    console.SetColor(piece.color);
    console.PrintText(piece.text);
  }
  console.SetColor(kResultColor);
  console.PrintText(result);
  console.SetColor(kPlainColor);
  console.PrintLine(".");
}

}  // namespace tessarin
