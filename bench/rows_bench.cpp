// The row kernels against GMP's at the lengths where the recursions bottom
// out: one multiply-add and one multiply-subtract row against mpn_addmul_1
// and mpn_submul_1, a sum and a difference against mpn_add_n and mpn_sub_n
// (the recursions' recombining steps), the schoolbook product and square against mpn_mul_n and
// mpn_sqr, and long division against mpn_tdiv_qr. The products and divisions
// at 32 words and more are GMP's whole methods, which at these lengths are
// its schoolbook or one Karatsuba step over it.
//
// As in the kernels benchmark, ours and GMP's run side by side in batches
// that alternate which goes first; the counters give each one's time per call
// in nanoseconds and their ratio.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"
#include "side_by_side.h"

namespace tessarin {
namespace {

std::vector<Word> RandomWords(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed * 1000003 + n);
  std::vector<Word> x(n);
  for (Word& w : x) w = random();
  return x;
}

std::size_t Words(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

template <typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
  const int calls = 64;  // a batch of some microseconds at the shortest rows
  bench::SideBySide(state, calls, 1e9, ours, theirs, "ours_ns", "gmp_ns");
}

void BM_AddMultiplyRow(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1);
  std::vector<Word> r = RandomWords(n, 2), s = r;
  const Word m = RandomWords(1, 3)[0];
  SideBySide(
      state, [&] { benchmark::DoNotOptimize(detail::AddMultiplyRow(r.data(), a.data(), n, m)); },
      [&] { benchmark::DoNotOptimize(mpn_addmul_1(s.data(), a.data(), n, m)); });
}

void BM_SubtractMultiplyRow(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1);
  std::vector<Word> r = RandomWords(n, 2), s = r;
  const Word m = RandomWords(1, 3)[0];
  SideBySide(
      state,
      [&] { benchmark::DoNotOptimize(detail::SubtractMultiplyRow(r.data(), a.data(), n, m)); },
      [&] { benchmark::DoNotOptimize(mpn_submul_1(s.data(), a.data(), n, m)); });
}

void BM_AddWords(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1), b = RandomWords(n, 2);
  std::vector<Word> r(n), s(n);
  SideBySide(
      state, [&] { benchmark::DoNotOptimize(detail::AddWords(r.data(), a.data(), b.data(), n)); },
      [&] { benchmark::DoNotOptimize(mpn_add_n(s.data(), a.data(), b.data(), n)); });
}

void BM_SubtractWords(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1), b = RandomWords(n, 2);
  std::vector<Word> r(n), s(n);
  SideBySide(
      state,
      [&] { benchmark::DoNotOptimize(detail::SubtractWords(r.data(), a.data(), b.data(), n)); },
      [&] { benchmark::DoNotOptimize(mpn_sub_n(s.data(), a.data(), b.data(), n)); });
}

void BM_ProductRows(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1), b = RandomWords(n, 2);
  std::vector<Word> r(2 * n), s(2 * n);
  SideBySide(
      state,
      [&] {
        detail::MultiplySchoolbook(r.data(), a.data(), n, b.data(), n);
        benchmark::DoNotOptimize(r.data());
      },
      [&] {
        mpn_mul_n(s.data(), a.data(), b.data(), static_cast<mp_size_t>(n));
        benchmark::DoNotOptimize(s.data());
      });
}

void BM_SquareRows(benchmark::State& state) {
  const std::size_t n = Words(state);
  const std::vector<Word> a = RandomWords(n, 1);
  std::vector<Word> r(2 * n), s(2 * n);
  SideBySide(
      state,
      [&] {
        detail::SquareSchoolbook(r.data(), a.data(), n);
        benchmark::DoNotOptimize(r.data());
      },
      [&] {
        mpn_sqr(s.data(), a.data(), static_cast<mp_size_t>(n));
        benchmark::DoNotOptimize(s.data());
      });
}

// 2n words by n, one quotient word a row. Each call takes the next of a pool
// of dividends, so that no quotient's corrections are learnt.
void BM_LongDivision(benchmark::State& state) {
  const std::size_t n = Words(state);
  std::vector<Word> d = RandomWords(n, 4);
  d[n - 1] |= Word{1} << 63;
  std::vector<Word> complement(n);
  std::transform(d.begin(), d.end(), complement.begin(), [](Word w) { return ~w; });
  const detail::LongDivisor divisor{d.data(), complement.data(), n,
                                    MakeWordDivisor(d[n - 1]).reciprocal};
  constexpr std::size_t kPool = 64;
  std::vector<std::vector<Word>> dividends;
  for (std::size_t i = 0; i < kPool; ++i) {
    dividends.push_back(RandomWords(2 * n, 100 + i));
    dividends.back()[2 * n - 1] = d[n - 1] - 1;  // below d 2^(64 n)
  }
  std::vector<Word> u(2 * n), q(n), gq(n + 1), gr(n);
  std::size_t ours = 0, theirs = 0;
  SideBySide(
      state,
      [&] {
        const std::vector<Word>& x = dividends[ours++ % kPool];
        std::copy(x.begin(), x.end(), u.begin());
        detail::LongDivide(u.data(), n, q.data(), divisor);
        benchmark::DoNotOptimize(q.data());
      },
      [&] {
        const std::vector<Word>& x = dividends[theirs++ % kPool];
        mpn_tdiv_qr(gq.data(), gr.data(), 0, x.data(), static_cast<mp_size_t>(2 * n), d.data(),
                    static_cast<mp_size_t>(n));
        benchmark::DoNotOptimize(gq.data());
      });
}

void Lengths(benchmark::internal::Benchmark* b) {
  b->ArgName("words");
  for (long n : {8, 16, 24, 32, 48, 64, 200, 1000}) b->Arg(n);
}

BENCHMARK(BM_AddMultiplyRow)->Apply(Lengths);
BENCHMARK(BM_SubtractMultiplyRow)->Apply(Lengths);
BENCHMARK(BM_AddWords)->Apply(Lengths);
BENCHMARK(BM_SubtractWords)->Apply(Lengths);
BENCHMARK(BM_ProductRows)->Apply(Lengths);
BENCHMARK(BM_SquareRows)->Apply(Lengths);
BENCHMARK(BM_LongDivision)->Apply(Lengths);

}  // namespace
}  // namespace tessarin
