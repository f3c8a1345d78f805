// The radix conversion's leaves alone: words written as digits, a few
// thousand random words of each base a run, so that the rows show the cost
// per word of the writer without the divisions that make the words.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "arith/radix_leaves.h"

namespace tessarin {
namespace {

constexpr std::size_t kWords = 4096;

// Random words below base^k.
std::vector<Word> RandomGroups(unsigned base) {
  Word top = 1;
  for (int i = 0; i < detail::DigitsPerWord(base); ++i) top *= base;
  std::mt19937_64 random(base);
  std::vector<Word> groups(kWords);
  for (Word& g : groups) g = random() % top;
  return groups;
}

void WriteLeaves(benchmark::State& state) {
  const auto base = static_cast<unsigned>(state.range(0));
  const std::vector<Word> groups = RandomGroups(base);
  std::vector<DigitValue> digits(kWords * static_cast<std::size_t>(detail::DigitsPerWord(base)));
  for (auto _ : state) {
    detail::WriteLeaves(groups.data(), groups.size(), base, digits.data());
    benchmark::DoNotOptimize(digits.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * digits.size()));
}
BENCHMARK(WriteLeaves)->Arg(3)->Arg(7)->Arg(10)->Arg(36);

// Reading a leaf of the longest length the conversion reads word by word (600
// digits by default), and of a short number's 255.
void ReadLeaf(benchmark::State& state) {
  const auto base = static_cast<unsigned>(state.range(0));
  const auto n = static_cast<std::size_t>(state.range(1));
  std::mt19937_64 random(base);
  std::vector<DigitValue> digits(n);
  for (DigitValue& d : digits) d = static_cast<DigitValue>(random() % base);
  const auto k = static_cast<std::size_t>(detail::DigitsPerWord(base));
  std::vector<Word> words((n + k - 1) / k + 1);
  for (auto _ : state) {
    detail::ReadLeaf(digits.data(), n, base, words.data());
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(ReadLeaf)->Args({10, 600})->Args({36, 600})->Args({36, 255});

}  // namespace
}  // namespace tessarin
