#include "runtime/data_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "runtime/memory_pool.h"
#include "formats/font.h"
#include "formats/lbm.h"
#include "formats/shape.h"
#include "formats/winpath.h"

namespace {

// Why a file could not be opened to be read: "missing" only when nothing
// stands at its name; a folder, a pipe or a link to nothing is said to be
// what it is.
std::string NotOpenedReason(const char* path) {
  const std::string resolved = ResolvePath(path);
  struct stat st{};
  if (::stat(resolved.c_str(), &st) != 0) {
    const int error = errno;
    if (error == ENOENT) return ::lstat(resolved.c_str(), &st) == 0 ? "a link to a file that does not exist" : "missing";
    return std::strerror(error);
  }
  if (S_ISDIR(st.st_mode)) return "a folder, not a plain file";
  if (S_ISFIFO(st.st_mode)) return "a pipe, not a plain file";
  if (!S_ISREG(st.st_mode)) return "not a plain file";
  return "cannot be opened";
}

}  // namespace

void* gScreenShape;
char gScreenShapeName[260];


void* LoadImageFile(const char* path, ImageKind kind, std::string* error) {
  const int size = FileSize(path);
  // Refused for its size, a file is said to be too large, and only that:
  // the caller names it with the reason.
  if (size > 0 && static_cast<size_t>(size) > kLargestDataFile) {
    if (error) *error = TooLargeReason(kLargestDataFile);
    return nullptr;
  }
  void* image = size > 0 ? LoadFile(path) : nullptr;
  if (!image) {
    if (error) *error = size > 0 ? "not enough memory" : size == 0 ? "empty" : NotOpenedReason(path);
    return nullptr;
  }
  const auto* bytes = static_cast<const uint8_t*>(image);
  std::string fault;
  bool ok = false;
  switch (kind) {
    case ImageKind::Shape: ok = ValidateShapeFile(bytes, static_cast<size_t>(size), &fault); break;
    case ImageKind::Picture: ok = ValidateLbm(bytes, static_cast<size_t>(size), &fault); break;
    case ImageKind::Font: ok = ValidateFont(bytes, static_cast<size_t>(size), &fault); break;
  }
  if (ok) return image;
  if (error) *error = fault.empty() ? "malformed" : fault;
  return PoolFree(image);
}

void* LoadShapeFile(const char* path, void*, int) {
  std::string error;
  void* shape = LoadImageFile(path, ImageKind::Shape, &error);
  if (!shape && error != "missing") std::fprintf(stderr, "%s: %s\n", path, error.c_str());
  return shape;
}

// Everything the graphics folder holds is a shape file.
void* LoadGraphicsFile(const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "%s%s", "game data/graphics/", name);
  return LoadShapeFile(path);
}

bool LoadScreenShape(const char* name) {
  if (gScreenShape && std::strcmp(gScreenShapeName, name) == 0) return true;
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
