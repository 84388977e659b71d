/*
 * Loads one user campaign into the shared campaign header and runs its editor screen until the
 * author leaves. Editor::Run loops: Draw rebuilds the whole menu from the current state,
 * WaitForButton returns the clicked id, and Act dispatches on that id; per-row ids are a base plus
 * the row on the page, and page_ (or listFirst_ for the slot list) is added to get the node or
 * slot. Clicking a scenario cell sets linkTarget_, which switches the page to a scenario list
 * drawn by SlotListPage, and picking a slot there copies that scenario into the node's battle
 * file. SAVE, EXIT and a window close each check dirty_ and whether another program changed the
 * file since it was noted.
 */
#include "flow/user_campaign_editor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/kept_on_close.h"
#include "flow/nation_picker.h"
#include "flow/user_campaign_player.h"
#include "formats/known_files.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/editor_prompts.h"
#include "screens/hover_help.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "ui/kept_layout.h"
#include "ui/list_rows.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

constexpr int kCursorArrowKind = 0;
constexpr int kCursorHourglassKind = 2;
// Rows on one page of both the node table and the slot list; every per-row id range below spans
// this many ids.
constexpr int kRows = 25;
constexpr int kRowPitch = 10;
// The highest first row that NEXT steps to; paging clamps to it, so page_ 950 plus 25 gives 974,
// not 975.
constexpr int kLastNodePage = 974;
constexpr int kLastListPage = 975;
constexpr int kNoSelection = -1;

// The per-row ranges start 100 apart, so 25 rows never overlap. kLevelFirst + 4 equals kDivisor
// (60 + 4 = 64), so the fifth victory cell Draw makes is the divisor cell that Act handles on its
// own.
enum : int16_t {
  kNationButton = 2,
  kNameButton = 3,
  kSave = 10,
  kCancelLink = 49,
  kEndCampaign = 50,
  kNextNodes = 51,
  kPreviousNodes = 52,
  kClearSelection = 53,
  kLevelFirst = 60,
  kDivisor = 64,
  kCoreType = 65,
  kScenarioFirst = 200,
  kBranchDL = 300,
  kBranchML = 400,
  kListSlotFirst = 500,
  kListPrevious = 600,
  kListNext = 601,
  kBranchDraw = 700,
  kBranchMV = 800,
  kBranchDV = 900,
  kNodeFirst = 1000,
  kBuyFirst = 1100,
  kSupportFirst = 1200,
  kAirFirst = 1300,
};

// Base id and prompt of each branch column, by result -2..2.
struct BranchColumn {
  // Id of the column's row 0 and the column's left edge; the next column's x is where this
  // column's cells end.
  int16_t base;
  int x;
  const char* help;
  const char* prompt;
};
// Index r here is also the second index of nodeBranch, so column order and result order must stay
// the same.
constexpr BranchColumn kBranches[kUserCampaignResults] = {
    {kBranchDL, 315, "Change the scenario link for decisive loss result", "Node to branch to if decisively beaten : "},
    {kBranchML, 345, "Change the scenario link for marginal loss result", "Node to branch to on a marginal loss : "},
    {kBranchDraw, 375, "Change the scenario link for a draw result", "Node to branch to if a draw : "},
    {kBranchMV, 405, "Change the scenario link for a marginal victory result",
     "Node to branch to if a marginal victory : "},
    {kBranchDV, 435, "Change the scenario link for a decisive victory result",
     "Node to branch to if a decisive victory: "},
};

const char* const kLevelLabels[5] = {"ML Level", "== Level", "MV Level", "DV Level", "BPR Div"};
// The four score rows are 10 apart; the divisor row sits 15 below the last.
const int kLevelY[5] = {390, 400, 410, 420, 435};
const char* const kLevelHelps[5] = {
    "Change the score to achieve a MARGINAL LOSS for the campaign",
    "Change the score to achieve a DRAW for the campaign",
    "Change the score to achieve a MARGINAL VICTORY for the campaign",
    "Change the score to achieve a DECISIVE VICTORY for the campaign",
    "Change the VP allocated for remaining buy points (0=ignore)",
};

// A number typed above the limit, read as unsigned 16 bits (so a negative
// entry too), becomes the limit.
int16_t UnsignedBounded(long value, int limit) {
  // For example, -5 is read as 65531 and becomes 9000, while 1200 stays 1200.
  const uint16_t word = static_cast<uint16_t>(value);
  return static_cast<int16_t>(word > limit ? limit : word);
}

void Ink(int colour) { SetMessageInk(colour); }

class Editor {
 public:
  explicit Editor(int campaign) : campaign_(campaign) {}

  // Draw reopens the menu every turn, so anything Act changes shows on the next pass; the loop
  // ends only when Leave sets done_.
  void Run() {
    while (!done_) {
      Draw();
      const int16_t id = WaitForButton();
      ResetMouseButtons();
      Act(id);
    }
    CloseMenu(&menu_);
    ResetMouseButtons();
    ClearActiveMenus();
  }

 private:
  CampaignHeader& C() { return UserCampaign(); }
  bool Linking() const { return linkTarget_ >= 0; }

  void Button(int16_t id, int x, int y, const char* help, const char* format, ...)
      __attribute__((format(printf, 6, 7))) {
    va_list args;
    va_start(args, format);
    Place(id, x, y, -1, help, format, args);
    va_end(args);
  }

  // A cell of the node table from x to the next column at `end`.
  void Cell(int16_t id, int x, int y, int end, const char* help, const char* format, ...)
      __attribute__((format(printf, 7, 8))) {
    va_list args;
    va_start(args, format);
    Place(id, x, y, end, help, format, args);
    va_end(args);
  }

  // A text button (end below 0) or a table cell, with its help.
  void Place(int16_t id, int x, int y, int end, const char* help, const char* format, va_list args) {
    // Captions longer than 95 characters are cut by vsnprintf.
    char caption[96];
    std::vsnprintf(caption, sizeof caption, format, args);
    if (end < 0)
      AddTextButtonAt(id, x, y, &menu_, "%s", caption);
    else
      AddListCell(&menu_, id, x, y, end - x - 2, kRowPitch, "%s", caption);
    if (help) SetHelpText(id, "%s", help);
  }

  void Draw() {
    // dx_ and dy_ centre the page; the title bar pane is placed with them.
    OpenCentredPage(&dx_, &dy_);
    ClearActiveMenus();
    gHoverPictures = 0;
    gHoverUnitPage = 0;
    ResetMouseButtons();
    LoadScreenShape("battle.shp");
    ClearHelpTexts();
    SetTitleBarPane(66 + dx_, 4 + dy_, 572 + dx_, 20 + dy_);
    // Drawing and prompts go to pane 5; AskNumber and AskKey set it back after using another pane.
    gCurrentPane = 5;
    if (void* lcd = LoadGraphicsFile("BIGLCD2.SHP")) {
      DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
      PoolFree(lcd);
    }
    gTextBackground = -1;
    OpenMenu(&menu_, 10, 330, -1, "");
    ActivateMenu(&menu_);
    CampaignHeader& c = C();
    // The placeholder is written into the header itself, so it is saved with the campaign.
    if (c.name[0] == 0) std::snprintf(c.name, sizeof c.name, "%s", "A Campaign With No Name");

    const int flag = NationPicture(c.nation, 1);
    // The flag button is added only when a picture exists and the screen shape is loaded; its help
    // text is set either way.
    if (flag >= 0 && gScreenShape) AddShapeButton(&menu_, kNationButton, 560, 40, gScreenShape, flag, 0);
    SetHelpText(kNationButton, "Pick a nation for this campaign, currently %s",
                NationName(static_cast<int16_t>(c.nation)).c_str());

    // While a node is being linked, the page shows the scenario slot list instead of the node
    // table and settings.
    if (!Linking()) {
      char name[kUserCampaignNameSize];
      // Copied and terminated so a name that fills its whole field still prints bounded.
      std::memcpy(name, c.name, sizeof name);
      name[sizeof name - 1] = 0;
      Button(kNameButton, 55, 55, "Name the campaign", "%s", name);
      Button(kSave, 510, 380, "Save the campaign data", "SAVE");
      Button(kEscapeId, 510, 410, "Exit the campaign editor", "EXIT");
      Ink(242);
      PrintAt(335, 380, "Victory Conditions:");
      Ink(13);
      for (int i = 0; i < 5; ++i) {
        PrintAt(340, kLevelY[i], "%s", kLevelLabels[i]);
        // %.4d pads with zeros to at least four digits: 500 prints as 0500.
        Cell(static_cast<int16_t>(kLevelFirst + i), 390, kLevelY[i], 440, kLevelHelps[i], "%.4d",
             static_cast<int>(c.victoryLevels[i]));
      }
      Ink(242);
      PrintAt(220, 380, "Campaign Type:");
      Ink(13);
      Button(kCoreType, 225, 400, "Change the Campaign to a 'Fixed Core' or 'Open Core' Campaign", "%s",
             c.coreType == 1 ? "FIXED Core" : "OPEN Core");
      DrawNodeTable();
    } else {
      Button(kCancelLink, 50, 400, "<- To previous page of scenario nodes", "CANCEL scenario selection");
      // Kind 1 is the scenario list; its slot clicks reach Link through Act.
      SlotListPage(&menu_, 1, listFirst_);
    }
    PumpAndPresentPane(5);
  }

  void DrawNodeTable() {
    CampaignHeader& c = C();
    // linkedCount is recounted from nodeLinked on every draw, so the header holds the right count
    // whenever it is saved.
    int linked = 0;
    for (int n = 0; n < kUserCampaignNodes; ++n)
      if (c.nodeLinked[n]) ++linked;
    c.linkedCount = static_cast<int16_t>(linked);
    Ink(13);
    PrintAt(178, 35, "Linked Scenario Array for Campaign #%.4d", campaign_);
    PrintAt(55, 73, "Node                Scenario Name");
    PrintAt(315, 73, " DL");
    PrintAt(345, 73, " ML");
    PrintAt(370, 73, "<-==+>");
    PrintAt(405, 73, " MV");
    PrintAt(435, 73, " DV");
    PrintAt(475, 73, "Build");
    PrintAt(515, 73, "Support");
    PrintAt(555, 73, "Flights");
    // The rows are cells of one line each, as wide as their columns: a
    // bevelled button is taller than a row and wider than a branch column,
    // and would cover its neighbours and take their clicks.
    for (int i = 0; i < kRows; ++i) {
      const int n = page_ + i;
      // The last page can run past the last node; those rows are not drawn.
      if (n >= kUserCampaignNodes) break;
      const int y = 90 + kRowPitch * i;
      Cell(static_cast<int16_t>(kNodeFirst + i), 55, y, 80,
           "Select this number, then click on a scenario link to change it", "%.3d", n);
      char name[kUserCampaignNameSize];
      std::memcpy(name, c.nodeName[n], sizeof name);
      name[sizeof name - 1] = 0;
      // The scenario cell runs up to just before the first branch column.
      Cell(static_cast<int16_t>(kScenarioFirst + i), 80, y, kBranches[0].x - 2,
           "Link a scenario to this spot in the campaign. Press again to delete link.", "%s",
           c.nodeLinked[n] ? name : "-------------- No Scenario --------------");
      for (int r = 0; r < kUserCampaignResults; ++r)
        Cell(static_cast<int16_t>(kBranches[r].base + i), kBranches[r].x, y,
             r + 1 < kUserCampaignResults ? kBranches[r + 1].x : 475, kBranches[r].help, "%.4d",
             static_cast<int>(c.nodeBranch[n][r]));
      Cell(static_cast<int16_t>(kBuyFirst + i), 475, y, 515, "Select this to change buy points for this scenario node",
           "%.5d", static_cast<int>(c.nodeBuyPoints[n]));
      Cell(static_cast<int16_t>(kSupportFirst + i), 515, y, 560,
           "Select this to change battle support points for this scenario node", "%.5d",
           static_cast<int>(c.nodeSupportPoints[n]));
      Cell(static_cast<int16_t>(kAirFirst + i), 560, y, 600,
           "Select this to change the air strike number for this scenario node", "%.2d",
           static_cast<int>(c.nodeAirStrikes[n]));
    }
    Button(kEndCampaign, 45, 360, "Select this number, then click on a scenario link to end the campaign at that point",
           "1000 -> End Campaign");
    // A button is taller than a row: the one under the other, and PREVIOUS
    // beside NEXT rather than over it.
    if (selection_ != kNoSelection)
      Button(kClearSelection, 45, 378, "Clear selection ", "Clear Selection (%d)", selection_);
    Button(kNextNodes, 255, 360, "-> To next page of scenario nodes", "NEXT");
    const ::Button* next = FindButton(&menu_, kNextNodes);
    if (page_ > 0)
      Button(kPreviousNodes, next ? next->x1 + 6 : 285, 360, "<- To previous page of scenario nodes", "PREVIOUS");
  }

  // A number from the title bar; false on Escape, which changes nothing.
  bool AskNumber(const char* prompt, long* value) {
    // The prompt can leave another pane current, so pane 5 is restored whatever the answer.
    const bool answered = AskEditorNumber(prompt, value);
    gCurrentPane = 5;
    return answered;
  }

  void Changed() { dirty_ = true; }
  std::string FileName() const {
    const std::string path = UserCampaignPath(campaign_);
    // With no '/' in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole path
    // is kept.
    return path.substr(path.find_last_of('/') + 1);
  }
  bool ChangedElsewhere() const { return ChangedSinceNoted(ResolvePath(UserCampaignPath(campaign_))); }
  // Edits not saved, or a campaign read or saved here that its file no
  // longer holds (another program saved over it or removed it since).
  bool Unsaved() const {
    const std::string path = ResolvePath(UserCampaignPath(campaign_));
    return dirty_ || NotedFileReplaced(path);
  }

  // Single ids are tested first, then the per-row ranges; any id left over is tried against the
  // five branch columns.
  void Act(int16_t id) {
    CampaignHeader& c = C();
    long value = 0;
    if (id == kNationButton) {
      gScenario.nation[0] = c.nation;
      c.nation = static_cast<uint8_t>(PickNationScreen(0));
      linkTarget_ = -1;
      Changed();
    } else if (id == kNameButton) {
      char name[kUserCampaignNameSize] = {};
      // name starts zeroed, so copying 31 bytes carries the terminator along with a shorter name.
      if (AskEditorText("Input Campaign Name  : ", 3, name, 31)) {
        std::memset(c.name, 0, sizeof c.name);
        std::memcpy(c.name, name, 31);
        Changed();
      }
      gCurrentPane = 5;
      linkTarget_ = -1;
    } else if (id == kSave) {
      linkTarget_ = -1;
      // A campaign another program saved since it was read here is
      // written over only on the author's word, and only as it stood when
      // he was asked.
      const std::string path = ResolvePath(UserCampaignPath(campaign_));
      FileAsSeen asked;
      // asked receives the file's current state; noting it after a yes means a later save asks
      // again only if the file changes once more.
      if (ChangedSinceNoted(path, &asked)) {
        // The message bar holds one short line: the whole question, its
        // answer keys included, must stand on it.
        if (AskKey((FileName() + " was changed by another program - write over it? (Y/N) ").c_str()) != 'y') return;
        NoteFileAsSeen(path, asked);
      }
      std::string why;
      // dirty_ is cleared only on success, so after a failed write Leave still asks before
      // dropping the edits.
      if (WriteUserCampaign(campaign_, &why))
        dirty_ = false;
      else
        ShowSaveFailure("Error: Unable to save the campaign file", why.c_str());
    } else if (id == kCancelLink) {
      linkTarget_ = -1;
    } else if (id == kEndCampaign) {
      // The end mark stays selected; each branch cell clicked afterwards takes it.
      selection_ = kUserCampaignEndMark;
    } else if (id == kNextNodes) {
      page_ = page_ + kRows > kLastNodePage ? kLastNodePage : page_ + kRows;
    } else if (id == kPreviousNodes) {
      page_ = page_ - kRows < 0 ? 0 : page_ - kRows;
    } else if (id == kClearSelection) {
      selection_ = kNoSelection;
    } else if (id >= kLevelFirst && id < kLevelFirst + 4) {
      if (AskNumber("Enter new victory score : ", &value)) {
        // Levels 0 to 3 are capped at 9000; the divisor below is capped at 9999.
        c.victoryLevels[id - kLevelFirst] = UnsignedBounded(value, 9000);
        Changed();
      }
    } else if (id == kDivisor) {
      if (AskNumber("Enter new divisor (1000-> 1 VP added per 1000 buy points left) : ", &value)) {
        c.victoryLevels[4] = UnsignedBounded(value, 9999);
        Changed();
      }
    } else if (id == kCoreType) {
      // Any value other than 1 becomes 1, and 1 becomes 0.
      c.coreType = c.coreType == 1 ? 0 : 1;
      Changed();
    } else if (id == kListPrevious) {
      listFirst_ = listFirst_ - kRows < 0 ? 0 : listFirst_ - kRows;
    } else if (id == kListNext) {
      listFirst_ = listFirst_ + kRows > kLastListPage ? kLastListPage : listFirst_ + kRows;
    } else if (id >= kScenarioFirst && id < kScenarioFirst + kRows) {
      ScenarioButton(page_ + id - kScenarioFirst);
    } else if (id >= kListSlotFirst && id < kListSlotFirst + kRows) {
      // Slot clicks do nothing unless a node is being linked.
      if (Linking()) Link(listFirst_ + id - kListSlotFirst);
    } else if (id >= kNodeFirst && id < kNodeFirst + kRows) {
      selection_ = page_ + id - kNodeFirst;
    } else if (id >= kBuyFirst && id < kBuyFirst + kRows) {
      linkTarget_ = -1;
      if (AskNumber("Amount of buy points (0-> game default) : ", &value)) {
        // Clamped before the cast: 70000 is stored as 65000 and -80000 as -65000.
        c.nodeBuyPoints[page_ + id - kBuyFirst] = static_cast<int32_t>(value > 65000 ? 65000 : value < -65000 ? -65000 : value);
        Changed();
      }
    } else if (id >= kSupportFirst && id < kSupportFirst + kRows) {
      if (AskNumber("Amount of support troop buy points (0-> game default) : ", &value)) {
        c.nodeSupportPoints[page_ + id - kSupportFirst] =
            static_cast<int32_t>(value > 65000 ? 65000 : value < -65000 ? -65000 : value);
        Changed();
      }
    } else if (id >= kAirFirst && id < kAirFirst + kRows) {
      if (AskNumber("Amount of air strikes (-1[=use preferences value] or 0[=none] to 50) : ", &value)) {
        // -7 is stored as -1 and 80 as 50.
        c.nodeAirStrikes[page_ + id - kAirFirst] = static_cast<int16_t>(value < -1 ? -1 : value > 50 ? 50 : value);
        Changed();
      }
    } else if (id == kEscapeId) {
      Leave();
    } else {
      for (int r = 0; r < kUserCampaignResults; ++r) {
        if (id < kBranches[r].base || id >= kBranches[r].base + kRows) continue;
        linkTarget_ = -1;
        const int n = page_ + id - kBranches[r].base;
        // A selection is written straight in and stays selected, so one node number can be put
        // into several branch cells one click each; with none, a typed number is bounded by the
        // end mark.
        if (selection_ != kNoSelection) {
          c.nodeBranch[n][r] = static_cast<int16_t>(selection_);
          Changed();
        } else if (AskNumber(kBranches[r].prompt, &value)) {
          c.nodeBranch[n][r] = UnsignedBounded(value, kUserCampaignEndMark);
          Changed();
        }
      }
    }
  }

  // A question on the message line; the key that answers it, in lower case.
  static int AskKey(const char* question) {
    // The question goes on message pane 4 and pane 5 is made current again before the wait, so
    // later drawing lands on the page; the key is returned lower-cased, so Y and y both count.
    if (gPane[4]) VfxWipePane(gPane[4], 12);
    gCurrentPane = 4;
    gTextBackground = -1;
    PrintAt(8, 4, "%s", question);
    gCurrentPane = 5;
    PresentScreen();
    const int key = WaitForKeyLowered();
    ResetMouseButtons();
    return key;
  }

  // An empty node starts linking at once. On a linked node, C clears its name, link flag and
  // branches, R keeps linking so a slot can replace it, and any other key cancels.
  void ScenarioButton(int node) {
    if (node < 0 || node >= kUserCampaignNodes) return;
    CampaignHeader& c = C();
    linkTarget_ = node;
    if (c.nodeName[node][0] == 0) return;
    const int key = AskKey("Clear or Replace this scenario? (C/R) ");
    if (key == 'c') {
      std::memset(c.nodeName[node], 0, sizeof c.nodeName[node]);
      c.nodeLinked[node] = 0;
      for (int r = 0; r < kUserCampaignResults; ++r) c.nodeBranch[node][r] = 0;
      linkTarget_ = -1;
      Changed();
    } else if (key != 'r') {
      linkTarget_ = -1;
    }
  }

  // The scenario is loaded into the globals, stamped with this campaign's number and saved as this
  // node's battle file before the header copies its summary from gScenario. On a failed load or
  // save the node is left unchanged and linking stays on.
  void Link(int slot) {
    const int node = linkTarget_;
    if (node < 0 || node >= kUserCampaignNodes || slot < 0 || slot > kLastSlot) return;
    if (!LoadContainer(SAVE_SCENARIO, slot, 0, nullptr)) {
      UserCampaignMessage("Error: Unable to load this scenario file", 15, false);
      return;
    }
    ReadScenarioComment(slot);
    gScenario.userCampaignNumber = static_cast<int16_t>(campaign_);
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_CAMPAIGN_BATTLE, list);
    if (!SaveContainer(SAVE_CAMPAIGN_BATTLE, campaign_, node, list)) {
      ShowSaveFailure("Error: Unable to save this campaign link");
      return;
    }
    CampaignHeader& c = C();
    c.nodeEnemyNation[node] = gScenario.nation[1];
    c.nodeGameLength[node] = gScenario.gameLength;
    c.nodeMissions[node][0] = gScenario.mission[0];
    c.nodeMissions[node][1] = gScenario.mission[1];
    c.nodeWideRiver[node] = gWideRiver;
    c.nodeBeach[node] = gBeach;
    c.nodeVisibility[node] = gScenario.visibility;
    c.nodeLinked[node] = 1;
    c.nodeMonth[node] = gScenario.month;
    c.nodeYear[node] = gScenario.year;
    std::memset(c.nodeName[node], 0, sizeof c.nodeName[node]);
    // The title is cut to 31 characters and terminated at index 31.
    std::memcpy(c.nodeName[node], gScenarioTitle, 31);
    c.nodeName[node][31] = 0;
    c.nodeDeployLines[node][0] = gScenario.deployLine[0];
    c.nodeDeployLines[node][1] = gScenario.deployLine[1];
    Changed();
    char text[64];
    // %.3d zero-pads: campaign 7, node 12 gives C007s012.dat.
    std::snprintf(text, sizeof text, "Scenario saved as : C%.3ds%.3d.dat", campaign_, node);
    UserCampaignMessage(text, 12, false);
    linkTarget_ = -1;
  }

 public:
  // The window is closing and nobody is asked: unsaved changes are saved
  // to the campaign's file, as SAVE would. The program ends next, so what
  // happened goes to stderr.
  void KeepOnClose() const {
    if (!Unsaved()) return;
    // Nobody to ask: another program's save of the file stays.
    if (ChangedElsewhere()) {
      std::fprintf(stderr, "Campaign %d NOT saved on closing: %s was changed by another program\n", campaign_,
                   UserCampaignPath(campaign_).c_str());
      return;
    }
    std::string why;
    if (WriteUserCampaign(campaign_, &why))
      std::fprintf(stderr, "Campaign %d saved on closing: %s\n", campaign_, UserCampaignPath(campaign_).c_str());
    else
      std::fprintf(stderr, "Campaign %d NOT saved on closing: %s\n", campaign_, why.c_str());
  }

 private:
  // Unsaved changes are not dropped without the author's word.
  void Leave() {
    // Leaving without saving asks only when Unsaved is true; any key but y keeps the editor open.
    if (Unsaved()) {
      if (AskKey("The campaign has unsaved changes - leave without saving? (Y/N) ") != 'y') return;
    }
    done_ = true;
  }

  Menu menu_{};
  int campaign_;
  int dx_ = 0, dy_ = 0;
  // First node row of the table page.
  int page_ = 0;
  // First slot row of the scenario list page.
  int listFirst_ = 0;
  // Node number or end mark written into branch cells, or kNoSelection.
  int selection_ = kNoSelection;
  // Node waiting for a scenario slot, -1 when none; Linking() tests it.
  int linkTarget_ = -1;
  // Set by every edit, cleared only by a successful save.
  bool dirty_ = false;
  bool done_ = false;
};

}  // namespace

void SlotListPage(Menu* menu, int kind, int first) {
  // A kind outside 0 to 2 is shown as the scenario list, and first is clamped to 0 to 975.
  if (kind < 0 || kind > 2) kind = 1;
  if (first < 0) first = 0;
  if (first > kLastListPage) first = kLastListPage;
  static const char* const kTitles[3] = {"SAVED GAME LIST", "SCENARIO LIST", "CAMPAIGN LIST"};
  SetMessageInk(77);
  PrintAt(kind == 1 ? 160 : 155, 50, "%s", kTitles[kind]);
  SetMessageInk(13);
  // Each row reads its slot's title from disk, so the hourglass shows while the page fills.
  SetMouseCursor(kCursorHourglassKind);
  for (int i = 0; i < kRows; ++i) {
    const int slot = first + i;
    const int16_t id = static_cast<int16_t>(kListSlotFirst + i);
    std::string title;
    if (kind == 0) {
      ReadSaveComment(slot, 0);
      title = gSaveTitle[0] ? gSaveTitle : "-- Empty Save Game --";
    } else if (kind == 1) {
      ReadScenarioComment(slot);
      title = gScenarioTitle[0] ? gScenarioTitle : "-- Empty Scenario --";
    } else {
      // The campaign's name only: the campaign in hand stays as it is.
      char name[kUserCampaignNameSize] = {};
      if (std::FILE* f = OpenResolved(UserCampaignPath(slot), "rb")) {
        // The campaign name is read from byte 1 of the file, at most one byte less than the
        // buffer, which starts zeroed and so stays terminated.
        if (std::fseek(f, 1, SEEK_SET) == 0 && std::fread(name, 1, sizeof name - 1, f) > 0) name[sizeof name - 1] = 0;
        std::fclose(f);
      }
      title = name[0] ? name : " ---- Empty campaign ----";
    }
    // A title the game made ends with its mark; it is not shown.
    const size_t mark = title.find(kGameTitleMark);
    if (mark != std::string::npos) title.resize(mark);
    AddListCell(menu, id, 125, 66 + 10 * i, 314 - 125, 10, "%s", title.c_str());
  }
  // PREVIOUS appears only after the first page and NEXT only before the last.
  if (first > 0) {
    AddTextButtonAt(kListPrevious, 175, 330, menu, "PREVIOUS");
    SetHelpText(kListPrevious, "Show previous part of list");
  }
  if (first < kLastListPage) {
    AddTextButtonAt(kListNext, 125, 330, menu, "NEXT");
    SetHelpText(kListNext, "Show next part of list");
  }
  SetMouseCursor(kCursorArrowKind);
}

void UserCampaignEditor(int slot) {
  // Slots are clamped to 0 to 1000.
  if (slot < 0) slot = 0;
  if (slot > 1000) slot = 1000;
  // What a later save checks the file against: another program may save
  // it while it is edited here.
  // A new campaign is noted as nothing there: a file another program
  // makes under its name meanwhile is asked about too.
  const std::string path = ResolvePath(UserCampaignPath(slot));
  // A campaign read here is noted by its bytes, so a later save can tell whether the file still
  // holds them.
  if (ReadUserCampaign(slot)) {
    NoteFileBytes(path, gUserCampaign, sizeof gUserCampaign);
  } else if (const std::string notRead = UserCampaignNotRead(slot); !notRead.empty()) {
    // A file that could not be read is no new campaign: shown empty, it
    // would be replaced by the first save, or by a close, unasked.
    UserCampaignMessage((notRead + " [enter]!").c_str(), 15, true);
    return;
  } else {
    NoteFileAsSeen(path, LookAtFile(path));
  }
  char why[128];
  if (!CheckUserCampaign(UserCampaign(), why, sizeof why)) {
    char text[160];
    std::snprintf(text, sizeof text, "%s [enter]!", why);
    UserCampaignMessage(text, 15, true);
    // The header is zeroed so the rejected campaign is not left in the shared table.
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    return;
  }
  ReadIniGameSection();
  CampaignHeader& c = UserCampaign();
  // A campaign with no name yet starts with the scenario's player nation and 1000 buy and 100
  // support points at node 0.
  if (c.name[0] == 0) {
    c.nation = gScenario.nation[0];
    c.nodeBuyPoints[0] = 1000;
    c.nodeSupportPoints[0] = 100;
  }
  gScenario.difficulty = 0;
  gScenario.nation[0] = c.nation;
  // CarryOverUserCampaignForce adds a node's auxiliaries only when gCampNum is 3.
  gCampNum = 3;
  gUsrCampNum = static_cast<int16_t>(slot);
  gScenario.userCampaignNumber = static_cast<int16_t>(slot);
  // The editor's buttons take their captions' widths; the screen it was
  // opened from gets its own least width back.
  const KeptButtonLayout kept;
  gMinButtonWidth = 0;
  Editor editor(slot);
  // The keeper lasts for the whole of Run, so a window close during editing reaches KeepOnClose.
  const KeptOnClose keeper([&editor] { editor.KeepOnClose(); });
  editor.Run();
}
