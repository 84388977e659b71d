#include "screens/mission_panel.h"

#include "platform/vfx.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

const char* const gMissionNames[kMissionCount] = {"Assault",    "Advance",    "Delay",      "Defend",
                                                  "East Front", "West Front", "Asia Front", "Pacific Front"};

namespace {

constexpr int kRightPanel = 1;
constexpr int kPanelInk = 10;
constexpr int kFlagX = 38, kFlagY = 25;
constexpr int kSideFlagFile = 95;  // the icon file of the side flags, Icon0095.shp

// The side's flag frame in the side flag shape; -1 for no side.
int SideFlagFrame(int side) {
  if (side != 0 && side != 1) return -1;
  const bool shared = side == 1 && gScenario.nation[0] == gScenario.nation[1];
  return NationPicture(shared ? kSharedNationFlag : gScenario.nation[side], 3);
}

}  // namespace

void DrawMissionPanel(int side, int mission) {
  DefineStandardPanes();
  const int keptPane = gCurrentPane;
  gCurrentPane = kRightPanel;
  gTextBackground = -1;
  SetMessageInk(kPanelInk);
  SetFont(gTqFont1);
  PrintAt(25, 58, "MISSION\n");
  // The mission comes from the scenario's header; a code past the table
  // names nothing rather than reading past it.
  const bool known = mission >= 0 && mission < kMissionCount;
  PrintAt(25, 70, "%s", known ? gMissionNames[mission] : "");
  PrintAt(25, 90, "Turn %2d", gScenario.turn);
  gCurrentPane = keptPane;

  // The flags come from the icon cache: the panel is drawn again at every
  // step of the computer's turn, and reading and checking the file each
  // time was a good part of that turn.
  const int frame = SideFlagFrame(side);
  if (gIconCells[kSideFlagFile] || AdhFetch(gIconGroup, kSideFlagFile)) {
    const void* flags = gIconCells[kSideFlagFile];
    if (flags && frame >= 0 && frame < VfxShapeFrameCount(flags) && gPane[kRightPanel])
      VfxDrawShape(gPane[kRightPanel], flags, frame, kFlagX, kFlagY);
  }
  PresentScreen();
  SetFont(gTqFont4);
}
