// Paths written the Windows way ("game data\\fonts\\font1.dat"): both '\\'
// and '/' separate, and each component matches what exists on disk without
// regard to case. A component that does not exist keeps the case the code
// gives it, so new files are created as named.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

std::string ResolvePath(std::string_view path);
// True when the two names differ at most in the case of their letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// fopen on the resolved path, through OpenFileNoWait.
std::FILE* OpenResolved(std::string_view path, const char* mode);
// open(2) that never waits: whatever stands under a name the user's folder
// holds, a pipe or a device is refused (ENXIO) at once, as is a folder
// (EISDIR), instead of holding the program until another opens its other
// end. -1 with errno set; the descriptor closes on exec.
int OpenFdNoWait(const std::string& path, int flags, int permissions = 0666);
// fopen ("r", "w" or "a", with "b" and "+" as fopen takes them) through
// OpenFdNoWait.
std::FILE* OpenFileNoWait(const std::string& path, const char* mode);
// The whole of the file at `path`, opened through OpenFdNoWait. False when
// it cannot be opened; a read that fails ends the bytes, as a file cut
// short would.
bool ReadFileNoWait(const std::string& path, std::string* bytes);
bool ResolvedFileExists(std::string_view path);
// Joins with a '\\' unless one side already has a separator there.
std::string JoinWinPath(std::string_view a, std::string_view b);

// A folder listed once, for a search that asks after many names in it: a
// name missing in the case given costs ResolvePath a listing of its folder
// each time. The listing is as the folder stood when it was made.
class FolderNames {
 public:
  // Written the Windows way, resolved as ResolvePath resolves it.
  explicit FolderNames(std::string_view folder);
  // The path ResolvePath gives for the name in the folder.
  std::string Resolve(std::string_view name) const;
  // Whether anything stands at the name, in any case of its letters: a
  // file, a folder, or a link, even one to nothing.
  bool Has(std::string_view name) const;

 private:
  std::string folder_;
  std::vector<std::string> names_;
};

// How many times a folder was listed to find a name in it, since the
// program started (for the figures of a search).
int FolderListings();
