#include "screens/auto_save.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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

// The first free saved-game slot, 0 when every one is taken.
int FreeSlot() {
  for (int slot = 1; slot <= kLastSlot; ++slot)
    if (!ResolvedFileExists(ContainerPath(slot)) && !ResolvedFileExists(TitlePath(slot))) return slot;
  return 0;
}

// Before another battle first takes the automatic slot, the unfinished one
// it holds goes to a free slot, title and all; false when it could not be
// kept, and then the slot must stay as it is.
bool KeepSlotBattleAside(std::string* why) {
  if (gSlotHoldsBattleInHand || !SlotHoldsUnfinishedBattle()) return true;
  // A keep-aside stopped earlier (the game ended in the middle of it) is
  // undone or finished first: its journal would refuse this one.
  const std::string saves = std::filesystem::path(ResolvePath(ContainerPath(0))).parent_path().string();
  const LeftBehind found = RecoverInterruptedChange(saves.empty() ? "." : saves);
  if (!found.empty()) std::fprintf(stderr, "%s\n", DescribeLeftBehind(found).c_str());
  const int slot = FreeSlot();
  if (slot == 0) {
    *why = "the automatic slot holds an unfinished battle and no slot is free to keep it in";
    return false;
  }
  // The saved game and its title go together or not at all.
  const std::string kept = "saved game " + std::to_string(slot);
  FileTransaction copy({"Keeping the automatic slot's unfinished battle in " + kept, kept + " is free",
                        "the battle is kept in " + kept});
  copy.Copy(ResolvePath(ContainerPath(0)), ResolvePath(ContainerPath(slot)));
  if (ResolvedFileExists(TitlePath(0)))
    copy.Copy(ResolvePath(TitlePath(0)), ResolvePath(TitlePath(slot)));
  if (!copy.Commit(why)) return false;
  gKeptAsideSlot = slot;
  gKeptAsideTold = false;
  std::fprintf(stderr, "The unfinished battle of the automatic slot was kept in saved game %d.\n", slot);
  return true;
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
  if (!WriteSnapshot(&why)) {
    ReportFailure(why.c_str());
    return false;
  }
  if (const int kept = TakeKeptAsideSlot()) {
    char headline[96];
    std::snprintf(headline, sizeof headline, "Your unfinished battle was kept in saved game %d", kept);
    ShowFailureBox(headline,
                   "The automatic slot holds this battle now. Load the other one from the saved games "
                   "list to play it on.");
  }
  return true;
}

bool ResumablePhase(int phase) {
  return phase == PHASE_DEPLOY_SIDE1 || phase == PHASE_DEPLOY_SIDE0 || phase == PHASE_TURN_SIDE0 ||
         phase == PHASE_TURN_SIDE1 || phase == PHASE_SIDE1_DEPLOYS;
}

ResumePoint::ResumePoint(bool changed) {
  if (changed && ResumablePhase(gScenario.phase)) RefreshResumePoint();
}
