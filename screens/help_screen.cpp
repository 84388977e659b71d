#include "screens/help_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/preferences_screen.h"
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

enum class Shown { kAlways, kAfterFirstPage, kWhileMore };
struct HelpButton {
  int16_t id;
  const char* caption;
  int16_t x, y;
  int16_t frame;
  ButtonDrawHook hook;
  const char* help;
  Shown shown;
};
// In the order they are made; the topic buttons stand 40 apart from y 75.
constexpr HelpButton kButtons[] = {
    {kBeginningId, "BEGINNING", 55, 420, 253, TextColourScheme1, "Show text from the start",
     Shown::kAfterFirstPage},
    {kPreviousId, "PREVIOUS", 185, 420, 253, TextColourScheme1, "Go back to the last page of text",
     Shown::kAfterFirstPage},
    {kMoreId, "MORE", 315, 420, 253, TextColourScheme1, "Show more text", Shown::kWhileMore},
    {100, "MAIN HELP", 450, 75, 8, TextColourScheme1, "Goto the main HEXMARCH help item", Shown::kAlways},
    {102, "GAME HELP", 450, 115, 8, TextColourScheme1, "Read help on game play procedures", Shown::kAlways},
    {103, "DEPLOY HELP", 450, 155, 8, TextColourScheme1, "Read help on deployment", Shown::kAlways},
    {104, "EDITOR HELP", 450, 195, 8, TextColourScheme1, "Read help on scenario editor", Shown::kAlways},
    {101, "PBEM HELP", 450, 235, 8, TextColourScheme1, "Read help on PBEM procedures", Shown::kAlways},
    {105, "MAPGEN HELP", 450, 275, 8, TextColourScheme1, "Read help on The Random Map generator",
     Shown::kAlways},
    {kExitId, "EXIT", 450, 420, 8, TextColourScheme4, "Exit the help screen", Shown::kAlways},
};

// Page starts remembered for PREVIOUS. Full offsets are kept: a text longer
// than 64 KB still pages back to where its pages began.
constexpr int kPageStack = 2000;

Menu gHelpMenu;

class HelpScreenState {
 public:
  explicit HelpScreenState(int16_t topic) : topic_(topic) {}

  void Open() {
    SetStandardPanes(&ox_, &oy_);
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    ResetMouseButtons();
    std::memset(stack_, 0, sizeof stack_);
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
    const KeptInput input = KeptInput::Take();
    OpenMenu(&gHelpMenu, 110, 330, -1, "");
    input.Restore();
    ShowHoverInfo(0, 0);

    SetMessageInk(14);
    SetFont(gTqFont1);
    if (topic_ >= 0 && topic_ < kTopicCount) PrintAt(kTopics[topic_].titleX, 45, "%s", kTopics[topic_].title);

    SetFont(gFont1);
    SetMessageInk(10);
    char path[64];
    std::snprintf(path, sizeof path, "game data/text/help%.3d.txt", topic_);
    if (start_ < 0) {
      start_ = 0;
      depth_ = 0;
    }
    reached_ = ShowTextFile(path, ox_ + 40, oy_ + 40, ox_ + 430, oy_ + 420, 0, start_);

    SetFont(gTqFont1);
    for (const HelpButton& b : kButtons) {
      if (!IsShown(b.shown)) continue;
      AddShapeButtonText(&gHelpMenu, b.id, b.x, b.y, gScreenShape, b.frame, "%s", b.caption);
      SetButtonDrawHook(&gHelpMenu, b.id, b.hook);
      SetHelpText(b.id, "%s", b.help);
    }
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  bool IsShown(Shown shown) const {
    switch (shown) {
      case Shown::kAfterFirstPage:
        return start_ > 0;
      case Shown::kWhileMore:
        return reached_ >= 0 && reached_ < kTextFileEnd;
      default:
        return true;
    }
  }

  void Act(int16_t id) {
    if (id >= kFirstTopicId && id < kFirstTopicId + kTopicCount) {
      topic_ = static_cast<int16_t>(id - kFirstTopicId);
      start_ = 0;
    } else if (id == kBeginningId) {
      start_ = 0;
      depth_ = 0;
    } else if (id == kMoreId) {
      if (depth_ >= kPageStack) {
        // The oldest page start gives way; BEGINNING still reaches the top.
        std::memmove(stack_, stack_ + 1, sizeof stack_ - sizeof stack_[0]);
        depth_ = kPageStack - 1;
      }
      stack_[depth_++] = start_;
      start_ = reached_;
    } else if (id == kPreviousId) {
      if (depth_ > 0) --depth_;
      start_ = stack_[depth_];
    } else if (id == kExitId) {
      done_ = true;
      return;
    } else {
      return;  // nothing chosen, or Escape: the screen leaves by EXIT only
    }
    redraw_ = true;
  }

  int16_t topic_;
  int32_t start_ = 0;
  int32_t reached_ = 0;
  int32_t stack_[kPageStack];
  int depth_ = 1;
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
