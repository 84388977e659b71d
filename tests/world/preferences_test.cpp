/*
 * Checks how ReadPreferences and WritePreferences move the gPref array to and from the PREFERENCES
 * section of "Game Preferences.ini" under the game folder's "game data" directory. Each test
 * writes the file through the fixture, calls the reader or writer, and checks gPref or reads the
 * file back with IniGetString and IniGetInt. The table kPrefKeys decides which indexes have keys,
 * their defaults and whether each is a rule of play or a personal setting. A turn-file password in
 * gEmail, or the personal PrefScope, limits reading and writing to the personal keys.
 */
#include "world/preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "world/scenario.h"
#include "app/shell.h"
#include "formats/ini_profile.h"
#include "tests/support/test_env.h"
#include "runtime/preferences_file.h"

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file path is built from gGameFolder, so it points at the temporary directory, and the
    // "game data" folder must exist before a file can be written there.
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir.path().c_str());
    std::filesystem::create_directories(dir.path() / "game data");
    // With gEmail zeroed no turn-file password is set, so the rule keys are read unless a test
    // sets one.
    std::memset(&gEmail, 0, sizeof gEmail);
    // 555 is no key's default in these tests, so any entry still holding it was left alone by the
    // reader.
    for (int16_t& p : gPref) p = 555;
    // The value cases expect a points ceiling of 65000; TearDown sets it back so a test that
    // lowers it cannot affect the next one.
    gPrefPointsCeiling = 65000;
  }
  void TearDown() override {
    gGameFolder[0] = 0;
    std::memset(&gEmail, 0, sizeof gEmail);
    gPrefPointsCeiling = 65000;
  }
  void WriteFile(const std::string& body) {
    // Each call replaces the whole file, so only the keys in the body exist and the rest fall back
    // to their defaults.
    dir.Write("game data/Game Preferences.ini", "[PREFERENCES]\n" + body);
  }
  std::string ReadFile() {
    return testenv::FileContents(dir.path() / "game data" / "Game Preferences.ini");
  }
  testenv::TempDir dir;
};

TEST_F(PreferencesTest, MissingFileGivesTheDefaults) {
  ReadPreferences();
  // Every keyed entry is overwritten with its table default when the file is absent, not left at
  // 555.
  for (const PrefKey& k : kPrefKeys) EXPECT_EQ(gPref[k.index], k.defaultValue) << k.key;
  EXPECT_EQ(gPref[PREF_POINT0], 10000);
  EXPECT_EQ(gPref[PREF_AIR0], -1);
  EXPECT_EQ(gPref[PREF_TROOP_QUAL1], 70);
  // Indexes without a key keep what the game set.
  for (int i : {36, 37, 42, 79, 82, 99}) EXPECT_EQ(gPref[i], 555) << i;
}

// Each case is read on its own: the raw value is cut to its low 16 bits and then clamped to the
// key's range. For example 65636 cuts to 100 and 70000 cuts to 4464; PREF_DELAY is held to 0..4,
// PREF_MAP_WIDTH to 20..160 and PREF_AIR1 to -1..50. The switch case 65537 still gives 0 although
// its low 16 bits are 1.
TEST_F(PreferencesTest, ValuesAreCutTo16BitsAndClamped) {
  struct Case {
    const char* key;
    const char* value;
    int index;
    int16_t expected;
  } cases[] = {
      {"PREF_MUSIC", "2", PREF_MUSIC, 0},
      {"PREF_SOUND", "1", PREF_SOUND, 1},
      {"PREF_ID_TAG", "65537", PREF_ID_TAG, 0},  // switches take exactly 1 only
      {"PREF_HIDDEN_FIRE", "-1", PREF_HIDDEN_FIRE, 0},
      {"PREF_DELAY", "9", PREF_DELAY, 4},
      {"PREF_DELAY", "-2", PREF_DELAY, 0},
      {"PREF_MAP_WIDTH", "300", PREF_MAP_WIDTH, 160},
      {"PREF_MAP_WIDTH", "5", PREF_MAP_WIDTH, 20},
      {"PREF_MAP_HEIGHT", "250", PREF_MAP_HEIGHT, 200},
      {"PREF_SOUND_VOL", "-3", PREF_SOUND_VOL, 0},
      {"PREF_ANIM_LEVEL", "7", PREF_ANIM_LEVEL, 7},
      {"PREF_HIT1", "0", PREF_HIT1, 1},
      {"PREF_ARTY_EFFECT", "-40", PREF_ARTY_EFFECT, 1},
      {"PREF_SPOT0", "65636", PREF_SPOT0, 100},  // low 16 bits first
      {"PREF_AIR1", "51", PREF_AIR1, 50},
      {"PREF_AIR1", "-9", PREF_AIR1, -1},
      {"PREF_POINT0", "65535", PREF_POINT0, static_cast<int16_t>(65000)},
      {"PREF_POINT1", "70000", PREF_POINT1, 4464},
      {"PREF_POINT1", "40000", PREF_POINT1, static_cast<int16_t>(40000)},
  };
  for (const Case& c : cases) {
    // Each case writes a file holding only its one key, so keys set by earlier cases cannot carry
    // over.
    WriteFile(std::string(c.key) + "=" + c.value + "\n");
    ReadPreferences();
    EXPECT_EQ(gPref[c.index], c.expected) << c.key << "=" << c.value;
  }
}

// The ceiling comes from gPrefPointsCeiling rather than a fixed limit, so lowering it to 50000
// caps 60000 and leaves 49999 alone.
TEST_F(PreferencesTest, ToolBuildsCapThePointsAt50000) {
  gPrefPointsCeiling = 50000;
  WriteFile("PREF_POINT0=60000\nPREF_POINT1=49999\n");
  ReadPreferences();
  // Point values above 32767 are kept in a signed 16-bit slot, so they are compared as unsigned.
  EXPECT_EQ(static_cast<uint16_t>(gPref[PREF_POINT0]), 50000);
  EXPECT_EQ(static_cast<uint16_t>(gPref[PREF_POINT1]), 49999);
}

// The write order is checked against the table: PREF_HIDDEN_FIRE first, then the keys with index
// 34 or less in table order, then the points, air, PREF_AITKHVY and PREF_MAP_HEIGHT keys.
TEST_F(PreferencesTest, WrittenBackInOrderWithPointsUnsigned) {
  ReadPreferences();
  gPref[PREF_POINT0] = static_cast<int16_t>(65000);
  gPref[PREF_AIR0] = -1;
  gPref[PREF_DELAY] = 3;
  WritePreferences();

  std::vector<std::string> keys;
  std::istringstream lines(ReadFile());
  std::string line;
  while (std::getline(lines, line)) {
    // The carriage return is dropped so the key names match whether lines end in LF or CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
  }
  std::vector<std::string> expected = {"PREF_HIDDEN_FIRE"};
  for (const PrefKey& k : kPrefKeys)
    if (k.index <= 34) expected.push_back(k.key);
  for (const char* k : {"PREF_POINT0", "PREF_POINT1", "PREF_AIR0", "PREF_AIR1", "PREF_AITKHVY", "PREF_MAP_HEIGHT"})
    expected.push_back(k);
  EXPECT_EQ(keys, expected);

  const std::string path = (dir.path() / "game data" / "Game Preferences.ini").string();
  // 65000 is stored as a negative int16_t but must be written as unsigned text, while PREF_AIR0
  // keeps its sign as "-1".
  EXPECT_EQ(IniGetString("PREFERENCES", "PREF_POINT0", "", path.c_str()), "65000");
  EXPECT_EQ(IniGetString("PREFERENCES", "PREF_AIR0", "", path.c_str()), "-1");

  // Reading what was written gives the same values.
  int16_t before[kPrefCount];
  std::memcpy(before, gPref, sizeof before);
  // Only the keyed entries are zeroed, so the comparison also shows the reader leaves the unkeyed
  // ones at 555.
  for (const PrefKey& k : kPrefKeys) gPref[k.index] = 0;
  ReadPreferences();
  EXPECT_EQ(0, std::memcmp(before, gPref, sizeof before));
}

TEST_F(PreferencesTest, WritingKeepsTheRestOfTheFile) {
  WriteFile("PREF_MUSIC=0\n[OTHER]\nKEY=value\n");
  ReadPreferences();
  WritePreferences();
  const std::string path = (dir.path() / "game data" / "Game Preferences.ini").string();
  // The writer must update keys in place and keep sections it does not own.
  EXPECT_EQ(IniGetString("OTHER", "KEY", "", path.c_str()), "value");
  // The fallback 9 tells a missing key apart from the 0 that was written.
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_MUSIC", 9, path.c_str()), 0);
}

// While a turn-file password is set the game's rules of play stay the
// game's, whatever scope is asked; the player's own settings still come from
// his file.
TEST_F(PreferencesTest, TurnFilePasswordKeepsTheRulesOfTheGame) {
  // PREF_HIT0 and PREF_BREAK are rule keys and PREF_MUSIC and PREF_DELAY personal ones, going by
  // what the checks below expect.
  WriteFile("PREF_MUSIC=0\nPREF_DELAY=2\nPREF_HIT0=100\nPREF_BREAK=0\n");
  for (const PrefScope scope : {PrefScope::kAll, PrefScope::kPersonal}) {
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(std::to_string(static_cast<int>(scope)) + " side " + std::to_string(side));
      // Each pass clears both passwords and sets exactly one side's, so either side's password
      // alone must be enough.
      std::memset(&gEmail, 0, sizeof gEmail);
      std::strcpy(gEmail.password[side], "secret");
      gPref[PREF_MUSIC] = 1;
      gPref[PREF_DELAY] = 4;
      gPref[PREF_HIT0] = 250;
      gPref[PREF_BREAK] = 1;
      // The memory values differ from the file's, so a kept rule value shows the file was not
      // applied.
      ReadPreferences(scope);
      EXPECT_EQ(gPref[PREF_HIT0], 250);
      EXPECT_EQ(gPref[PREF_BREAK], 1);
      EXPECT_EQ(gPref[PREF_MUSIC], 0);
      EXPECT_EQ(gPref[PREF_DELAY], 2);
    }
  }
  // Without one the whole file is read.
  std::memset(&gEmail, 0, sizeof gEmail);
  ReadPreferences();
  EXPECT_EQ(gPref[PREF_HIT0], 100);
  EXPECT_EQ(gPref[PREF_BREAK], 0);
}

// The player's file keeps its rules of play while a turn-file game is on
// (that game's rules travel in its files, and his later games keep his),
// but takes his own settings changed during it.
TEST_F(PreferencesTest, TurnFilePasswordWritesOnlyThePlayersOwnSettings) {
  // The file is written afresh on every pass, so each write starts from HIT0=100 and SOUND_VOL=1.
  for (const PrefScope scope : {PrefScope::kAll, PrefScope::kPersonal}) {
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(std::to_string(static_cast<int>(scope)) + " side " + std::to_string(side));
      WriteFile("PREF_HIT0=100\nPREF_SOUND_VOL=1\n");
      std::memset(&gEmail, 0, sizeof gEmail);
      std::strcpy(gEmail.password[side], "secret");
      gPref[PREF_HIT0] = 250;
      gPref[PREF_SOUND_VOL] = 4;
      WritePreferences(scope);
      const std::string path = (dir.path() / "game data" / "Game Preferences.ini").string();
      EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_SOUND_VOL", 9, path.c_str()), 4);
      // The rule value in memory (250) is not written; the file's 100 stays.
      EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_HIT0", 9, path.c_str()), 100);
      for (const PrefKey& k : kPrefKeys) {
        if (k.kind != kPrefRule || k.index == PREF_HIT0) continue;
        // No rule key that was missing from the file may be added by the write.
        EXPECT_EQ(ReadFile().find(std::string(k.key) + "="), std::string::npos) << k.key;
      }
    }
  }
  std::memset(&gEmail, 0, sizeof gEmail);
}

// The personal scope reads and writes the player's own settings and leaves
// the rules of play alone, in memory and in the file.
TEST_F(PreferencesTest, ThePersonalScopeTouchesOnlyThePlayersOwnSettings) {
  // Only three keys are in the file, so every other personal key must come back at its default.
  WriteFile("PREF_HIT0=120\nPREF_SOUND_VOL=1\nPREF_BREAK=0\n");
  gPref[PREF_HIT0] = 250;
  gPref[PREF_BREAK] = 1;
  ReadPreferences(PrefScope::kPersonal);
  for (const PrefKey& k : kPrefKeys) {
    if (k.kind == kPrefRule) {
      // Rule entries keep what was in memory: 250 and 1 set above, 555 from SetUp for the rest.
      const int16_t kept = k.index == PREF_HIT0 ? 250 : k.index == PREF_BREAK ? 1 : 555;
      EXPECT_EQ(gPref[k.index], kept) << k.key;
    } else if (k.index != PREF_SOUND_VOL) {
      EXPECT_EQ(gPref[k.index], k.defaultValue) << k.key;
    }
  }
  EXPECT_EQ(gPref[PREF_SOUND_VOL], 1);

  gPref[PREF_SOUND_VOL] = 3;
  // The file is written in the personal scope: personal keys are all written and rule keys already
  // in the file keep their file values.
  WritePreferences(PrefScope::kPersonal);
  const std::string path = (dir.path() / "game data" / "Game Preferences.ini").string();
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_SOUND_VOL", 9, path.c_str()), 3);
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_HIT0", 9, path.c_str()), 120);
  EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_BREAK", 9, path.c_str()), 0);
  // After the write a key is in the file exactly when it is personal or was already a rule key of
  // the file.
  for (const PrefKey& k : kPrefKeys)
    EXPECT_EQ(ReadFile().find(std::string(k.key) + "=") != std::string::npos,
              k.kind == kPrefPersonal || k.index == PREF_HIT0 || k.index == PREF_BREAK)
        << k.key;
}

TEST(PreferenceKeysTest, TableCoversEveryKeyOnce) {
  // Index 36 has no key, so the lookup gives nullptr rather than a record.
  EXPECT_EQ(FindPrefKey(36), nullptr);
  EXPECT_EQ(FindPrefKey(80)->defaultValue, 10000);
  EXPECT_STREQ(FindPrefKey(PREF_MOVE_SHOOT)->caption, "MOVE & SHOOT");
  EXPECT_EQ(FindPrefKey(PREF_FAST_ART)->kind, kPrefPersonal);
  EXPECT_EQ(FindPrefKey(PREF_HIDDEN_FIRE)->kind, kPrefRule);
  // Each pair of entries is compared, so two keys sharing an index would fail.
  for (int i = 0; i < kPrefKeyCount; ++i)
    for (int j = i + 1; j < kPrefKeyCount; ++j) EXPECT_NE(kPrefKeys[i].index, kPrefKeys[j].index);
}

}  // namespace
