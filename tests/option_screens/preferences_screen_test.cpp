#include "screens/preferences_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/computer_side.h"
#include "platform/sound_backend.h"
#include "runtime/preferences_file.h"
#include "runtime/settings.h"
#include "tests/option_screens/option_screens_fixture.h"
#include "tests/support/button_overlaps.h"
#include "ui/sound.h"
#include "ui/text.h"

namespace {

using optiontest::OptionScreenTest;

constexpr int kToggle = 1, kDecrease = 101, kIncrease = 201, kEntry = 999;
constexpr int kEnter = 13, kEscape = 27;

// A preference as the screen shows it: the battle points unsigned.
int ValueOf(int index) {
  const int16_t v = gPref[index];
  if (index == PREF_POINT0 || index == PREF_POINT1) return static_cast<uint16_t>(v);
  return v;
}

class PreferencesScreenTest : public OptionScreenTest {
 protected:
  // The value the file gives the preference when it is read again.
  static int ValueInFile(int index) {
    gPref[index] = 12345;
    ReadPreferences();
    return ValueOf(index);
  }
};

TEST_F(PreferencesScreenTest, ShowsTheFilesValuesAndWritesThemBackOnEscape) {
  WritePreferenceFile("PREF_SPOT0=150\nPREF_POINT0=0\nPREF_AIR1=7\nPREF_SOUND_VOL=3\n");
  gPref[PREF_SPOT0] = 1;  // what the screen opens on comes from the file
  Script().ThenMoveToButton(PREF_SPOT0 + kIncrease).ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();

  for (const char* text : {"GENERAL PREFERENCES", "PLAYER PREFERENCES", "REALISM PREFERENCES", "Germany",
                           "Russia", "BATTLE FX", "MOVE & SHOOT", "SEARCHING", "ARTY EFFECTIVENESS", "150%",
                           "100%", "XXX", "7", "SOUND VOLUME"})
    EXPECT_TRUE(PrintedExactly(text)) << text;
  EXPECT_FALSE(PrintedExactly("MAP WIDTH"));
  const struct {
    int id;
    const char* text;
  } helps[] = {
      {PREF_SPOT0 + kIncrease, "Germany, SEARCHING is 150, press to increase"},
      {PREF_SPOT1 + kDecrease, "Russia, SEARCHING is 100, press to decrease"},
      {36 + kIncrease, "BATTLE POINTS for Germany is at default"},
      {37 + kDecrease, "BATTLE POINTS for Russia is at default"},
      {PREF_AIR0 + kDecrease, "AIR SORTIES for Germany is at default"},
      {PREF_AIR1 + kIncrease, "Russia, AIR SORTIES is 7, press to increase"},
      {PREF_SOUND_VOL + kDecrease, "SOUND VOLUME is 3, press to decrease"},
      {PREF_ARTY_EFFECT + kIncrease, "ARTY EFFECTIVENESS is 100, press to increase"},
      {PREF_HIT1 + kEntry, "Enter a number"},
      {kEscapeId, "Return to last screen"},
  };
  for (const auto& h : helps) EXPECT_EQ(HelpTextOf(h.id), h.text) << h.id;

  // Every keyed preference is written back, unchanged ones too.
  const std::string file = PreferenceFileText();
  for (const PrefKey& k : kPrefKeys) EXPECT_NE(file.find(k.key), std::string::npos) << k.key;
  EXPECT_NE(file.find("PREF_SPOT0=150"), std::string::npos);
  EXPECT_NE(file.find("PREF_HIDDEN_FIRE=1"), std::string::npos);
  EXPECT_EQ(ValueOf(PREF_SPOT0), 150);
}

// A file that cannot take the change (a folder stands under its name, as a
// link to a pipe or a read-only file refuses it) is told in a box as the
// screen closes; the change holds for the run.
TEST_F(PreferencesScreenTest, AChangeTheFileCannotTakeIsTold) {
  const std::filesystem::path file = folder_.path() / "game data" / "Game Preferences.ini";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  const int before = gPref[PREF_SOUND_VOL];
  auto& script = Script().ThenClickButton(PREF_SOUND_VOL + kDecrease).ThenKey(kEscape);
  // The box answered once it is up (a key before it counts for nothing).
  bool answered = false;
  for (int i = 0; i < 40; ++i)
    script.ThenCall([this, &answered] {
      if (answered || !harness.PrintedContains("Press a key to continue")) return;
      harness.Key(kEscape);
      answered = true;
    });
  PreferencesScreen(1, 0);
  EXPECT_FALSE(harness.GaveUp());
  EXPECT_TRUE(answered);
  EXPECT_TRUE(PrintedExactly("The preferences were NOT saved"));
  EXPECT_NE(gPref[PREF_SOUND_VOL], before) << "the change holds for the run";
  std::filesystem::remove(file);
}

TEST_F(PreferencesScreenTest, BattlePointsOfZeroOnEitherSideLeaveTheGamesOwnFigure) {
  WritePreferenceFile("PREF_POINT0=5000\nPREF_POINT1=0\nPREF_AIR0=2\nPREF_AIR1=2\nPREF_COUNTRY_EXP=0\n");
  Script().ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(CountPrinted("XXX"), 1);
  EXPECT_EQ(HelpTextOf(37 + kIncrease), "BATTLE POINTS for Russia is at default");
  EXPECT_TRUE(PrintedExactly("5000"));
}

struct Press {
  int id;
  const char* typed;  // typed entries: the number, nullptr for Escape at the prompt
  int index;
  int expected;
};
// Rounds of presses on one opening of the screen, each round starting from
// its own file.
struct Round {
  const char* what;
  const char* file;
  std::vector<Press> presses;
};

TEST_F(PreferencesScreenTest, PlusMinusAndTogglesStepWithinEachKindsRange) {
  const Round rounds[] = {
      {"first",
       "PREF_POINT0=300\nPREF_POINT1=0\nPREF_SPOT0=30\nPREF_SPOT1=245\nPREF_COUNTRY_EXP=0\n"
       "PREF_TROOP_QUAL1=118\nPREF_ARTY_EFFECT=995\nPREF_AIR0=0\nPREF_AIR1=50\nPREF_SOUND=0\n",
       {
           {36 + kDecrease, nullptr, PREF_POINT0, 0},  // 50 is 99 or less
           {37 + kIncrease, nullptr, PREF_POINT1, 250},
           {PREF_SPOT0 + kDecrease, nullptr, PREF_SPOT0, 30},
           {PREF_SPOT1 + kIncrease, nullptr, PREF_SPOT1, 250},
           {PREF_HIT0 + kIncrease, nullptr, PREF_HIT0, 110},
           {PREF_TROOP_QUAL1 + kIncrease, nullptr, PREF_TROOP_QUAL1, 120},
           {PREF_TROOP_QUAL0 + kDecrease, nullptr, PREF_TROOP_QUAL0, 65},
           {PREF_ARTY_EFFECT + kIncrease, nullptr, PREF_ARTY_EFFECT, 1000},
           {PREF_AIR0 + kDecrease, nullptr, PREF_AIR0, -1},
           {PREF_AIR1 + kIncrease, nullptr, PREF_AIR1, 50},
           {PREF_SOUND_VOL + kIncrease, nullptr, PREF_SOUND_VOL, 3},
           {PREF_ANIM_LEVEL + kIncrease, nullptr, PREF_ANIM_LEVEL, 4},
           {PREF_DELAY + kDecrease, nullptr, PREF_DELAY, 0},
           {PREF_SOUND + kToggle, nullptr, PREF_SOUND, 1},
           {PREF_HIDDEN_FIRE + kToggle, nullptr, PREF_HIDDEN_FIRE, 0},
           {PREF_AITKHVY + kToggle, nullptr, PREF_AITKHVY, 1},
           {PREF_FAST_ART + kToggle, nullptr, PREF_FAST_ART, 1},
           {PREF_BREAK + kToggle, nullptr, PREF_BREAK, 1},
           {PREF_COUNTRY_EXP + kToggle, nullptr, PREF_COUNTRY_EXP, 1},
       }},
      // Values the file's rules let through beyond the screen's range are
      // brought into it by the first step, whichever way.
      {"second",
       "PREF_POINT0=600\nPREF_POINT1=40000\nPREF_ARTY_EFFECT=10\nPREF_SOUND_VOL=9\nPREF_SPOT0=900\n",
       {
           {36 + kDecrease, nullptr, PREF_POINT0, 350},
           {37 + kIncrease, nullptr, PREF_POINT1, 40250},
           {PREF_ARTY_EFFECT + kDecrease, nullptr, PREF_ARTY_EFFECT, 10},
           {PREF_SOUND_VOL + kDecrease, nullptr, PREF_SOUND_VOL, 4},
           {PREF_SPOT0 + kDecrease, nullptr, PREF_SPOT0, 250},
       }},
      {"third",
       "PREF_POINT0=200\nPREF_SPOT0=900\n",
       {
           {36 + kDecrease, nullptr, PREF_POINT0, 0},
           {PREF_SPOT0 + kIncrease, nullptr, PREF_SPOT0, 250},
           {PREF_AIR0 + kDecrease, nullptr, PREF_AIR0, -1},
           {PREF_AIR1 + kIncrease, nullptr, PREF_AIR1, 0},
       }},
      {"fourth",
       "PREF_POINT0=64900\nPREF_SPOT0=-5\n",
       {
           {36 + kIncrease, nullptr, PREF_POINT0, 65000},
           {PREF_SPOT0 + kIncrease, nullptr, PREF_SPOT0, 30},
       }},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    harness.Reset();
    WritePreferenceFile(r.file);
    screentest::ScreenHarness& script = Script();
    for (const Press& p : r.presses) script.ThenClickButton(p.id);
    script.ThenKey(kEscape);
    PreferencesScreen(1, 0);
    ExpectRanToItsEnd();
    for (const Press& p : r.presses) EXPECT_EQ(ValueOf(p.index), p.expected) << p.id;
    for (const Press& p : r.presses) EXPECT_EQ(ValueInFile(p.index), p.expected) << p.id;
  }
}

TEST_F(PreferencesScreenTest, TypedNumbersAreHeldWithinTheirRangeAndEscapeKeepsTheValue) {
  const Round rounds[] = {
      {"first",
       "",
       {
           {PREF_SPOT0 + kEntry, "20", PREF_SPOT0, 30},
           {PREF_SPOT1 + kEntry, "120", PREF_SPOT1, 120},
           {PREF_ROUT1 + kEntry, "77", PREF_ROUT1, 77},
           {PREF_INF_TOUGH0 + kEntry, "251", PREF_INF_TOUGH0, 250},
           {PREF_ARTY_EFFECT + kEntry, "5", PREF_ARTY_EFFECT, 10},
           {36 + kEntry, "50", PREF_POINT0, 0},  // below 100 is 0
           {37 + kEntry, "70000", PREF_POINT1, 65000},
           {PREF_AIR1 + kEntry, "99", PREF_AIR1, 50},
           {PREF_AIR0 + kEntry, "-3", PREF_AIR0, -1},
       }},
      {"second",
       "PREF_COUNTRY_EXP=0\nPREF_AIR0=9\n",
       {
           {PREF_SPOT0 + kEntry, "300", PREF_SPOT0, 250},
           {PREF_TROOP_QUAL1 + kEntry, "130", PREF_TROOP_QUAL1, 120},
           {PREF_ARTY_EFFECT + kEntry, "999", PREF_ARTY_EFFECT, 999},
           {36 + kEntry, "100", PREF_POINT0, 100},
           {37 + kEntry, "64999", PREF_POINT1, 64999},
           {PREF_AIR0 + kEntry, nullptr, PREF_AIR0, 9},
       }},
      {"third",
       "PREF_POINT0=5000\nPREF_SPOT0=70\nPREF_HIT1=80\nPREF_POINT1=3000\n",
       {
           {PREF_SPOT0 + kEntry, nullptr, PREF_SPOT0, 70},
           {36 + kEntry, nullptr, PREF_POINT0, 5000},
           // Beyond 16 bits the number is still held within the range.
           {PREF_HIT0 + kEntry, "65636", PREF_HIT0, 250},
           // Text that is no number keeps the value.
           {PREF_HIT1 + kEntry, "abc", PREF_HIT1, 80},
           {37 + kEntry, "70000", PREF_POINT1, 65000},
       }},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    harness.Reset();
    WritePreferenceFile(r.file);
    screentest::ScreenHarness& script = Script();
    for (const Press& p : r.presses) {
      // The prompt forgets keys typed before it shows: the move waits for it.
      script.ThenClickButton(p.id).ThenMoveToButton(p.id);
      if (p.typed)
        script.ThenType(p.typed).ThenKey(kEnter);
      else
        script.ThenKey(kEscape);
    }
    script.ThenKey(kEscape);
    PreferencesScreen(1, 0);
    ExpectRanToItsEnd();
    for (const Press& p : r.presses) EXPECT_EQ(ValueOf(p.index), p.expected) << p.id;
    for (const Press& p : r.presses) EXPECT_EQ(ValueInFile(p.index), p.expected) << p.id;
  }
}

TEST_F(PreferencesScreenTest, TrainingHidesTroopQualityAndDisablesItsButtons) {
  WritePreferenceFile(
      "PREF_COUNTRY_EXP=1\nPREF_TROOP_QUAL0=80\nPREF_TROOP_QUAL1=90\nPREF_POINT0=5000\nPREF_POINT1=5000\n"
      "PREF_AIR0=3\nPREF_AIR1=3\n");
  // Plus, minus and the typed entry do nothing; a key after the typed entry
  // reaches the screen, so no prompt took it.
  Script().ThenClickButton(PREF_TROOP_QUAL0 + kIncrease)
      .ThenClickButton(PREF_TROOP_QUAL1 + kDecrease)
      .ThenClickButton(PREF_TROOP_QUAL0 + kEntry)
      .ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(ValueOf(PREF_TROOP_QUAL0), 80);
  EXPECT_EQ(ValueOf(PREF_TROOP_QUAL1), 90);
  EXPECT_GE(CountPrinted("XXX"), 2);
  EXPECT_FALSE(PrintedExactly("80"));
  EXPECT_FALSE(PrintedExactly("90"));
  for (int id : {127, 227, 128, 228}) EXPECT_EQ(HelpTextOf(id), "Disabled, turn off TRAINING to enable") << id;

  // With training turned off the values show and take a typed number.
  harness.Reset();
  Script().ThenClickButton(PREF_COUNTRY_EXP + kToggle)
      .ThenClickButton(PREF_TROOP_QUAL0 + kEntry)
      .ThenMoveToButton(PREF_TROOP_QUAL0 + kEntry)
      .ThenType("95")
      .ThenKey(kEnter)
      .ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("95"));
  EXPECT_TRUE(PrintedExactly("90"));
  EXPECT_EQ(ValueInFile(PREF_TROOP_QUAL0), 95);
  EXPECT_EQ(HelpTextOf(127), "Germany, TROOP QUALITY is 95, press to decrease");
}

TEST_F(PreferencesScreenTest, ATwoPlayerBattleLocksTheRulesOfPlayAndTheirTypedEntries) {
  struct Case {
    const char* what;
    uint8_t unlocked;
    uint16_t gameMode;
    uint8_t editor;
    bool locked;
  };
  const Case cases[] = {
      {"two players, opened with the lock", 0, 2, 0, true},
      {"two players, opened without it", 1, 2, 0, false},
      {"two players in the scenario editor", 0, 2, 1, false},
      {"against the computer", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.Reset();
    WritePreferenceFile("");
    ReadPreferences();  // the battle began with the file's rules
    gGameMode = c.gameMode;
    gEditorMode = c.editor;
    Script().ThenClickButton(PREF_BREAK + kToggle)
        .ThenClickButton(PREF_SPOT0 + kDecrease)
        .ThenClickButton(PREF_HIDDEN_FIRE + kToggle)
        .ThenClickButton(36 + kIncrease)
        .ThenClickButton(PREF_MUSIC + kToggle)
        .ThenClickButton(PREF_SOUND_VOL + kIncrease)
        .ThenClickButton(PREF_SPOT1 + kEntry)
        .ThenMoveToButton(PREF_SPOT1 + kEntry)
        .ThenType("40")
        .ThenKey(kEnter)
        .ThenKey(kEscape);
    PreferencesScreen(c.unlocked, 0);
    ExpectRanToItsEnd();
    EXPECT_EQ(ValueOf(PREF_BREAK), c.locked ? 0 : 1);
    EXPECT_EQ(ValueOf(PREF_SPOT0), c.locked ? 100 : 90);
    EXPECT_EQ(ValueOf(PREF_HIDDEN_FIRE), c.locked ? 1 : 0);
    EXPECT_EQ(ValueOf(PREF_POINT0), c.locked ? 10000 : 10250);
    EXPECT_EQ(ValueOf(PREF_SPOT1), c.locked ? 100 : 40);
    // The general preferences stay open.
    EXPECT_EQ(ValueOf(PREF_MUSIC), 0);
    EXPECT_EQ(ValueOf(PREF_SOUND_VOL), 3);
    const std::string lock = "BREAKDOWNS can not be changed in two player games";
    EXPECT_EQ(HelpTextOf(PREF_BREAK + kToggle) == lock, c.locked);
    EXPECT_EQ(HelpTextOf(PREF_BREAK + 801) == lock, c.locked);
    EXPECT_EQ(HelpTextOf(PREF_SPOT0 + kIncrease) == "SEARCHING can not be changed in two player games",
              c.locked);
    EXPECT_EQ(HelpTextOf(PREF_SPOT0 + kEntry),
              c.locked ? "SEARCHING can not be changed in two player games" : "Enter a number");
    EXPECT_EQ(HelpTextOf(PREF_SOUND_VOL + kIncrease), "SOUND VOLUME is 3, press to increase");
  }
}

// Opening the screen in a battle neither brings the player's file into the
// battle's rules of play nor the battle's rules into his file: a hot-seat or
// turn-file battle keeps the rules it was started or loaded with. His own
// settings still come and go, in a turn-file game too.
TEST_F(PreferencesScreenTest, ABattleKeepsItsRulesAndThePlayersFileKeepsHis) {
  struct Case {
    const char* what;
    uint8_t unlocked;
    uint16_t gameMode;
    bool password;
    int hit0, breakdowns, volume;  // in the game afterwards
    bool fileWritten;              // else it stands as it was
    bool rulesWritten;
  };
  // The file: HITTING 100, BREAKDOWNS off, volume 1. The game: HITTING 250,
  // BREAKDOWNS on, volume 4. The volume is turned down once in each case.
  const Case cases[] = {
      {"hot-seat battle", 0, 2, false, 250, 1, 0, true, false},
      {"turn-file battle", 0, 2, true, 250, 1, 0, true, false},
      {"turn-file battle, its review map", 1, 2, true, 250, 1, 0, true, false},
      {"turn-file game against the computer", 0, 0, true, 250, 1, 0, true, false},
      {"battle against the computer", 0, 0, false, 100, 0, 0, true, true},
  };
  const std::string file = "[PREFERENCES]\nPREF_HIT0=100\nPREF_BREAK=0\nPREF_SOUND_VOL=1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.Reset();
    WriteText("game data/Game Preferences.ini", file);
    gGameMode = c.gameMode;
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    if (c.password) std::snprintf(gEmail.password[1], sizeof gEmail.password[1], "%s", "secret");
    gPref[PREF_HIT0] = 250;
    gPref[PREF_BREAK] = 1;
    gPref[PREF_SOUND_VOL] = 4;
    Script().ThenClickButton(PREF_SOUND_VOL + kDecrease).ThenKey(kEscape);
    PreferencesScreen(c.unlocked, 0);
    ExpectRanToItsEnd();
    EXPECT_EQ(gPref[PREF_HIT0], c.hit0);
    EXPECT_EQ(gPref[PREF_BREAK], c.breakdowns);
    EXPECT_EQ(gPref[PREF_SOUND_VOL], c.volume);
    const std::string after = PreferenceFileText();
    if (!c.fileWritten) {
      EXPECT_EQ(after, file);
      continue;
    }
    EXPECT_NE(after.find("PREF_SOUND_VOL=0"), std::string::npos);
    EXPECT_NE(after.find("PREF_HIT0=100"), std::string::npos) << "the file's own rules stay";
    EXPECT_NE(after.find("PREF_BREAK=0"), std::string::npos);
    EXPECT_EQ(after.find("PREF_HIT1=") != std::string::npos, c.rulesWritten);
  }
  std::memset(gEmail.password, 0, sizeof gEmail.password);
}

TEST_F(PreferencesScreenTest, TheMapSizeIsShownAndAppliedOnlyInSetUp) {
  WritePreferenceFile("PREF_MAP_WIDTH=100\nPREF_MAP_HEIGHT=80\n");
  gMaxX = 50;
  gMaxY = 60;
  Script().ThenClickButton(PREF_MAP_WIDTH + kIncrease)
      .ThenClickButton(PREF_MAP_HEIGHT + kDecrease)
      .ThenClickButton(PREF_MAP_HEIGHT + kDecrease)
      .ThenKey(kEscape);
  PreferencesScreen(1, 1);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("MAP WIDTH"));
  EXPECT_TRUE(PrintedExactly("MAP HEIGHT"));
  EXPECT_TRUE(PrintedExactly("110"));
  EXPECT_EQ(gMaxX, 110);
  EXPECT_EQ(gMaxY, 60);
  EXPECT_EQ(ValueInFile(PREF_MAP_HEIGHT), 60);

  // Outside set-up the size is neither shown nor applied.
  harness.Reset();
  gMaxX = 50;
  gMaxY = 60;
  Script().ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_FALSE(PrintedExactly("MAP WIDTH"));
  EXPECT_EQ(gMaxX, 50);
  EXPECT_EQ(gMaxY, 60);

  // A turn-file game keeps its own values rather than the file's; a size
  // beyond the map storage is held to it.
  harness.Reset();
  std::snprintf(gEmail.password[0], sizeof gEmail.password[0], "%s", "secret");
  gPref[PREF_MAP_WIDTH] = 500;
  gPref[PREF_MAP_HEIGHT] = 5;
  Script().ThenKey(kEscape);
  PreferencesScreen(1, 1);
  ExpectRanToItsEnd();
  EXPECT_EQ(gMaxX, 160);
  EXPECT_EQ(gMaxY, 20);
}

TEST_F(PreferencesScreenTest, BattleFxStartsAndStopsTheMusicAndTheVolumeFollowsTheLevel) {
  std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data" / "sounds",
                                            "game data/sounds");
  SoundBackendSelect(SoundBackendKind::kSilent);
  const uint8_t keptCom = gComStarted, keptMusicOn = gMusicOn;
  const int keptBase = gMusicBaseVolume;
  gComStarted = 1;
  gMusicOn = 1;
  gMusicBaseVolume = -600;
  InitSoundChannels();
  gMusicChannel = -1;

  WritePreferenceFile("PREF_MUSIC=0\nPREF_SOUND_VOL=4\n");
  Script().ThenClickButton(PREF_MUSIC + kToggle).ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  ASSERT_GE(gMusicChannel, 0);
  const int channel = gMusicChannel;
  EXPECT_EQ(SoundPlayerVolume(channel), -600);

  // Each drawing sets the playing music's volume from the level.
  harness.Reset();
  Script().ThenClickButton(PREF_SOUND_VOL + kDecrease).ThenClickButton(PREF_SOUND_VOL + kDecrease).ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gMusicChannel, channel);  // BATTLE FX unchanged: the music plays on
  EXPECT_EQ(SoundPlayerVolume(channel), -600 - 2 * 450);

  harness.Reset();
  Script().ThenClickButton(PREF_MUSIC + kToggle).ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gMusicChannel, -1);

  ReleaseSoundChannels();
  gMusicChannel = -1;
  gComStarted = keptCom;
  gMusicOn = keptMusicOn;
  gMusicBaseVolume = keptBase;
}

TEST_F(PreferencesScreenTest, TheBattleKeysOpenTheScreenWithTheTwoPlayerLock) {
  ASSERT_NE(gPreferencesScreen, nullptr);
  WritePreferenceFile("");
  gGameMode = 2;
  gMaxX = 50;
  Script().ThenClickButton(PREF_BREAK + kToggle).ThenClickButton(PREF_OBJ_FLAGS + kToggle).ThenKey(kEscape);
  gPreferencesScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(ValueOf(PREF_BREAK), 0);
  EXPECT_EQ(ValueOf(PREF_OBJ_FLAGS), 0);
  EXPECT_FALSE(PrintedExactly("MAP WIDTH"));
  EXPECT_EQ(gMaxX, 50);
}

TEST_F(PreferencesScreenTest, TheScreenIsSavedAsAPictureAtBothScreenSizes) {
  WritePreferenceFile("PREF_SOUND=0\nPREF_SPOT1=180\nPREF_POINT0=2500\n");
  Script().ThenMoveToButton(PREF_SPOT0 + kIncrease).ThenKey(kEscape);
  PreferencesScreen(1, 1);
  ExpectRanToItsEnd();
  EXPECT_FALSE(harness.SaveFrame("preferences_screen_640x480.png").empty());

  harness.ClearPrinted();
  UseLargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Script().ThenMoveToButton(PREF_HIT1 + kDecrease).ThenKey(kEscape);
  PreferencesScreen(1, 1);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("PLAYER PREFERENCES"));
  EXPECT_TRUE(PrintedExactly("180%"));
  EXPECT_FALSE(harness.SaveFrame("preferences_screen_1024x768.png").empty());
}

TEST(TextColourSchemes, EachSetsTheInkOfThePrintAndButtonStateTables) {
  const struct {
    const char* name;
    ButtonDrawHook hook;
    uint8_t inks[6];  // print, normal, hover, inert, pressed, hover and pressed
  } schemes[] = {
      {"1", TextColourScheme1, {11, 10, 14, 15, 13, 118}},
      {"2", TextColourScheme2, {13, 13, 14, 15, 11, 118}},
      {"unit list", UnitListTextColours, {243, 242, 241, 0, 118, 15}},
      {"4", TextColourScheme4, {11, 11, 14, 15, 13, 118}},
      {"5", TextColourScheme5, {99, 99, 40, 118, 241, 14}},
      {"6", TextColourScheme6, {40, 40, 99, 118, 241, 14}},
      {"7", TextColourScheme7, {118, 118, 240, 125, 241, 14}},
      {"8", TextColourScheme8, {240, 240, 241, 243, 118, 15}},
  };
  uint8_t kept[6][256];
  std::memcpy(kept, gTextColours, sizeof kept);
  for (const auto& s : schemes) {
    SCOPED_TRACE(s.name);
    std::memset(gTextColours, 7, sizeof gTextColours);
    s.hook(nullptr);
    for (int t = 0; t < 6; ++t) {
      EXPECT_EQ(gTextColours[t][kMessageInkGlyph], s.inks[t]) << t;
      // Only the ink changes.
      EXPECT_EQ(gTextColours[t][8], 7);
      EXPECT_EQ(gTextColours[t][10], 7);
    }
  }
  std::memcpy(gTextColours, kept, sizeof kept);
}

}  // namespace

namespace {

// What the harness's font prints: "W" 8 pixels, "i" and "." 2, others 6.
int HarnessTextWidth(const std::string& text) {
  int width = 0;
  for (const char c : text)
    width += c == 'W' ? screentest::ScreenHarness::kWideWidth
                      : (c == 'i' || c == '.') ? screentest::ScreenHarness::kNarrowWidth
                                               : screentest::ScreenHarness::kGlyphWidth;
  return width;
}

// The labels of the rows of both players' values are printed clear of the
// arrow and number buttons beside them, and the screen's other buttons,
// and at both screen sizes the same: "TANK TOUGHNESS" lost its "T" under
// player 1's arrows.
TEST_F(PreferencesScreenTest, RowLabelsStayClearOfTheButtons) {
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    harness.ClearPrinted();
    std::string covered;
    Script().ThenCall([&] {
      for (const auto& p : harness.Printed()) {
        if (p.pane != 5 || p.text.empty()) continue;
        const int x0 = p.x, x1 = p.x + HarnessTextWidth(p.text);
        const int y0 = p.y, y1 = p.y + screentest::ScreenHarness::kLineHeight - 1;
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (Button* b = m->first; b; b = b->next) {
            if (!b->shape || b->caption[0]) continue;  // the arrows and the number buttons
            if (x0 < b->x1 && b->x0 < x1 && y0 < b->y1 && b->y0 < y1 && covered.empty())
              covered = "'" + p.text + "' under " + screentest::ButtonName(*b);
          }
      }
    }).ThenKey(kEscape);
    PreferencesScreen(1, 1);
    ExpectRanToItsEnd();
    EXPECT_EQ(covered, "");
    EXPECT_TRUE(PrintedExactly("TOUGHNESS"));
  }
  screentest::UseScreenSize(640);
}

// The screen below finds its buttons' layout as it left it: the least
// width, the style, the font and the left margin.
TEST_F(PreferencesScreenTest, LeavingPutsBackTheButtonLayoutOfTheScreenBelow) {
  gMinButtonWidth = 33;
  gButtonStyle = ButtonStyle{1, 1, 0, 1, 2, 3, nullptr};
  // No font at all: told apart from every font the screen sets.
  gFont = nullptr;
  gTextLeft = 17;
  Script().ThenKey(kEscape);
  PreferencesScreen(1, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gMinButtonWidth, 33);
  EXPECT_EQ(gButtonStyle.on, 1);
  EXPECT_EQ(gButtonStyle.captionDy, 3);
  EXPECT_EQ(gFont, nullptr) << "the font the screen below prints and sizes its buttons in";
  EXPECT_EQ(gTextLeft, 17);
  gFont = gFont1;
  gMinButtonWidth = 0;
  gButtonStyle = ButtonStyle{};
  gTextLeft = 0;
}

}  // namespace
