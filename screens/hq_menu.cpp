/*
 * Runs a side's headquarters menu. HqMenu checks the formation and hands it to an HqMenuState,
 * whose loop serves the window, redraws when a flag asks, polls the menu, refreshes the hover line
 * and acts on the pressed id. Each pass of Draw rebuilds the roster, lists its units a page at a
 * time, marking in listed_ the formations shown, and then gives only those formations rows with
 * way-point, control and leader buttons, so the unit list must be drawn first. Button ids carry
 * their action in a base and the formation or unit in the offset, and Act decodes them by range.
 */
#include "screens/hq_menu.h"

#include <cstdio>
#include <cstring>

#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "screens/formation_details.h"
#include "screens/formation_roster.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/orders_phase.h"
#include "screens/preferences_screen.h"
#include "screens/way_point_screen.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/leader_names.h"
#include "world/map_objects.h"
#include "world/purchase.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Act tells actions apart by which base range an id falls in, so each base must leave
// kMaxFormations (or kMaxUnits for kUnitBase) ids free before the next.
enum : int {
  kExitId = 7,
  kReactionId = 8,
  kFixCommandId = 9,
  kCompanyId = 10,
  kWayPointBase = 1000,
  kHumanBase = 2000,     // under human control: press for the computer
  kComputerBase = 3000,  // under computer control: press for a person
  kLeaderBase = 4000,
  kUnitBase = 5000,
  kPreviousId = 8000,
  kNextId = 8001,
};

constexpr int kWholeScreen = 5;
constexpr int kPromptPane = 4;
constexpr int kMaxListedFormations = 20;  // the 21st starts the next page
constexpr int kMaxListedUnits = 47;       // no new formation once this many are listed
// The reaction turns a person may type; 98 and 99 are the special turns the
// computer's defenders read.
constexpr int kHighestReactionTurn = 99;

Menu gHqMenu;

bool IsUnit(int u) { return u >= 0 && u < kMaxUnits; }
bool IsFormation(int f) { return f >= 0 && f < kMaxFormations; }

// Off-map artillery and aircraft take no way-points, keep their control and
// are never picked.
bool IsOffMapSupportClass(int unitClass) {
  return unitClass == 10 || unitClass == 44 || unitClass == 155 || unitClass == 156 || unitClass == 223;
}
bool IsOffMapSupportFormation(int f) {
  if (!IsFormation(f)) return false;
  const int hq = gForm[f].hqUnit;
  return IsUnit(hq) && IsOffMapSupportClass(gUnit[hq].unitClass);
}

// Empty for a leader index that is not a unit or whose nation or rank falls outside the title
// table.
const char* RankTitle(int leader) {
  if (!IsUnit(leader)) return "";
  const int nation = gLeader[leader].nation, rank = gLeader[leader].rank;
  if (nation >= kRankNations || rank >= kRankCount) return "";
  return gRankTitles[nation][rank];
}

// The formation's letter in a five-byte buffer, cut to four characters by snprintf; empty for an
// index that is no formation.
struct Letter {
  explicit Letter(int formation) {
    std::snprintf(text, sizeof text, "%s",
                  IsFormation(formation) ? FormationLetter(static_cast<int16_t>(formation)) : "");
  }
  char text[5];
};

class HqMenuState {
 public:
  explicit HqMenuState(int16_t formation) : current_(formation) {}

  // Loads the frame shape once for the whole run and frees it on leaving; returns the formation
  // shown last.
  int16_t Run() {
    ClearActiveMenus();
    gHoverInfoOn = 0;
    ClearHelpTexts();
    gHqMenuUnit = -1;
    lcd_ = LoadGraphicsFile("BIGLCD2.SHP");
    while (!leave_) {
      SalServeMessages();
      if (redraw_) Draw();
      // Set on every pass, so the exit help survives the help texts Draw sets.
      SetHelpText(kExitId, "%s", "Quit the HQ Menu\n");
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
    // Leaving restores the hover line and full-screen pane and drops the menu and any pending
    // mouse buttons.
    gTextBackground = 0;
    gHoverInfoOn = 1;
    gCurrentPane = kWholeScreen;
    CloseMenu(&gHqMenu);
    ResetMouseButtons();
    ClearActiveMenus();
    PoolFree(lcd_);
    return current_;
  }

 private:
  // The side whose roster the list walks: the side of the current
  // formation's HQ unit on the map.
  int16_t RosterSide() const {
    const int hq = gForm[current_].hqUnit;
    return IsUnit(hq) ? gLoc[hq].side : gCurrentSide;
  }

  void Draw() {
    ActivateMenu(&gHqMenu);
    gColourCycling = 0;
    // The centring offsets are kept in dx_ and dy_ for the title bar pane below.
    DefineCentredBoxPane(kWholeScreen, &dx_, &dy_);
    gCurrentPane = kWholeScreen;
    DrawShapeFrame(gPane[kWholeScreen], lcd_, 0, 0, 0);
    gTextBackground = -1;
    ReopenMenu(&gHqMenu, 210, 25, -1, "");

    // A new formation's commanded formations are listed from the start.
    if (current_ != gSelectedFormation) commandsPage_ = -1;
    gSelectedFormation = current_;

    // The unit list reads gRoster, so the roster is rebuilt for the side before it.
    BuildFormationRoster(RosterSide());
    SetTitleBarPane(dx_ + 66, dy_ + 4, dx_ + 572, dy_ + 20);
    LoadScreenShape("batbut.shp");
    SetFont(gFont1);
    DrawUnitList();

    ResetTextColours();
    SetMessageInk(11);
    SetFont(gFont1);
    LoadScreenShape("newbut.shp");
    const int hq = gForm[current_].hqUnit;
    // An HQ off the map (carried, or not yet arrived) leaves the cursor.
    if (IsUnit(hq) && gLoc[hq].x >= 0 && gLoc[hq].y >= 0) {
      gCursorX = gLoc[hq].x;
      gCursorY = gLoc[hq].y;
    }
    // The page it returns is kept, so the next redraw shows the same page of commanded formations.
    commandsPage_ = DrawFormationDetails(current_, commandsPage_);

    SetMessageInk(10);
    SetFont(gTqFont1);
    if (gEditorMode == 1) {
      AddShapeButtonText(&gHqMenu, kReactionId, 299, 390, gMenuButtonShapes[0], 5, "%s", "REACTION");
      SetHelpText(kReactionId, "%s", "Set the AI defenders Reaction Turn\n");
      AddShapeButtonText(&gHqMenu, kFixCommandId, 299, 360, gMenuButtonShapes[0], 5, "%s", "FIX CMD");
      SetHelpText(kFixCommandId, "%s", "fix cmd level ID (old scenarios)");
    }
    // Force totals are shown only before the first turn.
    if (gScenario.turn == 0) {
      SetFont(gFont1);
      SetMessageInk(13);
      gCurrentPane = kWholeScreen;
      PrintAt(225, 445, "Units : %d", RecountUnits(gCurrentSide));
      PrintAt(125, 445, "Formations : %d", CountFormationsOfSide(gCurrentSide));
      PrintAt(299, 445, "FORCE VALUE %d", static_cast<int>(ForceValue(gCurrentSide)));
    }
    SetFont(gFont1);
    SetMessageInk(10);
    AddShapeButtonText(&gHqMenu, kCompanyId, 268, 340, gMenuButtonShapes[0], 40, "%s", "Show Company Details");
    SetHelpText(kCompanyId, "%s", "Show this company's organisational detail");
    SetFont(gTqFont1);
    AddShapeButtonText(&gHqMenu, kExitId, 299, 420, gMenuButtonShapes[0], 5, "%s", "EXIT");
    SetFont(gFont1);
    DrawFormationRows();
    PresentScreen();
    redraw_ = false;
  }

  // Lists the side's units from pageStart_ on, one line each, fills listed_ with their formations,
  // and sets cut_ when the page is full so a Next button appears.
  void DrawUnitList() {
    const ButtonStyle kept = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, TextColourScheme2};
    std::memset(listed_, 0, sizeof listed_);
    int lines = 0, units = 0, gap = 0, formations = 0;
    int previous = -1;
    cut_ = false;
    for (int i = 0; i < gRoster.count && i < kRosterSize; ++i) {
      const int u = gRoster.unit[i];
      if (!IsUnit(u)) continue;
      const UnitRecord& unit = gUnit[u];
      const int f = unit.formation;
      if (!unit.inUse || unit.side != gCurrentSide || f < pageStart_ || !IsFormation(f)) continue;
      // Three extra pixels between formations: three units of one formation sit at y 35, 42 and
      // 49, and the next formation's first at 59.
      if (previous >= 0 && f != previous) gap += 3;
      previous = f;
      lastSeen_ = static_cast<int16_t>(f);
      if (!listed_[f]) {
        ++formations;
        // The page ends when a 21st formation begins or a new formation begins after 47 units;
        // lastSeen_ then holds that formation, where Next starts.
        if (formations > kMaxListedFormations || units >= kMaxListedUnits) {
          cut_ = true;
          break;
        }
        listed_[f] = 1;
      }
      const int y = 35 + 7 * lines + gap;
      TextColourScheme2(nullptr);
      gCurrentPane = kWholeScreen;
      if (gForm[f].hqUnit == u) {
        static constexpr struct {
          const char* letter;
          int ink;
        } kKinds[4] = {{"P", 118}, {"C", 14}, {"B", 243}, {"H", 15}};
        // A kind above 3 is drawn as kind 0.
        const int kind = gForm[f].kind <= 3 ? gForm[f].kind : 0;
        SetMessageInk(kKinds[kind].ink);
        PrintAt(455, y, "%s", kKinds[kind].letter);
      } else {
        SetMessageInk(11);
        PrintAt(475, y, "-");
      }
      // UnitStateCode prints at x 485 on the current text line, gTextY.
      UnitStateCode(static_cast<int16_t>(u));
      const Letter letter(f);
      const char* mark = "";
      // Only in a campaign: a unit that is not core is marked "x" when auxiliary, else "s".
      if (gCampNum != 0 && unit.coreUnit != 1) mark = unit.auxiliary > 0 ? "x" : "s";
      AddTextButtonAt(kUnitBase + u, 505, y, &gHqMenu, "%s%s> %.15s\n", letter.text, mark, unit.name);
      ++lines;
      ++units;
    }
    if (pageStart_ > 0) {
      AddTextButtonAt(kPreviousId, 540, 445, &gHqMenu, "%s", "Previous\n");
      SetHelpText(kPreviousId, "%s", "Start with the first unit.");
    }
    if (cut_) {
      AddTextButtonAt(kNextId, 488, 445, &gHqMenu, "%s", "Next\n");
      SetHelpText(kNextId, "%s", "Start with the next formation.");
    }
    gButtonStyle = kept;
  }

  // One row 20 pixels apart for each listed formation of the side whose HQ unit is in play and no
  // worse than routed; keys w, h and c press its buttons.
  void DrawFormationRows() {
    static constexpr int kKindInks[4] = {118, 14, 243, 15};
    int r = 0;
    for (int f = 0; f < kMaxFormations; ++f) {
      const FormationRecord& form = gForm[f];
      const int hq = form.hqUnit;
      if (!form.inUse || form.side != gCurrentSide || hq < 0 || !listed_[f]) continue;
      if (!IsUnitInPlay(hq) || gUnit[hq].status > STATUS_ROUTED) continue;
      const int y = 20 * r;
      AddShapeButtonKeyText(&gHqMenu, kWayPointBase + f, 35, 40 + y, gScreenShape, 510, 'w', "%s", "");
      // gFormCon 0 shows the human-control button, whose press hands the formation to the
      // computer.
      if (gFormCon[f] == 0)
        AddShapeButtonKeyText(&gHqMenu, kHumanBase + f, 57, 40 + y, gScreenShape, 515, 'h', "%s", "");
      else
        AddShapeButtonKeyText(&gHqMenu, kComputerBase + f, 57, 40 + y, gScreenShape, 520, 'c', "%s", "");
      // Off-map support rows still get buttons, but their help says so and Act ignores them.
      if (IsOffMapSupportFormation(f)) {
        for (int base : {kWayPointBase, kHumanBase, kComputerBase}) SetHelpText(base + f, "%s", "not available");
      } else {
        SetHelpText(kWayPointBase + f, "%s", "Set Movement Way-Points");
        SetHelpText(kHumanBase + f, "%s", "Toggle to Computer Control\n");
        SetHelpText(kComputerBase + f, "%s", "Toggle to Human Control\n");
      }
      const ButtonStyle kept = gButtonStyle;
      gButtonStyle = ButtonStyle{1, 0, 0, 1, 6, 3, nullptr};
      const Letter letter(f);
      gCurrentPane = kWholeScreen;
      if (form.kind <= 3) {
        SetMessageInk(kKindInks[form.kind]);
        switch (form.kind) {
          case 1: PrintAt(80, 46 + y, "%s>     Company HQ", letter.text); break;
          case 2: PrintAt(80, 46 + y, "%s>     Batallion HQ", letter.text); break;
          case 3: PrintAt(80, 46 + y, "%s>     Battle Group HQ", letter.text); break;
          default: PrintAt(80, 46 + y, "%s>", letter.text); break;
        }
      } else {
        SetMessageInk(11);
        PrintAt(80, 46 + y, "%s>", letter.text);
      }
      AddShapeButtonText(&gHqMenu, kLeaderBase + f, 96, 43 + y, gMenuButtonShapes[0], 40, " %s %.15s",
                         RankTitle(hq), gLeader[hq].name);
      gButtonStyle = kept;
      ++r;
    }
  }

  void Act(int16_t id) {
    if (id == kExitId || id == kEscapeId) {
      leave_ = true;
      return;
    }
    if (id >= kWayPointBase && id < kWayPointBase + kMaxFormations) {
      const int f = id - kWayPointBase;
      // Off-map support formations take no way-points, and their control never changes.
      if (IsOffMapSupportFormation(f)) return;
      // The hover line is on only while the way-point screen runs.
      gHoverInfoOn = 1;
      WayPointScreen(f);
      gHoverInfoOn = 0;
      redraw_ = true;
    } else if (id >= kHumanBase && id < kHumanBase + kMaxFormations) {
      const int f = id - kHumanBase;
      if (IsOffMapSupportFormation(f)) return;
      gFormCon[f] = 1;
      redraw_ = true;
    } else if (id >= kComputerBase && id < kComputerBase + kMaxFormations) {
      const int f = id - kComputerBase;
      if (IsOffMapSupportFormation(f)) return;
      gFormCon[f] = 0;
      redraw_ = true;
    } else if (id >= kLeaderBase && id < kLeaderBase + kMaxFormations) {
      const int f = id - kLeaderBase;
      // The leader button always changes the formation shown, but an off-map support HQ is never
      // left as the picked unit.
      current_ = static_cast<int16_t>(f);
      if (!IsOffMapSupportFormation(f)) gHqMenuUnit = gForm[f].hqUnit;
      redraw_ = true;
    } else if (id >= kUnitBase && id < kUnitBase + kMaxUnits) {
      const int u = id - kUnitBase;
      const int f = gUnit[u].formation;
      if (!IsFormation(f)) return;
      current_ = static_cast<int16_t>(f);
      // A unit button shows the unit's formation and picks the unit unless it is off-map support.
      if (!IsOffMapSupportClass(gUnit[u].unitClass)) gHqMenuUnit = static_cast<int16_t>(u);
      redraw_ = true;
    } else if (id == kReactionId && gEditorMode == 1) {
      // Escape (or a number the defenders cannot use) keeps the turn the
      // formation had.
      const int turn = InputNumber(kPromptPane, "Enter Reaction Turn : ");
      if (turn >= 0 && turn <= kHighestReactionTurn) gForm[current_].holdTurn = static_cast<uint8_t>(turn);
      redraw_ = true;
    } else if (id == kFixCommandId && gEditorMode == 1) {
      const int level = InputNumber(kPromptPane, "Enter correct level (0=Plt 1=Co 3=BGHQ) :");
      // Escape keeps the level the formation had.
      if (level != kNoNumber) gForm[current_].kind = static_cast<uint8_t>(level == 1 ? 1 : level == 3 ? 3 : 0);
      redraw_ = true;
    } else if (id == kCompanyId) {
      // The company screen gets the full-screen pane, hover line and a fresh menu state; the
      // redraw afterwards rebuilds this menu.
      gTextBackground = 0;
      gHoverInfoOn = 1;
      gCurrentPane = kWholeScreen;
      ResetMouseButtons();
      ClearActiveMenus();
      CompanyStructureScreen(current_, RosterSide());
      gHoverInfoOn = 0;
      redraw_ = true;
    } else if (id == kPreviousId) {
      pageStart_ = 0;
      lastSeen_ = 0;
      redraw_ = true;
    } else if (id == kNextId) {
      // The list restarts at the formation that did not fit.
      pageStart_ = lastSeen_;
      redraw_ = true;
    }
  }

  // current_ is the formation shown; pageStart_ is the lowest formation index listed; lastSeen_
  // the last formation the list reached; listed_ marks formations on this page; commandsPage_ the
  // details page; cut_ whether the list stopped early.
  int16_t current_;
  int16_t pageStart_ = 0;
  int16_t lastSeen_ = 0;
  uint8_t listed_[kMaxFormations] = {};
  int16_t commandsPage_ = -1;
  bool cut_ = false;
  bool redraw_ = true;
  bool leave_ = false;
  int dx_ = 0, dy_ = 0;
  void* lcd_ = nullptr;
};

}  // namespace

void UnitStateCode(int16_t unit) {
  if (!IsUnit(unit)) return;
  const UnitRecord& u = gUnit[unit];
  const int y = gTextY;
  if (u.status == STATUS_ABANDONED) {
    PrintAt(485, y, "AB");
  } else if (u.status == STATUS_DESTROYED) {
    PrintAt(485, y, "KO");
  } else if (u.speed == 0 && gClassMoveKind[u.unitClass] != 0) {
    PrintAt(485, y, "IM");
  } else {
    // Damage 12 prints "12", damage 3 prints "-3", and 0 prints "--".
    const int damage = static_cast<uint16_t>(u.damage);
    if (damage >= 10)
      PrintAt(485, y, "%2d", damage);
    else if (damage >= 1)
      PrintAt(485, y, "-%d", damage);
    else
      PrintAt(485, y, "--");
  }
}

int16_t HqMenu(int16_t formation) {
  // No menu for an index that is no formation: the side's first unit is picked and its formation
  // returned, or 0 when there is no such unit.
  if (!IsFormation(formation)) {
    gHqMenuUnit = FirstUnitOfSide(gCurrentSide);
    return IsUnit(gHqMenuUnit) ? static_cast<int16_t>(gUnit[gHqMenuUnit].formation) : static_cast<int16_t>(0);
  }
  HqMenuState menu(formation);
  return menu.Run();
}
