// Replacing a file's contents in one step: the bytes go to a file beside it
// that is then renamed over it, so a failed write never leaves half a file.
#pragma once
#include <cstddef>
#include <string>

// What a write does with a symbolic link standing under the name it writes.
enum class AtALink {
  // A save the user asked for: a link to a plain file that exists (his own
  // file kept elsewhere) has that file written, and the link stays; a link
  // to nothing is refused, as no file is made where it points.
  kWriteItsFile,
  // A write the program makes of its own accord (at its start, an
  // automatic save, its own records and logs): a link is refused, so that
  // no file outside the game folder is written that the user never named.
  kRefuse,
};

// Why a save through a link to a file that does not exist was refused.
inline constexpr const char* kLinkToNothing = "a link to a file that does not exist, which is not written through";

// path is already resolved. A symbolic link is written through or refused
// as `links` says; written through, its target gets the contents and keeps
// its permissions, and the link stays. Whatever is not a plain file (a
// folder, a pipe, a device or a socket, directly or through links) is
// never written or renamed over: it is refused and kept, as is a file with
// no write permission. On failure the file beside is
// removed and *why (when given) holds the system's reason, or "short write"
// where a write or close fell short without one; where it was the file
// beside ("<path>.tmp") that failed, the reason follows its name.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* why,
                         AtALink links = AtALink::kWriteItsFile);

// The line that tells the user a file was not written because of what
// stands under its name (a link, a folder, a pipe or a device): empty when
// a plain file, or nothing, stands there.
std::string RefusedWriteLine(const std::string& path);

// A file its owner made read-only stays as it is: for such a file (links
// followed), the system's error number that refuses the write (EACCES when
// it has no write permission at all); 0 for a file that may be replaced or
// a path with no file.
int WriteRefusal(const std::string& path);
