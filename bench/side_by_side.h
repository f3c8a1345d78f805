// Ours and GMP's timed side by side: every iteration runs a batch of calls of
// each on the same operands, the order alternating, so that a slow moment of
// a shared machine touches both alike. The counters give each one's time per
// call and the ratio of ours to theirs.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace tessarin::bench {

// Seconds that f takes for a batch of calls.
template <typename F>
double TimeBatch(int calls, F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// perSecond scales the counters: 1e6 for microseconds, 1e9 for nanoseconds.
template <typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, int calls, double perSecond, Ours&& ours, Theirs&& theirs,
                const char* oursName, const char* theirsName) {
  double oursSeconds = 0, theirsSeconds = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      oursSeconds += TimeBatch(calls, ours);
      theirsSeconds += TimeBatch(calls, theirs);
    } else {
      theirsSeconds += TimeBatch(calls, theirs);
      oursSeconds += TimeBatch(calls, ours);
    }
    oursFirst = !oursFirst;
  }
  const double perCall = perSecond / (static_cast<double>(state.iterations()) * calls);
  state.counters[oursName] = oursSeconds * perCall;
  state.counters[theirsName] = theirsSeconds * perCall;
  state.counters["ratio"] = oursSeconds / theirsSeconds;
}

}  // namespace tessarin::bench
