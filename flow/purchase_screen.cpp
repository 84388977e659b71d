/*
 * Runs a human side's purchase screen and draws the UNIT LIST panel that other screens share.
 * PurchaseScreen records which of the side's units were carried over from earlier campaign
 * battles, then runs a PurchaseState loop: serve messages, redraw when redraw_ is set, poll a
 * button, act on it. Draw rebuilds the whole menu each time: the points header, the buttons, the
 * counters, the UNIT LIST through ShowUnitList, and the formation rows that BuildList filters and
 * sorts from the order of battle held in gOobBuffer. UnitListPages keeps the UNIT LIST's page
 * start and handles its delete and paging buttons.
 */
#include "flow/purchase_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "flow/ally_screen.h"
#include "flow/formation_buy_screen.h"
#include "flow/formation_delete.h"
#include "flow/phase_menus.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/deploy_screen.h"
#include "screens/encyclopaedia.h"
#include "screens/hover_help.h"
#include "screens/preferences_screen.h"
#include "screens/unit_stepping.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/list_rows.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// Run reads the value 1 to give the side 99 air strikes; any non-zero value makes Offered hold
// back formations and hides the repair points button.
uint8_t gRebuildPurchase = 0;
uint8_t gHidePurchaseExit = 0;

namespace {

// The units of the buying side that came into the running purchase as
// campaign core from earlier battles.
std::array<bool, kMaxUnits> gCarriedOver{};
// True only while PurchaseScreen runs, when gCarriedOver holds the snapshot taken at its entry.
bool gCarriedOverKnown = false;

// Outside a purchase, a core unit of a campaign that has fought is one
// carried over.
bool CarriedOver(int unit) {
  // Inside a purchase the entry snapshot decides, so a core unit bought during this purchase is
  // never marked as carried over.
  if (gCarriedOverKnown) return gCarriedOver[static_cast<size_t>(unit)];
  return gUnit[unit].coreUnit && gScenario.battlesFought > 0;
}

}  // namespace
uint8_t gChangeUnitMode = 0;
uint8_t gFormationScreenOpen = 0;

namespace {

constexpr int kWholeScreen = 5;
constexpr int kArrowCursor = 0, kHourglassCursor = 2;
// Formation rows per page, so list rows take ids 2 to 26.
constexpr int kPageSize = 25;
// Act refuses a buy once the side has this many formations.
constexpr int kMaxFormationsPerSide = 200;
// Only shown as the core limit when gCamp is 1; the unit limit Act enforces is unitLimit_.
constexpr int kCoreLimit = 200;
constexpr int kMissionAssault = 0, kMissionAdvance = 1, kMissionDelay = 2, kMissionDefend = 3;
// The move kind Offered gives aircraft formations; it is compared with gClassMoveKind values.
constexpr int kFlying = 7;

// Frames of "batbut.shp": a large button, a long thin one.
constexpr int kLargeFrame = 0;
constexpr int kThinFrame = 50;
constexpr int kFormationRowWidth = 170;
// The picture box of the hovered formation's unit (160 x 80).
constexpr int kHoverPictureX = 240, kHoverPictureY = 40;

// Act checks the list-row range first, then lets UnitListPages::Act take 5000 + unit and 6000 to
// 6002, then switches on the rest.
enum : int16_t {
  kFirstListId = 2,
  kMissionId = 101,
  kEncyclopaediaId = 102,
  kMaxPointsId = 103,
  kViewMapId = 104,
  kRepairPointsId = 105,
  kDoneId = 999,
  // The four category ids are consecutive, so category_ = id - kArmourId + 1 and kArmourId +
  // category_ - 1 finds the button to press.
  kArmourId = 1001,
  kArtilleryId = 1002,
  kInfantryId = 1003,
  kMiscId = 1004,
  kMinesId = 2001,
  kUnitButtonBase = 5000,
  kListPrevious = 6000,
  kListNext = 6001,
  kListFirst = 6002,
  kAlliesId = 7000,
  kNextPageId = 8001,
  kPreviousPageId = 8002,
  kExitId = 9999,
};

// These values match the order of battle's purchase pages 1 to 4, which Offered compares with
// category_ directly.
enum Category { kArmour = 1, kArtillery = 2, kInfantry = 3, kMisc = 4 };

// The purchase category of a class category.
int CategoryOfClass(uint8_t unitClass) {
  // Class categories not listed give 0, which no category button matches.
  switch (gClassCategory[unitClass]) {
    case 1: return kArmour;
    case 2: case 4: case 5: return kInfantry;
    case 3: case 7: return kArtillery;
    case 6: return kMisc;
    default: return 0;
  }
}

// Every OobByte and OobWord read goes through this view, so it shows whichever nation LoadOobFile
// loaded last.
std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }
// Entry 0 is excluded for units and formations alike, so 0 can mean none.
bool IsUnitEntry(int k) { return k >= 1 && k < kOobUnitEntries; }
bool IsFormationEntry(int f) { return f >= 1 && f < kOobFormationEntries; }
int FormSlot(int f, int s) { return OobWord(Image(), kOobFormationSlotsColumn, f, s); }
uint8_t UnitClassOf(int k) { return IsUnitEntry(k) ? OobByte(Image(), kOobUnitClass, k) : 0; }

// A slot's unit; a slot naming a sub-formation stands for that formation's
// first unit, so a company is sorted and offered by what it is made of.
int SlotUnit(int f, int s) {
  int v = FormSlot(f, s);
  if (v >= 1000 && IsFormationEntry(v - 1000)) v = FormSlot(v - 1000, 0);
  return IsUnitEntry(v) ? v : 0;
}

// Computed in int, so it goes negative when more was spent than allowed.
int Remaining() { return static_cast<int>(gAllowed) - static_cast<int>(gSpent); }

bool Attacking(int side) {
  const int m = gScenario.mission[side];
  return m == kMissionAssault || m == kMissionAdvance;
}

// One row of the formation list.
struct Listed {
  int16_t formation;
  int16_t unit;  // the representative unit
  uint8_t cat;   // class category of the representative class, for the order
  uint8_t cls;
};

class PurchaseState {
 public:
  // PurchaseScreen creates this on the heap and runs it once.
  explicit PurchaseState(int side) : side_(side) {}

  bool Run() {
    DisableColourCycling();
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    TileBackground(0);
    SetMouseCursor(kArrowCursor);
    // Only the value 1 grants the strikes here.
    if (gRebuildPurchase == 1) gAirControl[side_] = 99;
    // MaxPointsOffered compares against this, so Max Points is offered only while the points left
    // still equal those at entry.
    entryRemaining_ = Remaining();
    gCurrentSide = static_cast<int16_t>(side_);
    entryNation_ = gScenario.nation[side_];
    gHomeNation[side_] = entryNation_;
    gSideBroken[0] = gSideBroken[1] = 0;
    // A campaign core purchase (gCamp 1) allows 200 units; any other purchase allows
    // kMaxUnitsPerSide.
    unitLimit_ = gCamp == 1 ? 200 : kMaxUnitsPerSide;
    PrepareNation();

    // Act sets redraw_ for every id it handles and clears it for unknown ids. After a handled id
    // the loop skips hover and present, because the next pass redraws. It sleeps only when no
    // button was pressed.
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      if (id != -1) {
        ResetMouseButtons();
        Act(id);
        if (done_) break;
        if (redraw_) continue;  // the next frame shows what the choice did
      }
      ShowHoverInfo(0, 0);
      PresentScreen();
      if (id == -1) SalSleep(5);
    }
    gHoverPictures = 0;
    SetMouseCursor(kHourglassCursor);
    CloseMenu(&menu_);
    ClearActiveMenus();
    // EXIT clears the campaign mode and relays the background.
    if (!result_) {
      gCamp = 0;
      TileBackground(0);
    }
    // Undoes any nation change made through ALLIES, whether or not the purchase stands.
    gScenario.nation[side_] = entryNation_;
    gCapturedMode = 0;
    return result_;
  }

 private:
  // The nation the side buys from: its order of battle, the aircraft flags
  // of its formation types and the availability tables.
  void PrepareNation() {
    nation_ = gScenario.nation[side_];
    std::memset(aircraft_, 0, sizeof aircraft_);
    std::memset(strike_, 0, sizeof strike_);
    std::memset(helicopter_, 0, sizeof helicopter_);
    if (LoadOobFile(nation_)) {
      for (int f = 1; f < kOobFormationEntries; ++f) {
        aircraft_[f] = FormationHasAircraft(f);
        strike_[f] = FormationHasStrikeAircraft(f, false);
        helicopter_[f] = FormationHasHelicopter(f);
      }
    }
    BuildAvailableUnitTables(side_);
    pages_.Reset(side_);
    redraw_ = true;
  }

  // Whether formation type f is offered under the selected category, and
  // what it is listed by.
  bool Offered(int f, Listed* out) const {
    const auto b = [&](size_t column) { return OobByte(Image(), column, f); };
    const int u0 = SlotUnit(f, 0), u1 = SlotUnit(f, 1);
    int unit = u0;
    uint8_t c0 = UnitClassOf(u0);
    if (u1 != 0 && UnitClassOf(u1) == 48) {
      unit = u1;
      c0 = 48;
    }
    int kind = aircraft_[f] ? kFlying : gClassMoveKind[c0];
    // A zero from-year is read as 10 for the year check below.
    const int fromYear = b(kOobFormationFromYear) == 0 ? 10 : b(kOobFormationFromYear);
    int page = b(kOobFormationPurchasePage);
    const int type = b(kOobFormationType);
    const bool airLeft = gAirControl[side_] > 0;
    if (page == 5) {
      if (gRebuildPurchase) return false;
      page = kInfantry;
      c0 = airLeft ? 1 : 44;
      if (!airLeft) kind = kFlying;
    }
    if (kind == kFlying) {
      if (!airLeft && !gEditorMode) {
        const bool campaignHelicopters = gCamp != 0 && gScenario.battlesFought == 0 && helicopter_[f];
        if (!campaignHelicopters) return false;
      } else if (gRebuildPurchase && !helicopter_[f]) {
        return false;
      }
    }
    const bool offMapArtillery = c0 == 10 || c0 == 155 || c0 == 156 || c0 == 31;
    if (gBeach && Attacking(side_) && offMapArtillery && type != 4) return false;
    if (c0 == 0 && (gScenario.mission[side_] != kMissionDefend || gRebuildPurchase)) return false;
    if ((type == 2 || type == 3) && strike_[f]) return false;

    if (page >= 1 && page <= 4) {
      if (page != category_) return false;
    } else if (page == 0) {
      const int cat = CategoryOfClass(c0);
      bool listed = false;
      switch (category_) {
        case kArmour: listed = cat == kArmour && c0 != 0 && c0 != 44 && c0 != 223; break;
        case kArtillery: listed = cat == kArtillery || c0 == 44 || c0 == 223; break;
        case kInfantry: listed = cat == kInfantry; break;
        case kMisc: listed = cat == kMisc || c0 == 0; break;
        default: break;
      }
      if (!listed) return false;
    } else {
      return false;
    }

    if (!InDateWindow(b(kOobFormationFromMonth), b(kOobFormationFromYear), b(kOobFormationToMonth),
                      b(kOobFormationToYear))) {
      return false;
    }
    if (b(kOobFormationNation) != nation_) return false;
    const bool naval = type == 4 && gBeach && Attacking(side_);
    // Types above 3 are offered only as type 4 to a beach attacker.
    if (type > 3 && !naval) return false;
    if (gScenario.year < fromYear || gScenario.year > b(kOobFormationToYear)) return false;

    out->formation = static_cast<int16_t>(f);
    out->unit = static_cast<int16_t>(unit);
    out->cls = c0;
    out->cat = gClassCategory[c0];
    return true;
  }

  // Grouped by class category (1 to 8) and class, then by formation index.
  std::vector<Listed> BuildList() const {
    std::vector<Listed> list;
    if (!LoadOobFile(nation_)) return list;
    for (int f = 1; f < kOobFormationEntries; ++f) {
      Listed l;
      if (Offered(f, &l) && l.cat >= 1 && l.cat <= 8) list.push_back(l);
    }
    std::stable_sort(list.begin(), list.end(), [](const Listed& a, const Listed& b) {
      if (a.cat != b.cat) return a.cat < b.cat;
      return a.cls < b.cls;
    });
    return list;
  }

  // The caption goes through "%s", so it is never read as a format string.
  void Button(int16_t id, int x, int y, int frame, const char* caption, const char* help) {
    AddShapeButtonText(&menu_, id, x, y, gScreenShape, frame, "%s", caption);
    if (help) SetHelpText(id, "%s", help);
  }

  // Builds the screen from nothing: help texts, menus and the button picture and unit tables are
  // cleared before anything is added. pages_.Check runs before ShowUnitList so that a deleted
  // start unit is not used as the page start.
  void Draw() {
    redraw_ = false;
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    gCurrentPane = kWholeScreen;
    gHoverPictures = 1;
    // The hovered formation's picture goes to the screen's own box, in the
    // centred layout: left as it was, it stood wherever the last screen put
    // it, or at the window's corner, outside a larger screen's panel.
    gPortraitBoxX = static_cast<int16_t>(dx + kHoverPictureX);
    gPortraitBoxY = static_cast<int16_t>(dy + kHoverPictureY);
    SetTitleBarPane(dx + 66, dy + 4, dx + 572, dy + 20);
    LoadScreenShape("batbut.shp");
    ClearHelpTexts();
    ClearActiveMenus();
    OpenMenu(&menu_, 4, 80, -1, "");
    ActivateMenu(&menu_);
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    gTextBackground = -1;
    pages_.Check(side_);
    // The last unit shown becomes the start of the next page for Forward.
    pages_.next = ShowUnitList(1, pages_.start, 1, 1, -1);

    gCurrentPane = kWholeScreen;
    const std::string name = NationName(nation_);
    SetMessageInk(14);
    // Modes 0 and 1 show POINTS; the other campaign modes show SUPPORT POINTS.
    if (gCamp == 0 || gCamp == 1)
      PrintCentred(340, 135, 350, 136, " %s  POINTS %d     \n", name.c_str(), Remaining());
    else
      PrintCentred(340, 135, 350, 136, " %s  SUPPORT POINTS %d    \n", name.c_str(), Remaining());
    SetMessageInk(13);
    PrintAt(290, 149, "FORCE VALUE %d", static_cast<int>(ForceValue(side_)));
    SetMessageInk(10);
    PrintAt(260, 139, "Base Experience: %d Morale: %d", BaseExperience(side_), BaseMorale(side_));
    SetMessageInk(14);
    PrintAt(65, 40, "SELECT FORMATION");

    if (!gHidePurchaseExit)
      Button(kExitId, 286, 365, kLargeFrame, "EXIT", "Exit back to opening menu. CAUTION!! This cancels any purchasing!");
    Button(kArmourId, 336, 169, kLargeFrame, "ARMOUR", "Select Armoured Units");
    Button(kArtilleryId, 230, 208, kLargeFrame, "ARTILLERY", "Select Gun and Artillery Units");
    Button(kInfantryId, 230, 169, kLargeFrame, "INFANTRY", "Select Infantry Type Units");
    Button(kMiscId, 336, 208, kLargeFrame, "MISC", "Select Miscellaneous Units");
    if (gCamp != 1) Button(kAlliesId, 230, 245, kLargeFrame, "ALLIES", "Choose units from a different nation");
    Button(kDoneId, 336, 245, kLargeFrame, "DONE", "End Unit Selection and begin your deployment");
    // The same test Act repeats before it sells the mines.
    if (gScenario.mission[side_] == kMissionDefend && gCamp == 0 && Remaining() > 9)
      Button(kMinesId, 258, 279, kThinFrame, "Mines/DT/Trenches/BW x5",
             "Spend 10 to Purchase 5 Mines/Dragon Teeth/Barbed Wire or Trenches");
    if (gCamp == 0) Button(kViewMapId, 258, 294, kThinFrame, "View map", "Go view the map");
    Button(kEncyclopaediaId, 258, 309, kThinFrame, "Encyclopaedia", "View Weapons Encyclopaedia");
    if (gCamp == 0) Button(kMissionId, 258, 324, kThinFrame, "Mission", "Show Mission Data");
    // Max Points needs gCamp 0 and repair points need a non-zero gCamp, so the two buttons sharing
    // this spot never appear together.
    if (MaxPointsOffered())
      Button(kMaxPointsId, 258, 339, kThinFrame, "Max Points", "Set Purchase Points to Maximum");
    if (RepairPointsOffered()) {
      Button(kRepairPointsId, 258, 339, kThinFrame, "Use Repair Points", nullptr);
      SetHelpText(kRepairPointsId,
                  "Spend 1000 Campaign Repair Points (%d remain) to gain 750 Build Points for support troops now",
                  static_cast<int>(gMoney));
    }
    SetButtonState(&menu_, static_cast<int16_t>(kArmourId + category_ - 1), kButtonPressed);
    if (gCamp == 1) {
      const int units = RecountUnits(side_);
      if (units < kCoreLimit) {
        SetMessageInk(13);
        PrintAt(240, 34, "Max Core Troops ~= %d [%d remain]", kCoreLimit, kCoreLimit - units);
      } else {
        SetMessageInk(15);
        PrintAt(240, 34, "Max Core Troops ~= %d - limit reached", kCoreLimit);
      }
    }

    const struct {
      int y;
      const char* label;
      int value;
    } counters[] = {
        {401, "Units", RecountUnits(side_)},
        {411, "Formations", CountFormationsOfSide(side_)},
        {421, "Mines/DT/Trench/BW", gMineBuy},
        {431, "Remaining Air Strikes", gAirControl[side_]},
    };
    // The numbers stand after the longest label, not over it.
    int valueX = 377;
    // If the longest label measures 120 px, valueX = max(377, 277 + 120 + 8) = 405.
    for (const auto& c : counters) valueX = std::max(valueX, 277 + TextWidth(c.label) + 8);
    for (const auto& c : counters) {
      SetMessageInk(242);
      PrintAt(277, c.y, "%s", c.label);
      SetMessageInk(118);
      PrintAt(valueX, c.y, "%d", c.value);
    }

    DrawFormationList();
    SetMessageInk(10);
    PresentScreen();
  }

  // pages = count / 25 + 1, so 50 rows make 3 pages, the last one empty, and 0 rows make 1 page.
  // page_ returns to 0 when the rebuilt list has fewer pages than before.
  void DrawFormationList() {
    listed_ = BuildList();
    const int count = static_cast<int>(listed_.size());
    const int pages = count / kPageSize + 1;
    if (page_ >= pages) page_ = 0;
    const int first = page_ * kPageSize;
    for (int n = 0; n < kPageSize && first + n < count; ++n) {
      const Listed& l = listed_[first + n];
      const int16_t id = static_cast<int16_t>(kFirstListId + n);
      const std::string name = OobName(Image(), kOobFormationName, l.formation);
      // Rows one pitch high: a bevelled button would cover the next row.
      if (gShowIdNumbers == 1)
        AddListCell(&menu_, id, 52, 55 + 14 * n, kFormationRowWidth, 14, "%d - %.15s", l.formation, name.c_str());
      else
        AddListCell(&menu_, id, 52, 55 + 14 * n, kFormationRowWidth, 14, "%.15s", name.c_str());
      int unit = l.unit;
      // When the representative unit is not available, RepresentativeUnit supplies the unit whose
      // name and picture the hover shows.
      if (!IsUnitEntry(unit) || !gUnitAvailable[unit]) unit = RepresentativeUnit(l.formation);
      SetHelpText(id, "%.15s", OobName(Image(), kOobUnitName, unit).c_str());
      // Both tables are indexed by button id; the hover picture reads them.
      gButtonUnitRow[id] = static_cast<int16_t>(unit);
      gButtonPicture[id] = static_cast<int16_t>(IsUnitEntry(unit) ? OobWord(Image(), kOobUnitPicture, unit) : 0);
    }
    // Paging buttons appear when the list is longer than a page or the page is not the first.
    if (count > kPageSize || page_ > 0) {
      Button(kNextPageId, 52, 418, kThinFrame, "Next Formations Page", nullptr);
      if (pages > 1) Button(kPreviousPageId, 52, 432, kThinFrame, "Previous Formations Page", nullptr);
      SetMessageInk(14);
      PrintAt(100, 405, "Page %d of %d\n", page_ + 1, pages);
    }
  }

  // Only outside a campaign, only for side 0, and only before the points left have changed.
  bool MaxPointsOffered() const { return gCamp == 0 && side_ == 0 && Remaining() == entryRemaining_; }

  // Needs a campaign that has fought at least once, side 0, no rebuild and at least 1000 repair
  // points. Example: defending with gAllowed at 25000 (cap 25250) the button is offered; after one
  // use gAllowed is 25750 and it is not.
  bool RepairPointsOffered() const {
    if (gCamp == 0 || side_ != 0 || gScenario.battlesFought == 0 || gRebuildPurchase || gMoney <= 999) return false;
    const int mission = gScenario.mission[side_];
    const int cap = mission == kMissionDefend ? 25250 : mission == kMissionDelay ? 31750 : 64250;
    return gAllowed < cap;
  }

  void Act(int16_t id) {
    redraw_ = true;
    // The row's index in listed_, which is the list from the last Draw, so it matches the rows on
    // screen.
    const int listIndex = page_ * kPageSize + (id - kFirstListId);
    if (id >= kFirstListId && id < kFirstListId + kPageSize) {
      // A click past the list's end, or at the formation or unit cap, buys nothing but still
      // triggers a redraw.
      if (listIndex < static_cast<int>(listed_.size()) && CountFormationsOfSide(side_) < kMaxFormationsPerSide &&
          RecountUnits(side_) < unitLimit_) {
        FormationBuyScreen(static_cast<int16_t>(side_), listed_[listIndex].formation);
        // Reloads nation_'s order of battle before the redraw reads Image() again; the UNIT LIST
        // goes back to its first unit.
        LoadOobFile(nation_);
        pages_.Reset(side_);
      }
      return;
    }
    // Delete and paging buttons of the UNIT LIST are handled before the switch.
    if (pages_.Act(side_, id)) return;
    switch (id) {
      case kMissionId:
        if (gCamp == 0) MissionSummaryBox(static_cast<int16_t>(side_));
        break;
      case kEncyclopaediaId:
        EncyclopaediaScreen(nation_);
        LoadOobFile(nation_);
        break;
      case kMaxPointsId:
        if (MaxPointsOffered())
          gAllowed = side_ == 0 && gScenario.mission[0] == kMissionDefend ? 26000 : 65000;
        break;
      case kViewMapId:
        if (gCamp != 0) break;
        // Map tools are given only to side 0 on turn 0, outside the editor and when gCampNum is
        // not 3.
        gMapViewTools = side_ == 0 && gScenario.turn == 0 && gCampNum != 3 && !gEditorMode ? 1 : 0;
        // The list's formation pictures belong to its own buttons; the map's
        // view has buttons of the same numbers. The redraw turns them on again.
        gHoverPictures = 0;
        DeployScreen(2);
        gMapViewTools = 0;
        // The map's view takes the side being listed for its own.
        gCurrentSide = static_cast<int16_t>(side_);
        // It covered the whole window: on a screen larger than the panel the
        // background round the panel is laid again.
        TileBackground(0);
        break;
      case kRepairPointsId:
        if (RepairPointsOffered()) {
          // 1000 repair points buy 750 allowed points.
          gMoney -= 1000;
          gAllowed = static_cast<uint16_t>(gAllowed + 750);
        }
        break;
      case kArmourId:
      case kArtilleryId:
      case kInfantryId:
      case kMiscId:
        category_ = id - kArmourId + 1;
        page_ = 0;
        break;
      case kMinesId:
        if (gScenario.mission[side_] == kMissionDefend && gCamp == 0 && Remaining() > 9) {
          // Five mines, trenches or wire for 10 points.
          gMineBuy = static_cast<uint16_t>(gMineBuy + 5);
          gSpent = static_cast<uint16_t>(gSpent + 10);
        }
        break;
      case kAlliesId:
        if (gCamp == 1) break;
        // The chosen nation holds only until Run ends; PrepareNation reloads the tables and flags
        // for it.
        gScenario.nation[side_] = static_cast<uint8_t>(AllyScreen(static_cast<int16_t>(side_)));
        page_ = 0;
        PrepareNation();
        break;
      case kNextPageId:
      case kPreviousPageId: {
        const int pages = static_cast<int>(listed_.size()) / kPageSize + 1;
        // Wraps both ways: with 3 pages, Previous from page 0 goes to page (0 + 2) % 3 = 2.
        page_ = (page_ + (id == kNextPageId ? 1 : pages - 1)) % pages;
        break;
      }
      case kDoneId:
        // result_ stays true, so the purchase stands.
        done_ = true;
        break;
      case kExitId:
        // The click does nothing while EXIT is hidden.
        if (gHidePurchaseExit) break;
        result_ = false;
        done_ = true;
        break;
      default:
        redraw_ = false;
        break;
    }
  }

  int side_;
  int nation_ = 0;
  uint8_t entryNation_ = 0;
  int entryRemaining_ = 0;
  int unitLimit_ = kMaxUnitsPerSide;
  int category_ = kArmour;
  int page_ = 0;
  bool redraw_ = true;
  bool done_ = false;
  bool result_ = true;
  // Indexed by formation entry and filled by PrepareNation for the nation being bought from.
  bool aircraft_[kOobFormationEntries] = {};
  bool strike_[kOobFormationEntries] = {};
  bool helicopter_[kOobFormationEntries] = {};
  std::vector<Listed> listed_;
  UnitListPages pages_;
  Menu menu_;
};

}  // namespace

// Back to the side's first unit, with no page history.
void UnitListPages::Reset(int side) {
  start = FirstUnitOfSide(side);
  next = start;
  count = 0;
}

void UnitListPages::Check(int side) {
  if (!IsUnitIndex(start) || !gUnit[start].inUse || gUnit[start].side != side) Reset(side);
}

// Does nothing when no page follows (next < 0) or when the page showed only its start. With 20
// starts kept, the oldest is shifted out, so after 25 pages Back can return only 20 pages before
// it falls back to the first unit.
void UnitListPages::Forward() {
  if (next < 0 || next == start) return;
  if (count < 20) {
    history[count++] = start;
  } else {
    std::memmove(history, history + 1, sizeof history - sizeof history[0]);
    history[19] = start;
  }
  start = next;
}

// With no history left, it goes to the side's first unit.
void UnitListPages::Back(int side) {
  if (count > 0)
    start = history[--count];
  else
    start = FirstUnitOfSide(side);
}

// Uses the anchor ListAnchorAfterDelete gives when it is a live unit of the side, and steps back a
// page otherwise. If the start is still not a live unit, the list restarts.
void UnitListPages::AfterDelete(int side, int16_t deletedUnit) {
  const int16_t anchor = ListAnchorAfterDelete(start, next, deletedUnit);
  if (anchor < 0 || !gUnit[anchor].inUse || gUnit[anchor].side != side)
    Back(side);
  else
    start = anchor;
  if (start < 0 || !gUnit[start].inUse) Reset(side);
}

// A unit button calls DeleteLastFormation with that unit, then moves the page start.
bool UnitListPages::Act(int side, int16_t id) {
  if (id >= kUnitButtonBase && id < kUnitButtonBase + kMaxUnits) {
    const int16_t unit = static_cast<int16_t>(id - kUnitButtonBase);
    DeleteLastFormation(unit);
    AfterDelete(side, unit);
    return true;
  }
  switch (id) {
    case kListPrevious: Back(side); return true;
    case kListNext: Forward(); return true;
    case kListFirst: Reset(side); return true;
    default: return false;
  }
}

bool PurchaseScreen(int16_t side) {
  // Sides other than 0 and 1 get no screen and count as a purchase that stands.
  if (side != 0 && side != 1) return true;
  // The core units the side brings to this purchase were carried over from
  // the campaign's earlier battles; what is bought here is new.
  gCarriedOverKnown = true;
  for (int u = 0; u < kMaxUnits; ++u)
    gCarriedOver[u] = gUnit[u].inUse && gUnit[u].side == side && gUnit[u].coreUnit && gScenario.battlesFought > 0;
  // The state holds the per-formation flags of a whole order of battle.
  const auto state = std::make_unique<PurchaseState>(side);
  const bool result = state->Run();
  // Cleared so that CarriedOver falls back to the units' own flags outside the purchase.
  gCarriedOverKnown = false;
  return result;
}

// Walks the side's units from startUnit through FindNextUnit. The walk stops when it wraps to the
// first unit, makes no progress, finds none, or runs past y 430, which sets stoppedEarly and
// offers Next. The pane and button style are saved and restored around the walk.
int16_t ShowUnitList(uint8_t drawBackground, int16_t startUnit, uint8_t clickable, uint8_t paging,
                     int16_t selected) {
  const int side = gCurrentSide;
  const int kept = gCurrentPane;
  gCurrentPane = kWholeScreen;
  if (drawBackground) {
    ShowGraphicsFile(gChangeUnitMode && !gFormationScreenOpen ? "BIGLCD4.SHP" : "BIGLCD2.SHP");
    SetMessageInk(118);
    PrintAt(474, 35, "UNIT LIST  Cost %u\n", static_cast<unsigned>(gSpent));
  }
  Menu* menu = gActiveMenus;
  // Sides other than 0 and 1 list nothing.
  const int16_t first = (side == 0 || side == 1) ? FirstUnitOfSide(side) : -1;
  int16_t last = startUnit;
  bool stoppedEarly = false;
  if (IsUnitIndex(startUnit) && first >= 0) {
    const ButtonStyle keptStyle = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, UnitListTextColours};
    int y = 42;
    int previousFormation = -1;
    int16_t u = startUnit;
    for (int walked = 0; walked < kMaxUnits; ++walked) {
      const UnitRecord& r = gUnit[u];
      if (r.inUse && r.side == side) {
        const int formation = r.formation;
        // A 3 px gap opens before each new formation.
        if (previousFormation < 0 || formation != previousFormation) y += 3;
        previousFormation = formation;
        char letter[8];
        std::snprintf(letter, sizeof letter, "%s", FormationLetter(static_cast<int16_t>(formation)));
        const std::string name(r.name, strnlen(r.name, sizeof r.name));
        char line[64];
        // In a campaign (its core or its support being bought) "s" marks
        // the support units bought for this battle and "c" the core units
        // carried over from earlier battles.
        const bool campaign = gCamp > 0;
        if (campaign && !r.coreUnit)
          std::snprintf(line, sizeof line, "%ss> %.15s", letter, name.c_str());
        else
          std::snprintf(line, sizeof line, "%s%s>  %.15s", letter, campaign && CarriedOver(u) ? "c" : "",
                        name.c_str());
        // In delete mode, units of formation 0 are printed, not offered as buttons.
        const bool asButton = clickable && menu && !(selected < 0 && formation == 0);
        if (asButton) {
          const int16_t id = static_cast<int16_t>(kUnitButtonBase + u);
          AddListCell(menu, id, 478, y, 636 - 478, ListRowPitch(7), "%s", line);
          if (selected < 0) {
            const char* formName = formation < kMaxFormations ? gForm[formation].name : "";
            SetHelpText(id, "Delete formation %.15s", formName);
          } else {
            if (u == selected) SetButtonState(menu, id, kButtonPressed);
            if (!gChangeUnitMode) SetHelpText(id, "Select this unit %.15s", name.c_str());
          }
        } else {
          SetMessageInk(11);
          PrintAt(478, y, "%s\n", line);
        }
        last = u;
        // A line as high as the font, so that the lines never cover each
        // other whatever the font.
        y += ListRowPitch(7);
        if (y > 430) {
          stoppedEarly = true;
          break;
        }
      }
      const int16_t n = FindNextUnit(u, side, 1);
      // Ends the walk on wrap-around, on a repeat or when no unit follows.
      if (n == first || n == u || n < 0) break;
      u = n;
    }
    gButtonStyle = keptStyle;
  }
  if (paging && menu) {
    // Previous appears when the list did not start at the first unit. First Unit appears when the
    // list also ended before the bottom.
    const bool previous = startUnit != first;
    if (previous) AddTextButtonAt(kListPrevious, 550, 440, menu, "Previous");
    if (stoppedEarly) {
      AddTextButtonAt(kListNext, 460, 440, menu, "Next");
    } else if (previous) {
      AddTextButtonAt(kListFirst, 460, 440, menu, "First Unit");
      SetHelpText(kListFirst, "Go to first unit");
    }
  }
  ResetTextColours();
  gCurrentPane = kept;
  // The last unit listed, or startUnit when nothing was listed.
  return last;
}
