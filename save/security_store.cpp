#include "save/security_store.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "world/random.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "platform/sal.h"

SecurityRecord gSecurityRecord;
SecurityRecord gSecurityRecords[kSecuritySlots];

namespace {

constexpr int kCounters[6] = {SEC_P1_LOADS, SEC_P1_QUITS, SEC_P2_LOADS,
                              SEC_P2_QUITS, SEC_P1_FAILS, SEC_P2_FAILS};

bool ValidSlot(int slot) { return slot >= 0 && slot < kSecuritySlots; }

// The whole store into gSecurityRecords, zeros past the end of a short one.
bool ReadStore() {
  if (!ResolvedFileExists(kSecurityFileName)) return false;  // a folder opens but holds no records
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenResolved(kSecurityFileName, "rb"),
                                                    std::fclose);
  if (!f) return false;
  std::memset(gSecurityRecords, 0, sizeof gSecurityRecords);
  const size_t got = std::fread(gSecurityRecords, 1, sizeof gSecurityRecords, f.get());
  (void)got;  // a short store leaves the rest zero
  return !std::ferror(f.get());
}

bool WriteStore() {
  return ReplaceFileContents(ResolvePath(kSecurityFileName), gSecurityRecords,
                             sizeof gSecurityRecords, nullptr, AtALink::kRefuse);
}

void Fill(int32_t* word, int first, int last, int16_t below) {
  for (int i = first; i <= last; ++i) word[i] = RandomBelow(below);
}

}  // namespace

void CreateSecurityFile() {
  for (int slot = 0; slot < kSecuritySlots; ++slot) {
    std::memset(&gSecurityRecords[slot], 0, sizeof(SecurityRecord));
    for (int c = 0; c < 6; ++c) gSecurityRecords[slot].word[kCounters[c]] = 100 + slot * 6 + c;
  }
  FillSecurityPadding();
  // The store is the game's own: what else stands under its name (a link
  // to any file of the user's, a pipe) is told once and left.
  if (const std::string line = RefusedWriteLine(ResolvePath(kSecurityFileName)); !line.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  if (!ResolvedFileExists(kSecurityFileName)) WriteStore();
  StampSecurityFileTime();
}

void FillSecurityPadding() {
  for (SecurityRecord& r : gSecurityRecords) {
    int32_t* w = r.word;
    w[1] = RandomBelow(99) > 77 ? 199 : RandomBelow(87);
    Fill(w, 3, 45, 1000);
    RandomSeed(SalTickCount());
    Fill(w, 46, 46, 8);
    Fill(w, 48, 134, 255);
    Fill(w, 137, 268, 127);
    Fill(w, 270, 393, 128);
  }
}

bool ReadSecurityRecord(int slot) {
  if (!ValidSlot(slot)) return false;
  std::memset(&gSecurityRecord, 0, sizeof gSecurityRecord);
  // A folder in the store's place opens for reading on some systems and
  // reads as zeros: it is no store.
  if (!ResolvedFileExists(kSecurityFileName)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenResolved(kSecurityFileName, "rb"),
                                                    std::fclose);
  if (!f) return false;
  bool read = true;
  if (std::fseek(f.get(), static_cast<long>(slot) * static_cast<long>(sizeof(SecurityRecord)),
                 SEEK_SET) == 0) {
    const size_t got = std::fread(&gSecurityRecord, 1, sizeof gSecurityRecord, f.get());
    (void)got;  // a short store leaves the rest zero
    read = !std::ferror(f.get());
  }
  f.reset();
  StampSecurityFileTime();
  if (!read) std::memset(&gSecurityRecord, 0, sizeof gSecurityRecord);
  return read;
}

bool WriteSecurityRecord(int slot) {
  if (!ValidSlot(slot)) return false;
  if (!ReadStore()) return false;
  gSecurityRecords[slot] = gSecurityRecord;
  FillSecurityPadding();
  const bool written = WriteStore();
  StampSecurityFileTime();
  return written;
}

void StampSecurityFileTime() {
  namespace fs = std::filesystem;
  // Its date is set only on a plain file: through a link it would be any
  // file's of the user's.
  const std::string path = ResolvePath(kSecurityFileName);
  std::error_code standing;
  if (!fs::is_regular_file(fs::symlink_status(path, standing))) return;
  const auto moment = std::chrono::system_clock::from_time_t(kSecurityFileTime);
  std::error_code ec;
  fs::last_write_time(path, std::chrono::file_clock::from_sys(moment), ec);
}
