/*
 * Rewrites a file's bytes and then restores its earlier modification time, so a test can change a
 * file without its time telling.
 */
#include "tests/support/outside_save.h"

#include <fstream>

#include "tests/support/test_env.h"

namespace testenv {

void SaveAsAnotherProgram(const std::filesystem::path& path, const std::string& bytes) {
  const auto when = std::filesystem::last_write_time(path);
  {
    // The stream closes at the block's end, before the time is restored, so no later flush moves
    // the time again.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::last_write_time(path, when);
}

std::string ChangeOneByteAsAnotherProgram(const std::filesystem::path& path, size_t at) {
  std::string bytes = FileContents(path);
  // Flipping bit 0x20 always makes the byte differ; an index past the end throws before anything
  // is written.
  bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x20);
  SaveAsAnotherProgram(path, bytes);
  return bytes;
}

}  // namespace testenv
