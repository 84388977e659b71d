/*
 * Tests the text printer and the line editor, which draw into the current pane through a screen
 * harness that records each printed string with its position and exposes the pixels. Expected
 * positions are worked out from the harness font sizes rather than written as fixed numbers. The
 * printing tests check where the text cursor ends up, how glyphs and backgrounds are drawn, and
 * how long formatted text is cut. The editor tests script keys on the harness, run EditLine or its
 * prompt and number wrappers, and check the buffer, what was printed and the pane left current.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/panes.h"
#include "runtime/resources.h"
#include "ui/toolkit.h"
#include "platform/sal.h"
#include "tests/support/screen_harness.h"

namespace {

using screentest::ScreenHarness;
// These are the harness font sizes: line height, ordinary glyph width, and the widths of the wide
// glyph 'W' and the narrow glyphs 'i' and '.'.
constexpr int kH = ScreenHarness::kLineHeight;
constexpr int kW = ScreenHarness::kGlyphWidth;
constexpr int kWide = ScreenHarness::kWideWidth;
constexpr int kNarrow = ScreenHarness::kNarrowWidth;

class TextTest : public ::testing::Test {
 protected:
  // Tests print into pane 5 unless they pick another.
  void SetUp() override { gCurrentPane = 5; }
  ScreenHarness harness;
};

TEST_F(TextTest, LineEndReturnsToTheLeftMarginOnTheNextLine) {
  gTextLeft = 4;
  // After "ab" at x 10, the line end moves down one line height and back to gTextLeft 4, so after
  // "c" the cursor is at 4 + kW.
  PrintAt(10, 20, "ab\nc");
  EXPECT_EQ(gTextY, 20 + kH);
  EXPECT_EQ(gTextX, 4 + kW);
  // The third letter went to the margin on the next line.
  EXPECT_EQ(harness.PixelAt(4, 20 + kH + 1), 10);
  EXPECT_EQ(harness.PixelAt(10, 21), 10);
}

TEST_F(TextTest, FixedWidthCentresNarrowGlyphsInTheirCell) {
  gTextFixedWidth = 1;
  // In fixed-width mode each glyph takes a wide cell. A narrow 'i' is drawn (kWide - kNarrow) / 2
  // pixels into its cell, so the cell's first column holds no ink.
  EXPECT_EQ(TextWidth("ii"), 2 * kWide);
  PrintAt(100, 100, "ii");
  EXPECT_EQ(gTextX, 100 + 2 * kWide);
  const int offset = (kWide - kNarrow) / 2;
  EXPECT_EQ(harness.PixelAt(100 + offset, 101), 10);
  EXPECT_NE(harness.PixelAt(100, 101), 10);
  EXPECT_EQ(harness.PixelAt(100 + kWide + offset, 101), 10);
  gTextFixedWidth = 0;
}

TEST_F(TextTest, CharactersOutside32To127AreSkipped) {
  // 0x80, 0xff and the tab draw nothing and take no width. Only 'a' and 'b' advance x, by kW each,
  // and y stays on the first line.
  PrintAt(0, 0, "a\x80\xff\tb");
  EXPECT_EQ(gTextX, 2 * kW);
  EXPECT_EQ(gTextY, 0);
}

TEST_F(TextTest, BackgroundIsPaintedBehindEachGlyphBox) {
  gTextBackground = 40;
  PrintAt(200, 200, "W");
  // The background is reset so that later prints paint no box.
  gTextBackground = -1;
  EXPECT_EQ(harness.PixelAt(200, 200), 40);                   // glyph row 0 is not ink
  EXPECT_EQ(harness.PixelAt(200 + kWide - 1, 205), 40);       // last column is not ink
  EXPECT_EQ(harness.PixelAt(200, 205), 10);
  EXPECT_NE(harness.PixelAt(200 + kWide, 205), 40);
}

TEST_F(TextTest, PrintCentredUsesANegativeCornerAsTheCoordinate) {
  // A negative x1 is used as the coordinate, so -40 gives x 40. y is still centred as (0 + 30 -
  // kH) / 2.
  PrintCentred(-40, 0, 100, 30, "%s", "ab");
  ASSERT_FALSE(harness.Printed().empty());
  const screentest::PrintedText& p = harness.Printed().back();
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, (0 + 30 - kH) / 2);
  EXPECT_EQ(p.text, "ab");

  PrintCentred(0, 0, 101, 31, "abc");
  // With positive corners, x is (x1 + x2 - width) / 2, truncated.
  EXPECT_EQ(harness.Printed().back().x, (101 - 3 * kW) / 2);
  EXPECT_EQ(harness.Printed().back().y, (31 - kH) / 2);
  // A negative sum rounds towards zero.
  PrintCentred(0, 0, -11, 0, "a");
  EXPECT_EQ(harness.Printed().back().x, (-11 - kW) / 2);
}

TEST_F(TextTest, PrintFamilyFormatsIntoTheSharedBufferWithinItsSize) {
  const std::string huge(1000, 'x');
  PrintAt(0, 0, "%s", huge.c_str());
  // The 1000-character result is cut to 621 characters in gPrintBuffer.
  EXPECT_EQ(std::strlen(gPrintBuffer), 621u);
  SetTextCursor(5, 6);
  PrintAtCursor("%d units", 12);
  // PrintAtCursor prints at the point set by SetTextCursor.
  EXPECT_EQ(harness.Printed().back().x, 5);
  EXPECT_EQ(harness.Printed().back().y, 6);
  EXPECT_EQ(harness.Printed().back().text, "12 units");
  PrintAtColoured(1, 2, gTextColours[4], "ink %d", 13);
  EXPECT_EQ(harness.PixelAt(1, 3), 13);
}

TEST_F(TextTest, TextWidthSumsGlyphs) {
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("Wi."), kWide + 2 * kNarrow);
}

// Runs the line editor on a 20-character buffer with the scripted keys.
std::string Edit(ScreenHarness& harness, const std::string& start, const std::string& keys, int limit,
                 int clear = 0) {
  // The 200-byte buffer allows limits up to 200. strncpy copies at most 199 bytes, so the last
  // byte stays zero.
  char buffer[200] = {};
  std::strncpy(buffer, start.c_str(), sizeof buffer - 1);
  harness.ThenType(keys);
  EditLine(3, buffer, clear, limit, 3, 3, nullptr);
  // Every scripted key must be consumed. A key left over means the editor stopped too early.
  EXPECT_TRUE(harness.ScriptDone());
  return buffer;
}

TEST_F(TextTest, LineEditorAppendsDeletesAndEnds) {
  struct Case {
    const char* start;
    const char* keys;
    int limit;
    int clear;
    const char* expected;
  } cases[] = {
      {"", "abc\r", 20, 0, "abc"},
      {"keep", "s\r", 20, 0, "keeps"},
      {"gone", "new\r", 20, 1, "new"},
      {"abc", "\b\bx\r", 20, 0, "ax"},
      {"", "\b\b\r", 20, 0, ""},            // Backspace on an empty text
      {"", "abcdef\r", 4, 0, "abc"},        // limit - 1 characters
      {"name", "more\x1b", 20, 0, ""},      // Escape empties
      {"", "a{|}~\x01\r", 20, 0, "a"},      // only 32..122 are taken
      {"", "Z z\r", 20, 0, "Z z"},
  };
  // The editor keeps at most limit - 1 characters, and Backspace on an empty text does nothing.
  // Escape empties the buffer, and codes outside 32 to 122 are dropped, such as '{' to '~' and
  // 0x01.
  for (const Case& c : cases) {
    EXPECT_EQ(Edit(harness, c.start, c.keys, c.limit, c.clear), c.expected) << c.keys;
  }
}

TEST_F(TextTest, LineEditorWaitsBetweenPassesInsteadOfSpinning) {
  // Eleven keys take at least eleven passes, each waiting 5 ms.
  const uint32_t start = SalTickCount();
  EXPECT_EQ(Edit(harness, "", "abcdefghij\r", 20), "abcdefghij");
  EXPECT_GE(SalTickCount() - start, 55u);
}

TEST_F(TextTest, LineEditorHoldsAt119CharactersWhateverTheLimit) {
  const std::string keys = std::string(130, 'q') + "\r";
  // The editor stops at 119 characters even with a limit of 200 or 120. Below that, limit - 1
  // still holds: 100 gives 99.
  EXPECT_EQ(Edit(harness, "", keys, 200).size(), 119u);
  EXPECT_EQ(Edit(harness, "", keys, 120).size(), 119u);
  EXPECT_EQ(Edit(harness, "", keys, 100).size(), 99u);
}

TEST_F(TextTest, BackspaceWipesThePaneForAClearReprint) {
  // The test wipes pane 3 to 0, so colour 12 at the far point can only come from the editor's own
  // wipe after Backspace.
  VfxWipePane(gPane[3], 0);
  PrintAt(3, 3, "junk");
  Edit(harness, "ab", "\b\r", 20);
  // Far right of the message bar: only the wipe reaches it.
  EXPECT_EQ(harness.PixelAt(500, 470), 12);
}

TEST_F(TextTest, EditLinePromptReportsEscape) {
  char buffer[20] = "x";
  harness.ThenType("yz\r");
  // The prompt and the edited text are printed together, and Return gives true. With clear set,
  // Escape gives false and leaves an empty buffer.
  EXPECT_TRUE(EditLinePrompt(4, buffer, "Name:", 0, 20, 3, 3, nullptr));
  EXPECT_STREQ(buffer, "xyz");
  EXPECT_TRUE(harness.PrintedContains("Name: xyz"));
  harness.ThenType("ab\x1b");
  EXPECT_FALSE(EditLinePrompt(4, buffer, "Name:", 1, 20, 3, 3, nullptr));
  EXPECT_STREQ(buffer, "");
}

TEST_F(TextTest, InputLineAtCursorEditsWhereTheCursorIs) {
  SetTextCursor(50, 60);
  char buffer[10] = {};
  harness.ThenType("hi\r");
  InputLineAtCursor(5, buffer, 1, 10);
  EXPECT_STREQ(buffer, "hi");
  // Editing starts at the cursor from SetTextCursor, so the last print sits at (50, 60).
  EXPECT_EQ(harness.Printed().back().x, 50);
  EXPECT_EQ(harness.Printed().back().y, 60);
}

TEST_F(TextTest, NumberInput) {
  struct Case {
    const char* keys;
    int32_t number;
    uint16_t clamped;
  } cases[] = {
      {"42\r", 42, 42},
      {"\x1b", kNoNumber, 0},
      {"70000\r", 70000, 65535},
      {"65636\r", 65636, 65535},
      {"99999999999\r", INT32_MAX, 65535},
      {"-5\r", -5, 0},
      {" +7 \r", 7, 7},
      {"12ab\r", kNoNumber, 12},
      {"abc\r", kNoNumber, 0},
      {"-\r", kNoNumber, 0},
      {"\r", kNoNumber, 0},
  };
  // InputNumber returns kNoNumber for Escape, an empty line, a lone sign or trailing letters, and
  // saturates at INT32_MAX. The clamped form keeps a leading number ("12ab" gives 12), maps
  // negatives and failures to 0, and caps at 65535.
  for (const Case& c : cases) {
    harness.ThenType(c.keys);
    EXPECT_EQ(InputNumber(4, "Number?"), c.number) << c.keys;
    harness.ThenType(c.keys);
    EXPECT_EQ(static_cast<uint16_t>(InputNumberClamped(4, "Number?")), c.clamped) << c.keys;
  }
  // Both calls leave pane 4 current and gTextLeft at 1, and print the prompt followed by a space.
  EXPECT_EQ(gCurrentPane, 4);
  EXPECT_EQ(gTextLeft, 1);
  EXPECT_TRUE(harness.PrintedContains("Number? "));
}

TEST_F(TextTest, DefaultNumberIsReadyForEditing) {
  harness.ThenKey('\r');
  // The default is printed in the edit line, and Return accepts it as it stands.
  EXPECT_EQ(InputByteDefault(4, "Count", 7), 7);
  EXPECT_TRUE(harness.PrintedContains("7"));

  harness.ThenType("\b\b\b300\r");
  // Three Backspaces remove "7" and the typed 300 is capped at 255, while -3 becomes 0.
  EXPECT_EQ(InputByteDefault(4, "Count", 7), 255);
  harness.ThenType("\b-3\r");
  EXPECT_EQ(InputByteDefault(4, "Count", 7), 0);
  harness.ThenType("5\r");
  // The default -12 is already in the buffer, so the typed 5 is appended to give -125. Escape
  // gives 0, not the default.
  EXPECT_EQ(InputNumberDefault(4, "Range", -12), -125);
  harness.ThenKey(27);
  EXPECT_EQ(InputNumberDefault(4, "Range", 99), 0);
  EXPECT_TRUE(harness.ScriptDone());
}

}  // namespace
