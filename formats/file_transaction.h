// A set of file copies, moves and removals that take effect together or not
// at all. Every file to be placed is first copied to a temporary name beside
// its destination; only when all copies stand are the files they replace,
// and the files that go, set aside under temporary names, and the copies
// renamed into place. A step that fails puts every file back as it was.
//
// A caller that writes some files itself (through a saver that knows only
// the final name) claims those names first: a file already there is set
// aside, and a roll-back removes what the caller wrote and brings it back.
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

  // At once: a file at `path` is set aside so that the caller can write
  // there. False, with the reason, when it cannot be (the path is then not
  // claimed).
  bool Claim(const std::string& path, std::string* why);

  // Carries out the planned steps and keeps everything claimed. False with
  // the failing file and the system's reason in *why (when given); every
  // file is then as it was before the first claim.
  bool Commit(std::string* why);
  // Puts every claimed path back as it was; nothing planned is carried out.
  void RollBack();

 private:
  struct Step {
    std::string from, to;  // `from` empty for a removal; `to` empty for a removal
    bool keepSource;
  };
  struct Claimed {
    std::string path;
    std::string setAside;  // empty when no file was there
  };

  bool IsClaimed(const std::string& path) const;

  std::vector<Step> steps_;
  std::vector<Claimed> claimed_;
};
