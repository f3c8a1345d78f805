// The engine's kernels against GMP's in one run, at the sizes the conversion
// meets: the product against mpz_mul, the square (its own row, since it has
// its own algorithms) against mpz_mul of a number by itself, and the two
// division entry points against mpz_tdiv_qr. Run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=N and
// read the medians: each row of ours stands beside GMP's on the same operands.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <random>

#include "arith/natural.h"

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

// An mpz_t holding a Natural, freed at the end of the benchmark.
class GmpNumber {
 public:
  explicit GmpNumber(const Natural& x) {
    mpz_init(value_);
    mpz_import(value_, x.words.size(), -1, sizeof(Word), 0, 0, x.words.data());
  }
  GmpNumber() { mpz_init(value_); }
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

void BM_Multiply(benchmark::State& state) {
  const Natural a = RandomWords(Words(state), 1), b = RandomWords(Words(state), 2);
  Natural p;
  p.words.reserve(2 * Words(state));
  for (auto _ : state) {
    Multiply(a, b, p);
    benchmark::DoNotOptimize(p.words.data());
  }
}

void BM_GmpMultiply(benchmark::State& state) {
  GmpNumber a(RandomWords(Words(state), 1)), b(RandomWords(Words(state), 2)), p;
  mpz_realloc2(p.get(), 128 * Words(state));
  for (auto _ : state) {
    mpz_mul(p.get(), a.get(), b.get());
    benchmark::DoNotOptimize(p.get());
  }
}

void BM_Square(benchmark::State& state) {
  const Natural a = RandomWords(Words(state), 1);
  Natural p;
  p.words.reserve(2 * Words(state));
  for (auto _ : state) {
    Square(a, p);
    benchmark::DoNotOptimize(p.words.data());
  }
}

void BM_GmpSquare(benchmark::State& state) {
  GmpNumber a(RandomWords(Words(state), 1)), p;
  mpz_realloc2(p.get(), 128 * Words(state));
  for (auto _ : state) {
    mpz_mul(p.get(), a.get(), a.get());
    benchmark::DoNotOptimize(p.get());
  }
}

// A dividend of 2n words by a divisor of n, the divisor prepared once, as the
// conversion's power table does.
void BM_Divide(benchmark::State& state) {
  const Natural x = RandomWords(2 * Words(state), 3), d = RandomWords(Words(state), 4);
  const BigDivisor divisor = MakeBigDivisor(d);
  Natural q, r;
  for (auto _ : state) {
    Divide(x, divisor, q, r);
    benchmark::DoNotOptimize(q.words.data());
  }
}

void BM_GmpDivide(benchmark::State& state) {
  GmpNumber x(RandomWords(2 * Words(state), 3)), d(RandomWords(Words(state), 4)), q, r;
  for (auto _ : state) {
    mpz_tdiv_qr(q.get(), r.get(), x.get(), d.get());
    benchmark::DoNotOptimize(q.get());
  }
}

// A quotient of n / 8 words from a divisor of n, as the conversion's edges
// divide.
void BM_DivideShortQuotient(benchmark::State& state) {
  const std::size_t n = Words(state);
  const Natural x = RandomWords(n + n / 8, 5), d = RandomWords(n, 6);
  Natural q, r;
  for (auto _ : state) {
    DivideShortQuotient(x, d, q, r);
    benchmark::DoNotOptimize(q.words.data());
  }
}

void BM_GmpDivideShortQuotient(benchmark::State& state) {
  const std::size_t n = Words(state);
  GmpNumber x(RandomWords(n + n / 8, 5)), d(RandomWords(n, 6)), q, r;
  for (auto _ : state) {
    mpz_tdiv_qr(q.get(), r.get(), x.get(), d.get());
    benchmark::DoNotOptimize(q.get());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("words");
  for (long n : {32, 100, 400, 1000, 1700, 3400}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Multiply)->Apply(Sizes);
BENCHMARK(BM_GmpMultiply)->Apply(Sizes);
BENCHMARK(BM_Square)->Apply(Sizes);
BENCHMARK(BM_GmpSquare)->Apply(Sizes);
BENCHMARK(BM_Divide)->Apply(Sizes);
BENCHMARK(BM_GmpDivide)->Apply(Sizes);
BENCHMARK(BM_DivideShortQuotient)->Apply(Sizes);
BENCHMARK(BM_GmpDivideShortQuotient)->Apply(Sizes);

}  // namespace
}  // namespace tessarin
