// Order-of-battle files written for a test into a throw-away game folder,
// which becomes the current folder while the test runs.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "tests/support/test_env.h"
#include "tests/world/tables_fixture.h"

// Builds an order-of-battle file in memory as kOobFileSize zero bytes, where each column is a
// table's offset and OobColumnWidth gives its entry width.
class OobImage {
 public:
  OobImage() : bytes_(kOobFileSize, 0) {}
  void Byte(size_t column, int entry, uint8_t value, int index = 0) {
    // Entry 3 of a column 16 bytes wide lands at column + 48 + index, so index must stay below the
    // width.
    bytes_[column + static_cast<size_t>(entry) * OobColumnWidth(column) + index] = value;
  }
  void Word(size_t column, int entry, uint16_t value) {
    // Little-endian: low byte first.
    Byte(column, entry, static_cast<uint8_t>(value & 0xFF), 0);
    Byte(column, entry, static_cast<uint8_t>(value >> 8), 1);
  }
  void Name(size_t column, int entry, const std::string& name) {
    // At most 15 characters are written, and the bytes after them stay zero.
    for (size_t i = 0; i < name.size() && i < 15; ++i) {
      Byte(column, entry, static_cast<uint8_t>(name[i]), static_cast<int>(i));
    }
  }
  std::string Bytes(size_t length = kOobFileSize) const {
    return std::string(bytes_.begin(), bytes_.begin() + static_cast<long>(length));
  }

 private:
  std::vector<uint8_t> bytes_;
};

class OobTablesTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    saved_ = std::filesystem::current_path();
    // Tests run inside the temporary folder, so WriteOob's relative path lands there; TearDown
    // restores the saved folder.
    std::filesystem::current_path(folder_.path());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  void WriteOob(int nation, const OobImage& image, size_t length = kOobFileSize) {
    folder_.Write("game data/oobs/" + OobFileName(nation), image.Bytes(length));
  }

  testenv::TempDir folder_;
  std::filesystem::path saved_;
};
