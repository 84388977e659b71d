// A set of file copies, moves and removals that take effect together or not
// at all. Every file to be placed is first copied to a temporary name beside
// its destination; only when all copies stand is each renamed straight over
// its destination (one step, so a destination is never without a file),
// after a second name has been given to the file it replaces. Then the
// files that go are set aside, and at the end every file kept aside is
// removed. A step that fails puts every file back as it was.
//
// A caller that writes some files itself (through a saver that knows only
// the final name) claims those names first: a copy of a file already there
// is kept aside, and a roll-back removes what the caller wrote and brings
// the old one back.
//
// A program stopped in the middle leaves every file under its own name, or
// a file that was to go under its name set aside ("<name>.old"):
// RecoverInterruptedChange puts those back before the next change.
//
// Paths are already resolved. A file whose owner made it read-only (no write
// permission at all) is not replaced or removed, as a save keeps it.
#pragma once
#include <string>
#include <vector>

class FileTransaction {
 public:
  FileTransaction() = default;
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
  enum class Held {
    Fresh,     // no file was there: a roll-back removes what stands there
    Replaced,  // the file is still there, a copy of it kept aside
    Gone,      // the file was renamed aside
  };
  struct Claimed {
    std::string path;
    std::string aside;  // empty for a fresh path
    Held held;
  };

  bool IsClaimed(const std::string& path) const;
  // Records the path before a new file is put there: a second name (or a
  // copy) for the file there now.
  bool Keep(const std::string& path, bool mayLink, std::string* why);

  std::vector<Step> steps_;
  std::vector<Claimed> claimed_;
  std::vector<std::string> notRestored_;
};

// What an interrupted transaction left in a folder.
struct LeftBehind {
  std::vector<std::string> restored;  // set aside and put back under its own name
  std::vector<std::string> kept;      // "<name>.old" beside a different file of that name
  std::vector<std::string> failed;    // "<path>: <reason>" of a file that could not be put back
  bool empty() const { return restored.empty() && kept.empty() && failed.empty(); }
};

// Puts back every file of `folder` set aside by a transaction that did not
// finish ("<name>.old", "<name>.old<n>") whose own name is free, of several
// for one name the one set aside last (a transaction numbers its asides
// above any already there); removes one that is the same as the file under
// its name; lists the rest as kept.
LeftBehind RecoverInterruptedChange(const std::string& folder);
// What was found, for the user: a line that says a change was stopped,
// then each list under its heading.
std::string DescribeLeftBehind(const LeftBehind& found);

// For tests: called after each change a transaction makes on disk, so that
// a test can stop the program at any of them.
extern void (*gFileTransactionStepDone)();
