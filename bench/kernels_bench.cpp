// The engine's kernels against GMP's, at the sizes the conversion meets: the
// product against mpz_mul, the square (its own row, since it has its own
// algorithms) against mpz_mul of a number by itself, and the two division
// entry points against mpz_tdiv_qr.
//
// Each benchmark times ours and GMP's side by side: every iteration runs a
// batch of ours and a batch of GMP's on the same operands, in turn order that
// alternates, so that a slow moment of a shared machine touches both alike.
// The counters give each one's time per call and their ratio over the run;
// with --benchmark_repetitions=N read the medians of the ratios. The
// benchmark's own time is the sum of both.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "arith/natural.h"
#include "side_by_side.h"

namespace tessarin {
namespace {

// A seeded random number of exactly n words.
Natural RandomWords(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed * 1000003 + n);
  Natural x;
  x.words.resize(n);
  for (Word& w : x.words) w = random();
  x.words.back() |= Word{1} << 63;
  return x;
}

// An mpz_t, freed at the end of the benchmark.
class GmpNumber {
 public:
  GmpNumber() { mpz_init(value_); }
  explicit GmpNumber(const Natural& x) : GmpNumber() {
    mpz_import(value_, x.words.size(), -1, sizeof(Word), 0, 0, x.words.data());
  }
  GmpNumber(const GmpNumber&) = delete;
  GmpNumber& operator=(const GmpNumber&) = delete;
  ~GmpNumber() { mpz_clear(value_); }
  mpz_ptr get() { return value_; }

 private:
  mpz_t value_;
};

std::size_t Words(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

// Calls per batch: enough that a batch takes some microseconds, so that the
// clock's own cost is small beside it.
int Batch(std::size_t words) {
  return words >= 400 ? 1 : words >= 100 ? 4 : 32;
}

// Ours and theirs in turn, a batch each, for the benchmark's iterations:
// each one's time per call in microseconds (under the names given) and the
// ratio of ours to theirs.
template <typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, Ours&& ours, Theirs&& theirs,
                const char* oursName = "ours_us", const char* theirsName = "gmp_us") {
  bench::SideBySide(state, Batch(Words(state)), 1e6, ours, theirs, oursName, theirsName);
}

void BM_Multiply(benchmark::State& state) {
  const Natural a = RandomWords(Words(state), 1), b = RandomWords(Words(state), 2);
  GmpNumber x(a), y(b), z;
  mpz_realloc2(z.get(), 128 * Words(state));
  Natural p;
  SideBySide(
      state,
      [&] {
        Multiply(a, b, p);
        benchmark::DoNotOptimize(p.words.data());
      },
      [&] {
        mpz_mul(z.get(), x.get(), y.get());
        benchmark::DoNotOptimize(z.get());
      });
}

void BM_Square(benchmark::State& state) {
  const Natural a = RandomWords(Words(state), 1);
  GmpNumber x(a), z;
  mpz_realloc2(z.get(), 128 * Words(state));
  Natural p;
  SideBySide(
      state,
      [&] {
        Square(a, p);
        benchmark::DoNotOptimize(p.words.data());
      },
      [&] {
        mpz_mul(z.get(), x.get(), x.get());
        benchmark::DoNotOptimize(z.get());
      });
}

// Our square against our product of that size: the square's own saving.
void BM_SquareOverProduct(benchmark::State& state) {
  const Natural a = RandomWords(Words(state), 1), b = RandomWords(Words(state), 2);
  Natural p, q;
  SideBySide(
      state,
      [&] {
        Square(a, q);
        benchmark::DoNotOptimize(q.words.data());
      },
      [&] {
        Multiply(a, b, p);
        benchmark::DoNotOptimize(p.words.data());
      },
      "square_us", "product_us");
}

// Dividends of 2n words by a divisor of n, the divisor prepared once, as the
// conversion's power table does. Each call takes the next of a pool of
// dividends, as each division of a conversion has its own: with one dividend
// again and again, the branch predictors would learn its quotient's
// corrections, which no real division repeats.
void BM_Divide(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::size_t pool = std::clamp<std::size_t>((std::size_t{1} << 19) / n, 16, 1024);
  std::vector<Natural> x;
  std::vector<std::unique_ptr<GmpNumber>> gx;
  for (std::size_t i = 0; i < pool; ++i) {
    x.push_back(RandomWords(2 * n, 100 + i));
    gx.push_back(std::make_unique<GmpNumber>(x.back()));
  }
  const Natural d = RandomWords(n, 4);
  const BigDivisor divisor = MakeBigDivisor(d);
  GmpNumber gd(d), gq, gr;
  Natural q, r;
  std::size_t ours = 0, theirs = 0;
  SideBySide(
      state,
      [&] {
        Divide(x[ours++ % pool], divisor, q, r);
        benchmark::DoNotOptimize(q.words.data());
      },
      [&] {
        mpz_tdiv_qr(gq.get(), gr.get(), gx[theirs++ % pool]->get(), gd.get());
        benchmark::DoNotOptimize(gq.get());
      });
}

// A quotient of n / 8 words from a divisor of n, as the conversion's edges
// divide.
void BM_DivideShortQuotient(benchmark::State& state) {
  const std::size_t n = Words(state);
  const Natural x = RandomWords(n + n / 8, 5), d = RandomWords(n, 6);
  GmpNumber gx(x), gd(d), gq, gr;
  Natural q, r;
  SideBySide(
      state,
      [&] {
        DivideShortQuotient(x, d, q, r);
        benchmark::DoNotOptimize(q.words.data());
      },
      [&] {
        mpz_tdiv_qr(gq.get(), gr.get(), gx.get(), gd.get());
        benchmark::DoNotOptimize(gq.get());
      });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("words");
  for (long n : {32, 100, 400, 1000, 1700, 3400}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Multiply)->Apply(Sizes);
BENCHMARK(BM_Square)->Apply(Sizes);
BENCHMARK(BM_SquareOverProduct)->Apply(Sizes);
BENCHMARK(BM_Divide)->Apply(Sizes);
BENCHMARK(BM_DivideShortQuotient)->Apply(Sizes);

}  // namespace
}  // namespace tessarin
