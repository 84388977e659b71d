// INI profiles from anywhere: every read returns the default or a value
// that fits the caller's buffer, and a value written is the value read
// back, with the file's other keys kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>

#include "formats/ini_profile.h"

namespace {

constexpr const char* kPath = "fuzz.ini";
// Names the game reads, in the spellings a hand-edited file may use.
constexpr const char* kSections[] = {"Settings", "settings", " Screen ", "", "[x]"};
constexpr const char* kKeys[] = {"ScreenWidth", "SCREENWIDTH", "Intro", "", "a=b", ";c"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char* section = kSections[data[0] % std::size(kSections)];
  const char* key = kKeys[data[1] % std::size(kKeys)];
  const char* other = kKeys[(data[1] / 8) % std::size(kKeys)];
  std::FILE* f = std::fopen(kPath, "wb");
  if (!f) __builtin_trap();
  std::fwrite(data + 2, 1, size - 2, f);
  std::fclose(f);

  (void)IniGetInt(section, key, -7, kPath);
  char small[5];
  const int length = IniGetString(section, key, "default", small, sizeof small, kPath);
  if (length < 0 || length >= static_cast<int>(sizeof small) || small[length] != 0) __builtin_trap();

  // Names that cannot be written as a key line are not written.
  const bool writable = section[0] != 0 && key[0] != 0 && !std::strpbrk(section, "[]") &&
                        !std::strpbrk(key, "=;[");
  if (writable) {
    // No value read from a line holds a line break, so the default tells
    // a missing key from any value, "\x01" included.
    const bool had = IniGetString(section, key, "\n", kPath) != "\n";
    const std::string before = IniGetString(section, other, "(none)", kPath);
    if (!IniWriteString(section, key, "12345", kPath)) __builtin_trap();
    if (IniGetString(section, key, "", kPath) != "12345") __builtin_trap();
    if (IniGetInt(section, key, 0, kPath) != 12345) __builtin_trap();
    if (strcasecmp(other, key) != 0 && IniGetString(section, other, "(none)", kPath) != before)
      __builtin_trap();
    // A deleted key is gone unless the section held it twice.
    if (!IniWriteString(section, key, nullptr, kPath)) __builtin_trap();
    if (!had && IniGetString(section, key, "gone", kPath) != "gone") __builtin_trap();
  }
  std::remove(kPath);
  return 0;
}
