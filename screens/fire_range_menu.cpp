/*
 * Lets the player set how far a unit opens reaction fire, by button or key in the right panel.
 * FireRangeMenu runs a FireRangeMenuState through Open, Run and Close in that order. Open clears
 * the panel, hex marks and menus and takes the side and formation scope from game state. Run
 * repeats Pass, which redraws when asked, polls a button or the pending key and acts, until an
 * action sets leave_. Close hands a chosen limit to the whole formation when that scope is on.
 * MaxFireRange gives the range the fraction buttons scale.
 */
#include "screens/fire_range_menu.h"

#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "screens/kept_input.h"
#include "screens/opfire_filter_screen.h"
#include "screens/orders_phase.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_stepping.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/opfire_table.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

enum : int {
  kRangeZero = 2,  // 2..11: 0..9 hexes
  kQuarter = 12,
  kHalf = 13,
  kThreeQuarters = 14,
  kMaximum = 15,
  kTyped = 16,
  kScope = 17,
  kFilter = 18,
  kQuit = 19,
};

constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;

Menu gRangeMenu;

// The id a key stands for when no button took it; -1 none.
int KeyId(int key) {
  // Adding 32 folds capitals to lower case, so 'Q' and 'q' both give kQuarter; a digit maps to its
  // range id, e.g. '7' to 9, which sets 7 hexes.
  if (key >= 'A' && key <= 'Z') key += 32;
  if (key >= '0' && key <= '9') return kRangeZero + key - '0';
  switch (key) {
    case 'q':
      return kQuarter;
    case 'h':
      return kHalf;
    case 't':
      return kThreeQuarters;
    case 'm':
      return kMaximum;
    case 'e':
      return kTyped;
    case 'a':
      return kScope;
    case ',':
      return kFilter;
    case 'x':
      return kEscapeId;
    default:
      return -1;
  }
}

// The flags are the only link between Draw, Act and Pass; leave_ ends Run.
class FireRangeMenuState {
 public:
  explicit FireRangeMenuState(int unit) : unit_(unit) {}

  void Open() {
    WipePaneRecorded(kRightPanel, 0);
    RedrawMap(0, gCurrentSide);
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&gRangeMenu);
    ClearActiveMenus();
    ClearHelpTexts();
    side_ = gCurrentSide;
    formationScope_ = gFormationMode != 0;
    // Cleared so a key pressed before the menu opened is not acted on by the first Pass.
    gPendingKey = 0;
  }

  void Run() {
    while (!leave_) Pass();
  }

  void Close() {
    // Leaving without a range changes nothing, in either scope.
    if (formationScope_ && limitSet_) HandToFormation();
    WipePaneRecorded(kTitleBar, 15);
    CloseMenu(&gRangeMenu);
    ResetMouseButtons();
    ClearHexMarks();
  }

 private:
  void Draw() {
    WipePaneRecorded(kRightPanel, 0);
    RedrawMap(0, gCurrentSide);
    ClearHelpTexts();
    ClearActiveMenus();
    ActivateMenu(&gRangeMenu);
    UnitInfoPanel(unit_, 0);
    gCurrentPane = kRightPanel;
    gTextLeft = 20;
    gTextBackground = -1;
    SetFont(gTqFont4);
    ReopenMenu(&gRangeMenu, 20, 30, -1, "   RANGE\n");
    static const char* const kCaptions[] = {"  0\n", "  1\n", "  2\n", "  3\n", "  4\n", "  5\n",
                                            "  6\n", "  7\n", "  8\n", "  9\n", "Q.1/4\n", "H.1/2\n",
                                            "T.3/4\n", "M.Max\n", "RANGE\n"};
    // The 15 captions take ids 2 to 16 in order, so the digits land on kRangeZero to kRangeZero+9
    // and the last caption on kTyped.
    int id = kRangeZero;
    for (const char* caption : kCaptions) AddTextButton(id++, &gRangeMenu, "%s", caption);
    AddTextButton(kScope, &gRangeMenu, "%s", formationScope_ ? "FORM \n" : "UNIT \n");
    AddTextButton(kFilter, &gRangeMenu, "%s", "FILTR\n");
    AddTextButton(kQuit, &gRangeMenu, "%s", "QUIT \n");
    DrawMiniMap(gCurrentSide, 0);
    PresentScreen();
    SetMessageInk(11);
    SetHelpText(kRangeZero, "%s", "Set Max Fire Range to Zero\n");
    SetHelpText(kRangeZero + 1, "%s", "Set Max Fire Range to 1 hex\n");
    for (int n = 2; n <= 9; ++n) SetHelpText(kRangeZero + n, "Set Max Fire Range to %d hexes\n", n);
    SetHelpText(kQuarter, "%s", "Set Max Fire Range to 25% of Maximum Range\n");
    SetHelpText(kHalf, "%s", "Set Max Fire Range to 50% of Maximum Range\n");
    SetHelpText(kThreeQuarters, "%s", "Set Max Fire Range to 75% of Maximum Range\n");
    SetHelpText(kMaximum, "%s", "Set Max Fire Range to Maximum Range\n");
    SetHelpText(kTyped, "%s", "Choose a specific range (E)");
    SetHelpText(kScope, "%s",
                formationScope_ ? "Range will apply to all units in this formation, press to change (A)"
                                : "Range will apply to this unit only, press to change (A)");
    SetHelpText(kFilter, "%s", "Op-Fire Filtering [,]");
    SetHelpText(kQuit, "%s", "Exit without changes (ESC or X)");
    // Later passes only poll until a scope change or an empty typed answer asks for the panel
    // again.
    redraw_ = false;
  }

  void SetLimit(int hexes) {
    // The byte cast truncates; the typed path caps at 200 before this. Any limit ends the menu.
    gUnit[unit_].fireRangeLimit = static_cast<uint8_t>(hexes);
    ResetOpFireFilter(unit_);
    limitSet_ = true;
    leave_ = true;
  }

  // The range typed: below 0 is 0, above 255 is 200; Escape keeps the
  // menu open.
  void AskRange() {
    const int32_t answer = InputNumber(kMessageBar, "Enter a max range (in hexes): ");
    if (answer == kNoNumber) {
      redraw_ = true;
      return;
    }
    SetLimit(answer < 0 ? 0 : answer > 255 ? 200 : answer);
  }

  void Act(int id) {
    // Read afresh on each action; fractions truncate, so 13 gives 3, 6 and 9 hexes, and the floor
    // of 2 makes the quarter 0.
    const int longest = MaxFireRange(unit_);
    if (id >= kRangeZero && id <= kRangeZero + 9) {
      SetLimit(id - kRangeZero);
      return;
    }
    switch (id) {
      case kQuarter:
        SetLimit(static_cast<int>(longest * 0.25));
        break;
      case kHalf:
        SetLimit(static_cast<int>(longest * 0.5));
        break;
      case kThreeQuarters:
        SetLimit(static_cast<int>(longest * 0.75));
        break;
      case kMaximum:
        SetLimit(longest);
        break;
      case kTyped:
        AskRange();
        break;
      case kScope:
        formationScope_ = !formationScope_;
        redraw_ = true;
        break;
      case kFilter:
        // The filter set there must not be reset by handing a limit on.
        formationScope_ = false;
        OpFireFilterScreen(static_cast<int16_t>(unit_));
        leave_ = true;
        break;
      case kQuit:
      case kEscapeId:
        leave_ = true;
        break;
      default:
        break;
    }
  }

  // The unit's limit to every unit in use of its formation and side, which
  // also lose their op-fire filters.
  void HandToFormation() {
    const uint8_t limit = gUnit[unit_].fireRangeLimit;
    const int formation = gUnit[unit_].formation;
    const int count = UnitLoopBound();
    for (int u = 0; u < count; ++u) {
      // The unit itself matches and has its filter reset a second time.
      if (!gUnit[u].inUse || gUnit[u].side != side_ || gUnit[u].formation != formation) continue;
      gUnit[u].fireRangeLimit = limit;
      ResetOpFireFilter(u);
    }
  }

  void Pass() {
    SalServeMessages();
    if (redraw_) Draw();
    int id = PollButtons(1);
    // The pending key is used only when no button was hit; an unknown key gives -1, and no id of 0
    // or below is acted on.
    if (id == -1 && gPendingKey != 0) {
      id = KeyId(gPendingKey);
      gPendingKey = 0;
    }
    if (id > 0) {
      Act(id);
      ResetMouseButtons();
    }
    PresentScreen();
  }

  int unit_;
  int side_ = 0;
  bool formationScope_ = false;
  bool limitSet_ = false;
  bool redraw_ = true;
  bool leave_ = false;
};

}  // namespace

int MaxFireRange(int unit) {
  int longest = 0;
  if (IsUnitIndex(unit)) {
    for (int place = 0; place < 4; ++place) {
      const int w = gUnit[unit].weaponSlot[place];
      // A slot number from the record may point outside the table.
      if (!IsWeaponIndex(w) || gUnit[unit].weaponDisabled[place] == 1) continue;
      if (AmmoLeft(unit, place, -1) <= 0) continue;
      if (gWeaponSlots[w].range > longest) longest = gWeaponSlots[w].range;
    }
  }
  // With no usable weapon longest stays 0, so 2 is returned.
  return longest < 2 ? 2 : longest;
}

void FireRangeMenu(int16_t unit) {
  // A unit number from a record may name no unit; there is nothing to set.
  if (!IsUnitInPlay(unit)) return;
  // Close must come after Run: it hands the limit on only once Run has set it.
  FireRangeMenuState menu(unit);
  menu.Open();
  menu.Run();
  menu.Close();
}
