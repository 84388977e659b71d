#include "runtime/resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/ini_profile.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"

int gPoolRequest = 40000000;
uint8_t gRecorderAvailable = 1;

const void* gFont1;
const void* gFont2;
const void* gTqFont4;
const void* gDefaultFont;
const void* gTqFont6;
const void* gTqFont1;
const void* gTqFont7;
const void* gTqFont8;

uint8_t gTextColours[6][256];
uint8_t* gStateColours[5];

const void* gMouseShape;
const void* gMbmuzShape;
const void* gPzbutShape;
const void* gMenuButtonShapes[3];
const void* gActionMenuShape;
void* gScreenBlock;

uint8_t gPalette[768];
uint8_t gShadeColours[256];
uint8_t gShadowColours[256];

int16_t gZoom;
int gZoomScale;
int16_t gScrollStep;

int gIconGroup;
void* gIconCells[kIconFiles];
int gTerrainGroups[kZoomLevels];
void* gTerrainCells[kZoomLevels][kTerrainTiles];
const void* gTerrainSource;

namespace {

constexpr uint8_t kInk[6] = {10, 11, 14, 15, 13, 118};
constexpr const char* kDefaultRanks[kRankCount] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt",
                                                  "Cpt", "Maj", "LtC", "Col", "Gen"};

// The background index sits in the font image at byte 12; it comes from the
// file, so it is used only when the image holds it and it names a colour.
int FontBackground(const void* font) {
  if (!font || PoolBlockSize(font) - kPoolBlockOverhead < 16) return -1;
  int32_t index;
  std::memcpy(&index, static_cast<const uint8_t*>(font) + 12, sizeof index);
  return index >= 0 && index < 256 ? index : -1;
}

// Reads one line piece the way the files were always read, as text: at
// most pieceLength characters, the line end left out. A CR LF pair is one
// line end before the characters are counted, so a line that fits with a
// bare LF fits with CR LF too; a line of exactly pieceLength characters
// leaves its line end for the next piece, an empty one. False at the end
// of file.
bool ReadPiece(std::FILE* f, char* piece, int pieceLength) {
  int n = 0;
  int c = EOF;
  while (n < pieceLength && (c = std::getc(f)) != EOF) {
    if (c == '\r') {
      const int next = std::getc(f);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, f);
    }
    if (c == '\n') break;
    piece[n++] = static_cast<char>(c);
  }
  piece[n] = 0;
  return n > 0 || c == '\n';
}

// A nation's file of the folder ("ldr07.dat"); most nations have none, and
// the folder is listed once for them all, not once for every file missing.
std::FILE* OpenNationFile(const FolderNames& folder, const char* format, int nation) {
  char name[32];
  std::snprintf(name, sizeof name, format, nation);
  return OpenFileNoWait(folder.Resolve(name), "rb");
}

}  // namespace

void ResetTextColours() {
  for (int t = 0; t < 6; ++t) gTextColours[t][9] = kInk[t];
}

void CacheFileName(char* path, int group, int index) {
  if (group == gIconGroup) {
    std::snprintf(path, kAdhPathSize, "Game Data\\Graphics\\icon%4.4d.shp", index);
    return;
  }
  for (int z = 0; z < kZoomLevels; ++z) {
    if (group == gTerrainGroups[z]) {
      std::snprintf(path, kAdhPathSize, "Game Data\\Graphics\\ter%2.2dz%1.1d.shp", index, z);
      return;
    }
  }
  path[0] = 0;
}

void ReserveCacheGroups() {
  gIconGroup = AdhReserve(kIconFiles, -1, gIconCells, 1);
  for (int z = 0; z < kZoomLevels; ++z) gTerrainGroups[z] = AdhReserve(kTerrainTiles, -1, gTerrainCells[z], 1);
}

void ApplyPalette() {
  for (int i = 0; i < 256; ++i) VfxSetPaletteEntry(i, &gPalette[3 * i], 0);
}

void ReadLeaderNames() {
  std::memset(gLeaderNames, 0, sizeof gLeaderNames);
  const FolderNames folder("game data\\names");
  for (int nation = 0; nation < kLeaderNations; ++nation) {
    std::FILE* f = OpenNationFile(folder, "ldr%2.2d.dat", nation);
    if (!f) continue;
    char piece[32];
    for (int k = 0; k < kLeaderNamesPerNation && ReadPiece(f, piece, 28); ++k)
      std::snprintf(gLeaderNames[nation][k], 16, "%.15s", piece);
    std::fclose(f);
  }
}

void ReadNationNames() {
  constexpr char kNamesFile[] = "rosterwright\\RWHXM.ini";
  gIniNationNames[0].clear();
  for (int n = 1; n <= 99; ++n) {
    const std::string key = "obat" + std::to_string(n);
    gIniNationNames[n] = IniGetString("NationNames", key.c_str(), "", kNamesFile);
  }
}

void ReadClassNames() {
  constexpr char kNamesFile[] = "rosterwright\\RWHXM.ini";
  for (int c = 0; c < static_cast<int>(gUnitClassNames.size()); ++c) {
    const std::string key = "UnitClass" + std::to_string(c);
    gUnitClassNames[static_cast<size_t>(c)] = IniGetString("UnitClassNames", key.c_str(), "", kNamesFile);
  }
}

void ReadRankTitles() {
  for (int nation = 0; nation < kRankNations; ++nation)
    for (int r = 0; r < kRankCount; ++r) std::snprintf(gRankTitles[nation][r], 9, "%s", kDefaultRanks[r]);
  const FolderNames folder("game data\\ranks");
  for (int nation = 0; nation < kRankNations; ++nation) {
    std::FILE* f = OpenNationFile(folder, "rnk%2.2d.dat", nation);
    if (!f) continue;
    char piece[32];
    for (int r = 0; r < kRankCount && ReadPiece(f, piece, 29); ++r) {
      char* title = gRankTitles[nation][r];
      int n = 0;
      while (n < 8 && static_cast<unsigned char>(piece[n]) >= 32 && static_cast<unsigned char>(piece[n]) <= 122) {
        title[n] = piece[n];
        ++n;
      }
      title[n] = 0;
    }
    std::fclose(f);
  }
}

void EndProgram(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

// A font or interface shape the game cannot start without: ends the
// program with the code when the file is missing or malformed.
const void* LoadRequired(const char* path, ImageKind kind, int code) {
  std::string error;
  const void* image = LoadImageFile(path, kind, &error);
  if (!image) {
    std::fprintf(stderr, "%s %s: %s\n", kind == ImageKind::Font ? "Font" : "Interface shape", path, error.c_str());
    EndProgram(code);
  }
  return image;
}

const void* LoadRequiredGraphic(const char* name) {
  char path[80];
  std::snprintf(path, sizeof path, "%s%s", "game data/graphics/", name);
  return LoadRequired(path, ImageKind::Shape, 4);
}

void FillTextColours() {
  std::memset(gTextColours, 0, sizeof gTextColours);
  const int background = FontBackground(gFont1);
  for (int t = 0; t < 6; ++t) {
    gTextColours[t][9] = kInk[t];
    if (background >= 0) gTextColours[t][background] = 255;
  }
  gStateColours[0] = gTextColours[1];
  gStateColours[1] = gTextColours[2];
  gStateColours[2] = gTextColours[4];
  gStateColours[3] = gTextColours[5];
  gStateColours[4] = gTextColours[3];
}

void FillColourTables() {
  for (int i = 0; i < 256; ++i) gShadeColours[i] = static_cast<uint8_t>(i >= 16 && i <= 127 ? i + 112 : i);
  VfxSelectColourTable(gShadeColours);
  std::memset(gShadowColours, 83, sizeof gShadowColours);
}
