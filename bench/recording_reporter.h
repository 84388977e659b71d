// Console output as usual, plus each run's real time and rate kept by
// benchmark name, so a program can close with its measurement beside its
// reference and the ratio against its target.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      const auto it = run.counters.find("items_per_second");
      if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Both give 0 for a benchmark that did not run (filtered out).
  double Time(const std::string& name) const { return Find(times_, name); }
  double Rate(const std::string& name) const { return Find(rates_, name); }

 private:
  static double Find(const std::map<std::string, double>& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> rates_;
};

// A program's closing verdict: "<what> <ratio> against a limit of <limit>:
// within" (or OVER), the ratio shown to `decimals` places.
inline void PrintRatio(const char* what, double ratio, double limit, int decimals = 1) {
  std::printf("%s %.*f against a limit of %.0f: %s\n", what, decimals, ratio, limit,
              ratio <= limit ? "within" : "OVER");
}
