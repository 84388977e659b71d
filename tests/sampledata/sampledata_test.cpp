// The generated data set: reproducible, every shape readable, every shape
// the icon table and the game's fixed sprite numbers name present, the
// palette's shading and cycling rules kept, and the key files sane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "formats/font.h"
#include "formats/icon_table.h"
#include "formats/ini_profile.h"
#include "formats/lbm.h"
#include "formats/oob.h"
#include "formats/shape.h"
#include "formats/shp_icons.h"
#include "tests/support/test_env.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace fs = std::filesystem;

namespace {

fs::path GameData() { return testenv::SampleDataDir() / "game data"; }
fs::path Graphics() { return GameData() / "graphics"; }

// Decoded shape files, read once.
const std::vector<ShapeFrame>* Shapes(const std::string& name) {
  static std::map<std::string, std::vector<ShapeFrame>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    const std::vector<uint8_t> data = testenv::FileBytes(Graphics() / name);
    std::vector<ShapeFrame> frames;
    std::string error;
    if (data.empty() || !DecodeShapeFile(data.data(), data.size(), &frames, 255, &error)) return nullptr;
    it = cache.emplace(name, std::move(frames)).first;
  }
  return &it->second;
}

std::string IconFile(int file) {
  char name[32];
  std::snprintf(name, sizeof name, "Icon%04d.shp", file);
  return name;
}

bool HasInk(const ShapeFrame& f) {
  return std::any_of(f.pixels.begin(), f.pixels.end(), [](uint8_t p) { return p != 255; });
}

// Shape number s as the icon table and the unit sprites read it: entry
// s % 100 + 1 of file s / 100.
::testing::AssertionResult UnitShapeDrawn(int s) {
  const std::vector<ShapeFrame>* frames = Shapes(IconFile(s / 100));
  if (!frames) return ::testing::AssertionFailure() << "no file " << IconFile(s / 100) << " for shape " << s;
  const size_t entry = static_cast<size_t>(s % 100 + 1);
  if (entry >= frames->size()) return ::testing::AssertionFailure() << "shape " << s << " beyond the directory";
  if (!HasInk((*frames)[entry])) return ::testing::AssertionFailure() << "shape " << s << " is empty";
  return ::testing::AssertionSuccess();
}

// Object sprites and effects: frames n % 100 .. + count - 1 of file n / 100.
::testing::AssertionResult ObjectFramesDrawn(int n, int count) {
  const std::vector<ShapeFrame>* frames = Shapes(IconFile(n / 100));
  if (!frames) return ::testing::AssertionFailure() << "no file for sprite " << n;
  for (int k = 0; k < count; ++k) {
    const size_t f = static_cast<size_t>(n % 100 + k);
    if (f >= frames->size() || !HasInk((*frames)[f]))
      return ::testing::AssertionFailure() << "sprite " << n << " frame " << f << " missing or empty";
  }
  return ::testing::AssertionSuccess();
}

// Between the name and where a link leads, in a listing's entry.
constexpr const char* kLinksTo = " -> ";

// The paths below a folder as written, a folder's with "/" after it. A link
// is listed with where it leads: a run that links to a file (its own or
// another run's) in place of writing it does not give the same files, though
// the bytes read through the link are the same.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string entry = e.path().lexically_relative(root).string() + (e.is_directory() ? "/" : "");
    if (e.is_symlink()) entry += kLinksTo + fs::read_symlink(e.path()).string();
    files.push_back(entry);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(SampleData, TwoRunsGiveIdenticalFiles) {
  testenv::TempDir a, b;
  const fs::path program = testenv::BinaryDir() / "sampledata" / "hexmarch_sampledata";
  // The two runs write to folders of their own, so they run side by side.
  const std::string commands[2] = {
      "\"" + program.string() + "\" \"" + a.path().string() + "\"",
      "\"" + program.string() + "\" \"" + b.path().string() + "\""};
  int results[2] = {-1, -1};
  std::thread second([&] { results[1] = std::system(commands[1].c_str()); });
  results[0] = std::system(commands[0].c_str());
  second.join();
  ASSERT_EQ(results[0], 0) << commands[0];
  ASSERT_EQ(results[1], 0) << commands[1];
  const std::vector<std::string> files = FilesBelow(a.path());
  ASSERT_EQ(files, FilesBelow(b.path()));
  ASSERT_GT(files.size(), 150u);
  for (const std::string& f : files) {
    if (f.back() == '/' || f.find(kLinksTo) != std::string::npos) continue;  // a link's target is in its entry
    EXPECT_TRUE(testenv::FileBytes(a.path() / f) == testenv::FileBytes(b.path() / f)) << f << " differs between runs";
  }
  // Folders the game writes into exist, empty.
  for (const char* folder : {"saved games", "scenarios", "maps", "campaigns", "PBEM Games", "Tournaments"})
    EXPECT_TRUE(fs::is_directory(a.path() / folder)) << folder;
}

TEST(SampleData, EveryShapeFileDecodes) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(Graphics())) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".shp") continue;
    const std::vector<uint8_t> data = testenv::FileBytes(e.path());
    std::string error;
    EXPECT_TRUE(ValidateShapeFile(data.data(), data.size(), &error)) << e.path().filename() << ": " << error;
    std::vector<ShapeFrame> frames;
    EXPECT_TRUE(DecodeShapeFile(data.data(), data.size(), &frames, 255, &error)) << e.path().filename() << ": " << error;
    EXPECT_FALSE(frames.empty()) << e.path().filename();
    ++count;
  }
  EXPECT_GT(count, 120);
}

TEST(SampleData, EveryIconTableShapeExists) {
  std::set<int> shapes;
  for (const auto& entry : gIconShapes) {
    EXPECT_GE(entry[0], 0);
    for (int16_t s : entry)
      if (s >= 0) shapes.insert(s);
  }
  for (int s : shapes) EXPECT_TRUE(UnitShapeDrawn(s));
  // The editor shows icons over its transparent colour 240: no icon pixel
  // may use it.
  for (int file : {0, 7, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 58, 65, 69, 77, 122})
    for (const ShapeFrame& f : *Shapes(IconFile(file)))
      EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 240), 0) << IconFile(file);
}

TEST(SampleData, FixedIconRowsShowTheRulesPictures) {
  // The sample rows of the icon table, icon 4 without a turret.
  EXPECT_EQ(gIconShapes[0], (std::array<int16_t, 2>{0, 1}));
  EXPECT_EQ(gIconShapes[4], (std::array<int16_t, 2>{8, -1}));
  EXPECT_EQ(gIconShapes[3200], (std::array<int16_t, 2>{5800, 6976}));
  EXPECT_EQ(gIconShapes[4697], (std::array<int16_t, 2>{12297, -1}));
  const auto frameOf = [](int s) {
    return (*Shapes(IconFile(ShapeFileNumber(s))))[static_cast<size_t>(ShapeDirectoryEntry(s))];
  };
  for (const FixedIconRow& row : kFixedIconRows) {
    const ShapeFrame hull = frameOf(row.hull), rule = frameOf(IconRuleShape(row.icon, false));
    EXPECT_EQ(hull.pixels, rule.pixels) << row.icon;
  }
}

TEST(SampleData, FixedSpritesOfTheGameExist) {
  // Figures by men left, teams, riders and gun crews of each figure set.
  const int base[5] = {1000, 1100, 1200, 1300, 5500};
  const int crew[5] = {2812, 2912, 3012, 3112, 5612};
  for (int f = 0; f < 5; ++f) {
    for (int men = 1; men <= 13; ++men) EXPECT_TRUE(UnitShapeDrawn(base[f] + 3 * (13 - men)));
    for (int s : {42, 60, 57, 54, 51}) EXPECT_TRUE(UnitShapeDrawn(base[f] + s));
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(UnitShapeDrawn(crew[f] - 3 * k));
  }
  for (int unitClass : {1, 2, 3, 4, 20, 150})
    for (int men : {1, 5, 13})
      for (int nation : {5, 7, 11, 12}) {
        const int s = ClassIconShapeNumber(unitClass, men, nation);
        if (s >= 0) {
          EXPECT_TRUE(UnitShapeDrawn(s)) << "class " << unitClass;
        }
      }
  EXPECT_TRUE(UnitShapeDrawn(3900));  // swimming tank
  EXPECT_TRUE(UnitShapeDrawn(1480));  // aircraft going down
  // Map marks and target marks, with the frames their directions add.
  for (int n : {1426, 1427, 1428, 1429, 1448, 1449, 1452, 1460, 1467, 1468, 1469, 1483, 1490, 1491, 1800, 1803,
                1816, 1817, 1818})
    EXPECT_TRUE(ObjectFramesDrawn(n, 3)) << n;
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(ObjectFramesDrawn(1805 + k, 2));
  // Explosions: 14 frames, 31 for the heaviest.
  for (int n : {1500, 1526, 1548, 1561, 6400}) EXPECT_TRUE(ObjectFramesDrawn(n, 14)) << n;
  EXPECT_TRUE(ObjectFramesDrawn(6415, 31));
  // The one-frame sequences that fill both explosion files are drawn too.
  EXPECT_TRUE(ObjectFramesDrawn(1500, 100));
  EXPECT_TRUE(ObjectFramesDrawn(6400, 100));
  // Flags: frames up to 123 of Icon0095, map flags 9500 + f and 9700 + f.
  ASSERT_NE(Shapes("Icon0095.shp"), nullptr);
  EXPECT_GE(Shapes("Icon0095.shp")->size(), 124u);
  for (int f : {0, 7, 11, 24, 49, 99, 100, 123}) {
    EXPECT_TRUE(ObjectFramesDrawn(9500 + f, 1)) << f;
    EXPECT_TRUE(ObjectFramesDrawn(9700 + f, 1)) << f;
  }
  EXPECT_TRUE(ObjectFramesDrawn(9524 + 2, 1));  // the neutral flag, drawn with direction 1
  // Projectiles: shell, tracer, missile.
  ASSERT_NE(Shapes("anim0000.shp"), nullptr);
  EXPECT_GE(Shapes("anim0000.shp")->size(), 3u);
}

TEST(SampleData, PaletteKeepsShadingAndCycling) {
  const std::vector<uint8_t> data = testenv::FileBytes(GameData() / "pictures" / "interface" / "palette.lbm");
  LbmImage image;
  std::string error;
  ASSERT_TRUE(DecodeLbm(data.data(), data.size(), &image, &error)) << error;
  // The editor shows icons through its built-in palette; the game's is the same.
  EXPECT_EQ(std::memcmp(image.palette, gShpPalette, 768), 0);
  auto luminance = [&](int i) {
    return 299 * image.palette[3 * i] + 587 * image.palette[3 * i + 1] + 114 * image.palette[3 * i + 2];
  };
  for (int i = 16; i < 128; ++i) EXPECT_LT(luminance(i + 112), luminance(i)) << "entry " << i << " shades to a lighter colour";
  // The cycle file lists the nine rotated ranges, each inside the palette.
  std::ifstream cycles(GameData() / "cycle.dat");
  int first, last, length, phase, lines = 0;
  while (cycles >> first >> last >> length >> phase) {
    EXPECT_EQ(last - first + 1, length);
    EXPECT_GE(first, 0);
    EXPECT_LE(last, 255);
    EXPECT_LT(phase, length);
    ++lines;
  }
  EXPECT_EQ(lines, 9);
}

TEST(SampleData, FontsAndInterfaceShapes) {
  const char* fonts[] = {"font1.dat", "font2.dat", "tqfont4.dat", "tqfont6.dat", "tqfont1.dat", "tqfont7.dat", "tqfont8.dat"};
  for (const char* name : fonts) {
    const std::vector<uint8_t> data = testenv::FileBytes(GameData() / "fonts" / name);
    Font font;
    std::string error;
    ASSERT_TRUE(DecodeFont(data.data(), data.size(), &font, &error)) << name << ": " << error;
    EXPECT_EQ(font.backgroundIndex, 255) << name;  // shared, so font1's colour tables suit all
    ASSERT_EQ(font.glyphs.size(), 96u);
    for (char ch : std::string("AZaz09")) {
      const FontGlyph& g = font.glyphs[static_cast<size_t>(ch - 32)];
      EXPECT_GT(g.width, 0) << name << " " << ch;
      EXPECT_GT(std::count(g.values.begin(), g.values.end(), 9), 2) << name << " " << ch;
    }
  }
  // Screen shapes: frame numbers the screens draw, and shape buttons with
  // their five state frames.
  struct Need {
    const char* file;
    std::vector<int> frames;
  };
  const Need needs[] = {
      {"mouse.shp", {0}},
      {"mbmuz.shp", {0, 4}},
      {"pzbut.shp", {40, 43, 144, 147, 172, 175}},
      {"menubut1.shp", {5, 9, 10, 14, 20, 24, 40, 44}},
      {"menubut2.shp", {0, 4}},
      {"menubut3.shp", {10, 14, 15, 19}},
      {"actmenu.shp", {0, 1, 4, 5, 6, 7, 8, 9, 10, 12}},
      {"Background.shp", {0}},
      {"hexmarchopen.shp", {0}},
      {"BIGLCD.SHP", {0}},
      {"BIGLCD2.SHP", {0}},
      {"BATTLE.SHP", {0, 8, 12, 25, 29, 30, 34, 45, 46, 275, 279, 280, 284, 286, 287, 291, 292}},
      {"newbut.shp", {200, 275, 300, 305, 440, 455, 505, 510, 514, 535, 550, 555, 635, 700, 755, 850, 875, 879, 926, 931}},
      {"pref.shp", {0, 1, 2, 3, 4, 8, 9, 13, 14, 18, 21}},
      {"batbut.shp", {0, 4, 50, 99, 100, 150, 199}},
      {"BIGLCD4.SHP", {0}},
  };
  for (const Need& n : needs) {
    const std::vector<ShapeFrame>* frames = Shapes(n.file);
    ASSERT_NE(frames, nullptr) << n.file;
    for (int f : n.frames) {
      ASSERT_LT(static_cast<size_t>(f), frames->size()) << n.file << " frame " << f;
      EXPECT_TRUE(HasInk((*frames)[static_cast<size_t>(f)])) << n.file << " frame " << f;
    }
  }
  EXPECT_GE(Shapes("BATTLE.SHP")->size(), 293u);
  for (const char* full : {"hexmarchopen.shp", "BIGLCD.SHP", "BIGLCD2.SHP"}) {
    EXPECT_EQ((*Shapes(full))[0].width, 640);
    EXPECT_EQ((*Shapes(full))[0].height, 480);
  }
}

// The nations' flag buttons: the frame each nation's button shows at any
// date of the calendar is a flag of its own in the screen shape, small
// enough for the flag grids (45 by 29 pixels a cell).
TEST(SampleData, EveryNationButtonShowsAFlagThatFitsTheGrid) {
  const std::vector<ShapeFrame>* frames = Shapes("BATTLE.SHP");
  ASSERT_NE(frames, nullptr);
  const auto colours = [](const ShapeFrame& f) {
    std::set<uint8_t> seen;
    for (int y = 3; y < f.height - 3; ++y)
      for (int x = 3; x < f.width - 3; ++x) seen.insert(f.pixels[static_cast<size_t>(y * f.width + x)]);
    return seen.size();
  };
  const uint8_t keptMonth = gScenario.month, keptYear = gScenario.year;
  std::set<std::string> wrong;
  for (int year = 46; year <= 120; ++year)
    for (int month = 1; month <= 12; ++month) {
      gScenario.month = static_cast<uint8_t>(month);
      gScenario.year = static_cast<uint8_t>(year);
      for (int nation = 0; nation <= 100; ++nation) {
        const int frame = NationPicture(nation, 1);
        const std::string what = "nation " + std::to_string(nation) + " frame " + std::to_string(frame);
        if (frame < 0 || static_cast<size_t>(frame) >= frames->size()) {
          wrong.insert(what + ": no such frame");
          continue;
        }
        const ShapeFrame& f = (*frames)[static_cast<size_t>(frame)];
        if (f.width > 44 || f.height > 28) wrong.insert(what + ": larger than a cell");
        if (colours(f) < 2) wrong.insert(what + ": no picture");
      }
    }
  gScenario.month = keptMonth;
  gScenario.year = keptYear;
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(SampleData, TerrainTilesCoverEveryTileFile) {
  // Files 0..96; ground files hold the 31 edge pieces before their base
  // tiles; file 23 frame 1 is the map cursor; file 32 smoke and fire.
  for (int file = 0; file <= 96; ++file) {
    char name[32];
    std::snprintf(name, sizeof name, "ter%02dz4.shp", file);
    const std::vector<ShapeFrame>* frames = Shapes(name);
    ASSERT_NE(frames, nullptr) << name;
    EXPECT_GE(frames->size(), 23u) << name;
    for (const ShapeFrame& f : *frames) {
      EXPECT_LE(f.width, 53) << name;
      EXPECT_LE(f.height, 57) << name;
    }
  }
  EXPECT_EQ(Shapes("ter00z4.shp")->size(), 31u + 35u);
  EXPECT_EQ(Shapes("ter22z4.shp")->size(), 31u + 5u);
  EXPECT_TRUE(HasInk((*Shapes("ter23z4.shp"))[1]));
  EXPECT_GE(Shapes("ter24z4.shp")->size(), 102u);
  EXPECT_GE(Shapes("ter32z4.shp")->size(), 56u);
  EXPECT_GE(Shapes("ter57z4.shp")->size(), 102u);
}

// A stream that runs into water keeps its piece number in the mouth file:
// frames 0..22 of files 34 and 78 are whole hexes of bank with water at
// their centre, before the five base tiles.
TEST(SampleData, StreamMouthFilesHoldAMouthForEveryStreamPiece) {
  struct Mouth {
    const char* file;
    std::set<int> water;
  };
  for (const Mouth& m : {Mouth{"ter34z4.shp", {120, 121, 122, 123, 124, 125, 126, 127}},
                         Mouth{"ter78z4.shp", {101, 100, 85, 84}}}) {
    const std::vector<ShapeFrame>* frames = Shapes(m.file);
    ASSERT_NE(frames, nullptr) << m.file;
    EXPECT_EQ(frames->size(), 31u + 5u) << m.file;
    for (int f = 0; f < 23; ++f) {
      const ShapeFrame& frame = (*frames)[static_cast<size_t>(f)];
      ASSERT_EQ(frame.width, 53);
      EXPECT_TRUE(m.water.count(frame.pixels[28 * 53 + 26])) << m.file << " frame " << f << ": water at the centre";
      EXPECT_NE(frame.pixels[10 * 53 + 26], 255) << m.file << " frame " << f << ": a whole hex";
      EXPECT_NE(frame.pixels[46 * 53 + 26], 255) << m.file << " frame " << f << ": a whole hex";
    }
  }
}

// The order-of-battle entry and class of a crew that left its vehicle.
constexpr int kCrewEntry = 249;
constexpr uint8_t kCrewClass = 54;

TEST(SampleData, OrderOfBattleFilesAreConsistent) {
  const std::string settings = (GameData() / "VOSKGAME.INI").string();
  std::set<int> nations;
  for (const char* key : {"TQVPlayer0", "TQVPlayer1"}) nations.insert(IniGetInt("game", key, -1, settings.c_str()));
  EXPECT_EQ(nations, (std::set<int>{7, 11}));
  nations.insert(12);  // the file start-up loads
  for (int nation : nations) {
    OobFileData data;
    std::string error;
    ASSERT_TRUE(ReadOobFile((GameData() / "oobs" / OobFileName(nation)).string(), &data, &error, nation)) << error;
    std::set<int> classes;
    int units = 0;
    int lastUnit = 0;
    for (int u = 1; u < kOobUnitEntries; ++u) {
      const OobUnitRecord& r = data.units[u];
      if (r.name[0] == 0) continue;
      ++units;
      lastUnit = u;
      classes.insert(r.unitClass);
      EXPECT_EQ(r.nation, nation);
      EXPECT_LE(r.firstYear, r.lastYear) << r.name;
      EXPECT_GE(r.firstYear, 46);
      EXPECT_LE(r.lastYear, 120);
      for (uint16_t icon : {r.icon, r.winterIcon, r.desertIcon}) {
        ASSERT_LT(icon, kIconShapeEntries) << r.name;
        EXPECT_TRUE(UnitShapeDrawn(gIconShapes[icon][0])) << r.name;
      }
      char picture[32];
      std::snprintf(picture, sizeof picture, "pm%05d.lbm", r.picture);
      const std::vector<uint8_t> lbm = testenv::FileBytes(GameData() / "pictures" / picture);
      LbmImage image;
      std::string lbmError;
      ASSERT_TRUE(DecodeLbm(lbm.data(), lbm.size(), &image, &lbmError)) << r.name << " " << picture << ": " << lbmError;
      EXPECT_EQ(image.width, 160);
      EXPECT_EQ(image.height, 80);
      for (uint8_t w : r.weapons)
        if (w) {
          EXPECT_NE(data.weapons[w].name[0], 0) << r.name << " carries a missing weapon " << int(w);
        }
    }
    EXPECT_GE(units, 20);
    // Infantry, teams, tanks, carriers, guns, trucks, helicopters, aircraft.
    for (int c : {1, 2, 4, 12, 23, 9, 26, 53, 203, 44}) EXPECT_TRUE(classes.count(c)) << "nation " << nation << " class " << c;
    int formations = 0;
    for (int f = 1; f < kOobFormationEntries; ++f) {
      const OobFormationRecord& r = data.formations[f];
      if (r.name[0] == 0) continue;
      ++formations;
      EXPECT_LE(r.fromYear, r.toYear) << r.name;
      ASSERT_GT(r.slots[0], 0) << r.name;
      EXPECT_LT(r.slots[0], 1000) << r.name << ": slot 1 holds a unit";
      for (uint16_t s : r.slots) {
        if (s == 0) continue;
        if (s < 1000) {
          const OobUnitRecord& unit = data.units[s];
          ASSERT_NE(unit.name[0], 0) << r.name << " names unit " << s;
          EXPECT_LE(unit.firstYear, r.fromYear) << r.name << ": " << unit.name;
          EXPECT_GE(unit.lastYear, r.toYear) << r.name << ": " << unit.name;
        } else {
          EXPECT_NE(data.formations[s - 1000].name[0], 0) << r.name << " names formation " << s - 1000;
        }
      }
    }
    EXPECT_GE(formations, 30);
    EXPECT_EQ(data.formations[1].type, 5) << "formation 1 is the command formation";
    // Information texts of formations and unit types, named by nation and number.
    char text[32];
    std::snprintf(text, sizeof text, "ft%03d%03d.txt", nation, 1);
    EXPECT_TRUE(fs::exists(GameData() / "text" / text)) << text;
    std::snprintf(text, sizeof text, "et%03d%03d.txt", nation, lastUnit);
    EXPECT_TRUE(fs::exists(GameData() / "text" / text)) << text;
    // A crew that bails out of its vehicle becomes a unit of the nation's
    // crew entry: a named foot unit of the crew class that can walk.
    const OobUnitRecord& crew = data.units[kCrewEntry];
    EXPECT_NE(crew.name[0], 0) << "nation " << nation << " has a crew entry";
    EXPECT_EQ(crew.unitClass, kCrewClass);
    EXPECT_GT(crew.speed, 0);
    EXPECT_EQ(crew.moveClass, 0);
    EXPECT_NE(crew.weapons[0], 0);
    EXPECT_LE(crew.firstYear, 46);
    EXPECT_GE(crew.lastYear, 120);

    // The computer's pick lists: one list per period, naming formations of
    // this file that serve throughout the period.
    const int periods[3][2] = {{46, 62}, {63, 87}, {88, 120}};
    for (int list = 1; list <= 3; ++list) {
      char name[32];
      std::snprintf(name, sizeof name, "P%03d%04d.dat", nation, list);
      std::ifstream in(GameData() / "picklists" / name);
      std::vector<int> p;
      int v;
      while (in >> v) p.push_back(v);
      ASSERT_EQ(p.size(), 146u) << name;
      for (int role : {1, 8, 16, 18, 37, 43, 111}) {
        const int f = p[static_cast<size_t>(role)];
        ASSERT_GT(f, 0) << name << " P" << role;
        ASSERT_LT(f, kOobFormationEntries);
        const OobFormationRecord& r = data.formations[f];
        EXPECT_NE(r.name[0], 0) << name << " P" << role;
        EXPECT_LE(r.fromYear, periods[list - 1][0]) << name << " P" << role << " " << r.name;
        EXPECT_GE(r.toYear, periods[list - 1][1]) << name << " P" << role << " " << r.name;
      }
    }
  }
}

TEST(SampleData, SettingsSoundsTextsAndPictures) {
  const std::string settings = (GameData() / "VOSKGAME.INI").string();
  EXPECT_EQ(IniGetInt("screen", "ScreenWidth", -1, settings.c_str()), 640);
  EXPECT_EQ(IniGetInt("graphics", "BattleSoundsLevel", 0, settings.c_str()), -600);
  EXPECT_EQ(IniGetInt("game", "TQVScenarioYear", -1, settings.c_str()), 70);
  const std::string prefs = (GameData() / "Game Preferences.ini").string();
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_POINT0", -1, prefs.c_str()), 10000);
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_MAP_HEIGHT", -1, prefs.c_str()), 80);
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_AIR1", 0, prefs.c_str()), -1);

  // Every sound the list names is a 16-bit PCM WAV file; the click exists.
  const std::string list = (GameData() / "sounds" / "SOUNDS.INI").string();
  for (int n = 0; n < 256; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "sound%03d", n);
    const std::string file = IniGetString("soundeffects", key, "NONEFOUND", list.c_str());
    ASSERT_NE(file, "NONEFOUND") << key;
    const std::vector<uint8_t> wav = testenv::FileBytes(GameData() / "sounds" / file);
    ASSERT_GT(wav.size(), 44u) << file;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[20] | wav[21] << 8, 1) << file;   // PCM
    EXPECT_EQ(wav[34] | wav[35] << 8, 16) << file;  // bits per sample
  }
  EXPECT_NE(IniGetString("soundtracks", "track01", "NONEFOUND", list.c_str()), "NONEFOUND");

  // Leader names: 100 lines of at most 15 characters for every nation a
  // file is shipped for, so its commanders are named and not just ranked;
  // rank titles: 11 of at most 8.
  for (int nation = 1; nation <= 99; ++nation) {
    char name[32];
    std::snprintf(name, sizeof name, "ldr%02d.dat", nation);
    std::ifstream names(GameData() / "names" / name);
    std::string line;
    int count = 0;
    while (std::getline(names, line)) {
      EXPECT_FALSE(line.empty());
      EXPECT_LE(line.size(), 15u) << line;
      ++count;
    }
    EXPECT_EQ(count, 100) << name;
  }
  for (int nation : {7, 11}) {
    char name[32];
    std::string line;
    std::snprintf(name, sizeof name, "rnk%02d.dat", nation);
    std::ifstream ranks(GameData() / "ranks" / name);
    int count = 0;
    while (std::getline(ranks, line)) {
      EXPECT_LE(line.size(), 8u) << line;
      ++count;
    }
    EXPECT_EQ(count, 11) << name;
  }

  // Cursors and the window icon: one 32 x 32 entry of a 32-bit DIB.
  const fs::path interface = GameData() / "pictures" / "interface";
  for (const char* file : {"arrow.cur", "Gunsight.cur", "hourglass.cur", "small.ico"}) {
    const std::vector<uint8_t> data = testenv::FileBytes(interface / file);
    ASSERT_EQ(data.size(), 22u + 40u + 32u * 32u * 4u + 32u * 4u) << file;
    EXPECT_EQ(data[2], std::strcmp(file, "small.ico") == 0 ? 1 : 2) << file;
    EXPECT_EQ(data[6], 32);
    EXPECT_EQ(data[22 + 14], 32) << file << ": bits per pixel";
  }
  const std::vector<uint8_t> jpeg = testenv::FileBytes(interface / "splash.jpg");
  ASSERT_GT(jpeg.size(), 1000u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

namespace {

// The cost calculator's files beside the order-of-battle files: both flags
// of its settings file, and scale sets of 256 values, of fewer, and with a
// token that is not a number.
TEST(SampleData, CostCalculatorFiles) {
  const std::filesystem::path oobs = testenv::SampleDataDir() / "game data" / "oobs";
  const std::string settings = (oobs / "costwright.INI").string();
  EXPECT_EQ(IniGetInt("Options", "DebugText", -1, settings.c_str()), 1);
  EXPECT_EQ(IniGetInt("Options", "FileMode", -1, settings.c_str()), 1);
  struct Case {
    const char* file;
    int numbers;
    bool badToken;
  } const cases[] = {{"Standard.sss", 256, false}, {"Short.sss", 200, false}, {"BadToken.sss", 255, true}};
  for (const Case& c : cases) {
    std::ifstream in(oobs / c.file);
    ASSERT_TRUE(in) << c.file;
    std::string token;
    int numbers = 0;
    bool bad = false;
    while (in >> token) {
      if (token.find_first_not_of("0123456789") == std::string::npos)
        ++numbers;
      else
        bad = true;
    }
    EXPECT_EQ(numbers, c.numbers) << c.file;
    EXPECT_EQ(bad, c.badToken) << c.file;
  }
}

}  // namespace
