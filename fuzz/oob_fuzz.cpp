// Order-of-battle reader: any input is either refused with a message or
// unpacked; an unpacked file written and read again gives the same bytes.
//
// A whole file is 191,080 bytes, far too large for the fuzzer to mutate
// quickly, so an input is a small description expanded to the layout:
//   byte 0           the nation whose free slots the reader clears
//   then patches     column selector (1 byte), entry (2 bytes, little-endian),
//                    length (1 byte) and that many bytes, written from that
//                    entry of the column on (running on into the columns
//                    after it when long)
// over an image of zeros. Every column and entry is reachable with a few
// bytes, which a prefix laid over the image never managed beyond the first
// columns.
//
// The reader and writer loop over every entry of every column; tracing
// their comparisons took more than half of each run and adds nothing that
// edge coverage of those loops does not already give.
// fuzz-no-cmp-trace: formats/oob.cpp
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "formats/oob_texts.h"

namespace {

// Every column start, found once from the layout's own lookup.
const std::vector<size_t>& Columns() {
  static const std::vector<size_t> columns = [] {
    std::vector<size_t> found;
    for (size_t at = 0; at < kOobFileSize; ++at)
      if (OobColumnWidth(at) != 0) found.push_back(at);
    return found;
  }();
  return columns;
}

// Kept between runs: allocating the large records and images anew for each
// input costs more than reading them.
OobFileData gFirst, gSecond;
std::vector<uint8_t> gImage(kOobFileSize);

void Expand(const uint8_t* data, size_t size) {
  std::memset(gImage.data(), 0, gImage.size());
  const std::vector<size_t>& columns = Columns();
  size_t i = 1;
  while (i + 4 <= size) {
    const size_t column = columns[data[i] % columns.size()];
    const int entries = OobColumnEntries(column);
    const size_t entry = static_cast<size_t>(data[i + 1] | data[i + 2] << 8) % entries;
    size_t length = data[i + 3];
    i += 4;
    if (length > size - i) length = size - i;
    size_t at = column + entry * OobColumnWidth(column);
    if (length > kOobFileSize - at) length = kOobFileSize - at;
    std::memcpy(gImage.data() + at, data + i, length);
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // The raw input as a file: refused unless it has the full size.
  if (ReadOobImage(data, size, &gFirst, &error)) {
    if (gFirst.image.size() != kOobFileSize) std::abort();
  } else if (error.empty() || size == kOobFileSize) {
    std::abort();
  }

  Expand(data, size);
  const int nation = size > 0 ? data[0] % 101 - 1 : kOobNoNation;
  if (!ReadOobImage(gImage.data(), gImage.size(), &gFirst, &error, nation)) std::abort();
  const std::vector<uint8_t> written = WriteOobImage(gFirst, nation);
  if (!ReadOobImage(written.data(), written.size(), &gSecond, &error, nation)) std::abort();
  if (WriteOobImage(gSecond, nation) != written) std::abort();

  // Column reads with columns, entries and indices taken from the input,
  // inside and outside the layout.
  for (size_t i = 0; i + 3 < size && i < 64; i += 4) {
    const size_t column = (static_cast<size_t>(data[i]) << 10) | data[i + 1];
    const int entry = static_cast<int8_t>(data[i + 2]) * 8;
    const int index = static_cast<int8_t>(data[i + 3]);
    (void)OobByte(gImage, column, entry, index);
    (void)OobWord(gImage, column, entry, index);
    (void)OobName(gImage, column, entry);
    (void)OobByte(std::span<const uint8_t>(data, size), kOobUnitClass, entry, index);
  }

  std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  std::string result;
  (void)ClampNumberText(-25, 25, text, &result, &error);
  return 0;
}
