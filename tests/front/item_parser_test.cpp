/*
 * Feeds single input lines to ParseItem and compares the item it returns, or the refusal, with a
 * table. An empty item is a valid answer, distinct from no value, which is why the expected item
 * is optional.
 */
#include "front/item_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_names.h"

namespace tessarin {
namespace {

struct ItemCase {
  const char* name;
  std::string line;
  std::optional<std::string> item;  // no value: "Redo from start"
};

using test::PrintTo;

class ItemParserTest : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemParserTest, TakesTheItemOrRefusesTheLine) {
  EXPECT_EQ(ParseItem(GetParam().line), GetParam().item);
}

// A quote opens a quoted item only as the first character after leading blanks; inside it, commas
// and blanks are text. After the closing quote only blanks may follow, and outside quotes a comma
// anywhere refuses the line.
const ItemCase kItemCases[] = {
    {"BlanksAroundAreDropped", "  12  ", "12"},
    {"QuotedKeepsItsBlanks", "\" 12 \"", " 12 "},
    {"CommaRefuses", "1,2", std::nullopt},
    {"QuotedCommaIsPartOfTheItem", "\"1,2\"", "1,2"},
    {"TextAfterTheClosingQuoteRefuses", "\"ab\"x", std::nullopt},
    {"UnclosedQuoteRunsToTheEnd", "\"ab", "ab"},
    {"QuoteInsideAnUnquotedItemIsOrdinary", "12\"3", "12\"3"},
    {"EmptyLine", "", ""},
    {"OnlyBlanks", "   ", ""},
    {"BlanksAfterTheClosingQuote", "  \"ab\"   ", "ab"},
    {"TrailingCommaRefuses", "12,", std::nullopt},
    {"LeadingCommaRefuses", ",12", std::nullopt},
    {"InnerBlanksOfAnUnquotedItemStay", " a b ", "a b"},
    {"EmptyQuotes", "\"\"", ""},
    {"LoneQuote", "\"", ""},
    {"CommaAfterQuotesRefuses", "\"a\",b", std::nullopt},
    {"ControlAndHighBytesAreOrdinary", "\x01\xff", "\x01\xff"},
    {"TabIsNotABlank", "\t12\t", "\t12\t"},
};

INSTANTIATE_TEST_SUITE_P(Items, ItemParserTest, testing::ValuesIn(kItemCases), test::CaseName());

}  // namespace
}  // namespace tessarin
