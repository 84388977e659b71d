// Turn-file passwords: kept as salted hashes (in memory and in the turn
// file), proved in any letter case, three tries at the phase menus, and a
// turn file of the older kind with its password as typed still plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cstring>
#include <string>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "platform/sal.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/random.h"
#include "world/scenario.h"

namespace flowtest {
namespace {

std::string FieldText(const char field[10]) { return std::string(field, strnlen(field, 10)); }

TEST(PasswordTest, AStoredPasswordIsASaltedHashThatAcceptsAnyLetterCase) {
  char field[10];
  StorePasswordHash(field, "Secret9");
  EXPECT_TRUE(IsPasswordHashed(field));
  EXPECT_EQ(field[9], '\0') << "the field stays zero-terminated";
  EXPECT_EQ(FieldText(field).size(), 9u) << "and never empty, so the game stays a turn-file game";
  for (int i = 1; i < 9; ++i) EXPECT_NE(field[i], '\0');
  EXPECT_EQ(FieldText(field).find("ecret"), std::string::npos) << "no text of the password";
  EXPECT_TRUE(PasswordMatches(field, "Secret9"));
  EXPECT_TRUE(PasswordMatches(field, "SECRET9"));
  EXPECT_TRUE(PasswordMatches(field, "secret9"));
  EXPECT_FALSE(PasswordMatches(field, "Secret"));
  EXPECT_FALSE(PasswordMatches(field, ""));
  // A tenth character never reaches the field (the editor stops at nine).
  StorePasswordHash(field, "abcdefghiZ");
  EXPECT_TRUE(PasswordMatches(field, "abcdefghi"));

  char again[10];
  StorePasswordHash(again, "Secret9");
  EXPECT_NE(std::memcmp(again, field, 10), 0) << "each store has its own salt";

  char empty[10];
  StorePasswordHash(empty, "");
  EXPECT_EQ(empty[0], '\0') << "no password stays no password";
}

TEST(PasswordTest, APasswordAsTypedInAnOlderTurnFileStillWorksAndIsHashedInMemory) {
  std::memset(&gEmail, 0, sizeof gEmail);
  std::strcpy(gEmail.password[0], "Alpha");
  std::strcpy(gEmail.password[1], "bravo");
  EXPECT_TRUE(PasswordMatches(gEmail.password[0], "ALPHA"));
  HashClearTextPasswords();
  for (int side = 0; side < 2; ++side) EXPECT_TRUE(IsPasswordHashed(gEmail.password[side]));
  EXPECT_TRUE(PasswordMatches(gEmail.password[0], "alpha"));
  EXPECT_TRUE(PasswordMatches(gEmail.password[1], "BRAVO"));
  EXPECT_FALSE(PasswordMatches(gEmail.password[1], "alpha"));
  char masked[12];
  MaskedPassword(gEmail.password[0], masked, sizeof masked);
  EXPECT_EQ(std::string(masked), "*****");
  std::memset(&gEmail, 0, sizeof gEmail);
}

TEST(PasswordTest, TheTitleNamesEveryTurnFileCheckThatFails) {
  EXPECT_STREQ(TurnFileCheckMessage(2), "Security - Executable corrupt - Reinstall Game\n");
  EXPECT_STREQ(TurnFileCheckMessage(9), "Security - Wrong Savegame Slot!\n");
  EXPECT_STREQ(TurnFileCheckMessage(10), "Security - Has opponent reloaded?\n");
  EXPECT_STREQ(TurnFileCheckMessage(11), "Security - Cause unknown\n");
  EXPECT_STREQ(TurnFileCheckMessage(999), "Security - Cause unknown\n");
}

class TurnFileTest : public FlowTest {
 protected:
  // The phase menu's "Mission" row printed after the last password prompt.
  bool MenuDrawnSincePrompt() {
    const auto& printed = Screen().Printed();
    size_t prompt = printed.size();
    for (size_t i = 0; i < printed.size(); ++i)
      if (printed[i].text.find("enter your password") != std::string::npos) prompt = i;
    for (size_t i = prompt + 1; prompt < printed.size() && i < printed.size(); ++i)
      if (printed[i].text.find("Mission") != std::string::npos) return true;
    return false;
  }
};

TEST_F(TurnFileTest, TheTurnFileCarriesOnlyTheHashAndLoadsBackToTheSamePassword) {
  std::strcpy(gEmail.password[0], "");
  StorePasswordHash(gEmail.password[0], "Kilo7");
  StorePasswordHash(gEmail.password[1], "Lima8");
  char kept[2][10];
  std::memcpy(kept, gEmail.password, sizeof kept);
  CreateSecurityFile();  // the store the turn file's counters go to
  gPbemSlot = 3;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.turn = 4;
  SavePbemGame(0, true);
  char path[kSavePathSize];
  SavePath(path, SAVE_TURN_FILE, 3, 0);
  ASSERT_TRUE(std::filesystem::exists(path)) << path << ": " << gContainerError;

  std::memset(&gEmail, 0, sizeof gEmail);
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_TURN_FILE, list);
  ASSERT_TRUE(LoadContainer(SAVE_TURN_FILE, 3, 0, list)) << gContainerError;
  EXPECT_EQ(std::memcmp(gEmail.password, kept, sizeof kept), 0);
  EXPECT_TRUE(PasswordMatches(gEmail.password[0], "KILO7"));
  EXPECT_TRUE(PasswordMatches(gEmail.password[1], "lima8"));
  EXPECT_FALSE(PasswordMatches(gEmail.password[0], "lima8"));
}

// The control screen starts the random draws afresh from the clock: a
// loaded game does not replay the draws of the machine that saved it.
TEST_F(TurnFileTest, ThePlayerControlScreenSeedsTheDrawsFromTheClock) {
  RandomSeed(7);
  RandomBelow(93);  // the screen's two portrait rows
  RandomBelow(92);
  const int unseeded[3] = {RandomBelow(30000), RandomBelow(30000), RandomBelow(30000)};
  RandomSeed(7);
  Click(199);
  RunPlan();
  SetPlayerControlScreen(-1);
  const int drawn[3] = {RandomBelow(30000), RandomBelow(30000), RandomBelow(30000)};
  EXPECT_FALSE(std::equal(drawn, drawn + 3, unseeded));
}

// The clock they seed from is the system layer's, which the tests keep
// virtual: at a given reading every run draws the same, whatever the hour
// it runs at.
TEST_F(TurnFileTest, TheClockSeedsComeFromTheSystemLayersClock) {
  struct Place {
    const char* what;
    void (*run)(FlowTest&);
    void (*ownDraws)();  // what the place draws itself after seeding
  };
  const Place kPlaces[] = {
      {"the player control screen",
       [](FlowTest& t) {
         t.Click(199);
         t.RunPlan();
         SetPlayerControlScreen(-1);
       },
       [] {
         RandomBelow(93);  // its two portrait rows
         RandomBelow(92);
       }},
      {"the closing screen", [](FlowTest&) { ClosingDownScreen(); }, [] { RollDie(100); }},
  };
  for (const Place& place : kPlaces) {
    for (const uint32_t reading : {4000u, 987654u}) {
      SCOPED_TRACE(std::string(place.what) + " at " + std::to_string(reading));
      if (SalTickCount() < reading) SalAdvanceVirtualClock(reading - SalTickCount());
      RandomSeed(SalTickCount());
      place.ownDraws();
      const int expected[3] = {RandomBelow(30000), RandomBelow(30000), RandomBelow(30000)};
      RandomSeed(7);
      place.run(*this);
      const int drawn[3] = {RandomBelow(30000), RandomBelow(30000), RandomBelow(30000)};
      EXPECT_TRUE(std::equal(drawn, drawn + 3, expected));
    }
  }
}

TEST_F(TurnFileTest, ThreeWrongPasswordsAtTheOrdersMenuLeaveTheBattle) {
  gGameMode = 2;
  gScenario.turn = 1;
  StorePasswordHash(gEmail.password[0], "Mike");
  StorePasswordHash(gEmail.password[1], "Oscar");
  Screen().ThenType("mikey").ThenKey(13).ThenType("oscar").ThenKey(13).ThenType("").ThenKey(13);
  EXPECT_FALSE(OrdersMenu(0));
  EXPECT_TRUE(Screen().PrintedContains("player wrong password"));
}

// A password is never shown as typed: the prompt shows a star a character,
// and once it is proved the menu is drawn again over the prompt's box.
TEST_F(TurnFileTest, APasswordIsTypedUnderStarsAndItsBoxGoesOnceProved) {
  gGameMode = 2;
  gScenario.turn = 0;
  StorePasswordHash(gEmail.password[0], "Kilo");
  Screen().ClearPrinted();
  bool redrawn = false;
  Screen().ThenType("kilo").ThenKey(13);
  Until([&] {
    redrawn = Screen().ScriptDone() && MenuDrawnSincePrompt();
    return redrawn;
  });
  Click(6);
  RunPlan();
  DeployMenu(0);
  EXPECT_EQ(gScenario.turn, 0);
  EXPECT_TRUE(redrawn) << "the menu is drawn again after the prompt";
  EXPECT_TRUE(Screen().PrintedContains("****"));
  for (const auto& p : Screen().Printed()) {
    std::string lower = p.text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("kil"), std::string::npos) << p.text;
  }

  // Setting a password on the security screen shows stars as well.
  Screen().ClearPrinted();
  std::memset(&gEmail, 0, sizeof gEmail);
  Click(4).Type("Lima9").Click(2);
  RunPlan();
  PbemSecurityScreen(0);
  EXPECT_TRUE(PasswordMatches(gEmail.password[0], "lima9"));
  EXPECT_TRUE(Screen().PrintedContains("*****"));
  EXPECT_FALSE(Screen().PrintedContains("Lima"));
  EXPECT_FALSE(Screen().PrintedContains("Lim"));
}

TEST_F(TurnFileTest, TheDeployMenuTakesThePasswordInAnyCaseAndGivesUpAfterThreeWrongOnes) {
  gGameMode = 2;
  StorePasswordHash(gEmail.password[0], "Mike");
  StorePasswordHash(gEmail.password[1], "Oscar");
  // Right at the second try, then QUIT DEPLOY: the battle goes on.
  gScenario.turn = 0;
  Screen().ThenType("mike").ThenKey(13).ThenType("OSCAR").ThenKey(13);
  // The menu is drawn again once the password is proved; a click counts
  // from then on.
  Until([this] { return Screen().ScriptDone() && MenuDrawnSincePrompt(); });
  Click(6);
  RunPlan();
  DeployMenu(1);
  EXPECT_EQ(gScenario.turn, 0);
  EXPECT_FALSE(CaptionShown("SAVE GAME")) << "a turn-file game offers no save at the menu";

  // Three wrong: the turn becomes 99 and the caller leaves the battle.
  Screen().ThenType("a").ThenKey(13).ThenType("b").ThenKey(13).ThenType("c").ThenKey(13);
  DeployMenu(1);
  EXPECT_EQ(gScenario.turn, 99);
}

TEST_F(TurnFileTest, PlayerTwosInitialPasswordIsSetByTheAuthorAndProvedBeforeHisOwn) {
  // The author sets it: typed, then Continue. It is kept hashed, and the
  // markers say it is still to be proved.
  WaitForCaption("Password");
  Click(4);
  Do([this] { Screen().ThenType("Tango").ThenKey(13); });
  WaitForCaption("Continue");
  Click(2);
  RunPlan();
  EXPECT_TRUE(SetP2PasswordScreen(0));
  EXPECT_TRUE(IsPasswordHashed(gEmail.password[1]));
  EXPECT_TRUE(PasswordMatches(gEmail.password[1], "tango"));
  EXPECT_EQ(int{gScenario.player2MarkerA}, kPlayer2MarkerUnset);
  EXPECT_EQ(int{gScenario.player2MarkerB}, kPlayer2MarkerUnset);

  // Player 2 proves it (after a wrong try) before he sets his own: the
  // field is then empty and the markers are no longer the mark.
  Screen().ThenType("whisky").ThenKey(13).ThenType("TANGO").ThenKey(13);
  EXPECT_TRUE(SetP2PasswordScreen(1));
  EXPECT_TRUE(Screen().PrintedContains("player wrong password"));
  EXPECT_EQ(gEmail.password[1][0], '\0');
  EXPECT_NE(int{gScenario.player2MarkerB}, kPlayer2MarkerUnset);
}

TEST_F(TurnFileTest, TheAuthorWhoGivesUpSetsNoPasswordAndContinueWantsOne) {
  // Continue with no password stays; Escape and y give up.
  WaitForCaption("Continue");
  Click(2);
  Press(27);
  Do([this] { Screen().ThenKey('y'); });
  RunPlan();
  EXPECT_FALSE(SetP2PasswordScreen(0));
  EXPECT_EQ(gEmail.password[1][0], '\0');
  gQuitToMenu = 0;
}

}  // namespace
}  // namespace flowtest
