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
// OpenFdNoWait. A file opened to be written is never reached through a
// link, and is emptied ("w") only once it is known to be a plain file:
// anything else under its name is refused untouched (ELOOP for a link).
std::FILE* OpenFileNoWait(const std::string& path, const char* mode);
// The most bytes a file of a kind is read whole: each far above any real
// file of it, so that a file a stranger made larger (an 8 GB sparse file
// takes no room on the disk) is refused instead of exhausting memory.
constexpr size_t kLargestSettingsFile = 1u << 20;  // settings texts
constexpr size_t kLargestTextFile = 1u << 20;      // briefings and other texts
constexpr size_t kLargestDataFile = 64u << 20;     // pictures, icons, tables, saved files
// The whole of the file at `path`, opened through OpenFdNoWait. False when
// it cannot be opened, or (errno EFBIG) when it holds more than `most`
// bytes; a read that fails ends the bytes, as a file cut short would.
bool ReadFileNoWait(const std::string& path, std::string* bytes, size_t most = kLargestDataFile);
// Whether the file open as `fd` holds more than `most` bytes.
bool LargerThan(int fd, size_t most);
// The line that tells the user a file was not read for its size, and the
// reason alone, for a line that names the file itself.
std::string TooLargeLine(const std::string& path, size_t most);
std::string TooLargeReason(size_t most);
// The line that tells the user why the file at `path` was not read, from
// the error a read within `most` bytes gave (EFBIG: too large); empty for
// ENOENT, as no file is there to tell of.
std::string NotReadLine(const std::string& path, int error, size_t most);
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
