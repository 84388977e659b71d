/*
 * Runs the editor screen for one leader record: a fixed-width panel with the leader's title, name
 * and four ratings, beside a menu of six text buttons and Exit. LeaderEditorState is used in the
 * order Open, Run, Close. Run loops serving messages, redrawing only when redraw_ is set, polling
 * buttons and passing each pressed id to Act. Act prompts for a value and writes it straight into
 * gLeader. Every action sets redraw_, so the panel shows the stored values after each edit.
 */
#include "screens/leader_editor.h"

#include <cstdio>
#include <cstring>

#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/editor_prompts.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "ui/kept_layout.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/leader_names.h"
#include "world/units.h"

namespace {

// Button ids. kExit is handled in Run together with the escape id; the others go to Act.
enum : int16_t {
  kName = 2,
  kRank = 3,
  kRally = 4,
  kInfantry = 5,
  kArtillery = 6,
  kArmour = 7,
  kExit = 25,
};

constexpr int kMapPane = 0;
constexpr int kWholeScreen = 5;
constexpr int kExitFrame = 253;

// Caption and hover help for one edit button. The same table feeds the buttons Draw adds and the
// help texts RegisterHelpTexts sets.
struct TextButton {
  int16_t id;
  const char* caption;
  const char* help;
};
constexpr TextButton kButtons[] = {
    {kName, " Name\n", "Type in New Leader Name\n"},
    {kRank, " Rank\n", "Change Leader's Rank\n"},
    {kRally, " Rally Rating\n", "Change Leader's Rally Rating\n"},
    {kInfantry, " Infantry Command Rating\n", "Change Leader's Infantry Command Rating\n"},
    {kArtillery, " Artillery Command Rating\n", "Change Leader's Artillery Command Rating\n"},
    {kArmour, " Armour Command Rating\n", "Change Leader's Armour Command Rating\n"},
};
constexpr const char* kExitHelp = "Exit the Leader Editor\n";

Menu gLeaderMenu;

class LeaderEditorState {
 public:
  explicit LeaderEditorState(int leader) : leader_(leader) {}

  void Open() {
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    SetStandardPanes(&ox_, &oy_);
  }

  void Run() {
    // Ids of zero or less mean nothing was pressed in this pass and change nothing.
    while (!leave_) {
      SalServeMessages();
      if (redraw_) Draw();
      RegisterHelpTexts();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(15, 1);
      if (id == kExit || id == kEscapeId) {
        leave_ = true;
      } else if (id > 0) {
        Act(id);
        redraw_ = true;
      }
      PresentScreen();
    }
  }

  void Close() {
    WipePaneRecorded(kMapPane, 0);
    gTextBackground = 0;
    ResetMouseButtons();
    CloseMenu(&gLeaderMenu);
    gTextFixedWidth = 0;
    ClearActiveMenus();
  }

 private:
  LeaderRecord& Leader() const { return gLeader[leader_]; }

  // The rank's title, empty for a nation or rank with none.
  static void RankTitle(int nation, int rank, char (&title)[10]) {
    title[0] = 0;
    if (nation < 0 || nation >= kRankNations || rank < 0 || rank >= kRankCount) return;
    // At most nine characters are copied and index 9 is terminated, so a longer title from the
    // table is cut to nine letters.
    std::memcpy(title, gRankTitles[nation][rank], 9);
    title[9] = 0;
  }

  void Draw() {
    SetStandardPanes(&ox_, &oy_);
    ActivateMenu(&gLeaderMenu);
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    LoadScreenShape("BATTLE.SHP");
    ShowGraphicsFile("BIGLCD2.SHP");
    gTextFixedWidth = 1;
    gCurrentPane = kWholeScreen;
    gTextBackground = -1;

    const LeaderRecord& l = Leader();
    char title[10];
    RankTitle(l.nation, l.rank, title);
    SetFont(gTqFont4);
    SetMessageInk(240);
    PrintAt(60, 90, "%s %.15s\n\n", title, l.name);

    SetFont(gFont1);
    SetMessageInk(118);
    const struct {
      const char* label;
      int value;
    } rows[] = {{"Rally", l.rally},
                {"Infantry Command", l.infantryCommand},
                {"Artillery Command", l.artilleryCommand},
                {"Armour Command", l.armourCommand}};
    for (const auto& row : rows) {
      // Each row prints at the current text line; the newline after the value moves gTextY down
      // for the next row.
      const int y = gTextY;
      PrintAt(60, y, "%s", row.label);
      PrintAt(180, y, "%3d\n", row.value);
    }

    SetMessageInk(11);
    gTextLeft = 328;
    gMinButtonWidth = 200;
    SetFont(gTqFont1);
    ReopenMenu(&gLeaderMenu, 328, 68, -1, "      EDIT LEADER DATA\n\n");
    SetFont(gFont1);
    for (const TextButton& b : kButtons) AddTextButton(b.id, &gLeaderMenu, "%s", b.caption);
    SetFont(gTqFont1);
    AddShapeButtonText(&gLeaderMenu, kExit, 75, 395, gScreenShape, kExitFrame, "%s", "Exit");
    SetFont(gFont1);
    PumpAndPresent();
    redraw_ = false;
  }

  // Called on every pass of Run, not only after a redraw.
  static void RegisterHelpTexts() {
    for (const TextButton& b : kButtons) SetHelpText(b.id, "%s", b.help);
    SetHelpText(kExit, "%s", kExitHelp);
  }

  void AskName() {
    char name[120] = "";
    // Escape keeps the name the leader had.
    if (!AskEditorText("New Name >", 8, name, sizeof name)) return;
    LeaderRecord& l = Leader();
    // The whole name field is zeroed before at most 15 typed characters are copied in. A shorter
    // new name such as "Smith" therefore leaves no tail of the old name.
    std::memset(l.name, 0, sizeof l.name);
    std::memcpy(l.name, name, std::strlen(name) < 15 ? std::strlen(name) : 15);
  }

  // The typed number when it is within 0..high; Escape or any other
  // number keeps the value. Taken and given back by value: the leader
  // record is packed.
  static uint8_t AskRating(const char* prompt, uint8_t value, int high) {
    long n = 0;
    // Example: with a high of 140, typing 150 or -3 keeps the old value, while typing 90 returns
    // 90.
    if (!AskEditorNumber(prompt, &n) || n < 0 || n > high) return value;
    return static_cast<uint8_t>(n);
  }

  void Act(int16_t id) {
    LeaderRecord& l = Leader();
    switch (id) {
      case kName:
        AskName();
        return;
      case kRank:
        // Rank accepts 0..kLeaderTopRank; the four rating buttons accept 0..kLeaderTopRating.
        l.rank = AskRating("Enter Rank # ", l.rank, kLeaderTopRank);
        return;
      case kRally:
        l.rally = AskRating("Enter Rally # ", l.rally, kLeaderTopRating);
        return;
      case kInfantry:
        l.infantryCommand = AskRating("Enter Infantry Command # ", l.infantryCommand, kLeaderTopRating);
        return;
      case kArtillery:
        l.artilleryCommand = AskRating("Enter Artillery Command # ", l.artilleryCommand, kLeaderTopRating);
        return;
      case kArmour:
        l.armourCommand = AskRating("Enter Armour Command # ", l.armourCommand, kLeaderTopRating);
        return;
      default:
        return;
    }
  }

  int leader_;
  int ox_ = 0, oy_ = 0;
  // redraw_ starts true so the first pass of Run draws the screen; leave_ ends the loop.
  bool redraw_ = true;
  bool leave_ = false;
};

}  // namespace

void LeaderEditorScreen(uint16_t leader) {
  if (leader >= kMaxUnits) return;
  // The kept button layout is held from before Open until after Close.
  const KeptButtonLayout kept;
  LeaderEditorState screen(leader);
  screen.Open();
  screen.Run();
  screen.Close();
}
