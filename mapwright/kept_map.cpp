#include "mapwright/kept_map.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/known_files.h"
#include "formats/winpath.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/map_data.h"

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr int32_t kHexBlock = 8;  // gBlock's identifier

void Mix(uint64_t* h, const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) *h = (*h ^ p[i]) * kFnvPrime;
}

// What a map file stores, but for the hexes' display marks (a selection or
// a line start shades a hex and changes nothing) and the recorder's
// channels, which the map list carries but no edit touches.
uint64_t Fingerprint() {
  uint64_t h = kFnvOffset;
  for (int k = 0; k < kChunkListLength && kMapChunks[k]; ++k) {
    const int32_t id = kMapChunks[k];
    if (id == BLOCK_REC_CHANNELS) continue;
    if (id == kHexBlock) {
      for (const auto& column : gBlock)
        for (const HexRecord& hex : column) {
          HexRecord unmarked = hex;
          unmarked.mark = 0;
          Mix(&h, &unmarked, sizeof unmarked);
        }
      continue;
    }
    const int index = SaveBlockIndex(id);
    if (index < 0) continue;
    const SaveBlockEntry& e = gSaveBlocks[index];
    const int32_t length = SaveBlockLength(e);
    if (e.data && length > 0) Mix(&h, e.data, static_cast<size_t>(length));
  }
  return h;
}

uint64_t gKept = 0;
bool gKeptTaken = false;
// The map file that holds the map as kept, resolved; empty for a fresh map.
std::string gKeptIn;

}  // namespace

void NoteMapKept() {
  gKept = Fingerprint();
  gKeptTaken = true;
  gKeptIn.clear();
}

void NoteMapKeptIn(int slot) {
  NoteMapKept();
  char path[kSavePathSize];
  gKeptIn = ResolvePath(SavePath(path, SAVE_MAP, slot, 0));
}

// A map whose file another program replaced or removed since is in no file.
bool MapChangedSinceKept() {
  return !gKeptTaken || Fingerprint() != gKept || (!gKeptIn.empty() && !FileStillAsNoted(gKeptIn));
}
