#include "screens/auto_save.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "screens/pbem_banner.h"
#include "screens/slot_screens.h"
#include "ui/panes.h"
#include "ui/text.h"

const char kAutoSaveTitle[] = ">> Auto-Saved Game";

namespace {

bool gAtResumePoint = false;

constexpr int kTitleBytes = 120;
constexpr char kTitleFile[] = "saved games/TqSv000.cmt";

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

}  // namespace

bool AutoSave(int16_t side) {
  (void)side;
  if (IsEmailGame()) return false;
  int32_t list[kChunkListLength];
  std::memcpy(list, gDefaultChunks, sizeof list);
  AddChunkId(BLOCK_REC_CHANNELS, list);
  AddChunkId(BLOCK_REC_BUFFER0, list);
  AddChunkId(BLOCK_REC_BUFFER1, list);
  // The list shows a slot by its title: the automatic slot's says which
  // battle it holds, as a saved game's default title does, and ends with
  // the game's mark so that a save over the slot offers a fresh title.
  char title[kTitleBytes] = {};
  const size_t lead = std::strlen(kAutoSaveTitle);
  std::memcpy(title, kAutoSaveTitle, lead);
  title[lead] = ' ';
  DefaultSaveTitle(title + lead + 1, static_cast<int>(sizeof title - lead - 1));
  // Replaced whole, as every title is: a failed write keeps the old one.
  std::string why;
  if (!ReplaceFileContents(ResolvePath(kTitleFile), title, sizeof title, &why)) {
    ReportFailure((std::string(kTitleFile) + ": " + why).c_str());
    return false;
  }
  if (!SaveContainer(SAVE_GAME, 0, 0, list)) {
    ReportFailure(gContainerError[0] ? gContainerError : "saved game 0");
    return false;
  }
  return true;
}

ResumePoint::ResumePoint() : kept_(gAtResumePoint) { gAtResumePoint = true; }
ResumePoint::~ResumePoint() { gAtResumePoint = kept_; }

bool AtResumePoint() { return gAtResumePoint; }
