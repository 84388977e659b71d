// Order-of-battle reader: any input is either refused with a message or
// unpacked; an unpacked file written and read again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "formats/oob_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto first = std::make_unique<OobFileData>();
  std::string error;
  if (ReadOobImage(data, size, first.get(), &error)) {
    if (first->image.size() != kOobFileSize) std::abort();
  } else if (error.empty() || size == kOobFileSize) {
    std::abort();
  }

  // Inputs are rarely full size: lay the input over a zero image so the
  // unpacking and packing paths see arbitrary column values too.
  std::vector<uint8_t> image(kOobFileSize, 0);
  std::memcpy(image.data(), data, size < kOobFileSize ? size : kOobFileSize);
  const int nation = size > 0 ? data[0] % 101 - 1 : kOobNoNation;
  if (!ReadOobImage(image.data(), image.size(), first.get(), &error, nation)) std::abort();
  const std::vector<uint8_t> written = WriteOobImage(*first, nation);
  auto second = std::make_unique<OobFileData>();
  if (!ReadOobImage(written.data(), written.size(), second.get(), &error, nation)) std::abort();
  if (WriteOobImage(*second, nation) != written) std::abort();

  // Column reads with entries and indices taken from the input.
  for (size_t i = 0; i + 3 < size && i < 64; i += 4) {
    const size_t column = (static_cast<size_t>(data[i]) << 10) | data[i + 1];
    const int entry = static_cast<int8_t>(data[i + 2]) * 8;
    const int index = static_cast<int8_t>(data[i + 3]);
    (void)OobByte(image, column, entry, index);
    (void)OobWord(image, column, entry, index);
    (void)OobName(image, column, entry);
    (void)OobByte(std::span<const uint8_t>(data, size), kOobUnitClass, entry, index);
  }

  std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  std::string result;
  (void)ClampNumberText(-25, 25, text, &result, &error);
  return 0;
}
