// A set of file copies, moves and removals that take effect together or not
// at all, in one folder. Every file to be placed is first copied to a
// temporary name beside its destination; only when all copies stand is each
// renamed straight over its destination (one step, so a destination is never
// without a file), after a second name has been given to the file it
// replaces. Then the files that go are set aside, and at the end every file
// kept aside is removed. A step that fails puts every file back as it was.
//
// A caller that writes some files itself (through a saver that knows only
// the final name, and writes it as "<name>.tmp" renamed over it) claims
// those names first: a copy of a file already there is kept aside, and a
// roll-back removes what the caller wrote and brings the old one back.
//
// Before its first step the change writes a journal in the folder (every
// file it places, keeps aside, stages or removes, and what the change is
// in the user's terms), flushed to disk, and marks it committed once every
// new file stands, flushed too. A program stopped at any point leaves the
// journal: RecoverInterruptedChange then undoes a change that was not
// committed and finishes one that was, from the journal alone. One change
// at a time works in a folder, across programs; one that finds another at
// work there is refused, and so is every change while a damaged journal or
// lock stands there.
//
// Paths are already resolved. A file whose owner made it read-only (no write
// permission at all) is not replaced or removed, as a save keeps it.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/change_journal.h"

// What the user is told of a change stopped before it finished: "<what> was
// stopped; <undone>." or, when only its clearing up was left, that it was
// finished and "<finished>".
struct ChangeStory {
  std::string what;      // "The renumbering of campaign 7 to 12"
  std::string undone;    // "campaign 7 is as it was"
  std::string finished;  // "it is campaign 12"
};

// What shows a file is a change's own: by path, the sums of what it put
// under each name, and the temporaries and kept copies it made itself
// under names it chose free, whatever they hold.
struct ChangeProof {
  std::map<std::string, std::set<std::string>> sums;
  std::set<std::string> made;
};

class FileTransaction {
 public:
  explicit FileTransaction(ChangeStory story = {});
  // A change that works under the lock of its folder that the caller holds
  // (and looked at the folder under): it takes none of its own, and the
  // caller lets the lock go after it.
  FileTransaction(ChangeStory story, const FolderLock& held);
  // A transaction that was not committed is rolled back.
  ~FileTransaction();
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;

  // Planned steps, carried out by Commit. A destination that holds a file
  // is replaced by the new one.
  void Copy(const std::string& from, const std::string& to);
  void Move(const std::string& from, const std::string& to);
  void Remove(const std::string& path);

  // At once: a copy of the file at `path` is kept aside so that the caller
  // can write there. False, with the reason, when it cannot be (the path is
  // then not claimed).
  bool Claim(const std::string& path, std::string* why);

  // Carries out the planned steps and keeps everything claimed. False with
  // the failing file and the system's reason in *why (when given); every
  // file is then as it was before the first claim, except those listed by
  // NotRestored.
  bool Commit(std::string* why);
  // Puts every claimed path back as it was; nothing planned is carried out.
  // Returns each file that could not be put back, as "<path>: <reason>";
  // empty when every file is as it was.
  std::vector<std::string> RollBack();
  // The files the roll-back of the last failed Commit could not put back.
  const std::vector<std::string>& NotRestored() const { return notRestored_; }

 private:
  struct Step {
    std::string from, to;  // `from` empty for a removal; `to` empty for a removal
    bool keepSource;
  };
  bool IsClaimed(const std::string& path) const;
  // Takes the folder's lock and starts the journal, once.
  bool Begin(const std::string& path, std::string* why);
  // Lets the lock of its own go (the caller's stays his) and ends the
  // change's start.
  void LetGo();
  bool InFolder(const std::string& path, std::string* why) const;
  // Adds records, of `steps` new steps, to the journal: refused when the
  // journal would grow beyond what a recovery reads with `room` bytes more
  // (what the change will still write: at least the marks that end it).
  bool Record(const std::string& records, std::string* why, size_t steps = 0, size_t room = JournalEndingRoom());
  // Records the sum of what a saver writes under a claimed name before it
  // is there. False with the reason when it cannot be.
  bool NoteWrite(const std::string& path, const void* data, size_t size, std::string* why);
  friend bool NoteClaimedFileWrite(const std::string&, const void*, size_t, std::string*);
  // Drops from the journal a record whose writing failed but which may
  // stand in it all the same (a flush that failed after the write), so
  // that an undo never clears what such a record names. False with the
  // reason when even that fails: the journal is then left to the next
  // start as it is.
  bool DropUnwrittenRecords(std::string* why);
  // Ends the change: the journal goes unless it must still be acted on,
  // and the lock is let go.
  void End(bool keepJournal);
  bool Abandon();

  ChangeStory story_;
  std::vector<Step> steps_;
  // The steps taken on disk as the journal records them, with the
  // caller's spelling of each path in place of the name.
  std::vector<JournalStep> held_;
  // The names of the files `held_` gives, so that no two steps choose one.
  std::set<std::string> heldNames_;
  std::vector<std::string> notRestored_;
  // What shows a file under a name the change used is its own.
  ChangeProof proof_;
  std::string folder_;
  FolderLock lock_;
  const FolderLock* held_lock_ = nullptr;  // the caller's, when it works under it
  bool begun_ = false;
  int journal_ = -1;
  size_t journalLength_ = 0;  // what of the journal has been written whole
  size_t journalSteps_ = 0;
};

// Called by a saver with the bytes it is about to put under `path`, before
// they are there: a change that claimed the name records their sum, so
// that a recovery can tell the file for its own. False, with the reason,
// when the sum cannot be recorded (the file must then not be written).
bool NoteClaimedFileWrite(const std::string& path, const void* data, size_t size, std::string* why);

// A journal, or a lock, that no change may act on; it closes its folder to
// every change until the user deletes it.
struct DamagedRecord {
  std::string file;                // its full path
  std::string how;                 // what is wrong with it
  bool lock = false;               // the lock, not the journal
  std::string what;                // the stopped change, when the journal's story reads back
  std::vector<std::string> files;  // the files of the folder its whole records name
  std::vector<std::string> kept;   // the copies it kept of them that stand in the folder
};

// What recovery found in a folder.
struct LeftBehind {
  std::vector<std::string> changes;  // one line per stopped change: what was undone or finished
  std::vector<std::string> failed;   // "<path>: <reason>" of a file that could not be put right
  std::vector<std::string> busy;     // folders where another program's change is at work
  std::vector<DamagedRecord> damaged;
  // "<path>: <reason>" of a file the journal names that its change cannot
  // show is its own, which was left as it is.
  std::vector<std::string> left;
  // When files were left and the key of the sums cannot be used: the
  // key's path (empty when there is no settings folder) and why, so that
  // the user learns what keeps every stopped change from being put right.
  std::string keyFile, keyProblem;
  bool empty() const { return changes.empty() && failed.empty() && busy.empty() && damaged.empty() && left.empty(); }
};

// Undoes or finishes, from its journal, a change stopped in `folder`; the
// journal goes when that is done, and stays (for the next start) when a
// file could not be put right. No file the journal does not name is
// touched; a damaged journal, or anything but a plain file under the
// lock's name, is reported and acted on in no way; while another
// program's change holds the folder nothing is done.
LeftBehind RecoverInterruptedChange(const std::string& folder);
// The same for the folders of a game folder where the game and every tool
// make their changes: its campaign folder, its scenario folder and its
// saved games folder, each name matched without regard to case. An empty
// `gameFolder` is the current folder; a folder that is not there is
// skipped. What was found in them all.
LeftBehind RecoverGameFolderChanges(const std::string& gameFolder);
// The longest line DescribeLeftBehind tells: what the user reads at a
// glance.
constexpr size_t kLongestToldLine = 200;
// What was found, for the user, as plain text of a few short lines: a
// line for each change, what could not be put right (the first few), what
// is damaged and what the user can do about it, why the key of the sums
// cannot be used, and where another program is at work. Every line is cut
// to a readable length, in the path it names, never in what is wrong.
std::string DescribeLeftBehind(const LeftBehind& found);

// For tests: called after each change a transaction makes on disk, so that
// a test can stop the program at any of them.
extern void (*gFileTransactionStepDone)();
