// The word engine against GMP, at sizes the paper reference cannot reach:
// reading and writing numbers of up to 32,767 symbols, products, squares,
// divisions by a prepared divisor and divisions with a short quotient, each
// under cutoffs that the input sets, so that every method and every mix of
// methods meets operands of every size.
//
// Input: an operation byte, a byte for each cutoff, two bytes of operand
// length, two bytes that give a conversion's bases or where the operands
// split, then the operands' bytes. A cutoff byte below 0xE0 sets its cutoff
// to the lowest the engine's paths take plus the byte mod 64; from 0xE0 up it
// keeps the default. The length field's low 15 bits, squared over 2^15,
// stretch short inputs to long operands: past the input's own bytes the
// operands continue with the input repeated, or (with the field's top bit
// clear) with words all ones or zero as the input's bytes pick them, which
// push carries and borrows the whole way.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "arith/natural.h"
#include "arith/radix.h"
#include "base/stop.h"
#include "convert/convert_number.h"
#include "oracle.h"

namespace tessarin {
namespace {

using oracle::FromMpz;
using oracle::Mpz;
using oracle::ToMpz;

constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kCutoffBytes = 15;
constexpr std::size_t kHeader = 1 + kCutoffBytes + 2;
constexpr std::size_t kLongestOperandBytes = 8 * 4096;  // two operands of up to 2,048 words

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "engine against GMP: %s (%s)\n", what, detail.c_str());
  std::abort();
}

std::size_t Cutoff(std::uint8_t byte, std::size_t lowest, std::size_t standard) {
  return byte < 0xE0 ? lowest + byte % 64 : standard;
}

// The lowest values are those of the tests' lowest cutoff set: each path's
// own smallest operands.
RadixCutoffs CutoffsFrom(const std::uint8_t* b) {
  const RadixCutoffs d;
  const EngineCutoffs& m = d.multiply;
  RadixCutoffs c;
  c.fromDigitsSplit = Cutoff(b[0], 1, d.fromDigitsSplit);
  c.toDigitsSplit = Cutoff(b[1], 1, d.toDigitsSplit);
  c.multiply = {.karatsuba = Cutoff(b[2], 2, m.karatsuba),
                .toom42 = Cutoff(b[11], 4, m.toom42),
                .toom3 = Cutoff(b[5], 5, m.toom3),
                .toom4 = Cutoff(b[8], 7, m.toom4),
                .toom6 = Cutoff(b[12], 11, m.toom6),
                .squareKaratsuba = Cutoff(b[3], 2, m.squareKaratsuba),
                .squareToom3 = Cutoff(b[9], 5, m.squareToom3),
                .squareToom4 = Cutoff(b[10], 7, m.squareToom4),
                .squareToom6 = Cutoff(b[13], 11, m.squareToom6),
                .squareToom8 = Cutoff(b[14], 8, m.squareToom8),
                .recursiveDivision = Cutoff(b[7], 2, m.recursiveDivision),
                .barrett = Cutoff(b[6], 1, m.barrett),
                .wrapSplit = Cutoff(b[4], 2, m.wrapSplit)};
  return c;
}

std::string Describe(const RadixCutoffs& c) {
  const EngineCutoffs& m = c.multiply;
  const std::array<std::size_t, 15> values = {
      c.fromDigitsSplit, c.toDigitsSplit, m.karatsuba,   m.squareKaratsuba,
      m.wrapSplit,       m.toom3,         m.barrett,     m.recursiveDivision,
      m.toom4,           m.squareToom3,   m.squareToom4, m.toom42,
      m.toom6,           m.squareToom6,   m.squareToom8};
  std::string text = "cutoffs";
  for (std::size_t v : values) text += " " + std::to_string(v);
  return text;
}

// The operand bytes, stretched to length as the header asks.
std::vector<std::uint8_t> Stretch(std::string_view bytes, std::size_t length, bool repeat) {
  if (bytes.empty()) return std::vector<std::uint8_t>(length, 0xFF);
  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + std::min(bytes.size(), length));
  const auto at = [&bytes](std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i % bytes.size()]);
  };
  for (std::size_t i = out.size(); i < length; ++i) {
    // Else all ones or zero by whole words, as the byte at the word's index says.
    out.push_back(repeat ? at(i) : at(i / 8) & 1 ? 0xFF : 0);
  }
  return out;
}

Natural WordsOf(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  Natural x;
  for (std::size_t i = from; i < to; i += 8) {
    Word w = 0;
    for (std::size_t j = i; j < std::min(i + 8, to); ++j) w |= Word{bytes[j]} << (8 * (j - i));
    x.words.push_back(w);
  }
  Trim(x);
  return x;
}

void ExpectEqual(const Natural& ours, const Mpz& theirs, const char* what,
                 const RadixCutoffs& cutoffs) {
  Mpz value;
  ToMpz(ours, value);
  if (mpz_cmp(value.get(), theirs.get()) != 0 || ours.words != FromMpz(theirs).words) {
    Fail(what, Describe(cutoffs));
  }
}

// Reading then writing: ReadNumber against mpz_set_str, WriteNumber against
// mpz_get_str, or its stop when the answer is longer than the text limit.
void CheckConversion(const std::vector<std::uint8_t>& bytes, unsigned base, unsigned toBase,
                     const RadixCutoffs& cutoffs) {
  std::string num;
  for (std::uint8_t b : bytes) num += kSymbols[b % base];
  if (num.empty()) num = "0";
  Natural value;
  ReadNumber(num, base, value, cutoffs);
  Mpz want;
  mpz_set_str(want.get(), num.c_str(), static_cast<int>(base));
  ExpectEqual(value, want, ("reading base " + std::to_string(base)).c_str(), cutoffs);

  std::string text(mpz_sizeinbase(want.get(), static_cast<int>(toBase)) + 2, '\0');
  mpz_get_str(text.data(), static_cast<int>(toBase), want.get());
  text.resize(std::char_traits<char>::length(text.c_str()));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  std::string result = "unchanged";
  try {
    WriteNumber(value, toBase, 0, result, cutoffs);
  } catch (const Stop& stop) {
    if (text.size() <= kMaxText || stop.message != kIllegalFunctionCall) {
      Fail("writing stopped", Describe(cutoffs));
    }
    if (result != "unchanged") Fail("writing stopped and changed the result", Describe(cutoffs));
    return;
  }
  if (text.size() > kMaxText) Fail("writing past the text limit did not stop", Describe(cutoffs));
  if (result != text) {
    Fail(("writing base " + std::to_string(toBase)).c_str(), Describe(cutoffs));
  }
}

void CheckProduct(const Natural& a, const Natural& b, const RadixCutoffs& cutoffs) {
  Natural product;
  Multiply(a, b, product, cutoffs.multiply);
  Mpz x, y, want;
  ToMpz(a, x);
  ToMpz(b, y);
  mpz_mul(want.get(), x.get(), y.get());
  ExpectEqual(product, want, "product", cutoffs);
}

void CheckSquare(const Natural& a, const RadixCutoffs& cutoffs) {
  Natural square;
  Square(a, square, cutoffs.multiply);
  Mpz x, want;
  ToMpz(a, x);
  mpz_mul(want.get(), x.get(), x.get());
  ExpectEqual(square, want, "square", cutoffs);
}

void CheckDivision(const Natural& a, Natural b, bool shortQuotient, const RadixCutoffs& cutoffs) {
  if (IsZero(b)) b.words = {7};
  Natural quotient, remainder;
  if (shortQuotient) {
    DivideShortQuotient(a, b, quotient, remainder, cutoffs.multiply);
  } else {
    Divide(a, MakeBigDivisor(b, cutoffs.multiply), quotient, remainder);
  }
  Mpz x, y, q, r;
  ToMpz(a, x);
  ToMpz(b, y);
  mpz_tdiv_qr(q.get(), r.get(), x.get(), y.get());
  ExpectEqual(quotient, q, shortQuotient ? "short quotient" : "quotient", cutoffs);
  ExpectEqual(remainder, r, shortQuotient ? "short quotient's remainder" : "remainder", cutoffs);
}

}  // namespace
}  // namespace tessarin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  if (size < kHeader + 2) return 0;
  const std::uint8_t operation = data[0] % 5;
  const RadixCutoffs cutoffs = CutoffsFrom(data + 1);
  const bool repeat = data[kHeader - 2] & 0x80;
  // Squared, so that short operands, where the cutoffs have their edges, come
  // up more often than long ones, and the fuzzer keeps its pace.
  const std::size_t field = (std::size_t{data[kHeader - 2] & 0x7Fu} << 8) | data[kHeader - 1];
  const std::size_t asked = field * field >> 15;
  // Two more bytes: the bases of a conversion, or where the operands split.
  const std::uint8_t first = data[kHeader], second = data[kHeader + 1];
  const std::string_view rest(reinterpret_cast<const char*>(data + kHeader + 2),
                              size - kHeader - 2);
  try {
    if (operation == 0) {
      const std::size_t symbols = std::max(asked % (kMaxText + 1), std::min(rest.size(), kMaxText));
      CheckConversion(Stretch(rest, symbols, repeat), 2 + first % 35, 2 + second % 35, cutoffs);
      return 0;
    }
    const std::size_t length =
        std::max(asked % (kLongestOperandBytes + 1), std::min(rest.size(), kLongestOperandBytes));
    const std::vector<std::uint8_t> bytes = Stretch(rest, length, repeat);
    const std::size_t split = bytes.size() * first / 256;
    const Natural a = WordsOf(bytes, 0, split), b = WordsOf(bytes, split, bytes.size());
    switch (operation) {
      case 1:
        CheckProduct(a, b, cutoffs);
        break;
      case 2:
        CheckSquare(second & 1 ? a : b, cutoffs);
        break;
      default:
        CheckDivision(a, b, operation == 4, cutoffs);
        break;
    }
  } catch (const Stop& stop) {
    Fail("the engine stopped", std::string(stop.message) + ", " + Describe(cutoffs));
  }
  return 0;
}
