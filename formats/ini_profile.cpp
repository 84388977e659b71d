#include "formats/ini_profile.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/replace_file.h"
#include "formats/winpath.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size() && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  size_t end = s.size();
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
  return s.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The file as lines without their line ends; remembers which line end it
// used so that a rewrite keeps it.
struct IniText {
  std::vector<std::string> lines;
  bool crlf = true;  // a new file gets the Windows line end
  bool existed = false;
  // A file stands under the name that could not be read (too large, or
  // refused): its keys are not known, so a write of one would lose them.
  bool unread = false;
  std::string whyUnread;  // what a refused write says
};

// The bytes of a settings file as lines.
IniText ParseIni(std::string all) {
  IniText text;
  text.existed = true;
  if (all.size() >= 3 && static_cast<unsigned char>(all[0]) == 0xEF &&
      static_cast<unsigned char>(all[1]) == 0xBB && static_cast<unsigned char>(all[2]) == 0xBF)
    all.erase(0, 3);
  const size_t firstEnd = all.find('\n');
  text.crlf = firstEnd == std::string::npos ? true : (firstEnd > 0 && all[firstEnd - 1] == '\r');
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text.lines.push_back(std::move(line));
    start = end + 1;
  }
  return text;
}

int gFileReads = 0;

// False for a read that failed, or for more than a settings file holds.
bool ReadAll(int fd, std::string* all) {
  ++gFileReads;
  if (LargerThan(fd, kLargestSettingsFile)) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (all->size() + static_cast<size_t>(n) > kLargestSettingsFile) return false;
    all->append(buffer, static_cast<size_t>(n));
  }
}

// Which file, and how it stood when its text was read: a file replaced
// (a new one renamed over it, as every write here does) is another file; a
// file written in place changes its size or its times.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};
struct Stamp {
  off_t size = 0;
  int64_t modified = 0, changed = 0;  // nanoseconds
  bool operator==(const Stamp&) const = default;
};
FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }
Stamp StampOf(const struct stat& st) {
  return {st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

// A start asks a settings file for a few hundred keys, one at a time: the
// text of each file read is kept and read again only when the file changes.
// Its times alone cannot say so: a file written in place within the same
// tick of the file system's clock, to the same length, keeps them. So each
// kept file is watched: the system tells of every write, by whatever
// program, to the file read, and the next look-up reads it again. A file
// that cannot be watched is read at every look-up.
class KeptTexts {
 public:
  // The file's text as it stands; empty (existed false) when there is no
  // file to read.
  const IniText& Current(const std::string& resolved) {
    TakeNotices();
    struct stat st;
    if (resolved.empty() || stat(resolved.c_str(), &st) != 0) return kNone;
    const FileId id = IdOf(st);
    for (Kept& k : kept_) {
      if (!(k.id == id)) continue;
      if (k.stamp == StampOf(st)) {
        k.lastUse = ++uses_;
        return k.text;
      }
      Forget(k);
      break;
    }
    return Read(resolved);
  }

 private:
  struct Kept {
    FileId id;
    Stamp stamp;
    int watch = -1;
    uint64_t lastUse = 0;
    IniText text;
  };
  static constexpr size_t kMostKept = 16;
  std::set<std::string> toldUnread_;
  static constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;

  int Notices() {
    if (notices_ == kNotTried) notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return notices_;
  }

  // Forgets every file that was written, replaced or removed since.
  void TakeNotices() {
    if (notices_ < 0 || kept_.empty()) return;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(notices_, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          while (!kept_.empty()) Forget(kept_.back());
          continue;
        }
        for (Kept& k : kept_)
          if (k.watch == e->wd) {
            if (e->mask & IN_IGNORED) k.watch = -1;  // the system dropped the watch itself
            Forget(k);
            break;
          }
      }
    }
  }

  void Forget(Kept& k, bool unwatch = true) {
    if (unwatch && k.watch >= 0) inotify_rm_watch(notices_, k.watch);
    k = std::move(kept_.back());
    kept_.pop_back();
  }

  const IniText& Read(const std::string& resolved) {
    // A pipe or a folder at the name is no settings file, and is never
    // waited on.
    const int fd = OpenFdNoWait(resolved, O_RDONLY);
    if (fd < 0) {
      // A pipe or a folder is refused by every write as well; a plain file
      // that is there and cannot be read is told, once.
      const int error = errno;
      unread_ = IniText{};
      unread_.unread = error != ENOENT;
      unread_.whyUnread = error == ENXIO ? "not a plain file" : std::strerror(error);
      if (error == EACCES && toldUnread_.insert(resolved).second)
        std::fprintf(stderr, "%s\n", NotReadLine(resolved, error, kLargestSettingsFile).c_str());
      return unread_;
    }
    struct stat st;
    // The watch is set on the very file opened (a plain file: no other is
    // opened), before its bytes are read: a write after the read, or
    // during it, is told.
    int watch = -1;
    if (fstat(fd, &st) == 0 && Notices() >= 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      watch = inotify_add_watch(notices_, self.c_str(), kChanges);
    }
    std::string all;
    errno = 0;
    const bool whole = ReadAll(fd, &all);
    const int readError = errno;
    // A file larger than any settings file, or one whose read failed, is
    // read as none, and told once.
    const bool tooLarge = !whole && (readError == 0 || LargerThan(fd, kLargestSettingsFile));
    if (!whole && toldUnread_.insert(resolved).second)
      std::fprintf(stderr, "%s\n", NotReadLine(resolved, tooLarge ? EFBIG : readError, kLargestSettingsFile).c_str());
    close(fd);
    unread_ = ParseIni(whole ? std::move(all) : std::string());
    unread_.unread = !whole;
    if (!whole)
      unread_.whyUnread = tooLarge ? TooLargeReason(kLargestSettingsFile)
                                   : std::string("it cannot be read: ") + std::strerror(readError);
    if (watch < 0 || !whole) return unread_;
    for (Kept& k : kept_)
      if (k.watch == watch) {
        // The file kept under another name (replaced between the look-up
        // and the open); the watch is the one just set, and stays.
        Forget(k, false);
        break;
      }
    if (kept_.size() >= kMostKept)
      Forget(*std::min_element(kept_.begin(), kept_.end(),
                               [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; }));
    kept_.push_back(Kept{IdOf(st), StampOf(st), watch, ++uses_, std::move(unread_)});
    return kept_.back().text;
  }

  static constexpr int kNotTried = -2;
  int notices_ = kNotTried;
  uint64_t uses_ = 0;
  std::vector<Kept> kept_;
  IniText unread_;  // the last text read of a file not kept
  const IniText kNone{};
};

KeptTexts gKept;

// "[name]" gives true and the trimmed name.
bool SectionHeader(std::string_view line, std::string_view* name) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// "key = value" gives true, the trimmed key and the trimmed value.
bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

// Line index of the section header, -1 when absent.
int FindSection(const IniText& text, std::string_view section) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    std::string_view name;
    if (SectionHeader(text.lines[i], &name) && SameName(name, section)) return static_cast<int>(i);
  }
  return -1;
}

// Line index of the key inside the section starting at header, -1 when
// absent; *sectionEnd is one past the section's last line that is not blank.
int FindKey(const IniText& text, int header, std::string_view key, size_t* sectionEnd) {
  int found = -1;
  size_t end = static_cast<size_t>(header) + 1;
  for (size_t i = end; i < text.lines.size(); ++i) {
    std::string_view name;
    if (SectionHeader(text.lines[i], &name)) break;
    if (!Trim(text.lines[i]).empty()) end = i + 1;
    std::string_view k, v;
    if (found < 0 && KeyLine(text.lines[i], &k, &v) && SameName(k, key)) found = static_cast<int>(i);
  }
  if (sectionEnd) *sectionEnd = end;
  return found;
}

bool LookUp(const char* section, const char* key, const char* path, std::string* value) {
  if (!section || !key || !path) return false;
  const IniText& text = gKept.Current(ResolvePath(path));
  const int header = FindSection(text, Trim(section));
  if (header < 0) return false;
  const int line = FindKey(text, header, Trim(key), nullptr);
  if (line < 0) return false;
  std::string_view k, v;
  KeyLine(text.lines[line], &k, &v);
  // One pair of matching quotes round the value is not part of it.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  value->assign(v);
  return true;
}

bool WriteWhole(const std::string& resolved, const IniText& text, AtALink links, std::string* why) {
  const char* eol = text.crlf ? "\r\n" : "\n";
  std::string all;
  for (const std::string& line : text.lines) {
    all += line;
    all += eol;
  }
  return ReplaceFileContents(resolved, all.data(), all.size(), why, links);
}

}  // namespace

int IniFileReads() { return gFileReads; }

int IniGetInt(const char* section, const char* key, int defaultValue, const char* path) {
  std::string value;
  if (!LookUp(section, key, path, &value) || value.empty()) return defaultValue;
  size_t i = 0;
  bool negative = false;
  if (value[i] == '-' || value[i] == '+') negative = value[i++] == '-';
  uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    number = number * 10u + static_cast<uint32_t>(value[i] - '0');
  if (negative) number = 0u - number;
  return static_cast<int>(number);
}

std::string IniGetString(const char* section, const char* key, const char* defaultValue,
                         const char* path) {
  std::string value;
  if (LookUp(section, key, path, &value)) return value;
  return defaultValue ? std::string(defaultValue) : std::string();
}

int IniGetString(const char* section, const char* key, const char* defaultValue, char* out,
                 int size, const char* path) {
  if (!out || size <= 0) return 0;
  const std::string value = IniGetString(section, key, defaultValue, path);
  const size_t length = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return static_cast<int>(length);
}

bool IniWriteString(const char* section, const char* key, const char* value, const char* path,
                    AtALink links, std::string* why) {
  if (why) why->clear();
  if (!section || !key || !path) return false;
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) return false;
  IniText text = gKept.Current(resolved);
  // A file that could not be read is the user's to mend: its other keys
  // are unknown, and a write would put one key in their place.
  if (text.unread) {
    if (why) *why = text.whyUnread;
    return false;
  }
  const std::string_view sectionName = Trim(section);
  const std::string_view keyName = Trim(key);
  int header = FindSection(text, sectionName);
  if (header < 0) {
    if (!value) return true;
    if (!text.lines.empty() && !Trim(text.lines.back()).empty()) text.lines.emplace_back();
    text.lines.push_back("[" + std::string(sectionName) + "]");
    text.lines.push_back(std::string(keyName) + "=" + value);
    return WriteWhole(resolved, text, links, why);
  }
  size_t sectionEnd = 0;
  const int line = FindKey(text, header, keyName, &sectionEnd);
  if (line < 0) {
    if (!value) return true;
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd),
                      std::string(keyName) + "=" + value);
    return WriteWhole(resolved, text, links, why);
  }
  if (!value) {
    text.lines.erase(text.lines.begin() + line);
    return WriteWhole(resolved, text, links, why);
  }
  // The key keeps the spelling the file gives it.
  std::string_view oldKey, oldValue;
  KeyLine(text.lines[line], &oldKey, &oldValue);
  if (oldValue == value) return true;
  text.lines[line] = std::string(oldKey) + "=" + value;
  return WriteWhole(resolved, text, links, why);
}
