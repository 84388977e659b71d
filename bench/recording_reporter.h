// Console output as usual, plus each run's real time and rate kept by
// benchmark name, so a program can close with its measurement beside its
// reference and the ratio against its target. And the instructions a
// piece of work takes, counted under valgrind: a figure the machine's load
// does not move.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The instructions callgrind counts inside the functions `collect` names
// (a callgrind --toggle-collect pattern) while this program runs again with
// `args`, in a child under valgrind; -1 when valgrind could not be run or
// printed no count.
inline double InstructionsInside(const std::string& collect, const std::vector<std::string>& args) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return -1;
  char log[] = "/tmp/hexmarch-instructions-XXXXXX";
  const int fd = mkstemp(log);
  if (fd < 0) return -1;
  close(fd);
  std::vector<std::string> words = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                    "--toggle-collect=" + collect, std::string("--log-file=") + log, self.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The child's own report is not wanted: only the count in its log.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "valgrind", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool ran = spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  double count = -1;
  std::ifstream in(log);
  for (std::string line; ran && std::getline(in, line);) {
    const size_t at = line.find("Collected :");
    if (at == std::string::npos) continue;
    std::string digits;
    for (char c : line.substr(at))
      if (c >= '0' && c <= '9') digits += c;
    if (!digits.empty()) count = std::stod(digits);
  }
  std::remove(log);
  return count;
}
