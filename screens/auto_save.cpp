#include "screens/auto_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/file_transaction.h"
#include "formats/known_files.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "screens/pbem_banner.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"

const char kAutoSaveTitle[] = ">> Auto-Saved Game";
const char kKeptAsideTitle[] = ">> Kept-Aside Game";
const char kLeaveUnkeptQuestion[] = "THIS BATTLE IS NOT KEPT: LEAVE IT ANYWAY?  Y/N ";
static_assert(sizeof kKeptAsideTitle == sizeof kAutoSaveTitle, "the lead is replaced in place");

namespace {

constexpr int kTitleBytes = 120;

struct Snapshot {
  bool held = false;
  char title[kTitleBytes] = {};
  ContainerCopy container;
};
Snapshot gSnapshot;
// Where the last battle put aside was kept, 0 when none; and whether the
// player has been told. What was kept may be a file the game could not
// read rather than a battle, and is told as such.
int gKeptAsideSlot = 0;
bool gKeptAsideTold = true;
bool gKeptAsideNotRead = false;
// A failed automatic save the player is to be told of in a box, once,
// with its reason; told until a save works again.
struct FailureNotice {
  bool pending = false;
  bool told = false;
  std::string why;
};
FailureNotice gFailure;

// The rules-ahead mark of the saved game last loaded, until the turn loop
// that resumes it reaches its first rules.
RulesAheadMark gLoadedMark{};

// The last hand-over of the battle in hand (NoteHandOver), slot -1 when
// there is none to take up.
struct HandOver {
  int slot = -1;
  FileStamp saved;  // the file as the hand-over wrote it
};
HandOver gHandOver;

std::string TitlePath(int slot) {
  char path[kSavePathSize];
  return SaveCommentPath(path, slot, 0);
}

std::string ContainerPath(int slot) {
  char path[kSavePathSize];
  return SavePath(path, SAVE_GAME, slot, 0);
}

// Whether the automatic slot holds a point of the battle in hand: the
// battle was loaded from the slot, or written there since it came into
// hand; any other battle knows nothing of the slot. What the slot's file
// holds is known where every writer of the game's files asks it
// (formats/known_files): the bytes this program last read or wrote there.
struct SlotRecord {
  bool known = false;
  bool titleStale = false;  // the title written with the bytes failed
  // The slot was read as the battle in hand was loaded from it: the
  // battle as it came in (AsLoaded) is what its file resumes to.
  bool readAtLoad = false;
};
SlotRecord gSlot;

// The saved game in hand as it came in: a save of the tables as the load
// left them, block by block; and each block the load's rebuild
// (RebuildLoadedBattle) changed, as it stood before and after it. Loading
// the same file again gives the same battle, so a battle whose blocks the
// rebuild alone made differ is still the battle of the file it came from.
struct AsLoaded {
  bool held = false;
  ContainerCopy loaded;
  std::vector<bool> isRebuilt;
  std::vector<std::vector<uint8_t>> before, after;
  // Loaded from the automatic slot: each block the load itself made differ
  // from the file (the units built again from their order-of-battle files,
  // the preferences kept), as the file holds it.
  std::vector<bool> fileDiffers;
  std::vector<std::vector<uint8_t>> inFile;
};
AsLoaded gAsLoaded;

// A file that could not be read, as it stood: its bytes are not known, so
// only the entry itself tells it again (a save replaces its file whole,
// so another write is another entry, or the same one changed).
struct EntryOnDisk {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;  // nanoseconds
  bool operator==(const EntryOnDisk&) const = default;
};

EntryOnDisk EntryOf(const std::string& path) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return EntryOnDisk{};
  return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// The battle last kept aside from the automatic slot: the file it went to
// and its bytes as read there after the copy; no path when none.
struct KeptAside {
  std::string path;
  std::vector<uint8_t> bytes;
  EntryOnDisk notRead;  // for a file that could not be read: the slot's file as it stood
};
KeptAside gAside;

// A file read whole, without waiting on a pipe and within a saved file's
// bound: the slot is read at every save, and a stranger's file far larger
// must not be taken into memory.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::string read;
  if (!ReadFileNoWait(path, &read, kLargestDataFile)) return false;
  bytes->assign(read.begin(), read.end());
  return true;
}

// The automatic slot's file, by its real path.
std::string SlotFile() { return ResolvePath(ContainerPath(0)); }

// The automatic slot's file, read whole.
bool ReadSlotFile(std::vector<uint8_t>* bytes) { return ReadWholeFile(SlotFile(), bytes); }

// Whether the slot still holds what this program last read or wrote there:
// no one (another copy of the game, another program) wrote there since.
bool SlotStillAsNoted() { return FileStillAsNoted(SlotFile()); }

// The slot was read (a battle loaded from it) or the player saved there by
// hand: it holds, as a point of the battle in hand, what was read or
// written there.
void RecordTheSlotAsRead() {
  gSlot = SlotRecord{};
  gSlot.known = SlotStillAsNoted();
}

// A save of the tables as they stand, block by block, carrying `mark` as
// the rules under way.
ContainerCopy CopyOfTheTables(const RulesAheadMark& mark) {
  RulesAheadMark& carried = gExtraBlock.rulesAhead;
  const RulesAheadMark kept = carried;
  carried = mark;
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ContainerCopy copy;
  CopyContainerBlocks(SAVE_GAME, list, &copy);
  carried = kept;
  return copy;
}

// `copy` with every block that stands as the load's rebuild left it put
// back as it stood before the rebuild.
ContainerCopy AsBeforeTheRebuild(const ContainerCopy& copy) {
  ContainerCopy back = copy;
  if (back.blocks.size() != gAsLoaded.isRebuilt.size()) return back;
  for (size_t i = 0; i < back.blocks.size(); ++i)
    if (gAsLoaded.isRebuilt[i] && back.blocks[i].bytes == gAsLoaded.after[i])
      back.blocks[i].bytes = gAsLoaded.before[i];
  return back;
}

// Notes, for a battle loaded from the automatic slot, each block in which
// the tables as the load left them differ from the file read.
void NoteWhatTheLoadMadeDiffer() {
  const ContainerCopy& loaded = gAsLoaded.loaded;
  const size_t n = loaded.blocks.size();
  gAsLoaded.fileDiffers.assign(n, false);
  gAsLoaded.inFile.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    const ContainerCopy::Block& b = loaded.blocks[i];
    // One byte more than the block: a longer one in the file is told apart.
    std::vector<uint8_t> block(b.bytes.size() + 1);
    if (!PeekContainerBlock(SAVE_GAME, 0, b.identifier, block.data(), static_cast<int32_t>(block.size())))
      continue;  // not as it came in, whatever the copy holds
    block.pop_back();
    if (block == b.bytes) continue;
    gAsLoaded.fileDiffers[i] = true;
    gAsLoaded.inFile[i] = std::move(block);
  }
}

// The copy of the automatic slot's battle whose blocks still stand as its
// load and the load's rebuild left them, with those blocks as the file
// holds them: written, it is the file it came from.
ContainerCopy AsInTheFile(const ContainerCopy& copy) {
  ContainerCopy back = AsBeforeTheRebuild(copy);
  if (back.blocks.size() != gAsLoaded.fileDiffers.size()) return back;
  for (size_t i = 0; i < back.blocks.size(); ++i)
    if (gAsLoaded.fileDiffers[i] && back.blocks[i] == gAsLoaded.loaded.blocks[i])
      back.blocks[i].bytes = gAsLoaded.inFile[i];
  return back;
}

// Whether `copy` is the battle in hand as it came in from a saved game.
bool AsItCameIn(const ContainerCopy& copy) {
  if (!gAsLoaded.held) return false;
  const ContainerCopy back = AsBeforeTheRebuild(copy);
  return back.kind == gAsLoaded.loaded.kind && back.blocks == gAsLoaded.loaded.blocks;
}

// A battle loaded from another saved game and left (or closed) as it came
// in is kept where he took it from: the slot keeps the battle it holds.
bool LeftAsItCameInFromAnotherSlot() { return !gSlot.known && AsItCameIn(gSnapshot.container); }

// Whether the slot, as recorded, holds the held copy, whose file is
// `file`, or a file that resumes to it: the one the battle in hand came in
// from, where only the load's rebuild made the copy differ.
bool SlotResumesTo(const std::vector<uint8_t>& file) {
  const FileAsSeen inSlot = LookAtFile(SlotFile());
  if (inSlot.kind != FileAsSeen::Kind::kFile) return false;
  if (StampOf(file.data(), file.size()) == inSlot.stamp) return true;
  if (!gSlot.readAtLoad || !gAsLoaded.held) return false;
  const std::vector<uint8_t> cameFrom = ContainerCopyFile(AsInTheFile(gSnapshot.container), 0);
  return StampOf(cameFrom.data(), cameFrom.size()) == inSlot.stamp;
}

// Whether the slot holds a point of the battle in hand still: no one wrote
// there since this program last read or wrote it.
bool SlotAsRecorded() { return gSlot.known && SlotStillAsNoted(); }

// A battle (or a campaign between its battles) the player can still take
// up; an ended single battle, an empty slot or a file that is no saved game
// is nothing to keep.
bool SlotHoldsUnfinishedBattle() {
  ScenarioHeader header{};
  if (!PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header)) return false;
  return !SavedBattleOver(header) || header.campaignStarted != 0;
}

// A plain file stands in the slot that could not be read (larger than any
// saved game, or its read failed): what it holds is not known, so it may
// be anything of the user's, and is kept as an unfinished battle is.
bool SlotFileNotRead() {
  std::error_code ec;
  std::vector<uint8_t> bytes;
  return std::filesystem::is_regular_file(ResolvePath(ContainerPath(0)), ec) && !ReadSlotFile(&bytes);
}

const char kNoSlotToKeepIt[] = " and every saved game slot is taken, so there is nowhere to keep it aside";
const char kNoFreeSlotWritten[] = " and no free saved game slot could be written to keep it aside";

// The automatic slot's title as the battle kept aside from it takes it:
// the game's own lead says it was kept aside, so that the list tells it
// from the slot the game writes next; a title the player gave stays his.
// Empty when the slot has none.
std::vector<char> KeptAsideTitle() {
  std::vector<char> title;
  std::FILE* f = OpenResolved(TitlePath(0), "rb");
  if (!f) return title;
  title.resize(kSlotTitleSize);
  title.resize(std::fread(title.data(), 1, title.size(), f));
  std::fclose(f);
  const size_t lead = std::strlen(kAutoSaveTitle);
  if (title.size() >= lead && std::memcmp(title.data(), kAutoSaveTitle, lead) == 0)
    std::memcpy(title.data(), kKeptAsideTitle, lead);
  return title;
}

// The automatic slot's battle and its title into `slot`, together or not
// at all, under the lock of the folder held.
bool CopySlotBattleTo(int slot, const FolderLock& lock, std::string* why) {
  const std::string kept = "saved game " + std::to_string(slot);
  FileTransaction copy({"Keeping the automatic slot's unfinished battle in " + kept, kept + " is free",
                        "the battle is kept in " + kept},
                       lock);
  copy.Copy(ResolvePath(ContainerPath(0)), ResolvePath(ContainerPath(slot)));
  const std::vector<char> title = KeptAsideTitle();
  if (!title.empty()) {
    const std::string path = ResolvePath(TitlePath(slot));
    if (!copy.Claim(path, why) || !ReplaceFileContents(path, title.data(), title.size(), why)) {
      *why = TitlePath(slot) + ": " + *why;
      return false;
    }
  }
  return copy.Commit(why);
}

// Before another battle first takes the automatic slot, the unfinished one
// it holds goes to a free slot, title and all (a slot that cannot be
// written is passed over for the next); false when it could not be kept,
// and then the slot must stay as it is. Why says whether no slot was free
// or the free ones could not be written (the first one's reason): the
// failure is told once by whoever saved, not once for each slot tried.
bool KeepSlotBattleAside(std::string* why) {
  if (SlotAsRecorded()) return true;
  const bool notRead = SlotFileNotRead();
  if (!notRead && !SlotHoldsUnfinishedBattle()) return true;
  // Kept aside already, by a save whose write of the slot then failed: the
  // slot and the slot it went to both hold it still.
  if (!gAside.path.empty()) {
    std::vector<uint8_t> inSlot, kept;
    std::error_code ec;
    if (notRead ? gAside.notRead.exists && EntryOf(ContainerPath(0)) == gAside.notRead &&
                      std::filesystem::exists(gAside.path, ec)
                : ReadSlotFile(&inSlot) && inSlot == gAside.bytes && ReadWholeFile(gAside.path, &kept) &&
                      kept == gAside.bytes)
      return true;
  }
  const EntryOnDisk standing = notRead ? EntryOf(ContainerPath(0)) : EntryOnDisk{};
  std::string failed;
  const int slot = WriteToFreeSlot(SAVE_GAME, 1, 1, [&failed](int free, const FolderLock& lock) {
    std::string slotWhy;
    if (CopySlotBattleTo(free, lock, &slotWhy)) return true;
    if (failed.empty()) failed = slotWhy;
    return false;
  }, &failed);
  if (slot < 0) {
    *why = std::string("the automatic slot holds ") +
           (notRead ? "a file that could not be read" : "an unfinished battle") +
           (failed.empty() ? kNoSlotToKeepIt : std::string(kNoFreeSlotWritten) + " (" + failed + ")");
    return false;
  }
  gAside = KeptAside{};
  const std::string kept = ResolvePath(ContainerPath(slot));
  if (notRead) {
    gAside.path = kept;
    gAside.notRead = standing;
  } else if (ReadWholeFile(kept, &gAside.bytes)) {
    gAside.path = kept;
  }
  gKeptAsideSlot = slot;
  gKeptAsideTold = false;
  gKeptAsideNotRead = notRead;
  std::fprintf(stderr, "%s of the automatic slot was kept in saved game %d.\n",
               notRead ? "The file, which could not be read," : "The unfinished battle", slot);
  return true;
}

// The one way a failed automatic save is reported, wherever it was made:
// one line on the standard error, which outlasts the window a close takes
// away; on the message line while the game runs; and a box for the player,
// once until a save works again (TellWhatTheAutomaticSlotKept shows it).
void ReportFailure(const std::string& why, bool onScreen) {
  std::fprintf(stderr, "AUTO-SAVE FAILED: %s\n", why.c_str());
  if (!gFailure.told && !gFailure.pending) {
    gFailure.pending = true;
    gFailure.why = why;
  }
  if (!onScreen) return;
  constexpr int kMessageBar = 3, kLeft = 16;
  const VfxPane* bar = gPane[kMessageBar];
  if (!bar) return;
  VfxWipePane(bar, 0);
  gTextBackground = -1;
  gCurrentPane = kMessageBar;
  // One line, cut where the bar (or the window, where the bar runs past
  // it) ends: the reason in full is on the standard error and in the box.
  const int right = std::min<int>(bar->x1, gScreenWidth - 1);
  const std::vector<std::string> line =
      WrapToWidth("AUTO-SAVE FAILED: " + why, right - bar->x0 + 1 - 2 * kLeft, 1);
  if (!line.empty()) PrintAt(kLeft, 8, "%s", line[0].c_str());
  PumpAndPresent();
}

// Writes the held copy, whose file is `file`; why it failed in *why. What
// stands in the slot and is not a point of this battle is kept aside
// first. The battle goes first and its title after it, as a save by hand
// writes them: a battle that could not be written never leaves a new title
// in the list naming it.
bool WriteSnapshot(const std::vector<uint8_t>& file, std::string* why) {
  const FileAsSeen seen = LookAtFile(SlotFile());
  if (!KeepSlotBattleAside(why)) return false;
  // What stood as the slot was decided on is what the write may replace:
  // a write of someone else's landing since is refused, not written over.
  NoteFileAsSeen(SlotFile(), seen);
  if (!SaveContainerFile(SAVE_GAME, 0, 0, file, WriteOver::kAsNoted)) {
    *why = std::string("saved game 0 cannot be written (") +
           (gContainerError[0] ? gContainerError : "no reason") + ")";
    return false;
  }
  gSlot.known = true;
  gSlot.readAtLoad = false;
  // Replaced whole, as every title is: a failed write keeps the old one.
  const std::string title = TitlePath(0);
  gSlot.titleStale =
      !ReplaceFileContents(ResolvePath(title), gSnapshot.title, sizeof gSnapshot.title, why, AtALink::kRefuse);
  if (gSlot.titleStale) {
    *why = "the title of saved game 0 cannot be written (" + title + ": " + *why + ")";
    return false;
  }
  return true;
}

// The held copy into the automatic slot unless the slot holds it already;
// a failure is reported (on screen unless the window is closing).
bool WriteHeldCopy(bool onScreen) {
  std::vector<uint8_t> file = ContainerCopyFile(gSnapshot.container, 0);
  if (SlotAsRecorded() && !gSlot.titleStale && SlotResumesTo(file)) return true;
  std::string why;
  if (!WriteSnapshot(file, &why)) {
    ReportFailure(why, onScreen);
    return false;
  }
  // The battle is kept again: a failure told before no longer holds.
  gFailure = FailureNotice{};
  return true;
}

}  // namespace

void RefreshResumePoint(RulesAhead ahead) {
  if (IsEmailGame()) {
    DropResumePoint();
    return;
  }
  // The mark rides in the copy only: the tables keep none, so no other
  // save carries it.
  RulesAheadMark& mark = gExtraBlock.rulesAhead;
  mark = RulesAheadMark{};
  MarkTheVerdict();
  if (ahead != RULES_NONE) {
    mark.ahead = ahead;
    mark.randomState = gRandomState;
    mark.randomHighWord = gRandomHighWord;
    for (int side = 0; side < 2; ++side) {
      mark.focusX[side] = gFocusX[side];
      mark.focusY[side] = gFocusY[side];
    }
  }
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  // The list shows a slot by its title: the automatic slot's says which
  // battle it holds, as a saved game's default title does, and ends with
  // the game's mark so that a save over the slot offers a fresh title.
  std::memset(gSnapshot.title, 0, sizeof gSnapshot.title);
  const size_t lead = std::strlen(kAutoSaveTitle);
  std::memcpy(gSnapshot.title, kAutoSaveTitle, lead);
  gSnapshot.title[lead] = ' ';
  DefaultSaveTitle(gSnapshot.title + lead + 1, static_cast<int>(sizeof gSnapshot.title - lead - 1));
  CopyContainerBlocks(SAVE_GAME, list, &gSnapshot.container);
  mark = RulesAheadMark{};
  gSnapshot.held = true;
}

void MarkTheVerdict() {
  // The last verdict on the forces, which the phases to come read.
  for (int side = 0; side < 2; ++side) gExtraBlock.rulesAhead.sideBroken[side] = gSideBroken[side];
}

void TakeRulesAheadMark(bool keep) {
  gLoadedMark = keep ? gExtraBlock.rulesAhead : RulesAheadMark{};
  gAsLoaded = AsLoaded{};
  if (keep) {
    gAsLoaded.held = true;
    gAsLoaded.loaded = CopyOfTheTables(gLoadedMark);
    if (gSlot.readAtLoad) NoteWhatTheLoadMadeDiffer();
  }
  gExtraBlock.rulesAhead = RulesAheadMark{};
  // A file that keeps no verdict is a battle no side of which was found
  // broken yet, whatever the battle before it left.
  for (int side = 0; side < 2; ++side)
    gSideBroken[side] = gLoadedMark.sideBroken[side] != 0 ? 1 : 0;
}

bool ResumesInto(RulesAhead ahead) {
  const RulesAheadMark mark = gLoadedMark;
  gLoadedMark = RulesAheadMark{};
  if (ahead == RULES_NONE || mark.ahead != ahead) return false;
  gRandomState = mark.randomState;
  gRandomHighWord = mark.randomHighWord;
  for (int side = 0; side < 2; ++side) {
    // Read from a file like any other saved field: a hex off the loaded map
    // is no focus, as the computer's own test below 1 takes it.
    const int x = mark.focusX[side], y = mark.focusY[side];
    const bool onMap = x >= 1 && y >= 1 && InMapInUse(x, y);
    gFocusX[side] = onMap ? mark.focusX[side] : -1;
    gFocusY[side] = onMap ? mark.focusY[side] : -1;
    gSideBroken[side] = mark.sideBroken[side] != 0 ? 1 : 0;
  }
  return true;
}

void DropResumePoint() { gSnapshot.held = false; }

bool WriteResumePoint() {
  if (!gSnapshot.held) return false;
  // Closed as it came in from another saved game, the battle is where he
  // took it from, as when he leaves it: the slot keeps the battle it holds,
  // which a close could not tell him was kept aside.
  if (LeftAsItCameInFromAnotherSlot()) return true;
  return WriteHeldCopy(false);
}

void BeginBattleInHand(bool fromAutoSlot, bool takesUpHandOver) {
  gHandOver = HandOver{};
  DropResumePoint();
  gLoadedMark = RulesAheadMark{};
  gAsLoaded = AsLoaded{};
  gFailure = FailureNotice{};
  // A hand-over taken up goes on from the point it was handed over at: the
  // automatic slot holds an earlier point of the battle, as recorded.
  if (fromAutoSlot) {
    RecordTheSlotAsRead();
    gSlot.readAtLoad = gSlot.known;
  } else if (!takesUpHandOver) {
    gSlot = SlotRecord{};
  } else {
    gSlot.readAtLoad = false;
  }
}

void RebuildLoadedBattle(void (*rebuild)()) {
  if (!gAsLoaded.held) {
    rebuild();
    return;
  }
  const ContainerCopy before = CopyOfTheTables(gLoadedMark);
  rebuild();
  const ContainerCopy after = CopyOfTheTables(gLoadedMark);
  const size_t n = before.blocks.size();
  gAsLoaded.isRebuilt.assign(n, false);
  gAsLoaded.before.assign(n, {});
  gAsLoaded.after.assign(n, {});
  if (after.blocks.size() != n) return;
  for (size_t i = 0; i < n; ++i) {
    if (after.blocks[i] == before.blocks[i]) continue;
    gAsLoaded.isRebuilt[i] = true;
    gAsLoaded.before[i] = before.blocks[i].bytes;
    gAsLoaded.after[i] = after.blocks[i].bytes;
  }
}

namespace {

// Whether a new file can be made in the saved games folder at all, found by
// making one: a save by hand writes there too, and advising it where none
// can be made would send the player to a second failure. mkstemp creates
// its name afresh, so nothing standing in the folder is touched.
bool SavedGamesFolderTakesANewFile(std::string* why) {
  std::string trial =
      (std::filesystem::path(ResolvePath(ContainerPath(0))).parent_path() / ".hexmarch-trial-XXXXXX").string();
  const int fd = ::mkstemp(trial.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // A byte written through to the disk: an empty file needs no block, and
  // a full disk (or a spent quota) would take it and no save.
  const bool written = ::write(fd, "", 1) == 1 && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  ::unlink(trial.c_str());
  if (!written) *why = std::strerror(error);
  return written;
}

}  // namespace

bool KeepAutoSlotBattleForSaveByHand(std::string* why) { return KeepSlotBattleAside(why); }

void TellWhatTheAutomaticSlotKept() {
  if (const int kept = TakeKeptAsideSlot()) {
    char headline[96];
    if (gKeptAsideNotRead) {
      std::snprintf(headline, sizeof headline,
                    "The automatic slot's file, which could not be read, was kept in saved game %d", kept);
      ShowFailureBox(headline, "The automatic slot holds this battle now; that file is kept as it was.");
    } else {
      // The battle that stood in the slot, which may be another window's.
      std::snprintf(headline, sizeof headline, "The automatic slot's battle was kept in saved game %d", kept);
      ShowFailureBox(headline,
                     "The automatic slot holds this battle now. Load the other one from the saved games "
                     "list to play it on.");
    }
  }
  if (gFailure.pending) {
    gFailure.pending = false;
    gFailure.told = true;
    std::string cannot;
    std::string reason = gFailure.why + (SavedGamesFolderTakesANewFile(&cannot)
                                             ? ". Save this battle by hand to keep it."
                                             : ". Nothing can be saved in the saved games folder (" + cannot + ").");
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    ShowFailureBox("This battle is NOT being kept", reason.c_str());
  }
}

void AutoSlotSavedByHand() {
  // The slot holds the battle as it was just saved, which is the point the
  // battle in hand stands at: a close writes nothing over the save until
  // the battle changes; what it writes then is newer.
  RecordTheSlotAsRead();
  RefreshResumePoint();
  gFailure = FailureNotice{};
  TellWhatTheAutomaticSlotKept();
}

bool KeepWhereThePlayerLeaves() {
  if (!gSnapshot.held) return true;
  if (LeftAsItCameInFromAnotherSlot()) return true;
  const bool kept = WriteHeldCopy(true);
  TellWhatTheAutomaticSlotKept();
  return kept;
}

void NoteHandOver(int slot) {
  gHandOver = HandOver{};
  const std::string path = ResolvePath(ContainerPath(slot));
  if (slot <= 0 || !SlotAsRecorded() || !FileStillAsNoted(path)) return;
  const FileAsSeen saved = LookAtFile(path);
  if (saved.kind == FileAsSeen::Kind::kFile) gHandOver = {slot, saved.stamp};
}

bool TakesUpHandOver(int slot) {
  if (slot <= 0 || slot != gHandOver.slot || !SlotAsRecorded()) return false;
  const FileAsSeen now = LookAtFile(ResolvePath(ContainerPath(slot)));
  return now.kind == FileAsSeen::Kind::kFile && now.stamp == gHandOver.saved;
}

int TakeKeptAsideSlot() {
  if (gKeptAsideTold) return 0;
  gKeptAsideTold = true;
  return gKeptAsideSlot;
}

bool HoldsResumePoint() { return gSnapshot.held; }

bool AutoSave(int16_t side, RulesAhead ahead) {
  (void)side;
  if (IsEmailGame()) return false;
  RefreshResumePoint(ahead);
  const bool saved = WriteHeldCopy(true);
  // Before the opening passes the screen still shows what the player left
  // (the player control screen): he is told over his first menu instead.
  if (ahead != RULES_OPENING_PASSES) TellWhatTheAutomaticSlotKept();
  return saved;
}

bool ResumablePhase(int phase) {
  return phase == PHASE_DEPLOY_SIDE1 || phase == PHASE_DEPLOY_SIDE0 || phase == PHASE_TURN_SIDE0 ||
         phase == PHASE_TURN_SIDE1 || phase == PHASE_SIDE1_DEPLOYS;
}

ResumePoint::ResumePoint(bool changed) {
  if (changed && ResumablePhase(gScenario.phase)) RefreshResumePoint();
}
