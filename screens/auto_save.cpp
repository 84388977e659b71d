#include "screens/auto_save.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/file_transaction.h"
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
static_assert(sizeof kKeptAsideTitle == sizeof kAutoSaveTitle, "the lead is replaced in place");

namespace {

constexpr int kTitleBytes = 120;

struct Snapshot {
  bool held = false;
  bool written = false;
  char title[kTitleBytes] = {};
  ContainerCopy container;
};
Snapshot gSnapshot;

// Whether the automatic slot holds the battle in hand (or what a write of
// it may replace): it was loaded from there or written there since it began.
bool gSlotHoldsBattleInHand = false;
// Where the last battle put aside was kept, 0 when none; and whether the
// player has been told.
int gKeptAsideSlot = 0;
bool gKeptAsideTold = true;
// Whether the player of the battle in hand is to be told, or has been,
// that it is not being kept (the automatic slot's battle had nowhere to go).
bool gNotKeptPending = false;
bool gNotKeptTold = false;

// The rules-ahead mark of the saved game last loaded, until the turn loop
// that resumes it reaches its first rules.
RulesAheadMark gLoadedMark{};

std::string TitlePath(int slot) {
  char path[kSavePathSize];
  return SaveCommentPath(path, slot, 0);
}

std::string ContainerPath(int slot) {
  char path[kSavePathSize];
  return SavePath(path, SAVE_GAME, slot, 0);
}

// A battle (or a campaign between its battles) the player can still take
// up; an ended single battle, an empty slot or a file that is no saved game
// is nothing to keep.
bool SlotHoldsUnfinishedBattle() {
  ScenarioHeader header{};
  if (!PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header)) return false;
  return !SavedBattleOver(header) || header.campaignStarted != 0;
}

const char kNoSlotToKeepIt[] = "the automatic slot holds an unfinished battle and no slot is free to keep it in";

// The saved-games folder, where a slot's container and its title both lie,
// and the name of a slot's file in it.
std::string SavesFolder() {
  const std::string path = ContainerPath(0);
  return path.substr(0, path.find_last_of("/\\"));
}
std::string NameInFolder(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// The first free saved-game slot after `after`, 0 when every one is taken:
// nothing stands at the name of its container or of its title, in any case
// of the letters (a file, a folder, or a link, even one to nothing, which
// is the user's to keep). `saves` is the folder listed once for the search.
int FreeSlot(int after, const FolderNames& saves) {
  for (int slot = after + 1; slot <= kLastSlot; ++slot)
    if (!saves.Has(NameInFolder(ContainerPath(slot))) && !saves.Has(NameInFolder(TitlePath(slot)))) return slot;
  return 0;
}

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
// at all. The search found the slot free in a listing made before; a slot
// something stands at now (another program's file), is left as it is, and
// *taken says so.
bool CopySlotBattleTo(int slot, bool* taken, std::string* why) {
  const FolderNames now(SavesFolder());
  const std::string containerName = NameInFolder(ContainerPath(slot)), titleName = NameInFolder(TitlePath(slot));
  *taken = now.Has(containerName) || now.Has(titleName);
  if (*taken) return false;
  const std::string container = now.Resolve(containerName), titlePath = now.Resolve(titleName);
  const std::string kept = "saved game " + std::to_string(slot);
  FileTransaction copy({"Keeping the automatic slot's unfinished battle in " + kept, kept + " is free",
                        "the battle is kept in " + kept});
  copy.Copy(ResolvePath(ContainerPath(0)), container);
  const std::vector<char> title = KeptAsideTitle();
  if (!title.empty()) {
    if (!copy.Claim(titlePath, why) || !ReplaceFileContents(titlePath, title.data(), title.size(), why)) {
      *why = TitlePath(slot) + ": " + *why;
      return false;
    }
  }
  return copy.Commit(why);
}

// Before another battle first takes the automatic slot, the unfinished one
// it holds goes to a free slot, title and all (a slot that cannot be
// written, or was taken since the folder was listed, is passed over for
// the next); false when it could not be kept,
// and then the slot must stay as it is.
bool KeepSlotBattleAside(std::string* why) {
  if (gSlotHoldsBattleInHand || !SlotHoldsUnfinishedBattle()) return true;
  std::string failed;
  const FolderNames saves(SavesFolder());
  for (int slot = FreeSlot(0, saves); slot != 0; slot = FreeSlot(slot, saves)) {
    std::string slotWhy;
    bool taken = false;
    if (!CopySlotBattleTo(slot, &taken, &slotWhy)) {
      if (taken) continue;
      std::fprintf(stderr, "Saved game %d cannot be written: %s\n", slot, slotWhy.c_str());
      if (failed.empty()) failed = slotWhy;
      continue;
    }
    gKeptAsideSlot = slot;
    gKeptAsideTold = false;
    std::fprintf(stderr, "The unfinished battle of the automatic slot was kept in saved game %d.\n", slot);
    return true;
  }
  *why = failed.empty() ? kNoSlotToKeepIt : std::string(kNoSlotToKeepIt) + " (" + failed + ")";
  return false;
}


void ReportFailure(const char* what) {
  constexpr int kMessageBar = 3;
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gTextBackground = -1;
  gCurrentPane = kMessageBar;
  PrintAt(16, 8, "AUTO-SAVE FAILED: %.100s", what);
  // Also where it outlasts the window, which a close takes away at once.
  std::fprintf(stderr, "AUTO-SAVE FAILED: %s\n", what);
  PumpAndPresent();
}

// Writes the held copy; why it failed in *why.
bool WriteSnapshot(std::string* why) {
  if (!KeepSlotBattleAside(why)) return false;
  // Replaced whole, as every title is: a failed write keeps the old one.
  const std::string title = TitlePath(0);
  if (!ReplaceFileContents(ResolvePath(title), gSnapshot.title, sizeof gSnapshot.title, why)) {
    *why = title + ": " + *why;
    return false;
  }
  if (!SaveContainerCopy(gSnapshot.container, 0, 0)) {
    *why = gContainerError[0] ? gContainerError : "saved game 0";
    return false;
  }
  gSnapshot.written = true;
  gSlotHoldsBattleInHand = true;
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
  gSnapshot.written = false;
}

void MarkTheVerdict() {
  // The last verdict on the forces, which the phases to come read.
  for (int side = 0; side < 2; ++side) gExtraBlock.rulesAhead.sideBroken[side] = gSideBroken[side];
}

void TakeRulesAheadMark(bool keep) {
  gLoadedMark = keep ? gExtraBlock.rulesAhead : RulesAheadMark{};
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

void DropResumePoint() {
  gSnapshot.held = false;
  gSnapshot.written = false;
}

bool WriteResumePoint() {
  if (!gSnapshot.held) return false;
  if (gSnapshot.written) return true;
  std::string why;
  if (WriteSnapshot(&why)) return true;
  std::fprintf(stderr, "AUTO-SAVE FAILED: %s\n", why.c_str());
  return false;
}

void BeginBattleInHand(bool fromAutoSlot) {
  DropResumePoint();
  gLoadedMark = RulesAheadMark{};
  gSlotHoldsBattleInHand = fromAutoSlot;
  gNotKeptPending = gNotKeptTold = false;
}

bool KeepAutoSlotBattleForSaveByHand(std::string* why) { return KeepSlotBattleAside(why); }

void TellWhatTheAutomaticSlotKept() {
  if (const int kept = TakeKeptAsideSlot()) {
    char headline[96];
    std::snprintf(headline, sizeof headline, "Your unfinished battle was kept in saved game %d", kept);
    ShowFailureBox(headline,
                   "The automatic slot holds this battle now. Load the other one from the saved games "
                   "list to play it on.");
  }
  if (gNotKeptPending) {
    gNotKeptPending = false;
    gNotKeptTold = true;
    ShowFailureBox("This battle is NOT being kept",
                   "The automatic slot holds an unfinished battle and every saved game slot is "
                   "taken, so there is nowhere to keep it aside. Save this battle by hand to keep it.");
  }
}

void AutoSlotSavedByHand() {
  gSlotHoldsBattleInHand = true;
  // The slot holds the tables as saved now: a close writes the last resume
  // point there again.
  gSnapshot.written = false;
  TellWhatTheAutomaticSlotKept();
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
  std::string why;
  const bool saved = WriteSnapshot(&why);
  if (!saved) {
    ReportFailure(why.c_str());
    // The unfinished battle of the slot had nowhere to go: nothing of this
    // one is kept, and the player learns it once, in a box, not only from
    // a line the next frame draws over.
    if (!gNotKeptTold && why.rfind(kNoSlotToKeepIt, 0) == 0) gNotKeptPending = true;
  }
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
