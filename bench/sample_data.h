// The tests' copy of the sample data the build writes beside the benchmarks
// (build/testdata), never the game folder a person plays in.
// The benchmarks that read order-of-battle or pick-list files run in it and
// write nothing there.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

inline std::filesystem::path SampleDataBesideBuild() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  return std::filesystem::path(exe).parent_path().parent_path() / "testdata";
}

// A throw-away folder in the system's temporary folder, named for the
// benchmark and the process and emptied as it is made; Enter() makes it the
// current folder until it goes, with all it holds.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!kept_.empty()) std::filesystem::current_path(kept_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  void Enter() {
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, kept_;
};
