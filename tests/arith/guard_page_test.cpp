// Every word kernel at every length from 1 to well past its written-out
// copies, each operand and result placed against an inaccessible page on one
// side and then on the other, so that a read or a write one word past either
// end faults at once; the sanitizers cannot see inside the x86-64 kernels'
// assembly, and this can. Each result is held to a plain reference as well.
// A fault ends the test with the kernel, length and side on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "arith/words_internal.h"
#include "case_names.h"

namespace tessarin::detail {
namespace {

// Past every written-out copy (runs and rows of 32 words, triangles of 58,
// single rows of 64) and into the loops beyond them.
constexpr std::size_t kLongest = 150;

enum class Side { kBefore, kAfter };

// What runs now, for the fault handler to name.
char current[160];

void OnFault(int signal) {
  const char prefix[] = "guard_page_test: fault in ";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
  ignored = write(STDERR_FILENO, current, std::strlen(current));
  ignored = write(STDERR_FILENO, "\n", 1);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Words between two inaccessible pages, handed out touching one of them.
class Guarded {
 public:
  explicit Guarded(std::size_t words) {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    inside_ = (words * sizeof(Word) + page_ - 1) / page_ * page_;
    void* map = mmap(nullptr, inside_ + 2 * page_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<char*>(map);
    if (mprotect(base_, page_, PROT_NONE) != 0 ||
        mprotect(base_ + page_ + inside_, page_, PROT_NONE) != 0) {
      throw std::runtime_error("mprotect failed");
    }
  }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  ~Guarded() { munmap(base_, inside_ + 2 * page_); }

  // words.size() words holding words, right after the lower guard page or
  // right before the upper one.
  Word* Place(const std::vector<Word>& words, Side side) {
    char* start = base_ + page_;
    if (side == Side::kAfter) start += inside_ - words.size() * sizeof(Word);
    Word* at = reinterpret_cast<Word*>(start);
    std::copy(words.begin(), words.end(), at);
    return at;
  }

 private:
  std::size_t page_ = 0;
  std::size_t inside_ = 0;
  char* base_ = nullptr;
};

// Operands that stress carries and borrows: runs of zeros and of all ones,
// single bits, and random words.
std::vector<Word> Operand(std::size_t n, std::mt19937_64& random) {
  std::vector<Word> words(n);
  for (Word& w : words) {
    switch (random() % 6) {
      case 0:
        w = 0;
        break;
      case 1:
        w = ~Word{0};
        break;
      case 2:
        w = Word{1} << (random() % 64);
        break;
      default:
        w = random();
        break;
    }
  }
  return words;
}

std::vector<Word> Copy(const Word* p, std::size_t n) {
  return {p, p + n};
}

// The plain reference: one word at a time, in double words.
Word AddReference(std::vector<Word>& r, const std::vector<Word>& a, const std::vector<Word>& b,
                  Word carry) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const DoubleWord s = DoubleWord{a[i]} + b[i] + carry;
    r[i] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> 64);
  }
  return carry;
}

Word SubtractReference(std::vector<Word>& r, const std::vector<Word>& a, const std::vector<Word>& b,
                       Word borrow) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const DoubleWord d = DoubleWord{a[i]} - b[i] - borrow;
    r[i] = static_cast<Word>(d);
    borrow = static_cast<Word>(d >> 64) != 0 ? 1 : 0;
  }
  return borrow;
}

// r[at..at + n) += a[0..n) * m + carry; returns the carry word.
Word AddMultiplyReference(std::vector<Word>& r, std::size_t at, const Word* a, std::size_t n,
                          Word m, Word carry = 0) {
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + r[at + i] + carry;
    r[at + i] = static_cast<Word>(p);
    carry = static_cast<Word>(p >> 64);
  }
  return carry;
}

Word SubtractMultiplyReference(std::vector<Word>& r, const std::vector<Word>& a, Word m) {
  Word borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + borrow;
    const Word low = static_cast<Word>(p);
    borrow = static_cast<Word>(p >> 64) + (r[i] < low ? 1 : 0);
    r[i] -= low;
  }
  return borrow;
}

// Bit by bit, so that it needs no double-word division on any processor.
Word DivideReference(std::vector<Word>& x, Word d) {
  Word remainder = 0;
  for (std::size_t i = x.size(); i-- > 0;) {
    Word quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
      const bool carry = (remainder >> 63) != 0;  // 2 remainder + bit is 2^64 or more
      remainder = (remainder << 1) | ((x[i] >> bit) & 1);
      quotient <<= 1;
      if (carry || remainder >= d) {
        remainder -= d;  // below d, so it fits a word even when the sum did not
        quotient |= 1;
      }
    }
    x[i] = quotient;
  }
  return remainder;
}

// The buffers a kernel's operands and results are placed in, and the
// operands' source.
struct Bench {
  Guarded r{3 * kLongest}, a{3 * kLongest}, b{3 * kLongest}, s{3 * kLongest};
  std::mt19937_64 random{20270102};
};

using Run = void (*)(Bench&, std::size_t n, Side side);

void RunAddWords(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random), b = Operand(n, t.random);
  std::vector<Word> expected(n);
  const Word carryIn = portable ? t.random() % 2 : 0;
  const Word carry = AddReference(expected, a, b, carryIn);
  Word* r = t.r.Place(std::vector<Word>(n), side);
  const Word* pa = t.a.Place(a, side);
  const Word* pb = t.b.Place(b, side);
  EXPECT_EQ(portable ? AddWordsPortable(r, pa, pb, n, carryIn) : AddWords(r, pa, pb, n), carry);
  EXPECT_EQ(Copy(r, n), expected);
}

void RunSubtractWords(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random), b = Operand(n, t.random);
  std::vector<Word> expected(n);
  const Word borrowIn = portable ? t.random() % 2 : 0;
  const Word borrow = SubtractReference(expected, a, b, borrowIn);
  Word* r = t.r.Place(std::vector<Word>(n), side);
  const Word* pa = t.a.Place(a, side);
  const Word* pb = t.b.Place(b, side);
  EXPECT_EQ(portable ? SubtractWordsPortable(r, pa, pb, n, borrowIn) : SubtractWords(r, pa, pb, n),
            borrow);
  EXPECT_EQ(Copy(r, n), expected);
}

void RunAddAndSubtract(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> x = Operand(n, t.random), y = Operand(n, t.random);
  std::vector<Word> sum(n), difference(n);
  AddReference(sum, x, y, 0);
  SubtractReference(difference, x, y, 0);
  Word* ps = t.r.Place(std::vector<Word>(n), side);
  Word* pd = t.s.Place(std::vector<Word>(n), side);
  const Word* px = t.a.Place(x, side);
  const Word* py = t.b.Place(y, side);
  (portable ? AddAndSubtractPortable : AddAndSubtract)(ps, pd, px, py, n);
  EXPECT_EQ(Copy(ps, n), sum);
  EXPECT_EQ(Copy(pd, n), difference);
}

void RunMultiplyRow(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random);
  const Word m = t.random() | 1;
  std::vector<Word> expected(n);
  const Word high = AddMultiplyReference(expected, 0, a.data(), n, m);
  Word* r = t.r.Place(std::vector<Word>(n), side);
  const Word* pa = t.a.Place(a, side);
  EXPECT_EQ((portable ? MultiplyWord : MultiplyRow)(r, pa, n, m), high);
  EXPECT_EQ(Copy(r, n), expected);
}

void RunAddMultiplyRow(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random), start = Operand(n, t.random);
  const Word m = t.random(), carryIn = portable ? 0 : t.random();
  std::vector<Word> expected = start;
  const Word carry = AddMultiplyReference(expected, 0, a.data(), n, m, carryIn);
  Word* r = t.r.Place(start, side);
  const Word* pa = t.a.Place(a, side);
  EXPECT_EQ(portable ? AddMultiplyWord(r, pa, n, m) : AddMultiplyRow(r, pa, n, m, carryIn), carry);
  EXPECT_EQ(Copy(r, n), expected);
}

void RunSubtractMultiplyRow(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random), start = Operand(n, t.random);
  const Word m = t.random();
  std::vector<Word> expected = start;
  const Word borrow = SubtractMultiplyReference(expected, a, m);
  Word* r = t.r.Place(start, side);
  const Word* pa = t.a.Place(a, side);
  EXPECT_EQ((portable ? SubtractMultiplyWord : SubtractMultiplyRow)(r, pa, n, m), borrow);
  EXPECT_EQ(Copy(r, n), expected);
}

// an = n against several row counts, short and long.
void RunAddMultiplyRows(Bench& t, std::size_t n, Side side, bool portable) {
  for (std::size_t bn :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}, std::size_t{9}, n}) {
    const std::vector<Word> a = Operand(n, t.random), b = Operand(bn, t.random),
                            start = Operand(n + bn, t.random);
    std::vector<Word> expected = start;
    for (std::size_t j = 0; j < bn; ++j) {
      expected[n + j] = AddMultiplyReference(expected, j, a.data(), n, b[j]);
    }
    Word* r = t.r.Place(start, side);
    const Word* pa = t.a.Place(a, side);
    const Word* pb = t.b.Place(b, side);
    (portable ? AddMultiplyRowsPortable : AddMultiplyRows)(r, pa, n, pb, bn);
    EXPECT_EQ(Copy(r, n + bn), expected) << bn << " rows";
  }
}

// r spans 2n - 1 words: the last row's carry lands in r[2n - 2].
void RunAddMultiplyTriangle(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random), start = Operand(2 * n - 1, t.random);
  std::vector<Word> expected = start;
  for (std::size_t i = 2; i < n; ++i) {
    expected[n + i - 1] = AddMultiplyReference(expected, 2 * i - 1, a.data() + i, n - i, a[i - 1]);
  }
  Word* r = t.r.Place(start, side);
  const Word* pa = t.a.Place(a, side);
  (portable ? AddMultiplyTrianglePortable : AddMultiplyTriangle)(r, pa, n);
  EXPECT_EQ(Copy(r, 2 * n - 1), expected);
}

// From a true off-diagonal sum, so that the square fits its 2n words.
void RunAddSquaresDoubled(Bench& t, std::size_t n, Side side, bool portable) {
  const std::vector<Word> a = Operand(n, t.random);
  std::vector<Word> offDiagonal(2 * n), square(2 * n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    offDiagonal[n + i] =
        AddMultiplyReference(offDiagonal, 2 * i + 1, a.data() + i + 1, n - i - 1, a[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    square[n + i] = AddMultiplyReference(square, i, a.data(), n, a[i]);
  }
  Word* r = t.r.Place(offDiagonal, side);
  const Word* pa = t.a.Place(a, side);
  (portable ? AddSquaresDoubledPortable : AddSquaresDoubled)(r, pa, n);
  EXPECT_EQ(Copy(r, 2 * n), square);
}

void RunDivideWords(Bench& t, std::size_t n, Side side, bool) {
  const std::vector<Word> x = Operand(n, t.random);
  for (Word d : {Word{10}, Word{36} * 36 * 36 * 36, t.random() | (Word{1} << 63), Word{1}}) {
    std::vector<Word> expected = x;
    const Word remainder = DivideReference(expected, d);
    Word* q = t.r.Place(std::vector<Word>(n), side);
    const Word* px = t.a.Place(x, side);
    EXPECT_EQ(DivideWords(q, px, n, MakeWordDivisor(d)), remainder) << d;
    EXPECT_EQ(Copy(q, n), expected) << d;
  }
}

void RunDivideWordsTwice(Bench& t, std::size_t n, Side side, bool) {
  const std::vector<Word> x = Operand(n, t.random);
  for (Word d : {Word{10}, Word{1} << 32, t.random() >> 1 | 1}) {
    std::vector<Word> expected = x;
    const Word low = DivideReference(expected, d), high = DivideReference(expected, d);
    Word* px = t.a.Place(x, side);
    Word gotLow = 0, gotHigh = 0;
    DivideWordsTwice(px, n, MakeWordDivisor(d), gotLow, gotHigh);
    EXPECT_EQ(gotLow, low) << d;
    EXPECT_EQ(gotHigh, high) << d;
    EXPECT_EQ(Copy(px, n), expected) << d;
  }
}

void RunDivideWordsThrice(Bench& t, std::size_t n, Side side, bool) {
  const std::vector<Word> x = Operand(n, t.random);
  // Divisors whose top bit is set: 10^19, 3^40, 2^63 and a random one.
  for (Word d : {Word{10000000000000000000u}, Word{12157665459056928801u}, Word{1} << 63,
                 t.random() | Word{1} << 63}) {
    std::vector<Word> expected = x;
    std::array<Word, 3> remainders{};
    for (Word& r : remainders) r = DivideReference(expected, d);
    Word* px = t.a.Place(x, side);
    std::array<Word, 3> got{};
    DivideWordsThrice(px, n, MakeWordDivisor(d), got);
    EXPECT_EQ(got, remainders) << d;
    EXPECT_EQ(Copy(px, n), expected) << d;
  }
}

struct KernelCase {
  std::string name;
  void (*run)(Bench&, std::size_t n, Side side, bool portable);
  bool portable;         // the portable loop, not the dispatched kernel
  std::size_t shortest;  // the least length the kernel takes
};

using test::PrintTo;

class GuardPageTest : public testing::TestWithParam<KernelCase> {
 protected:
  static void SetUpTestSuite() {
    struct sigaction action {};
    action.sa_handler = OnFault;
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
  }
};

TEST_P(GuardPageTest, EveryLengthAgainstBothGuards) {
  const KernelCase& c = GetParam();
  Bench bench;
  for (std::size_t n = c.shortest; n <= kLongest; ++n) {
    for (Side side : {Side::kBefore, Side::kAfter}) {
      std::snprintf(current, sizeof current, "%s, %zu words, against the %s guard page",
                    c.name.c_str(), n, side == Side::kBefore ? "lower" : "upper");
      SCOPED_TRACE(current);
      c.run(bench, n, side, c.portable);
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, GuardPageTest,
                         testing::ValuesIn(std::vector<KernelCase>{
                             {"AddWords", RunAddWords, false, 1},
                             {"AddWordsPortable", RunAddWords, true, 1},
                             {"SubtractWords", RunSubtractWords, false, 1},
                             {"SubtractWordsPortable", RunSubtractWords, true, 1},
                             {"AddAndSubtract", RunAddAndSubtract, false, 1},
                             {"AddAndSubtractPortable", RunAddAndSubtract, true, 1},
                             {"MultiplyRow", RunMultiplyRow, false, 1},
                             {"MultiplyWord", RunMultiplyRow, true, 1},
                             {"AddMultiplyRow", RunAddMultiplyRow, false, 1},
                             {"AddMultiplyWord", RunAddMultiplyRow, true, 1},
                             {"SubtractMultiplyRow", RunSubtractMultiplyRow, false, 1},
                             {"SubtractMultiplyWord", RunSubtractMultiplyRow, true, 1},
                             {"AddMultiplyRows", RunAddMultiplyRows, false, 1},
                             {"AddMultiplyRowsPortable", RunAddMultiplyRows, true, 1},
                             {"AddMultiplyTriangle", RunAddMultiplyTriangle, false, 3},
                             {"AddMultiplyTrianglePortable", RunAddMultiplyTriangle, true, 3},
                             {"AddSquaresDoubled", RunAddSquaresDoubled, false, 1},
                             {"AddSquaresDoubledPortable", RunAddSquaresDoubled, true, 1},
                             {"DivideWords", RunDivideWords, false, 1},
                             {"DivideWordsTwice", RunDivideWordsTwice, false, 1},
                             {"DivideWordsThrice", RunDivideWordsThrice, false, 1},
                         }),
                         test::CaseName());

}  // namespace
}  // namespace tessarin::detail
