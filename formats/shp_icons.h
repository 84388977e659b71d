// The order-of-battle editor's view of shape files: one frame of an icon
// file turned into an 8-bit BMP stream with the built-in palette, and the
// rules that pick a unit's figure icon.
//
// This reader is deliberately forgiving in its own way: it reads at most
// 255 directory entries and clips bad row ranges instead of refusing them,
// but it never reads past the data or writes outside the bitmap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/shape.h"

extern const uint8_t gShpPalette[768];        // RGB
extern const uint8_t gClassIconCategory[256];  // 1..7 by unit class (0 reads as 1)
extern const uint8_t gNationIconSet[100];      // figure set 0..3 by nation

struct ShpDirectoryEntry {
  int32_t offset;
  int32_t unused;
};

// Checks the "1.10" tag ("Invalid file") and reads the directory, at most
// 255 entries. A file shorter than its directory is an error.
bool ReadShpHeader(const uint8_t* data, size_t size, int* count, std::vector<ShpDirectoryEntry>* directory,
                   std::string* error);
// Unpacks the row tokens into a bottom-up 8-bit bitmap of the header's
// width and height (row stride as BMP rows), which holds the transparent
// colour beforehand.
void DecodeShpRows(const uint8_t* rows, size_t length, const ShapeFrameHeader& header, uint8_t* pixels);
// The BMP stream of the shape at a directory entry: header read at its
// offset, every later byte of the file taken as row data.
bool ShpShapeToDib(const uint8_t* data, size_t size, const ShpDirectoryEntry& entry, uint8_t transparent,
                   std::vector<uint8_t>* bmp, std::string* error);
// Header check and the shape of directory entry `entry` ("required icon not
// available" when the directory is shorter).
bool LoadShpShape(const uint8_t* data, size_t size, int entry, uint8_t transparent, std::vector<uint8_t>* bmp,
                  std::string* error);
void BuildShpPalette(uint8_t table[1024]);

int ShpIconCategory(int unitClass);
// The shape number of the figure icon of a foot or team unit, or -1 when the
// unit has none. Figure icons lie in files 10 to 13, one per figure set.
int ClassIconShapeNumber(int unitClass, int crew, int nation);
// The hull or turret shape number of an icon (gIconShapes), or -1 when it
// has none. The icon number is taken as 16 bits, numbers past the table as
// its last entry.
int IconShapeNumber(int icon, bool turret);
// Where a shape number lives: file s / 100, directory entry s % 100 + 1.
inline int ShapeFileNumber(int shape) { return shape / 100; }
inline int ShapeDirectoryEntry(int shape) { return shape % 100 + 1; }
