#include "formats/file_transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>

#include "formats/winpath.h"

void (*gFileTransactionStepDone)() = nullptr;

namespace {

namespace fs = std::filesystem;

// By path: the sums of what a change put under each name.
using Sums = std::map<std::string, std::set<std::string>>;

using Proof = ChangeProof;

// A file an undo left as it found it: its path, and where its earlier
// file stays (empty when none).
struct LeftAlone {
  std::string path, keptAs;
};

constexpr char kAsideSuffix[] = ".old";
// Why a recovery left a file as it found it.
constexpr char kNotShownOurs[] = "left as it is";
// What a damaged journal or lock means to every later change, and what
// opens the folder again.
constexpr char kClosedUntilDeleted[] = "until it is deleted, no file in that folder can be changed";

void StepDone() {
  if (gFileTransactionStepDone) gFileTransactionStepDone();
}

// Each call on the disk, told to the test seam first, which may fail it.
bool Refused(const char* call, const std::string& path, std::error_code& ec) {
  const int error = AskChangeDiskCall(call, path);
  if (error != 0) ec.assign(error, std::generic_category());
  return error != 0;
}

void RenameFile(const std::string& from, const std::string& to, std::error_code& ec) {
  if (!Refused("rename", to, ec)) fs::rename(from, to, ec);
}

void LinkFile(const std::string& from, const std::string& to, std::error_code& ec) {
  if (!Refused("link", to, ec)) fs::create_hard_link(from, to, ec);
}

void RemoveFile(const std::string& path, std::error_code& ec) {
  if (!Refused("remove", path, ec)) fs::remove(path, ec);
}

bool Occupied(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// A name beside `path` that nothing uses yet and this change has not
// chosen for another file, so that no file of the user's is taken for a
// temporary or kept copy.
std::string FreeName(const std::string& path, const char* suffix, const std::set<std::string>& chosen) {
  std::string name = path + suffix;
  for (int n = 1; Occupied(name) || chosen.count(NameOf(name)); ++n) name = path + suffix + std::to_string(n);
  return name;
}

void Fail(std::string* why, const std::string& path, const std::string& reason) {
  if (why) *why = path + ": " + reason;
}

// A temporary, kept copy or new file of the change goes; a folder under
// its name is none of the change's.
void RemoveOurs(const std::string& path, std::vector<std::string>* failed) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status) || fs::is_directory(status)) return;
  RemoveFile(path, ec);
  if (ec) {
    failed->push_back(path + ": " + ec.message());
  } else {
    StepDone();
  }
}

// False, with the reason, for a path that may not be replaced or removed: a
// folder, or a file its owner made read-only.
bool MayReplace(const std::string& path, const fs::file_status& status, std::string* why) {
  if (!fs::exists(status)) return true;
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
    Fail(why, path, fs::is_directory(status) ? std::strerror(EISDIR) : "not a file");
    return false;
  }
  const fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::is_regular_file(status) && (status.permissions() & anyWrite) == fs::perms::none) {
    Fail(why, path, std::strerror(EACCES));
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

// The two names are one entry of the folder's, links not followed:
// removing either loses nothing.
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat x{}, y{};
  return !a.empty() && !b.empty() && ::lstat(a.c_str(), &x) == 0 && ::lstat(b.c_str(), &y) == 0 &&
         x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Whether `sum` is one the change recorded for the file at `path`.
bool Recorded(const Sums& sums, const std::string& path, const std::string& sum) {
  const auto at = sums.find(path);
  return !sum.empty() && at != sums.end() && at->second.count(sum) != 0;
}

// The sum of the file at `path` as the journal records it for the file's
// own name.
std::string SumUnderItsName(const std::string& path) { return FileSum(path, NameOf(path)); }

// Whether the file at `path` is one the change put there: a second name
// of `other`, a file it made itself under a name it chose free, or
// contents whose sum the change recorded for that name.
bool Ours(const std::string& path, const std::string& other, const Proof& proof) {
  return SameEntry(path, other) || proof.made.count(path) != 0 || Recorded(proof.sums, path, SumUnderItsName(path));
}

// A file of the change's, or a second name of `other`, goes; anything else
// under the name is left as it is, and told.
void RemoveIfOurs(const std::string& path, const std::string& other, const Proof& proof,
                  std::vector<std::string>* failed, std::vector<std::string>* left) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status) || fs::is_directory(status)) return;
  if (Ours(path, other, proof)) {
    RemoveOurs(path, failed);
  } else {
    left->push_back(path + ": " + kNotShownOurs);
  }
}

// Brings the file kept aside back under its name, replacing what stands
// there in one step. Two names of one file are left as the one.
bool PutBack(const std::string& aside, const std::string& path, std::string* why) {
  std::error_code ec;
  if (SameFile(aside, path)) {
    RemoveFile(aside, ec);
  } else {
    RenameFile(aside, path, ec);
  }
  if (ec) Fail(why, path, ec.message());
  if (!ec) StepDone();
  return !ec;
}

// A copy made whole on disk before it counts as kept, under a name the
// change chose free: made anew there (never over anything that came to
// stand under it), then given the source's bytes and permissions. A
// failure names the file at fault: the source when it cannot be read, else
// the copy that could not be written, which stays for the undo to clear:
// once made, it is entered in *made.
bool CopyToDisk(const std::string& from, const std::string& to, std::set<std::string>* made, std::string* why) {
  const int source = OpenFdNoWait(from, O_RDONLY);
  struct stat st{};
  if (source < 0 || ::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
    Fail(why, from, source < 0 ? std::strerror(errno) : "cannot be copied");
    if (source >= 0) ::close(source);
    return false;
  }
  const int copy = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (copy < 0) {
    Fail(why, to, std::strerror(errno));
    ::close(source);
    return false;
  }
  made->insert(to);
  int error = AskChangeDiskCall("copy", to);
  char block[65536];
  while (error == 0) {
    const ssize_t n = ::read(source, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(why, from, std::strerror(errno));
      ::close(source);
      ::close(copy);
      return false;
    }
    if (n == 0) break;
    for (ssize_t done = 0; error == 0 && done < n;) {
      const ssize_t w = ::write(copy, block + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) error = w < 0 ? errno : ENOSPC;
      if (w > 0) done += w;
    }
  }
  if (error == 0 && ::fchmod(copy, st.st_mode & 0777) != 0) error = errno;
  ::close(source);
  if (::close(copy) != 0 && error == 0) error = errno;
  if (error != 0) {
    Fail(why, to, std::strerror(error));
    return false;
  }
  return SyncToDisk(to, why);
}

// The step as its journal records it, by names alone; false, with the
// reason, when one is a name a journal may not hold (a kept copy or
// temporary of a name near the longest a file can have would not read
// back): no step is recorded that a recovery could not read.
bool NamedStep(const JournalStep& step, JournalStep* named, std::string* why) {
  *named = {step.kind, NameOf(step.target), NameOf(step.aside), NameOf(step.temp), false};
  for (const std::string* name : {&named->target, &named->aside, &named->temp})
    if (!name->empty() && !PlainJournalName(*name)) {
      Fail(why, step.target, "a name that cannot be recorded");
      return false;
    }
  return true;
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Puts the file kept as `aside` back under `target` and keeps the copy
// too, so that doing it again after a stop gives the same result: a second
// name for it is made under the step's own temporary name and renamed over
// the target in one step. Where no second name can be made the copy itself
// is renamed.
bool PutBackKeeping(const std::string& aside, const std::string& target, const std::string& temp, const Proof& proof,
                    std::string* why) {
  if (SameFile(aside, target)) return true;
  // The step's own temporary (or a second name left by a stopped put back)
  // makes way; any other file under its name stays.
  std::vector<std::string> failed, left;
  RemoveIfOurs(temp, aside, proof, &failed, &left);
  std::error_code ec;
  if (!failed.empty() || temp.empty() || Occupied(temp) || (LinkFile(aside, temp, ec), ec))
    return PutBack(aside, target, why);
  RenameFile(temp, target, ec);
  if (ec) {
    Fail(why, target, ec.message());
    return false;
  }
  StepDone();
  return true;
}

// Undoes the steps taken in `folder`, the last first: every file back
// under its name as it was, every new file gone; the kept copies stay
// until every file stands, so that a stop in the middle only means doing
// it again. Then the folder's names are flushed to the disk, `putBack`
// marks that done and the copies and temporaries go: a mark on the disk
// before the names it speaks of would let a power cut keep the mark and
// the clearing of the copies, but not the files put back. Only what the
// change can show is its own (by `proof`) is removed or put back over;
// every other file is left as it is, its kept copy with it, and named in
// *left. `putBack` is given the files left so that its mark records them:
// an undo done again after the mark (`alreadyPutBack`, what the mark
// recorded) takes no step but the clearing, and keeps what they keep.
void Undo(const std::string& folder, const std::vector<JournalStep>& steps, const Proof& proof,
          const std::vector<LeftAlone>* alreadyPutBack,
          const std::function<bool(const std::vector<LeftAlone>&)>& putBack, std::vector<std::string>* failed,
          std::vector<std::string>* left) {
  // The files found as they stay, each told once; after the put-back mark
  // they are what the undo that wrote it decided, never decided again.
  std::vector<LeftAlone> leftAlone = alreadyPutBack ? *alreadyPutBack : std::vector<LeftAlone>();
  auto leave = [&leftAlone](const std::string& path, const std::string& keptAs = std::string()) {
    leftAlone.push_back({path, keptAs});
  };
  for (auto s = steps.rbegin(); s != steps.rend() && !alreadyPutBack; ++s) {
    std::string why;
    if (s->kind == JournalStep::kGo) {
      if (!Occupied(s->aside)) continue;  // not yet set aside
      if (Occupied(s->target)) {
        if (!SameFile(s->aside, s->target))
          failed->push_back(s->target + ": another file stands under its name (kept as " + s->aside + ")");
        continue;
      }
      std::error_code ec;
      LinkFile(s->aside, s->target, ec);
      if (!ec) {
        StepDone();
      } else if (!PutBack(s->aside, s->target, &why)) {
        failed->push_back(why + " (kept as " + s->aside + ")");
      }
      continue;
    }
    if (s->aside.empty()) {
      // A new file where there was none.
      std::vector<std::string> notOurs;
      RemoveIfOurs(s->target, std::string(), proof, failed, &notOurs);
      if (!notOurs.empty()) leave(s->target);
      continue;
    }
    if (!Occupied(s->aside)) {
      if (s->kept) failed->push_back(s->target + ": " + std::strerror(ENOENT) + " (kept as " + s->aside + ")");
      continue;  // a copy never begun
    }
    // A copy not yet whole stands beside the file, which was not touched;
    // a file renamed aside (a link) has left its name free.
    if (!s->kept && Occupied(s->target)) continue;
    if (!SameFile(s->aside, s->target)) {
      // Put back only the copy the change kept, and only over the file it
      // wrote there or one as the copy is.
      const std::string keptSum = SumUnderItsName(s->aside);
      if (!Recorded(proof.sums, s->aside, keptSum)) {
        leave(s->aside);
        continue;
      }
      if (Occupied(s->target) && FileSum(s->target, NameOf(s->aside)) != keptSum &&
          !Recorded(proof.sums, s->target, SumUnderItsName(s->target))) {
        leave(s->target, s->aside);
        continue;
      }
    }
    if (!PutBackKeeping(s->aside, s->target, s->temp, proof, &why)) failed->push_back(why + " (kept as " + s->aside + ")");
  }
  std::set<std::string> staying;
  for (const LeftAlone& l : leftAlone) {
    left->push_back(l.path + ": " + kNotShownOurs +
                    (l.keptAs.empty() ? std::string() : " (its earlier file is kept as " + NameOf(l.keptAs) + ")"));
    staying.insert(l.keptAs.empty() ? l.path : l.keptAs);
  }
  if (!failed->empty()) return;
  std::string why;
  if (!alreadyPutBack && !steps.empty() && !SyncToDisk(folder, &why)) {
    failed->push_back(why);
    return;
  }
  // What stays as it was found is recorded with the mark: a stop after it
  // must not take the earlier file kept beside it for a copy to clear.
  if (!alreadyPutBack && !putBack(leftAlone)) {
    failed->push_back("the record of the change could not be written");
    return;
  }
  for (const JournalStep& s : steps)
    for (const std::string* path : {&s.temp, &s.aside})
      if (!path->empty() && !staying.count(*path))
        RemoveIfOurs(*path, *path == s.temp ? s.aside : s.target, proof, failed, left);
}

// The records of what an undo left as it found it, by the names in the
// folder.
std::string LeftRecords(const std::vector<LeftAlone>& leftAlone) {
  std::string records;
  for (const LeftAlone& l : leftAlone)
    records += JournalLeftRecord(NameOf(l.path), l.keptAs.empty() ? std::string() : NameOf(l.keptAs));
  return records;
}

// Clears what a committed change kept aside and staged: only what it can
// show is its own. Once committed, every temporary it made has become one
// of its files and every kept copy stands whole, as its sum shows: a made
// mark vouches for nothing more, and a file under such a name since is
// another program's (a save of that file in progress).
void Finish(const std::vector<JournalStep>& steps, const Proof& proof, std::vector<std::string>* failed,
            std::vector<std::string>* left) {
  const Proof bySums{proof.sums, {}};
  for (const JournalStep& s : steps)
    for (const std::string* path : {&s.temp, &s.aside})
      if (!path->empty()) RemoveIfOurs(*path, *path == s.temp ? s.aside : std::string(), bySums, failed, left);
}

bool RemoveJournal(const std::string& folder, std::vector<std::string>* failed) {
  const std::string journal = (fs::path(folder) / kChangeJournalName).string();
  std::error_code ec;
  RemoveFile(journal, ec);
  if (ec) {
    failed->push_back(journal + ": " + ec.message());
    return false;
  }
  SyncToDisk(folder, nullptr);
  StepDone();
  return true;
}

// The length of UTF-8 sequence at `at` and the character it stands for; 0
// where the bytes there are no whole sequence.
size_t Utf8At(const std::string& text, size_t at, char32_t* character) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  *character = c;
  return length;
}

// Characters that steer a terminal or a box rather than show: the C0 and C1
// controls and the marks that turn the direction of the text after them.
bool Steers(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A text as the user reads it, in a box or on a terminal: every character
// that steers rather than shows (as UTF-8, or a lone byte of another
// encoding that would be one) shown as '?', and cut, at a character's
// start, to `longest` bytes, whatever a stranger's journal held.
std::string ReadableText(const std::string& text, size_t longest) {
  std::string out;
  const std::string_view kept = std::string_view(text).substr(0, longest + 1);
  for (size_t at = 0; at < kept.size();) {
    char32_t c = 0;
    const size_t length = Utf8At(text, at, &c);
    if (length == 0) {
      // Not UTF-8 here: a byte of another encoding, which shows unless it
      // is a C1 control there.
      const unsigned char byte = static_cast<unsigned char>(text[at]);
      out += byte >= 0x80 && byte <= 0x9F ? '?' : static_cast<char>(byte);
      ++at;
      continue;
    }
    if (Steers(c)) {
      out += '?';
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  if (out.size() <= longest) return out;
  size_t cut = longest - 3;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  return out.substr(0, cut) + "...";
}

// A line as the user reads it, cut to a length that reads at a glance.
std::string ReadableLine(const std::string& line) { return ReadableText(line, kLongestToldLine); }

// The end of `text` in at most `room` bytes, its start given way to "...":
// of a path, the end names the file and its folder.
std::string KeepEnd(const std::string& text, size_t room) {
  if (text.size() <= room) return text;
  if (room <= 3) return std::string("...").substr(0, room);
  size_t from = text.size() - (room - 3);
  while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
  return "..." + text.substr(from);
}

// A told line of the words before a path, the path and the words after
// it (what is wrong), cut to a length that reads at a glance in the path
// alone: its start gives way, and what is wrong is read whole. Only words
// after it too long for a line beside even a short path (a name a
// stranger's record holds) are cut at their end instead, the path then
// read whole as far as it can be. A story told ahead of the words before
// the path (what the change was) gives way too, at its end and marked,
// where they would not leave the path its room; the words that lead to
// the path are read whole.
std::string LineWithPath(const std::string& before, const std::string& path, const std::string& after,
                         const std::string& story = std::string()) {
  constexpr size_t kShortestPath = 40, kShortestAfter = 60;
  constexpr size_t kLongestWords = kLongestToldLine - kShortestPath - kShortestAfter;
  constexpr size_t kWhole = 1u << 16;  // readable whole, however long: cut below
  const std::string lead = ReadableText(before, kWhole), where = ReadableText(path, kWhole);
  std::string head = ReadableText(story, kWhole) + lead, tail = ReadableText(after, kWhole);
  if (head.size() + where.size() + tail.size() <= kLongestToldLine) return head + where + tail;
  if (!story.empty() && head.size() > kLongestWords && lead.size() + 3 < kLongestWords)
    head = ReadableText(story, kLongestWords - lead.size()) + lead;
  const size_t words = std::min(head.size(), kLongestWords);
  const size_t room = kLongestToldLine - words;  // for the path and the words after it
  if (tail.size() + kShortestPath <= room)
    return ReadableLine(head.substr(0, words) + KeepEnd(where, room - tail.size()) + tail);
  const size_t pathRoom = std::min(where.size(), room - kShortestAfter);
  tail = ReadableText(tail, room - pathRoom);
  return ReadableLine(head.substr(0, words) + KeepEnd(where, pathRoom) + tail);
}

// A told line of a file's path and what became of it ("<path>: <reason>",
// the reason maybe naming a kept copy's path in brackets), cut in the path.
std::string FileLine(const std::string& indent, const std::string& entry) {
  const std::string head = entry.substr(0, entry.find(" (kept as "));
  const size_t slash = head.rfind('/');
  const size_t end = entry.find(": ", slash == std::string::npos ? 0 : slash);
  if (end == std::string::npos) return ReadableLine(indent + entry);
  return LineWithPath(indent, entry.substr(0, end), entry.substr(end));
}

// The user's line for a change, undone or finished. A committed change
// was made whole, whether its program was stopped after the commit or
// told the user it was done and then could not clear what it had kept:
// the line says nothing of a stop.
// However long the journal's story, the line is cut in its parts, so that
// what happened is always read whole.
std::string StoryLine(const ChangeJournal& story, bool finished, bool whole, bool someLeft) {
  constexpr size_t kWhat = 90, kOutcome = 70;
  const std::string what = ReadableText(story.what, kWhat);
  if (whole && someLeft)
    return what + (finished ? " had taken its last step" : " was stopped") +
           "; what it can show is its own is put right, and the rest left as it is.";
  if (finished)
    return what + (whole ? " had taken its last step; " + ReadableText(story.finished, kOutcome) + "."
                         : " had taken its last step, but what it kept aside could not all be cleared.");
  return what + (whole ? " was stopped; " + ReadableText(story.undone, kOutcome) + "."
                       : " was stopped and could not be wholly undone.");
}

}  // namespace

namespace {

// The transactions alive in this program, which a saver tells of its
// writes. One thread: no lock.
std::vector<FileTransaction*>& LiveTransactions() {
  static std::vector<FileTransaction*> live;
  return live;
}

// Two paths name one place in one folder, whether or not a file is there.
bool SamePlace(const std::string& a, const std::string& b) {
  return NameOf(a) == NameOf(b) && SameFile(FolderOf(a), FolderOf(b));
}

}  // namespace

FileTransaction::FileTransaction(ChangeStory story) : story_(std::move(story)) { LiveTransactions().push_back(this); }

FileTransaction::FileTransaction(ChangeStory story, const FolderLock& held)
    : story_(std::move(story)), held_lock_(&held) {
  LiveTransactions().push_back(this);
}

FileTransaction::~FileTransaction() {
  if (!held_.empty() || begun_) RollBack();
  auto& live = LiveTransactions();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool NoteClaimedFileWrite(const std::string& path, const void* data, size_t size, std::string* why) {
  for (FileTransaction* t : LiveTransactions())
    if (!t->NoteWrite(path, data, size, why)) return false;
  return true;
}

bool FileTransaction::NoteWrite(const std::string& path, const void* data, size_t size, std::string* why) {
  for (const JournalStep& h : held_) {
    if (h.kind != JournalStep::kClaim || !SamePlace(h.target, path)) continue;
    const std::string tempSum = BytesSum(NameOf(h.temp), data, size);
    const std::string sum = BytesSum(NameOf(h.target), data, size);
    if (sum.empty() || tempSum.empty()) {
      Fail(why, path, "cannot be summed");
      return false;
    }
    if (!Record(JournalSumRecord(NameOf(h.temp), tempSum) + JournalSumRecord(NameOf(h.target), sum), why))
      return false;
    proof_.sums[h.temp].insert(tempSum);
    proof_.sums[h.target].insert(sum);
    return true;
  }
  return true;
}

void FileTransaction::LetGo() {
  lock_.Release();
  begun_ = false;
}

void FileTransaction::Copy(const std::string& from, const std::string& to) {
  steps_.push_back({from, to, true});
}

void FileTransaction::Move(const std::string& from, const std::string& to) {
  steps_.push_back({from, to, false});
}

void FileTransaction::Remove(const std::string& path) { steps_.push_back({path, std::string(), false}); }

bool FileTransaction::IsClaimed(const std::string& path) const {
  for (const JournalStep& h : held_)
    if (h.kind == JournalStep::kClaim && h.target == path) return true;
  return false;
}

bool FileTransaction::Begin(const std::string& path, std::string* why) {
  if (begun_) return InFolder(path, why);
  folder_ = FolderOf(path);
  if (held_lock_) {
    if (!held_lock_->held() || !SameFile(held_lock_->folder(), folder_)) {
      Fail(why, path, "not in the folder whose lock is held");
      return false;
    }
  } else {
    switch (lock_.Take(folder_, why)) {
      case FolderLock::Taken::kYes:
        break;
      case FolderLock::Taken::kBusy:
        Fail(why, folder_, "another program is changing the files here");
        return false;
      case FolderLock::Taken::kFailed:
        return false;
      case FolderLock::Taken::kDamaged:
        if (why) *why += std::string("; ") + kClosedUntilDeleted;
        return false;
    }
  }
  begun_ = true;
  // A change stopped here earlier is put right first, by a recovery that
  // can tell the user; nothing is changed over it.
  const std::string journal = (fs::path(folder_) / kChangeJournalName).string();
  ChangeJournal earlier;
  std::string how;
  switch (ReadChangeJournal(folder_, &earlier, &how)) {
    case JournalState::kNone:
      break;
    case JournalState::kDamaged:
      LetGo();
      Fail(why, journal,
           "the record of an earlier stopped change is damaged (" + ReadableLine(how) +
               "); check the files it names, then delete it: " + kClosedUntilDeleted);
      return false;
    default:
      LetGo();
      Fail(why, journal, "an earlier change of these files was stopped and is not yet undone or finished");
      return false;
  }
  ChangeJournal story;
  story.what = story_.what;
  story.undone = story_.undone;
  story.finished = story_.finished;
  if (story.what.empty()) story.what = "A change of the files in " + folder_;
  if (story.undone.empty()) story.undone = "its files are as they were";
  if (story.finished.empty()) story.finished = "it is complete";
  const int refused = AskChangeDiskCall("create", journal);
  journal_ = refused ? -1 : ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  journalLength_ = 0;
  journalSteps_ = 0;
  if (journal_ < 0) {
    Fail(why, journal, std::strerror(refused ? refused : errno));
    LetGo();
    return false;
  }
  if (!Record(JournalOpening(story), why) || !SyncToDisk(folder_, why)) {
    End(false);
    return false;
  }
  return true;
}

bool FileTransaction::InFolder(const std::string& path, std::string* why) const {
  if (SameFile(FolderOf(path), folder_)) return true;
  Fail(why, path, "not in the folder of the change (" + folder_ + ")");
  return false;
}

bool FileTransaction::Record(const std::string& records, std::string* why, size_t steps, size_t room) {
  const std::string journal = (fs::path(folder_) / kChangeJournalName).string();
  if (journalSteps_ + steps > kMaxJournalSteps || journalLength_ + records.size() + room > kMaxJournalBytes) {
    Fail(why, folder_, "too many files for one change");
    return false;
  }
  if (!AppendToJournal(journal_, journal, journalLength_, records, why)) return false;
  journalLength_ += records.size();
  journalSteps_ += steps;
  StepDone();
  return true;
}

bool FileTransaction::DropUnwrittenRecords(std::string* why) {
  return journal_ < 0 ||
         AppendToJournal(journal_, (fs::path(folder_) / kChangeJournalName).string(), journalLength_, std::string(), why);
}

void FileTransaction::End(bool keepJournal) {
  if (journal_ >= 0) {
    ::close(journal_);
    journal_ = -1;
    std::vector<std::string> ignored;
    if (!keepJournal) RemoveJournal(folder_, &ignored);
  }
  LetGo();
  held_.clear();
  heldNames_.clear();
  steps_.clear();
  proof_ = {};
}

bool FileTransaction::Claim(const std::string& path, std::string* why) {
  if (IsClaimed(path)) return true;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!MayReplace(path, status, why)) return false;
  // The saver writes its temporary beside the file: a file of that name
  // is none of this change's, and is not overwritten.
  const std::string saverTemp = path + ".tmp";
  if (Occupied(saverTemp)) {
    Fail(why, saverTemp, std::strerror(EEXIST));
    return false;
  }
  if (!Begin(path, why)) return false;
  const bool there = fs::exists(status);
  JournalStep claim{JournalStep::kClaim, path, there ? FreeName(path, kAsideSuffix, heldNames_) : std::string(),
                    saverTemp, false};
  JournalStep named;
  if (!NamedStep(claim, &named, why)) return false;
  // The sum of the copy to keep, and that the change makes the saver's
  // temporary and the copy itself, before either is there (a link is set
  // aside, not made); room for its kept mark and the sums of what the
  // saver writes.
  const bool copied = there && !fs::is_symlink(status);
  std::string records = JournalStepRecord(named) + JournalMadeRecord(named.temp);
  std::string keptSum;
  if (there) {
    keptSum = FileSum(path, named.aside);
    if (keptSum.empty()) {
      Fail(why, path, "cannot be read");
      return false;
    }
    records += JournalSumRecord(named.aside, keptSum);
    if (copied) records += JournalMadeRecord(named.aside);
  }
  const std::string anySum(16, '0');  // every sum is as long
  const size_t room = JournalKeptRecord(named.target).size() + JournalSumRecord(named.temp, anySum).size() +
                      JournalSumRecord(named.target, anySum).size() + JournalEndingRoom();
  if (!Record(records, why, 1, room)) return false;
  if (there) proof_.sums[claim.aside].insert(keptSum);
  // The saver makes its temporary, and writes over whatever came to stand
  // there since.
  proof_.made.insert(claim.temp);
  held_.push_back(claim);
  for (const std::string* name : {&claim.target, &claim.aside, &claim.temp}) heldNames_.insert(NameOf(*name));
  if (!there) return true;
  // A link itself is set aside whole: a saver writes through a link, into
  // the file it points to, which no copy of the link would keep. Anything
  // else is copied, as a caller's saver might write into the file in place.
  bool kept = true;
  if (!copied) {
    RenameFile(path, claim.aside, ec);
    if (ec) Fail(why, path, ec.message());
    kept = !ec;
  } else {
    kept = CopyToDisk(path, claim.aside, &proof_.made, why);
  }
  if (kept) StepDone();
  if (!kept || !SyncToDisk(folder_, why) || !Record(JournalKeptRecord(NameOf(path)), why)) {
    // This name is not claimed: only its own step is undone, once a kept
    // mark that failed is out of the journal; else a stop after the undo
    // leaves a journal naming a kept copy the undo cleared. Where that
    // fails, the step stays for the roll-back, which leaves it to the next
    // start as the journal has it.
    if (!DropUnwrittenRecords(nullptr)) return false;
    std::vector<std::string> failed, left;
    Undo(folder_, {held_.back()}, proof_, nullptr, [](const std::vector<LeftAlone>&) { return true; }, &failed, &left);
    held_.pop_back();
    return false;
  }
  held_.back().kept = true;
  return true;
}

bool FileTransaction::Abandon() {
  notRestored_ = RollBack();
  return false;
}

bool FileTransaction::Commit(std::string* why) {
  if (why) why->clear();
  notRestored_.clear();
  if (steps_.empty() && held_.empty()) return true;
  std::vector<std::string> destinations;
  for (const Step& s : steps_)
    if (!s.to.empty()) destinations.push_back(s.to);
  // A file that goes but is also a destination takes its new contents.
  std::vector<std::string> going;
  for (const Step& s : steps_)
    if (!s.keepSource && std::find(destinations.begin(), destinations.end(), s.from) == destinations.end() &&
        std::find(going.begin(), going.end(), s.from) == going.end())
      going.push_back(s.from);
  const std::string first = !destinations.empty() ? destinations.front() : !going.empty() ? going.front() : held_.front().target;
  if (!Begin(first, why)) return Abandon();
  // Nothing changes before it is known that every file may be replaced or
  // removed, and every name recorded.
  for (const std::vector<std::string>* paths : {&destinations, &going})
    for (const std::string& path : *paths) {
      std::error_code ec;
      if (!InFolder(path, why) || (!IsClaimed(path) && !MayReplace(path, fs::symlink_status(path, ec), why)))
        return Abandon();
      if (!PlainJournalName(NameOf(path))) {
        Fail(why, path, "a name that cannot be recorded");
        return Abandon();
      }
    }
  // Every name the change will use, recorded before the first of them.
  std::set<std::string> chosen = heldNames_;
  for (const std::string& to : destinations) chosen.insert(NameOf(to));
  for (const std::string& from : going) chosen.insert(NameOf(from));
  const size_t planned = held_.size();
  std::vector<std::string> sources;
  for (const Step& s : steps_) {
    if (s.to.empty()) continue;
    JournalStep place{JournalStep::kPlace, s.to, std::string(), FreeName(s.to, ".tmp", chosen), false};
    chosen.insert(NameOf(place.temp));
    if (!IsClaimed(s.to) && Occupied(s.to)) {
      place.aside = FreeName(s.to, kAsideSuffix, chosen);
      chosen.insert(NameOf(place.aside));
    }
    held_.push_back(place);
    sources.push_back(s.from);
  }
  for (const std::string& from : going) {
    if (!Occupied(from)) continue;
    held_.push_back({JournalStep::kGo, from, FreeName(from, kAsideSuffix, chosen), std::string(), false});
    chosen.insert(NameOf(held_.back().aside));
  }
  // With each step the sums of what it will put under each name, taken
  // before the first step; room for the kept marks that follow them.
  std::string records, keptMarks;
  for (size_t i = planned, k = 0; i < held_.size(); ++i) {
    const JournalStep& h = held_[i];
    JournalStep named;
    if (!NamedStep(h, &named, why)) return Abandon();
    records += JournalStepRecord(named);
    if (h.kind == JournalStep::kPlace) {
      std::error_code ec;
      const fs::path source = fs::canonical(sources[k++], ec);
      const std::string tempSum = ec ? std::string() : FileSum(source.string(), named.temp);
      const std::string sum = ec ? std::string() : FileSum(source.string(), named.target);
      if (sum.empty() || tempSum.empty()) {
        Fail(why, sources[k - 1], "cannot be read");
        return Abandon();
      }
      records += JournalMadeRecord(named.temp) + JournalSumRecord(named.temp, tempSum) +
                 JournalSumRecord(named.target, sum);
      proof_.sums[h.temp].insert(tempSum);
      proof_.sums[h.target].insert(sum);
    }
    if (!h.aside.empty()) {
      const std::string sum = FileSum(h.target, named.aside);
      if (sum.empty()) {
        Fail(why, h.target, "cannot be read");
        return Abandon();
      }
      records += JournalSumRecord(named.aside, sum);
      proof_.sums[h.aside].insert(sum);
      if (h.kind == JournalStep::kPlace) {
        // Kept as a second name of the file, or else as a copy the change
        // makes itself.
        records += JournalMadeRecord(named.aside);
        keptMarks += JournalKeptRecord(named.target);
      }
    }
  }
  if (!Record(records, why, held_.size() - planned, keptMarks.size() + JournalEndingRoom())) return Abandon();
  // First every new file under a temporary name: nothing the user has is
  // touched while a copy can still fail.
  for (size_t i = planned, k = 0; i < held_.size() && held_[i].kind == JournalStep::kPlace; ++i, ++k) {
    if (!CopyToDisk(sources[k], held_[i].temp, &proof_.made, why)) return Abandon();
    StepDone();
  }
  // A second name for each file replaced: it costs nothing and stands at
  // once; a copy where no second name can be made.
  for (size_t i = planned; i < held_.size(); ++i) {
    JournalStep& h = held_[i];
    if (h.kind != JournalStep::kPlace || h.aside.empty()) continue;
    std::error_code ec;
    LinkFile(h.target, h.aside, ec);
    if (ec && !CopyToDisk(h.target, h.aside, &proof_.made, why)) return Abandon();
    StepDone();
  }
  if (!keptMarks.empty() && (!SyncToDisk(folder_, why) || !Record(keptMarks, why))) return Abandon();
  for (size_t i = planned; i < held_.size(); ++i)
    if (held_[i].kind == JournalStep::kPlace && !held_[i].aside.empty()) held_[i].kept = true;
  for (size_t i = planned; i < held_.size(); ++i) {
    const JournalStep& h = held_[i];
    if (h.kind != JournalStep::kPlace) continue;
    std::error_code ec;
    RenameFile(h.temp, h.target, ec);
    if (ec) {
      Fail(why, h.target, ec.message());
      return Abandon();
    }
    StepDone();
  }
  // Only what goes is ever away from its name, and only until the end.
  for (size_t i = planned; i < held_.size(); ++i) {
    const JournalStep& h = held_[i];
    if (h.kind != JournalStep::kGo) continue;
    std::error_code ec;
    RenameFile(h.target, h.aside, ec);
    if (ec) {
      Fail(why, h.target, ec.message());
      return Abandon();
    }
    StepDone();
  }
  // What the caller wrote, and the folder's names, are on the disk before
  // the change counts as made.
  for (const JournalStep& h : held_)
    if (h.kind == JournalStep::kClaim && Occupied(h.target) && !SyncToDisk(h.target, why)) return Abandon();
  if (!SyncToDisk(folder_, why) || !Record(JournalCommitRecord(), why, 0, JournalPutBackRecord().size()))
    return Abandon();
  // Everything stands: what was kept aside is no longer wanted.
  std::vector<std::string> failed, left;
  Finish(held_, proof_, &failed, &left);
  End(!failed.empty());
  return true;
}

std::vector<std::string> FileTransaction::RollBack() {
  std::vector<std::string> notRestored;
  // A commit mark whose flush failed goes first, so that the next start
  // never finishes a change the user is told was not made. Where even
  // that fails, nothing is undone: the next start acts on what the journal
  // holds.
  std::string why;
  if (!DropUnwrittenRecords(&why)) {
    notRestored.push_back(why);
  } else {
    // Under a claimed name only what the caller's saver told of is the
    // change's: another program saves there without the folder's lock.
    std::vector<std::string> left;
    Undo(folder_, held_, proof_, nullptr,
         [this](const std::vector<LeftAlone>& leftAlone) {
           return journal_ < 0 || Record(LeftRecords(leftAlone) + JournalPutBackRecord(), nullptr, 0, 0);
         },
         &notRestored, &left);
    // What could not be put back is tried again from the journal; a file
    // someone else wrote meanwhile is left, and named.
    End(!notRestored.empty());
    notRestored.insert(notRestored.end(), left.begin(), left.end());
    return notRestored;
  }
  End(true);
  return notRestored;
}

LeftBehind RecoverInterruptedChange(const std::string& folder) {
  LeftBehind found;
  const std::string journal = (fs::path(folder) / kChangeJournalName).string();
  // A folder no change has worked in is not touched at all.
  if (!Occupied(journal) && !Occupied((fs::path(folder) / kChangeLockName).string())) return found;
  FolderLock lock;
  std::string why;
  switch (lock.Take(folder, &why)) {
    case FolderLock::Taken::kYes:
      break;
    case FolderLock::Taken::kBusy:
      found.busy.push_back(folder);
      return found;
    case FolderLock::Taken::kFailed:
      if (Occupied(journal)) found.failed.push_back(why);
      return found;
    case FolderLock::Taken::kDamaged:
      found.damaged.push_back(
          {(fs::path(folder) / kChangeLockName).string(), FolderLock::DamageOf(folder), true, {}, {}, {}});
      return found;
  }
  ChangeJournal record;
  switch (ReadChangeJournal(folder, &record, &why)) {
    case JournalState::kNone:
      return found;
    case JournalState::kUnbegun:
      RemoveJournal(folder, &found.failed);
      return found;
    case JournalState::kDamaged: {
      // Nothing it says is acted on; what of it reads back whole tells the
      // user which files to look at.
      DamagedRecord damaged{journal, why, false, record.what, {}, {}};
      std::set<std::string> named;
      for (const JournalStep& s : record.steps) {
        if (named.insert(s.target).second) damaged.files.push_back(s.target);
        if (!s.aside.empty() && named.insert(s.aside).second && Occupied((fs::path(folder) / s.aside).string()))
          damaged.kept.push_back(s.aside);
      }
      found.damaged.push_back(std::move(damaged));
      return found;
    }
    case JournalState::kRead:
      break;
  }
  std::vector<JournalStep> steps = record.steps;
  for (JournalStep& s : steps)
    for (std::string* name : {&s.target, &s.aside, &s.temp})
      if (!name->empty()) *name = (fs::path(folder) / *name).string();
  auto inFolder = [&folder](const std::string& name) {
    return name.empty() ? name : (fs::path(folder) / name).string();
  };
  // A stranger's journal shows no file is its change's, whatever it copied
  // from the user's. A made mark vouches for its name only when the
  // user's key made it.
  Proof proof;
  if (!record.strangers) {
    for (const auto& [name, sum] : record.sums) proof.sums[inFolder(name)] = sum;
    for (const auto& [name, marks] : record.made)
      if (marks.count(MadeSum(name))) proof.made.insert(inFolder(name));
  }
  // What the undo that wrote the put-back mark left as it found it, each
  // once (an undo stopped before its mark and done again records them
  // again).
  std::vector<LeftAlone> leftAlone;
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& [name, keptAs] : record.left)
    if (seen.insert({name, keptAs}).second) leftAlone.push_back({inFolder(name), inFolder(keptAs)});
  std::vector<std::string> failed, left;
  if (record.committed) {
    Finish(steps, proof, &failed, &left);
  } else {
    // The mark that every file stands as it was is added to the journal.
    // Where it would pass the journal's bounds (a journal no change of
    // ours wrote), the journal goes instead: every file stands, and a stop
    // now leaves only kept copies beside them.
    Undo(folder, steps, proof, record.putBack ? &leftAlone : nullptr,
         [&folder, &record, &failed](const std::vector<LeftAlone>& decided) {
           const std::string records = LeftRecords(decided) + JournalPutBackRecord();
           if (record.whole + records.size() > kMaxJournalBytes) return RemoveJournal(folder, &failed);
           const std::string path = (fs::path(folder) / kChangeJournalName).string();
           const int fd = OpenFdNoWait(path, O_WRONLY | O_NOFOLLOW);
           const bool written = fd >= 0 && AppendToJournal(fd, path, record.whole, records, nullptr);
           if (fd >= 0) ::close(fd);
           if (written) StepDone();
           return written;
         },
         &failed, &left);
  }
  SyncToDisk(folder, nullptr);
  if (failed.empty()) RemoveJournal(folder, &failed);
  found.changes.push_back(StoryLine(record, record.committed, failed.empty(), !left.empty()));
  found.failed = failed;
  found.left = left;
  // Why nothing could be shown its own, when the key is at fault.
  if (!left.empty()) {
    found.keyProblem = ChangeSumKeyProblem();
    if (!found.keyProblem.empty()) found.keyFile = ChangeSumKeyPath();
  }
  return found;
}

LeftBehind RecoverGameFolderChanges(const std::string& gameFolder) {
  LeftBehind all;
  for (const char* name : {"campaigns", "scenarios", "saved games"}) {
    std::error_code ec;
    const fs::path folder = fs::absolute(ResolvePath(JoinWinPath(gameFolder, name)), ec).lexically_normal();
    if (ec || !fs::is_directory(folder, ec)) continue;
    const LeftBehind found = RecoverInterruptedChange(folder.string());
    all.changes.insert(all.changes.end(), found.changes.begin(), found.changes.end());
    all.failed.insert(all.failed.end(), found.failed.begin(), found.failed.end());
    all.busy.insert(all.busy.end(), found.busy.begin(), found.busy.end());
    all.damaged.insert(all.damaged.end(), found.damaged.begin(), found.damaged.end());
    all.left.insert(all.left.end(), found.left.begin(), found.left.end());
    if (all.keyProblem.empty()) {
      all.keyProblem = found.keyProblem;
      all.keyFile = found.keyFile;
    }
  }
  return all;
}

namespace {

// "a, b, c and 4 more": as many names as fit on a line.
std::string NameList(const std::vector<std::string>& names) {
  constexpr size_t kRoom = 120;
  std::string text;
  size_t shown = 0;
  for (; shown < names.size(); ++shown) {
    if (shown > 0 && text.size() + names[shown].size() > kRoom) break;
    text += (shown ? ", " : "") + names[shown];
  }
  if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
  return text;
}

}  // namespace

std::string DescribeLeftBehind(const LeftBehind& found) {
  // A few lines whatever was found: the list of files is cut short.
  constexpr size_t kFilesShown = 8;
  std::string text;
  // A line already made readable and cut.
  auto told = [&text](const std::string& s) { text += (text.empty() ? "" : "\n") + s; };
  auto line = [&told](const std::string& s) { told(ReadableLine(s)); };
  for (const std::string& change : found.changes) line(change);
  if (!found.failed.empty()) {
    line("These files could not be put right; it is tried again at the next start:");
    for (size_t i = 0; i < found.failed.size() && i < kFilesShown; ++i) told(FileLine("  ", found.failed[i]));
    if (found.failed.size() > kFilesShown) line("  and " + std::to_string(found.failed.size() - kFilesShown) + " more");
    // The record of the change stays, and closes its folder, while one of
    // them does: a copy the user removed never comes back.
    line(std::string("If what stops them cannot be put right, check those files, then delete ") + kChangeJournalName +
         " from their folder; " + kClosedUntilDeleted + ".");
  }
  if (!found.left.empty()) {
    line("These files were left as they are: the record of the change cannot show they are its own.");
    for (size_t i = 0; i < found.left.size() && i < kFilesShown; ++i) told(FileLine("  ", found.left[i]));
    if (found.left.size() > kFilesShown) line("  and " + std::to_string(found.left.size() - kFilesShown) + " more");
  }
  if (!found.keyProblem.empty()) {
    told(found.keyFile.empty() ? ReadableLine("No key of file changes can be kept: " + found.keyProblem + ".")
                               : LineWithPath("The key of file changes, ", found.keyFile,
                                              ", cannot be used: " + found.keyProblem + "."));
    line("  What a change wrote is left as it is until the key is a file of 32 bytes that only you may read and "
         "write.");
  }
  for (const DamagedRecord& d : found.damaged) {
    const std::string folder = fs::path(d.file).parent_path().string();
    if (d.lock) {
      told(LineWithPath("The lock of file changes in ", folder, " is damaged: " + d.how + "."));
      line(std::string("  Nothing was done there. Delete ") + kChangeLockName + " from that folder; " +
           kClosedUntilDeleted + ".");
      continue;
    }
    told(d.what.empty() ? LineWithPath("The record of a change stopped in ", folder, " is damaged: " + d.how + ".")
                        : LineWithPath(" was stopped, and its record in ", folder, " is damaged: " + d.how + ".",
                                       ReadableText(d.what, 90)));
    line("  Nothing was done from it and no file was touched.");
    if (!d.files.empty()) line("  The files it names: " + NameList(d.files) + ".");
    if (!d.kept.empty()) line("  The copies it kept of them, as they were: " + NameList(d.kept) + ".");
    line(std::string("  Check ") + (d.files.empty() ? "the files of that folder" : "those files") + ", then delete " +
         kChangeJournalName + " from it; " + kClosedUntilDeleted + ".");
  }
  for (const std::string& folder : found.busy)
    line("Another program is changing the files in " + folder + "; try again when it has finished.");
  return text;
}
