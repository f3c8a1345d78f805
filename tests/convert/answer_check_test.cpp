// The answer's check against GMP: the residues of texts of every length
// around the chunk and word sizes, in every base; the answers it refuses,
// at every place in a chunk; and that a changed symbol anywhere fails.
#include "convert/answer_check.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/convert.h"

namespace tessarin {
namespace {

constexpr char kUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string RandomText(unsigned base, std::size_t length, std::mt19937_64& random,
                       const char* alphabet = kUpper) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % base];
  return text;
}

// value mod prime, whole: GMP's _ui functions take an unsigned long, which is
// 32 bits on 32-bit processors.
std::uint64_t Residue(const mpz_t value, const mpz_t prime) {
  mpz_t r;
  mpz_init(r);
  mpz_fdiv_r(r, value, prime);
  std::uint64_t residue = 0;
  mpz_export(&residue, nullptr, -1, sizeof residue, 0, 0, r);
  mpz_clear(r);
  return residue;
}

// GMP's residues of text (digits only) in base.
Residues Expected(const std::string& text, unsigned base) {
  mpz_t value, prime;
  mpz_init(value);
  mpz_init(prime);
  if (!text.empty()) mpz_set_str(value, text.c_str(), static_cast<int>(base));
  Residues residues;
  for (std::size_t k = 0; k < kCheckPrimes.size(); ++k) {
    mpz_import(prime, 1, -1, sizeof kCheckPrimes[k], 0, 0, &kCheckPrimes[k]);
    residues.values[k] = Residue(value, prime);
  }
  mpz_clear(prime);
  mpz_clear(value);
  return residues;
}

// Lengths 0 to 300, a stride through every count of vectors in a short
// first block (of 512 symbols), and long ones around whole blocks (of 2048
// for bases up to 10 and 4096 for binary digits too) and runs of four
// blocks and more.
std::vector<std::size_t> Lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (std::size_t n = 301; n < 1100; n += 13) lengths.push_back(n);
  for (std::size_t n :
       {511u, 512u, 513u, 1023u, 1024u, 2048u, 2561u, 4095u, 4096u, 4097u, 8193u, 20481u, 32767u}) {
    lengths.push_back(n);
  }
  return lengths;
}

// Each base, read by the fastest reader and by words alone.
class ResiduesInBase : public testing::TestWithParam<std::tuple<unsigned, SymbolReader>> {
 protected:
  unsigned Base() const { return std::get<0>(GetParam()); }
  SymbolReader Reader() const { return std::get<1>(GetParam()); }
  Residues Number(const std::string& text) const { return ReduceNumber(text, Base(), Reader()); }
  bool Answer(const std::string& text, Residues& residues) const {
    return ReduceAnswer(text, Base(), false, residues, Reader());
  }
};

TEST_P(ResiduesInBase, MatchGmpAtEveryLength) {
  const unsigned base = Base();
  std::mt19937_64 random(base);
  for (std::size_t length : Lengths()) {
    const std::string text = RandomText(base, length, random);
    const Residues expected = Expected(text, base);
    EXPECT_EQ(Number(text), expected) << "number of " << length;
    if (text.empty()) continue;  // no answer is empty
    Residues answer;
    ASSERT_TRUE(Answer(text, answer)) << length;
    EXPECT_EQ(answer, expected) << "answer of " << length;
  }
}

TEST_P(ResiduesInBase, MatchGmpForTheLargestSymbols) {
  // All symbols base - 1: every chunk at its largest value, the sums of a
  // step at their bound.
  const unsigned base = Base();
  for (std::size_t length : {64u, 255u, 256u, 4096u, 32767u}) {
    const std::string text(length, kUpper[base - 1]);
    Residues answer;
    ASSERT_TRUE(Answer(text, answer));
    EXPECT_EQ(answer, Expected(text, base)) << length;
  }
}

TEST_P(ResiduesInBase, NumberTakesLowerCaseAndBlanks) {
  // Blanks all through, and one alone near the end: in the long text far past
  // the first block, where only the whole blocks' reading can meet it.
  const unsigned base = Base();
  std::mt19937_64 random(base + 100);
  for (std::size_t length : {200u, 5000u}) {
    const std::string text = RandomText(base, length, random, kLower);
    std::string upper = text;
    for (char& c : upper) c = kUpper[std::string(kLower).find(c)];
    const Residues expected = Expected(upper, base);
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i % 7 == 3) spaced += ' ';
      spaced += text[i];
    }
    std::string late = text;
    late.insert(length - 30, 1, ' ');
    EXPECT_EQ(Number(text), expected) << length;
    EXPECT_EQ(Number(spaced), expected) << length;
    EXPECT_EQ(Number(late), expected) << length;
    EXPECT_EQ(Number(upper), expected) << length;
  }
}

TEST_P(ResiduesInBase, AnswerRefusesAnyOtherByteAtEveryPlace) {
  // Every place of the head and of a whole run of chunks, with every byte
  // that is not the upper-case symbol of a value below the base.
  const unsigned base = Base();
  std::mt19937_64 random(base + 200);
  const std::string good = RandomText(base, 150, random);
  std::string refused;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (std::string_view(kUpper, base).find(c) == std::string_view::npos) refused += c;
  }
  const auto refuses = [&](const std::string& text, std::size_t place) {
    for (char c : refused) {
      std::string changed = text;
      changed[place] = c;
      Residues residues;
      EXPECT_FALSE(Answer(changed, residues))
          << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " at " << place;
    }
  };
  for (std::size_t place = 0; place < good.size(); ++place) refuses(good, place);
  // Places in whole blocks after the head.
  const std::string longer = RandomText(base, 4096 + 150, random);
  for (std::size_t place : {200u, 2047u, 4245u}) refuses(longer, place);
}

TEST_P(ResiduesInBase, AnyChangedSymbolFailsTheCheck) {
  const unsigned base = Base();
  std::mt19937_64 random(base + 300);
  const std::string num = RandomText(base, 130, random);
  for (std::size_t place = 0; place < num.size(); ++place) {
    for (unsigned value = 0; value < base; ++value) {
      std::string answer = num;
      if (answer[place] == kUpper[value]) continue;
      answer[place] = kUpper[value];
      EXPECT_THROW(CheckAnswer(num, base, answer, base), FailedCheck) << place << " " << value;
    }
  }
  EXPECT_NO_THROW(CheckAnswer(num, base, num, base));
}

std::vector<unsigned> Bases() {
  std::vector<unsigned> bases;
  for (unsigned base = 2; base <= 36; ++base) bases.push_back(base);
  return bases;
}

INSTANTIATE_TEST_SUITE_P(
    Bases, ResiduesInBase,
    testing::Combine(testing::ValuesIn(Bases()),
                     testing::Values(SymbolReader::kFastest, SymbolReader::kWords)),
    [](const testing::TestParamInfo<std::tuple<unsigned, SymbolReader>>& info) {
      return "Base" + std::to_string(std::get<0>(info.param)) +
             (std::get<1>(info.param) == SymbolReader::kWords ? "ByWords" : "Fastest");
    });

TEST(AnswerCheck, PassesCorrectConversionsBetweenBases) {
  // The engine's answers through ConvertNumber, which checks each one: no
  // correct answer may be refused, leading zeros of a decimal answer included.
  EXPECT_NO_THROW({
    std::string result;
    ConvertNumber("00F", "16", "10", result);
    EXPECT_EQ(result, "015");
    ConvertNumber("ZZ ZZ", "36", "2", result);
    ConvertNumber("1 2 3", "10", "10", result);
    EXPECT_EQ(result, "1 2 3");
    ConvertNumber("", "10", "10", result);
    ConvertNumber("", "16", "10", result);
    EXPECT_EQ(result, "0");
  });
  EXPECT_NO_THROW(CheckAnswer("FF", 16, "377", 8));
  EXPECT_THROW(CheckAnswer("FF", 16, "376", 8), FailedCheck);
}

TEST(AnswerCheck, AnswerMustHoldASymbol) {
  EXPECT_THROW(CheckAnswer("0", 16, "", 10), FailedCheck);
  EXPECT_NO_THROW(CheckAnswer("", 10, "", 10));  // a number passed on as typed
  EXPECT_NO_THROW(CheckAnswer("12 3", 10, "12 3", 10));
  EXPECT_THROW(CheckAnswer("12 3", 16, "12 3", 10), FailedCheck);
}

}  // namespace
}  // namespace tessarin
