// The record a change of files keeps in its folder while it runs, and the
// lock that lets one change at a time work there, across programs.
//
// The journal is a text file of records, one to a line, each ending in a
// check value: first a line that marks the file as a journal, then the
// change's story (what it is, in the user's terms, and what the folder
// holds when it is undone or finished), then one record per step, written
// and flushed to disk before the step is taken, and last the mark that
// the change is committed, or the mark that undoing it has put every file
// back (only its kept copies and temporaries are left to clear). A line cut short by a stop (no line end) is the
// announcement of a step that never began and is ignored; any other line
// that does not read back whole makes the journal damaged, and a damaged
// journal is acted on in no way.
//
// Every name in a journal is a plain file name in the journal's own
// folder, never the journal's, the lock's or any other beginning as they
// do; a kept copy's name is its file's name followed by ".old" and a
// temporary's by ".tmp", each with an optional number.
//
// Before a change puts a file under a name (a new file, a copy staged or
// kept, a file set aside), a record gives the sum of that file's contents
// under that name, the name keyed into it: a recovery removes or puts back
// only a file whose sum the journal holds for the name it stands under, so
// a journal never written by the change of these files (left from another
// copy of the folder, or a stranger's) touches none of them, and a sum
// moved to another name vouches for nothing. A journal with no sums, or
// with sums of the bytes alone (as they were written before), shows no
// file as its own.
//
// A temporary or kept copy the change makes under a name it chose free is
// its own whatever it holds (a copy stopped before its bytes, or one a
// full disk cut short): a `made` record of the name, keyed as the sums
// are, is written before the file is. And the files an undo leaves as it
// found them are recorded before its put-back mark, so that an undo
// stopped after the mark and done again keeps what the first one kept.
#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

constexpr char kChangeJournalName[] = ".hexmarch-change";
constexpr char kChangeLockName[] = ".hexmarch-change.lock";

// Far above any change the tools make (a campaign of a thousand nodes,
// each with its battle and six texts); a larger journal is none of theirs,
// and a change that would need one is refused before its first step.
constexpr size_t kMaxJournalBytes = 16u << 20;
constexpr size_t kMaxJournalSteps = 100000;

struct JournalStep {
  enum Kind {
    kClaim,  // the caller writes `target` itself; the saver's temporary is `temp`
    kPlace,  // a new file staged as `temp` is renamed over `target`
    kGo,     // `target` leaves its name for `aside`
  };
  Kind kind = kClaim;
  std::string target;
  std::string aside;  // where the file under `target` is kept; empty when none was there
  std::string temp;   // empty for kGo
  bool kept = false;  // the copy under `aside` is whole (claims and placements)
};

struct ChangeJournal {
  std::string what;      // "The renumbering of campaign 7 to 12"
  std::string undone;    // "campaign 7 is as it was"
  std::string finished;  // "it is campaign 12"
  std::vector<JournalStep> steps;
  bool committed = false;
  bool putBack = false;  // undone: every file stands as it was; only kept copies and temporaries are left
  size_t whole = 0;      // bytes of the journal up to its last line end: what a record is added after
  // The journal belongs to someone other than this user and the folder's
  // owner: one who may add files to the folder but not remove the user's.
  // Its sums and marks, even ones copied from a journal of the user's,
  // vouch for nothing.
  bool strangers = false;
  // By name: the sums of the contents the change put under it.
  std::map<std::string, std::set<std::string>> sums{};
  // By name: what vouches that the change made the file under it (a
  // temporary or kept copy) itself.
  std::map<std::string, std::set<std::string>> made{};
  // What an undo left as it found it, as it was told: the name, and the
  // name of the earlier file kept beside it (empty when none).
  std::vector<std::pair<std::string, std::string>> left{};
};

// The sum of a file's contents, as a journal records it: of the file at
// `path` itself, never of what a link there leads to (a link's sum is of
// the name it holds); empty for anything else, or a file larger than any
// a change writes.
//
// A sum is keyed with the user's own secret, so that it shows a change of
// this user wrote the file, not only what the file holds: anyone may know
// a file's bytes and write a journal claiming it. The key is made on first
// need in the user's settings folder (ChangeSumKeyPath). Where none can be
// read or made, a key of this process alone stands in: its changes and
// their roll-backs work, and a later recovery of its journal can show no
// file is its own, so it leaves every file and names it.
//
// `name` is the name the journal gives the file, which the sum is keyed
// with as well: a sum vouches for those bytes under that name alone.
std::string FileSum(const std::string& path, const std::string& name);
std::string BytesSum(const std::string& name, const void* data, size_t size);
// What vouches that a change of this user made the file under `name`
// itself, whatever it holds: keyed as the sums are, and never one of them.
std::string MadeSum(const std::string& name);
// Where the key is kept: "hexmarch-change.key" in the user's settings
// folder ($XDG_CONFIG_HOME/hexmarch, else $HOME/.config/hexmarch); empty
// when neither is set.
std::string ChangeSumKeyPath();
// Why the key under ChangeSumKeyPath() cannot be used, and a key of this
// process stands in ("a pipe, not a key file", "no settings folder: ...");
// empty when it is read or made.
//
// A key is a plain file of 32 bytes that belongs to the user and that no
// other user may read or write. A link is followed to such a file (a
// settings manager keeps the user's files elsewhere and links them into
// place); a link to anything else, or to nothing, is left as it is.
std::string ChangeSumKeyProblem();

// The text that opens a journal: its mark and the change's story.
std::string JournalOpening(const ChangeJournal& story);
// One record of a step (kept marks included), or the commit mark.
std::string JournalStepRecord(const JournalStep& step);
std::string JournalKeptRecord(const std::string& target);
std::string JournalCommitRecord();
std::string JournalPutBackRecord();
// The sum of what the change puts under `name`, recorded before it is there.
std::string JournalSumRecord(const std::string& name, const std::string& sum);
// That the change makes the file under `name` itself, recorded before it
// does: MadeSum's.
std::string JournalMadeRecord(const std::string& name);
// That an undo leaves the file under `name` as it found it; `keptAs`, when
// not empty, is where its earlier file stays.
std::string JournalLeftRecord(const std::string& name, const std::string& keptAs);
// The room every change keeps in its journal for the marks that end it,
// committed or put back, so that neither can fail to fit.
size_t JournalEndingRoom();
// A record of any fields, with its check value: what the others are made of.
std::string JournalRecord(const std::vector<std::string>& fields);

// Adds `records` to the journal at `path`, open as `fd`, after its first
// `whole` bytes, dropping what a stopped or failed write left beyond them
// (a line cut short would otherwise run into the new record and make it
// unreadable), and flushes it to the disk. No records only drops. False
// with the journal and the reason.
bool AppendToJournal(int fd, const std::string& path, size_t whole, const std::string& records, std::string* why);

// True for a name the journal may hold: a file name in the folder, not a
// path, not "." or "..", not longer than a file name can be, not the
// journal's or the lock's own or any other beginning as they do, and
// nothing that would break a record.
bool PlainJournalName(const std::string& name);

enum class JournalState {
  kNone,     // no journal in the folder
  kUnbegun,  // a journal cut short before its story: no step was taken
  kRead,     // read whole into *out
  // Not a plain file, too large, with too many steps, not a journal of
  // this kind or not whole, a name it may not hold, or a folder (or
  // anything but a file) under a name it gives: *why says how, and *out
  // holds what was read before that.
  kDamaged,
};
JournalState ReadChangeJournal(const std::string& folder, ChangeJournal* out, std::string* why);

// An exclusive lock on the folder, held through a lock file in it; the file
// is removed when the lock is let go. Never waits, not even on a pipe
// under the lock's name.
class FolderLock {
 public:
  // kDamaged: something other than a plain file (a folder, a link, a pipe)
  // stands under the lock's name; no change can take the folder until it
  // is gone.
  enum class Taken { kYes, kBusy, kFailed, kDamaged };
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // kBusy when another holds it; kFailed and kDamaged with the lock's path
  // and the reason in *why.
  Taken Take(const std::string& folder, std::string* why);
  // What is wrong with the lock of `folder` when Take found it damaged.
  static std::string DamageOf(const std::string& folder);
  void Release();
  bool held() const { return fd_ >= 0; }
  // The folder the lock was taken on, while it is held.
  const std::string& folder() const { return folder_; }

 private:
  int fd_ = -1;
  std::string path_, folder_;
};

// What stands at `path` when it is not a plain file: "a folder", "a link",
// "a pipe" or "something other than a file"; empty for a plain file or
// nothing.
std::string NotPlainFile(const std::string& path);

// Flushes a file's data, or a folder's list of names, to the disk. False
// with the reason when it cannot.
bool SyncToDisk(const std::string& path, std::string* why);

// For tests: told of each call a change of files makes on the disk, before
// it is made, with the call ("create", "copy", "write", "link", "rename",
// "remove", "record", "flush") and the path it writes, so that a test reads
// their order. "copy" (a copy's bytes) and "write" (a saver's bytes) are
// asked once their file is made, empty, as a disk that took the name but
// not the bytes leaves it. An error number it answers makes the call fail
// with that error, as a full or failing disk would; 0 lets it be made.
extern int (*gChangeDiskCall)(const char* call, const std::string& path);
// What the seam answers for a call: 0 when none is installed.
int AskChangeDiskCall(const char* call, const std::string& path);
