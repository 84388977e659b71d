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
// folder; a kept copy's name is its file's name followed by ".old" and a
// temporary's by ".tmp", each with an optional number.
#pragma once
#include <string>
#include <vector>

constexpr char kChangeJournalName[] = ".hexmarch-change";
constexpr char kChangeLockName[] = ".hexmarch-change.lock";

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
};

// The text that opens a journal: its mark and the change's story.
std::string JournalOpening(const ChangeJournal& story);
// One record of a step (kept marks included), or the commit mark.
std::string JournalStepRecord(const JournalStep& step);
std::string JournalKeptRecord(const std::string& target);
std::string JournalCommitRecord();
std::string JournalPutBackRecord();
// A record of any fields, with its check value: what the others are made of.
std::string JournalRecord(const std::vector<std::string>& fields);

// Adds `records` to the journal open as `fd` after its first `whole`
// bytes, dropping what a stopped or failed write left beyond them (a line
// cut short would otherwise run into the new record and make it unreadable),
// and flushes it to the disk. False with the reason.
bool AppendToJournal(int fd, size_t whole, const std::string& records, std::string* why);

// True for a name the journal may hold: a file name in the folder, not a
// path, not "." or "..", and nothing that would break a record.
bool PlainJournalName(const std::string& name);

enum class JournalState {
  kNone,     // no journal in the folder
  kUnbegun,  // a journal cut short before its story: no step was taken
  kRead,     // read whole into *out
  kDamaged,  // not a journal of this kind, or not whole; *why says how
};
JournalState ReadChangeJournal(const std::string& folder, ChangeJournal* out, std::string* why);

// An exclusive lock on the folder, held through a lock file in it; the file
// is removed when the lock is let go. Never waits.
class FolderLock {
 public:
  enum class Taken { kYes, kBusy, kFailed };
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // kBusy when another holds it; kFailed with the reason in *why.
  Taken Take(const std::string& folder, std::string* why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Flushes a file's data, or a folder's list of names, to the disk. False
// with the reason when it cannot.
bool SyncToDisk(const std::string& path, std::string* why);
