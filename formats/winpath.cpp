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
    fs::path dir = result.empty() ? fs::path(".") : result;
    bool found = false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (SameIgnoringCase(name, part)) {
        result = result.empty() ? fs::path(name) : result / name;
        found = true;
        break;
      }
    }
    if (!found) {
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
      flags = access | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags = access | O_CREAT | O_APPEND;
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  const int fd = OpenFdNoWait(path, flags);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return f;
}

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
