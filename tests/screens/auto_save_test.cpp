// The automatic slot and the unfinished battle it holds: a battle that did
// not come from the slot never takes its place without the earlier one
// kept aside or the player told, whether the game writes the slot by
// itself or the player saves there by hand.
#include "screens/auto_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/file_transaction.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "screens/slot_screens.h"
#include "tests/save/screens_fixture.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"

using namespace savetest;

namespace {

namespace fs = std::filesystem;

constexpr char kKeptAsideLead[] = ">> Kept-Aside Game ";

class AutoSaveTest : public ScreenFolderTest {
 protected:
  void TearDown() override {
    BeginBattleInHand(false);
    ScreenFolderTest::TearDown();
  }
  // A battle under way, told apart from another by its seed and turn.
  static void Battle(uint8_t seed, uint8_t turn) {
    FillTables(seed);
    gExtraBlock.rulesAhead = RulesAheadMark{};  // the tables keep no mark
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.turn = turn;
    gScenario.campaignStarted = 0;
  }
  // An empty folder of saved games.
  void EmptySlots() const {
    fs::remove_all(folder_.path() / "saved games");
    fs::create_directories(folder_.path() / "saved games");
  }
  // The automatic slot holds an unfinished battle the game wrote, and a new
  // battle comes into hand.
  static void AnotherBattleInTheSlot() {
    Battle(41, 2);
    BeginBattleInHand(false);
    ASSERT_TRUE(AutoSave(0));
    Battle(42, 5);
    BeginBattleInHand(false);
  }
  // Every slot from 1 on taken (by its title alone) but those from `from`
  // to `to`.
  void TakeSlotsBut(int from, int to) const {
    for (int slot = 1; slot <= kLastSlot; ++slot) {
      if (slot >= from && slot <= to) continue;
      char path[kSavePathSize];
      WriteText(SaveCommentPath(path, slot, 0), "taken");
    }
  }
  std::string Container(int slot) const {
    char path[kSavePathSize];
    return ReadText(SavePath(path, SAVE_GAME, slot, 0));
  }
  std::string Title(int slot) const {
    char path[kSavePathSize];
    return ReadText(SaveCommentPath(path, slot, 0)).c_str();
  }
  static int SlotTurn(int slot) {
    ScenarioHeader header{};
    if (!PeekContainerBlock(SAVE_GAME, slot, BLOCK_SCENARIO, &header, sizeof header)) return -1;
    return header.turn;
  }
  bool Told(const std::string& text) const { return harness.PrintedContains(text); }
  // Whether the text printed since the last clear, its lines joined as the
  // box broke them at spaces, holds the words.
  bool Said(const std::string& words) const {
    std::string joined;
    for (const auto& p : harness.Printed()) joined += p.text + " ";
    return joined.find(words) != std::string::npos;
  }
  // Answers the next box with a key once it is up (a key that comes before
  // it counts for nothing); *answered says whether one came.
  std::shared_ptr<bool> AnswerTheBox() {
    auto answered = std::make_shared<bool>(false);
    for (int i = 0; i < 40; ++i)
      harness.ThenCall([this, answered] {
        if (*answered || !harness.PrintedContains("Press a key to continue")) return;
        harness.Key(' ');
        *answered = true;
      });
    return answered;
  }
};

// The first automatic save of a new battle keeps the unfinished one aside,
// titled as kept aside, in the first free slot it can write; when none is
// left the new battle is not kept, and the player is told so once, in a
// box, before his first orders.
TEST_F(AutoSaveTest, TheFirstSaveOfANewBattleKeepsTheUnfinishedOneAsideOrSaysItCannot) {
  struct Case {
    const char* what;
    int freeFrom, freeTo;  // the free slots (none when 0)
    enum { kNothing, kFolder, kDanglingLink, kTitleInOtherLetters } atFirstFree;
    int keptIn;  // 0: nowhere
  } const cases[] = {
      {"slot 1 free", 1, kLastSlot, Case::kNothing, 1},
      {"a folder at the name of the first free slot", 5, 6, Case::kFolder, 6},
      {"a link to nothing at the name of the first free slot", 5, 6, Case::kDanglingLink, 6},
      {"the first free slot's title in other letters", 5, 6, Case::kTitleInOtherLetters, 6},
      {"every slot taken", 0, 0, Case::kNothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    AnotherBattleInTheSlot();
    const std::string earlier = Container(0);
    TakeSlotsBut(c.freeFrom, c.freeTo);
    char firstFree[kSavePathSize];
    const fs::path atFirstFree = folder_.path() / SavePath(firstFree, SAVE_GAME, c.freeFrom, 0);
    if (c.atFirstFree == Case::kFolder) fs::create_directory(atFirstFree);
    if (c.atFirstFree == Case::kDanglingLink) fs::create_symlink(folder_.path() / "elsewhere.dat", atFirstFree);
    if (c.atFirstFree == Case::kTitleInOtherLetters) {
      char title[kSavePathSize];
      std::string name = fs::path(SaveCommentPath(title, c.freeFrom, 0)).filename().string();
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      WriteText((fs::path(title).parent_path() / name).string(), "taken");
    }
    harness.ClearPrinted();
    const auto answered = AnswerTheBox();
    const bool saved = AutoSave(0);
    EXPECT_TRUE(*answered) << "a box waited for the key";
    EXPECT_EQ(saved, c.keptIn != 0);
    if (c.keptIn) {
      EXPECT_TRUE(Container(c.keptIn) == earlier) << "the unfinished battle kept in " << c.keptIn;
      EXPECT_EQ(Title(c.keptIn).rfind(kKeptAsideLead, 0), 0u) << Title(c.keptIn);
      EXPECT_TRUE(Told("kept in saved game " + std::to_string(c.keptIn)));
      EXPECT_EQ(SlotTurn(0), 5) << "the slot holds the new battle";
    } else {
      EXPECT_TRUE(Container(0) == earlier) << "the unfinished battle stays in the slot";
      EXPECT_TRUE(Told("This battle is NOT being kept"));
    }
    if (c.atFirstFree == Case::kDanglingLink) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(atFirstFree))) << "the link is the user's, kept as it was";
      EXPECT_FALSE(fs::exists(folder_.path() / "elsewhere.dat")) << "nothing written through it";
    }
    // The next save tells nothing more.
    harness.ClearPrinted();
    EXPECT_EQ(AutoSave(0), c.keptIn != 0);
    EXPECT_FALSE(Told("Press a key to continue"));
    EXPECT_FALSE(harness.GaveUp());
  }
}

// The keep-aside stopped (the program killed) or failed by a full disk
// once the kept title's temporary or the battle's copy stands empty, its
// bytes not yet there: a stopped one is put right by the next start's
// recovery with nothing told of its files, and slot 1 then takes the
// battle as before; a failed one goes on to the next slot and leaves
// nothing in the first.
TEST_F(AutoSaveTest, AKeepAsideStoppedOrFailedBeforeItsBytesLeavesNothingInItsSlot) {
  auto slotFiles = [this](int slot) {
    char path[kSavePathSize];
    const std::string stem = fs::path(SavePath(path, SAVE_GAME, slot, 0)).stem().string();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path() / "saved games"))
      if (e.path().filename().string().rfind(stem, 0) == 0) names.push_back(e.path().filename().string());
    return names;
  };
  int fills = 0;
  {
    EmptySlots();
    AnotherBattleInTheSlot();
    const auto answered = AnswerTheBox();
    fills = stopped::CountFills([] { AutoSave(0); });
    EXPECT_TRUE(*answered);
  }
  // The kept title's temporary and the battle's copy, then the automatic
  // slot's own new battle and title.
  ASSERT_EQ(fills, 4);
  for (int k = 1; k <= 2; ++k)
    for (const bool stop : {true, false}) {
      SCOPED_TRACE(std::string(stop ? "stopped" : "failed") + " at fill " + std::to_string(k));
      EmptySlots();
      AnotherBattleInTheSlot();
      const std::string earlier = Container(0);
      harness.ClearPrinted();
      if (stop) {
        stopped::StopAtFill(k, [] { AutoSave(0); });
        ASSERT_FALSE(slotFiles(1).empty()) << "the stop left the slot's empty file";
        const LeftBehind found = RecoverGameFolderChanges(folder_.path().string());
        EXPECT_TRUE(found.left.empty() && found.failed.empty()) << DescribeLeftBehind(found);
        EXPECT_EQ(slotFiles(1), std::vector<std::string>{}) << "slot 1 free again";
        const auto answered = AnswerTheBox();
        EXPECT_TRUE(AutoSave(0));
        EXPECT_TRUE(*answered);
        EXPECT_TRUE(Container(1) == earlier) << "the same keep-aside, into slot 1";
      } else {
        const auto answered = AnswerTheBox();
        bool saved = false;
        stopped::FailFill(k, [&saved] { saved = AutoSave(0); });
        EXPECT_TRUE(saved);
        EXPECT_TRUE(*answered);
        EXPECT_EQ(slotFiles(1), std::vector<std::string>{}) << "nothing left in slot 1";
        EXPECT_TRUE(Container(2) == earlier) << "kept in the next slot";
      }
      EXPECT_EQ(SlotTurn(0), 5) << "the slot holds the new battle";
    }
}

// A file in the automatic slot that could not be read (larger than any
// saved game) may be anything of the user's: it is never written over. It
// is kept aside as an unfinished battle is, and the player is told it was
// a file not read, not a battle.
TEST_F(AutoSaveTest, AnAutomaticSlotFileThatCouldNotBeReadIsKeptAsideNotWrittenOver) {
  EmptySlots();
  char path[kSavePathSize];
  const fs::path slotZero = folder_.path() / SavePath(path, SAVE_GAME, 0, 0);
  WriteText(slotZero.string(), "the user's own bytes");
  fs::resize_file(slotZero, kLargestDataFile + 1);
  WriteText(SaveCommentPath(path, 0, 0), "his title");
  Battle(42, 5);
  BeginBattleInHand(false);
  harness.ClearPrinted();
  const auto answered = AnswerTheBox();
  EXPECT_TRUE(AutoSave(0));
  EXPECT_TRUE(*answered) << "a box waited for the key";
  const fs::path kept = folder_.path() / SavePath(path, SAVE_GAME, 1, 0);
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_EQ(fs::file_size(kept), kLargestDataFile + 1);
  std::string head(20, '\0');
  std::FILE* f = std::fopen(kept.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
  std::fclose(f);
  EXPECT_EQ(head, "the user's own bytes");
  EXPECT_EQ(Title(1), "his title");
  EXPECT_TRUE(Said("which could not be read, was kept in saved game 1")) << "told as a file not read";
  EXPECT_FALSE(Told("unfinished battle"));
  EXPECT_EQ(SlotTurn(0), 5) << "the slot holds the battle in hand";
  // Kept once: the next save keeps nothing more aside.
  harness.ClearPrinted();
  EXPECT_TRUE(AutoSave(0));
  EXPECT_FALSE(fs::exists(folder_.path() / SavePath(path, SAVE_GAME, 2, 0)));
  EXPECT_FALSE(Told("Press a key to continue"));
}

// A free slot with something at the temporary name its title is written
// under (a file a stopped save left there, or a folder) is passed over, and
// what stands there is left as it is: however many such slots come first,
// the battle goes to the first slot after them. Eight in a row used to make
// the game give up keeping it, as if the folder took no file at all.
TEST_F(AutoSaveTest, LeftoversAtTheTemporariesOfFreeSlotsDoNotStopTheKeepAside) {
  const struct {
    const char* what;
    bool folder;  // else a plain file
  } cases[] = {{"files a stopped save left", false}, {"folders", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    AnotherBattleInTheSlot();
    const std::string earlier = Container(0);
    std::vector<std::string> left;
    for (int slot = 1; slot <= 10; ++slot) {
      char path[kSavePathSize];
      left.push_back(std::string(SaveCommentPath(path, slot, 0)) + ".tmp");
      if (c.folder)
        fs::create_directories(folder_.path() / left.back() / "inside");
      else
        WriteText(left.back(), "left over");
    }
    const auto answered = AnswerTheBox();
    EXPECT_TRUE(AutoSave(0));
    EXPECT_TRUE(*answered) << "a box waited for the key";
    EXPECT_TRUE(Container(11) == earlier) << "the unfinished battle kept in 11";
    EXPECT_TRUE(Told("kept in saved game 11"));
    for (const std::string& name : left) {
      if (c.folder)
        EXPECT_TRUE(fs::is_directory(folder_.path() / name / "inside")) << name;
      else
        EXPECT_EQ(ReadText(name), "left over") << name;
    }
  }
}

// The search for a free slot lists the folder once, and a slot another
// program takes after that is not written over: here the write of the
// first free slot fails (a folder put at its name meanwhile), and the next
// one, which the listing showed free, holds another program's saved game by
// then; the battle goes to the one after.
TEST_F(AutoSaveTest, ASlotTakenSinceTheFolderWasListedIsNotWrittenOver) {
  EmptySlots();
  AnotherBattleInTheSlot();
  const std::string earlier = Container(0);
  TakeSlotsBut(5, 7);
  static fs::path folderAt5, fileAt6;
  char path[kSavePathSize];
  folderAt5 = folder_.path() / SavePath(path, SAVE_GAME, 5, 0);
  fileAt6 = folder_.path() / SavePath(path, SAVE_GAME, 6, 0);
  // The first step on disk of the write of slot 5.
  gFileTransactionStepDone = [] {
    gFileTransactionStepDone = nullptr;
    fs::create_directory(folderAt5);
    std::FILE* f = std::fopen(fileAt6.string().c_str(), "wb");
    std::fputs("another program's", f);
    std::fclose(f);
  };
  harness.ClearPrinted();
  const auto answered = AnswerTheBox();
  const bool saved = AutoSave(0);
  const bool stepped = gFileTransactionStepDone == nullptr;
  gFileTransactionStepDone = nullptr;
  ASSERT_TRUE(stepped);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(*answered) << "a box waited for the key";
  EXPECT_TRUE(Container(6) == "another program's") << "slot 6 left as the other program wrote it";
  EXPECT_TRUE(Container(7) == earlier) << "the unfinished battle kept in 7";
  EXPECT_TRUE(Told("kept in saved game 7"));
  EXPECT_EQ(SlotTurn(0), 5) << "the slot holds the new battle";
}

// The free slot is looked at again and written under its folder's lock:
// no other program's change takes the folder while the slot is written;
// and while another holds it, no slot there is written, and why is said.
TEST_F(AutoSaveTest, AFreeSlotIsLookedAtAgainAndWrittenUnderTheFoldersLock) {
  EmptySlots();
  const std::string slots = (folder_.path() / "saved games").string();
  FolderLock::Taken whileWritten = FolderLock::Taken::kYes;
  const int slot = WriteToFreeSlot(SAVE_GAME, 1, 1, [&](int, const FolderLock&) {
    FolderLock other;
    whileWritten = other.Take(slots, nullptr);
    return true;
  });
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(whileWritten, FolderLock::Taken::kBusy) << "the folder is held while the slot is written";

  FolderLock other;
  ASSERT_EQ(other.Take(slots, nullptr), FolderLock::Taken::kYes);
  std::string why;
  bool written = false;
  EXPECT_EQ(WriteToFreeSlot(
                SAVE_GAME, 1, 1, [&](int, const FolderLock&) { return written = true; }, &why),
            -1);
  EXPECT_FALSE(written) << "nothing written while another program holds the folder";
  EXPECT_NE(why.find("another program is changing the files here"), std::string::npos) << why;
}

// A battle handed over at one machine (saved in slot 1, the automatic slot
// holding it) and loaded from there goes on as the battle in hand: its
// next save keeps nothing aside. Whatever else came between (the
// hand-over's file or the automatic slot written by another, another
// battle begun or loaded) leaves the slot's battle one to keep aside.
TEST_F(AutoSaveTest, AHandOverTakenUpKeepsNothingAsideUnlessTheSlotsChanged) {
  enum Between { kNothing, kSlotZeroWritten, kHandOverWritten, kNewBattle, kOtherSlotLoaded };
  const struct {
    const char* what;
    Between between;
    bool keptAside;
  } cases[] = {
      {"the automatic slot written by another program since", kSlotZeroWritten, true},
      {"the hand-over's file written by another program since", kHandOverWritten, true},
      {"another battle begun since", kNewBattle, true},
      {"another saved game loaded since", kOtherSlotLoaded, true},
      // Last: the keys the box would take are not left for another case.
      {"taken up as handed over", kNothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    Battle(43, 2);
    BeginBattleInHand(false);
    ASSERT_TRUE(AutoSave(0)) << "the automatic slot holds the battle in hand";
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    gScenario.turn = 3;
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 1, 0, list));
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 7, 0, list));
    NoteHandOver(1);
    const std::string handedOver = Container(1);
    // Another program's save: the file this one would write, put in place
    // behind its back.
    const auto writtenByAnother = [&](int slot) {
      constexpr int kScratch = 9;
      ASSERT_TRUE(SaveContainer(SAVE_GAME, kScratch, 0, list));
      char from[kSavePathSize], to[kSavePathSize];
      fs::copy_file(SavePath(from, SAVE_GAME, kScratch, 0), SavePath(to, SAVE_GAME, slot, 0),
                    fs::copy_options::overwrite_existing);
      fs::remove(from);
    };
    if (c.between == kSlotZeroWritten) {
      Battle(44, 6);
      writtenByAnother(0);
    }
    if (c.between == kHandOverWritten) {
      ++gScenario.gameLength;  // other bytes: the same ones are the hand-over still
      writtenByAnother(1);
      --gScenario.gameLength;
    }
    if (c.between == kNewBattle) BeginBattleInHand(false);
    if (c.between == kOtherSlotLoaded) {
      ASSERT_TRUE(LoadSavedGame(7, 0));
    }
    const std::string atSlotZero = Container(0);
    harness.ClearPrinted();
    ASSERT_TRUE(LoadSavedGame(1, 0));
    const auto answered = AnswerTheBox();
    EXPECT_TRUE(AutoSave(0));
    EXPECT_EQ(SlotTurn(0), 3) << "the automatic slot takes the point handed over";
    EXPECT_EQ(*answered, c.keptAside) << "a box only for what was kept aside";
    EXPECT_EQ(Told("kept in saved game 2"), c.keptAside);
    if (c.keptAside) {
      EXPECT_TRUE(Container(2) == atSlotZero) << "the slot's battle kept in saved game 2";
    } else {
      EXPECT_TRUE(Container(2).empty()) << "nothing kept aside";
    }
    if (c.between == kNothing) {
      EXPECT_TRUE(Container(1) == handedOver) << "the hand-over stays as it was saved";
    }
  }
}

// A SAVE GAME by hand into slot 000 keeps the unfinished battle there
// aside as the game's own first save does, unless the slot holds the very
// battle being played; and from then on the slot holds the battle in hand,
// so the next automatic save keeps no copy of it aside. With nowhere to
// keep the earlier one, the save is refused and says why.
TEST_F(AutoSaveTest, ASaveByHandIntoSlotZeroKeepsTheUnfinishedBattleThereAside) {
  enum Held { kNothing, kAnother, kThisOne };
  struct Case {
    const char* what;
    Held held;
    bool everySlotTaken;
    int keptIn;
  } const cases[] = {
      {"an empty slot", kNothing, false, 0},
      {"another unfinished battle", kAnother, false, 1},
      {"the battle being played", kThisOne, false, 0},
      {"another unfinished battle, and no slot free", kAnother, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    if (c.held == kAnother) {
      AnotherBattleInTheSlot();
    } else {
      Battle(42, 5);
      BeginBattleInHand(false);
      if (c.held == kThisOne) {
        ASSERT_TRUE(AutoSave(0));
      }
    }
    if (c.everySlotTaken) TakeSlotsBut(0, 0);
    const std::string earlier = Container(0);
    gScenario.turn = 6;  // the battle as the player saves it
    harness.ClearPrinted();
    harness.ThenClickButton(2 + 0).ThenKey(13);
    std::shared_ptr<bool> answered;
    if (c.keptIn || c.everySlotTaken) answered = AnswerTheBox();
    if (c.everySlotTaken) harness.ThenClickButton(kEscapeId);
    const int slot = SaveGameScreen(0);
    if (answered) {
      EXPECT_TRUE(*answered) << "a box waited for the key";
    }
    EXPECT_TRUE(harness.Errors().empty());
    if (c.everySlotTaken) {
      EXPECT_EQ(slot, -1);
      EXPECT_TRUE(Told("Game NOT saved"));
      EXPECT_TRUE(Container(0) == earlier) << "the unfinished battle stays in the slot";
      continue;
    }
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(SlotTurn(0), 6);
    if (c.keptIn) {
      EXPECT_TRUE(Container(c.keptIn) == earlier);
      EXPECT_EQ(Title(c.keptIn).rfind(kKeptAsideLead, 0), 0u) << Title(c.keptIn);
      EXPECT_TRUE(Told("kept in saved game " + std::to_string(c.keptIn)));
    } else {
      EXPECT_FALSE(fs::exists(folder_.path() / "saved games/TqSv001.dat"));
    }
    // The game's next save finds the battle in hand in the slot.
    harness.ClearPrinted();
    gScenario.turn = 7;
    EXPECT_TRUE(AutoSave(0));
    EXPECT_FALSE(Told("Press a key to continue"));
    EXPECT_FALSE(fs::exists(folder_.path() / "saved games" / (c.keptIn ? "TqSv002.dat" : "TqSv001.dat")))
        << "nothing more kept aside";
    EXPECT_EQ(SlotTurn(0), 7);
    EXPECT_FALSE(harness.GaveUp());
  }
}

// After a save by hand into slot 000 the slot holds what the player saved,
// under his title, until the battle changes: a close (or the game's next
// save) writes nothing older over it, nor the same battle under the game's
// title; a battle changed since is written, under the game's title. The
// copy held before the save is the last battle's end, as a campaign holds
// it through the next battle's set-up.
TEST_F(AutoSaveTest, NothingOlderNorTheSameIsWrittenOverASaveByHandIntoSlotZero) {
  enum Then { kClose, kNextSave };
  struct Case {
    const char* what;
    void (*afterSave)();
    Then then;
    bool newer;
  } const cases[] = {
      {"the copy taken before the save", [] {}, kClose, false},
      {"the copy taken again at the menu", [] { RefreshResumePoint(); }, kClose, false},
      {"the copy taken again, then the orders phase's save", [] { RefreshResumePoint(); },
       kNextSave, false},
      {"a command after the save",
       [] {
         gScenario.turn = 9;
         RefreshResumePoint();
       },
       kClose, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    Battle(41, 3);
    BeginBattleInHand(false);
    gScenario.phase = PHASE_ENDED;
    ASSERT_TRUE(AutoSave(0));  // the first battle's end
    // The next battle is set up, with no copy taken, and saved by hand.
    Battle(42, 0);
    gScenario.phase = PHASE_DEPLOY_SIDE1;
    harness.ThenClickButton(2 + 0).ThenType("Before the second battle").ThenKey(13);
    ASSERT_EQ(SaveGameScreen(0), 0);
    ASSERT_EQ(Title(0), "Before the second battle");
    const std::string saved = Container(0);
    c.afterSave();
    if (c.then == kClose) {
      EXPECT_TRUE(WriteResumePoint());
    } else {
      EXPECT_TRUE(AutoSave(0));
    }
    if (c.newer) {
      EXPECT_EQ(SlotTurn(0), 9);
      EXPECT_EQ(Title(0).rfind(kAutoSaveTitle, 0), 0u) << Title(0);
    } else {
      EXPECT_EQ(Title(0), "Before the second battle");
      EXPECT_TRUE(Container(0) == saved) << "the slot holds the battle as the player saved it";
    }
    EXPECT_FALSE(harness.GaveUp());
  }
}

// Another copy of the game (or any other program) writes slot 000 between
// two of this battle's writes of it: the next write, whichever path makes it
// (the automatic save, a close, EXIT GAME), keeps what the other wrote aside
// in a free slot and tells the player where, or, with no slot free, writes
// nothing and tells him why; never writes over it unseen. The slot written
// again with the very bytes it held is no other battle.
TEST_F(AutoSaveTest, ASlotWrittenByAnotherSinceIsKeptAsideBeforeTheNextWrite) {
  enum Path { kAutoSave, kClose, kLeave };
  // kInPlace: another battle of the same size written into the very file,
  // its time stamp put back as it was.
  enum Other { kAnotherBattle, kInPlace, kTheSameBytes };
  struct Case {
    const char* what;
    Path path;
    Other other;
    bool everySlotTaken;
    int keptIn;  // 0: nowhere
  } const cases[] = {
      {"the automatic save", kAutoSave, kAnotherBattle, false, 1},
      {"a close", kClose, kAnotherBattle, false, 1},
      {"EXIT GAME", kLeave, kAnotherBattle, false, 1},
      {"the automatic save, every slot taken", kAutoSave, kAnotherBattle, true, 0},
      {"the automatic save, written in place with the same size and time stamp", kAutoSave, kInPlace,
       false, 1},
      {"a close, written in place with the same size and time stamp", kClose, kInPlace, false, 1},
      {"the automatic save, the same bytes written again", kAutoSave, kTheSameBytes, false, 0},
  };
  const fs::path slots = folder_.path() / "saved games";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    // The other copy's battle, as it would write it, in a slot of its own.
    Battle(c.other == kInPlace ? 42 : 50, 8);
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 9, 0, list)) << gContainerError;
    const fs::path others = slots / "TqSv009.dat";
    // This battle, written to the slot.
    Battle(42, 5);
    BeginBattleInHand(false);
    ASSERT_TRUE(AutoSave(0));
    // The other writes the slot, as every save does, under a new name
    // renamed over the old.
    const fs::path slot = slots / "TqSv000.dat";
    if (c.other == kInPlace) {
      const std::string bytes = ReadText("saved games/TqSv009.dat");
      ASSERT_EQ(bytes.size(), fs::file_size(slot));
      ASSERT_FALSE(bytes == Container(0));
      struct stat before {};
      ASSERT_EQ(::stat(slot.c_str(), &before), 0);
      std::FILE* f = std::fopen(slot.c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
      std::fclose(f);
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, slot.c_str(), times, 0), 0);
      WriteText("saved games/TqSv000.cmt", "The other copy's battle");
    } else {
      if (c.other == kAnotherBattle) {
        fs::copy_file(others, slots / "TqSv000.tmp");
        WriteText("saved games/TqSv000.cmt", "The other copy's battle");
      } else {
        fs::copy_file(slot, slots / "TqSv000.tmp");
      }
      fs::rename(slots / "TqSv000.tmp", slot);
    }
    fs::remove(others);
    const std::string theirs = Container(0);
    if (c.everySlotTaken) TakeSlotsBut(0, 0);
    gScenario.turn = 6;  // a command since
    RefreshResumePoint();
    harness.ClearPrinted();
    const bool told = c.keptIn != 0 || c.everySlotTaken;
    std::shared_ptr<bool> answered;
    if (told) answered = AnswerTheBox();
    testing::internal::CaptureStderr();
    bool saved = false;
    if (c.path == kAutoSave) saved = AutoSave(0);
    if (c.path == kClose) saved = WriteResumePoint();
    if (c.path == kLeave) {
      KeepWhereThePlayerLeaves();
      saved = SlotTurn(0) == 6;
    }
    testing::internal::GetCapturedStderr();
    if (c.path != kClose && told) {
      EXPECT_TRUE(*answered) << "the player is told in a box";
    }
    if (c.everySlotTaken) {
      EXPECT_FALSE(saved);
      EXPECT_TRUE(Container(0) == theirs) << "the other's battle stays in the slot";
      EXPECT_TRUE(Said("every saved game slot is taken"));
      continue;
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(SlotTurn(0), 6) << "the slot holds this battle as it stands";
    if (c.keptIn) {
      EXPECT_TRUE(Container(c.keptIn) == theirs) << "the other's battle kept aside";
      EXPECT_EQ(Title(c.keptIn), "The other copy's battle");
      if (c.path != kClose) {
        EXPECT_TRUE(Told("kept in saved game " + std::to_string(c.keptIn)));
      }
    } else {
      EXPECT_FALSE(fs::exists(slots / "TqSv001.dat")) << "nothing kept aside";
      EXPECT_FALSE(Told("Press a key to continue"));
    }
  }
  EXPECT_FALSE(harness.GaveUp());
}

// The unfinished battle of the automatic slot is kept aside, and then the
// slot cannot be written (its owner made the file read-only): every save
// after it fails as the first did, but keeps nothing aside again while the
// slot holds the battle kept; another battle written there since is kept
// aside in its turn.
TEST_F(AutoSaveTest, ABattleKeptAsideIsKeptOnceHoweverManyWritesOfTheSlotFail) {
  EmptySlots();
  const fs::path slots = folder_.path() / "saved games";
  const fs::path slot = slots / "TqSv000.dat";
  const auto readOnly = [&] {
    fs::permissions(slot, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  const auto savedGames = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(slots))
      if (e.path().extension() == ".dat") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  AnotherBattleInTheSlot();
  const std::string theirs = Container(0);
  readOnly();
  std::shared_ptr<bool> answered = AnswerTheBox();
  testing::internal::CaptureStderr();
  for (int turn = 6; turn <= 9; ++turn) {
    gScenario.turn = static_cast<uint8_t>(turn);
    EXPECT_FALSE(AutoSave(0));
  }
  WriteResumePoint();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(savedGames(), (std::vector<std::string>{"TqSv000.dat", "TqSv001.dat"}))
      << "kept aside once: " << err;
  EXPECT_TRUE(Container(1) == theirs);
  EXPECT_TRUE(Container(0) == theirs) << "the slot as it was";

  // Another battle written to the slot since: kept aside as well.
  fs::permissions(slot, fs::perms::owner_write, fs::perm_options::add);
  fs::remove(slot);
  Battle(43, 3);
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, list)) << gContainerError;
  const std::string third = Container(0);
  readOnly();
  Battle(42, 10);
  answered = AnswerTheBox();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AutoSave(0));
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(savedGames(), (std::vector<std::string>{"TqSv000.dat", "TqSv001.dat", "TqSv002.dat"})) << err;
  EXPECT_TRUE(Container(2) == third);
  fs::permissions(slot, fs::perms::owner_write, fs::perm_options::add);
}

// Lines on the standard error that say a save failed or a slot could not
// be written.
int FailureLines(const std::string& err) {
  int lines = 0;
  for (size_t at = 0; (at = err.find("AUTO-SAVE FAILED", at)) != std::string::npos; ++at) ++lines;
  for (size_t at = 0; (at = err.find("cannot be written:", at)) != std::string::npos; ++at) ++lines;
  return lines;
}

// Whatever stops the automatic save, the player is told in a box as it
// first fails, once, with its reason: free slots that cannot be written
// are not "every slot taken". Each failed save, and a close that fails,
// writes one line on the standard error, and nothing is written over the
// battle the slot holds.
TEST_F(AutoSaveTest, EveryFailureOfTheAutomaticSaveIsToldOnceInABoxWithItsReason) {
  struct Case {
    const char* what;
    bool earlierBattle;  // the slot holds another unfinished battle
    enum { kFolderAtTheSlot, kUnwritableFolder, kEverySlotTaken } how;
    const char* reason;
  } const cases[] = {
      {"a folder at the slot's file", false, Case::kFolderAtTheSlot, "Is a directory"},
      {"a folder nothing can be written in", false, Case::kUnwritableFolder,
       "Saved game 0 cannot be written"},
      {"a folder nothing can be written in, a battle to keep aside", true, Case::kUnwritableFolder,
       "no free saved game slot could be written"},
      {"every slot taken, a battle to keep aside", true, Case::kEverySlotTaken,
       "every saved game slot is taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlots();
    if (c.earlierBattle) {
      AnotherBattleInTheSlot();
    } else {
      Battle(42, 5);
      BeginBattleInHand(false);
    }
    const std::string earlier = Title(0) + "|" + Container(0);
    const fs::path slots = folder_.path() / "saved games";
    if (c.how == Case::kFolderAtTheSlot) fs::create_directory(slots / "TqSv000.dat");
    if (c.how == Case::kEverySlotTaken) TakeSlotsBut(0, 0);
    {
      std::unique_ptr<testenv::UnwritableFolder> unwritable;
      if (c.how == Case::kUnwritableFolder)
        unwritable =
            std::make_unique<testenv::UnwritableFolder>(slots, testenv::kSavedGamesFirstWrites);
      harness.ClearPrinted();
      const auto answered = AnswerTheBox();
      testing::internal::CaptureStderr();
      EXPECT_FALSE(AutoSave(0));
      const std::string first = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(*answered) << "a box waited for the key";
      EXPECT_TRUE(Told("This battle is NOT being kept"));
      EXPECT_TRUE(Said(c.reason)) << "the box says why";
      EXPECT_TRUE(Said("Save this battle by hand to keep it.")) << "and it is not cut short";
      if (c.how != Case::kEverySlotTaken) {
        EXPECT_FALSE(Told("every saved game slot is taken"));
      }
      EXPECT_EQ(FailureLines(first), 1) << first;
      // The message line ends within its bar and the window.
      int messageLines = 0;
      for (const auto& p : harness.Printed())
        if (p.text.rfind("AUTO-SAVE FAILED", 0) == 0 && p.pane >= 0 && gPane[p.pane]) {
          ++messageLines;
          const VfxPane* bar = gPane[p.pane];
          EXPECT_LE(bar->x0 + p.x + TextWidth(p.text.c_str()),
                    std::min<int>(bar->x1, gScreenWidth - 1))
              << p.text;
        }
      EXPECT_EQ(messageLines, 1);

      // Failed again, and by a close: told no more, one line each.
      harness.ClearPrinted();
      gScenario.turn = 6;
      testing::internal::CaptureStderr();
      EXPECT_FALSE(AutoSave(0));
      RefreshResumePoint();  // a command after it
      gScenario.turn = 7;
      RefreshResumePoint();
      EXPECT_FALSE(WriteResumePoint());
      const std::string later = testing::internal::GetCapturedStderr();
      EXPECT_FALSE(Told("Press a key to continue"));
      EXPECT_EQ(FailureLines(later), 2) << later;
    }
    if (c.how == Case::kFolderAtTheSlot) {
      EXPECT_TRUE(fs::is_directory(slots / "TqSv000.dat")) << "the folder stays as it was";
    } else {
      EXPECT_TRUE(Title(0) + "|" + Container(0) == earlier) << "the slot keeps what it held";
    }
    if (c.how != Case::kEverySlotTaken) {
      EXPECT_FALSE(fs::exists(slots / "TqSv001.dat")) << "nothing kept aside";
    }
    EXPECT_FALSE(harness.GaveUp());
  }
}

// A saved games folder that takes no new file at all: a save by hand would
// fail there too, so the box says nothing can be saved there instead of
// sending the player to a second failure. Run as root, the save is made
// under another user's identity, which the folder's read-only mode holds.
TEST_F(AutoSaveTest, AFolderThatTakesNoFileIsToldAsOneWhereNothingCanBeSaved) {
  EmptySlots();
  Battle(42, 5);
  BeginBattleInHand(false);
  const fs::path slots = folder_.path() / "saved games";
  const std::string earlier = Title(0) + "|" + Container(0);
  // Both are given back on every path out, a failed assertion's included.
  struct ReadOnly {
    fs::path folder;
    explicit ReadOnly(fs::path f) : folder(std::move(f)) {
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    ~ReadOnly() { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
  };
  struct AnotherUser {
    bool group = false, user = false;
    AnotherUser() {
      if (::geteuid() != 0) return;
      group = ::setegid(65534) == 0;
      user = ::seteuid(65534) == 0;
    }
    ~AnotherUser() {
      if (user) {
        EXPECT_EQ(::seteuid(0), 0);
      }
      if (group) {
        EXPECT_EQ(::setegid(0), 0);
      }
    }
  };
  {
    ReadOnly readOnly(slots);
    AnotherUser user;
    ASSERT_TRUE(::geteuid() != 0) << "root writes in any folder";
    harness.ClearPrinted();
    const auto answered = AnswerTheBox();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AutoSave(0));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(Told("This battle is NOT being kept"));
    EXPECT_TRUE(Said("Nothing can be saved in the saved games folder")) << "the box says so";
    EXPECT_FALSE(Said("Save this battle by hand"));
  }
  EXPECT_EQ(Title(0) + "|" + Container(0), earlier);
  EXPECT_TRUE(fs::is_empty(slots)) << "the trial left nothing behind";
  EXPECT_FALSE(harness.GaveUp());
}

// A disk with no free block takes a new empty file, which needs none, but
// no save: the trial writes a byte, so the box says nothing can be saved
// there. A limit of no bytes on a file's size stands in for the full disk.
TEST_F(AutoSaveTest, ADiskWithNoRoomIsToldAsOneWhereNothingCanBeSaved) {
  EmptySlots();
  Battle(42, 5);
  BeginBattleInHand(false);
  const fs::path slots = folder_.path() / "saved games";
  // Given back on every path out, a failed assertion's included.
  struct NoRoom {
    rlimit kept{};
    void (*keptSignal)(int) = SIG_DFL;
    NoRoom() {
      ::getrlimit(RLIMIT_FSIZE, &kept);
      keptSignal = std::signal(SIGXFSZ, SIG_IGN);
      rlimit none = kept;
      none.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoom() {
      ::setrlimit(RLIMIT_FSIZE, &kept);
      std::signal(SIGXFSZ, keptSignal);
    }
  };
  {
    NoRoom full;
    harness.ClearPrinted();
    const auto answered = AnswerTheBox();
    EXPECT_FALSE(AutoSave(0));
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(Told("This battle is NOT being kept"));
    EXPECT_TRUE(Said("Nothing can be saved in the saved games folder")) << "the box says so";
    EXPECT_FALSE(Said("Save this battle by hand"));
  }
  EXPECT_TRUE(fs::is_empty(slots)) << "the trial left nothing behind";
  EXPECT_FALSE(harness.GaveUp());
}

// A save that works again ends the failure: the next one that fails is
// told again, once.
TEST_F(AutoSaveTest, AFailureAfterASaveThatWorkedIsToldAgain) {
  EmptySlots();
  Battle(42, 5);
  BeginBattleInHand(false);
  const fs::path atTheSlot = folder_.path() / "saved games" / "TqSv000.dat";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fs::remove(atTheSlot);  // the saved game the round before wrote
    fs::create_directory(atTheSlot);
    harness.ClearPrinted();
    const auto answered = AnswerTheBox();
    gScenario.turn = static_cast<uint8_t>(6 + 2 * round);
    EXPECT_FALSE(AutoSave(0));
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(Told("This battle is NOT being kept"));
    fs::remove(atTheSlot);
    harness.ClearPrinted();
    gScenario.turn = static_cast<uint8_t>(7 + 2 * round);
    EXPECT_TRUE(AutoSave(0));
    EXPECT_FALSE(Told("Press a key to continue"));
  }
  EXPECT_FALSE(harness.GaveUp());
}

}  // namespace
