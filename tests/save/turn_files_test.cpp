// Turn-file games between two folders, each with its own security store:
// the check on opening a turn file, the counters, the scrambler, and what
// failed saves and loads leave on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "formats/known_files.h"
#include "formats/winpath.h"
#include "save/pbem_verify.h"
#include "save/security_store.h"
#include "formats/oob_texts.h"
#include "tests/save/save_fixture.h"
#include "tests/support/outside_save.h"

using namespace savetest;

namespace {

namespace fs = std::filesystem;

constexpr int kSlot = 5;

std::vector<uint8_t> Ramp(size_t n, uint8_t step) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * step + 1);
  return v;
}

// Player 1 plays in the test's own folder ("home"), player 2 in another
// ("away"); both folders hold the same order-of-battle files and a store.
class TurnFileTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    home_ = folder_.path();
    Prepare(away_.path());
    Prepare(home_);
    FillTables(9);
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    gScenario.turn = 0;
    gIniNationNames[12] = "Britain";
    gIniNationNames[44] = "Egypt";
    std::strcpy(gEmail.password[0], "alpha");
    std::strcpy(gEmail.password[1], "bravo");
    gPBEMMode = 0;
    gPbemWork = PbemWork{};
    gPbemBlock = PbemBlock{};
    gFromScenario = 1;
  }
  void TearDown() override {
    fs::current_path(home_);
    SaveFolderTest::TearDown();
  }
  static void Prepare(const fs::path& dir) {
    fs::create_directories(dir / "game data" / "OObs");
    fs::create_directories(dir / "PBEM Games");
    WriteFile(dir / "game data/OObs/obat012.obf", Ramp(3000, 7));
    WriteFile(dir / "game data/OObs/obat044.obf", Ramp(2000, 11));
    fs::current_path(dir);
    CreateSecurityFile();
  }
  static void In(const fs::path& dir) { fs::current_path(dir); }
  static bool Save(int slot = kSlot) {
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_TURN_FILE, list);
    return SaveContainer(SAVE_TURN_FILE, slot, 0, list);
  }
  static bool Load(int slot = kSlot) {
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_TURN_FILE, list);
    return LoadContainer(SAVE_TURN_FILE, slot, 0, list);
  }
  // -1 when the file does not load.
  static int Open(int slot = kSlot) { return Load(slot) ? VerifyPbemTurn(slot) : -1; }
  static fs::path TurnFile(const fs::path& dir, int slot = kSlot) {
    char path[kSavePathSize];
    return dir / SavePath(path, SAVE_TURN_FILE, slot, 0);
  }
  static void Send(const fs::path& from, const fs::path& to) {
    fs::copy_file(TurnFile(from), TurnFile(to), fs::copy_options::overwrite_existing);
  }
  // Player 1 sets the game up at home, player 2 opens it away and deploys,
  // and the file comes home for player 1's first turn.
  void StartGame() {
    In(home_);
    gScenario.phase = PHASE_PURCHASE_SIDE1;
    ASSERT_TRUE(UpdatePbemCounters(kSlot, 0, 0, 0));
    ASSERT_TRUE(Save()) << gContainerError;
    Send(home_, away_.path());
    In(away_.path());
    ASSERT_EQ(Open(), PBEM_PASSED) << gContainerError;
    gScenario.phase = PHASE_DEPLOY_SIDE1;
    ASSERT_TRUE(UpdatePbemCounters(kSlot, 1, 0, 0));
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.turn = 1;
    ASSERT_TRUE(Save());
    Send(away_.path(), home_);
    In(home_);
  }
  // The player to move starts giving orders, ends the turn and saves it
  // for the other.
  static void PlayTurn(int side) {
    ASSERT_TRUE(UpdatePbemCounters(kSlot, side, 1, 0));
    ASSERT_TRUE(UpdatePbemCounters(kSlot, side, 0, 1));
    gScenario.phase = side == 0 ? PHASE_TURN_SIDE1 : PHASE_TURN_SIDE0;
    ASSERT_TRUE(Save());
  }
  static SecurityRecord StoreRecord() {
    EXPECT_TRUE(ReadSecurityRecord(kSlot));
    return gSecurityRecord;
  }

  fs::path home_;
  testenv::TempDir away_;
};

int32_t SumOf(const std::vector<uint8_t>& bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), int32_t{0});
}

TEST_F(TurnFileTest, TheSetUpTakesTheSlotSumsAndBothFolders) {
  StartGame();
  ASSERT_TRUE(Load());
  const PbemBlock b = gPbemBlock;
  EXPECT_EQ(int32_t{b.slot}, kSlot);
  EXPECT_EQ(int32_t{b.fromScenario}, 1);
  EXPECT_EQ(int32_t{b.oobSum[0]}, SumOf(Ramp(3000, 7)));
  EXPECT_EQ(int32_t{b.oobSum[1]}, SumOf(Ramp(2000, 11)));
  EXPECT_EQ(std::string(b.player1Folder), home_.string());
  EXPECT_EQ(std::string(b.player2Folder), away_.path().string());
  EXPECT_EQ(b.loads[0] + b.loads[1] + b.player1Quits + b.player2Quits, 0);
  // Without a password nothing is counted or written.
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  const std::vector<uint8_t> store = ReadFile(home_ / kSecurityFileName);
  EXPECT_TRUE(UpdatePbemCounters(kSlot, 0, 1, 1));
  EXPECT_EQ(gPbemWork.loads[0], 0);
  EXPECT_EQ(ReadFile(home_ / kSecurityFileName), store);
}

TEST_F(TurnFileTest, GoodTurnsPassOnBothSidesAndReportThePaths) {
  StartGame();
  EXPECT_EQ(Open(), PBEM_PASSED);
  EXPECT_EQ(testenv::FileContents(home_ / "PBEMPaths.txt"),
            "Game         save slot : 5\n"
            "Game         Turn      : 1\n"
            "Current Player         : Player 1\n"
            "Current Game directory : " +
                home_.string() +
                "\n"
                "Player 1     directory : " +
                home_.string() +
                "\n"
                "Player 2     directory : " +
                away_.path().string() +
                "\n"
                "Player 1 nation        : 12 Britain\n"
                "Player 2 nation        : 44 Egypt\n");
  for (int round = 0; round < 2; ++round) {
    PlayTurn(0);
    Send(home_, away_.path());
    In(away_.path());
    EXPECT_EQ(Open(), PBEM_PASSED) << "round " << round;
    EXPECT_NE(testenv::FileContents(away_.path() / "PBEMPaths.txt").find("Current Player         : Player 2\n"),
              std::string::npos);
    PlayTurn(1);
    Send(away_.path(), home_);
    In(home_);
    EXPECT_EQ(Open(), PBEM_PASSED) << "round " << round;
  }
  EXPECT_EQ(gPbemWork.loads[0], 2);
  EXPECT_EQ(gPbemWork.quits[1], 2);
}

TEST_F(TurnFileTest, AReplayedTurnIsCountedAndTheOpponentIsTold) {
  StartGame();
  ASSERT_EQ(Open(), PBEM_PASSED);
  ASSERT_TRUE(UpdatePbemCounters(kSlot, 0, 1, 0));  // orders begun, then the game left unsaved
  EXPECT_EQ(Open(), PBEM_REPLAYED);
  EXPECT_STREQ(PbemCheckMessage(PBEM_REPLAYED), "");
  EXPECT_EQ(StoreRecord().word[SEC_P1_FAILS], 1);
  // The turn file was saved again with the store's counts and the raised
  // fail count, so opening it once more passes.
  ASSERT_TRUE(Load());
  EXPECT_EQ(int32_t{gPbemBlock.player1Fails}, 1);
  EXPECT_EQ(int32_t{gPbemBlock.loads[0]}, 1);
  EXPECT_EQ(Open(), PBEM_PASSED);

  PlayTurn(0);
  Send(home_, away_.path());
  In(away_.path());
  const int result = Open();
  EXPECT_EQ(result, PBEM_OPPONENT_RELOADED);
  EXPECT_STREQ(PbemCheckMessage(result), "Security - Has opponent reloaded?\n");
}

// A fail count already at the top of its range (a store fed by a crafted
// file) wraps rather than overflowing.
TEST_F(TurnFileTest, ATamperedCounterCountsAsAReplay) {
  StartGame();
  const struct { int32_t failsBefore, failsAfter; } cases[] = {{0, 1}, {INT32_MAX, INT32_MIN}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ReadSecurityRecord(kSlot));
    gSecurityRecord.word[SEC_P1_FAILS] = c.failsBefore;
    ASSERT_TRUE(WriteSecurityRecord(kSlot));
    ASSERT_TRUE(Load());
    PbemBlock b = gPbemBlock;
    b.player1Fails = c.failsBefore;
    b.player1Quits = 4;  // edited to look like another turn
    gPbemBlock = b;
    ASSERT_TRUE(Save());
    const SecurityRecord before = StoreRecord();
    EXPECT_EQ(Open(), PBEM_REPLAYED);
    const SecurityRecord after = StoreRecord();
    EXPECT_EQ(after.word[SEC_P1_FAILS], c.failsAfter);
    EXPECT_EQ(after.word[SEC_P1_QUITS], before.word[SEC_P1_QUITS]);
    ASSERT_TRUE(Load());
    EXPECT_EQ(int32_t{gPbemBlock.player1Quits}, before.word[SEC_P1_QUITS]);
    EXPECT_EQ(int32_t{gPbemBlock.player1Fails}, c.failsAfter);
  }
}

// A turn file stands in one of the two turn phases, in a set-up phase at
// turn 0 or in a finished battle's phase; with any other phase byte the
// checks by counters, folders and the opponent's fail count would be
// skipped, so such a file is refused as a turn.
TEST_F(TurnFileTest, APhaseNoTurnFileIsSavedInIsRefused) {
  StartGame();
  const struct {
    int phase, turn, result;
  } cases[] = {
      {PHASE_TURN_SIDE0, 1, PBEM_PASSED},          {PHASE_PURCHASE_SIDE1, 0, PBEM_PASSED},
      {PHASE_DEPLOY_SIDE0, 0, PBEM_PASSED},        {PHASE_OVER_SIDE0, 99, PBEM_PASSED},
      {PHASE_NEW, 1, PBEM_NO_RECORD},              {PHASE_ENDED, 3, PBEM_NO_RECORD},
      {PHASE_LINE_UP, 0, PBEM_NO_RECORD},          {PHASE_LOADED_START, 0, PBEM_PASSED},
      {PHASE_LOADED_START, 2, PBEM_NO_RECORD},
      {77, 4, PBEM_NO_RECORD},                     {PHASE_PURCHASE_SIDE1, 3, PBEM_NO_RECORD},
      {PHASE_DEPLOY_SIDE1, 5, PBEM_NO_RECORD},     {PHASE_OVER_SIDE1, 12, PBEM_NO_RECORD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    SCOPED_TRACE(c.turn);
    ASSERT_TRUE(Load()) << gContainerError;
    gScenario.phase = static_cast<uint8_t>(c.phase);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Open(), c.result);
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.turn = 1;
    ASSERT_TRUE(Save());
  }
  // A replay dressed in a made-up phase is refused, not let through.
  ASSERT_TRUE(UpdatePbemCounters(kSlot, 0, 1, 0));  // orders begun, the game left unsaved
  const SecurityRecord before = StoreRecord();
  gScenario.phase = 77;
  ASSERT_TRUE(Save());
  EXPECT_EQ(Open(), PBEM_NO_RECORD);
  EXPECT_EQ(StoreRecord().word[SEC_P1_FAILS], before.word[SEC_P1_FAILS]);
}

// A turn the store could not record is reported and taken back, so the
// turn file saved afterwards agrees with the store and its player is not
// taken for one who played a turn again.
TEST_F(TurnFileTest, ACounterTheStoreCouldNotTakeIsReportedAndTakenBack) {
  StartGame();
  ASSERT_EQ(Open(), PBEM_PASSED);
  const PbemWork work = gPbemWork;
  const fs::path blocker = home_ / (std::string(kSecurityFileName) + ".tmp");
  fs::create_directory(blocker);
  EXPECT_FALSE(UpdatePbemCounters(kSlot, 0, 1, 0));
  EXPECT_EQ(gPbemWork.loads[0], work.loads[0]);
  EXPECT_EQ(int32_t{gPbemBlock.loads[0]}, work.loads[0]);
  fs::remove(blocker);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Open(), PBEM_PASSED);
}

// When the check finds a replay but cannot write the raised fail count,
// it says the store is out of order and leaves store and turn file as they
// were; the replay is still found once the store can be written.
TEST_F(TurnFileTest, AReplayTheStoreCannotRecordEndsTheCheck) {
  StartGame();
  ASSERT_TRUE(UpdatePbemCounters(kSlot, 0, 1, 0));  // orders begun, the game left unsaved
  const std::vector<uint8_t> store = ReadFile(home_ / kSecurityFileName);
  const std::vector<uint8_t> file = ReadFile(TurnFile(home_));
  const fs::path blocker = home_ / (std::string(kSecurityFileName) + ".tmp");
  fs::create_directory(blocker);
  EXPECT_EQ(Open(), PBEM_STORE_UNREADABLE);
  EXPECT_EQ(ReadFile(home_ / kSecurityFileName), store);
  EXPECT_EQ(ReadFile(TurnFile(home_)), file);
  fs::remove(blocker);
  EXPECT_EQ(Open(), PBEM_REPLAYED);
  EXPECT_EQ(StoreRecord().word[SEC_P1_FAILS], 1);
}

// A replay found, but the turn file cannot take the store's counts: the
// check says why, not that the store is out of order. A file another
// program saved in the slot while this one was being opened is kept, as is
// the turn file a full disk could not replace.
TEST_F(TurnFileTest, ATurnFileTheCheckCannotWriteAgainIsToldWithItsReason) {
  StartGame();
  const struct {
    const char* what;
    bool otherProgram;  // else the file beside it cannot be made
    const char* reason;
  } cases[] = {
      {"saved by another program since it was opened", true, "another program changed it"},
      {"a disk that cannot take it", false, ".tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(UpdatePbemCounters(kSlot, 0, 1, 0));  // orders begun, the game left unsaved
    ASSERT_TRUE(Load());
    const fs::path blocker = TurnFile(home_).string() + ".tmp";
    if (c.otherProgram)
      testenv::SaveAsAnotherProgram(TurnFile(home_), "another program's turn file");
    else
      fs::create_directory(blocker);
    const std::vector<uint8_t> standing = ReadFile(TurnFile(home_));
    const int result = VerifyPbemTurn(kSlot);
    EXPECT_EQ(result, PBEM_TURN_FILE_NOT_SAVED);
    EXPECT_STREQ(PbemCheckMessage(result), "Security - Turn file could not be saved again\n");
    EXPECT_NE(std::string(gContainerError).find(c.reason), std::string::npos) << gContainerError;
    EXPECT_EQ(ReadFile(TurnFile(home_)), standing);
    fs::remove(blocker);
    // The turn file as it stood before, put back.
    ForgetFileNote(ResolvePath(TurnFile(home_).string()));
    ASSERT_TRUE(Save());
  }
}

TEST_F(TurnFileTest, AFileFromAnotherSlotIsRefused) {
  StartGame();
  const std::vector<uint8_t> bytes = ReadFile(TurnFile(home_));
  // Copied as it is, it is scrambled for slot 5 and does not even load,
  // in whichever slot it lands; the load says so, and the copy stays as it
  // was.
  for (int other : {0, 4, 6, 70, 249}) {
    SCOPED_TRACE(other);
    WriteFile(TurnFile(home_, other), bytes);
    EXPECT_EQ(Open(other), -1);
    EXPECT_STREQ(gContainerError, "Security - Wrong Savegame Slot!");
    EXPECT_EQ(ReadFile(TurnFile(home_, other)), bytes);
  }
  // Scrambled anew for slot 6, it loads and the block names slot 5.
  std::vector<uint8_t> moved = bytes;
  ScrambleBytes(moved.data(), moved.size(), kSlot);
  ScrambleBytes(moved.data(), moved.size(), 6);
  WriteFile(TurnFile(home_, 6), moved);
  const int result = Open(6);
  EXPECT_EQ(result, PBEM_WRONG_SLOT);
  EXPECT_STREQ(PbemCheckMessage(result), "Security - Wrong Savegame Slot!\n");
}

TEST_F(TurnFileTest, AMovedFolderIsFoundOnEitherSidesTurn) {
  StartGame();
  testenv::TempDir moved;
  fs::copy(home_, moved.path(), fs::copy_options::recursive);
  In(moved.path());
  int result = Open();
  EXPECT_EQ(result, PBEM_FOLDER1_CHANGED);
  EXPECT_STREQ(PbemCheckMessage(result), "Security - Player 1 - Path to Game has Changed!\n");
  EXPECT_NE(testenv::FileContents(moved.path() / "PBEMPaths.txt").find(moved.path().string()), std::string::npos);

  In(home_);
  ASSERT_EQ(Open(), PBEM_PASSED);
  PlayTurn(0);
  result = Open();  // player 2's turn opened in player 1's folder
  EXPECT_EQ(result, PBEM_FOLDER2_CHANGED);
  EXPECT_STREQ(PbemCheckMessage(result), "Security - Player 2 - Path to Game has Changed!\n");
}

TEST_F(TurnFileTest, ChangedOrMissingOrderOfBattleFiles) {
  StartGame();
  struct Case {
    const char* file;
    bool remove;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"obat012.obf", false, PBEM_OOB1_CHANGED,
       "Security - Player 1 Obat file different or corrupt\n"},
      {"obat012.obf", true, PBEM_OOB1_MISSING, "Security - Player 1 Obat file not found\n"},
      {"obat044.obf", false, PBEM_OOB2_CHANGED,
       "Security - Player 2 Obat file different or corrupt\n"},
      {"obat044.obf", true, PBEM_OOB2_MISSING, "Security - Player 2 Obat file not found\n"},
  };
  for (const Case& c : cases) {
    const fs::path file = home_ / "game data/OObs" / c.file;
    const std::vector<uint8_t> original = ReadFile(file);
    if (c.remove) {
      fs::remove(file);
    } else {
      std::vector<uint8_t> changed = original;
      changed[100] ^= 0x01;
      WriteFile(file, changed);
    }
    const int result = Open();
    EXPECT_EQ(result, c.result) << c.file;
    EXPECT_STREQ(PbemCheckMessage(result), c.message);
    WriteFile(file, original);
  }
  EXPECT_EQ(Open(), PBEM_PASSED);
}

TEST_F(TurnFileTest, NoCheckInBasicModeOutsideTheSlotsOrWithoutAStore) {
  StartGame();
  ASSERT_TRUE(Load());
  gPBEMMode = kBasicPbemSecurity;
  EXPECT_EQ(VerifyPbemTurn(kSlot), PBEM_BASIC_SECURITY);
  gPBEMMode = 0;
  for (int slot : {-1, 250}) EXPECT_EQ(VerifyPbemTurn(slot), PBEM_NO_RECORD) << slot;
  fs::remove(home_ / kSecurityFileName);
  EXPECT_EQ(VerifyPbemTurn(kSlot), PBEM_NO_RECORD);
  EXPECT_FALSE(fs::exists(home_ / kSecurityFileName));
  for (int result : {PBEM_BASIC_SECURITY, PBEM_NO_RECORD})
    EXPECT_STREQ(PbemCheckMessage(result), "Security - Cause unknown\n");
  EXPECT_STREQ(PbemCheckMessage(PBEM_STORE_UNREADABLE),
               "Security - Executable corrupt - Reinstall Game\n");
  EXPECT_STREQ(PbemCheckMessage(PBEM_PASSED), "");
}

TEST_F(TurnFileTest, OnlyATurnZeroFileWithAPasswordBringsItsCountersIn) {
  struct Case {
    int turn;
    bool password;
    bool copied;
  };
  for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    if (c.password) std::strcpy(gEmail.password[1], "bravo");
    gScenario.turn = static_cast<uint8_t>(c.turn);
    PbemBlock b{};
    b.loads[1] = 6;
    b.player2Fails = 2;
    std::strcpy(b.player2Folder, "/elsewhere");
    gPbemBlock = b;
    ASSERT_TRUE(Save());
    gPbemWork = PbemWork{};
    ASSERT_TRUE(Load()) << gContainerError;
    EXPECT_EQ(gPbemWork.loads[1], c.copied ? 6 : 0) << c.turn << c.password;
    EXPECT_EQ(gPbemWork.fails[1], c.copied ? 2 : 0);
    EXPECT_STREQ(gPbemWork.folder[1], c.copied ? "/elsewhere" : "");
  }
}

TEST_F(TurnFileTest, AFolderThatFillsItsFieldStillEnds) {
  StartGame();
  ASSERT_TRUE(Load());
  PbemBlock b = gPbemBlock;
  std::memset(b.player1Folder, 'x', sizeof b.player1Folder);
  gPbemBlock = b;
  EXPECT_EQ(VerifyPbemTurn(kSlot), PBEM_FOLDER1_CHANGED);
  EXPECT_EQ(std::strlen(gPbemWork.folder[0]), static_cast<size_t>(kPbemFolderSize - 1));
}

TEST(Scrambler, TwiceGivesBackTheBytesForEverySlotAndNeverShowsTheTag) {
  const std::vector<uint8_t> plain = Ramp(2500, 3);
  for (int slot = 0; slot <= 999; ++slot) {
    std::vector<uint8_t> bytes = plain;
    ScrambleBytes(bytes.data(), bytes.size(), slot);
    for (int p = 0; p < kContainerTagLength; ++p) ASSERT_NE(bytes[p], plain[p]) << slot;
    ScrambleBytes(bytes.data(), bytes.size(), slot);
    ASSERT_EQ(bytes, plain) << "slot " << slot;
  }
}

TEST(Scrambler, ASettingReplacesTheKeysPastTheTag) {
  const std::vector<uint8_t> plain(400, 0);
  std::vector<uint8_t> builtIn = plain;
  ScrambleBytes(builtIn.data(), builtIn.size(), 3);
  ASSERT_TRUE(SetScrambleKeys("00112233445566778899aabbccddeeff00112233445566778A"));
  std::vector<uint8_t> other = plain;
  ScrambleBytes(other.data(), other.size(), 3);
  EXPECT_TRUE(std::equal(other.begin(), other.begin() + kContainerTagLength, builtIn.begin()));
  EXPECT_NE(other, builtIn);
  const ScrambleKeys set = gScrambleKeys;
  for (const char* bad : {"0011", "zz112233445566778899aabbccddeeff00112233445566778A"}) {
    EXPECT_FALSE(SetScrambleKeys(bad)) << bad;
    EXPECT_EQ(gScrambleKeys, set);
  }
  ASSERT_TRUE(SetScrambleKeys(nullptr));
  std::vector<uint8_t> again = plain;
  ScrambleBytes(again.data(), again.size(), 3);
  EXPECT_EQ(again, builtIn);
}

TEST_F(TurnFileTest, ScramblingAFileMatchesTheBytesForBothKindsAndFailsWithoutAFile) {
  for (const int tournament : {0, 1}) {
    for (const int slot : {0, 249}) {
      char name[kSavePathSize];
      const fs::path file =
          home_ / SavePath(name, tournament ? SAVE_TOURNAMENT : SAVE_TURN_FILE, slot, 0);
      const std::vector<uint8_t> plain = Ramp(1500, 5);
      WriteFile(file, plain);
      ASSERT_TRUE(ScrambleSaveFile(slot, tournament));
      std::vector<uint8_t> expected = plain;
      ScrambleBytes(expected.data(), expected.size(), slot);
      EXPECT_EQ(ReadFile(file), expected);
      ASSERT_TRUE(UnscrambleSaveFile(slot, tournament));
      EXPECT_EQ(ReadFile(file), plain);
      EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    }
  }
  EXPECT_FALSE(ScrambleSaveFile(17, 0));
  EXPECT_FALSE(fs::exists(TurnFile(home_, 17)));
}

TEST_F(TurnFileTest, ATournamentScenarioIsScrambledOnDiskAndLoadedBack) {
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  FillTables(40);
  ASSERT_TRUE(SaveContainer(SAVE_TOURNAMENT, 12, 0, nullptr));
  const fs::path file = home_ / "Tournaments/TqTScn012.dat";
  std::vector<uint8_t> plain = ReadFile(file);
  EXPECT_TRUE(ContainerHeaderInvalid("Tournaments/TqTScn012.dat"));
  ScrambleBytes(plain.data(), plain.size(), 12);
  const std::vector<uint8_t> units = BlockBytes(1);
  FillTables(41);
  ASSERT_TRUE(LoadContainer(SAVE_TOURNAMENT, 12, 0, nullptr)) << gContainerError;
  EXPECT_EQ(BlockBytes(1), units);
  EXPECT_EQ(ReadFile(file), plain);  // read tournament scenarios stay plain
}

TEST_F(TurnFileTest, AFailedLoadLeavesTheScrambledFileAsItWas) {
  StartGame();
  for (const int tournament : {0, 1}) {
    char name[kSavePathSize];
    const int kind = tournament ? SAVE_TOURNAMENT : SAVE_TURN_FILE;
    const fs::path file = home_ / SavePath(name, kind, kSlot, 0);
    if (tournament) {
      std::memset(gEmail.password, 0, sizeof gEmail.password);
      ASSERT_TRUE(SaveContainer(SAVE_TOURNAMENT, kSlot, 0, nullptr));
    }
    std::vector<uint8_t> damaged = ReadFile(file);
    damaged.resize(damaged.size() - 3);  // the last chunk cut short
    WriteFile(file, damaged);
    int32_t list[kChunkListLength];
    ChunkListForKind(kind, list);
    EXPECT_FALSE(LoadContainer(kind, kSlot, 0, list)) << tournament;
    EXPECT_NE(std::string(gContainerError).find("cut short"), std::string::npos) << gContainerError;
    EXPECT_EQ(ReadFile(file), damaged) << tournament;
  }
}

// A turn file cut anywhere names the block the cut falls in, as a damaged
// file, not as one in the wrong slot.
TEST_F(TurnFileTest, ACutTurnFileNamesTheBlockItEndsIn) {
  StartGame();
  const std::vector<uint8_t> whole = ReadFile(TurnFile(home_));
  ASSERT_GT(whole.size(), 700000u);
  for (size_t length : {size_t{40}, size_t{700000}, whole.size() - 1}) {
    SCOPED_TRACE(length);
    WriteFile(TurnFile(home_), std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
    EXPECT_FALSE(Load());
    const std::string why = gContainerError;
    EXPECT_NE(why.find(") cut short: the file ends "), std::string::npos) << why;
    EXPECT_EQ(why.find("Wrong"), std::string::npos) << why;
  }
}

// As root a read-only folder does not stop a write, so a folder in the
// place of the new file beside the old one stands in for it as well.
TEST_F(TurnFileTest, AFailedSaveKeepsTheOldTurnFileAndTheOldStore) {
  StartGame();
  ASSERT_EQ(Open(), PBEM_PASSED);
  const fs::path file = TurnFile(home_);
  const fs::path store = home_ / kSecurityFileName;
  const std::vector<uint8_t> oldFile = ReadFile(file), oldStore = ReadFile(store);
  enum class Blocked { kBesideNames, kReadOnlyFolders };
  for (const Blocked how : {Blocked::kBesideNames, Blocked::kReadOnlyFolders}) {
    if (how == Blocked::kBesideNames) {
      fs::create_directory(file.string() + ".tmp");
      fs::create_directory(store.string() + ".tmp");
    } else {
      if (geteuid() == 0) continue;
      for (const fs::path& d : {home_, file.parent_path()})
        fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove);
    }
    EXPECT_FALSE(UpdatePbemCounters(kSlot, 0, 0, 1));  // what the save of a turn does
    EXPECT_FALSE(Save());
    EXPECT_NE(std::string(gContainerError).find("TqEml005.dat"), std::string::npos);
    EXPECT_FALSE(ScrambleSaveFile(kSlot, 0));
    if (how == Blocked::kBesideNames) {
      fs::remove(file.string() + ".tmp");
      fs::remove(store.string() + ".tmp");
    } else {
      for (const fs::path& d : {home_, file.parent_path()})
        fs::permissions(d, fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(ReadFile(file), oldFile);
    EXPECT_EQ(ReadFile(store), oldStore);
  }
  EXPECT_EQ(Open(), PBEM_PASSED);  // neither moved on, so they still agree
}

}  // namespace
