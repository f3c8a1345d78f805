// The access code as the program reads it from the environment.
#include "front/access_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_names.h"

namespace tessarin {
namespace {

// A null pointer gives no value while an empty string gives an empty line, so unset and empty stay
// distinct here. The text is cut at the first line end, CR included when it stands before the LF,
// and blanks are then trimmed from both ends. A line feed at the very start therefore gives an
// empty line; the second line is not taken in its place.
TEST(CodeLine, IsTheFirstLineWithoutBlanksAtItsEnds) {
  EXPECT_EQ(CodeLine(nullptr), std::nullopt);
  EXPECT_EQ(CodeLine(""), "");
  EXPECT_EQ(CodeLine("   "), "");
  EXPECT_EQ(CodeLine("519067134"), "519067134");
  EXPECT_EQ(CodeLine("  519067134 "), "519067134");
  EXPECT_EQ(CodeLine("519067134\r\nsecond"), "519067134");
  EXPECT_EQ(CodeLine("519067134\nsecond"), "519067134");
  EXPECT_EQ(CodeLine("\n519067134"), "");
  EXPECT_EQ(CodeLine("\t519067134"), "\t519067134");  // only blanks are trimmed
  EXPECT_EQ(CodeLine("5190 67134"), "5190 67134");
}

struct SettingCase {
  const char* name;
  std::optional<std::string> setting;  // nothing: unset
  std::string code;                    // the code in force when usable
  std::string problem;                 // empty: usable
};

using test::PrintTo;

// The table below copies this string while it is being initialized. Objects at namespace scope in
// one source file are initialized from top to bottom, so this definition has to stay above the
// table.
const std::string kUnusable = "TESSARIN_ACCESS_CODE is not a usable access code: ";

// Unset and empty both fall back to the default code, but a setting of blanks is refused. Bytes
// from 0x80 to 0x9F count as controls unless they belong to a well-formed UTF-8 sequence: 0x82
// passes inside E2 82 AC, while C2 9B is refused because it encodes U+009B. Literals are split
// after some hex escapes because the escape would otherwise swallow the digits that follow.
const SettingCase kSettingCases[] = {
    {"Unset", std::nullopt, "519067134", ""},
    {"Empty", "", "519067134", ""},
    {"OnlyBlanks", "   ", "", kUnusable + "its first line is blank"},
    {"Set", "42", "42", ""},
    {"BlanksAtTheEndsTrimmed", "  42 ", "42", ""},
    {"CutAtTheFirstLineEnd", "42\r\n17", "42", ""},
    {"EmptyFirstLine", "\n42", "", kUnusable + "its first line is blank"},
    {"BlankFirstLine", "  \r\n42", "", kUnusable + "its first line is blank"},
    {"InnerBlankKept", "4 2", "4 2", ""},
    {"LongestText", std::string(32767, '7'), std::string(32767, '7'), ""},
    {"Tab", "4\t2", "", kUnusable + "it holds a control character"},
    {"EscapeSequence", "\x1b[2J42", "", kUnusable + "it holds a control character"},
    {"Delete", "42\x7f", "", kUnusable + "it holds a control character"},
    {"EightBitEscape",
     "42\x9b"
     "31m",
     "", kUnusable + "it holds a control character"},
    {"ControlInUtf8",
     "42\xc2\x9b"
     "31m",
     "", kUnusable + "it holds a control character"},
    {"LettersInUtf8Kept",
     "\xc3\xa9\xe2\x82\xac"
     "42",
     "\xc3\xa9\xe2\x82\xac"
     "42",
     ""},
    {"HighByteOutsideUtf8Kept", "42\xe9", "42\xe9", ""},
    {"FourByteUtf8Kept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", ""},
    // Continuation bytes from 0x80 to 0x9F stand outside a well-formed
    // sequence here, so they are C1 controls on their own.
    {"OverlongSequenceWithC1", "42\xe0\x80\x9b", "", kUnusable + "it holds a control character"},
    {"OverlongFourBytes", "\xf0\x80\x80\x9b", "", kUnusable + "it holds a control character"},
    {"Surrogate", "\xed\xa0\x80", "", kUnusable + "it holds a control character"},
    {"PastTheLastCodePoint", "\xf4\x90\x80\x80", "", kUnusable + "it holds a control character"},
    {"CutShort", "42\xe2\x82", "", kUnusable + "it holds a control character"},
    {"LoneContinuation",
     "\x85"
     "42",
     "", kUnusable + "it holds a control character"},
    {"OverTheTextLimit", std::string(32768, '7'), "",
     kUnusable + "it has more than 32,767 characters"},
};

class AccessCodeTest : public testing::TestWithParam<SettingCase> {};

TEST_P(AccessCodeTest, IsTheSettingAsACodeLineOrTheDefault) {
  const SettingCase& c = GetParam();
  const ExpectedCode expected = AccessCode(c.setting ? c.setting->c_str() : nullptr);
  EXPECT_EQ(expected.problem, c.problem);
  // A refused setting has only its problem compared, so the empty code in those rows asserts
  // nothing.
  if (c.problem.empty()) {
    EXPECT_EQ(expected.code, c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, AccessCodeTest, testing::ValuesIn(kSettingCases),
                         test::CaseName());

// A code that is one character short or one too long must fail even though the shared part agrees.
TEST(CodesMatch, OnlyWhenEqual) {
  EXPECT_TRUE(CodesMatch("519067134", "519067134"));
  EXPECT_FALSE(CodesMatch("519067135", "519067134"));
  EXPECT_FALSE(CodesMatch("51906713", "519067134"));
  EXPECT_FALSE(CodesMatch("5190671340", "519067134"));
  EXPECT_FALSE(CodesMatch("", "519067134"));
  EXPECT_TRUE(CodesMatch("", ""));
}

}  // namespace
}  // namespace tessarin
