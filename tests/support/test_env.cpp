#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace testenv {

std::filesystem::path SampleDataDir() { return HEXMARCH_SAMPLEDATA_DIR; }

std::filesystem::path SourceDir() { return HEXMARCH_SOURCE_DIR; }

std::filesystem::path ArtefactsDir() {
  std::filesystem::path dir = HEXMARCH_ARTEFACTS_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path BinaryDir() { return HEXMARCH_BINARY_DIR; }

namespace {

// The file's bytes read straight into room sized for them. Tests read files
// of tens of megabytes; a stream grown piece by piece, then copied, cost
// seconds a test under the sanitizers. Whatever the size did not tell (a
// file that grew meanwhile) is read on after it.
template <typename Bytes>
Bytes ReadWhole(const std::filesystem::path& path) {
  Bytes bytes;
  std::ifstream in(path, std::ios::binary);
  if (!in) return bytes;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer), in.gcount() > 0)
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  return bytes;
}

}  // namespace

std::string FileContents(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  return ReadWhole<std::vector<uint8_t>>(path);
}

void ExpectGoldenText(const std::string& run, const std::filesystem::path& golden) {
  if (std::getenv("HEXMARCH_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << run;
    return;
  }
  const std::string expected = FileContents(golden);
  ASSERT_FALSE(expected.empty()) << golden;
  const std::string name = golden.filename().string();
  std::istringstream a(run), b(expected);
  std::string got, want;
  int line = 1;
  while (std::getline(b, want)) {
    ASSERT_TRUE(std::getline(a, got)) << name << ": run ends before line " << line;
    ASSERT_EQ(got, want) << name << " line " << line;
    ++line;
  }
  EXPECT_FALSE(std::getline(a, got)) << name << ": run goes on past line " << line;
}

namespace {

// The folders alive in this process. A program that ends through exit()
// (a death test's child, a start-up failure) skips the destructors of the
// folders on its stack but not this static's: what is left goes with it.
// Only the folders this very process made: a death test's child inherits
// the parent's list, and the parent still needs those folders.
struct LiveFolders {
  std::map<std::filesystem::path, pid_t> paths;
  ~LiveFolders() {
    for (const auto& [p, owner] : paths) {
      if (owner != getpid()) continue;
      std::error_code ec;
      std::filesystem::remove_all(p, ec);
    }
  }
};

LiveFolders& Live() {
  static LiveFolders live;
  return live;
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("hexmarch-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  Live().paths[path_] = getpid();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  Live().paths.erase(path_);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& contents) const {
  std::filesystem::path p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << contents;
  return p;
}

void ShareSampleGameData(const std::filesystem::path& dest, const std::vector<std::string>& copied) {
  namespace fs = std::filesystem;
  const fs::path sample = SampleDataDir() / "game data";
  fs::create_directories(dest);
  for (const auto& entry : fs::directory_iterator(sample)) {
    const fs::path to = dest / entry.path().filename();
    if (!entry.is_directory()) {
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
      continue;
    }
    const std::string name = entry.path().filename().string();
    bool copy = false;
    for (const std::string& c : copied) copy = copy || c == name;
    if (copy)
      fs::copy(entry.path(), to, fs::copy_options::recursive);
    else
      fs::create_directory_symlink(entry.path(), to);
  }
}

UnwritableFolder::UnwritableFolder(std::filesystem::path folder,
                                   std::vector<std::string> firstWrites)
    : folder_(std::move(folder)), firstWrites_(std::move(firstWrites)) {
  for (const std::string& name : firstWrites_) std::filesystem::create_directory(folder_ / name);
  if (::geteuid() != 0)
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
}

UnwritableFolder::~UnwritableFolder() {
  std::error_code ec;
  if (::geteuid() != 0)
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  for (const std::string& name : firstWrites_) std::filesystem::remove(folder_ / name, ec);
}

}  // namespace testenv
