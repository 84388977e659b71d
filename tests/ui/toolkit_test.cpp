#include "ui/toolkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ui/panes.h"
#include "ui/text.h"
#include "formats/shape.h"
#include "platform/sal.h"
#include "tests/support/screen_harness.h"

namespace {

using screentest::ScreenHarness;

int gClicks = 0;
void CountClick() { ++gClicks; }

// Five 40 x 20 frames filled with colours 20 to 24, one per button state.
std::vector<uint8_t> StateShape() {
  std::vector<ShapeFrame> frames;
  for (int i = 0; i < 5; ++i) {
    ShapeFrame f;
    f.width = 40;
    f.height = 20;
    f.pixels.assign(40 * 20, static_cast<uint8_t>(20 + i));
    frames.push_back(f);
  }
  return EncodeShapeFile(frames, 255);
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gClicks = 0;
    gClickHook = &CountClick;
  }
  void TearDown() override { gClickHook = nullptr; }

  // Title, two bevelled text buttons and an inert caption, one per row.
  void OpenMainMenu(Menu* menu) {
    gCurrentPane = 5;
    OpenMenu(menu, 20, 30, -1, "HEXMARCH\n");
    ActivateMenu(menu);
    AddTextButton(1, menu, "New battle\n");
    AddNextTextButton(menu, "Load game\n");
    NewTextButton(menu, 0, 0, -7, "Inert caption\n");
  }

  ScreenHarness harness;
};

// Width of a text in the harness font, character by character.
int Width(const char* text) {
  int w = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == 'W') w += ScreenHarness::kWideWidth;
    else if (*p == 'i' || *p == '.') w += ScreenHarness::kNarrowWidth;
    else if (*p >= 32) w += ScreenHarness::kGlyphWidth;
  }
  return w;
}

TEST_F(ToolkitTest, TextButtonsStackEdgeToEdgeUnderTheTitle) {
  Menu menu;
  OpenMainMenu(&menu);
  Button* title = menu.first;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->state, kButtonInert);
  EXPECT_EQ(title->fixedWidth, 0);
  EXPECT_EQ(title->x0, 20);
  EXPECT_EQ(title->y0, 30);
  EXPECT_EQ(title->y1, 30 + ScreenHarness::kLineHeight + 6);

  // Text buttons are fixed width: every character takes the width of "W";
  // the line end counts in the length too.
  Button* first = FindButton(&menu, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fixedWidth, 1);
  EXPECT_EQ(first->x0, 0);  // the caption ended back at the left margin
  EXPECT_EQ(first->y0, title->y1);
  EXPECT_EQ(first->x1 - first->x0, ScreenHarness::kWideWidth * 11 + 6);
  Button* second = FindButton(&menu, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->y0, first->y1);
  EXPECT_EQ(gLastAutoId, 2);
  EXPECT_EQ(menu.count, 4);
  Button* inert = FindButton(&menu, -7);
  ASSERT_NE(inert, nullptr);
  EXPECT_EQ(inert->state, kButtonInert);
  EXPECT_EQ(inert->mark, 1);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, ACaptionWithoutLineEndContinuesWhereItsTextEnded) {
  Menu menu;
  gCurrentPane = 5;
  gMinButtonWidth = 50;
  OpenMenu(&menu, 0, 0, -1, "T\n");
  ActivateMenu(&menu);
  Button* a = AddTextButton(5, &menu, "A");
  Button* b = AddTextButton(6, &menu, "B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->x1 - a->x0, 50);  // the minimum width wins over 8 + 6
  // The cursor moved to where the caption ended (inside the bevel), then
  // across the bevel.
  EXPECT_EQ(b->x0, a->x0 + 3 + ScreenHarness::kWideWidth + 3);
  EXPECT_EQ(b->y0, a->y0 + 3);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, HoverHighlightsAndMovesWithTheMouse) {
  Menu menu;
  OpenMainMenu(&menu);
  ASSERT_TRUE(harness.MoveToButton(1));
  EXPECT_EQ(PollButtons(0), -1);
  EXPECT_EQ(gHoverId, 1);
  EXPECT_EQ(FindButton(&menu, 1)->state, kButtonHover);

  ASSERT_TRUE(harness.MoveToButton(2));
  PollButtons(0);
  EXPECT_EQ(gHoverId, 2);
  EXPECT_EQ(FindButton(&menu, 1)->state, kButtonNormal);
  EXPECT_EQ(FindButton(&menu, 2)->state, kButtonHover);

  // Inert buttons are never hovered.
  ASSERT_TRUE(harness.MoveToButton(-7));
  PollButtons(0);
  EXPECT_EQ(gHoverId, -1);
  EXPECT_EQ(FindButton(&menu, 2)->state, kButtonNormal);
  EXPECT_EQ(FindButton(&menu, -7)->state, kButtonInert);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, ClickWaitsForAPollThatTakesInputAndPlaysTheClick) {
  Menu menu;
  OpenMainMenu(&menu);
  ASSERT_TRUE(harness.ClickButton(2));
  EXPECT_EQ(PollButtons(0), -1);
  EXPECT_EQ(gClicks, 0);
  EXPECT_EQ(PollButtons(1), 2);
  EXPECT_EQ(gClicks, 1);
  EXPECT_EQ(FindButton(&menu, 2)->state & kButtonPressed, 0);  // the press animation ended
  EXPECT_EQ(PollButtons(1), -1);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, ClicksOnInertCaptionsChooseNothingButHotAreasDo) {
  Menu menu;
  OpenMainMenu(&menu);
  AddHotArea(&menu, 40, 300, 300, 340, 340);
  ASSERT_TRUE(harness.ClickButton(-7));
  EXPECT_EQ(PollButtons(1), -1);
  harness.Click(300, 300);  // corners: the first row and column are inside
  EXPECT_EQ(PollButtons(1), 40);
  harness.Click(340, 320);  // x1 is outside
  EXPECT_EQ(PollButtons(1), -1);
  CloseMenu(&menu);
}

// The map beneath a screen reads the mouse buttons: a click a button took
// is gone from them, one that missed every button is left for the map.
TEST_F(ToolkitTest, AClickThatChoosesAButtonIsSpentOnIt) {
  Menu menu;
  OpenMainMenu(&menu);
  struct Case {
    const char* what;
    int x, y;
    int16_t chosen;
    uint8_t leftAfter;
  };
  const Case cases[] = {
      {"on a button", -1, -1, 2, 0},
      {"beside every button", 400, 400, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.x < 0)
      ASSERT_TRUE(harness.ClickButton(c.chosen));
    else
      harness.Click(c.x, c.y);
    EXPECT_EQ(PollButtons(1), c.chosen);
    EXPECT_EQ(gMouseLeft, c.leftAfter);
    EXPECT_EQ(gClickPending, 0);
    ResetMouseButtons();
  }
  // Chosen by a poll that takes no input, the click is the button's already.
  ASSERT_TRUE(harness.ClickButton(1));
  EXPECT_EQ(PollButtons(0), -1);
  EXPECT_EQ(gMouseLeft, 0);
  EXPECT_EQ(PollButtons(1), 1);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, ClicksAreRelativeToTheMenusPane) {
  Menu menu;
  gCurrentPane = 1;  // the right panel starts at x 534
  OpenMenu(&menu, 0, 0, -1, "");
  ActivateMenu(&menu);
  AddHotArea(&menu, 9, 0, 100, 50, 120);
  harness.Click(534 + 10, 110);
  EXPECT_EQ(PollButtons(1), 9);
  harness.Click(10, 110);
  EXPECT_EQ(PollButtons(1), -1);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, TheMenuNearestTheTailWinsAnOverlappingClick) {
  Menu under, over;
  gCurrentPane = 5;
  OpenMenu(&under, 0, 0, -1, "");
  AddHotArea(&under, 1, 0, 0, 100, 100);
  OpenMenu(&over, 0, 0, -1, "");
  AddHotArea(&over, 2, 0, 0, 100, 100);
  ActivateMenu(&under);
  LinkMenu(&over);  // over is the head, under the tail
  harness.Click(50, 50);
  EXPECT_EQ(PollButtons(1), 1);
  // Hover takes the first menu of the list instead.
  EXPECT_EQ(gHoverId, 2);
  CloseMenu(&over);
  CloseMenu(&under);
}

TEST_F(ToolkitTest, HotkeysMatchEitherCaseAndEscapeGives9999) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 0, 0, -1, "");
  ActivateMenu(&menu);
  const std::vector<uint8_t> shape = StateShape();
  AddShapeButton(&menu, 11, 100, 100, shape.data(), 0, 'K');
  AddShapeButtonKeyText(&menu, 12, 200, 100, shape.data(), 0, 'q', "Quit");

  struct Case {
    int key;
    int16_t expected;
  } cases[] = {{'k', 11}, {'K', 11}, {'Q', 12}, {'q', 12}, {27, kEscapeId}};
  for (const Case& c : cases) {
    harness.Key(c.key);
    EXPECT_EQ(PollButtons(1), c.expected) << "key " << c.key;
    EXPECT_EQ(gPendingKey, 0) << "key " << c.key;
  }

  // A key that chooses nothing stays pending (lower-cased) for the screen.
  harness.Key('X');
  EXPECT_EQ(PollButtons(1), -1);
  EXPECT_EQ(gPendingKey, 'x');

  // While an arrow's scroll counter is up, typed keys are dropped.
  harness.VirtualKey(VK_LEFT);
  harness.Key('k');
  EXPECT_EQ(PollButtons(1), -1);
  EXPECT_EQ(gPendingKey, 0);

  // A poll that takes no input leaves keys alone.
  gScrollKeys[1] = 0;
  harness.Key('k');
  EXPECT_EQ(PollButtons(0), -1);
  EXPECT_EQ(gPendingKey, 'k');
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, ShapeButtonsDrawTheFrameOfTheirState) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 0, 0, -1, "");
  ActivateMenu(&menu);
  const std::vector<uint8_t> shape = StateShape();
  Button* b = AddShapeButton(&menu, 3, 100, 200, shape.data(), 0, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->x1, 140);
  EXPECT_EQ(b->y1, 220);
  EXPECT_EQ(harness.PixelAt(110, 210), 20);
  harness.MoveMouse(110, 210);
  PollButtons(0);
  EXPECT_EQ(harness.PixelAt(110, 210), 21);
  SetButtonState(&menu, 3, kButtonInert);
  RedrawButton(&menu, 3, 0);
  EXPECT_EQ(harness.PixelAt(110, 210), 24);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, BevelEdgesTakeTheirColours) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 100, 100, -1, "Bevel");
  Button* b = menu.first;
  ASSERT_NE(b, nullptr);
  const int x0 = b->x0, y0 = b->y0, x1 = b->x1, y1 = b->y1;
  EXPECT_EQ(harness.PixelAt(x0 + 4, y0), 8);      // top edge
  EXPECT_EQ(harness.PixelAt(x0 + 4, y1 - 1), 3);  // bottom edge
  EXPECT_EQ(harness.PixelAt(x0, y0 + 5), 9);      // left edge
  EXPECT_EQ(harness.PixelAt(x1 - 1, y0 + 5), 4);  // right edge (second column)
  EXPECT_EQ(harness.PixelAt(x1 - 2, y1 - 3), 6);  // background
  EXPECT_EQ(harness.PixelAt(x0 + 3, y0 + 4), 15);  // the inert caption's ink
  b->state = kButtonPressed;
  DrawButton(&menu, b, 0);
  EXPECT_EQ(harness.PixelAt(x0 + 4, y0), 6);
  EXPECT_EQ(harness.PixelAt(x0 + 4, y0 + 1), 4);  // one-pixel edges when pressed
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, DrawingAButtonKeepsTheTextState) {
  Menu menu;
  gCurrentPane = 5;
  const void* otherFont = harness.font();
  gTextX = 7;
  gTextY = 9;
  gTextBackground = 33;
  gTextFixedWidth = 0;
  OpenMenu(&menu, 10, 10, -1, "Title");
  EXPECT_EQ(gTextX, 7);
  EXPECT_EQ(gTextY, 9);
  EXPECT_EQ(gTextBackground, 33);
  EXPECT_EQ(gTextFixedWidth, 0);
  EXPECT_EQ(gFont, otherFont);
  EXPECT_EQ(gButtonEndX, 13 + Width("Title"));
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, CaptionsAreCutTo79Characters) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 0, 0, -1, "");
  const std::string longText(100, 'a');
  Button* b = AddTextButton(4, &menu, "%s", longText.c_str());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::strlen(b->caption), 79u);
  EXPECT_EQ(b->x1 - b->x0, 79 * ScreenHarness::kWideWidth + 6);
  ActivateMenu(&menu);
  CloseMenu(&menu);
}

TEST_F(ToolkitTest, TheTwentyFirstMenuGetsNoSlot) {
  Menu menus[21];
  gCurrentPane = 5;
  for (int i = 0; i < 20; ++i) {
    OpenMenu(&menus[i], 0, 0, -1, "");
    EXPECT_EQ(menus[i].slot, i);
  }
  OpenMenu(&menus[20], 0, 0, -1, "");
  EXPECT_EQ(menus[20].slot, -1);
  EXPECT_EQ(AddTextButton(1, &menus[20], "x"), nullptr);
  EXPECT_EQ(AddHotArea(&menus[20], 1, 0, 0, 10, 10), nullptr);

  // Closing one frees its slot for the next.
  ActivateMenu(&menus[3]);
  CloseMenu(&menus[3]);
  EXPECT_EQ(menus[3].slot, -1);
  EXPECT_EQ(menus[3].first, nullptr);
  OpenMenu(&menus[20], 0, 0, -1, "");
  EXPECT_EQ(menus[20].slot, 3);
}

TEST_F(ToolkitTest, ReopeningAMenuFreesItsOldSlot) {
  Menu menu;
  gCurrentPane = 5;
  for (int pass = 0; pass < 50; ++pass) {
    OpenMenu(&menu, 0, 0, -1, "");
    AddHotArea(&menu, 1, 0, 0, 10, 10);
  }
  EXPECT_EQ(menu.slot, 0);
  EXPECT_EQ(TakeMenuSlot(), 1);
  FreeMenuSlot(1);
}

TEST_F(ToolkitTest, ClosingAnInactiveMenuLeavesItAlone) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 0, 0, -1, "");
  CloseMenu(&menu);
  EXPECT_EQ(menu.slot, 0);
  EXPECT_NE(menu.first, nullptr);
  ActivateMenu(&menu);
  CloseMenu(&menu);
  EXPECT_EQ(menu.slot, -1);
  EXPECT_FALSE(IsMenuActive(&menu));
}

TEST_F(ToolkitTest, OnMouseButtonKeepsTheFirstPendingClick) {
  gMouseX = 5;
  gMouseY = 6;
  OnMouseButton(1, 0, 0);
  gMouseX = 50;
  OnMouseButton(1, 0, 0);
  EXPECT_EQ(gClickX, 5);
  EXPECT_EQ(gClickY, 6);
  OnMouseButton(0, 1, 0);
  EXPECT_EQ(gMouseLeft, 0);
  EXPECT_EQ(gMouseRight, 1);
  EXPECT_EQ(gMouseButtonSeen, 1);
}

// A screen as the game writes them: open, activate, then pump, poll and
// present until something is chosen.
int16_t RunMainMenu() {
  Menu menu;
  gCurrentPane = 5;
  VfxWipePane(gPane[5], 12);
  OpenMenu(&menu, 20, 30, -1, "HEXMARCH\n");
  ActivateMenu(&menu);
  AddTextButton(1, &menu, "New battle\n");
  AddNextTextButton(&menu, "Load game\n");
  AddNextTextButton(&menu, "Quit\n");
  int16_t id = -1;
  while (id == -1) {
    SalServeMessages();
    id = PollButtons(1);
    PresentScreen();
  }
  CloseMenu(&menu);
  return id;
}

TEST_F(ToolkitTest, ScriptedScreenReturnsTheClickedButton) {
  harness.ThenMoveToButton(1).ThenMoveToButton(2).ThenClickButton(3);
  EXPECT_EQ(RunMainMenu(), 3);
  EXPECT_TRUE(harness.ScriptDone());
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_FALSE(harness.GaveUp());
  EXPECT_EQ(gClicks, 1);
  EXPECT_TRUE(harness.PrintedContains("Load game"));
}

TEST_F(ToolkitTest, ScriptedEscapeLeavesTheScreen) {
  harness.ThenMoveToButton(2).ThenKey(27);
  EXPECT_EQ(RunMainMenu(), kEscapeId);
  EXPECT_TRUE(harness.ScriptDone());
}

TEST_F(ToolkitTest, HeadlessScreenshotOfAMenu) {
  Menu menu;
  OpenMainMenu(&menu);
  const std::vector<uint8_t> shape = StateShape();
  AddShapeButtonKeyText(&menu, 20, 300, 60, shape.data(), 0, 'o', "OK");
  harness.MoveToButton(2);
  PollButtons(0);
  PresentScreen();
  const std::filesystem::path png = harness.SaveFrame("toolkit_menu.png");
  ASSERT_FALSE(png.empty());
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  CloseMenu(&menu);
}

}  // namespace
