#include "flow/formation_delete.h"

#include "platform/vfx.h"
#include "runtime/memory_pool.h"
#include "save/user_campaign.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/purchase.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// The centred message box of the purchase screens; -1 when no pop-up pane
// is free (the message is then not shown).
int OpenMessageBox(const char* text, bool present) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int popup = OpenPopupPane(190 + dx, 41 + dy, 450 + dx, 55 + dy);
  if (popup < 0) return -1;
  const VfxPane* pane = gPane[popup];
  VfxWipePane(pane, 15);
  VfxDrawLine(pane, 0, 0, 258, 0, 0, 14);
  VfxDrawLine(pane, 258, 0, 258, 12, 0, 14);
  VfxDrawLine(pane, 258, 12, 0, 12, 0, 14);
  VfxDrawLine(pane, 0, 12, 0, 0, 0, 14);
  const int kept = gCurrentPane;
  gCurrentPane = popup;
  PrintCentred(1, 1, 260, 12, "%s", text);
  gCurrentPane = kept;
  if (present) PresentScreen();
  return popup;
}

void ShowForASecond(const char* text) {
  const int popup = OpenMessageBox(text, true);
  Delay(1000);
  if (popup >= 0) ClosePopupPane(popup);
}

bool AskYes(const char* question) {
  // The wait presents the box itself; a key pressed before it is not an answer.
  const int popup = OpenMessageBox(question, false);
  const int key = WaitForKeyLowered();
  if (popup >= 0) ClosePopupPane(popup);
  return key == 'y';
}

void ReportBadIndex(int unit) {
  AppendToFile("PBEMPaths.txt", "Crash detected in DeleteLastFormation with index %d \n", unit);
}

}  // namespace

void DeleteLastFormation(int16_t unit) {
  // A unit or formation number that names no live record (a stale list
  // line, a damaged saved file) is written to the turn report and the
  // screen carries on.
  if (!IsUnitIndex(unit) || !gUnit[unit].inUse) {
    ReportBadIndex(unit);
    return;
  }
  const UnitRecord& u = gUnit[unit];
  const int side = u.side;
  const int formation = u.formation;
  if ((side != 0 && side != 1) || formation >= kMaxFormations || !gForm[formation].inUse) {
    ReportBadIndex(unit);
    return;
  }
  if (!gEditorMode && (u.auxiliary == 1 || u.auxiliary == 2)) {
    ShowForASecond("You cannot delete an auxiliary troop formation!");
    return;
  }
  if (unit == FirstUnitOfSide(side) || formation == 0) return;

  bool core = false;
  for (const UnitRecord& r : gUnit) {
    if (r.inUse && r.side == side && r.formation == formation && r.coreUnit) core = true;
  }
  bool refund = false;
  if (core) {
    // A user campaign's fixed core is the author's: not the player's to
    // give back for support points, even before the first battle.
    const bool fixedCore = gCampNum == 3 && UserCampaign().coreType == 1;
    if (!gRebuildMode && (gScenario.battlesFought != 0 || fixedCore)) {
      ShowForASecond("You cannot delete an existing core formation!");
      return;
    }
    if (!AskYes("Delete existing core formation? Y/N")) return;
    // After the first battle the points were earned: give them back to the
    // allowance rather than taking them off what was spent.
    refund = gScenario.battlesFought != 0;
  }
  RemoveBoughtFormation(static_cast<int16_t>(formation), side, refund);
}
