#include "formats/known_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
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

// The names are the game's, which it reaches without regard to case: a
// file another program saved under other letters is the same slot.
std::string Folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  if (!ec) return canonical;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// One name for one file, whatever the spelling of the path that reached it:
// linked folders and steps out and back in are followed as the system
// follows them; a part that does not stand (a file removed since) is taken
// as spelled; letters are taken without their case.
std::string Key(const std::string& path) { return Folded(Canonical(path).string()); }

// The name itself in its folder, a link under it not followed: where
// nothing stood when noted, another program may since have put a link
// there, which Key follows elsewhere.
std::string SpelledKey(const std::string& path) {
  const std::filesystem::path spelled(path);
  if (!spelled.has_filename()) return Key(path);
  return Folded((Canonical(spelled.parent_path()) / spelled.filename()).string());
}

// A note of a path: the file it holds, or that nothing stood there; and
// whether only a list's drawing put it there.
// `agreed`: the user agreed to write over the file `stamp` holds, and it
// was not yet written. `unwritten`: a write of this program's work there
// since failed (a full disk): the file is another program's, not its own.
struct Note {
  bool nothing = false;
  FileStamp stamp;
  bool listed = false;
  bool agreed = false;
  bool unwritten = false;
};

std::map<std::string, Note>& Known() {
  static std::map<std::string, Note> known;
  return known;
}

// The note of the file at `path`, by its own name or, failing that, by
// the name as spelled (a link put where nothing was noted).
std::map<std::string, Note>::iterator Find(const std::string& path) {
  auto found = Known().find(Key(path));
  if (found == Known().end()) found = Known().find(SpelledKey(path));
  return found;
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

// A file is read only up to this size to know it again; no file an editor
// saves comes near it.
constexpr uint64_t kLongestNotedFile = 256ULL << 20;

// What stands at `path`, read up to `limit` bytes: a longer file has a
// stamp of its first limit + 1 bytes, which no note of at most `limit`
// bytes equals. A plain file that cannot be read may be anyone's:
// *unreadable tells it from a folder, a pipe or a device, which no write
// goes over.
FileAsSeen Look(const std::string& path, uint64_t limit, bool* unreadable) {
  FileAsSeen seen;
  *unreadable = false;
  if (StampFile(path, limit, &seen.stamp)) {
    seen.kind = FileAsSeen::Kind::kFile;
    return seen;
  }
  const int error = errno;
  seen.stamp = FileStamp{};
  std::error_code ec;
  if (error == ENOENT && !std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
    seen.kind = FileAsSeen::Kind::kNothing;
  else
    *unreadable = error != ENOENT && error != EISDIR && error != ENXIO;
  return seen;
}

}  // namespace

FileStamp StampOf(const void* data, size_t size) { return {size, Digest(kDigestStart, data, size)}; }

const char kChangedElsewhereReason[] = "another program changed it since this one read or wrote it";

FileAsSeen LookAtFile(const std::string& path) {
  bool unreadable = false;
  FileAsSeen seen = Look(path, kLongestNotedFile, &unreadable);
  if (seen.stamp.size > kLongestNotedFile) seen = FileAsSeen{};
  return seen;
}

void NoteFileBytes(const std::string& path, const void* data, size_t size) {
  NoteFileStamp(path, StampOf(data, size));
}

void NoteFileStamp(const std::string& path, const FileStamp& stamp) {
  Known()[Key(path)] = Note{false, stamp, false, false, false};
}

bool NoteFileAsItStands(const std::string& path) {
  FileStamp stamp;
  if (!StampFile(path, kLongestNotedFile, &stamp) || stamp.size > kLongestNotedFile) return false;
  NoteFileStamp(path, stamp);
  return true;
}

void NoteFileAsSeen(const std::string& path, const FileAsSeen& seen) {
  const std::string key = Key(path);
  const auto found = Find(path);
  if (seen.kind == FileAsSeen::Kind::kOther) {
    if (found != Known().end()) Known().erase(found);
    Known().erase(key);
    return;
  }
  const bool noted = found != Known().end();
  // What this program read or wrote, standing as it was, is still its own.
  const bool own = noted && !found->second.listed && !found->second.nothing && !found->second.agreed &&
                   !found->second.unwritten;
  if (own && seen.kind == FileAsSeen::Kind::kFile && found->second.stamp == seen.stamp)
    return;
  // A slot a list offered stays the list's until this program writes it.
  const bool listed = noted && found->second.listed;
  const bool nothing = seen.kind == FileAsSeen::Kind::kNothing;
  Known()[key] = Note{nothing, seen.stamp, listed, !nothing && !listed, false};
}

void NoteFileAsListed(const std::string& path) {
  const std::string key = Key(path);
  const auto found = Find(path);
  if (found != Known().end() && !found->second.listed) return;
  const FileAsSeen seen = LookAtFile(path);
  if (seen.kind == FileAsSeen::Kind::kOther) {
    Known().erase(key);
    return;
  }
  Known()[key] = Note{seen.kind == FileAsSeen::Kind::kNothing, seen.stamp, true, false, false};
}

bool ChangedSinceNoted(const std::string& path, FileAsSeen* now) {
  const auto found = Find(path);
  bool unreadable = false;
  if (found == Known().end()) {
    if (now) *now = LookAtFile(path);
    return false;
  }
  const Note& note = found->second;
  // One byte past the noted length is enough to show a longer file, unless
  // what stands is to be told whole.
  const FileAsSeen seen = Look(path, now ? kLongestNotedFile : note.stamp.size, &unreadable);
  if (now) *now = seen.stamp.size > kLongestNotedFile ? FileAsSeen{} : seen;
  // Where nothing stands, or no plain file (a folder, a pipe, a device),
  // nothing of another program's would be written over: the write itself
  // refuses or fails there, with its reason. A plain file that cannot be
  // read may be anyone's.
  if (seen.kind != FileAsSeen::Kind::kFile) return unreadable;
  return note.nothing || !(seen.stamp == note.stamp);
}

bool FileStillAsNoted(const std::string& path) {
  const auto found = Find(path);
  // A file agreed to whose write then failed holds another program's work.
  if (found == Known().end() || found->second.nothing || found->second.listed || found->second.unwritten)
    return false;
  bool unreadable = false;
  const FileAsSeen seen = Look(path, found->second.stamp.size, &unreadable);
  return seen.kind == FileAsSeen::Kind::kFile && seen.stamp == found->second.stamp;
}

bool NotedFileReplaced(const std::string& path) {
  const auto found = Find(path);
  if (found == Known().end() || found->second.nothing || found->second.listed) return false;
  return !FileStillAsNoted(path);
}

bool FileNoted(const std::string& path) {
  const auto found = Find(path);
  return found != Known().end() && !found->second.listed;
}

void ForgetFileNote(const std::string& path) {
  Known().erase(Key(path));
  Known().erase(SpelledKey(path));
}

void MoveFileNote(const std::string& from, const std::string& to) {
  const auto found = Find(from);
  const bool noted = found != Known().end();
  const Note note = noted ? found->second : Note{};
  ForgetFileNote(from);
  ForgetFileNote(to);
  if (noted) Known()[Key(to)] = note;
}

std::string ChangedElsewhereQuestion(const std::string& name) {
  return name + " was changed by another program since it was loaded or saved here - write over it?";
}

std::string QuestionAboutChangedFile(const std::string& path, const std::string& name) {
  const auto found = Find(path);
  if (found != Known().end() && found->second.listed)
    return name + " was saved by another program since the list was shown - write over it?";
  return ChangedElsewhereQuestion(name);
}

bool WriteKnownFile(const std::string& path, const void* data, size_t size, std::string* why, AtALink links,
                    WriteOver over) {
  if (over == WriteOver::kAsNoted && ChangedSinceNoted(path)) {
    if (why) *why = kChangedElsewhereReason;
    return false;
  }
  if (!ReplaceFileContents(path, data, size, why, links)) {
    const auto found = Find(path);
    if (found != Known().end() && found->second.agreed) found->second.unwritten = true;
    return false;
  }
  NoteFileBytes(path, data, size);
  return true;
}
