// The tests' copy of the sample data the build writes beside the benchmarks
// (build/testdata), never the game folder a person plays in.
// The benchmarks that read order-of-battle or pick-list files run in it and
// write nothing there.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>

inline std::filesystem::path SampleDataBesideBuild() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  return std::filesystem::path(exe).parent_path().parent_path() / "testdata";
}
