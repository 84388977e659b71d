// What this program last read from or wrote to a file it edits, known from
// the bytes themselves: their number and a digest of them. Another program
// (or another copy of this one) may save the same file in the meantime; a
// save over it then asks first instead of putting back what was loaded.
// A file's time alone cannot tell: a copy or a quick second save keeps it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FileStamp {
  uint64_t size = 0;
  uint64_t digest = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const void* data, size_t size);

// The file at `path` holds `data`, just read from it or written to it here.
void NoteFileBytes(const std::string& path, const void* data, size_t size);
// The same where the bytes were stamped as read and are no longer at hand.
void NoteFileStamp(const std::string& path, const FileStamp& stamp);
// The file at `path` as it stands now is taken as known (the user agreed to
// replace what is there). False, and nothing noted, when it cannot be read.
bool NoteFileAsItStands(const std::string& path);
// True when this program read or wrote the file at `path` and what stands
// there now is not what it read or wrote last: other bytes, or something it
// cannot read. A file never read or written here, one that is gone, and
// anything but a plain file in its place (nothing of another program's
// would be written over; the write refuses or fails there) are not changed.
bool ChangedSinceNoted(const std::string& path);
// Whether this program read or wrote the file at `path`, or took it as
// known, since it was last forgotten.
bool FileNoted(const std::string& path);
// What was noted of the file at `path` is forgotten: it is as if this
// program had never read or written it.
void ForgetFileNote(const std::string& path);
// The question every editor asks before it writes over such a file, `name`
// as the user knows it ("obat011.obf", "Map slot 999"). Yes writes; no
// leaves the other program's file and keeps the edits in hand.
std::string ChangedElsewhereQuestion(const std::string& name);
