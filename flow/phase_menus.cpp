#include "flow/phase_menus.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/computer_deploy.h"
#include "flow/battle_flow.h"
#include "flow/player_control.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "save/pbem_verify.h"
#include "screens/build_menu.h"
#include "screens/armour_panels.h"
#include "screens/auto_save.h"
#include "screens/deploy_screen.h"
#include "screens/orders_phase.h"
#include "screens/slot_screens.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

constexpr int kPasswordTries = 3;
constexpr int kRowGap = 4;  // between the rows of a menu's column
constexpr int kMenuX = 250, kMenuY = 120;
constexpr int kFlagGap = 4;  // between the flag and the side's line under it
constexpr int kPortraitRowCount = 93;

// Three portraits per row; any such table serves, as long as every screen
// that shows them uses the same one.
int PortraitOf(int row, int column) { return 11200 + row * 3 + column; }

bool SideHasPassword(int side) { return gEmail.password[side & 1][0] != '\0'; }
bool AnyPassword() { return SideHasPassword(0) || SideHasPassword(1); }

// Whether the side's player still has to prove his password at its first
// menu: not when he proved it as he opened the turn file.
bool MustProvePassword(int side) {
  const bool proved = gPasswordProvedSide == side;
  gPasswordProvedSide = -1;
  return SideHasPassword(side) && !proved;
}

void OpenPhaseMenu(Menu* menu, int side, const PortraitRows& portraits) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  ClearActiveMenus();
  ClearHelpTexts();
  gCurrentPane = 5;
  // The title is empty: the side's line takes its place and the buttons
  // stand under it.
  ShowPortraitColumns(portraits);
  // The flag stands over the side's line, its left edge on the column's.
  ShowSideFlagOver(side, kMenuX, kMenuY - kFlagGap);
  OpenMenu(menu, kMenuX, kMenuY, -1, "");
  ActivateMenu(menu);
  AddMenuRow(menu, -1, "%s Player", NationName(gScenario.nation[side]).c_str());
}

void ShowMaskedPassword(int side) {
  if (!SideHasPassword(side)) return;
  char masked[12];
  MaskedPassword(gEmail.password[side], masked, sizeof masked);
  // Under the phase menu, in pane 5 as OpenPhaseMenu centred it.
  gCurrentPane = 5;
  PrintAt(250, 330, "PASSWORD: %s", masked);
}

int16_t NextId(const char* screen = __builtin_FUNCTION()) {
  // The menu offers SAVE GAME: a close while it waits saves what that would.
  const ResumePoint waiting;
  for (;;) {
    const int16_t id = PollButtons(1, screen);
    if (id != -1) {
      ResetMouseButtons();
      return id;
    }
    SalServeMessages();
    PresentScreen();
    SalSleep(5);
  }
}

}  // namespace

int gPasswordProvedSide = -1;

bool ProvePassword(int side) {
  for (int i = 0; i < kPasswordTries; ++i) {
    bool escaped = false;
    if (PasswordPrompt(static_cast<int16_t>(side), &escaped)) return true;
    if (escaped) return false;
  }
  return false;
}

int SideFlagPicture(int side) {
  side &= 1;
  const bool shared = side == 1 && gScenario.nation[0] == gScenario.nation[1];
  return NationPicture(shared ? kSharedNationFlag : gScenario.nation[side], 1);
}

namespace {

// The flags are frames of the battle set-up shape. It is loaded for the
// drawing alone, so that the screen shape the screens after these menus
// expect stays the current one.
constexpr const char* kFlagShape = "battle.shp";

// Draws the side's flag in pane 5 at x, with its top at y, or its bottom at
// y when over is set; its size as ShowSideFlag tells it.
int DrawSideFlag(int side, int x, int y, bool over) {
  const int flag = SideFlagPicture(side);
  if (flag < 0) return 0;
  void* shape = LoadGraphicsFile(kFlagShape);
  if (!shape) return 0;
  int size = 0;
  if (flag < VfxShapeFrameCount(shape)) {
    size = VfxShapeFrameSize(shape, flag);
    DrawShapeFrame(gPane[5], shape, flag, x, over ? y - (size & 0xffff) : y);
  }
  PoolFree(shape);
  return size;
}

}  // namespace

int ShowSideFlag(int side, int x, int y) { return DrawSideFlag(side, x, y, false); }

int ShowSideFlagOver(int side, int x, int bottom) { return DrawSideFlag(side, x, bottom, true); }

PortraitRows PickPortraitRows() {
  PortraitRows rows;
  rows.row[0] = RandomBelow(kPortraitRowCount);
  rows.row[1] = RandomBelow(kPortraitRowCount - 1);
  if (rows.row[1] >= rows.row[0]) ++rows.row[1];  // two different rows
  return rows;
}

void ShowPortraitColumns(const PortraitRows& rows) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  for (int column = 0; column < 2; ++column)
    for (int i = 0; i < kPortraitsPerColumn; ++i)
      ShowPortraitAt(PortraitOf(rows.row[column], i), kPortraitColumnX[column] + dx,
                     kPortraitColumnTop + kPortraitColumnStep * i + dy);
}

Button* AddMenuRow(Menu* menu, int id, const char* format, ...) {
  if (!menu || !menu->first) return nullptr;
  const Button* title = menu->first;
  int bottom = -1;
  for (const Button* b = menu->first; b; b = b->next)
    if (b->caption[0] && b->y1 > bottom) bottom = b->y1;
  menu->cursorX = title->x0;
  menu->cursorY = static_cast<int16_t>(bottom < 0 ? title->y0 : bottom + kRowGap);
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return AddTextButton(id, menu, "%s", text);
}

bool AskYes(const char* question) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  // The box grows to the question, as wide as the centred screen and then
  // a line at a time: a long question is never cut before its Y/N.
  constexpr int kMargin = 6, kLeast = 340, kMost = 620, kMaxLines = 4;
  const std::vector<std::string> lines =
      WrapToWidth(question ? question : "", kMost - 2 * kMargin, kMaxLines);
  int width = kLeast;
  for (const std::string& line : lines)
    width = std::max(width, TextWidth(line.c_str()) + 2 * kMargin);
  const int lineHeight = std::max(FontHeight(gFont), 10) + 2;
  const int height = 20 + lineHeight * (std::max(static_cast<int>(lines.size()), 1) - 1);
  const int x0 = 320 - width / 2;
  const int slot = OpenPopupPane(x0 + dx, 220 + dy, x0 + width + dx, 220 + height + dy);
  if (slot < 0) return false;
  VfxWipePane(gPane[slot], 15);
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAt(kMargin, 4 + lineHeight * static_cast<int>(i), "%s", lines[i].c_str());
  gCurrentPane = kept;
  // Shown by the wait itself: a key that came before the question counts
  // for nothing.
  const bool yes = WaitForKeyLowered() == 'y';
  ClosePopupPane(slot);
  return yes;
}


bool OrdersMenu(int16_t side) {
  side &= 1;
  gViewSide = static_cast<uint8_t>(side);
  ClearActiveMenus();
  UpdateMusic();
  if ((gGameMode == 0 || gGameMode == 1) && gScenario.turn > 1) {
    OrdersPhase(side);
    return true;
  }
  enum : int16_t { kStart = 2, kSave = 3, kQuit = 4, kExit = 5 };
  Menu menu;
  const PortraitRows portraits = PickPortraitRows();
  bool result = true;
  bool first = true;
  for (bool done = false; !done;) {
    OpenPhaseMenu(&menu, side, portraits);
    AddMenuRow(&menu, kStart, "START TURN");
    SetHelpText(kStart, "Go to Map - Give Orders to Units\n");
    if (!AnyPassword()) {
      AddMenuRow(&menu, kSave, "SAVE GAME");
      AddMenuRow(&menu, kQuit, "QUIT ORDERS");
      AddMenuRow(&menu, kExit, "EXIT GAME");
      SetHelpText(kSave, "Save the Game in Progress\n");
      SetHelpText(kQuit, "End the Orders Phase - Go to the Execution Phase\n");
      SetHelpText(kExit, "Exit the Game and go to the Start Menu\n");
    }
    ShowMaskedPassword(side);
    PresentScreen();
    // What the battle's first save kept aside, or could not keep, is told
    // over the menu, once.
    TellWhatTheAutomaticSlotKept();
    if (first) {
      first = false;
      if (MustProvePassword(side)) {
        if (!ProvePassword(side)) {
          result = false;
          break;
        }
        // The prompt's box goes: the menu is drawn again under it.
        continue;
      }
    }
    switch (NextId()) {
      case kStart:
        if (AnyPassword()) {
          CopyPbemBlockToSecurity(gPbemSlot);
          // A start no turn file records is not kept in the store either:
          // the file received would otherwise count as played again.
          if (UpdatePbemCounters(gPbemSlot, side, 1, 0) && !SavePbemGame(side, false))
            (void)UpdatePbemCounters(gPbemSlot, side, -1, 0);
        }
        CloseMenu(&menu);
        OrdersPhase(side);
        if (gOrdersDone) done = true;
        break;
      case kSave:
        if (!AnyPassword()) SaveGameScreen(0);
        break;
      case kQuit:
        if (!AnyPassword()) done = true;
        break;
      case kExit:
        if (!AnyPassword() && AskYes("DO YOU REALLY WANT TO END THE GAME?  Y/N ")) {
          // A battle that could not be kept stays, where SAVE GAME can
          // still keep it, unless he leaves it knowing so.
          if (!KeepWhereThePlayerLeaves() && !AskYes(kLeaveUnkeptQuestion)) break;
          gScenario.turn = 99;
          gQuitToMenu = 1;
          gSpecialBattle = 0;
          done = true;
        }
        break;
      default:
        break;
    }
  }
  CloseMenu(&menu);
  WipeScreen(0);
  StopMusic();
  return result;
}

void DeployMenu(int16_t side) {
  side &= 1;
  gViewSide = static_cast<uint8_t>(side);
  ForgetBuildPurchases(side);
  enum : int16_t { kAuto = 2, kHuman = 3, kSave = 5, kQuit = 6, kExit = 7, kMission = 11 };
  Menu menu;
  const PortraitRows portraits = PickPortraitRows();
  bool first = true, saved = false;
  for (bool done = false; !done;) {
    OpenPhaseMenu(&menu, side, portraits);
    if (gCampNum != 3) {
      AddMenuRow(&menu, kAuto, "AUTO DEPLOY");
      SetHelpText(kAuto, "Your units will be deployed by the computer\n");
    }
    AddMenuRow(&menu, kHuman, "HUMAN DEPLOY");
    AddMenuRow(&menu, kQuit, "QUIT DEPLOY");
    SetHelpText(kHuman, "Go to Map - Deploy Your Units\n");
    SetHelpText(kQuit, "Quit the Deploy Phase - Start the Game\n");
    if (!AnyPassword()) {
      AddMenuRow(&menu, kSave, "SAVE GAME");
      SetHelpText(kSave, "Save the Game in Progress\n");
    }
    AddMenuRow(&menu, kMission, "Mission");
    AddMenuRow(&menu, kExit, "EXIT GAME");
    SetHelpText(kMission, "Show Mission Data");
    SetHelpText(kExit, "Exit the Game and go to the Start Menu\n");
    ShowMaskedPassword(side);
    PresentScreen();
    if (first) {
      first = false;
      if (MustProvePassword(side)) {
        if (!ProvePassword(side)) {
          gScenario.turn = 99;
          break;
        }
        // The prompt's box goes: the menu is drawn again under it.
        continue;
      }
    }
    if (!saved) {
      // The deployment is a point a saved game resumes: the automatic slot
      // takes it as the menu opens, so that a save that cannot be made is
      // told now, over the menu, and not found out only by a close. Player
      // 2's at one machine too: his deployment is kept as every other is.
      saved = true;
      AutoSave(side);
    }
    switch (NextId()) {
      case kAuto:
        if (gCampNum == 3) break;
        CloseMenu(&menu);
        DeployComputerSide(side);
        DeployScreen(side);
        break;
      case kHuman:
        CloseMenu(&menu);
        DeployScreen(side);
        break;
      case kSave:
        if (!AnyPassword()) SaveGameScreen(0);
        break;
      case kMission:
        MissionSummaryBox(side);
        break;
      case kQuit:
        done = true;
        break;
      case kExit:
        if (AskYes("DO YOU REALLY WANT TO END THE GAME ? Y/N ")) {
          if (!KeepWhereThePlayerLeaves() && !AskYes(kLeaveUnkeptQuestion)) break;
          gSpecialBattle = 0;
          gScenario.turn = 99;
          gQuitToMenu = 1;
          done = true;
        }
        break;
      default:
        break;
    }
  }
  CloseMenu(&menu);
  ClearActiveMenus();
}

const char* MissionSummaryText(int side) {
  static const char* const kMissionNames[4] = {"Assault", "Advance", "Delay", "Defend"};
  side &= 1;
  const int mission = gScenario.mission[side];
  const bool attacking = mission == 0 || mission == 1;
  if (!gBeach && !gWideRiver) {
    if (gScenario.mission[0] == gScenario.mission[1]) return "Meeting Engagement";
    return mission < 4 ? kMissionNames[mission] : "";
  }
  if (gBeach && attacking) return "Amphibious Landing";
  if (gWideRiver && attacking) return "River Crossing";
  return "";
}

void MissionSummaryBox(int16_t side) {
  side &= 1;
  ClearActiveMenus();
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int slot = OpenPopupPane(190 + dx, 200 + dy, 450 + dx, 280 + dy);
  if (slot < 0) return;
  VfxWipePane(gPane[slot], 15);
  VfxDrawLine(gPane[slot], 0, 0, 259, 0, 0, 14);
  VfxDrawLine(gPane[slot], 259, 0, 259, 79, 0, 14);
  VfxDrawLine(gPane[slot], 259, 79, 0, 79, 0, 14);
  VfxDrawLine(gPane[slot], 0, 79, 0, 0, 0, 14);
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintAt(16, 16, "%s vs %s\n", NationName(gScenario.nation[side]).c_str(),
          NationName(gScenario.nation[1 - side]).c_str());
  if (gScenario.year < 100)
    PrintAt(16, 26, "Date: %d/19%.2d\n", gScenario.month, gScenario.year);
  else
    PrintAt(16, 26, "Date: %d/20%.2d\n", gScenario.month, gScenario.year - 100);
  // The location's name follows its number on the line: at a fixed place
  // a three-digit number ran into it.
  char name[sizeof gScenario.locationName + 1] = {};
  std::memcpy(name, gScenario.locationName, sizeof gScenario.locationName);
  PrintAt(16, 46, "Battle Location: %d  %s ", gScenario.locationId, name);
  PrintAt(16, 56, "Mission:");
  PrintAt(120, 56, "%s", MissionSummaryText(side));
  gCurrentPane = kept;
  PresentScreen();
  Delay(3000);
  ClosePopupPane(slot);
}
