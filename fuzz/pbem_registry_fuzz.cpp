// The turn-file campaign registry read from any file: a read that fails
// leaves the table in memory as it was, names its reason and is not
// followed by a write over the file; a read that succeeds took a block no
// longer than the table, and writing that table back and reading it again
// gives the same table. The file is never written by a read of a file that
// exists.
//
// fuzz-sources: save/pbem_registry.cpp world/random.cpp world/scenario.cpp
// fuzz-libs: -lz
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "save/pbem_registry.h"

namespace {

constexpr char kFile[] = "PBEM Games/PBEMRegistry.dat";

std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(kFile, "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  return bytes;
}

std::vector<uint8_t> Table() {
  std::vector<uint8_t> bytes(kPbemRegistryTableSize);
  std::memcpy(bytes.data(), gPbemRegistry, bytes.size());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    if (mkdir("PBEM Games", 0700) != 0 && errno != EEXIST) std::abort();
    ready = true;
  }
  std::FILE* f = std::fopen(kFile, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // A table that says where each byte is, so a partial overwrite shows.
  for (int i = 0; i < kPbemRegistryTableSize; ++i)
    reinterpret_cast<uint8_t*>(gPbemRegistry)[i] = static_cast<uint8_t>(i * 13 + 5);
  const std::vector<uint8_t> before = Table();
  const std::vector<uint8_t> file(data, data + size);

  std::string why;
  const bool loaded = LoadPbemRegistry(&why);
  if (FileBytes() != file) std::abort();
  if (!loaded) {
    if (why.empty() || Table() != before) std::abort();
    gPbemRegistry[0].state = 1;
    if (FlushPbemRegistry(&why) || FileBytes() != file) std::abort();
    return 0;
  }
  if (size < static_cast<size_t>(kPbemRegistryHeaderSize)) std::abort();
  const uint32_t length = static_cast<uint32_t>(data[85]) | static_cast<uint32_t>(data[86]) << 8 |
                          static_cast<uint32_t>(data[87]) << 16 | static_cast<uint32_t>(data[88]) << 24;
  if (length > static_cast<uint32_t>(kPbemRegistryTableSize) || size - kPbemRegistryHeaderSize < length) std::abort();
  if (!FlushPbemRegistry(&why) || FileBytes() != file) std::abort();  // nothing changed: nothing written

  const std::vector<uint8_t> read = Table();
  if (!SavePbemRegistry(&why)) std::abort();
  std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  if (!LoadPbemRegistry(&why) || Table() != read) std::abort();
  return 0;
}
