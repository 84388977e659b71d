/*
 * Tests the armour panels, the seasonal icon choice and the picture and portrait routines by
 * capturing every text print through a hook and reading back the window's pixels. PanelTest
 * installs the hook, selects pane 5 and wipes it to colour 60. It also clears the encyclopaedia
 * flag, sets the season and ground, and zeroes the OOB buffer, so each test starts from a known
 * window. Type panels read row kRow of the OOB buffer as filled by WriteType, and unit panels read
 * slot kUnit of gUnit and gLoc as filled by UnitPanelTest. PictureTest writes a generated striped
 * picture into the game folder and compares window pixels against it.
 */
#include "screens/armour_panels.h"

#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "world/units.h"
#include "formats/icon_table.h"
#include "formats/oob.h"
#include "tests/ui_anim/anim_support.h"

namespace {

using animtest::GameFolderTest;
namespace fs = std::filesystem;

// One captured print; the defaulted equality compares all four fields, so the expected vectors
// check position, text and colour table in call order.
struct Print {
  int x, y;
  std::string text;
  int table;  // index into gTextColours, -1 another

  bool operator==(const Print&) const = default;
};

// Lets gtest show readable Print values in failure messages.
std::ostream& operator<<(std::ostream& os, const Print& p) {
  return os << "(" << p.x << ", " << p.y << ") \"" << p.text << "\" table " << p.table;
}

std::vector<Print> gPrints;

// Matches the table pointer by identity against the first six gTextColours entries; the loop does
// not stop early, so the last matching index is recorded.
void CapturePrint(const VfxPane*, int x, int y, const uint8_t* table, const char* text) {
  int index = -1;
  for (int t = 0; t < 6; ++t)
    if (table == gTextColours[t]) index = t;
  gPrints.push_back(Print{x, y, text, index});
}

// OOB row that the type panels read; SetByte scales it by each column's width.
constexpr int kRow = 5;
constexpr int kX = 100, kY = 100;  // panel origin on pane 5 (the whole window)

// Hull front, hull side, hull rear, turret front, turret side, turret rear,
// top; slopes in degrees for the first six.
struct TypeArmour {
  uint8_t steel[7];
  uint8_t slopes[6];
};
// Sloped: 10 at 45 degrees is 14, 12 at 60 is 24, 5 at 10 stays 5.
constexpr TypeArmour kTank{{10, 4, 2, 12, 5, 3, 2}, {45, 0, 0, 60, 10, 0}};

// Fixture for the type and unit panels; the unit and picture fixtures derive from it and reuse its
// setup.
class PanelTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // When the game folder is absent the base skips the test, and the globals below are left
    // alone.
    if (IsSkipped()) return;
    gTextHook = CapturePrint;
    gPrints.clear();
    gCurrentPane = 5;
    gInEncyclopaedia = 0;
    gScenario.season = 1;
    gScenario.groundType = 2;
    // Columns not written by WriteType read as zero.
    std::memset(gOobBuffer, 0, kOobFileSize);
    // Colour 60 is the background that DrawnWidth ignores.
    VfxWipePane(gPane[5], 60);
  }
  void TearDown() override {
    // Unhooked so prints made outside this fixture do not land in gPrints.
    gTextHook = nullptr;
    gInEncyclopaedia = 0;
    GameFolderTest::TearDown();
  }

  static void SetByte(size_t column, int index, int value) {
    // Byte index of column start plus kRow times the column's width, e.g. row 5 of width w puts
    // byte i at column + 5w + i.
    gOobBuffer[column + static_cast<size_t>(kRow) * OobColumnWidth(column) + index] = static_cast<uint8_t>(value);
  }
  // Little-endian: 0x1234 stores 0x34 then 0x12; bits above 16 are lost in the byte cast.
  static void SetWord(size_t column, int value) {
    SetByte(column, 0, value & 0xFF);
    SetByte(column, 1, value >> 8);
  }
  static void WriteType(int unitClass, int icon, const TypeArmour& a) {
    SetByte(kOobUnitClass, 0, unitClass);
    SetWord(kOobUnitIcon, icon);
    for (int i = 0; i < 7; ++i) SetByte(kOobUnitArmour, i, a.steel[i]);
    for (int i = 0; i < 6; ++i) SetByte(kOobUnitSlopes, i, a.slopes[i]);
  }

  // Pixels of the window within the box around (x, y) that are neither the
  // panel's background nor text ink; the width of their bounding box.
  static int DrawnWidth(const std::vector<uint8_t>& window, int x, int y, int half = 24) {
    // x1 starting at -1 lets an empty box return 0; the box covers [x-half, x+half) by [y-half,
    // y+half) and must lie inside the 640-wide window.
    int x0 = 9999, x1 = -1;
    for (int yy = y - half; yy < y + half; ++yy)
      for (int xx = x - half; xx < x + half; ++xx)
        if (const uint8_t c = window[static_cast<size_t>(yy) * 640 + xx]; c != 60 && c != 10 && c != 15) {
          x0 = std::min(x0, xx);
          x1 = std::max(x1, xx);
        }
    return x1 < 0 ? 0 : x1 - x0 + 1;
  }
};

// Eight face values come in the order hull front, side, side, rear, then turret front, side, side,
// rear; each side value is printed twice, with slopes applied as the kTank comment traces.
TEST_F(PanelTest, TallTypePanelPrintsEveryFaceSloped) {
  WriteType(12, IconNumber(kIconMainTank, 0), kTank);
  DrawTypeArmourTall(kX, kY, kRow);
  const std::vector<Print> expected = {
      {185, 187, "14", 0}, {141, 170, "4", 0}, {141, 204, "4", 0}, {100, 187, "2", 0},
      {185, 117, "24", 0}, {141, 100, "5", 0}, {141, 134, "5", 0}, {100, 117, "3", 0},
      {200, 187, "14", 0},
  };
  EXPECT_EQ(gPrints, expected);
  const std::vector<uint8_t> window = Window();
  // A drawn hull or turret sprite must span more than 20 pixels around its point.
  EXPECT_GT(DrawnWidth(window, 145, 191), 20) << "hull";
  EXPECT_GT(DrawnWidth(window, 145, 121), 20) << "turret";
}

// In the wide layout a zero top value moves all four turret prints to colour table 3, while the
// hull stays in table 0.
TEST_F(PanelTest, WithoutTopArmourTheTurretValuesTakeTableThree) {
  TypeArmour open = kTank;
  open.steel[6] = 0;
  WriteType(12, IconNumber(kIconMainTank, 0), open);
  DrawTypeArmourWide(kX, kY, kRow);
  const std::vector<Print> expected = {
      {175, 112, "14", 0}, {141, 95, "4", 0},  {141, 139, "4", 0}, {100, 117, "2", 0},
      {295, 112, "24", 3}, {254, 95, "5", 3},  {254, 139, "5", 3}, {220, 118, "3", 3},
  };
  EXPECT_EQ(gPrints, expected);
}

// In the encyclopaedia the icon number is printed with four trailing spaces before the single
// aircraft value.
TEST_F(PanelTest, AircraftShowOneValueAndTheEncyclopaediaTheIconNumber) {
  gInEncyclopaedia = 1;
  const int icon = IconNumber(kIconJet, 0);
  WriteType(44, icon, TypeArmour{{4, 2, 2, 0, 0, 0, 0}, {45, 0, 0, 0, 0, 0}});
  DrawTypeArmourTall(kX, kY, kRow);
  const std::vector<Print> expected = {
      {142, 250, "Icon " + std::to_string(icon) + "    ", 0},
      {215, 187, "( 3 )", 0},  // the side's 2 at the front's 45 degrees
      {200, 187, "6", 0},
  };
  EXPECT_EQ(gPrints, expected);
}

TEST_F(PanelTest, AVehicleWithoutTurretShowsItsHullAgainReduced) {
  WriteType(26, IconNumber(kIconTruck, 0), kTank);
  // Precondition: the truck icon has no turret sprite, so the hull is drawn a second time in the
  // turret position.
  ASSERT_LT(gIconSprites[IconNumber(kIconTruck, 0)][1], 0);
  DrawTypeArmourTall(kX, kY, kRow);
  const std::vector<uint8_t> window = Window();
  const int hull = DrawnWidth(window, 145, 191);
  const int standIn = DrawnWidth(window, 145, 121);
  EXPECT_GT(hull, 20);
  EXPECT_NEAR(standIn, hull * 5 / 8, 3);

  gInEncyclopaedia = 1;
  VfxWipePane(gPane[5], 60);
  DrawTypeArmourTall(kX, kY, kRow);
  EXPECT_EQ(DrawnWidth(Window(), 145, 121), hull) << "natural size in the encyclopaedia";
}

TEST_F(PanelTest, SpritesThatCannotBeDrawnEndTheDrawing) {
  // Colour scheme 1 lives in icon file 21, which this game folder lacks.
  WriteType(12, IconNumber(kIconMainTank, 1), kTank);
  DrawTypeArmourTall(kX, kY, kRow);
  // All nine values are printed before the sprite fails, so text appears but no sprite pixels do.
  EXPECT_EQ(gPrints.size(), 9u) << "the values are printed first";
  EXPECT_EQ(DrawnWidth(Window(), 145, 191), 0);

  // An icon number from the file beyond the icon table.
  gPrints.clear();
  // The wide layout prints eight values, one fewer than the tall one.
  WriteType(12, 60000, kTank);
  DrawTypeArmourWide(kX, kY, kRow);
  EXPECT_EQ(gPrints.size(), 8u);
  EXPECT_EQ(DrawnWidth(Window(), 145, 121), 0);
}

// Season 2 on ground 2 gives the winter icon, and the desert icon comes for season 0 or for season
// 1 on ground 0. Every other case, including a zero winter icon, falls back to the first argument.
TEST(SeasonalIcon, FollowsTheMapsSeasonAndGround) {
  struct Case {
    int season, ground, winter, desert, expected;
  };
  const Case cases[] = {
      {2, 2, 7, 8, 7}, {2, 3, 7, 8, 1},  // a jungle winter keeps the summer icon
      {0, 2, 7, 8, 8}, {1, 0, 7, 8, 8}, {1, 2, 7, 8, 1},
      {2, 2, 0, 8, 1},  // no winter icon: the summer one
  };
  for (const Case& c : cases) {
    // The trace tag joins season and ground, e.g. 23 for season 2 on ground 3.
    SCOPED_TRACE(c.season * 10 + c.ground);
    gScenario.season = static_cast<uint8_t>(c.season);
    gScenario.groundType = static_cast<uint8_t>(c.ground);
    EXPECT_EQ(SeasonalIcon(1, c.winter, c.desert), c.expected);
  }
}

// Fills unit slot kUnit with steel 10 plus location and HEAT 20 plus location in each of nine
// locations, front slopes of 45 and 60 degrees, and per-location era values. The gLoc icons come
// from entries 0 and 1 of the icon's sprite pair.
class UnitPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    unit_ = UnitRecord{};
    unit_.icon = static_cast<int16_t>(IconNumber(kIconMainTank, 0));
    for (int loc = 0; loc < 9; ++loc) {
      unit_.armour[loc][AMMO_AP] = static_cast<uint8_t>(10 + loc);
      unit_.armour[loc][AMMO_HEAT] = static_cast<uint8_t>(20 + loc);
    }
    const uint8_t slopes[6] = {45, 0, 0, 60, 0, 0};
    std::memcpy(unit_.faceSlope, slopes, 6);
    const uint8_t era[9] = {13, 2, 3, 0, 4, 11, 5, 6, 12};
    std::memcpy(unit_.era, era, 9);
    // unit_ keeps a copy so tests can change the global record and still see the starting values.
    gUnit[kUnit] = unit_;
    gLoc[kUnit].icon = gIconSprites[unit_.icon][0];
    gLoc[kUnit].turretIcon = gIconSprites[unit_.icon][1];
  }
  static constexpr int kUnit = 4;
  UnitRecord unit_;
};

// Hull front uses location 0, so 10 at 45 degrees prints 14; turret front uses location 4, so 14
// at 60 prints 28; the top uses location 8. HEAT follows the same path: 20 gives 28 and 24 gives
// 48.
TEST_F(UnitPanelTest, SteelAndHeatFacesAroundTheUnit) {
  struct Case {
    int kind;
    std::vector<Print> expected;
  };
  // Locations 0..8 hold 10 + location (steel) and 20 + location (HEAT);
  // the hull front is sloped 45 degrees and the turret front 60.
  const Case cases[] = {
      {kArmourSteel,
       {{185, 120, "14", 0}, {141, 100, "12", 0}, {141, 139, "11", 0}, {100, 120, "13", 0},
        {295, 120, "28", 0}, {254, 100, "16", 0}, {254, 139, "15", 0}, {225, 120, "17", 0},
        {274, 149, "Top 18", 0}}},
      {kArmourHeat,
       {{185, 120, "28", 0}, {141, 100, "22", 0}, {141, 139, "21", 0}, {100, 120, "23", 0},
        {295, 120, "48", 0}, {254, 100, "26", 0}, {254, 139, "25", 0}, {225, 120, "27", 0},
        {274, 149, "Top 28", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    gPrints.clear();
    DrawUnitArmourWide(kX, kY, kUnit, 0, c.kind);
    EXPECT_EQ(gPrints, c.expected);
  }
}

// Era values 11 and 12 print as A 1 and A 2 like the commented 13, and the turret front's 4 at 60
// degrees prints 8; any advanced cell adds the legend as a tenth print.
TEST_F(UnitPanelTest, ReactiveArmourMarksAdvancedCells) {
  DrawUnitArmourWide(kX, kY, kUnit, 1, kArmourReactive);
  const std::vector<Print> expected = {
      {185, 120, "A 4", 0},  // 13 is an advanced cell of 3, sloped 45 degrees
      {141, 100, "3", 0},  {141, 139, "2", 0},   {100, 120, "0", 0},  {295, 120, "8", 0},
      {254, 100, "5", 0},  {254, 139, "A 1", 0}, {225, 120, "6", 0},  {274, 149, "Top A 2", 0},
      {100, 149, "A = ADVANCED ERA", 0},
  };
  EXPECT_EQ(gPrints, expected);

  // Clearing the top era cell leaves ten prints, with the turret values and a plain Top 0 in table
  // 3.
  gUnit[kUnit].era[8] = 0;
  gPrints.clear();
  DrawUnitArmourWide(kX, kY, kUnit, 1, kArmourReactive);
  ASSERT_EQ(gPrints.size(), 10u);
  EXPECT_EQ(gPrints[4].table, 3) << "no top armour: turret values in table 3";
  EXPECT_EQ(gPrints[8], (Print{274, 149, "Top 0", 3}));
}

TEST_F(UnitPanelTest, ASpriteThatCannotBeDrawnEndsTheWholePanel) {
  // With the fourth argument 1 the broken gLoc icon stops the panel before any print; with 0 all
  // nine values still print.
  gLoc[kUnit].icon = 9999;  // file 99: not there
  DrawUnitArmourWide(kX, kY, kUnit, 1, kArmourSteel);
  EXPECT_TRUE(gPrints.empty());
  DrawUnitArmourWide(kX, kY, kUnit, 0, kArmourSteel);
  EXPECT_EQ(gPrints.size(), 9u) << "the sprites of its icon are there";
  // Unit indexes kMaxUnits and -1 add no prints.
  DrawUnitArmourWide(kX, kY, kMaxUnits, 0, kArmourSteel);
  DrawUnitArmourWide(kX, kY, -1, 0, kArmourSteel);
  EXPECT_EQ(gPrints.size(), 9u);
}

// Renders every panel and a framed portrait into a PNG for a visual check; there are no
// assertions. The sample font is used if it loads, and gFont is restored at the end.
TEST_F(UnitPanelTest, PanelsSavedForALook) {
  const fs::path fonts = testenv::SampleDataDir() / "game data" / "fonts";
  dir_.Write("game data/fonts/tqfont4.dat", animtest::ReadBytes(fonts / "tqfont4.dat"));
  void* font = LoadImageFile("game data/fonts/tqfont4.dat", ImageKind::Font, nullptr);
  const void* keptFont = gFont;
  if (font) gFont = font;
  WriteType(12, IconNumber(kIconMainTank, 0), kTank);
  DrawTypeArmourTall(20, 30, kRow);
  DrawTypeArmourWide(20, 260, kRow);
  DrawUnitArmourWide(300, 60, kUnit, 0, kArmourSteel);
  DrawUnitArmourWide(300, 200, kUnit, 0, kArmourReactive);
  dir_.Write("game data/pictures/pm00001.lbm",
             animtest::ReadBytes(testenv::SampleDataDir() / "game data" / "pictures" / "pm00001.lbm"));
  ShowPortraitFramed(1, 300, 330, 460, 410);
  PresentScreen();
  harness_.SaveFrame("armour_panels.png");
  gFont = keptFont;
}

// The 160 by 80 picture has colour 16 plus column divided by 10, giving ten-pixel vertical stripes
// in colours 16 to 31.
class PictureTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    std::vector<uint8_t> pixels(160 * 80);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(16 + (i % 160) / 10);
    dir_.Write("game data/pictures/pm00003.lbm", Bytes(EncodeLbm(160, 80, pixels, palette_)));
    picture_ = pixels;
  }
  static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
  // The picture sits at (x, y) of the window; a frame covers its first row
  // and column.
  bool PictureAt(const std::vector<uint8_t>& window, int x, int y, bool framed = false) const {
    // A framed picture skips row 0 and column 0, where the frame is drawn.
    for (int row = framed ? 1 : 0; row < 80; ++row)
      for (int col = framed ? 1 : 0; col < 160; ++col)
        if (window[static_cast<size_t>(y + row) * 640 + x + col] != picture_[static_cast<size_t>(row) * 160 + col])
          return false;
    return true;
  }
  std::vector<uint8_t> picture_;
};

// The frame is drawn in colour 14 along all four edges of the box, and pane 6 takes the box as its
// rectangle. An x of -1 selects the centred layout, which puts the picture at (300, 160).
TEST_F(PictureTest, FramedPortraits) {
  ShowPortraitFramed(3, 50, 60, 210, 140);
  std::vector<uint8_t> window = Window();
  EXPECT_TRUE(PictureAt(window, 50, 60, true));
  EXPECT_EQ(window[100 * 640 + 50], 14) << "left edge";
  EXPECT_EQ(gPaneRect[6][0], 50);
  EXPECT_EQ(gPaneRect[6][3], 140);
  for (int x = 50; x <= 210; x += 40) {
    EXPECT_EQ(window[60 * 640 + x], 14) << "top edge";
    EXPECT_EQ(window[140 * 640 + x], 14) << "bottom edge";
  }
  EXPECT_EQ(window[100 * 640 + 210], 14) << "right edge";

  VfxWipePane(gPane[5], 60);
  ShowPortraitFramed(3, -1, 0, 0, 0);
  EXPECT_TRUE(PictureAt(Window(), 300, 160, true)) << "the middle of the centred layout";
}

// Picture 0 and a negative box number draw nothing and leave pane 6 unchanged.
TEST_F(PictureTest, NothingToShowLeavesEverythingAsItWas) {
  ShowPortraitFramed(3, 50, 60, 210, 140);
  int16_t rect[4];
  std::memcpy(rect, gPaneRect[6], sizeof rect);
  const std::vector<uint8_t> before = Window();
  ShowPortraitFramed(0, 300, 300, 460, 380);
  ShowPortraitBox(-4);
  EXPECT_EQ(std::memcmp(rect, gPaneRect[6], sizeof rect), 0) << "pane 6 as it was";
  EXPECT_EQ(Window(), before);

  // A missing or broken picture file: the pane is set up, nothing is drawn.
  dir_.Write("game data/pictures/pm00005.lbm", "FORM but no picture");
  // A missing file and a broken file both leave the window untouched.
  ShowPortraitFramed(99, 300, 300, 460, 380);
  ShowPortraitFramed(5, 300, 300, 460, 380);
  ShowPortraitAt(99, 10, 10);
  EXPECT_EQ(Window(), before);
  ShowGraphicsFile("nothing.shp");
  EXPECT_EQ(Window(), before);
}

// The picture lands at the given corner, and pane 6 becomes a 180 by 100 box.
TEST_F(PictureTest, UnitPictureBox) {
  ShowUnitPicture(3, 20, 30);
  EXPECT_TRUE(PictureAt(Window(), 20, 30));
  const int16_t box[4] = {20, 30, 200, 130};  // 180 x 100
  EXPECT_EQ(std::memcmp(box, gPaneRect[6], sizeof box), 0);

  VfxWipePane(gPane[5], 60);
  const std::vector<uint8_t> before = Window();
  for (int picture : {0, -7, 99}) ShowUnitPicture(picture, 300, 300);  // none, none, missing
  EXPECT_EQ(Window(), before);
}

// The portrait box draws at gPortraitBoxX and gPortraitBoxY without a frame, so the pixel above it
// stays 60. ShowPortraitAt sets pane 6's right edge to x plus 160, which is 170 here.
TEST_F(PictureTest, PortraitBoxesAndGraphicsFiles) {
  gPortraitBoxX = 400;
  gPortraitBoxY = 20;
  ShowPortraitBox(3);
  EXPECT_TRUE(PictureAt(Window(), 400, 20));
  EXPECT_EQ(Window()[19 * 640 + 450], 60) << "no frame";
  ShowPortraitAt(3, 10, 300);
  EXPECT_TRUE(PictureAt(Window(), 10, 300));
  EXPECT_EQ(gPaneRect[6][2], 170);

  ShapeFrame frame;
  frame.width = 4;
  frame.height = 2;
  frame.pixels.assign(8, 33);
  // The 4 by 2 shape of colour 33 is drawn at the window origin; the checks sample its first pixel
  // and row 1, column 3.
  dir_.Write("game data/graphics/screen.shp", Bytes(EncodeShapeFile({frame}, 255)));
  ShowGraphicsFile("screen.shp");
  EXPECT_EQ(Window()[0], 33);
  EXPECT_EQ(Window()[640 + 3], 33);
}

// ClearMessagePane switches to pane 3, resets the text background to -1 and fills pane 3 with 0,
// while the row above pane 3 keeps colour 60.
TEST_F(PictureTest, ClearingTheMessageBar) {
  VfxWipePane(gPane[3], 77);
  gTextBackground = 5;
  gCurrentPane = 1;
  ClearMessagePane();
  EXPECT_EQ(gCurrentPane, 3);
  EXPECT_EQ(gTextBackground, -1);
  const std::vector<uint8_t> window = Window();
  EXPECT_EQ(window[static_cast<size_t>(gPaneRect[3][1] + 5) * 640 + 20], 0);
  EXPECT_EQ(window[static_cast<size_t>(gPaneRect[3][3] - 1) * 640 + gPaneRect[3][2] - 1], 0);
  EXPECT_EQ(window[static_cast<size_t>(gPaneRect[3][1] - 1) * 640 + 20], 60) << "only the message bar";
}

}  // namespace
