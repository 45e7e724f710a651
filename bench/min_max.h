#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The spread of a benchmark's repetitions beside their mean and median: the
// machine is shared, so one figure alone says little.
inline double minimoRepeticiones(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
inline double maximoRepeticiones(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// For BENCHMARK(...)->Apply(conMinMax).
inline void conMinMax(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", minimoRepeticiones)->ComputeStatistics("max", maximoRepeticiones);
}
