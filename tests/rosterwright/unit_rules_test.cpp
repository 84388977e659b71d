// The Units page's field rules: colours and hints as a table of values, the
// weapon-slot refusals a commit meets, and the icons drawn from the
// generated shape files.
#include "rosterwright/unit_rules.h"

#include <sys/stat.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "formats/oob.h"
#include "formats/replace_file.h"
#include "rosterwright/editor_state.h"
#include "tests/rosterwright/editor_fixture.h"
#include "tests/support/stopped_change.h"

namespace rwtest {
namespace {

using C = RuleColour;

TEST(UnitRules, ColourAndHintRulesAsATableOfValues) {
  struct Case {
    const char* rule;
    const char* value;
    const char* unitClass;
    C field;
    C label;
    const char* labelText;
    const char* hint;
  } cases[] = {
      {"era", "10", "", C::Normal, C::Navy, "", ""},
      {"era", "11", "", C::Blue, C::Navy, "", ""},
      {"era", "x", "", C::Normal, C::Navy, "", ""},
      {"vision", "39", "", C::Normal, C::Navy, "Vision", ""},
      {"vision", "40", "", C::Blue, C::Blue, "TI/GSR", ""},
      {"survive", "6", "", C::Normal, C::Navy, "", ""},
      {"survive", " 7 ", "", C::Maroon, C::Navy, "", ""},
      {"fc", "99", "", C::Normal, C::Navy, "Fire control", ""},
      {"fc", "100", "", C::Blue, C::Blue, "AA Radar 1", ""},
      {"fc", "105", "", C::Blue, C::Blue, "AA Radar 6", ""},
      {"sd", "2", "12", C::Normal, C::Navy, "", ""},  // tracked vehicle
      {"sd", "2", "44", C::Red, C::Red, "", ""},      // aircraft
      {"sd", "2", "1", C::Red, C::Red, "", ""},       // infantry
      {"sd", "0", "1", C::Normal, C::Navy, "", ""},
      {"ew", "4", "12", C::Blue, C::Blue, "", "VIRSS - 2 Shots"},
      {"ew", "2", "12", C::Blue, C::Blue, "", "ARENA - 2 Shots"},
      {"ew", "15", "57", C::Blue, C::Blue, "", "GPS Arty F/C"},
      {"ew", "15", "63", C::Blue, C::Blue, "", "GPS Arty F/C"},  // infantry-drawn artillery
      {"ew", "1", "1", C::Red, C::Red, "", "EW should be 0!"},
      {"ew", "1", "16", C::Normal, C::Navy, "", ""},  // exempt
      {"ew", "1", "8", C::Normal, C::Navy, "", ""},
      {"ew", "9", "12", C::Normal, C::Navy, "", ""},
      {"ew", "0", "1", C::Normal, C::Navy, "", ""},
  };
  for (const Case& c : cases) {
    const std::string r = c.rule;
    FieldLook look;
    if (r == "era") look = EraRule(c.value);
    if (r == "vision") look = VisionRule(c.value);
    if (r == "survive") look = SurviveRule(c.value);
    if (r == "fc") look = FireControlRule(c.value);
    if (r == "sd") look = SmokeRule(c.value, c.unitClass);
    if (r == "ew") look = EwRule(c.unitClass, c.value);
    const std::string at = r + " " + c.value + " class " + c.unitClass;
    EXPECT_EQ(look.field, c.field) << at;
    EXPECT_EQ(look.label, c.label) << at;
    EXPECT_EQ(look.labelText, c.labelText) << at;
    EXPECT_EQ(look.hint, c.hint) << at;
  }

  const std::string armed[4] = {"5", "0", "0", "0"}, unarmed[4] = {"0", "0", "", "0"};
  EXPECT_EQ(RateOfFireRule("1", armed).field, C::Red);
  EXPECT_EQ(RateOfFireRule("2", armed).field, C::Normal);
  EXPECT_EQ(RateOfFireRule("1", unarmed).field, C::Normal);
}

TEST(UnitRules, EachWeaponSlotRefusal) {
  static OobWeaponRecord weapons[kOobWeaponEntries] = {};
  const auto weapon = [](int n, int weaponClass, int range) {
    weapons[n].weaponClass = static_cast<uint8_t>(weaponClass);
    weapons[n].range = static_cast<uint8_t>(range);
  };
  weapon(3, 1, 5);
  weapon(10, 16, 20);  // anti-radiation missile
  weapon(11, 15, 20);  // cluster mine
  weapon(12, 11, 1);   // bomb
  weapon(13, 11, 2);   // air rocket
  weapon(14, 11, 0);   // air gun
  weapon(15, 17, 20);  // air ASM
  struct Case {
    const char* unitClass;
    const char* slot;
    int kinds;  // messages
    bool refused;
    const char* start;  // of the last message
  } cases[] = {
      {"60", "3", 1, true,
       "Gliders, Transports and spotter planes do not use weapons! \r\n Unit data not saved!"},
      {"60", "0", 0, false, ""},
      {"60", "", 0, false, ""},
      {"60", "250", 0, false, ""},
      {"12", "10", 1, true,
       "The weapon in slot 2 is ANTI RADIATION MISSILE type\r\nhowever the unit is NOT a Wild"},
      {"214", "10", 0, false, ""},
      {"12", "11", 1, true,
       "The weapon in slot 2 is CLUSTER MINE type\r\nhowever the unit is NOT a rocket"},
      {"210", "11", 0, false, ""},
      {"62", "12", 0, false, ""},
      {"62", "13", 1, true,
       "The weapon in slot 2 is air weapon class 11\r\nhowever the weapon is not a bomb ( range of "
       "1)"},
      {"12", "12", 1, false,
       "The weapon in slot 2 is air weapon class 11\r\nhowever the unit is NOT a Level Bomber"},
      {"215", "14", 1, true,
       "The weapon in slot is invalid for circling gunship class aircraft\r\n Unit data not "
       "saved!"},
      {"62", "15", 1, true,
       "The weapon in slot 2 is air ASM weapon class 17\r\nand is invalid for this unit class"},
      {"12", "15", 0, false, ""},
      {"x", "3", 0, false, ""},  // a class that is no number reads as 0
  };
  for (const Case& c : cases) {
    const auto messages = CheckSlotWeapon(2, c.slot, c.unitClass, weapons);
    ASSERT_EQ(static_cast<int>(messages.size()), c.kinds) << c.unitClass << " " << c.slot;
    bool refused = false;
    for (const auto& m : messages) refused = refused || m.refuses;
    EXPECT_EQ(refused, c.refused) << c.unitClass << " " << c.slot;
    if (c.kinds) {
      EXPECT_EQ(messages.back().text.rfind(c.start, 0), 0u) << messages.back().text;
    }
  }
  // Only the advisory of a class 11 weapon on a ground unit is a warning.
  EXPECT_EQ(CheckSlotWeapon(1, "12", "12", weapons)[0].kind, toolkit::MessageKind::Warning);
}

class UnitPage : public EditorTest {
 protected:
  std::unique_ptr<TSDIAppForm> Opened() {
    auto w = EditorTest::Opened();
    gGraphicsDir = (testenv::SampleDataDir() / "game data" / "graphics").string();
    return w;
  }
  void Set(TSDIAppForm& w, const char* edit, const char* text) { w.Edit(edit)->setText(text); }
  bool Visible(TSDIAppForm& w, const char* image) { return !w.Label(image)->isHidden(); }
};

TEST_F(UnitPage, CommitStopsAtARefusedSlotAfterShowingEveryBox) {
  auto w = Opened();
  gOobWeapons[5].weaponClass = 11;
  gOobWeapons[5].range = 3;
  const std::string stored = gOobUnits[1].name;
  Set(*w, "UnitnameEdit", "Glider Changed");
  Set(*w, "UnitClassEdit", "60");
  Set(*w, "UnitWpn1Edit", "5");
  Set(*w, "UnitWpn2Edit", "0");
  Set(*w, "UnitWpn3Edit", "5");
  Set(*w, "UnitWpn4Edit", "");
  w->CommitButtonClick();
  EXPECT_EQ(Messages().size(), 2) << Messages().join(" / ").toStdString();  // both slots speak
  EXPECT_EQ(gOobUnits[1].name, stored);
  // Nothing is stored, and nothing typed is dropped: the page keeps the
  // edits for the user to mend, and moving on still asks about them.
  EXPECT_EQ(w->Edit("UnitnameEdit")->text(), "Glider Changed");
  EXPECT_EQ(w->Edit("UnitWpn3Edit")->text(), "5");
  EXPECT_TRUE(w->PageHasTypedEdits(kPageUnits));
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonYes);  // commit them
  w->Fwd1BtnClick();
  EXPECT_EQ(Messages().size(), 3) << "the question, then both slots again";
  EXPECT_EQ(gCurrentUnit, 1) << "a refused commit does not move on";
  EXPECT_EQ(w->Edit("UnitnameEdit")->text(), "Glider Changed");
  w->RestoreButtonClick();
  EXPECT_EQ(w->Edit("UnitnameEdit")->text(), QString::fromLatin1(stored.c_str()));

  // A class 11 weapon on a ground unit only advises.
  Set(*w, "UnitClassEdit", "12");
  Set(*w, "UnitWpn1Edit", "5");
  Set(*w, "UnitnameEdit", "Tank Changed");
  w->CommitButtonClick();
  EXPECT_STREQ(gOobUnits[1].name, "Tank Changed");
  EXPECT_EQ(desktop_.calls().back().messageKind, toolkit::MessageKind::Warning);
}

TEST_F(UnitPage, LabelsAndHintFollowTheFields) {
  auto w = Opened();
  Set(*w, "UnitFCEdit", "105");
  EXPECT_EQ(w->Label("Label61")->text(), "AA Radar 6");
  Set(*w, "UnitFCEdit", "3");
  EXPECT_EQ(w->Label("Label61")->text(), "Fire control");
  Set(*w, "UnitClassEdit", "1");
  Set(*w, "UnitEWEdit", "1");
  EXPECT_EQ(w->Label("LabelEW")->text(), "EW should be 0!");
  EXPECT_FALSE(w->Label("LabelEW")->isHidden());
  Set(*w, "UnitClassEdit", "16");  // the class change runs the EW rule again
  EXPECT_TRUE(w->Label("LabelEW")->isHidden());
}

TEST_F(UnitPage, IconsDrawnFromTheGeneratedShapes) {
  auto w = Opened();
  struct Case {
    const char* unitClass;
    const char* crew;
    bool turret, hull, big, seasons;
  } cases[] = {
      {"12", "4", true, true, false, true},      // a tank: turret on hull
      {"155", "4", false, false, false, false},  // no icon at all
      {"44", "2", false, false, true, true},     // aircraft: the big image
      {"1", "8", false, true, false, false},     // infantry: figures by crew
  };
  for (const Case& c : cases) {
    Set(*w, "UnitIconEdit", "0");
    Set(*w, "UnitNationEdit", "7");
    Set(*w, "UnitCrewEdit", c.crew);
    Set(*w, "UnitClassEdit", c.unitClass);
    Set(*w, "UnitIconEdit", "24");
    EXPECT_EQ(Visible(*w, "TurretImage"), c.turret) << c.unitClass;
    EXPECT_EQ(Visible(*w, "HullImage"), c.hull) << c.unitClass;
    EXPECT_EQ(Visible(*w, "BigImage"), c.big) << c.unitClass;
    EXPECT_EQ(w->Edit("UnitWinterIconEdit")->isEnabled(), c.seasons) << c.unitClass;
    EXPECT_EQ(w->ToolButton("UnitDesertIconEditUp")->isEnabled(), c.seasons) << c.unitClass;
    if (!c.seasons) {
      EXPECT_EQ(w->Edit("UnitWinterIconEdit")->text(), "24");
    }
    if (std::string(c.unitClass) == "12") {
      EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "rosterwright_unit_icon.png")));
      // The dump writes the drawn images into the order-of-battle folder.
      const auto written = DumpIconBitmaps(*w, gOobsDir);
      ASSERT_EQ(written.size(), 2u);
      QImage hull(QString::fromStdString(written[0]));
      EXPECT_EQ(hull.pixel(0, hull.height() - 1), qRgb(255, 225, 225));
      EXPECT_TRUE(fs::exists(fs::path(gOobsDir) / "hullimage.bmp"));
    }
  }
  // A missing icon file hides the icon without a message, and so does a
  // pipe under an icon file's name, at once.
  const fs::path shapes = gGraphicsDir;
  for (const char* folder : {"nowhere", "pipes"}) {
    SCOPED_TRACE(folder);
    gGraphicsDir = (Game() / folder).string();
    if (std::string(folder) == "pipes") {
      fs::create_directories(gGraphicsDir);
      for (const auto& e : fs::directory_iterator(shapes))
        if (e.path().filename().string().rfind("Icon", 0) == 0) {
          ASSERT_EQ(::mkfifo((fs::path(gGraphicsDir) / e.path().filename()).c_str(), 0644), 0);
        }
    }
    stopped::WithinLimit([&] {
      Set(*w, "UnitIconEdit", "24");
      Set(*w, "UnitClassEdit", "12");
      Set(*w, "UnitIconEdit", "0");
      return std::string();
    });
    EXPECT_FALSE(Visible(*w, "HullImage"));
    EXPECT_TRUE(Messages().isEmpty());
  }
}

// Showing a unit runs the rules that read several fields with the whole
// unit on the page: the rate of fire and smoke dischargers keep the same
// text from one unit to the next here, and the season fields, filled after
// the icon, show the icon number while they are locked.
TEST_F(UnitPage, ShowingAUnitRunsItsRulesWithTheWholeUnitOnThePage) {
  auto w = Opened();
  const auto unit = [](int n, int cls, int weapon, int icon) {
    OobUnitRecord& u = gOobUnits[n];
    u.unitClass = static_cast<uint8_t>(cls);
    std::fill(std::begin(u.weapons), std::end(u.weapons), 0);
    u.weapons[0] = static_cast<uint8_t>(weapon);
    u.rateOfFire = 1;
    u.smokeDischargers = 2;
    u.nation = 7;
    u.crew = 8;
    u.icon = static_cast<uint16_t>(icon);
    u.winterIcon = 3;
    u.desertIcon = 5;
  };
  unit(2, 12, 0, 24);  // a tank without weapons: nothing to flag
  unit(3, 44, 5, 24);  // an armed aircraft firing once, with smoke dischargers
  unit(4, 1, 0, 31);   // infantry: figures by crew, season fields locked
  const auto red = [&](const char* name) {
    return w->Edit(name)->styleSheet().contains("#ff0000");
  };
  const struct {
    int unit;
    bool rofRed, smokeRed, seasonsLocked;
    const char* winter;
  } cases[] = {{2, false, false, false, "3"},
               {3, true, true, false, "3"},
               {4, false, true, true, "31"},
               {2, false, false, false, "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    gCurrentUnit = static_cast<int16_t>(c.unit);
    w->ShowUnit();
    EXPECT_EQ(red("UnitROFEdit"), c.rofRed);
    EXPECT_EQ(w->Label("Label63")->styleSheet().contains("#ff0000"), c.rofRed);
    EXPECT_EQ(red("UnitSDEdit"), c.smokeRed);
    EXPECT_EQ(w->Edit("UnitWinterIconEdit")->isEnabled(), !c.seasonsLocked);
    EXPECT_EQ(w->Edit("UnitWinterIconEdit")->text(), c.winter);
    EXPECT_EQ(w->Edit("UnitDesertIconEdit")->text(), c.seasonsLocked ? c.winter : "5");
  }
}

TEST_F(UnitPage, ResetAllIconsAsksFirstAndDumpSaysWhere) {
  auto w = Opened();
  gOobUnits[3].icon = 30;
  gOobUnits[3].winterIcon = 1;
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w->Action("ResetAllIcons1")->trigger();
  EXPECT_EQ(gOobUnits[3].winterIcon, 1);
  EXPECT_EQ(desktop_.calls().back().text, "Do you really want to set all Icons to Summer?");
  EXPECT_EQ(desktop_.calls().back().caption, "Icon Initialise");
  desktop_.AnswerMessage(toolkit::kButtonYes);
  w->Action("ResetAllIcons1")->trigger();
  EXPECT_EQ(gOobUnits[3].winterIcon, 30);
  EXPECT_EQ(gOobUnits[3].desertIcon, 30);

  Set(*w, "UnitClassEdit", "12");
  Set(*w, "UnitIconEdit", "48");
  w->Action("DumpIconBitmapsF51")->trigger();
  EXPECT_EQ(w->StatusText(), "Icon bitmaps written to " + QString::fromStdString(gOobsDir));
  EXPECT_TRUE(fs::exists(fs::path(gOobsDir) / "TurretImage.bmp"));
}

// The dump is a save the user asks for: a link to his own file has that
// file written, but a link to nothing makes no file where it points, and a
// pipe is neither waited on nor written; the status names what was not
// written and why.
TEST_F(UnitPage, DumpWritesThroughALinkOnlyToAFileThatExists) {
  auto w = Opened();
  Set(*w, "UnitClassEdit", "12");
  Set(*w, "UnitIconEdit", "48");
  const fs::path folder = gOobsDir;
  const fs::path outside = Game() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "own.bmp") << "the user's file";
  fs::remove(folder / "hullimage.bmp");
  fs::remove(folder / "TurretImage.bmp");
  fs::create_symlink(outside / "own.bmp", folder / "hullimage.bmp");
  fs::create_symlink(outside / "nothing.bmp", folder / "TurretImage.bmp");
  w->Action("DumpIconBitmapsF51")->trigger();
  EXPECT_EQ(testenv::FileContents(outside / "own.bmp").substr(0, 2), "BM");
  EXPECT_TRUE(fs::is_symlink(folder / "hullimage.bmp"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "nothing.bmp")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "TurretImage.bmp")));
  const QString status = w->StatusText();
  EXPECT_TRUE(status.startsWith("Icon bitmaps NOT all written")) << status.toStdString();
  EXPECT_TRUE(status.contains("TurretImage.bmp")) << status.toStdString();
  EXPECT_TRUE(status.contains(kLinkToNothing)) << status.toStdString();
  EXPECT_FALSE(status.contains("hullimage.bmp")) << status.toStdString();

  fs::remove(folder / "TurretImage.bmp");
  ASSERT_EQ(::mkfifo((folder / "TurretImage.bmp").c_str(), 0644), 0);
  EXPECT_EQ(stopped::WithinLimit([&] {
              w->Action("DumpIconBitmapsF51")->trigger();
              return std::string();
            }),
            "");
  EXPECT_TRUE(fs::is_fifo(folder / "TurretImage.bmp"));
  EXPECT_TRUE(w->StatusText().contains("TurretImage.bmp")) << w->StatusText().toStdString();
  fs::remove(folder / "TurretImage.bmp");
  fs::remove(folder / "hullimage.bmp");
}

}  // namespace
}  // namespace rwtest
