#include "formats/winpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

int gFolderListings = 0;

// The names in the folder, in the order the system lists them; none when
// it cannot be listed.
std::vector<std::string> ListNames(const fs::path& folder) {
  ++gFolderListings;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

// The first of the names that differs from `part` at most in case.
const std::string* MatchIgnoringCase(const std::vector<std::string>& names, std::string_view part) {
  for (const std::string& name : names)
    if (SameIgnoringCase(name, part)) return &name;
  return nullptr;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  if (path.empty()) return std::string();
  const bool absolute = path[0] == '/' || (path[0] == '\\' && path.size() > 1 && path[1] == '\\');
  // A single leading backslash means "below the game folder" in the paths
  // the game builds ("\\game data\\..."); the callers prefix the folder, so a
  // leading separator is only absolute when it is a real root.
  fs::path result = absolute ? fs::path("/") : fs::path();
  bool exists = true;
  for (const std::string& part : SplitComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      result /= part;
      continue;
    }
    fs::path exact = result.empty() ? fs::path(part) : result / part;
    std::error_code ec;
    if (!exists || fs::exists(exact, ec)) {
      result = exact;
      continue;
    }
    const std::vector<std::string> names = ListNames(result.empty() ? fs::path(".") : result);
    if (const std::string* name = MatchIgnoringCase(names, part)) {
      result = result.empty() ? fs::path(*name) : result / *name;
    } else {
      exists = false;
      result = exact;
    }
  }
  return result.string();
}

int OpenFdNoWait(const std::string& path, int flags, int permissions) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
  if (fd < 0) return -1;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    errno = error;
    return -1;
  }
  // A plain file never waits; its reads and writes go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenFileNoWait(const std::string& path, const char* mode) {
  const int access = std::strchr(mode, '+') ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  int flags = 0;
  switch (mode[0]) {
    case 'r':
      flags = access;
      break;
    case 'w':
    case 'a':
      // Cut short only once it is known to be a plain file: opened with
      // O_TRUNC, a link would have its target emptied before the check.
      flags = access | O_CREAT | (mode[0] == 'a' ? O_APPEND : 0);
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  const bool writes = access != O_RDONLY;
  if (writes) {
    // A file written is never reached through a link, and whatever else
    // than a plain file stands under its name is not even opened.
    flags |= O_NOFOLLOW;
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
      return nullptr;
    }
  }
  const int fd = OpenFdNoWait(path, flags);
  if (fd < 0) return nullptr;
  if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return f;
}

bool LargerThan(int fd, size_t most) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) > most;
}

std::string TooLargeReason(size_t most) {
  return "larger than any file of its kind (more than " + std::to_string(most) + " bytes): it was not read";
}

std::string TooLargeLine(const std::string& path, size_t most) { return path + " is " + TooLargeReason(most) + "."; }

std::string NotReadLine(const std::string& path, int error, size_t most) {
  if (error == ENOENT) return std::string();
  if (error == EFBIG) return TooLargeLine(path, most);
  return path + " cannot be read: " + std::strerror(error) + ".";
}

bool ReadFileNoWait(const std::string& path, std::string* bytes, size_t most) {
  bytes->clear();
  const int fd = OpenFdNoWait(path, O_RDONLY);
  if (fd < 0) return false;
  bool fits = !LargerThan(fd, most);
  int failed = 0;  // a read that failed part-way: the bytes are not the file's
  char block[65536];
  while (fits) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = errno;
    if (n <= 0) break;
    // A file that grows while it is read is held to the same bound.
    fits = bytes->size() + static_cast<size_t>(n) <= most;
    if (fits) bytes->append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!fits || failed) {
    bytes->clear();
    errno = failed ? failed : EFBIG;
    return false;
  }
  return true;
}

int FolderListings() { return gFolderListings; }

FolderNames::FolderNames(std::string_view folder) : folder_(ResolvePath(folder)) {
  if (!folder_.empty()) names_ = ListNames(folder_);
}

std::string FolderNames::Resolve(std::string_view name) const {
  const std::string exact = folder_.empty() ? std::string(name) : (fs::path(folder_) / name).string();
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const std::string* found = MatchIgnoringCase(names_, name);
  return found ? (folder_.empty() ? *found : (fs::path(folder_) / *found).string()) : exact;
}

bool FolderNames::Has(std::string_view name) const { return MatchIgnoringCase(names_, name) != nullptr; }

std::FILE* OpenResolved(std::string_view path, const char* mode) {
  std::string resolved = ResolvePath(path);
  if (resolved.empty()) return nullptr;
  return OpenFileNoWait(resolved, mode);
}

bool ResolvedFileExists(std::string_view path) {
  std::error_code ec;
  std::string resolved = ResolvePath(path);
  return !resolved.empty() && fs::is_regular_file(resolved, ec);
}

std::string JoinWinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  const bool aSep = a.back() == '\\' || a.back() == '/';
  const bool bSep = b.front() == '\\' || b.front() == '/';
  if (aSep && bSep) return std::string(a) + std::string(b.substr(1));
  if (aSep || bSep) return std::string(a) + std::string(b);
  return std::string(a) + "\\" + std::string(b);
}
