// Another program saving a file behind the back of the one under test: the
// new bytes land under the same name, and the file keeps its old time, as
// a copy or a save within one tick of the file system's clock leaves it.
#pragma once
#include <filesystem>
#include <string>

namespace testenv {

// Writes `bytes` over the file and gives it back the time it had.
void SaveAsAnotherProgram(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes with the one at `at` changed, saved so.
std::string ChangeOneByteAsAnotherProgram(const std::filesystem::path& path, size_t at);

}  // namespace testenv
