/*
 * Shows how a side's formations are organised, using the shared tables gForm, gUnit and gLeader.
 * DrawFormationDetails prints one formation into pane 5 of the headquarters menu and reports where
 * its list of commanded formations was cut. CompanyStructureScreen and CrossAttachScreen each run
 * a polling loop on a state object: draw when redraw_ is set, poll a button, act on it, then
 * present the screen. Both screens page their formation lists through FormationPage. The structure
 * screen opens the cross-attach screen for its chosen platoon, and only an assignment there writes
 * data, changing that platoon's superiorHq.
 */
#include "screens/formation_details.h"

#include <cstdio>
#include <cstdlib>

#include "battle/suppression.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/unit_status.h"
#include "platform/sal.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/leader_names.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Pane 5 is the centred page that both screens draw in, and ClosePage leaves it current.
constexpr int kWholeScreen = 5;
// A few pixels right of the HQ menu's leader buttons (at 96, one row
// button wide): at 275 their right edges covered the first column of the
// lines beside them.
constexpr int kDetailsX = 279;
// The list of commanded formations stops before this line.
constexpr int kCommandsBottom = 317;

// Screen ids shared by the structure and cross-attach screens.
enum : int {
  // List buttons take ids 100 to 129, so Act can tell a list choice from the fixed ids 900 to 903
  // by range alone.
  kEntryFirst = 100,  // 100 + position on the page
  kEntriesPerPage = 30,
  kExitId = 900,
  kFirstPageId = 901,
  kNextPageId = 902,
  kActionId = 903,
};
// Example: a list starting at y 200 places twelve buttons, at y 200 to 365. The last of them moves
// y to 380, which is past this line, so the page is cut after it.
constexpr int kListTop = 375;  // a page is cut once its buttons pass this line
constexpr int kListButtonFrame = 10;

// FormationLetter answers in one shared buffer: a line that shows two
// formations keeps its own copies.
struct Letter {
  // The bounds are checked first, so FormationLetter is only asked about a valid formation and any
  // other number gives an empty text. snprintf keeps at most four characters plus the terminator.
  explicit Letter(int formation) {
    std::snprintf(text, sizeof text, "%s",
                  formation >= 0 && formation < kMaxFormations ? FormationLetter(static_cast<int16_t>(formation)) : "");
  }
  char text[5];
};

// These test the table bounds only; neither looks at inUse.
bool IsUnit(int u) { return u >= 0 && u < kMaxUnits; }
bool IsFormation(int f) { return f >= 0 && f < kMaxFormations; }

// A leader's rank title; empty for a nation or rank outside the table.
const char* RankTitle(int leader) {
  if (!IsUnit(leader)) return "";
  const int nation = gLeader[leader].nation, rank = gLeader[leader].rank;
  if (nation >= kRankNations || rank >= kRankCount) return "";
  return gRankTitles[nation][rank];
}

// The unit's mark after its member number: none for a core unit, "x" for an
// auxiliary and "s" for any other (support) unit.
const char* UnitMark(int u) {
  if (gUnit[u].coreUnit != 0) return "";
  return gUnit[u].auxiliary > 0 ? "x" : "s";
}

const char* LinkWord(int linkState) {
  // Only the last decimal digit counts, and the sign is ignored. For example, -21 gives 1, Radio;
  // 30 gives 0, None; 7, or any digit from 2 to 9, gives Contact.
  const int digit = std::abs(linkState) % 10;
  if (digit == 0) return "None";
  if (digit == 1) return "Radio";
  return "Contact";
}

int LineHeight() { return FontHeight(gFont); }

// The centred 640 x 480 page of the structure and cross-attach screens,
// their LCD backdrop and the menu opened over it.
void DrawPageFrame(Menu* menu, const void* lcd) {
  int dx = 0, dy = 0;
  // DefineCentredBoxPane reports the page's offset in dx and dy, and the title bar pane is placed
  // relative to that offset.
  DefineCentredBoxPane(kWholeScreen, &dx, &dy);
  gCurrentPane = kWholeScreen;
  ActivateMenu(menu);
  LoadScreenShape("battle.shp");
  DrawShapeFrame(gPane[kWholeScreen], lcd, 0, 0, 0);
  gTextBackground = -1;
  SetTitleBarPane(dx + 66, dy + 4, dx + 572, dy + 20);
  ReopenMenu(menu, 110, 330, -1, "");
}

// Runs before a screen's loop. It clears other menus and switches off hover info, hover pictures,
// the hover unit page and colour cycling; ClosePage does not turn any of these back on.
void OpenPage() {
  ClearActiveMenus();
  gHoverInfoOn = 0;
  gHoverPictures = 0;
  gHoverUnitPage = 0;
  ResetMouseButtons();
  gColourCycling = 0;
}

// Closes the menu, then leaves pane 5 current with gFont1. The caller still frees its own LCD
// backdrop after this.
void ClosePage(Menu* menu) {
  CloseMenu(menu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCurrentPane = kWholeScreen;
  SetFont(gFont1);
}

// A list button of the structure and cross-attach pages: fixed-width
// caption, not centred, coloured by the second text scheme.
void AddListButton(Menu* menu, int id, int y, const char* caption) {
  // gButtonStyle is global state that AddShapeButtonText reads, so it is swapped for this one call
  // and then put back.
  const ButtonStyle kept = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 1, 0, 0, 0, 0, TextColourScheme2};
  AddShapeButtonText(menu, id, 35, y, gMenuButtonShapes[0], kListButtonFrame, "%s", caption);
  gButtonStyle = kept;
}

void AddExitButton(Menu* menu, const char* caption) {
  SetFont(gTqFont1);
  AddShapeButtonText(menu, kExitId, 85, 420, gScreenShape, 8, "%s", caption);
  SetButtonDrawHook(menu, kExitId, TextColourScheme1);
  RedrawButton(menu, kExitId, 0);
  SetHelpText(kExitId, "%s", "Exit this screen [Esc]");
}

// Adds two buttons: First Page at y and Next Page 15 below it. Callers pass the y that List
// returned, so the buttons sit under the list.
void AddPageButtons(Menu* menu, int y) {
  SetFont(gFont1);
  SetMessageInk(11);
  AddShapeButtonText(menu, kFirstPageId, 35, y, gMenuButtonShapes[0], kListButtonFrame, "%s", "First Page");
  SetHelpText(kFirstPageId, "%s", "Move to first page of platoons listing");
  AddShapeButtonText(menu, kNextPageId, 35, y + 15, gMenuButtonShapes[0], kListButtonFrame, "%s", "Next Page");
  SetHelpText(kNextPageId, "%s", "Move to next page of platoons listing");
}

// "Unit: A3 Name", with the unit's mark, at (x, y).
void PrintUnitLine(int x, int y, int u, const char* end) {
  // An out-of-range unit, such as a companyHq_ of -1, prints nothing.
  if (!IsUnit(u)) return;
  const Letter letter(gUnit[u].formation);
  PrintAt(x, y, "Unit: %s%d%s %.15s %s", letter.text, gUnit[u].member, UnitMark(u), gUnit[u].name, end);
}

// The paging and choice of a list of formations, shared by both screens.
struct FormationPage {
  int16_t start = 0;    // lowest formation listed
  int16_t cutAt = -1;   // last formation listed on a cut page
  int16_t chosen = -1;  // formation number, -1 none
  int chosenPosition = -1;
  int16_t shown[kEntriesPerPage] = {};
  int shownCount = 0;
  bool cut = false;

  // Each page change clears chosen, so the next List picks the first entry of the new page.
  void FirstPage() {
    start = 0;
    cutAt = -1;
    chosen = -1;
  }
  void NextPage() {
    // Example: a page cut at formation 40 makes the next page start at 41. A cut at the last slot
    // of the table wraps round to 0.
    start = static_cast<int16_t>(cutAt + 1 >= kMaxFormations ? 0 : cutAt + 1);
    cutAt = -1;
    chosen = -1;
  }
  // Lists the formations the test accepts as buttons from y on, from the
  // page start (once more from formation 0 when that finds none); returns
  // the line after the last button.
  template <typename Accept, typename Caption>
  int List(Menu* menu, int y, Accept accept, Caption caption) {
    // The second pass runs only when the first pass started above 0 and found nothing, for example
    // from a start left by NextPage with no acceptable formation after it.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) start = 0;
      shownCount = 0;
      cut = false;
      chosenPosition = -1;
      for (int f = start; f < kMaxFormations; ++f) {
        if (!gForm[f].inUse || !accept(f)) continue;
        // A thirty-first acceptable formation only marks the page as cut; it is not listed. cutAt
        // is then filled in below from the last entry shown.
        if (shownCount >= kEntriesPerPage) {
          cut = true;
          break;
        }
        // When nothing is chosen yet, the first entry listed becomes chosen, so any page with
        // entries always has one chosen.
        if (chosen < 0) chosen = static_cast<int16_t>(f);
        // chosenPosition stays -1 when the chosen formation is not on this page. Its details are
        // still drawn, but no list button shows pressed.
        if (chosen == f) chosenPosition = shownCount;
        const int id = kEntryFirst + shownCount;
        shown[shownCount++] = static_cast<int16_t>(f);
        caption(menu, id, y, f);
        y += 15;
        // The entry whose button crossed kListTop is still listed and becomes cutAt, so the next
        // page starts just after it.
        if (y > kListTop) {
          cut = true;
          cutAt = static_cast<int16_t>(f);
          break;
        }
      }
      if (shownCount > 0 || start == 0) break;
    }
    // A page cut only by the table's size continues after its last entry.
    if (cut && cutAt < 0 && shownCount > 0) cutAt = shown[shownCount - 1];
    return y;
  }
  void ShowChosenPressed(Menu* menu) const {
    if (chosenPosition < 0) return;
    SetButtonState(menu, kEntryFirst + chosenPosition, kButtonPressed);
    RedrawButton(menu, kEntryFirst + chosenPosition, 0);
  }
  // A list button's id: the formation at that position, -1 none.
  int16_t At(int16_t id) const {
    const int position = id - kEntryFirst;
    return position >= 0 && position < shownCount ? shown[position] : static_cast<int16_t>(-1);
  }
};

// Prints one unit line of a platoon or the HQ platoon: tag, name, status
// word and leader; the HQ unit in ink 11 throughout, others in the base ink
// with a status of Pinned to Routed in ink 14.
// nameX 0: the tag holds the name.
void PrintPlatoonUnit(int u, bool isHq, int y, int tagX, const char* tag, int nameX, int statusX, int leaderX,
                      int baseInk) {
  // A status of STATUS_ABANDONED or above prints in ink 15, with no leader shown. Below that, any
  // positive status prints in ink 14, and a status of 0 keeps the line's ink.
  SetMessageInk(isHq ? 11 : baseInk);
  PrintAt(tagX, y, "%s", tag);
  if (nameX > 0) PrintAt(nameX, y, "%-15.15s ", gUnit[u].name);
  const int status = gUnit[u].status;
  if (status >= STATUS_ABANDONED) {
    SetMessageInk(15);
    PrintAt(statusX, y, "%s", UnitStatusWord(static_cast<int16_t>(u), 1));
  } else {
    if (status > 0) SetMessageInk(14);
    PrintAt(statusX, y, "%s", UnitStatusWord(static_cast<int16_t>(u), 1));
    const int leader = gUnit[u].leader;
    if (IsUnit(leader)) {
      // The ink is reset after the status word so that the leader is not printed in the status
      // colour.
      SetMessageInk(isHq ? 11 : baseInk);
      PrintAt(leaderX, y, "%s %.15s", RankTitle(leader), gLeader[leader].name);
    }
  }
  // Leaves the base ink set for the caller's next line.
  SetMessageInk(baseInk);
}

Menu gStructureMenu;
Menu gCrossAttachMenu;

// Runs the company structure screen. The constructor fixes which company is shown, Run loops until
// EXIT or Escape, and Draw rebuilds the whole page from the globals whenever redraw_ is set.
class CompanyStructureState {
 public:
  CompanyStructureState(int16_t formation, int16_t side) : side_(side) {
    const FormationRecord& form = gForm[formation];
    // Kinds 1 to 3 are HQ formations and show themselves. Any other formation is shown under the
    // formation of the unit that its superiorHq names.
    if (form.kind >= 1 && form.kind <= 3) {
      company_ = formation;
      companyHq_ = form.hqUnit;
    } else {
      const int hq = form.superiorHq;
      const int c = IsUnit(hq) ? gUnit[hq].formation : -1;
      if (IsFormation(c) && gForm[c].inUse) {
        company_ = static_cast<int16_t>(c);
        companyHq_ = static_cast<int16_t>(hq);
      } else {
        // A platoon that no company commands shows itself as its company.
        company_ = formation;
        companyHq_ = form.hqUnit;
      }
    }
  }

  void Run() {
    OpenPage();
    // The LCD backdrop is loaded once per run and freed only after ClosePage has closed the menu.
    lcd_ = LoadGraphicsFile("BIGLCD2.SHP");
    while (!leave_) {
      SalServeMessages();
      // The screen is drawn only on request. Every Act that changes the page or the choice sets
      // redraw_, so frames with no change just present the screen.
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
    ClosePage(&gStructureMenu);
    PoolFree(lcd_);
  }

 private:
  void Draw() {
    Menu* menu = &gStructureMenu;
    DrawPageFrame(menu, lcd_);
    const FormationRecord& company = gForm[company_];
    const Letter letter(company_);
    SetFont(gTqFont1);
    SetMessageInk(240);
    if (company.kind == 3)
      PrintAt(50, 37, "STRUCTURE OF BATTLE GROUP HQ (%s COMPANY)", letter.text);
    else if (company.kind == 2)
      PrintAt(50, 37, "STRUCTURE OF BATTALION HQ (%s COMPANY)", letter.text);
    else if (company.kind == 1)
      PrintAt(50, 37, "STRUCTURE OF %s COMPANY", letter.text);
    // CORE is printed only when the company HQ unit's coreUnit is exactly 1.
    if (IsUnit(companyHq_) && gUnit[companyHq_].coreUnit == 1) PrintAt(400, 37, "CORE");
    SetFont(gFont1);
    SetMessageInk(11);
    PrintAt(50, 55, "Company Name : %.15s\n", company.name);
    const int commander = company.commander;
    if (IsUnit(commander)) {
      PrintAt(250, 55, "Commander : %s %.15s\n", RankTitle(commander), gLeader[commander].name);
    } else {
      SetMessageInk(15);
      PrintAt(250, 55, "Commander : DEAD!\n");
      SetMessageInk(11);
    }
    PrintUnitLine(460, 55, companyHq_, "\n");

    SetMessageInk(13);
    SetFont(gTqFont1);
    PrintAt(50, 66, "HQ Platoon\n");
    constexpr int kBaseInk = 40;
    SetMessageInk(kBaseInk);
    SetFont(gFont1);
    // The HQ platoon lines start where the newline of the header left gTextY.
    int y = gTextY;
    for (int u = 0; u < UnitLoopBound(); ++u) {
      // The company's own units form its HQ platoon. Tag example: letter A, member 3 and a support
      // unit give A3s>.
      if (!gUnit[u].inUse || gUnit[u].formation != company_) continue;
      char tag[24];
      std::snprintf(tag, sizeof tag, "%s%d%s>", letter.text, gUnit[u].member, UnitMark(u));
      // Columns: tag at x 50, name at 80, status at 180 and leader at 280. The company HQ unit is
      // drawn in ink 11.
      PrintPlatoonUnit(u, u == companyHq_, y, 50, tag, 80, 180, 280, kBaseInk);
      y += LineHeight();
    }

    y += 20;
    const int16_t hq = companyHq_;
    const int16_t side = side_;
    // Lists the platoons of this side (kind 0) whose superiorHq is the company's HQ unit. With no
    // HQ unit (companyHq_ of -1), the list is empty.
    y = page_.List(
        menu, y,
        [hq, side](int f) { return gForm[f].side == side && hq >= 0 && gForm[f].superiorHq == hq && gForm[f].kind == 0; },
        [](Menu* m, int id, int at, int f) {
          const Letter l(f);
          char caption[64];
          std::snprintf(caption, sizeof caption, " %s Platoon - %.15s", l.text, gForm[f].name);
          AddListButton(m, id, at, caption);
          SetHelpText(id, "Show details of %s platoon", l.text);
        });

    AddExitButton(menu, "EXIT");
    // The paging buttons appear only when List cut the page, placed at the y it returned.
    if (page_.cut) AddPageButtons(menu, y);
    // List has already set chosen to the first entry if it was -1, so any page with platoons draws
    // one platoon's details.
    if (page_.chosen >= 0) DrawChosen(menu);
    PumpAndPresentPane(kWholeScreen);
    redraw_ = false;
  }

  void DrawChosen(Menu* menu) {
    page_.ShowChosenPressed(menu);
    const int16_t p = page_.chosen;
    const FormationRecord& platoon = gForm[p];
    const int hq = platoon.hqUnit;
    const Letter letter(p);
    SetFont(gFont1);
    // Cross-attaching is offered only before the first turn or in the editor. Act checks the same
    // condition again before it opens the screen.
    if (gScenario.turn == 0 || gEditorMode) {
      AddShapeButtonText(menu, kActionId, 350, 435, gMenuButtonShapes[0], kListButtonFrame, "%s",
                         "Cross-Attach Platoon");
      SetHelpText(kActionId, "%s", "Place this platoon under a different Company Commander");
    }
    SetFont(gTqFont4);
    SetMessageInk(118);
    const bool core = IsUnit(hq) && gUnit[hq].coreUnit != 0;
    PrintAt(270, 157, core ? "%s Platoon - %.15s CORE" : "%s Platoon - %.15s", letter.text, platoon.name);
    SetFont(gFont1);
    const int commander = platoon.commander;
    if (IsUnit(commander)) {
      SetMessageInk(14);
      PrintAt(270, 170, "Commander : %s %.15s", RankTitle(commander), gLeader[commander].name);
    } else {
      SetMessageInk(15);
      PrintAt(270, 170, "Commander is Dead!");
    }
    SetMessageInk(14);
    const int16_t keptLeft = gTextLeft;
    gTextLeft = 270;
    // The default start is two lines below the commander line. It is replaced by gTextY once the
    // HQ line and its two newlines have been printed.
    int y = 170 + 2 * LineHeight();
    if (IsUnit(hq)) {
      PrintUnitLine(450, 170, hq, "\n\n");
      y = gTextY;
    }
    constexpr int kBaseInk = 40;
    SetMessageInk(kBaseInk);
    for (int u = 0; u < UnitLoopBound(); ++u) {
      if (!gUnit[u].inUse || gUnit[u].formation != p) continue;
      char line[48];
      // Here a core unit takes a space, where UnitMark would give an empty text.
      const char* mark = gUnit[u].coreUnit != 0 ? " " : gUnit[u].auxiliary > 0 ? "x" : "s";
      std::snprintf(line, sizeof line, "%s%d%s> %.15s", letter.text, gUnit[u].member, mark, gUnit[u].name);
      // nameX is 0 because the line already holds the name; the status goes at x 400 and the
      // leader at 490.
      PrintPlatoonUnit(u, u == hq, y, 270, line, 0, 400, 490, kBaseInk);
      y += LineHeight();
    }
    // gTextLeft was set to 270 only for this column and is put back here.
    gTextLeft = keptLeft;
  }

  void Act(int16_t id) {
    // List ids are checked first. A press takes effect only when At maps it to a formation listed
    // on this page.
    if (id >= kEntryFirst && id < kEntryFirst + kEntriesPerPage) {
      const int16_t f = page_.At(id);
      if (f >= 0) {
        page_.chosen = f;
        redraw_ = true;
      }
      return;
    }
    switch (id) {
      case kExitId:
      case kEscapeId:
        leave_ = true;
        break;
      case kFirstPageId:
        page_.FirstPage();
        redraw_ = true;
        break;
      case kNextPageId:
        page_.NextPage();
        redraw_ = true;
        break;
      case kActionId:
        // redraw_ is set before anything else because the cross-attach screen has drawn over this
        // page, whatever it returns.
        redraw_ = true;
        // The formation and the turn rule are checked again here, since the id alone does not show
        // that the button was offered.
        if (IsFormation(page_.chosen) && (gScenario.turn == 0 || gEditorMode)) {
          const int16_t p = page_.chosen;
          // A result of 0 means an assignment or Escape. Clearing chosen makes the next List
          // choose the page's first platoon, because an assigned platoon no longer names this
          // company's HQ unit and drops off the list.
          if (CrossAttachScreen(p, gForm[p].hqUnit, company_, side_) == 0) page_.chosen = -1;
        }
        break;
      default:
        break;
    }
  }

  // company_ is the formation whose structure is shown, and companyHq_ is the unit that its
  // platoons name in superiorHq. The constructor sets both.
  int16_t company_ = -1;
  int16_t companyHq_ = -1;
  int16_t side_;
  FormationPage page_;
  void* lcd_ = nullptr;
  bool redraw_ = true;
  bool leave_ = false;
};

// Runs the cross-attach screen for one platoon. Draw lists the companies that Eligible accepts,
// the loop handles paging and choice, and Assign writes the platoon's superiorHq and ends the
// loop.
class CrossAttachState {
 public:
  CrossAttachState(int16_t platoon, int16_t platoonHq, int16_t company, int16_t side)
      : platoon_(platoon), platoonHq_(platoonHq), company_(company), side_(side) {
    // core_ is fixed at construction and decides both the title and which companies are eligible.
    core_ = IsUnit(platoonHq) && gUnit[platoonHq].coreUnit != 0;
  }

  uint8_t Run() {
    OpenPage();
    ClearHelpTexts();
    lcd_ = LoadGraphicsFile("BIGLCD2.SHP");
    uint8_t result = 0;
    for (;;) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      if (id >= kEntryFirst && id < kEntryFirst + kEntriesPerPage) {
        const int16_t f = page_.At(id);
        if (f >= 0) {
          page_.chosen = f;
          redraw_ = true;
        }
      } else if (id == kExitId) {
        // CANCEL reports 1. Escape, or a completed Assign, leaves the result at 0.
        result = 1;
        break;
      } else if (id == kEscapeId) {
        break;
      } else if (id == kFirstPageId) {
        page_.FirstPage();
        redraw_ = true;
      } else if (id == kNextPageId) {
        page_.NextPage();
        redraw_ = true;
      } else if (id == kActionId && Assign()) {
        break;
      }
      PresentScreen();
    }
    ClosePage(&gCrossAttachMenu);
    PoolFree(lcd_);
    return result;
  }

 private:
  // A company may take the platoon when it is another HQ formation of the
  // side with an HQ unit for the platoon's superiorHq to name, and, for a
  // core platoon, a core HQ unit.
  bool Eligible(int f) const {
    const FormationRecord& form = gForm[f];
    // The test f == company_ keeps the platoon's present company off the list. A formation's inUse
    // is tested by List, not here.
    if (form.side != side_ || f == company_ || form.kind < 1 || form.kind > 3) return false;
    const int hq = form.hqUnit;
    if (!IsUnit(hq)) return false;
    return !core_ || gUnit[hq].coreUnit != 0;
  }

  void Draw() {
    Menu* menu = &gCrossAttachMenu;
    DrawPageFrame(menu, lcd_);
    const FormationRecord& platoon = gForm[platoon_];
    const Letter letter(platoon_);
    SetFont(gTqFont1);
    SetMessageInk(240);
    PrintAt(50, 37, core_ ? "Cross Attaching Core Platoon %s" : "Cross Attaching Support Platoon %s", letter.text);
    SetFont(gFont1);
    SetMessageInk(11);
    PrintAt(50, 55, "Platoon Name : %.15s\n", platoon.name);
    // The platoon's own line keeps the ink of the lines beside it.
    PrintCommander(250, 55, platoon.commander, 11);
    SetMessageInk(11);
    // Without an HQ unit, the list starts one line below the header. With one, it starts where the
    // newline of the HQ line left gTextY.
    int y = 55 + LineHeight();
    if (IsUnit(platoonHq_)) {
      PrintUnitLine(460, 55, platoonHq_, "\n");
      y = gTextY;
    }
    y += 20;
    y = page_.List(menu, y, [this](int f) { return Eligible(f); },
                   [](Menu* m, int id, int at, int f) {
                     const Letter l(f);
                     char caption[64];
                     std::snprintf(caption, sizeof caption, " %s Co - %.15s", l.text, gForm[f].name);
                     AddListButton(m, id, at, caption);
                     SetHelpText(id, "Place under Command of %s Company HQ", l.text);
                   });
    y += 10;
    AddExitButton(menu, "CANCEL");
    if (page_.cut) AddPageButtons(menu, y);
    // drawnChosen_ remembers the company whose details this frame shows, so Assign acts on the
    // company the player saw.
    drawnChosen_ = page_.chosen;
    if (page_.chosen >= 0) {
      page_.ShowChosenPressed(menu);
      const FormationRecord& company = gForm[page_.chosen];
      const Letter companyLetter(page_.chosen);
      SetFont(gFont1);
      AddShapeButtonText(menu, kActionId, 350, 435, gMenuButtonShapes[0], kListButtonFrame, "%s",
                         "Assign to this CHQ");
      SetHelpText(kActionId, "%s", "Assign this platoon to this Company");
      SetFont(gTqFont4);
      SetMessageInk(118);
      const int hq = company.hqUnit;
      const bool core = IsUnit(hq) && gUnit[hq].coreUnit != 0;
      PrintAt(270, 157, core ? "%s Co - %.15s CORE \n" : "%s Co - %.15s \n", companyLetter.text, company.name);
      SetFont(gFont1);
      PrintCommander(270, 170, company.commander, 14);
    }
    PumpAndPresentPane(kWholeScreen);
    redraw_ = false;
  }

  // A commander line; a formation whose commander is dead says so, as the
  // structure screen does.
  static void PrintCommander(int x, int y, int commander, int ink) {
    if (IsUnit(commander)) {
      SetMessageInk(ink);
      PrintAt(x, y, "Commander : %s %.15s\n", RankTitle(commander), gLeader[commander].name);
    } else {
      SetMessageInk(15);
      PrintAt(x, y, "Commander : DEAD!\n");
    }
  }

  // "Assign to this CHQ": the company shown chosen takes the platoon.
  bool Assign() {
    const int16_t company = drawnChosen_;
    page_.chosen = -1;
    // Eligible is checked again at assignment time, so a company that no longer qualifies is
    // refused.
    if (!IsFormation(company) || !Eligible(company)) return false;
    // This is the only write in this code. The platoon now answers to the new company's HQ unit,
    // so it leaves the old company's structure list.
    gForm[platoon_].superiorHq = gForm[company].hqUnit;
    const Letter platoonLetter(platoon_);
    const Letter companyLetter(company);
    SetFont(gFont1);
    SetMessageInk(14);
    gCurrentPane = kWholeScreen;
    PrintAt(350, 425, "%s Platoon Assigned To %s Company", platoonLetter.text, companyLetter.text);
    PumpAndPresentPane(kWholeScreen);
    // The message stays on screen for MessagePause before the loop ends and the screen closes.
    MessagePause();
    return true;
  }

  int16_t platoon_;
  int16_t platoonHq_;
  int16_t company_;
  int16_t side_;
  bool core_ = false;
  FormationPage page_;
  int16_t drawnChosen_ = -1;
  void* lcd_ = nullptr;
  bool redraw_ = true;
};

}  // namespace

int16_t DrawFormationDetails(int16_t formation, int16_t commandsStart) {
  // An invalid formation prints nothing and returns -1.
  if (!IsFormation(formation)) return -1;
  const FormationRecord& form = gForm[formation];
  // The pane and the left margin are saved here and restored at the end, so the caller's text
  // state is unchanged.
  const int keptPane = gCurrentPane;
  const int16_t keptLeft = gTextLeft;
  gCurrentPane = kWholeScreen;
  gTextLeft = kDetailsX;
  const Letter letter(formation);
  // A battalion HQ commands as the company and battle group HQs do: the
  // platoons attached to it are listed under it.
  const bool hqFormation = form.kind >= 1 && form.kind <= 3;
  const char* type = form.kind == 1   ? "Company HQ"
                     : form.kind == 2 ? "Battalion HQ"
                     : form.kind == 3 ? "Battle Group HQ"
                                      : "Platoon";

  SetFont(gTqFont4);
  SetMessageInk(14);
  PrintAt(kDetailsX, 36, "FORMATION %s (%s)\n", letter.text, type);
  SetMessageInk(11);
  PrintAt(kDetailsX, gTextY, "%.15s\n", form.name);
  SetMessageInk(13);
  // A gFormCon value above 0 prints Computer; 0 or less prints Human.
  PrintAt(kDetailsX, gTextY, "%s Controlled\n\n", gFormCon[formation] > 0 ? "Computer" : "Human");
  SetFont(gFont1);
  SetMessageInk(118);
  if (form.holdTurn != 0) PrintAt(kDetailsX, gTextY, "Reaction Turn: %d\n\n", form.holdTurn);

  const int commander = form.commander;
  if (IsUnit(commander)) {
    const LeaderRecord& leader = gLeader[commander];
    SetMessageInk(242);
    PrintAt(kDetailsX, gTextY, "Leader   %s %.15s\n\n", RankTitle(commander), leader.name);
    SetMessageInk(67);
    // Each label prints at kDetailsX and its value at x 368 on the same line. Only the value
    // carries the newline that moves down to the next line.
    constexpr int kValueX = 368;
    PrintAt(kDetailsX, gTextY, "CHQ Link");
    PrintAt(kValueX, gTextY, "%s\n", LinkWord(form.linkState));
    PrintAt(kDetailsX, gTextY, "Rally");
    // Rally is shown net of rallyBonus: a rally of 8 with a bonus of 2 shows 6.
    PrintAt(kValueX, gTextY, "%3d\n", leader.rally - leader.rallyBonus);
    PrintAt(kDetailsX, gTextY, "Infantry");
    PrintAt(kValueX, gTextY, "%3d\n", leader.infantryCommand);
    PrintAt(kDetailsX, gTextY, "Artillery");
    PrintAt(kValueX, gTextY, "%3d\n", leader.artilleryCommand);
    PrintAt(kDetailsX, gTextY, "Armour");
    PrintAt(kValueX, gTextY, "%3d\n", leader.armourCommand);
  } else {
    SetMessageInk(15);
    PrintAt(kDetailsX, gTextY, "<<Leader Dead!>>");
  }

  SetMessageInk(11);
  PrintAt(368, gTextY, "\n\n");
  SetMessageInk(15);
  SetFont(gFont1);
  PrintAt(kDetailsX, gTextY, "UNITS\n\n");
  SetMessageInk(13);
  // Lists every in-use unit of this formation in unit-number order, with its letter and member,
  // its name and its status.
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse || gUnit[u].formation != formation) continue;
    PrintAt(266, gTextY, "%s%d>  ", letter.text, gUnit[u].member);
    PrintAt(290, gTextY, "%-15.15s ", gUnit[u].name);
    PrintAt(380, gTextY, "%s \n", UnitStatusWord(static_cast<int16_t>(u), 1));
  }
  PrintAt(272, gTextY, "\n");
  SetMessageInk(40);

  int16_t result = -1;
  if (!hqFormation) {
    // A platoon that names no commanding HQ unit shows no company.
    const int h = form.superiorHq;
    const int c = IsUnit(h) ? gUnit[h].formation : -1;
    // The commanding company is the formation of the HQ unit named in superiorHq. The unit line
    // below prints that unit's member and name under the company's letter.
    if (IsFormation(c) && gForm[c].inUse) {
      const Letter company(c);
      PrintAt(kDetailsX, gTextY, "Commanded by %s Company\n", company.text);
      PrintAt(kDetailsX, gTextY, "%.15s\n", gForm[c].name);
      const int chief = gForm[c].commander;
      if (IsUnit(chief)) {
        PrintAt(kDetailsX, gTextY, "%s%d %.15s \n", company.text, gUnit[h].member, gUnit[h].name);
        PrintAt(kDetailsX, gTextY, "%s %.15s\n", RankTitle(chief), gLeader[chief].name);
      } else {
        SetMessageInk(15);
        PrintAt(kDetailsX, gTextY, "<<LEADER IS DEAD!>>\n");
        SetMessageInk(40);
      }
    }
  } else {
    PrintAt(kDetailsX, gTextY, "Commands:\n");
    const int hq = form.hqUnit;
    // A negative start lists from formation 0.
    const int first = commandsStart < 0 ? 0 : commandsStart;
    int listed = 0;
    // When hq is below 0 the loop does not run, so an HQ formation with no HQ unit shows Commands:
    // with nothing under it.
    for (int i = first; hq >= 0 && i < kMaxFormations; ++i) {
      const FormationRecord& sub = gForm[i];
      // Only kinds 0 and 1 are listed, that is platoons and company HQs, on the same side and
      // naming this HQ unit.
      if (!sub.inUse || sub.side != form.side || sub.superiorHq != hq || sub.kind > 1) continue;
      const Letter l(i);
      // At least one line per part, so that a list starting below the
      // bottom line still moves on at every redraw.
      if (gTextY >= kCommandsBottom && listed > 0) {
        PrintAt(kDetailsX, gTextY, "%s - %.15s \n", l.text, sub.name);
        PrintAt(kDetailsX, gTextY, "(+ more not listed)\n");
        // Example: if formation 12 is the first one met at the bottom line, it is printed,
        // followed by the note, and 12 is returned. Passed back as commandsStart, the next draw
        // begins its list at 12.
        result = static_cast<int16_t>(i);
        break;
      }
      PrintAt(kDetailsX, gTextY, "%s - %.15s\n", l.text, sub.name);
      ++listed;
    }
  }
  gTextLeft = keptLeft;
  gCurrentPane = keptPane;
  return result;
}

void CompanyStructureScreen(int16_t formation, int16_t side) {
  // An invalid or unused formation opens no screen.
  if (!IsFormation(formation) || !gForm[formation].inUse) return;
  CompanyStructureState screen(formation, side);
  screen.Run();
}

uint8_t CrossAttachScreen(int16_t platoon, int16_t platoonHq, int16_t company, int16_t side) {
  // An invalid or unused platoon returns 1 at once, the same answer as CANCEL, and no screen is
  // shown.
  if (!IsFormation(platoon) || !gForm[platoon].inUse) return 1;
  CrossAttachState screen(platoon, platoonHq, company, side);
  return screen.Run();
}
