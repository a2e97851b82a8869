// The exact formatters against snprintf on the same million singles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "numbers/mask.h"
#include "numbers/number_text.h"

namespace {

// Built once, on the first call, and shared by the four benchmarks; the fixed seed keeps the
// values the same from run to run.
const std::vector<float>& sample() {
  static const std::vector<float> values = [] {
    std::mt19937 random(42);
    // Lap times, speeds and lengths as a racer types them, with a tail of odd ones.
    std::uniform_real_distribution<float> everyday(0.0f, 400.0f);
    std::uniform_real_distribution<float> wide(-1e6f, 1e6f);
    std::vector<float> v(1'000'000);
    // Indexes 9, 19, 29 and so on draw from the wide range, so 100,000 of the values may be
    // negative or run to six digits before the point.
    for (size_t i = 0; i < v.size(); ++i) v[i] = i % 10 == 9 ? wide(random) : everyday(random);
    return v;
  }();
  return values;
}

void BM_PlainNumberText(benchmark::State& state) {
  for (auto _ : state)
    for (const float v : sample()) benchmark::DoNotOptimize(veltrano::plain_number_text(v));
  // One iteration formats the whole sample, so the rate counts numbers, not passes.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sample().size()));
}

void BM_SnprintfG7(benchmark::State& state) {
  char text[32];
  for (auto _ : state)
    for (const float v : sample()) {
      std::snprintf(text, sizeof text, "%.7G", static_cast<double>(v));
      // Without this the compiler could drop the formatting, as nothing else reads the buffer.
      benchmark::DoNotOptimize(text);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sample().size()));
}

void BM_FieldText(benchmark::State& state) {
  // The mask is read once, outside the timed loop, and its field copied because the Mask is a
  // temporary.
  const veltrano::MaskField field = veltrano::Mask::fixed("###.##").fields().front();
  for (auto _ : state)
    for (const float v : sample()) benchmark::DoNotOptimize(veltrano::field_text(v, field));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sample().size()));
}

void BM_Snprintf6_2f(benchmark::State& state) {
  char text[64];
  for (auto _ : state)
    for (const float v : sample()) {
      // Six is a minimum width: -123456.78 takes ten characters, which the buffer still holds.
      std::snprintf(text, sizeof text, "%6.2f", static_cast<double>(v));
      benchmark::DoNotOptimize(text);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sample().size()));
}

BENCHMARK(BM_PlainNumberText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfG7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snprintf6_2f)->Unit(benchmark::kMillisecond);

}  // namespace
