// What this program knows of a file it reads and writes, known from the
// bytes themselves: their number and a digest of them. Another program (or
// another copy of this one) may save the same file in the meantime; a save
// over it then asks first, or is refused, instead of putting back what was
// loaded. A file's time alone cannot tell: a copy or a quick second save
// keeps it.
//
// Every writer of a file the user or another program may also write (the
// saved games and their titles, maps, scenarios, orders of battle, campaign
// and cost files) goes through WriteKnownFile, which looks at the file once
// more as it writes. Each knows the file in one of these ways:
//  - read: noted as it was read (NoteFileBytes, NoteFileStamp);
//  - written: WriteKnownFile notes what it wrote;
//  - listed: a list that offers the slot to save in noted what stood there
//    as it drew the row (NoteFileAsListed), nothing included;
//  - agreed: the user was asked about what stood there and said yes
//    (NoteFileAsSeen with what ChangedSinceNoted saw as it asked).
// Files nobody reads back (logs, the program's own records) are written
// with ReplaceFileContents and are none of this. A file is known by every
// path that reaches it, its letters taken without their case, and a link
// another program put where nothing stood is the name it stands under.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/replace_file.h"

struct FileStamp {
  uint64_t size = 0;
  uint64_t digest = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const void* data, size_t size);

// What stood at a path when it was looked at.
struct FileAsSeen {
  enum class Kind {
    kNothing,  // no file at all
    kFile,     // a plain file, read whole: `stamp` holds it
    kOther,    // a folder, a pipe, a device, or a file that cannot be read
  };
  Kind kind = Kind::kOther;
  FileStamp stamp;
};

// What stands at `path` now, read whole (up to a bound no edited file
// comes near: a longer one is kOther).
FileAsSeen LookAtFile(const std::string& path);

// The file at `path` holds `data`, just read from it or written to it here.
void NoteFileBytes(const std::string& path, const void* data, size_t size);
// The same where the bytes were stamped as read and are no longer at hand.
void NoteFileStamp(const std::string& path, const FileStamp& stamp);
// The file at `path` as it stands now is taken as known (the user agreed to
// replace what is there). False, and nothing noted, when it cannot be read.
// A question open while another program writes is better served by
// NoteFileAsSeen, which notes what the user was shown.
bool NoteFileAsItStands(const std::string& path);
// The user, shown `seen` (as ChangedSinceNoted saw it when the question was
// put), agreed to write over it: that is what a write may now replace, so a
// change made while the question was open is caught by the write. Where
// nothing stood, nothing is noted as standing; where something that is no
// readable plain file stood, the note is forgotten (the write itself
// refuses or fails there, with its reason). A slot a list offered stays
// the list's (drawn again, the list notes it afresh) until written. Where
// the write then fails for another reason (a full disk), the file agreed
// to is no work of this program's: FileStillAsNoted is false for it and
// NotedFileReplaced true, unless it is what this program last read or
// wrote there, standing as it was.
void NoteFileAsSeen(const std::string& path, const FileAsSeen& seen);
// A list that offers `path` to be saved into notes, as it draws the row,
// what stands there now: nothing (an empty row) or the file. A file this
// program read, wrote or agreed to keeps that note instead: a save over it
// still asks when it changed since. Drawn again, the list notes afresh.
void NoteFileAsListed(const std::string& path);

// True when this program knows the file at `path` and what stands there
// now is not what it knows: other bytes, a file it cannot read, or a file
// where nothing stood. Where nothing is known of the path, where a known
// file is gone, and where anything but a plain file stands (nothing of
// another program's would be written over: the write refuses or fails
// there), it is not changed. `now`, when given, receives what stands
// there, to name it in the question and to note it on a yes.
bool ChangedSinceNoted(const std::string& path, FileAsSeen* now = nullptr);
// True when this program read or wrote the file at `path`, or took it as
// known, and it stands there as it was then (a file the user agreed to
// write over, whose write then failed, holds no work of this program's): a window whose save another
// program replaced since (or removed) knows by this that its work is in no
// file.
bool FileStillAsNoted(const std::string& path);
// True when this program read, wrote or agreed to a file at `path` and it
// no longer stands there as it was (other bytes, or removed): what this
// program last had there is in that file no more. Nothing noted, a note
// that nothing stood there, and a list's note are no such file.
bool NotedFileReplaced(const std::string& path);
// Whether this program read or wrote the file at `path`, or took it as
// known, since it was last forgotten. A list's note does not count.
bool FileNoted(const std::string& path);
// What was noted of the file at `path` is forgotten: it is as if this
// program had never read, written or listed it.
void ForgetFileNote(const std::string& path);
// This program moved the file at `from` to `to`: what it knew of the one
// is now known of the other, as it was, and nothing of `from`. Called once
// the file stands at `to`, with `from` as it was resolved before the move.
void MoveFileNote(const std::string& from, const std::string& to);
// The question every editor asks before it writes over such a file, `name`
// as the user knows it ("obat011.obf", "Map slot 999"). Yes writes; no
// leaves the other program's file and keeps the edits in hand.
std::string ChangedElsewhereQuestion(const std::string& name);
// The same question for the file at `path`, worded by how this program
// knows it: for a slot only a list showed, that it was saved there since
// the list was shown. `name` names what stands there now (a slot and the
// title it holds now).
std::string QuestionAboutChangedFile(const std::string& path, const std::string& name);

// How WriteKnownFile takes what stands at the path as it writes.
enum class WriteOver {
  // It must be what this program knows there (or nothing is known of the
  // path at all); otherwise nothing is written.
  kAsNoted,
  // The writer itself decided about whatever stands there now (it kept the
  // battle there aside first, under its own comparison): written over.
  kDecided,
};

// The reason WriteKnownFile gives when it refuses because the file is not
// what this program knows there; no other failure gives it.
extern const char kChangedElsewhereReason[];

// Writes `data` as the contents of `path` as ReplaceFileContents does (the
// same `links` rule and failures), after a last look at what stands there
// as `over` says: refused with kChangedElsewhereReason in *why where
// ChangedSinceNoted holds. On success the bytes written are noted.
bool WriteKnownFile(const std::string& path, const void* data, size_t size, std::string* why,
                    AtALink links = AtALink::kWriteItsFile, WriteOver over = WriteOver::kAsNoted);
