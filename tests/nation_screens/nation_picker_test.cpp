// The ally and captured nation screen and the nation picker: which flags
// are offered at the battle date, what CONTINUE and EXIT leave in the
// scenario header, and the allied or captured mode.
#include "flow/ally_screen.h"
#include "flow/nation_flags.h"
#include "flow/nation_picker.h"
#include "tests/nation_screens/nation_screens_fixture.h"
#include "tests/support/icon_buttons.h"
#include "world/unit_creation.h"

namespace nationtest {
namespace {

enum : int16_t { kExit = 198, kContinue = 199, kMode = 200 };

int16_t FlagId(int nation) { return static_cast<int16_t>(NationFlagId(nation)); }

class NationPickTest : public NationScreensTest {
 protected:
  // The ally screen or the picker for side 0, left by CONTINUE after the
  // steps queued before.
  void RunForSideZero(bool ally) {
    ThenLeave(kContinue);
    if (ally)
      AllyScreen(0);
    else
      PickNationScreen(0);
    ExpectRanToItsEnd();
  }
};

TEST_F(NationPickTest, ContinueKeepsTheLastFlagAndExitPutsBackTheNationAtEntry) {
  struct Case {
    const char* what;
    bool ally;
    int side;
    int16_t leave;
    int expected;
  };
  // Netherlands (28) then Finland (65) are clicked in each case.
  const Case cases[] = {
      {"ally screen, side 0, CONTINUE", true, 0, kContinue, 65},
      {"ally screen, side 1, CONTINUE", true, 1, kContinue, 65},
      {"ally screen, side 0, EXIT", true, 0, kExit, kGermany},
      {"ally screen, side 1, EXIT", true, 1, kExit, kRussia},
      {"picker, side 0, CONTINUE", false, 0, kContinue, 65},
      {"picker, side 1, CONTINUE", false, 1, kContinue, 65},
      {"picker, side 0, EXIT", false, 0, kExit, kGermany},
      {"picker, side 1, EXIT", false, 1, kExit, kRussia},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHarness();
    gScenario.nation[0] = kGermany;
    gScenario.nation[1] = kRussia;
    Pause();
    ThenChoose(FlagId(28));
    ThenChoose(FlagId(65));
    harness.ThenCall([&] { EXPECT_EQ(gScenario.nation[c.side], 65) << "the header follows the flags"; });
    ThenLeave(c.leave);
    const int returned = c.ally ? AllyScreen(static_cast<int16_t>(c.side)) : PickNationScreen(static_cast<int16_t>(c.side));
    ExpectRanToItsEnd();
    EXPECT_EQ(returned, c.expected);
    EXPECT_EQ(gScenario.nation[c.side], c.expected);
    EXPECT_EQ(gScenario.nation[1 - c.side], c.side == 0 ? kRussia : kGermany) << "the other side is untouched";
    EXPECT_EQ(gActiveMenus, nullptr);
  }
}

TEST_F(NationPickTest, WestGermanyIsNation44AndNationZeroIsNeverOffered) {
  for (bool ally : {true, false}) {
    SCOPED_TRACE(ally ? "ally screen" : "picker");
    ResetHarness();
    gScenario.nation[0] = kGermany;
    Pause().ThenCall([] {
      // The test's folder holds no order of battle for it, and the help
      // says so after the name.
      EXPECT_EQ(HelpOf(2), "West Germany - no order of battle file (obat044.obf)");
      // The ids of the grid run 2..93: none belongs to nation 0.
      int flags = 0;
      for (int id = 2; id <= 93; ++id) flags += HelpOf(id).empty() ? 0 : 1;
      // In 1985 neither Slovakia, Bosnia, Ukraine, Croatia, Chechnya nor
      // the two Vietnamese sides of the war nor Rhodesia exist.
      EXPECT_EQ(flags, 84);
    });
    ThenChoose(2);
    ThenLeave(kContinue);
    const int returned = ally ? AllyScreen(0) : PickNationScreen(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(returned, 44);
  }
}

TEST_F(NationPickTest, FlagsAreOfferedOnlyWithinTheNationsDates) {
  struct Case {
    int month, year;
    int nation;
    bool offered;
  };
  const Case cases[] = {
      {6, 70, 51, false},  // Slovakia from 1993
      {6, 70, 75, false},  // Zimbabwe from May 1980
      {4, 80, 86, true},   // Rhodesia until April 1980
      {4, 80, 75, false},
      {5, 80, 86, false},
      {5, 80, 75, true},
      {6, 90, 36, true},   // East Germany until September 1990
      {10, 90, 36, false},
      {9, 90, 36, true},
      {12, 46, 72, true},  // Viet Cong from December 1946
      {11, 46, 72, false},
  };
  for (bool ally : {true, false}) {
    ResetHarness();
    gScenario.nation[0] = 12;
    Pause();
    for (const Case& c : cases) {
      harness.ThenCall([c] {
        gScenario.month = static_cast<uint8_t>(c.month);
        gScenario.year = static_cast<uint8_t>(c.year);
        gChosenId = FlagId(12);  // redraws at the new date
      });
      Pause().ThenCall([c, ally] {
        EXPECT_EQ(!HelpOf(FlagId(c.nation)).empty(), c.offered)
            << (ally ? "ally screen" : "picker") << ": nation " << c.nation << " in " << c.month << "/" << c.year;
      });
    }
    RunForSideZero(ally);
  }
}

// Every flag shows its nation's picture; the flags of the grid stand apart
// and inside the screen's frame, at every date with flags of their own.
TEST_F(NationPickTest, FlagsShowTheirPicturesApartAndInsideTheFrame) {
  for (bool ally : {true, false}) {
    for (int year : {50, 85, 115}) {
      SCOPED_TRACE(std::string(ally ? "ally screen " : "picker ") + std::to_string(year));
      ResetHarness();
      gScenario.nation[0] = 12;
      gScenario.month = 6;
      gScenario.year = static_cast<uint8_t>(year);
      int flags = 0;
      std::vector<std::string> blank;
      std::string overlaps, outside;
      Pause().ThenCall([&] {
        blank = screentest::BlankIconButtons();
        std::vector<const Button*> shown;
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (const Button* b = m->first; b; b = b->next)
            if (b->id >= 2 && b->id <= 93 && b->shape) shown.push_back(b);
        flags = static_cast<int>(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
          const Button* a = shown[i];
          // The frame of the picture behind the grid: 20 pixels of the 640
          // by 480 layout on every side.
          if (a->x0 < 20 || a->y0 < 20 || a->x1 > 620 || a->y1 > 460) outside += " " + std::to_string(a->id);
          for (size_t k = i + 1; k < shown.size(); ++k) {
            const Button* b = shown[k];
            if (a->x0 < b->x1 && b->x0 < a->x1 && a->y0 < b->y1 && b->y0 < a->y1)
              overlaps += " " + std::to_string(a->id) + "/" + std::to_string(b->id);
          }
        }
      });
      RunForSideZero(ally);
      EXPECT_GT(flags, 60);
      EXPECT_TRUE(blank.empty()) << ::testing::PrintToString(blank);
      EXPECT_EQ(overlaps, "");
      EXPECT_EQ(outside, "");
    }
  }
}

TEST_F(NationPickTest, PickerOffersNoFlagOutsideTheCalendar) {
  gScenario.year = 45;
  gScenario.nation[1] = kRussia;
  Pause().ThenCall([] {
    for (int id = 2; id <= 93; ++id) {
      EXPECT_FALSE(Shown(static_cast<int16_t>(id))) << id;
    }
    EXPECT_TRUE(Shown(1000)) << "the side's own flag stays";
  });
  ThenLeave(kContinue);
  EXPECT_EQ(PickNationScreen(1), kRussia);
  ExpectRanToItsEnd();
}

TEST_F(NationPickTest, PickerTextsNameTheNationOnScreen) {
  gScenario.nation[0] = 12;
  Pause().ThenCall([] {
    EXPECT_EQ(HelpOf(kContinue), "Pick nationality U.S. Army");
    EXPECT_EQ(HelpOf(kExit), "Cancel this selection");
    EXPECT_EQ(HelpOf(1000), "Player 1 nationality is U.S. Army");
    EXPECT_EQ(HelpOf(FlagId(65)), "Finland - no order of battle file (obat065.obf)")
        << "the picker names flags by the nation names";
  });
  ThenLeave(kContinue);
  PickNationScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(harness.PrintedContains("PLAYER NATIONALITY"));
}

TEST_F(NationPickTest, CapturedModeIsToggledAndTheUnitsTakeTheHomeNationsTables) {
  gScenario.nation[0] = kGermany;
  gHomeNation[0] = kGermany;
  Pause().ThenCall([] {
    EXPECT_EQ(HelpOf(kMode), "Use Japan units as captured items");
    EXPECT_EQ(HelpOf(kContinue), "Pick Japan as an ally and return to purchase menu");
  });
  ThenChoose(FlagId(kRussia));
  ThenChoose(kMode);
  harness.ThenCall([] {
    EXPECT_EQ(gCapturedMode, 1);
    EXPECT_EQ(HelpOf(kMode), "Set Russia units to allied status");
    EXPECT_EQ(HelpOf(kContinue), "Pick Russia as captured units and return to purchase menu");
    EXPECT_EQ(HelpOf(1000), "Player 1 nationality is Russia");
  });
  ThenLeave(kContinue);
  EXPECT_EQ(AllyScreen(0), kRussia);
  ExpectRanToItsEnd();
  EXPECT_TRUE(harness.PrintedContains("CAPTURED"));
  EXPECT_EQ(gCapturedMode, 1);
  EXPECT_EQ(QualityNation(0), kGermany) << "captured units are manned by the home nation";

  // Back to allied: the picked nation's own troops.
  ResetHarness();
  Pause();
  ThenChoose(kMode);
  ThenLeave(kContinue);
  AllyScreen(0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gCapturedMode, 0);
  EXPECT_TRUE(harness.PrintedContains("ALLIED"));
  EXPECT_EQ(QualityNation(0), kRussia);
}

// The purchase belongs to a battle whose map already stands: the
// preferences opened from the ally screen leave the map's size alone, and a
// two-player battle keeps its rules of play.
TEST_F(NationPickTest, PreferencesFromTheAllyScreenKeepTheMapAndTheTwoPlayerLock) {
  enum : int16_t { kPreferences = 197, kBreakdowns = 10, kSoundFx = 3, kLeavePreferences = 9999 };
  struct Case {
    const char* what;
    uint16_t gameMode;
    int breakdowns;  // after the toggle
  };
  const Case cases[] = {
      {"against the computer", 0, 1},
      {"two players", 2, 0},
  };
  const uint16_t keptMode = gGameMode;
  const int32_t keptMap[2] = {gMaxX, gMaxY};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHarness();
    folder_.Write("game data/Game Preferences.ini",
                  "[PREFERENCES]\nPREF_MAP_WIDTH=100\nPREF_MAP_HEIGHT=80\nPREF_BREAK=0\nPREF_SOUND=1\n");
    gGameMode = c.gameMode;
    gMaxX = 30;
    gMaxY = 40;
    gPref[PREF_BREAK] = 0;
    Pause();
    ThenChoose(kPreferences);
    ThenChoose(kBreakdowns);
    ThenChoose(kSoundFx);
    ThenChoose(kLeavePreferences);
    ThenLeave(kContinue);
    AllyScreen(1);
    ExpectRanToItsEnd();
    EXPECT_EQ(gMaxX, 30);
    EXPECT_EQ(gMaxY, 40);
    EXPECT_EQ(gPref[PREF_BREAK], c.breakdowns);
    EXPECT_EQ(gPref[PREF_SOUND], 0) << "the player's own settings stay open";
  }
  gGameMode = keptMode;
  gMaxX = keptMap[0];
  gMaxY = keptMap[1];
}

TEST_F(NationPickTest, ScreensAsPictures) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
    UseScreen(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (bool ally : {true, false}) {
      ResetHarness();
      gScenario.nation[0] = 12;
      const std::string name = (ally ? "ally_screen_" : "nation_picker_") + size + ".png";
      std::filesystem::path saved;
      Pause().ThenCall([&] { saved = harness.SaveFrame(name); });
      RunForSideZero(ally);
      EXPECT_FALSE(saved.empty()) << name;
    }
  }
}

}  // namespace
}  // namespace nationtest
