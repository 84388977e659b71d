// A tool over an area, the map labels and the map text tool, and the
// height and fill-range prompts, typed through the harness.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapgen/editor_tools.h"
#include "tests/editor_tools/editor_tools_fixture.h"
#include "tests/support/screen_harness.h"
#include "world/hexgeom.h"

namespace toolstest {
namespace {

using screentest::ScreenHarness;

class AreaTest : public ToolsFixture {
 protected:
  static int CountWater() {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) n += gBlock[x][y].flags == HEX_WATER;
    return n;
  }
  // Times the map text prompt was shown: runs of the prompt's line among
  // the texts printed.
  int Prompts() const {
    int n = 0;
    bool inPrompt = false;
    for (const auto& p : harness.Printed()) {
      const bool prompt = p.text.rfind("Text> ", 0) == 0;
      if (prompt && !inPrompt) ++n;
      inPrompt = prompt;
    }
    EXPECT_FALSE(harness.GaveUp());
    return n;
  }
  ScreenHarness harness;
};

TEST_F(AreaTest, FillAreaCoversTheHexesNearerThanTheRange) {
  struct RangeCase {
    int16_t range;
    int hexes;
  };
  const int playable = (kWidth - 2) * (kHeight - 2);
  const RangeCase cases[] = {{0, 0}, {1, 1}, {2, 7}, {3, 19}, {-1, playable}, {999, playable}};
  for (const RangeCase& c : cases) {
    SCOPED_TRACE("range " + std::to_string(c.range));
    NewMap(kWidth, kHeight, 1);
    FillArea(kX, kY, 12, c.range);
    EXPECT_EQ(CountWater(), c.hexes);
    if (c.range > 0) {
      EXPECT_EQ(Val(gBlock[kX][kY].flags), HEX_WATER);
    }
  }
  // Near a corner the border ring is never touched.
  NewMap(kWidth, kHeight, 1);
  FillArea(1, 1, 12, 4);
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(Val(gBlock[x][0].flags), 0u);
  }
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(Val(gBlock[0][y].flags), 0u);
  }
  EXPECT_EQ(Val(gBlock[1][1].flags), HEX_WATER);
}

TEST_F(AreaTest, FirstFreeMapLabelIsTheFirstEmptyText) {
  EXPECT_EQ(FirstFreeMapLabel(), 1);
  std::strcpy(gMapText[0], "text 0 is never a label");
  std::strcpy(gMapText[1], "Hill");
  std::strcpy(gMapText[2], "Farm");
  EXPECT_EQ(FirstFreeMapLabel(), 3);
  gMapText[1][0] = 0;
  EXPECT_EQ(FirstFreeMapLabel(), 1);
  for (int n = 1; n < kMapTextCount; ++n) std::strcpy(gMapText[n], "x");
  EXPECT_EQ(FirstFreeMapLabel(), -1);
}

TEST_F(AreaTest, MapTextToolLabelsTheHex) {
  std::strcpy(gMapText[1], "Hill");
  harness.ThenType("Old Mill\r");
  ApplyEditorTool(kX, kY, kMapTextTool);
  EXPECT_EQ(Val(gBlock[kX][kY].label), 2);
  EXPECT_STREQ(gMapText[2], "Old Mill");
  EXPECT_EQ(Prompts(), 1);

  // Typing over a labelled hex replaces its text.
  harness.ThenType("\b\b\b\bFarm\r");
  ApplyEditorTool(kX, kY, kMapTextTool);
  EXPECT_EQ(Val(gBlock[kX][kY].label), 2);
  EXPECT_STREQ(gMapText[2], "Farm");

  // Escape keeps the text and the label.
  harness.ThenType("Gone\x1b");
  ApplyEditorTool(kX, kY, kMapTextTool);
  EXPECT_EQ(Val(gBlock[kX][kY].label), 2);
  EXPECT_STREQ(gMapText[2], "Farm");

  // An empty text removes the label and frees its number.
  harness.ThenType("\r");
  ApplyEditorTool(kX, kY, kMapTextTool);
  EXPECT_EQ(Val(gBlock[kX][kY].label), 0);
  EXPECT_EQ(gMapText[2][0], 0);
  EXPECT_EQ(FirstFreeMapLabel(), 2);
}

TEST_F(AreaTest, MapTextIsCutTo63Characters) {
  const std::string longText(80, 'a');
  harness.ThenType(longText + "\r");
  ApplyEditorTool(kX, kY, kMapTextTool);
  ASSERT_EQ(Val(gBlock[kX][kY].label), 1);
  EXPECT_EQ(std::strlen(gMapText[1]), 63u);
}

// A label byte comes from the map file: one of 100 or more indexes no text.
TEST_F(AreaTest, ALabelOf100OrMoreIsNoLabel) {
  for (int label : {100, 150, 255}) {
    SCOPED_TRACE(label);
    std::memset(gMapText, 0, sizeof gMapText);
    gBlock[kX][kY].label = static_cast<uint8_t>(label);
    harness.ThenType("Bridge\r");
    ApplyEditorTool(kX, kY, kMapTextTool);
    EXPECT_EQ(Val(gBlock[kX][kY].label), 1);
    EXPECT_STREQ(gMapText[1], "Bridge");
  }
}

TEST_F(AreaTest, NoFreeLabelMeansNoQuestion) {
  for (int n = 1; n < kMapTextCount; ++n) std::strcpy(gMapText[n], "x");
  ApplyEditorTool(kX, kY, kMapTextTool);
  FillArea(kX, kY, kMapTextTool, 3);
  EXPECT_EQ(Prompts(), 0);
  EXPECT_EQ(Val(gBlock[kX][kY].label), 0);
  EXPECT_TRUE(harness.ScriptDone());
}

// The area shares one text and one question; hexes that had a label keep
// their number and take the text.
TEST_F(AreaTest, FillAreaWithMapTextAsksOnce) {
  std::strcpy(gMapText[1], "Ridge");
  gBlock[kX + 1][kY].label = 1;
  harness.ThenType("Marsh\r");
  FillArea(kX, kY, kMapTextTool, 2);
  EXPECT_EQ(Prompts(), 1);
  int labelled = 0;
  for (int x = 1; x < kWidth - 1; ++x)
    for (int y = 1; y < kHeight - 1; ++y) {
      const int label = gBlock[x][y].label;
      if (HexDistance(kX, kY, static_cast<int16_t>(x), static_cast<int16_t>(y)) < 2) {
        ++labelled;
        EXPECT_EQ(label, x == kX + 1 && y == kY ? 1 : 2);
      } else {
        EXPECT_EQ(label, 0);
      }
    }
  EXPECT_EQ(labelled, 7);
  EXPECT_STREQ(gMapText[1], "Marsh");
  EXPECT_STREQ(gMapText[2], "Marsh");
  EXPECT_EQ(FirstFreeMapLabel(), 3);

  // Escape over the area changes nothing.
  harness.ThenType("Lake\x1b");
  FillArea(kX, kY, kMapTextTool, 2);
  EXPECT_STREQ(gMapText[2], "Marsh");
  EXPECT_EQ(Val(gBlock[kX][kY].label), 2);
}

TEST_F(AreaTest, HeightPromptKeepsTheHeightOnEscapeAndOutOfRange) {
  struct HeightCase {
    const char* keys;
    bool taken;
    int16_t height;
  };
  const HeightCase cases[] = {
      {"35\r", true, 35},     {"\x1b", false, 35},   {"-3\r", true, -3},  {"159\r", true, 159},
      {"160\r", false, 159},  {"-4\r", false, 159},  {"65536\r", false, 159}, {"-9999\r", false, 159},
      {"abc\r", true, 0},
  };
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.keys);
    harness.ThenType(c.keys);
    EXPECT_EQ(AskHexHeight(kX, kY), c.taken);
    EXPECT_EQ(Val(gBlock[kX][kY].height), c.height);
  }
  EXPECT_TRUE(harness.PrintedContains("Set hex height > "));
  // The border ring is no hex of the map.
  harness.ThenType("20\r");
  EXPECT_FALSE(AskHexHeight(0, kY));
  EXPECT_EQ(Val(gBlock[0][kY].height), 0);
}

TEST_F(AreaTest, FillRangePromptKeepsTheRangeOnEscapeAndOutOfRange) {
  struct RangeCase {
    const char* keys;
    bool taken;
    int16_t range;
  };
  const RangeCase cases[] = {
      {"12\r", true, 12}, {"\x1b", false, 12},    {"-1\r", false, 12}, {"1000\r", false, 12},
      {"0\r", true, 0},   {"999\r", true, 999},   {"70000\r", false, 999},
  };
  int16_t range = 5;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.keys);
    harness.ThenType(c.keys);
    EXPECT_EQ(AskFillRange(&range), c.taken);
    EXPECT_EQ(range, c.range);
  }
  EXPECT_TRUE(harness.PrintedContains("New Fill Range: "));
}

}  // namespace
}  // namespace toolstest
