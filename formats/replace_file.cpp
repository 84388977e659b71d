#include "formats/replace_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "formats/change_journal.h"
#include "formats/file_transaction.h"
#include "formats/winpath.h"

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkDepth = 40;

// The file a name stands for: a symbolic link is followed to its target
// (which need not exist yet), so the link itself is kept and the file it
// points to gets the new contents.
bool FollowLinks(const std::string& path, fs::path* target, std::string* why) {
  fs::path at = path;
  std::error_code ec;
  for (int depth = 0; fs::is_symlink(fs::symlink_status(at, ec)); ++depth) {
    if (depth == kMaxLinkDepth) {
      if (why) *why = std::strerror(ELOOP);
      return false;
    }
    const fs::path link = fs::read_symlink(at, ec);
    if (ec) {
      if (why) *why = ec.message();
      return false;
    }
    at = link.is_absolute() ? link : at.parent_path() / link;
  }
  *target = at;
  return true;
}

}  // namespace

int WriteRefusal(const std::string& path) {
  // The permission bits are looked at as well as access(): a privileged
  // user may write any file, yet a file with no write permission at all is
  // meant to be kept.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return 0;
  const fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & anyWrite) == fs::perms::none) return EACCES;
  return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* why,
                         AtALink links) {
  if (why) why->clear();
  std::error_code ec;
  if (links == AtALink::kRefuse && fs::is_symlink(fs::symlink_status(path, ec))) {
    if (why) *why = "a link, which is not written through";
    return false;
  }
  fs::path target;
  if (!FollowLinks(path, &target, why)) return false;
  // Only a plain file is ever renamed over: a device, a pipe or a socket
  // under the name (or at the end of its links) is none of the program's.
  const fs::file_status standing = fs::symlink_status(target, ec);
  // A link leads to the user's own file only once that file exists: one to
  // nothing would have a file made wherever it points, outside the game's
  // folder, under a name the user never gave.
  if (target != fs::path(path) && !fs::exists(standing)) {
    if (why) *why = kLinkToNothing;
    return false;
  }
  if (fs::exists(standing) && !fs::is_regular_file(standing)) {
    if (why) *why = fs::is_directory(standing) ? std::strerror(EISDIR) : "not a plain file";
    return false;
  }

  // A file its owner made read-only stays as it is.
  if (const int refused = WriteRefusal(target.string())) {
    if (why) *why = std::strerror(refused);
    return false;
  }
  const fs::file_status status = fs::status(target, ec);
  const bool exists = !ec && fs::exists(status);

  // A change that claimed the name records what is written there before
  // it is: its recovery can then tell the file for its own.
  if (!NoteClaimedFileWrite(target.string(), data, size, why)) return false;
  const std::string temp = target.string() + ".tmp";
  // A link left under the temporary name would send the bytes elsewhere.
  if (fs::is_symlink(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
  // A failure of the file beside names that file: the target itself was
  // not the one that failed.
  std::FILE* f = OpenFileNoWait(temp, "wb");
  if (!f) {
    if (why) *why = temp + ": " + std::strerror(errno);
    return false;
  }
  errno = 0;
  // The test seam fails the bytes as a full disk would, once the file
  // beside stands empty.
  const int refused = AskChangeDiskCall("write", temp);
  const bool written = refused == 0 && std::fwrite(data, 1, size, f) == size;
  if (refused != 0) errno = refused;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    // A full disk reports itself; a write that fell short without a
    // reason is still named.
    if (why) *why = temp + ": " + (errno ? std::strerror(errno) : "short write");
    fs::remove(temp, ec);
    return false;
  }
  // The new file keeps the old one's permissions, so a private file does
  // not become readable by others through a save.
  if (exists && fs::is_regular_file(status)) fs::permissions(temp, status.permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    if (why) *why = ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::string RefusedWriteLine(const std::string& path) {
  const std::string kind = NotPlainFile(path);
  if (kind.empty()) return kind;
  return path + " is " + kind + ", not a plain file: it was not written.";
}
