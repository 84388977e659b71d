/*
 * Data files are named relative to the game data folders and read through the memory pool. One
 * screen shape image is cached, together with the name it was loaded under.
 */
#include "core/data_paths.h"

#include <cstdarg>
#include <cstring>

#include "core/memory_pool.h"
#include "formats/winpath.h"

void* gScreenShape;
char gScreenShapeName[260];

void* LoadGraphicsFile(const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "%s%s", "game data/graphics/", name);
  return LoadFile(path);
}

bool LoadScreenShape(const char* name) {
  // When the same name is asked for again, the cached block is reused and nothing is read.
  if (gScreenShape && std::strcmp(gScreenShapeName, name) == 0) return true;
  // The old block is freed before the new load, so a failed load leaves gScreenShape null but the
  // new name stored.
  gScreenShape = PoolFree(gScreenShape);
  std::snprintf(gScreenShapeName, sizeof gScreenShapeName, "%s", name);
  gScreenShape = LoadGraphicsFile(name);
  return gScreenShape != nullptr;
}

void* LoadWholeFile(const char* path, void* buffer, int capacity) { return LoadFile(path, buffer, capacity); }

int DataFileSize(const char* path) { return FileSize(path); }

std::FILE* OpenDataFile(const char* format, ...) {
  char path[300];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(path, sizeof path, format, args);
  va_end(args);
  if (n < 0 || n >= static_cast<int>(sizeof path)) return nullptr;  // a cut path would name another file
  return OpenResolved(path, "rb");
}
