/*
 * Lets the player buy one formation type for side 0 or 1, after swapping each class in it for
 * another available type of that class. FormationBuyState::Run loads the side's nation OOB, reads
 * the formation's morale and experience modifiers and prices it. Its loop then redraws on demand
 * and sends button ids to Act. Each Draw regroups gBuyList by class, lists each class's
 * alternatives as buttons, and shows the contents, cost, points left and a portrait or
 * encyclopaedia page. Choosing an alternative rewrites gBuyList and reprices it; BUY may be
 * pressed repeatedly until no formation record is free or a flying formation lacks air control.
 */
#include "flow/formation_buy_screen.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "flow/purchase_screen.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/encyclopaedia_pages.h"
#include "screens/formation_info_screen.h"
#include "screens/hover_help.h"
#include "screens/unit_info_screen.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/class_tables.h"
#include "world/purchase.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

constexpr int kWholeScreen = 5;
constexpr int kSmallFrame = 150;  // "batbut.shp": a short button
// At most 23 types of one class are counted and listed.
constexpr int kMaxAlternativesPerClass = 23;
constexpr int kMaxFormationsPerSide = 200;
// The move kind of flying classes in gClassMoveKind.
constexpr int kFlying = 7;
constexpr int kPortraitHeight = 80;
// The lowest y the portrait may reach.
constexpr int kAlternativesBottom = 424;  // above "Next"

enum : int16_t {
  kBuyId = 2,
  kExitId = 4,
  kFirstAlternativeId = 101,
  kLastAlternativeId = 150,
  kInformationId = 333,
  kUnitDataId = 334,
  kFirstClassesId = 1000,
  kNextClassesId = 1001,
};

std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }
// OOB unit entries run 1..kOobUnitEntries-1. ClassOf gives 0 for anything else, including 0.
bool IsUnitEntry(int k) { return k >= 1 && k < kOobUnitEntries; }
uint8_t ClassOf(int k) { return IsUnitEntry(k) ? OobByte(Image(), kOobUnitClass, k) : 0; }
int CostOf(int k) { return OobWord(Image(), kOobUnitCost, k); }
std::string UnitName(int k) { return OobName(Image(), kOobUnitName, k); }

// Whether another formation record can still be had for the side.
bool FormationRecordFree(int side) {
  // A side counts as full at 200 formations, even when gForm still has unused records.
  if (CountFormationsOfSide(side) >= kMaxFormationsPerSide) return false;
  for (const FormationRecord& f : gForm)
    if (!f.inUse) return true;
  return false;
}

// Holds one visit: the formation, its modifiers and current price, the classes found in gBuyList
// with the map from alternative buttons, and the paging of both the alternatives and the unit
// panel.
class FormationBuyState {
 public:
  FormationBuyState(int side, int formation) : side_(side), formation_(formation) {}

  void Run() {
    nation_ = gScenario.nation[side_];
    LoadOobFile(nation_);
    expMod_ = OobSignedByte(Image(), kOobFormationExperience, formation_);
    moraleMod_ = OobSignedByte(Image(), kOobFormationMorale, formation_);
    BuildAvailableUnitTables(side_);
    // The price from ExpandFormationType is kept until choosing an alternative makes Reprice
    // replace it.
    price_ = ExpandFormationType(formation_, side_);
    pages_.Reset(side_);

    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      // Draw ends the screen itself when no alternative can be offered.
      if (done_) break;
      const int16_t id = PollButtons(1);
      if (id != -1) {
        ResetMouseButtons();
        Act(id);
        if (done_) break;
        // Skips presenting, so the next pass redraws first.
        if (redraw_) continue;  // the next frame shows what the choice did
      }
      ShowHoverInfo(0, 0);
      PresentScreen();
      if (id == -1) SalSleep(5);
    }
    // The offsets are not used; the call only restores the standard panes before the menu closes.
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    CloseMenu(&menu_);
    ResetMouseButtons();
    ClearActiveMenus();
  }

 private:
  // Records each distinct class of gBuyList in first-seen order, with that class's first unit as
  // the one shown pressed. Entries of classes 5, 9 and 5 give classes 5 and 9.
  void CollectClasses() {
    classCount_ = 0;
    for (const BuyEntry& e : gBuyList) {
      if (!IsUnitEntry(e.unit)) continue;
      const uint8_t c = ClassOf(e.unit);
      bool seen = false;
      for (int i = 0; i < classCount_; ++i) seen = seen || classes_[i] == c;
      if (!seen) {
        classes_[classCount_] = c;
        chosen_[classCount_] = e.unit;
        ++classCount_;
      }
    }
  }

  // "  %.15s" with a mark, or " %d - %.15s" with the entry number.
  std::string Caption(int k, uint8_t c) const {
    // Every category-3 type is marked, with two asterisks when its size byte exceeds 2. Classes 44
    // and 223 show the seat count from armour byte 13 when it is not 0.
    const std::string name = UnitName(k).substr(0, 15);
    char prefix[16] = "  ";
    // With id numbers on, entry 57 gets the prefix " 57 - ".
    if (gShowIdNumbers == 1) std::snprintf(prefix, sizeof prefix, " %d - ", k);
    char text[80];
    const int seats = OobByte(Image(), kOobUnitArmour, k, 13);
    if (gClassCategory[c] == 3) {
      const bool heavy = OobByte(Image(), kOobUnitSize, k) > 2;
      std::snprintf(text, sizeof text, "%s%s%s\n", prefix, name.c_str(), heavy ? "**" : "*");
    } else if ((c == 44 || c == 223) && seats != 0) {
      std::snprintf(text, sizeof text, "%s%s (s:%d)\n", prefix, name.c_str(), seats);
    } else {
      std::snprintf(text, sizeof text, "%s%s\n", prefix, name.c_str());
    }
    return text;
  }

  // The alternatives of each class from the first class of the page; false
  // when no button at all could be made.
  bool DrawAlternatives() {
    // Clearing both maps means ids left over from an earlier page map to no unit.
    std::memset(altUnit_, 0, sizeof altUnit_);
    std::memset(altClass_, 0, sizeof altClass_);
    firstNotFit_ = -1;
    int y = 71;
    int16_t id = kFirstAlternativeId;
    // Classes are laid out downwards from y 71: 5 pixels of spacing, a 10-pixel class heading,
    // then 15 pixels per type.
    for (int ci = altFirst_; ci < classCount_; ++ci) {
      const uint8_t c = classes_[ci];
      int available = 0;
      for (int k = 1; k < kOobUnitEntries && available < kMaxAlternativesPerClass; ++k)
        if (gUnitAvailable[k] && ClassOf(k) == c) ++available;
      // A class that would reach 428 (the Next button) ends the page and is where Next continues.
      // From y 71, a class of 23 types needs 10+71+345 = 426, so it still fits.
      if (10 + y + 15 * available >= 428) {
        firstNotFit_ = ci;
        break;
      }
      y += 5;  // the spacer between classes
      SetMessageInk(1);
      PrintAt(32, y, "  %s", UnitClassName(c).c_str());
      y += 10;
      int shown = 0;
      for (int k = 1; k < kOobUnitEntries && shown < kMaxAlternativesPerClass; ++k) {
        if (!gUnitAvailable[k] || ClassOf(k) != c) continue;
        ++shown;
        // Ids run 101..150, so past 50 buttons types are counted but get no button and take no
        // space.
        if (id > kLastAlternativeId) continue;
        AddTextButtonAt(id, 32, y, &menu_, "%s", Caption(k, c).c_str());
        SetHelpText(id, "%.15s", UnitName(k).c_str());
        altUnit_[id - kFirstAlternativeId] = static_cast<int16_t>(k);
        altClass_[id - kFirstAlternativeId] = c;
        if (k == chosen_[ci]) SetButtonState(&menu_, id, kButtonPressed);
        ++id;
        y += 15;
      }
    }
    // Where the last listed type ends, used to place the portrait.
    altEnd_ = y;
    if (altFirst_ > 0) AddShapeButtonText(&menu_, kFirstClassesId, 33, 441, gScreenShape, kSmallFrame, "%s", "First");
    if (firstNotFit_ >= 0)
      AddShapeButtonText(&menu_, kNextClassesId, 33, 428, gScreenShape, kSmallFrame, "%s", "Next");
    // False only when no type at all got a button, which Draw treats as no units.
    return id > kFirstAlternativeId;
  }

  void Draw() {
    redraw_ = false;
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    gCurrentPane = kWholeScreen;
    SetTitleBarPane(dx + 66, dy + 4, dx + 572, dy + 20);
    LoadScreenShape("batbut.shp");
    ClearHelpTexts();
    ClearActiveMenus();
    OpenMenu(&menu_, 33, 80, -1, "");
    ActivateMenu(&menu_);
    // The purchase screen's list pictures belong to its ids, not to these.
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    gTextBackground = -1;
    // The flag is on only while the unit panel is drawn.
    gFormationScreenOpen = 1;
    pages_.Check(side_);
    pages_.next = ShowUnitList(1, pages_.start, 1, 1, -1);
    gFormationScreenOpen = 0;
    gCurrentPane = kWholeScreen;

    CollectClasses();
    if (!DrawAlternatives()) {
      NoUnitsMessage();
      done_ = true;
      return;
    }

    const std::string name = OobName(Image(), kOobFormationName, formation_);
    SetMessageInk(243);
    if (gShowIdNumbers == 1)
      PrintAt(270, 36, "[%d] %.15s\n", formation_, name.c_str());
    else
      PrintAt(270, 36, "%.15s\n", name.c_str());
    SetMessageInk(240);
    // The difference is printed as an unsigned 16-bit value.
    PrintAt(270, 54, "Cost: %u   Points Remaining: %u\n", static_cast<unsigned>(price_),
            static_cast<unsigned>(static_cast<uint16_t>(gAllowed - gSpent)));
    SetMessageInk(14);
    PrintAt(270, 64, "Morale Mod: %d Experience Mod: %d\n\n", moraleMod_, expMod_);

    int y = 84;
    bool more = false;
    for (const BuyEntry& e : gBuyList) {
      if (!IsUnitEntry(e.unit)) continue;
      // Stops once y passes 429 and prints a More line in place of the rest.
      if (y > 429) {
        more = true;
        break;
      }
      // Entries alternate ink by the parity of their group, so neighbouring groups read apart.
      SetMessageInk(e.group % 2 == 0 ? 40 : 99);
      PrintAt(260, y, "%s", UnitClassName(ClassOf(e.unit)).c_str());
      PrintAt(377, y, "%.15s\n", UnitName(e.unit).c_str());
      y += 10;
    }
    if (more) {
      SetMessageInk(14);
      PrintAt(300, y, "--- More (not listed) ---\n");
      y += 10;
    }
    // Both the portrait and the encyclopaedia page show the first buy list entry.
    const int first = gBuyList[0].unit;
    // The portrait's pane is placed in screen coordinates.
    int px = 0, py = 0;
    if (IsUnitEntry(first) && FormationPortraitPlace(y, altEnd_, &px, &py))
      ShowPortraitAt(OobWord(Image(), kOobUnitPicture, first), px + dx, py + dy);

    AddShapeButtonText(&menu_, kBuyId, 33, 36, gScreenShape, kSmallFrame, "%s", "BUY");
    AddShapeButtonText(&menu_, kExitId, 130, 36, gScreenShape, kSmallFrame, "%s", "EXIT");
    char text[64];
    // "%-.3d" pads to at least 3 digits, so nation 7, formation 12 gives ft007012.txt. Information
    // appears only when that file has a non-zero size.
    std::snprintf(text, sizeof text, "game data/text/ft%-.3d%-.3d.txt", nation_, formation_);
    if (DataFileSize(text) > 0) AddTextButtonAt(kInformationId, 35, 64, &menu_, "Information");
    AddTextButtonAt(kUnitDataId, 151, 64, &menu_, "Unit Data");

    // When the list ends above 240, the first unit's encyclopaedia page fills the space below it.
    // The formation's modifiers are passed through gFormExpMod and gFormMoraleMod.
    if (y < 240 && IsUnitEntry(first)) {
      gFormExpMod = static_cast<int8_t>(expMod_);
      gFormMoraleMod = static_cast<int8_t>(moraleMod_);
      gHoverBoxX = 260;
      gHoverBoxY = static_cast<int16_t>(y + 10);
      EncyclopaediaUnitPage(static_cast<int16_t>(first), static_cast<int16_t>(side_), 1);
    }
    SetMessageInk(10);
    PresentScreen();
  }

  // Sums PurchaseCost of every valid entry with the formation's morale and experience modifiers.
  void Reprice() {
    price_ = 0;
    for (const BuyEntry& e : gBuyList)
      if (IsUnitEntry(e.unit)) price_ += PurchaseCost(CostOf(e.unit), side_, moraleMod_, expMod_);
  }

  // Asks for a redraw unless the id is unknown. Alternative buttons are checked first, then the
  // unit panel's paging through pages_.Act.
  void Act(int16_t id) {
    redraw_ = true;
    if (id >= kFirstAlternativeId && id <= kLastAlternativeId) {
      const int16_t unit = altUnit_[id - kFirstAlternativeId];
      const uint8_t c = altClass_[id - kFirstAlternativeId];
      if (!IsUnitEntry(unit)) return;
      // Every entry of the chosen class takes the new type, so one class has a single choice
      // across the formation.
      for (BuyEntry& e : gBuyList)
        if (IsUnitEntry(e.unit) && ClassOf(e.unit) == c) e.unit = unit;
      Reprice();
      return;
    }
    if (pages_.Act(side_, id)) return;
    switch (id) {
      case kBuyId: {
        BuyFormation(side_, formation_);
        // The nation file is reloaded after buying, for the OOB reads that follow.
        LoadOobFile(nation_);
        int last = 0;
        for (const BuyEntry& e : gBuyList)
          if (IsUnitEntry(e.unit)) last = e.unit;
        // The last valid entry decides whether the formation flies.
        const bool flies = last != 0 && gClassMoveKind[ClassOf(last)] == kFlying;
        // The screen stays open for another purchase unless the side has no formation record left.
        // Outside the editor it also closes when the formation flies and the side has no air
        // control.
        if (!FormationRecordFree(side_) || (flies && gAirControl[side_] == 0 && !gEditorMode)) done_ = true;
        break;
      }
      case kInformationId:
        FormationInfoScreen(static_cast<int16_t>(nation_), static_cast<int16_t>(formation_));
        LoadOobFile(nation_);
        break;
      case kUnitDataId:
        if (IsUnitEntry(gBuyList[0].unit)) {
          ShowUnitInfoScreen(gBuyList[0].unit, static_cast<int16_t>(nation_));
          gPendingKey = 0;  // the key that closed the sheet is not for this screen
        }
        break;
      case kFirstClassesId:
        altFirst_ = 0;
        break;
      case kNextClassesId:
        // Next does nothing when firstNotFit_ is 0.
        if (firstNotFit_ > 0) altFirst_ = firstNotFit_;
        break;
      case kExitId:
      case kEscapeId:
        done_ = true;
        break;
      default:
        redraw_ = false;
        break;
    }
  }

  int side_;
  int formation_;
  int nation_ = 0;
  int expMod_ = 0, moraleMod_ = 0;
  int32_t price_ = 0;
  // Parallel arrays: the distinct classes of gBuyList and the entry shown pressed for each, valid
  // up to classCount_.
  uint8_t classes_[kBuyListEntries] = {};
  int16_t chosen_[kBuyListEntries] = {};
  int classCount_ = 0;
  // Map from alternative button id minus 101 to the OOB entry and class it stands for.
  int16_t altUnit_[kLastAlternativeId - kFirstAlternativeId + 1] = {};
  uint8_t altClass_[kLastAlternativeId - kFirstAlternativeId + 1] = {};
  // altFirst_ is the class index the alternatives page starts at; firstNotFit_ is the first class
  // left for Next, or -1.
  int altFirst_ = 0;
  int firstNotFit_ = -1;
  int altEnd_ = 71;  // where the alternatives end
  bool redraw_ = true;
  bool done_ = false;
  UnitListPages pages_;
  Menu menu_;
};

}  // namespace

// Only sides 0 and 1 are served.
void FormationBuyScreen(int16_t side, int16_t formationType) {
  if (side != 0 && side != 1) return;
  FormationBuyState state(side, formationType);
  state.Run();
}

// Puts the portrait 8 pixels below the alternatives. An alternativesEnd of 300 gives y 308 and a
// bottom of 388; 340 would end at 428, past 424, so no portrait is drawn.
bool FormationPortraitPlace(int listEnd, int alternativesEnd, int* x, int* y) {
  // A list that ends above 175 always has the page below it.
  if (listEnd >= 175) return false;
  if (alternativesEnd + 8 + kPortraitHeight > kAlternativesBottom) return false;
  *x = 40;
  *y = alternativesEnd + 8;
  return true;
}

// Shows a centred two-line popup, waits through DelayOrInput(2000) and closes it. Returns silently
// if no popup pane can be opened.
void NoUnitsMessage() {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int popup = OpenPopupPane(200 + dx, 200 + dy, 500 + dx, 230 + dy);
  if (popup < 0) return;
  VfxWipePane(gPane[popup], 12);
  // Text reaches the popup by switching gCurrentPane, which is restored before presenting.
  const int kept = gCurrentPane;
  gCurrentPane = popup;
  SetMessageInk(11);
  PrintAt(8, 8, "No units are available for this formation at this date!");
  PrintAt(8, 18, "           - Contact The OOB designer");
  SetMessageInk(10);
  gCurrentPane = kept;
  PresentScreen();
  DelayOrInput(2000);
  ClosePopupPane(popup);
}
