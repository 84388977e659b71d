#include "formats/known_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "formats/winpath.h"

namespace {

// FNV-1a over 64 bits: enough to tell one save from another; nobody gains
// from making two files look alike here, since a match only writes over it.
constexpr uint64_t kDigestStart = 14695981039346656037ULL;
constexpr uint64_t kDigestPrime = 1099511628211ULL;

uint64_t Digest(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kDigestPrime;
  return h;
}

// One name for one file, whatever the spelling of the path that reached it:
// linked folders and steps out and back in are followed as the system
// follows them; a part that does not stand (a file removed since) is taken
// as spelled.
std::string Key(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  if (!ec) return canonical.string();
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

std::map<std::string, FileStamp>& Known() {
  static std::map<std::string, FileStamp> known;
  return known;
}

// The stamp of the file as it stands, reading at most `limit` bytes: a file
// longer than that has another stamp (and size) whatever follows. False
// when it cannot be opened (errno says why) or read.
bool StampFile(const std::string& path, uint64_t limit, FileStamp* stamp) {
  const int fd = OpenFdNoWait(path, O_RDONLY);
  if (fd < 0) return false;
  FileStamp s{0, kDigestStart};
  char buffer[65536];
  bool ok = true;
  while (s.size <= limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    s.digest = Digest(s.digest, buffer, static_cast<size_t>(got));
    s.size += static_cast<uint64_t>(got);
  }
  ::close(fd);
  *stamp = s;
  return ok;
}

// A file the user agreed to replace is read only up to this size to know
// it again; no file an editor saves comes near it.
constexpr uint64_t kLongestNotedFile = 256ULL << 20;

}  // namespace

FileStamp StampOf(const void* data, size_t size) { return {size, Digest(kDigestStart, data, size)}; }

void NoteFileBytes(const std::string& path, const void* data, size_t size) {
  NoteFileStamp(path, StampOf(data, size));
}

void NoteFileStamp(const std::string& path, const FileStamp& stamp) { Known()[Key(path)] = stamp; }

bool NoteFileAsItStands(const std::string& path) {
  FileStamp stamp;
  if (!StampFile(path, kLongestNotedFile, &stamp) || stamp.size > kLongestNotedFile) return false;
  Known()[Key(path)] = stamp;
  return true;
}

bool ChangedSinceNoted(const std::string& path) {
  const auto found = Known().find(Key(path));
  if (found == Known().end()) return false;
  FileStamp now;
  // One byte past the noted length is enough to show a longer file. Where
  // nothing stands, or no plain file (a folder, a pipe, a device), nothing
  // of another program's would be written over: the write itself refuses
  // or fails there, with its reason. A plain file that cannot be read may
  // be anyone's.
  if (!StampFile(path, found->second.size, &now))
    return errno != ENOENT && errno != EISDIR && errno != ENXIO;
  return !(now == found->second);
}

bool FileNoted(const std::string& path) { return Known().count(Key(path)) != 0; }

void ForgetFileNote(const std::string& path) { Known().erase(Key(path)); }

std::string ChangedElsewhereQuestion(const std::string& name) {
  return name + " was changed by another program since it was loaded or saved here - write over it?";
}
