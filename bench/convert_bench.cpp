// ConvertNumber in process at 255, 1,024, 10,000 and 32,767 symbols, for the
// base pairs of the whole-process comparison: into decimal from 36 and 16,
// out of decimal to 2, 16 and 36, and from 2 to 36.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "convert/convert.h"

namespace tessarin {
namespace {

// A seeded random number of count symbols whose first symbol is not 0.
std::string RandomNumber(unsigned base, std::size_t count) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937_64 random(count * 37 + base);
  std::string num(1, kAlphabet[1 + random() % (base - 1)]);
  while (num.size() < count) num += kAlphabet[random() % base];
  return num;
}

void BM_ConvertNumber(benchmark::State& state) {
  const auto from = static_cast<unsigned>(state.range(0));
  const auto to = static_cast<unsigned>(state.range(1));
  const auto count = static_cast<std::size_t>(state.range(2));
  const std::string num = RandomNumber(from, count);
  const std::string base = std::to_string(from), toBase = std::to_string(to);
  std::string result;
  for (auto _ : state) {
    ConvertNumber(num, base, toBase, result);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

// {from, to, symbols}: a decimal answer must stay within 32,767 characters, so
// from 36 into decimal stops at 21,000 symbols.
BENCHMARK(BM_ConvertNumber)
    ->ArgNames({"from", "to", "symbols"})
    ->Args({36, 10, 255})
    ->Args({36, 10, 1024})
    ->Args({36, 10, 10000})
    ->Args({36, 10, 21000})
    ->Args({16, 10, 255})
    ->Args({16, 10, 1024})
    ->Args({16, 10, 10000})
    ->Args({10, 36, 255})
    ->Args({10, 36, 1024})
    ->Args({10, 36, 10000})
    ->Args({10, 36, 32767})
    ->Args({10, 2, 9800})
    ->Args({10, 16, 32767})
    ->Args({2, 36, 1024})
    ->Args({2, 36, 32767})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarin
