// Timing for the benchmark: a monotonic clock and the summary of repeated runs.
#pragma once
#include <vector>

namespace bench {

double NowMs();

struct Stats {
    double min = 0, median = 0, max = 0;
};

// Min, median and max of the samples (all zero for none).
Stats Summarize(std::vector<double> samples);

}  // namespace bench
