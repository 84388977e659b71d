// Replacing a file's contents in one step: the bytes go to a file beside it
// that is then renamed over it, so a failed write never leaves half a file.
#pragma once
#include <cstddef>
#include <string>

// path is already resolved. A symbolic link is written through: its target
// gets the contents and keeps its permissions, the link stays. A file with
// no write permission is refused and kept. On failure the file beside is
// removed and *why (when given) holds the system's reason, or "short write"
// where a write or close fell short without one; where it was the file
// beside ("<path>.tmp") that failed, the reason follows its name.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* why);

// A file its owner made read-only stays as it is: for such a file (links
// followed), the system's error number that refuses the write (EACCES when
// it has no write permission at all); 0 for a file that may be replaced or
// a path with no file.
int WriteRefusal(const std::string& path);
