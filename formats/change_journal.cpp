#include "formats/change_journal.h"

#include <fcntl.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sys/random.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "formats/winpath.h"

int (*gChangeDiskCall)(const char*, const std::string&) = nullptr;

int AskChangeDiskCall(const char* call, const std::string& path) {
  return gChangeDiskCall ? gChangeDiskCall(call, path) : 0;
}

namespace {

namespace fs = std::filesystem;

constexpr char kMark[] = "hexmarch change journal 1\n";

uint32_t CheckValue(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// `digits` lower-case hex digits of the value.
std::string HexDigits(uint64_t value, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = "0123456789abcdef"[value & 15];
  return text;
}

// Eight lower-case hex digits, as every record ends.
std::string Hex(uint32_t value) { return HexDigits(value, 8); }

// A story text on one line of a record.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// The fields of a record's line before its check value, into `fields`.
void Split(std::string_view line, std::vector<std::string_view>* fields) {
  fields->clear();
  for (size_t start = 0, tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    fields->push_back(line.substr(start, tab - start));
}

// `name` is `target` followed by `suffix` and an optional number.
bool NamedAfter(std::string_view name, std::string_view target, std::string_view suffix) {
  if (name.substr(0, target.size()) != target || name.substr(target.size(), suffix.size()) != suffix) return false;
  for (size_t i = target.size() + suffix.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Looks names up by their view, without a copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

bool Damaged(std::string* why, const std::string& how) {
  if (why) *why = how;
  return false;
}

// Reads a journal's records one by one into `out`, each checked against
// its kind; every check costs the same however long the journal.
class RecordReader {
 public:
  explicit RecordReader(ChangeJournal* out) : out_(out) {}
  bool storyRead() const { return storyRead_; }

  // False with the reason.
  bool Take(const std::vector<std::string_view>& f, std::string* why) {
    const std::string_view kind = f[0];
    if (out_->committed) return Damaged(why, "a record after the commit mark");
    if (out_->putBack) return Damaged(why, "a record after the mark that the change was undone");
    if (!storyRead_) {
      if (kind != "story" || f.size() != 4) return Damaged(why, "no story at its head");
      out_->what = f[1];
      out_->undone = f[2];
      out_->finished = f[3];
      storyRead_ = true;
      return true;
    }
    if (kind == "committed" && f.size() == 1) {
      out_->committed = true;
      return true;
    }
    if (kind == "putback" && f.size() == 1) {
      out_->putBack = true;
      return true;
    }
    if (kind == "sum" && f.size() == 3) {
      // Only for a name a step before it gives: no other file is the
      // change's.
      if (!named_.count(f[1])) return Damaged(why, "a sum for a file no step names: " + std::string(f[1]));
      if (f[2].size() != 16) return Damaged(why, "a sum that is none: " + std::string(f[1]));
      out_->sums[std::string(f[1])].insert(std::string(f[2]));
      return true;
    }
    if (kind == "made" && f.size() == 3) {
      // Only for a temporary or kept copy a step before it gives: a file a
      // change makes under a name it chose free, never one of the user's.
      if (!madeNames_.count(f[1])) return Damaged(why, "a made mark for a file no step makes: " + std::string(f[1]));
      if (f[2].size() != 16) return Damaged(why, "a made mark that is none: " + std::string(f[1]));
      out_->made[std::string(f[1])].insert(std::string(f[2]));
      return true;
    }
    if (kind == "left" && f.size() == 3) {
      if (!named_.count(f[1]) || (!f[2].empty() && !named_.count(f[2])))
        return Damaged(why, "a left mark for a file no step names: " + std::string(f[1]));
      out_->left.emplace_back(std::string(f[1]), std::string(f[2]));
      return true;
    }
    if (kind == "kept" && f.size() == 2) {
      // The first step of that file whose copy is not yet marked whole.
      const auto waiting = unkept_.find(f[1]);
      if (waiting == unkept_.end())
        return Damaged(why, "a kept mark for a file with no kept copy: " + std::string(f[1]));
      const size_t first = waiting->second.first;
      out_->steps[first].kept = true;
      if (first == waiting->second.last) {
        unkept_.erase(waiting);
      } else {
        waiting->second.first = nextUnkept_[first];
      }
      return true;
    }
    JournalStep step;
    if (kind == "claim" && f.size() == 4) {
      step = {JournalStep::kClaim, std::string(f[1]), std::string(f[2]), std::string(f[3])};
    } else if (kind == "place" && f.size() == 4) {
      step = {JournalStep::kPlace, std::string(f[1]), std::string(f[3]), std::string(f[2])};
    } else if (kind == "go" && f.size() == 3) {
      step = {JournalStep::kGo, std::string(f[1]), std::string(f[2]), std::string()};
    } else {
      return Damaged(why, "an unknown record: " + std::string(kind));
    }
    if (out_->steps.size() >= kMaxJournalSteps)
      return Damaged(why, "more than " + std::to_string(kMaxJournalSteps) + " steps");
    if (!PlainJournalName(step.target)) return Damaged(why, "a name it may not hold: " + step.target);
    const bool asideOk = step.aside.empty() ? step.kind != JournalStep::kGo
                                            : PlainJournalName(step.aside) && NamedAfter(step.aside, step.target, ".old");
    const bool tempOk = step.kind == JournalStep::kGo
                            ? step.temp.empty()
                            : PlainJournalName(step.temp) && NamedAfter(step.temp, step.target, ".tmp");
    if (!asideOk || !tempOk) return Damaged(why, "a kept copy or temporary not named after its file: " + step.target);
    const size_t index = out_->steps.size();
    for (const std::string* name : {&step.target, &step.aside, &step.temp})
      if (!name->empty()) named_.insert(*name);
    if (step.kind != JournalStep::kGo)
      for (const std::string* name : {&step.aside, &step.temp})
        if (!name->empty()) madeNames_.insert(*name);
    nextUnkept_.push_back(index);
    if (step.kind != JournalStep::kGo && !step.aside.empty()) {
      const auto [waiting, first] = unkept_.try_emplace(step.target, Waiting{index, index});
      if (!first) {
        nextUnkept_[waiting->second.last] = index;
        waiting->second.last = index;
      }
    }
    out_->steps.push_back(std::move(step));
    return true;
  }

 private:
  // The steps of one file whose kept copy is not yet marked whole, first
  // to last, each leading to the next through `nextUnkept_`.
  struct Waiting {
    size_t first, last;
  };
  ChangeJournal* out_;
  bool storyRead_ = false;
  std::unordered_map<std::string, Waiting, NameHash, std::equal_to<>> unkept_;
  std::vector<size_t> nextUnkept_;  // by step
  std::unordered_set<std::string, NameHash, std::equal_to<>> named_;  // every name a step gives
  // The temporaries and kept copies of claims and placements: what a
  // change makes itself.
  std::unordered_set<std::string, NameHash, std::equal_to<>> madeNames_;
};

// False, with the reason, when a name the journal gives holds anything
// but a file or a link (a folder above all, which a put-back would rename
// over a file's place): nothing its own change ever made.
bool OnlyFilesUnderItsNames(const std::string& folder, const ChangeJournal& journal, std::string* why) {
  // The folder is listed once: a journal names far more files than a
  // folder holds anything else.
  std::unordered_set<std::string> others;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (!ec && !fs::is_regular_file(status) && !fs::is_symlink(status)) others.insert(it->path().filename().string());
  }
  for (const JournalStep& step : journal.steps)
    for (const std::string* name : {&step.target, &step.aside, &step.temp}) {
      if (name->empty() || !others.count(*name)) continue;
      const std::string kind = NotPlainFile((fs::path(folder) / *name).string());
      if (!kind.empty() && kind != "a link") return Damaged(why, kind + " where a file should be: " + *name);
    }
  return true;
}

// The file at `path`, opened without waiting and without following a
// link; -1 with the reason when it is not a plain file or cannot be
// opened.
int OpenPlainFile(const std::string& path, int flags, std::string* why) {
  const int fd = OpenFdNoWait(path, flags | O_NOFOLLOW, 0644);
  if (fd < 0) Damaged(why, errno == ELOOP || errno == ENXIO || errno == EISDIR ? "not a plain file" : std::strerror(errno));
  return fd;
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

std::string JournalSumRecord(const std::string& name, const std::string& sum) {
  return JournalRecord({"sum", name, sum});
}

std::string JournalMadeRecord(const std::string& name) { return JournalRecord({"made", name, MadeSum(name)}); }

std::string JournalLeftRecord(const std::string& name, const std::string& keptAs) {
  return JournalRecord({"left", name, keptAs});
}

size_t JournalEndingRoom() { return JournalCommitRecord().size() + JournalPutBackRecord().size(); }

namespace {

// Far above any file a change of the game's files writes: a file larger
// is none of a change's, and is not read through to find out.
constexpr uint64_t kLargestSummedFile = 256u << 20;

constexpr size_t kKeySize = 32;
constexpr char kKeyName[] = "hexmarch-change.key";

bool RandomBytes(unsigned char* out, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::getrandom(out + done, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// What stands under a key's name that is no key, in the user's words.
std::string NoKeyFile(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder, not a key file";
  if (S_ISFIFO(st.st_mode)) return "a pipe, not a key file";
  if (!S_ISREG(st.st_mode)) return "not a plain file";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (st.st_size != static_cast<off_t>(kKeySize))
    return std::to_string(st.st_size) + " bytes, where a key is " + std::to_string(kKeySize);
  if ((st.st_mode & 077) != 0) return "other users may read or write it (a key is readable by its owner alone)";
  return std::string();
}

enum class KeyRead { kRead, kNone, kUnusable };

// The key at `path`: a plain file of exactly a key's size, the user's own
// and closed to every other user, also at the end of a link. Nothing else
// is opened: a pipe does not stall, a device is not touched. kNone when
// nothing stands under the name; kUnusable with the reason.
KeyRead ReadKey(const std::string& path, std::string* key, std::string* why) {
  struct stat named{}, st{};
  if (::lstat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return KeyRead::kNone;
    *why = errno == ENOTDIR ? "its folder is a file, not a folder" : std::strerror(errno);
    return KeyRead::kUnusable;
  }
  const bool link = S_ISLNK(named.st_mode);
  if (::stat(path.c_str(), &st) != 0) {
    *why = link && errno == ENOENT ? "a link to a file that does not exist" : std::strerror(errno);
    return KeyRead::kUnusable;
  }
  const std::string through = link ? "a link to a file that is no key: " : "";
  if (std::string no = NoKeyFile(st); !no.empty()) {
    *why = through + no;
    return KeyRead::kUnusable;
  }
  const int fd = OpenFdNoWait(path, O_RDONLY);
  if (fd < 0) {
    *why = std::strerror(errno);
    return KeyRead::kUnusable;
  }
  // What was opened is what was looked at: not swapped for another since.
  struct stat opened{};
  char bytes[kKeySize + 1];
  size_t got = 0;
  if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
      NoKeyFile(opened).empty()) {
    for (;;) {
      const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (got == sizeof bytes) break;
    }
  }
  ::close(fd);
  if (got != kKeySize) {
    *why = "it changed while it was read";
    return KeyRead::kUnusable;
  }
  key->assign(bytes, kKeySize);
  return KeyRead::kRead;
}

// Makes a key at `path` where there is none: written whole under a name
// of this process's own, then linked under the key's name, which never
// replaces a key another program made meanwhile (that one is used).
bool MakeKey(const std::string& path, std::string* key, std::string* why) {
  unsigned char bytes[kKeySize];
  if (!RandomBytes(bytes, sizeof bytes)) {
    *why = "no random bytes to make it of";
    return false;
  }
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (!fs::create_directories(folder, ec) || ec) {
      *why = "its folder cannot be made (" + (ec ? ec.message() : std::string(std::strerror(ENOTDIR))) + ")";
      return false;
    }
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
  const std::string temp = path + "." + std::to_string(::getpid()) + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = std::string("it cannot be made (") + std::strerror(errno) + ")";
    return false;
  }
  bool whole = true;
  for (size_t done = 0; whole && done < sizeof bytes;) {
    const ssize_t n = ::write(fd, bytes + done, sizeof bytes - done);
    if (n < 0 && errno == EINTR) continue;
    whole = n > 0;
    if (whole) done += static_cast<size_t>(n);
  }
  whole = whole && ::fsync(fd) == 0;
  const int error = whole ? 0 : errno ? errno : EIO;
  ::close(fd);
  const bool linked = whole && ::link(temp.c_str(), path.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temp.c_str());
  if (linked) {
    key->assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return true;
  }
  if (!whole) {
    *why = std::string("it cannot be made (") + std::strerror(error) + ")";
    return false;
  }
  if (linkError != EEXIST) {
    *why = std::string("it cannot be made (") + std::strerror(linkError) + ")";
    return false;
  }
  return ReadKey(path, key, why) == KeyRead::kRead;
}

// The key sums are made with, the same for the whole of a process while
// its settings folder stays the same: read, or made on first need, or
// else this process's own (a forked child's is its own too), with the
// reason the user's cannot be used.
struct SumKeyState {
  std::string path, key, problem;
  pid_t process = 0;
};

const SumKeyState& SumKey() {
  static SumKeyState state;
  const std::string path = ChangeSumKeyPath();
  if (state.process == ::getpid() && path == state.path) return state;
  state.path = path;
  state.process = ::getpid();
  state.key.clear();
  state.problem.clear();
  if (path.empty()) {
    state.problem = "no settings folder to keep it in (neither XDG_CONFIG_HOME nor HOME names one)";
  } else {
    switch (ReadKey(path, &state.key, &state.problem)) {
      case KeyRead::kRead:
        return state;
      case KeyRead::kNone:
        if (MakeKey(path, &state.key, &state.problem)) return state;
        break;
      case KeyRead::kUnusable:
        break;
    }
  }
  unsigned char bytes[kKeySize] = {};
  if (!RandomBytes(bytes, sizeof bytes)) {
    // Not even that: a key no other process shares still vouches for
    // nothing a later recovery finds.
    const uint64_t mixed = (static_cast<uint64_t>(::getpid()) << 32) ^ reinterpret_cast<uintptr_t>(&state) ^
                           static_cast<uint64_t>(::time(nullptr));
    std::memcpy(bytes, &mixed, sizeof mixed);
  }
  state.key.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return state;
}

// HMAC-SHA256 with the user's key, of which a journal records the first
// eight bytes.
class KeyedSum {
 public:
  KeyedSum() {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    ctx_ = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    EVP_MAC_free(mac);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
    const std::string& key = SumKey().key;
    ok_ = ctx_ && EVP_MAC_init(ctx_, reinterpret_cast<const unsigned char*>(key.data()), key.size(), params) == 1;
  }
  ~KeyedSum() { EVP_MAC_CTX_free(ctx_); }
  KeyedSum(const KeyedSum&) = delete;
  KeyedSum& operator=(const KeyedSum&) = delete;

  void Add(const void* data, size_t size) {
    ok_ = ok_ && EVP_MAC_update(ctx_, static_cast<const unsigned char*>(data), size) == 1;
  }
  // What the sum is of, and the name it vouches for, ahead of the bytes:
  // the name's length first, so that no name and bytes read as another's.
  void Begin(const char* kind, const std::string& name) {
    const std::string head = std::string(kind) + '\n' + std::to_string(name.size()) + '\n' + name;
    Add(head.data(), head.size());
  }
  // Empty when the sum could not be made.
  std::string Text() {
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t size = 0;
    if (!ok_ || EVP_MAC_final(ctx_, out, &size, sizeof out) != 1 || size < 8) return std::string();
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | out[i];
    return HexDigits(value, 16);
  }

 private:
  EVP_MAC_CTX* ctx_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::string ChangeSumKeyPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.config";
  } else {
    return std::string();
  }
  return base + "/hexmarch/" + kKeyName;
}

std::string ChangeSumKeyProblem() { return SumKey().problem; }

std::string BytesSum(const std::string& name, const void* data, size_t size) {
  KeyedSum sum;
  sum.Begin("file", name);
  sum.Add(data, size);
  return sum.Text();
}

std::string MadeSum(const std::string& name) {
  KeyedSum sum;
  sum.Begin("made", name);
  return sum.Text();
}

std::string FileSum(const std::string& path, const std::string& name) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return std::string();
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const std::string to = fs::read_symlink(path, ec).string();
    if (ec) return std::string();
    KeyedSum sum;
    sum.Begin("link", name);
    sum.Add(to.data(), to.size());
    return sum.Text();
  }
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kLargestSummedFile) return std::string();
  const int fd = OpenFdNoWait(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return std::string();
  KeyedSum sum;
  sum.Begin("file", name);
  char block[65536];
  bool whole = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) whole = false;
    if (n <= 0) break;
    sum.Add(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return whole ? sum.Text() : std::string();
}

bool AppendToJournal(int fd, const std::string& path, size_t whole, const std::string& records, std::string* why) {
  auto failed = [&](int error) { return Damaged(why, path + ": " + std::strerror(error)); };
  if (const int refused = AskChangeDiskCall("record", path)) return failed(refused);
  if (::ftruncate(fd, static_cast<off_t>(whole)) != 0) return failed(errno);
  for (size_t done = 0; done < records.size();) {
    const ssize_t n = ::pwrite(fd, records.data() + done, records.size() - done, static_cast<off_t>(whole + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? failed(errno) : Damaged(why, path + ": short write");
    done += static_cast<size_t>(n);
  }
  if (const int refused = AskChangeDiskCall("flush", path)) return failed(refused);
  if (::fsync(fd) != 0) return failed(errno);
  return true;
}

bool PlainJournalName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > NAME_MAX) return false;
  // The journal and the lock are the change's own: a journal that named
  // them could have its recovery remove the journal it works from, or the
  // lock it holds.
  if (name.compare(0, std::strlen(kChangeJournalName), kChangeJournalName) == 0) return false;
  for (char c : name)
    if (c == '/' || c == '\0' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

JournalState ReadChangeJournal(const std::string& folder, ChangeJournal* out, std::string* why) {
  *out = ChangeJournal{};
  const std::string path = (fs::path(folder) / kChangeJournalName).string();
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return JournalState::kNone;
  std::string how;
  const int fd = OpenPlainFile(path, O_RDONLY, &how);
  if (fd < 0) {
    const std::string kind = NotPlainFile(path);
    Damaged(why, kind.empty() ? how : kind + " where the journal should be");
    return JournalState::kDamaged;
  }
  if (::fstat(fd, &st) != 0 || static_cast<uintmax_t>(st.st_size) > kMaxJournalBytes) {
    ::close(fd);
    Damaged(why, "larger than a journal can be (" + std::to_string(st.st_size) + " bytes)");
    return JournalState::kDamaged;
  }
  struct stat folderStat{};
  out->strangers =
      st.st_uid != ::geteuid() && (::stat(folder.c_str(), &folderStat) != 0 || st.st_uid != folderStat.st_uid);
  // The lock is held: the journal does not grow while it is read.
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t length = 0;
  int error = 0;
  while (length < text.size()) {
    const ssize_t n = ::read(fd, &text[length], text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    length += static_cast<size_t>(n);
  }
  ::close(fd);
  if (error != 0) {
    Damaged(why, std::strerror(error));
    return JournalState::kDamaged;
  }
  text.resize(length);
  const std::string mark = kMark;
  if (text.size() < mark.size() && mark.compare(0, text.size(), text) == 0) return JournalState::kUnbegun;
  if (text.compare(0, mark.size(), mark) != 0) {
    Damaged(why, "not a change journal");
    return JournalState::kDamaged;
  }
  RecordReader reader(out);
  std::vector<std::string_view> fields;
  size_t start = mark.size();
  // The text after the last line end is a record cut short: ignored.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    // A record is its fields, each followed by a tab, then its check value.
    const std::string_view line = std::string_view(text).substr(start, end - start);
    const size_t lastTab = line.rfind('\t');
    if (lastTab == std::string_view::npos || line.substr(lastTab + 1) != Hex(CheckValue(line.substr(0, lastTab + 1)))) {
      Damaged(why, "a record that does not read back whole");
      return JournalState::kDamaged;
    }
    Split(line.substr(0, lastTab + 1), &fields);  // one field at least: the line has a tab
    if (!reader.Take(fields, why)) return JournalState::kDamaged;
  }
  out->whole = start;
  if (!reader.storyRead()) return JournalState::kUnbegun;
  if (!OnlyFilesUnderItsNames(folder, *out, why)) return JournalState::kDamaged;
  return JournalState::kRead;
}

FolderLock::Taken FolderLock::Take(const std::string& folder, std::string* why) {
  Release();
  const std::string path = (fs::path(folder) / kChangeLockName).string();
  // The holder removes the lock file as it lets go; a lock taken on a file
  // that is no longer under the name is no lock, and is taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string how;
    const int fd = OpenPlainFile(path, O_RDONLY | O_CREAT, &how);
    if (fd < 0) {
      const std::string damage = DamageOf(folder);
      if (why) *why = path + ": " + (damage.empty() ? how : damage);
      return damage.empty() ? Taken::kFailed : Taken::kDamaged;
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
      folder_ = folder;
      return Taken::kYes;
    }
    ::close(fd);
  }
  if (why) *why = path + ": " + std::strerror(EAGAIN);
  return Taken::kFailed;
}

std::string FolderLock::DamageOf(const std::string& folder) {
  const std::string kind = NotPlainFile((fs::path(folder) / kChangeLockName).string());
  return kind.empty() ? kind : kind + " where the lock file should be";
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::string NotPlainFile(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::string();
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  return "something other than a file";
}

bool SyncToDisk(const std::string& path, std::string* why) {
  if (const int refused = AskChangeDiskCall("flush", path)) {
    if (why) *why = path + ": " + std::strerror(refused);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (why) *why = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}
