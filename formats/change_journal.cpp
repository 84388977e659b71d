#include "formats/change_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

constexpr char kMark[] = "hexmarch change journal 1\n";
// Far above any change the tools make (a campaign of a thousand nodes);
// a larger file is no journal of theirs.
constexpr std::uintmax_t kMaxJournalSize = 16u << 20;

uint32_t CheckValue(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// A story text on one line of a record.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// `name` is `target` followed by `suffix` and an optional number.
bool NamedAfter(const std::string& name, const std::string& target, const char* suffix) {
  const std::string stem = target + suffix;
  if (name.compare(0, stem.size(), stem) != 0) return false;
  for (size_t i = stem.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool Damaged(std::string* why, const std::string& how) {
  if (why) *why = how;
  return false;
}

// One record's fields, checked against its kind; false with the reason.
bool TakeRecord(const std::vector<std::string>& f, ChangeJournal* out, bool* storyRead, std::string* why) {
  const std::string& kind = f[0];
  if (out->committed) return Damaged(why, "a record after the commit mark");
  if (out->putBack) return Damaged(why, "a record after the mark that the change was undone");
  if (!*storyRead) {
    if (kind != "story" || f.size() != 4) return Damaged(why, "no story at its head");
    out->what = f[1];
    out->undone = f[2];
    out->finished = f[3];
    *storyRead = true;
    return true;
  }
  if (kind == "committed" && f.size() == 1) {
    out->committed = true;
    return true;
  }
  if (kind == "putback" && f.size() == 1) {
    out->putBack = true;
    return true;
  }
  if (kind == "kept" && f.size() == 2) {
    for (JournalStep& step : out->steps)
      if (step.kind != JournalStep::kGo && step.target == f[1] && !step.aside.empty() && !step.kept) {
        step.kept = true;
        return true;
      }
    return Damaged(why, "a kept mark for a file with no kept copy: " + f[1]);
  }
  JournalStep step;
  if (kind == "claim" && f.size() == 4) {
    step = {JournalStep::kClaim, f[1], f[2], f[3]};
  } else if (kind == "place" && f.size() == 4) {
    step = {JournalStep::kPlace, f[1], f[3], f[2]};
  } else if (kind == "go" && f.size() == 3) {
    step = {JournalStep::kGo, f[1], f[2], std::string()};
  } else {
    return Damaged(why, "an unknown record: " + kind);
  }
  if (!PlainJournalName(step.target)) return Damaged(why, "a name that is not a file of the folder: " + step.target);
  const bool asideOk = step.aside.empty() ? step.kind != JournalStep::kGo
                                          : PlainJournalName(step.aside) && NamedAfter(step.aside, step.target, ".old");
  const bool tempOk = step.kind == JournalStep::kGo
                          ? step.temp.empty()
                          : PlainJournalName(step.temp) && NamedAfter(step.temp, step.target, ".tmp");
  if (!asideOk || !tempOk) return Damaged(why, "a kept copy or temporary not named after its file: " + step.target);
  out->steps.push_back(step);
  return true;
}

}  // namespace

std::string JournalRecord(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += field + '\t';
  return line + Hex(CheckValue(line)) + '\n';
}

std::string JournalOpening(const ChangeJournal& story) {
  return kMark + JournalRecord({"story", OneLine(story.what), OneLine(story.undone), OneLine(story.finished)});
}

std::string JournalStepRecord(const JournalStep& step) {
  switch (step.kind) {
    case JournalStep::kClaim:
      return JournalRecord({"claim", step.target, step.aside, step.temp});
    case JournalStep::kPlace:
      return JournalRecord({"place", step.target, step.temp, step.aside});
    case JournalStep::kGo:
      break;
  }
  return JournalRecord({"go", step.target, step.aside});
}

std::string JournalKeptRecord(const std::string& target) { return JournalRecord({"kept", target}); }

std::string JournalCommitRecord() { return JournalRecord({"committed"}); }

std::string JournalPutBackRecord() { return JournalRecord({"putback"}); }

bool AppendToJournal(int fd, size_t whole, const std::string& records, std::string* why) {
  if (::ftruncate(fd, static_cast<off_t>(whole)) != 0) return Damaged(why, std::strerror(errno));
  for (size_t done = 0; done < records.size();) {
    const ssize_t n = ::pwrite(fd, records.data() + done, records.size() - done, static_cast<off_t>(whole + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Damaged(why, n < 0 ? std::strerror(errno) : "short write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return Damaged(why, std::strerror(errno));
  return true;
}

bool PlainJournalName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\0' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

JournalState ReadChangeJournal(const std::string& folder, ChangeJournal* out, std::string* why) {
  *out = ChangeJournal{};
  const fs::path path = fs::path(folder) / kChangeJournalName;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return JournalState::kNone;
  if (!fs::is_regular_file(status)) {
    Damaged(why, "not a file");
    return JournalState::kDamaged;
  }
  if (fs::file_size(path, ec) > kMaxJournalSize || ec) {
    Damaged(why, ec ? ec.message() : "too large for a journal");
    return JournalState::kDamaged;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Damaged(why, std::strerror(errno));
    return JournalState::kDamaged;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string mark = kMark;
  if (text.size() < mark.size() && mark.compare(0, text.size(), text) == 0) return JournalState::kUnbegun;
  if (text.compare(0, mark.size(), mark) != 0) {
    Damaged(why, "not a change journal");
    return JournalState::kDamaged;
  }
  bool storyRead = false;
  size_t start = mark.size();
  // The text after the last line end is a record cut short: ignored.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::vector<std::string> fields = Split(text.substr(start, end - start));
    const std::string check = fields.back();
    fields.pop_back();
    std::string body;
    for (const std::string& field : fields) body += field + '\t';
    if (fields.empty() || check != Hex(CheckValue(body))) {
      Damaged(why, "a record that does not read back whole");
      return JournalState::kDamaged;
    }
    if (!TakeRecord(fields, out, &storyRead, why)) return JournalState::kDamaged;
  }
  out->whole = start;
  return storyRead ? JournalState::kRead : JournalState::kUnbegun;
}

FolderLock::Taken FolderLock::Take(const std::string& folder, std::string* why) {
  Release();
  const std::string path = (fs::path(folder) / kChangeLockName).string();
  // The holder removes the lock file as it lets go; a lock taken on a file
  // that is no longer under the name is no lock, and is taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (why) *why = path + ": " + std::strerror(errno);
      return Taken::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return Taken::kBusy;
      if (why) *why = path + ": " + std::strerror(error);
      return Taken::kFailed;
    }
    struct stat held{}, named{};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return Taken::kYes;
    }
    ::close(fd);
  }
  if (why) *why = path + ": " + std::strerror(EAGAIN);
  return Taken::kFailed;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

bool SyncToDisk(const std::string& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (why) *why = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}
