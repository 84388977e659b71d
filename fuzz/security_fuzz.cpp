// The security store from anywhere: a store of any length, a folder in its
// place or none at all, any slot. A read succeeds exactly when the slot is
// one of the 250 and the store is a file, and gives that record's bytes
// with zeros past a short store; a write that succeeds leaves a whole store
// in which only the slot's counters changed and every filler value lies
// within its draws; a write that fails leaves the store as it was.
//
// fuzz-sources: save/security_store.cpp world/random.cpp world/scenario.cpp
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sal.h"
#include "save/security_store.h"

uint32_t SalTickCount() { return 7919; }

namespace {

constexpr size_t kStoreBytes = sizeof(SecurityRecord) * kSecuritySlots;
constexpr int kCounters[6] = {SEC_P1_LOADS, SEC_P1_QUITS, SEC_P2_LOADS,
                              SEC_P2_QUITS, SEC_P1_FAILS, SEC_P2_FAILS};
enum class Store { kFile, kMissing, kFolder };

std::vector<uint8_t> StoreBytes() {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(kSecurityFileName, "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  return bytes;
}

bool IsFolder() {
  struct stat st;
  return stat(kSecurityFileName, &st) == 0 && S_ISDIR(st.st_mode);
}

int32_t Word(const std::vector<uint8_t>& store, int slot, int word) {
  int32_t value = 0;
  const size_t at = static_cast<size_t>(slot) * sizeof(SecurityRecord) + 4u * static_cast<size_t>(word);
  for (size_t b = 0; b < 4; ++b)
    if (at + b < store.size()) value |= static_cast<int32_t>(static_cast<uint32_t>(store[at + b]) << (8 * b));
  return value;
}

bool Within(int32_t v, int32_t below) { return v >= 0 && v < below; }

bool FillerFits(const std::vector<uint8_t>& store) {
  for (int slot = 0; slot < kSecuritySlots; ++slot) {
    const int32_t w1 = Word(store, slot, 1);
    if (w1 != 199 && !Within(w1, 87)) return false;
    for (int w = 3; w <= 45; ++w)
      if (!Within(Word(store, slot, w), 1000)) return false;
    if (!Within(Word(store, slot, 46), 8)) return false;
    for (int w = 48; w <= 134; ++w)
      if (!Within(Word(store, slot, w), 255)) return false;
    for (int w = 137; w <= 268; ++w)
      if (!Within(Word(store, slot, w), 127)) return false;
    for (int w = 270; w <= 393; ++w)
      if (!Within(Word(store, slot, w), 128)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  const Store kind = data[0] % 3 == 0 ? Store::kFile : data[0] % 3 == 1 ? Store::kMissing : Store::kFolder;
  const int slot = (data[1] | data[2] << 8) % 270 - 10;
  int32_t value;
  std::memcpy(&value, data + 3, 4);
  const uint8_t* bytes = data + 7;
  const size_t length = size - 7 < kStoreBytes + 100 ? size - 7 : kStoreBytes + 100;

  std::remove(kSecurityFileName);
  rmdir(kSecurityFileName);
  if (kind == Store::kFile) {
    std::FILE* f = std::fopen(kSecurityFileName, "wb");
    if (!f) std::abort();
    std::fwrite(bytes, 1, length, f);
    std::fclose(f);
  } else if (kind == Store::kFolder) {
    if (mkdir(kSecurityFileName, 0700) != 0) std::abort();
  }
  const std::vector<uint8_t> before = StoreBytes();
  const bool validSlot = slot >= 0 && slot < kSecuritySlots;

  const bool read = ReadSecurityRecord(slot);
  if (read != (validSlot && kind == Store::kFile)) std::abort();
  if (read) {
    for (int w = 0; w < kSecurityWords; ++w)
      if (gSecurityRecord.word[w] != Word(before, slot, w)) std::abort();
  }

  gSecurityRecord.word[SEC_P1_FAILS] = value;
  gSecurityRecord.word[SEC_P2_LOADS] = ~value;
  const SecurityRecord written = gSecurityRecord;
  const bool wrote = WriteSecurityRecord(slot);
  const std::vector<uint8_t> after = StoreBytes();
  if (wrote) {
    if (!validSlot || kind != Store::kFile || after.size() != kStoreBytes) std::abort();
    for (int s = 0; s < kSecuritySlots; ++s)
      for (int c : kCounters) {
        const int32_t expected = s == slot ? written.word[c] : Word(before, s, c);
        if (Word(after, s, c) != expected) std::abort();
      }
    if (!FillerFits(after)) std::abort();
  } else {
    if (validSlot && kind == Store::kFile) std::abort();  // nothing in the way of the write
    if (after != before) std::abort();
  }
  if ((kind == Store::kFolder) != IsFolder()) std::abort();

  std::remove(kSecurityFileName);
  rmdir(kSecurityFileName);
  return 0;
}
