/*
 * Shows help text in pages, either one of six topic files chosen by buttons down the right side,
 * or a title and text handed in by the caller. HelpScreen and TextHelpScreen both build a
 * HelpScreenState and call Open, Run and Close in order; Open fixes the pane offsets that Draw
 * uses. Each Act that changes the topic or the page sets redraw_. Draw then rebuilds the menu, the
 * title, the text and the buttons that TextPages offers. In topic mode only EXIT leaves; with the
 * caller's text, Escape leaves too and EXIT is the only button.
 */
#include "screens/help_screen.h"

#include <cstdio>

#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/preferences_screen.h"
#include "screens/text_pages.h"
#include "screens/kept_input.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"

namespace {

constexpr int kTopicCount = 6;
struct Topic {
  const char* title;
  int titleX;
};
// Indexed by topic, which is the button id less 100; titleX is where each title is printed.
constexpr Topic kTopics[kTopicCount] = {
    {"HEXMARCH HELP", 477}, {"PBEM HELP", 477},   {"GAME HELP", 477},
    {"DEPLOYMENT HELP", 450}, {"EDITOR HELP", 472}, {"MAP GENERATOR HELP", 436},
};

enum : int16_t {
  kFirstTopicId = 100,
  kBeginningId = 700,
  kMoreId = 701,
  kPreviousId = 702,
  kExitId = 999,
};

struct HelpButton {
  int16_t id;
  const char* caption;
  int16_t x, y;
  int16_t frame;
  ButtonDrawHook hook;
  const char* help;
  PageButton shown;
};
// In the order they are made; the topic buttons stand 40 apart from y 75.
constexpr HelpButton kButtons[] = {
    {kBeginningId, "BEGINNING", 55, 420, 253, TextColourScheme1, "Show text from the start",
     PageButton::kAfterFirstPage},
    {kPreviousId, "PREVIOUS", 185, 420, 253, TextColourScheme1, "Go back to the last page of text",
     PageButton::kAfterFirstPage},
    {kMoreId, "MORE", 315, 420, 253, TextColourScheme1, "Show more text", PageButton::kWhileMore},
    {100, "MAIN HELP", 450, 75, 8, TextColourScheme1, "Goto the main HEXMARCH help item", PageButton::kAlways},
    {102, "GAME HELP", 450, 115, 8, TextColourScheme1, "Read help on game play procedures", PageButton::kAlways},
    {103, "DEPLOY HELP", 450, 155, 8, TextColourScheme1, "Read help on deployment", PageButton::kAlways},
    {104, "EDITOR HELP", 450, 195, 8, TextColourScheme1, "Read help on scenario editor", PageButton::kAlways},
    {101, "PBEM HELP", 450, 235, 8, TextColourScheme1, "Read help on PBEM procedures", PageButton::kAlways},
    {105, "MAPGEN HELP", 450, 275, 8, TextColourScheme1, "Read help on The Random Map generator",
     PageButton::kAlways},
    {kExitId, "EXIT", 450, 420, 8, TextColourScheme4, "Exit the help screen", PageButton::kAlways},
};

// Page starts remembered for PREVIOUS. Full offsets are kept: a text longer
// than 64 KB still pages back to where its pages began.

Menu gHelpMenu;

class HelpScreenState {
 public:
  explicit HelpScreenState(int16_t topic) : topic_(topic) {}
  HelpScreenState(const char* title, const char* text) : topic_(-1), title_(title), text_(text) {}

  void Open() {
    SetStandardPanes(&ox_, &oy_);
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    ResetMouseButtons();
  }

  void Run() {
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      SetFont(gTqFont4);
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
  }

  void Close() {
    CloseMenu(&gHelpMenu);
    ResetMouseButtons();
    ClearActiveMenus();
    gCurrentPane = 5;
  }

 private:
  void Draw() {
    ActivateMenu(&gHelpMenu);
    ShowGraphicsFile("BIGLCD2.Shp");
    LoadScreenShape("battle.shp");
    gTextBackground = -1;
    ClearHelpTexts();  // also makes the hover line start afresh
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    gCurrentPane = 5;
    // Whatever KeptInput holds is taken before OpenMenu and restored right after it.
    const KeptInput input = KeptInput::Take();
    OpenMenu(&gHelpMenu, 110, 330, -1, "");
    input.Restore();
    ShowHoverInfo(0, 0);

    SetMessageInk(14);
    SetFont(gTqFont1);
    // With the caller's text, its title goes at x 436. In topic mode the topic's own title is
    // printed, and nothing at all for a topic outside 0 to 5.
    if (text_)
      PrintAt(436, 45, "%s", title_);
    else if (topic_ >= 0 && topic_ < kTopicCount)
      PrintAt(kTopics[topic_].titleX, 45, "%s", kTopics[topic_].title);

    SetFont(gFont1);
    SetMessageInk(10);
    if (text_) {
      ShowText(text_, ox_ + 40, oy_ + 40, ox_ + 430, oy_ + 420, 0);
    } else {
      char path[64];
      // Example: topic 2 reads game data/text/help002.txt.
      std::snprintf(path, sizeof path, "game data/text/help%.3d.txt", topic_);
      pages_.Show(path, ox_ + 40, oy_ + 40, ox_ + 430, oy_ + 420);
    }

    SetFont(gTqFont1);
    for (const HelpButton& b : kButtons) {
      // A page of the program's own offers no other topic and no paging.
      if (text_ ? b.id != kExitId : !pages_.Offers(b.shown)) continue;
      AddShapeButtonText(&gHelpMenu, b.id, b.x, b.y, gScreenShape, b.frame, "%s", b.caption);
      SetButtonDrawHook(&gHelpMenu, b.id, b.hook);
      SetHelpText(b.id, "%s", b.help);
    }
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  void Act(int16_t id) {
    if (id >= kFirstTopicId && id < kFirstTopicId + kTopicCount) {
      topic_ = static_cast<int16_t>(id - kFirstTopicId);
      // A new topic starts at its first page through Top.
      pages_.Top();
    } else if (id == kBeginningId) {
      pages_.Beginning();
    } else if (id == kMoreId) {
      pages_.More();
    } else if (id == kPreviousId) {
      pages_.Previous();
    } else if (id == kExitId || (text_ && id == kEscapeId)) {
      done_ = true;
      return;
    } else {
      return;  // nothing chosen, or Escape: the screen leaves by EXIT only
    }
    redraw_ = true;
  }

  int16_t topic_;
  const char* title_ = nullptr;
  const char* text_ = nullptr;
  TextPages pages_{true};
  int ox_ = 0, oy_ = 0;
  bool redraw_ = true;
  bool done_ = false;
};

}  // namespace

void HelpScreen(int16_t topic) {
  HelpScreenState screen(topic);
  screen.Open();
  screen.Run();
  screen.Close();
}

void TextHelpScreen(const char* title, const char* text) {
  HelpScreenState screen(title, text);
  screen.Open();
  screen.Run();
  screen.Close();
}
