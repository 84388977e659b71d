/*
 * Writes generator files beneath the root folder and collects every failure in errors_ so that the
 * run continues.
 */
#include "sampledata/output.h"

#include <fstream>

namespace sampledata {

void Output::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = Path(relative);
  std::error_code ec;
  // The error is ignored here; a missing folder shows up when the stream fails to open.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Fail("cannot create " + path.string());
    return;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed write is recorded, and the file may be left partly written.
  if (!out) Fail("cannot write " + path.string());
}

void Output::WriteText(const std::string& relative, const std::string& text) {
  // The stream is binary, so the text's bytes are written without newline translation.
  Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void Output::MakeFolder(const std::string& relative) {
  std::error_code ec;
  std::filesystem::create_directories(Path(relative), ec);
  if (ec) Fail("cannot create folder " + Path(relative).string());
}

void Output::Fail(const std::string& message) { errors_.push_back(message); }

}  // namespace sampledata
