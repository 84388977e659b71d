/*
 * Lets the player replace one unit with another unit type of its side's nation. In a campaign the
 * new type is paid from gMoney and limited by class rules; in the scenario editor it is filtered
 * by a chosen page and costs nothing. ChangeUnitScreen builds a ChangeUnitMenu, whose Run loop
 * redraws when asked and passes button ids to Act. Each Draw rebuilds the candidate list from the
 * loaded OOB image through Allowed, which hands off to CampaignChangeAllowed or
 * EditorChangeAllowed. ChangeTo rebuilds the unit record with CreateUnit, keeps its morale, and
 * then reloads the side's nation file so later list reads use it.
 */
#include "flow/change_unit_screen.h"

#include <cstring>
#include <initializer_list>
#include <span>
#include <string>

#include "battle/end_of_phase.h"
#include "flow/purchase_screen.h"
#include "formats/oob.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/standard_buttons.h"
#include "screens/unit_stepping.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

// Button ids. List rows take kFirstRowId..kFirstRowId+19 and panel units take kUnitButtonBase plus
// a unit index. The four page buttons are consecutive, so id - kArmourId + 1 gives pages 1 to 4.
enum : int16_t {
  kFirstRowId = 2,
  kMoreId = 1000,
  kPreviousRowsId = 1001,
  kArmourId = 2001,
  kArtilleryId = 2002,
  kInfantryId = 2003,
  kMiscId = 2004,
  kExitId = 2099,
  kUnitButtonBase = 5000,
  kPanelPreviousId = 6000,
  kPanelNextId = 6001,
  kPanelFirstId = 6002,
};
// kRowsPerPage is the number of candidate rows per list page and kMaxCandidates caps the whole
// list. kPanelHistory is how many earlier panel starts can be stepped back through.
constexpr int kRowsPerPage = 20;
constexpr int kMaxCandidates = 999;
constexpr int kPanelHistory = 20;
constexpr int kNavalArtillery = 10;

bool In(uint8_t c, std::initializer_list<int> classes) {
  for (int k : classes)
    if (k == c) return true;
  return false;
}
// Category drives both the page a class is listed on and most campaign rules below.
int Category(uint8_t c) { return gClassCategory[c]; }

// Fortifications, landing craft and boats, aircraft, crews, headquarters.
bool NeverChangedInto(uint8_t c) {
  return In(c, {0, 41, 42, 43, 44, 46, 47, 48, 50, 54, 55, 60, 61, 62, 214, 215, 223, 253});
}
bool IsHelicopter(uint8_t c) { return In(c, {53, 203, 204, 205, 221, 222}); }
// Machine-gun and missile teams.
bool IsTeam(uint8_t c) { return In(c, {4, 29, 144, 149, 176, 177, 193, 194, 254}); }
bool IsForwardObserver(uint8_t c) { return In(c, {63, 229, 243}); }
// The aircraft classes a unit that is no aircraft never becomes in the editor.
bool EditorAircraft(uint8_t c) { return In(c, {44, 47, 50, 60, 62, 214, 215, 253}); }
// The aircraft a unit may be in the editor.
bool AircraftUnit(uint8_t c) { return In(c, {44, 47, 50, 60, 62, 214, 215, 223, 253}); }

// Every OobByte, OobWord and OobName read below goes through this span, so the side's nation file
// must be loaded first.
std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }
uint8_t TypeClass(int k) { return OobByte(Image(), kOobUnitClass, k); }
// A type counts as a naval gun when its first weapon slot names a weapon (above 0) whose class is
// 10. Only the campaign rules use this.
bool NavalGun(int k) {
  const int weapon = OobByte(Image(), kOobUnitWeapons, k, 0);
  return weapon > 0 && OobByte(Image(), kOobWeaponClass, weapon) == kNavalArtillery;
}

// In service at the battle month: a first year of 0 counts as 1910.
bool InServiceAtBattle(int k) {
  // Years are compared as stored bytes, with a first year below 10 raised to 10. Months matter
  // only in the boundary years: a first year of 40 with first month 6 fails for a battle in 40/3
  // and passes for 40/6.
  const int year = gScenario.year, month = gScenario.month;
  int first = OobByte(Image(), kOobUnitFirstYear, k);
  if (first < 10) first = 10;
  const int last = OobByte(Image(), kOobUnitLastYear, k);
  if (first > year || last < year) return false;
  if (first == year && OobByte(Image(), kOobUnitFirstMonth, k) > month) return false;
  if (last == year && OobByte(Image(), kOobUnitLastMonth, k) < month) return false;
  return true;
}

Menu gChangeMenu;

// Holds one visit to the change screen: the unit being changed (panel clicks can switch it), the
// candidate list and its scroll position, and the unit panel's paging history.
class ChangeUnitMenu {
 public:
  explicit ChangeUnitMenu(int16_t unit) : unit_(unit), side_(gUnit[unit].side) {}

  void Run() {
    DisableColourCycling();
    ClearActiveMenus();
    ResetMouseButtons();
    gCurrentSide = side_;
    panelStart_ = FirstUnitOfSide(side_);
    SetStandardPanes(&dx_, &dy_);
    // If loading fails or the buffer holds another nation, the list stays empty rather than being
    // read from the wrong file.
    loaded_ = LoadOobFile(gScenario.nation[side_]) != nullptr && gOobBufferNation == gScenario.nation[side_];
    Choose(unit_);
    while (!done_) {
      // Draw runs only when an action asked for it, since it rebuilds the list and reopens the
      // menu.
      if (redraw_) Draw();
      SalServeMessages();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      PresentScreen();
      // -1 means no button this poll; the short sleep keeps the idle loop from spinning.
      if (id == -1) {
        SalSleep(5);
        continue;
      }
      ResetMouseButtons();
      Act(id);
    }
    // Puts back the shared pane, hover and picture state that Draw changed, so later screens do
    // not show this screen's hover pictures.
    gCurrentPane = 5;
    gHoverPictures = 0;
    gHoverUnitPage = 0;
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    SetTitleBarPane(gLayoutRect[4][0] + dx_, gLayoutRect[4][1] + dy_, gLayoutRect[4][2] + dx_,
                    gLayoutRect[4][3] + dy_);
    CloseMenu(&gChangeMenu);
    ResetMouseButtons();
    ClearActiveMenus();
  }

 private:
  // Switching units resets the page to the new unit's class and scrolls the list back to the top.
  void Choose(int16_t unit) {
    unit_ = unit;
    const uint8_t c = gUnit[unit_].unitClass;
    page_ = ChangeUnitPage(c);
    listStart_ = 0;
    ClearHelpTexts();
    gHoverPictures = 1;
    redraw_ = true;
  }

  bool Allowed(int k) const {
    const uint8_t from = gUnit[unit_].unitClass;
    const uint8_t to = TypeClass(k);
    // The side's first unit counts as its command unit. It gets wider campaign choices, and in the
    // editor page 3 also offers it page-1 types.
    const bool command = unit_ == FirstUnitOfSide(side_);
    if (gEditorMode) return EditorChangeAllowed(from, command, page_, to);
    return CampaignChangeAllowed(from, command, to, NavalGun(k));
  }

  // Rebuilds list_ from scratch. Candidates are ordered by class number, then by entry number
  // within a class, up to kMaxCandidates entries.
  void BuildList() {
    length_ = 0;
    if (!loaded_) return;
    const int nation = gScenario.nation[side_];
    // Class 0 is considered only in the editor.
    for (int c = gEditorMode ? 0 : 1; c <= 255; ++c) {
      for (int k = 1; k < kOobUnitEntries && length_ < kMaxCandidates; ++k) {
        if (TypeClass(k) != c || !InServiceAtBattle(k)) continue;
        const int typeNation = OobByte(Image(), kOobUnitNation, k);
        // Classes 41 and 42 are taken from any nation in the file; every other class must match
        // the side's nation.
        if (typeNation != nation && c != 41 && c != 42) continue;
        // In a campaign, types dearer than the money left are dropped, so the list shrinks as
        // money is spent.
        if (!gEditorMode && Price(k) > gMoney) continue;
        if (Allowed(k)) list_[length_++] = static_cast<int16_t>(k);
      }
    }
  }

  int Price(int k) const { return PurchaseCost(OobWord(Image(), kOobUnitCost, k), side_, 0, 0); }

  void Draw() {
    SetStandardPanes(&dx_, &dy_);
    SetTitleBarPane(66 + dx_, 4 + dy_, 572 + dx_, 20 + dy_);
    LoadScreenShape("batbut.shp");
    ClearHelpTexts();
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    gCurrentPane = 5;
    ReopenMenu(&gChangeMenu, 10, 40, -1, "");
    ActivateMenu(&gChangeMenu);
    DrawUnitPanel();

    // Saves the message ink so the headings leave the ink set elsewhere unchanged.
    const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
    SetMessageInk(243);
    PrintAt(67, 44, "CHANGE UNIT MENU");
    if (!gEditorMode) {
      SetTextCursor(45, 59);
      PrintAt(45, 59, "Spend: %d\n", static_cast<int>(gMoney));
    }
    SetMessageInk(1);
    PrintAt(38, 76, "   SELECT UNIT TYPE");
    SetMessageInk(keptInk);

    BuildList();
    // After a purchase the list may be shorter than the scroll position, so it starts again at row
    // 0.
    if (listStart_ >= length_) listStart_ = 0;
    const ButtonStyle keptStyle = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, UnitListTextColours};
    int y = 90;
    // Rows are 12 pixels apart from y 90. The 20th row sits at 318, and More and Previous follow
    // at 330 and 342, above the page buttons at 360.
    for (int r = 0; r < kRowsPerPage && listStart_ + r < length_; ++r, y += 12) {
      const int k = list_[listStart_ + r];
      const std::string name = OobName(Image(), kOobUnitName, k);
      const int id = kFirstRowId + r;
      // Category-3 types that cannot move get one asterisk, or two when their size byte exceeds 2.
      const bool fixedGun = Category(TypeClass(k)) == 3 && OobByte(Image(), kOobUnitSpeed, k) == 0;
      if (fixedGun && OobByte(Image(), kOobUnitSize, k) > 2)
        AddTextButtonAt(id, 38, y, &gChangeMenu, "  %.15s**\n", name.c_str());
      else if (fixedGun)
        AddTextButtonAt(id, 38, y, &gChangeMenu, "  %.15s*\n", name.c_str());
      else
        AddTextButtonAt(id, 38, y, &gChangeMenu, "  %.15s\n", name.c_str());
      SetHelpText(id, "%.15s", name.c_str());
      // The picture and OOB row are stored by button id and feed the hover picture shown in the
      // portrait frame.
      gButtonPicture[id] = static_cast<int16_t>(OobWord(Image(), kOobUnitPicture, k));
      gButtonUnitRow[id] = static_cast<int16_t>(k);
    }
    if (listStart_ + kRowsPerPage < length_) {
      AddTextButtonAt(kMoreId, 38, y, &gChangeMenu, "  More units\n");
      SetHelpText(kMoreId, "Show more unit types");
      y += 12;
    }
    if (listStart_ > 0) {
      AddTextButtonAt(kPreviousRowsId, 38, y, &gChangeMenu, "  Previous\n");
      SetHelpText(kPreviousRowsId, "Show previous unit types");
    }
    gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
    // Page buttons exist only in the editor. In a campaign page_ does not affect the list at all.
    if (gEditorMode) {
      PageButton(kArmourId, 237, 360, "Armour", "Select Armoured Units");
      PageButton(kInfantryId, 357, 360, "Infantry", "Select Infantry Type Units");
      PageButton(kArtilleryId, 237, 400, "Artillery", "Select Gun and Artillery Units");
      PageButton(kMiscId, 357, 400, "Misc", "Select Miscellaneous Units");
    }
    PageButton(kExitId, 50, 400, "Exit", "Exit Change unit screen");
    gButtonStyle = keptStyle;

    // The picture of the type under the mouse goes inside this frame.
    if (const VfxPane* pane = gPane[5]) {
      // The frame runs from 266,23 to 427,104, and the portrait origin below is set 2 pixels
      // inside it.
      VfxDrawLine(pane, 266, 23, 427, 23, 0, 14);
      VfxDrawLine(pane, 427, 23, 427, 104, 0, 14);
      VfxDrawLine(pane, 427, 104, 266, 104, 0, 14);
      VfxDrawLine(pane, 266, 104, 266, 23, 0, 14);
    }
    gPortraitBoxX = static_cast<int16_t>(dx_ + 268);
    gPortraitBoxY = static_cast<int16_t>(dy_ + 25);
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  // In the editor the current page's button is drawn pressed: Armour 2001 is page 1 and Misc 2004
  // is page 4.
  void PageButton(int16_t id, int x, int y, const char* caption, const char* help) {
    AddShapeButtonText(&gChangeMenu, id, x, y, gScreenShape, 0, "%s", caption);
    SetHelpText(id, "%s", help);
    if (gEditorMode && id - kArmourId + 1 == page_) SetButtonState(&gChangeMenu, id, kButtonPressed);
  }

  // The side's units from the panel's start in formation order, through
  // the purchase screen's unit list; remembers where the next page starts.
  void DrawUnitPanel() {
    const int16_t first = FirstUnitOfSide(side_);
    // Falls back to the side's first unit when the stored start has left play or changed side.
    if (!IsUnitInPlay(panelStart_) || gUnit[panelStart_].side != side_) panelStart_ = first;
    const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
    // gChangeUnitMode and gCurrentSide are set only for the ShowUnitList call and restored after
    // it.
    const uint8_t keptMode = gChangeUnitMode;
    const auto keptSide = gCurrentSide;
    gChangeUnitMode = 1;
    gCurrentSide = static_cast<decltype(gCurrentSide)>(side_);
    const int16_t last = ShowUnitList(1, panelStart_, 1, 1, unit_);
    gChangeUnitMode = keptMode;
    gCurrentSide = keptSide;
    SetMessageInk(keptInk);
    // The next panel page starts after the last unit shown. It is -1 when there is none, or when
    // the search returns the first unit, the last unit shown or the current start.
    const int16_t next = IsUnitInPlay(last) ? FindNextUnit(last, side_, 1) : -1;
    panelNext_ = (next < 0 || next == first || next == last || next == panelStart_) ? -1 : next;
    ResetTextColours();
  }

  // Every handled id except Exit ends by asking for a redraw; unknown ids change nothing.
  void Act(int16_t id) {
    if (id >= kFirstRowId && id < kFirstRowId + kRowsPerPage) {
      // Row ids map to list_ through the scroll position, and a row past length_ is ignored.
      const int index = listStart_ + id - kFirstRowId;
      if (index < length_) ChangeTo(list_[index]);
    } else if (id >= kArmourId && id <= kMiscId) {
      if (!gEditorMode) return;
      page_ = id - kArmourId + 1;
      listStart_ = 0;
    } else if (id == kMoreId) {
      if (listStart_ + kRowsPerPage < length_) listStart_ = static_cast<int16_t>(listStart_ + kRowsPerPage);
    } else if (id == kPreviousRowsId) {
      // Steps back 20 rows without going below 0: from 20 or 10 it goes to 0, and from 40 to 20.
      listStart_ = static_cast<int16_t>(listStart_ > kRowsPerPage ? listStart_ - kRowsPerPage : 0);
    } else if (id == kPanelNextId) {
      if (panelNext_ < 0) return;
      // Once 20 starts are stored, further starts are not recorded.
      if (historyCount_ < kPanelHistory) history_[historyCount_++] = panelStart_;
      panelStart_ = panelNext_;
    } else if (id == kPanelPreviousId) {
      // With no history left, Previous goes back to the side's first unit.
      panelStart_ = historyCount_ > 0 ? history_[--historyCount_] : FirstUnitOfSide(side_);
    } else if (id == kPanelFirstId) {
      panelStart_ = FirstUnitOfSide(side_);
      historyCount_ = 0;
      listStart_ = 0;
    } else if (id >= kUnitButtonBase && id < kUnitButtonBase + kMaxUnits) {
      const int16_t u = static_cast<int16_t>(id - kUnitButtonBase);
      if (!IsUnitInPlay(u) || gUnit[u].side != side_) return;
      Choose(u);
    } else if (id == kExitId) {
      done_ = true;
      return;
    } else {
      return;
    }
    redraw_ = true;
  }

  // Turns unit_ into OOB entry k. In a campaign the price is checked again and charged, and
  // experience drops to 95%. Morale is kept, and the record's cost becomes the new price.
  void ChangeTo(int k) {
    UnitRecord& u = gUnit[unit_];
    // In the editor, units of classes 42 and 54 are never changed.
    if (gEditorMode && In(u.unitClass, {42, 54})) return;
    const int price = Price(k);
    // The list is built against the money; a stale row must not overspend.
    if (!gEditorMode && price > gMoney) return;
    // Saved before CreateUnit rebuilds the record, so they can be put back whether creation
    // succeeds or fails.
    const uint8_t experience = u.experience, morale = u.morale;
    const int16_t oldEntry = static_cast<int16_t>(u.oobEntry);
    const uint16_t oldCost = u.cost;
    u.damage = 0;
    const int16_t crew = u.crewVehicle;
    // A linked crew is handled through RemountCrew before the record is rebuilt. The crew must be
    // a different unit that is in play and whose own link points back.
    if (crew != unit_ && IsUnitInPlay(crew) && gUnit[crew].crewVehicle == unit_) RemountCrew(unit_, crew, 999);
    // All four weapon slots are emptied so no slot of the old type carries over.
    for (int w = 0; w < 4; ++w) {
      u.weaponSlot[w] = -1;
      u.weaponNation[w] = 0;
      u.weaponEntry[w] = 0;
    }
    // CreateUnit's last argument is 1 only when the unit has no men left.
    const int withLeader = u.men > 0 ? 0 : 1;
    if (!CreateUnit(unit_, static_cast<int16_t>(k), side_, withLeader)) {
      // The new type could not be had (no free type slot, the file gone):
      // the unit goes back to its old type rather than stay an empty
      // record in the force, and nothing is paid.
      CreateUnit(unit_, oldEntry, side_, 0);
      LoadOobFile(gScenario.nation[side_]);
      u.experience = experience;
      u.morale = morale;
      u.cost = oldCost;
      return;
    }
    LoadOobFile(gScenario.nation[side_]);
    // Integer percentage: experience 80 becomes 76, and 9 becomes 8.
    u.experience = static_cast<uint8_t>(gEditorMode ? experience : experience * 95 / 100);
    u.morale = morale;
    // The record's cost and gSpent both stop at 65535 instead of wrapping.
    u.cost = static_cast<uint16_t>(price > 65535 ? 65535 : price);
    if (!gEditorMode) {
      const int spent = gSpent + price;
      gSpent = static_cast<uint16_t>(spent > 65535 ? 65535 : spent);
      gMoney -= price;
    }
  }

  int16_t unit_;
  int side_;
  int page_ = 0;
  // Candidate OOB entries for the current page and money, valid up to length_. listStart_ is the
  // first row shown.
  int16_t list_[kMaxCandidates] = {};
  int length_ = 0;
  int16_t listStart_ = 0;
  // panelStart_ is the first unit the panel shows and panelNext_ the start of its next page, or
  // -1. history_ keeps earlier starts for Previous.
  int16_t panelStart_ = -1;
  int16_t panelNext_ = -1;
  int16_t history_[kPanelHistory] = {};
  int historyCount_ = 0;
  int dx_ = 0, dy_ = 0;
  bool loaded_ = false;
  bool redraw_ = true;
  bool done_ = false;
};

}  // namespace

// Category 1 gives page 1 Armour, 3 and 7 give 2 Artillery, 4 and 5 give 3 Infantry, and 2 and 6
// give 4 Misc. Any other category gives 0, which leaves the editor list empty until a page button
// is pressed.
int ChangeUnitPage(uint8_t unitClass) {
  switch (Category(unitClass)) {
    case 1: return 1;
    case 3: case 7: return 2;
    case 4: case 5: return 3;
    case 2: case 6: return 4;
    default: return 0;
  }
}

// The checks run in order and the first that applies decides: excluded targets, then the command
// unit, then helicopters, then the source category.
bool CampaignChangeAllowed(uint8_t from, bool commandUnit, uint8_t to, bool navalGun) {
  if (NeverChangedInto(to)) return false;
  // The command unit may become any type not excluded above except a naval gun, whatever the
  // categories.
  if (commandUnit) return !navalGun;
  const int fromCat = Category(from), toCat = Category(to);
  // Helicopters are tested before categories, so this rule holds whatever their own category.
  if (IsHelicopter(from)) return IsHelicopter(to) || toCat == 2;
  // Three listed groups of category-1 classes get wider choices; any other category-1 class stays
  // within category 1.
  if (fromCat == 1) {
    if (In(from, {18, 19, 21, 22, 30, 38, 39, 52, 128, 130, 133, 137, 245}))
      return !navalGun && (toCat == 1 || toCat == 2 || toCat == 3 || toCat == 7);
    if (In(from, {11, 32, 108})) return toCat == 1 || toCat == 2;
    if (from == 57)
      return !navalGun && (In(to, {63, 243, 229, 57, 204}) || toCat == 2 || toCat == 3 || toCat == 7);
    return toCat == 1;
  }
  if (fromCat == 2 || fromCat == 6) return toCat == 2 || toCat == 6 || In(to, {11, 32, 49, 108, 187, 188});
  if (fromCat == 3 || fromCat == 7) {
    if (navalGun) return false;
    // Category 7 may not become a machine-gun or missile team, even where the list below names
    // one.
    if (fromCat == 7 && IsTeam(to)) return false;
    return toCat == 3 || toCat == 7 ||
           In(to, {4, 18, 19, 21, 22, 29, 30, 38, 39, 52, 57, 63, 128, 130, 133, 137, 144, 149, 176, 177, 181, 193,
                   194, 204, 229, 243, 245, 254});
  }
  // A category-4 or 5 unit may become any category-4 or 5 type. It may become class 57 only as a
  // forward observer, and a category-3 type only as a team and only when that type is not a naval
  // gun.
  if (fromCat == 4 || fromCat == 5) {
    if (toCat == 4 || toCat == 5) return true;
    if (to == 57) return IsForwardObserver(from);
    if (toCat == 3) return IsTeam(from) && !navalGun;
    return false;
  }
  // Any other source category gives false.
  return false;
}

// Classes 42 and 54 are excluded in both directions, aircraft map only to aircraft, and everything
// else must sit on the page shown.
bool EditorChangeAllowed(uint8_t from, bool commandUnit, int page, uint8_t to) {
  if (In(from, {42, 54}) || In(to, {42, 54})) return false;
  // An aircraft may only be another strike aircraft, listed with the guns
  // as on the purchase screen.
  if (AircraftUnit(from)) return page == 2 && In(to, {44, 223});
  if (EditorAircraft(to)) return false;
  const int toPage = ChangeUnitPage(to);
  switch (page) {
    case 1: return toPage == 1 && !In(to, {0, 44, 223});
    case 2: return toPage == 2 && to != 0;
    // The Infantry page also offers Armour-page types to the command unit.
    case 3: return toPage == 3 || (commandUnit && toPage == 1);
    // Class 0 is always offered on the Misc page.
    case 4: return toPage == 4 || to == 0;
    default: return false;
  }
}

// Returns at once unless the unit is in play on side 0 or 1.
void ChangeUnitScreen(int16_t unit) {
  if (!IsUnitInPlay(unit) || (gUnit[unit].side != 0 && gUnit[unit].side != 1)) return;
  ChangeUnitMenu menu(unit);
  menu.Run();
}
