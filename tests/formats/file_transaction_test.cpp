#include "formats/file_transaction.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "formats/change_journal.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

using stopped::CountSteps;
using stopped::kFinished;
using stopped::kUndone;
using stopped::Restore;
using stopped::Snapshot;
using stopped::StopAt;

// Two slots' files in a folder of their own.
struct Folder {
  Folder() { stopped::LaySlots(dir_.path()); }
  std::string P(const std::string& name) const { return (dir_.path() / name).string(); }
  testenv::TempDir dir_;
};

class FileTransactionTest : public ::testing::Test, protected Folder {};

// What a caller writes under a name it claimed, through the saver every
// caller writes with.
void CallerWrites(const std::string& path, const std::string& contents) {
  std::string why;
  ASSERT_TRUE(ReplaceFileContents(path, contents.data(), contents.size(), &why)) << why;
}

TEST_F(FileTransactionTest, CopiesMovesAndRemovalsTakeEffectTogether) {
  dir_.Write("a.dat.tmp", "a file of the user's");
  dir_.Write("b.dat.old", "another file of the user's");
  FileTransaction tx;
  tx.Copy(P("a.dat"), P("b.dat"));
  tx.Move(P("a.cmt"), P("b.cmt"));
  tx.Remove(P("b.txt"));
  std::string why = "stale";
  ASSERT_TRUE(tx.Commit(&why)) << why;
  EXPECT_EQ(why, "");
  const std::map<std::string, std::string> expected = {
      {"a.dat", "scenario a"},
      {"b.dat", "scenario a"},
      {"b.cmt", "title a"},
      {"a.dat.tmp", "a file of the user's"},
      {"b.dat.old", "another file of the user's"},
  };
  EXPECT_EQ(Snapshot(dir_.path()), expected) << "nothing temporary is left, nothing of the user's taken";
}

// Whichever step fails, every file is as it was, and the reason names the
// file that stopped it.
TEST_F(FileTransactionTest, AFailureAtAnyStepLeavesEveryFileAsItWas) {
  const struct {
    const char* name;
    std::function<void(const testenv::TempDir&)> prepare;
    std::function<void(FileTransaction&, const Folder&)> plan;
    const char* named;  // in the reason
  } cases[] = {
      {"a source that is missing", [](const testenv::TempDir&) {},
       [](FileTransaction& tx, const Folder& t) {
         tx.Copy(t.P("a.dat"), t.P("b.dat"));
         tx.Move(t.P("gone.cmt"), t.P("b.cmt"));
       },
       "gone.cmt"},
      {"a destination that is a folder",
       [](const testenv::TempDir& d) { d.Write("b.cmt/inside", "x"); },
       [](FileTransaction& tx, const Folder& t) {
         tx.Move(t.P("a.dat"), t.P("b.dat"));
         tx.Move(t.P("a.cmt"), t.P("b.cmt"));
       },
       "b.cmt"},
      {"a read-only file that should go",
       [](const testenv::TempDir& d) { fs::permissions(d.path() / "b.txt", fs::perms::owner_read); },
       [](FileTransaction& tx, const Folder& t) {
         tx.Copy(t.P("a.dat"), t.P("b.dat"));
         tx.Remove(t.P("b.txt"));
       },
       "b.txt"},
      {"a read-only source of a move",
       [](const testenv::TempDir& d) { fs::permissions(d.path() / "a.cmt", fs::perms::owner_read); },
       [](FileTransaction& tx, const Folder& t) {
         tx.Move(t.P("a.dat"), t.P("c.dat"));
         tx.Move(t.P("a.cmt"), t.P("c.cmt"));
       },
       "a.cmt"},
      // The disk full as the new file is copied beside its place: the
      // copy that could not be written is named, not the file copied.
      {"a temporary copy that cannot be written",
       [](const testenv::TempDir&) {
         gChangeDiskCall = [](const char* call, const std::string& path) {
           return std::string(call) == "copy" && path.find(".tmp") != std::string::npos ? ENOSPC : 0;
         };
       },
       [](FileTransaction& tx, const Folder& t) { tx.Copy(t.P("a.dat"), t.P("b.dat")); }, "b.dat.tmp: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder fresh;
    c.prepare(fresh.dir_);
    const auto before = Snapshot(fresh.dir_.path());
    std::string why;
    {
      FileTransaction tx;
      c.plan(tx, fresh);
      EXPECT_FALSE(tx.Commit(&why));
    }
    gChangeDiskCall = nullptr;
    EXPECT_NE(why.find(c.named), std::string::npos) << why;
    EXPECT_EQ(Snapshot(fresh.dir_.path()), before);
    for (const auto& e : fs::recursive_directory_iterator(fresh.dir_.path()))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
  }
}

// A caller that writes a file itself claims its name first: a roll-back
// (asked for, or by leaving the transaction uncommitted) takes the written
// file away and brings the old one back; a commit keeps the new one.
TEST_F(FileTransactionTest, AClaimedNameKeepsOrDropsWhatTheCallerWrote) {
  const auto before = Snapshot(dir_.path());
  for (int ending = 0; ending < 3; ++ending) {
    SCOPED_TRACE(ending);
    std::string why;
    {
      FileTransaction tx;
      ASSERT_TRUE(tx.Claim(P("b.dat"), &why)) << why;
      ASSERT_TRUE(tx.Claim(P("new.cmt"), &why)) << why;
      EXPECT_EQ(testenv::FileContents(P("b.dat")), "scenario b") << "kept under its name until the caller writes";
      CallerWrites(P("b.dat"), "written by the caller");
      CallerWrites(P("new.cmt"), "a new title");
      if (ending == 0) tx.RollBack();
      if (ending == 2) {
        ASSERT_TRUE(tx.Commit(&why)) << why;
      }
    }
    if (ending < 2) {
      EXPECT_EQ(Snapshot(dir_.path()), before);
    } else {
      auto expected = before;
      expected["b.dat"] = "written by the caller";
      expected["new.cmt"] = "a new title";
      EXPECT_EQ(Snapshot(dir_.path()), expected);
    }
  }
  // A link is set aside whole: what the caller writes under its name never
  // reaches the file it points to unless the change is kept.
  fs::create_symlink("a.dat", P("link.dat"));
  {
    FileTransaction tx;
    std::string why;
    ASSERT_TRUE(tx.Claim(P("link.dat"), &why)) << why;
    CallerWrites(P("link.dat"), "written by the caller");
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(P("link.dat"))));
  EXPECT_EQ(testenv::FileContents(P("a.dat")), "scenario a");
  fs::remove(P("link.dat"));

  dir_.Write("folder/inside", "x");
  FileTransaction tx;
  std::string why;
  EXPECT_FALSE(tx.Claim(P("folder"), &why));
  EXPECT_NE(why.find("folder"), std::string::npos);
}

// A file another program saves under a claimed name while the change is
// at work (it takes no lock to save) is none of the change's: the
// roll-back leaves it, with the copy kept of what stood there before, and
// names it; what the caller wrote through its saver is still undone.
TEST_F(FileTransactionTest, ARollBackLeavesWhatAnotherProgramSavedUnderAClaimedName) {
  const struct {
    const char* name;
    bool callerWrites;  // before the other program saves
  } cases[] = {{"b.dat", false}, {"b.dat", true}, {"new.cmt", false}, {"new.cmt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.callerWrites ? ", written by the caller first" : ""));
    Folder t;
    FileTransaction tx;
    std::string why;
    ASSERT_TRUE(tx.Claim(t.P("b.dat"), &why)) << why;
    ASSERT_TRUE(tx.Claim(t.P("new.cmt"), &why)) << why;
    const std::string other = c.name == std::string("b.dat") ? "new.cmt" : "b.dat";
    ASSERT_TRUE(ReplaceFileContents(t.P(other), "written by the caller", 21, &why)) << why;
    if (c.callerWrites) {
      ASSERT_TRUE(ReplaceFileContents(t.P(c.name), "written by the caller", 21, &why)) << why;
    }
    t.dir_.Write(c.name, "saved by another program");
    const std::vector<std::string> told = tx.RollBack();
    EXPECT_EQ(testenv::FileContents(t.P(c.name)), "saved by another program");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(t.P(c.name) + ": left as it is", 0), 0u) << told[0];
    if (other == "b.dat") {
      EXPECT_EQ(testenv::FileContents(t.P("b.dat")), "scenario b");
      EXPECT_FALSE(fs::exists(t.P("b.dat.old")));
    } else {
      EXPECT_FALSE(fs::exists(t.P("new.cmt")));
      EXPECT_EQ(testenv::FileContents(t.P("b.dat.old")), "scenario b") << "the copy of what stood there stays";
    }
    EXPECT_FALSE(fs::exists(t.P(kChangeJournalName)));
  }
}

// A change committed with a claimed name its caller did not write leaves
// a temporary another program is saving under that name since the claim:
// only what the change wrote is its own.
TEST_F(FileTransactionTest, ACommitLeavesATemporaryAnotherProgramIsWriting) {
  FileTransaction tx;
  std::string why;
  ASSERT_TRUE(tx.Claim(P("b.dat"), &why)) << why;
  dir_.Write("b.dat.tmp", "another program's save");
  ASSERT_TRUE(tx.Commit(&why)) << why;
  EXPECT_EQ(testenv::FileContents(P("b.dat.tmp")), "another program's save");
  EXPECT_EQ(testenv::FileContents(P("b.dat")), "scenario b");
  EXPECT_FALSE(fs::exists(P("b.dat.old")));
  EXPECT_FALSE(fs::exists(P(kChangeJournalName)));
}

// A roll-back that left a file another program saved under a claimed
// name, stopped at any of its steps and put right at the next start,
// keeps the earlier file it kept aside: the only copy of what stood there
// before the change.
TEST_F(FileTransactionTest, ARollBackStoppedAfterLeavingAFileKeepsItsEarlierFile) {
  auto setUp = [](const Folder& t, FileTransaction& tx) {
    std::string why;
    ASSERT_TRUE(tx.Claim(t.P("b.dat"), &why)) << why;
    ASSERT_TRUE(tx.Claim(t.P("new.cmt"), &why)) << why;
    CallerWrites(t.P("new.cmt"), "written by the caller");
    t.dir_.Write("b.dat", "saved by another program");
  };
  int setUpSteps = 0, total = 0;
  {
    Folder t;
    FileTransaction tx;
    setUpSteps = CountSteps([&] { setUp(t, tx); });
    total = setUpSteps + CountSteps([&] { tx.RollBack(); });
  }
  ASSERT_GT(total, setUpSteps + 1);
  for (int j = setUpSteps + 1; j <= total; ++j) {
    SCOPED_TRACE("the roll-back stopped after its step " + std::to_string(j - setUpSteps));
    Folder t;
    StopAt(j, [&] {
      FileTransaction tx;
      setUp(t, tx);
      tx.RollBack();
    });
    const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
    EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
    EXPECT_EQ(testenv::FileContents(t.P("b.dat")), "saved by another program");
    EXPECT_EQ(testenv::FileContents(t.P("b.dat.old")), "scenario b");
    EXPECT_FALSE(fs::exists(t.P("new.cmt")));
  }
}

// A roll-back that cannot put a file back says which, instead of leaving
// the caller to report every file as it was.
TEST_F(FileTransactionTest, ARollBackNamesTheFilesItCouldNotPutBack) {
  FileTransaction tx;
  std::string why;
  ASSERT_TRUE(tx.Claim(P("b.dat"), &why)) << why;
  ASSERT_TRUE(tx.Claim(P("new.cmt"), &why)) << why;
  CallerWrites(P("new.cmt"), "a new title");
  // The copy kept aside is taken away, so b.dat cannot be brought back.
  for (const auto& e : fs::directory_iterator(dir_.path()))
    if (e.path().filename().string().rfind("b.dat.old", 0) == 0) fs::remove(e.path());
  CallerWrites(P("b.dat"), "written by the caller");
  const std::vector<std::string> lost = tx.RollBack();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_NE(lost[0].find(P("b.dat")), std::string::npos) << lost[0];
  EXPECT_FALSE(fs::exists(P("new.cmt"))) << "what could be undone still is";

  // The record of the change stays, so that the next start tries again,
  // and no other change is made over it.
  EXPECT_TRUE(fs::exists(P(kChangeJournalName)));
  FileTransaction over;
  over.Copy(P("a.dat"), P("e.dat"));
  EXPECT_FALSE(over.Commit(&why));
  EXPECT_NE(why.find(kChangeJournalName), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(P("e.dat")));
  const LeftBehind again = RecoverInterruptedChange(dir_.path().string());
  ASSERT_EQ(again.failed.size(), 1u);
  EXPECT_NE(again.failed[0].find(P("b.dat")), std::string::npos) << again.failed[0];

  // A commit that fails before any change lists nothing.
  Folder other;
  FileTransaction failing;
  other.dir_.Write("c.dat", "scenario c");
  failing.Copy(other.P("a.dat"), other.P("c.dat"));
  failing.Copy(other.P("gone.dat"), other.P("d.dat"));
  EXPECT_FALSE(failing.Commit(&why));
  EXPECT_NE(why.find("gone.dat"), std::string::npos) << why;
  EXPECT_TRUE(failing.NotRestored().empty()) << "nothing was changed";
  EXPECT_EQ(testenv::FileContents(other.P("c.dat")), "scenario c");
}

// A change over two slots of files (the caller writes c.dat over an old
// one; a.dat and a.cmt move over b's files; b.txt goes), beside files of
// the user's named like kept copies and temporaries.
void PrepareChange(const Folder& t) { stopped::PrepareChange(t.dir_.path()); }
void RunChange(const Folder& t) { stopped::RunChange(t.dir_.path()); }

// The change made whole in a folder of its own: the folder before it and
// after it; the steps it took on disk in *steps.
std::pair<std::map<std::string, std::string>, std::map<std::string, std::string>> MakeWholeChange(
    int* steps = nullptr) {
  Folder whole;
  PrepareChange(whole);
  auto before = Snapshot(whole.dir_.path());
  const int taken = CountSteps([&] { RunChange(whole); });
  if (steps) *steps = taken;
  return {std::move(before), Snapshot(whole.dir_.path())};
}

std::string Listing(const std::map<std::string, std::string>& files) {
  std::string text;
  for (const auto& [name, contents] : files) text += "\n  " + name + ": " + contents;
  return text;
}

// Stopped after any step (killed, crashed, the power gone once its writes
// are on the disk), the change is undone whole or finished whole at the
// next start: the folder is exactly as before it or exactly as after it,
// no temporary or kept copy left, the user's own files as they were, and
// the user is told which. A recovery stopped in its turn ends the same
// when run again.
TEST_F(FileTransactionTest, AChangeStoppedAtAnyStepIsWhollyUndoneOrFinished) {
  int total = 0;
  // Named, not bound: the judge below captures them.
  const auto change = MakeWholeChange(&total);
  const auto& before = change.first;
  const auto& after = change.second;
  ASSERT_GT(total, 12);
  ASSERT_NE(before, after);

  // The folder after a recovery: exactly before or exactly after, told
  // once and as it is; true for before.
  auto judge = [&](const Folder& t, const LeftBehind& found, bool first) {
    const std::string folder = t.dir_.path().string();
    const auto now = Snapshot(t.dir_.path());
    const bool undone = now == before, finished = now == after;
    EXPECT_TRUE(undone || finished) << "a mix:" << Listing(now);
    EXPECT_TRUE(found.failed.empty()) << found.failed.front();
    EXPECT_TRUE(found.busy.empty());
    EXPECT_LE(found.changes.size(), 1u);
    if (!found.changes.empty()) {
      EXPECT_EQ(found.changes[0], undone ? kUndone : kFinished);
    } else if (first) {
      EXPECT_TRUE(finished) << "an undone change is told";
    }
    EXPECT_TRUE(RecoverInterruptedChange(folder).empty()) << "nothing is told twice";
    EXPECT_EQ(Snapshot(t.dir_.path()), now);
    return undone;
  };

  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  std::vector<std::map<std::string, std::string>> stopped(total + 1);
  int mostToUndo = 0, mostToFinish = 0, undoSteps = -1, finishSteps = -1;
  for (int k = 1; k <= total; ++k) {
    SCOPED_TRACE("the change stopped after step " + std::to_string(k));
    Folder t;
    PrepareChange(t);
    StopAt(k, [&] { RunChange(t); });
    stopped[k] = Snapshot(t.dir_.path());
    LeftBehind found;
    const int steps = CountSteps([&] { found = RecoverInterruptedChange(t.dir_.path().string()); });
    const bool undone = judge(t, found, true);
    int& most = undone ? mostToUndo : mostToFinish;
    int& mostSteps = undone ? undoSteps : finishSteps;
    if (steps > mostSteps) {
      most = k;
      mostSteps = steps;
    }
  }
  // A recovery stopped at each of its own steps, of the stopped changes
  // that leave it the most to undo and to finish, ends the same when run
  // again.
  ASSERT_GT(undoSteps, 4);
  ASSERT_GT(finishSteps, 2);
  for (const int k : {mostToUndo, mostToFinish}) {
    const int steps = k == mostToUndo ? undoSteps : finishSteps;
    for (int j = 1; j <= steps; ++j) {
      SCOPED_TRACE("the change stopped after step " + std::to_string(k) + ", its recovery after step " +
                   std::to_string(j));
      Folder t;
      Restore(t.dir_.path(), stopped[k]);
      const std::string folder = t.dir_.path().string();
      StopAt(j, [&] { RecoverInterruptedChange(folder); });
      judge(t, RecoverInterruptedChange(folder), false);
    }
  }
  GTEST_FLAG_SET(death_test_style, style);
}

// A temporary or kept copy the change made under a name it chose free is
// its own whatever it holds. Stopped, or failed by a full disk, once such
// a file stands and before its bytes are in it, the change is undone
// whole: the file goes, nothing is told of it, and the same change made
// again succeeds. With hard links, and without them (every kept copy then
// made by copying).
TEST_F(FileTransactionTest, AChangeStoppedOrFailedBeforeAMadeFilesBytesLeavesNothingBehind) {
  const auto change = MakeWholeChange();
  const auto& before = change.first;
  const auto& after = change.second;
  for (const bool links : {true, false}) {
    auto run = [links](const std::function<void()>& what) { links ? what() : stopped::WithoutLinks(what); };
    int fills = 0;
    {
      Folder whole;
      PrepareChange(whole);
      run([&] { fills = stopped::CountFills([&] { RunChange(whole); }); });
      EXPECT_EQ(Snapshot(whole.dir_.path()), after);
    }
    // The saver's temporary, the kept copy of the claimed file, the two
    // staged copies, and without links the kept copy of the file replaced.
    ASSERT_EQ(fills, links ? 4 : 5);
    for (int k = 1; k <= fills; ++k)
      for (const bool stop : {true, false}) {
        SCOPED_TRACE(std::string(stop ? "stopped" : "failed") + " at fill " + std::to_string(k) +
                     (links ? "" : ", without links"));
        Folder t;
        PrepareChange(t);
        const std::string folder = t.dir_.path().string();
        if (stop) {
          run([&] { stopped::StopAtFill(k, [&] { RunChange(t); }); });
          const LeftBehind found = RecoverInterruptedChange(folder);
          EXPECT_EQ(DescribeLeftBehind(found), kUndone) << "the empty file is the change's: nothing else is told";
        } else {
          std::vector<std::string> notRestored;
          bool made = true;
          run([&] { stopped::FailFill(k, [&] { made = stopped::MakeChange(t.dir_.path(), &notRestored); }); });
          EXPECT_FALSE(made);
          EXPECT_EQ(notRestored, std::vector<std::string>{});
          EXPECT_FALSE(fs::exists(t.P(kChangeJournalName)));
        }
        EXPECT_EQ(Snapshot(t.dir_.path()), before) << "wholly as before";
        EXPECT_TRUE(stopped::MakeChange(t.dir_.path())) << "the same change again";
        EXPECT_EQ(Snapshot(t.dir_.path()), after);
      }
  }
}

// An undo that leaves a file as it found it (another program wrote it
// after the change kept its earlier file aside) records that before its
// mark that every file stands: stopped at any of its steps after, and run
// again, it keeps the earlier file it kept, and tells the same.
TEST_F(FileTransactionTest, ARecoveryStoppedAfterLeavingAFileKeepsItsEarlierFileWhenRunAgain) {
  int total = 0;
  MakeWholeChange(&total);
  const std::string left = "b.dat: left as it is (its earlier file is kept as b.dat.old)";
  int tried = 0;
  for (int k = 1; k <= total; ++k) {
    // The change stopped once b.dat's earlier file is kept and before the
    // change is committed; another program then saves b.dat.
    std::map<std::string, std::string> stoppedThere;
    {
      Folder t;
      PrepareChange(t);
      StopAt(k, [&] { RunChange(t); });
      const ChangeJournal read = [&] {
        ChangeJournal journal;
        std::string why;
        ReadChangeJournal(t.dir_.path().string(), &journal, &why);
        return journal;
      }();
      const bool keptB = std::any_of(read.steps.begin(), read.steps.end(),
                                     [](const JournalStep& s) { return s.target == "b.dat" && s.kept; });
      if (!keptB || read.committed) continue;
      t.dir_.Write("b.dat.saved", "another program's b");
      fs::rename(t.P("b.dat.saved"), t.P("b.dat"));
      stoppedThere = Snapshot(t.dir_.path());
    }
    ++tried;
    int steps = 0;
    {
      Folder t;
      Restore(t.dir_.path(), stoppedThere);
      LeftBehind found;
      steps = CountSteps([&] { found = RecoverInterruptedChange(t.dir_.path().string()); });
      EXPECT_NE(DescribeLeftBehind(found).find(t.P(left)), std::string::npos) << DescribeLeftBehind(found);
    }
    for (int j = 1; j <= steps; ++j) {
      SCOPED_TRACE("the change stopped after step " + std::to_string(k) + ", its recovery after step " +
                   std::to_string(j));
      Folder t;
      Restore(t.dir_.path(), stoppedThere);
      const std::string folder = t.dir_.path().string();
      StopAt(j, [&] { RecoverInterruptedChange(folder); });
      const bool journalLeft = fs::exists(t.P(kChangeJournalName));
      const LeftBehind found = RecoverInterruptedChange(folder);
      EXPECT_EQ(testenv::FileContents(t.P("b.dat")), "another program's b");
      EXPECT_EQ(testenv::FileContents(t.P("b.dat.old")), "scenario b") << "the only copy of b before the change";
      if (journalLeft) {
        EXPECT_NE(DescribeLeftBehind(found).find(t.P(left)), std::string::npos) << DescribeLeftBehind(found);
        EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      }
    }
  }
  EXPECT_GT(tried, 0);
}

Folder* gAtWork = nullptr;

// While a change holds its folder, a recovery (as another program would
// start it) and a second change find it at work: they touch nothing and
// say so, and the change goes on to its end.
TEST_F(FileTransactionTest, NothingIsDoneUnderAChangeAtWork) {
  PrepareChange(*this);
  Folder whole;
  PrepareChange(whole);
  RunChange(whole);
  const auto after = Snapshot(whole.dir_.path());
  static int checked;
  checked = 0;
  gAtWork = this;
  gFileTransactionStepDone = [] {
    static bool inside = false;
    if (inside) return;
    inside = true;
    const Folder& t = *gAtWork;
    const auto now = Snapshot(t.dir_.path());
    const std::string folder = t.dir_.path().string();
    const LeftBehind found = RecoverInterruptedChange(folder);
    EXPECT_EQ(found.busy, std::vector<std::string>{folder});
    EXPECT_TRUE(found.changes.empty());
    EXPECT_TRUE(found.failed.empty());
    FileTransaction other;
    other.Copy(t.P("a.dat"), t.P("z.dat"));
    std::string why;
    EXPECT_FALSE(other.Commit(&why));
    EXPECT_NE(why.find("another program is changing the files here"), std::string::npos) << why;
    EXPECT_EQ(Snapshot(t.dir_.path()), now) << "touched under the change at work";
    ++checked;
    inside = false;
  };
  RunChange(*this);
  gFileTransactionStepDone = nullptr;
  EXPECT_GT(checked, 12);
  EXPECT_EQ(Snapshot(dir_.path()), after);
}

// A recovery acts on a journal alone: a folder of the user's own copies
// and temporaries is left exactly as it was, and a journal that does not
// read back whole (or was never one) is reported and acted on in no way,
// whatever it names.
TEST_F(FileTransactionTest, NoFileAJournalDoesNotNameIsTouched) {
  const std::string opening = JournalOpening({"The move of scenario 9 to slot 12", "both are as they were", "done", {}});
  std::string changed = opening + JournalRecord({"go", "tqscn009.dat", "tqscn009.dat.old"});
  changed[changed.size() - 12] = 'X';
  const struct {
    const char* name;
    std::string journal;  // none when empty
    const char* reported;   // in the damaged journal's line; none when empty
  } cases[] = {
      {"the user's own copies and temporaries", "", ""},
      {"not a journal", "a file of the user's\n", "not a change journal"},
      {"a record changed", changed, "does not read back whole"},
      {"a name outside the folder", opening + JournalRecord({"go", "../outside.dat", "../outside.dat.old"}),
       "a name it may not hold"},
      {"a kept copy not named after its file", opening + JournalRecord({"go", "tqscn009.dat", "notes.old"}),
       "not named after its file"},
      {"a kept mark for no kept copy",
       opening + JournalRecord({"claim", "tqscn012.dat", "", "tqscn012.dat.tmp"}) + JournalKeptRecord("tqscn012.dat"),
       "no kept copy"},
      {"a record after the commit mark",
       opening + JournalCommitRecord() + JournalRecord({"go", "tqscn009.dat", "tqscn009.dat.old"}), "after the commit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir root;
    root.Write("outside.dat.old", "a file outside the folder");
    root.Write("scenarios/tqscn009.dat", "nine");
    root.Write("scenarios/tqscn009.dat.old", "nine");  // the same as its file
    root.Write("scenarios/tqscn003.dat", "three");
    root.Write("scenarios/tqscn003.dat.old", "an older three");
    root.Write("scenarios/tqscn012.dat.old", "26 bytes of the user's own");  // no file of its name
    root.Write("scenarios/tqscn003.dat.tmp", "the user's");
    root.Write("scenarios/notes.old", "the user's notes");
    if (!c.journal.empty()) root.Write(std::string("scenarios/") + kChangeJournalName, c.journal);
    const auto before = Snapshot(root.path());
    const std::string folder = (root.path() / "scenarios").string();
    for (int start = 0; start < 2; ++start) {
      const LeftBehind found = RecoverInterruptedChange(folder);
      EXPECT_EQ(Snapshot(root.path()), before);
      EXPECT_TRUE(found.changes.empty());
      EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      if (*c.reported == 0) {
        EXPECT_TRUE(found.empty()) << DescribeLeftBehind(found);
      } else {
        ASSERT_EQ(found.damaged.size(), 1u);
        EXPECT_EQ(found.damaged[0].file, (fs::path(folder) / kChangeJournalName).string());
        EXPECT_NE(found.damaged[0].how.find(c.reported), std::string::npos) << found.damaged[0].how;
      }
    }
  }
}

// Whatever a stranger left under the journal's or the lock's name, a
// recovery ends at once, touches nothing of a damaged kind and says so,
// and every change in that folder is refused with what the user can do;
// nothing is promised for a next start that would find it the same.
TEST_F(FileTransactionTest, AHostileJournalOrLockIsToldAndActedOnInNoWay) {
  for (const stopped::HostileFile& file : stopped::HostileFiles()) {
    SCOPED_TRACE(file.name);
    Folder t;
    file.lay(t.dir_.path());
    const auto before = Snapshot(t.dir_.path());
    const std::string folder = t.dir_.path().string();
    LeftBehind found;
    stopped::WithinLimit([&] {
      found = RecoverInterruptedChange(folder);
      return std::string();
    });
    const std::string told = DescribeLeftBehind(found);
    stopped::ExpectTold(file, told, t.dir_.path());
    EXPECT_EQ(told.find("tried again"), std::string::npos) << told.substr(0, 2000);
    if (file.found == stopped::HostileFile::kNothing) {
      EXPECT_TRUE(found.empty()) << told;
      EXPECT_EQ(Snapshot(t.dir_.path()), before);
    }
    if (file.found != stopped::HostileFile::kDamaged) {
      EXPECT_TRUE(found.damaged.empty());
      continue;
    }
    ASSERT_EQ(found.damaged.size(), 1u);
    EXPECT_EQ(Snapshot(t.dir_.path()), before);
    std::string why;
    stopped::WithinLimit([&] {
      FileTransaction tx;
      tx.Copy(t.P("a.dat"), t.P("c.dat"));
      EXPECT_FALSE(tx.Commit(&why));
      return std::string();
    });
    EXPECT_NE(why.find(found.damaged[0].file), std::string::npos) << why;
    EXPECT_NE(why.find("until it is deleted, no file in that folder can be changed"), std::string::npos) << why;
    EXPECT_EQ(Snapshot(t.dir_.path()), before);
  }
}

// A change refused over a damaged journal quotes what is wrong with it as
// a line the user reads at a glance: a stranger's record of a name as long
// as a journal may be, with characters a terminal would obey, is cut.
TEST_F(FileTransactionTest, ARefusalOverADamagedJournalQuotesItInAReadableLine) {
  const std::string name = "\x1b[2J" + std::string(300000, 'x');
  dir_.Write(kChangeJournalName,
             JournalOpening({"The move of a to b", "a and b are as they were", "b is a", {}}) +
                 JournalRecord({"claim", name, "", name + ".tmp"}));
  FileTransaction tx;
  tx.Copy(P("a.dat"), P("c.dat"));
  std::string why;
  EXPECT_FALSE(tx.Commit(&why));
  EXPECT_NE(why.find("a name it may not hold: ?[2Jxxx"), std::string::npos) << why.substr(0, 300);
  EXPECT_NE(why.find("until it is deleted, no file in that folder can be changed"),
            std::string::npos)
      << why.substr(0, 300);
  EXPECT_EQ(why.find('\x1b'), std::string::npos);
  EXPECT_LE(why.size(), P(kChangeJournalName).size() + 2 * stopped::kLongestToldLine)
      << why.substr(0, 300);
}

// In a folder of a long path, a told line is cut in the path (its start
// gives way to "...", its end still names the folder or file): what is
// wrong is read whole.
TEST(DescribeLeftBehind, ALineIsCutInItsPathNeverInItsReason) {
  testenv::TempDir dir;
  fs::path deep = dir.path();
  for (int i = 0; i < 5; ++i) deep /= std::string(48, static_cast<char>('p' + i));
  const fs::path folder = deep / "scenarios";
  const std::string opening = JournalOpening({"The move of a to b", "a and b are as they were", "b is a", {}});
  std::string changed = opening + JournalRecord({"go", "b.txt", "b.txt.old"});
  changed[changed.size() - 12] = 'X';
  const struct {
    const char* name;
    std::function<void()> lay;
    std::string whole;  // the end of a line, read whole
  } cases[] = {
      {"a record that does not read back whole",
       [&] { std::ofstream(folder / kChangeJournalName, std::ios::binary) << changed; },
       "/scenarios is damaged: a record that does not read back whole."},
      {"not a journal", [&] { std::ofstream(folder / kChangeJournalName) << "a file of the user's\n"; },
       "/scenarios is damaged: not a change journal."},
      {"a pipe under the lock's name", [&] { ASSERT_EQ(::mkfifo((folder / kChangeLockName).c_str(), 0644), 0); },
       "/scenarios is damaged: a pipe where the lock file should be."},
      {"a file the journal cannot show is its own",
       [&] {
         std::ofstream(folder / kChangeJournalName, std::ios::binary)
             << opening + JournalRecord({"place", "b.dat", "b.dat.tmp", ""});
       },
       "/scenarios/b.dat: left as it is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    stopped::LaySlots(folder);
    c.lay();
    const std::string told = DescribeLeftBehind(RecoverInterruptedChange(folder.string()));
    std::istringstream lines(told);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), stopped::kLongestToldLine) << line;
      if (line.size() < c.whole.size() || line.compare(line.size() - c.whole.size(), c.whole.size(), c.whole) != 0)
        continue;
      found = true;
      EXPECT_NE(line.find("..."), std::string::npos) << "the path is cut: " << line;
      EXPECT_EQ(line.find(dir.path().string()), std::string::npos) << "its start gives way: " << line;
    }
    EXPECT_TRUE(found) << told;
  }
}

// A long story and a long folder on one damaged journal's line: the story
// and the path give way, each marked, and the words between them and what
// is wrong are read whole.
TEST(DescribeLeftBehind, ALongStoryGivesWayBeforeTheWordsAroundThePath) {
  const std::string folder = "/home/user/" + std::string(150, 'g') + "/scenarios";
  for (const std::string& story : {"The renumbering of campaign " + std::string(80, 'c'),
                                   "The renumbering of \xC3\xA9t\xC3\xA9 " + std::string(48, 'c')}) {
    LeftBehind found;
    found.damaged = {{folder + "/" + kChangeJournalName, "a record that does not read back whole", false, story, {}, {}}};
    const std::string told = DescribeLeftBehind(found);
    const std::string first = told.substr(0, told.find('\n'));
    EXPECT_LE(first.size(), stopped::kLongestToldLine) << first;
    EXPECT_EQ(first.rfind("The renumbering of ", 0), 0u) << first;
    EXPECT_NE(first.find("... was stopped, and its record in ..."), std::string::npos) << first;
    EXPECT_NE(first.find("ggg/scenarios is damaged: a record that does not read back whole."), std::string::npos)
        << first;
  }
}

// A damaged journal tells the user which of his files it names, the copies
// it kept of them that still stand, and what he can do, in a few short
// lines of plain text whatever it holds.
TEST(DescribeLeftBehind, ADamagedJournalNamesItsFilesAndWhatToDo) {
  testenv::TempDir dir;
  const fs::path folder = dir.path() / "scenarios";
  dir.Write("scenarios/tqscn012.dat.old", "twelve as it was");
  std::string records = JournalOpening({"The move of scenario 9 to slot 12", "both are as they were", "done", {}}) +
                        JournalRecord({"place", "tqscn012.dat", "tqscn012.dat.tmp", "tqscn012.dat.old"}) +
                        JournalRecord({"go", "tqscn009.dat", "tqscn009.dat.old"});
  records += JournalRecord({"go", "u0.txt", "u.txt.old"});
  dir.Write("scenarios/" + std::string(kChangeJournalName), records);
  const LeftBehind found = RecoverInterruptedChange(folder.string());
  ASSERT_EQ(found.damaged.size(), 1u);
  const std::string text = DescribeLeftBehind(found);
  const std::string journal = (folder / kChangeJournalName).string();
  const std::string expected =
      "The move of scenario 9 to slot 12 was stopped, and its record in " + folder.string() +
      " is damaged: a kept copy or temporary not named after its file: u0.txt.\n"
      "  Nothing was done from it and no file was touched.\n"
      "  The files it names: tqscn012.dat, tqscn009.dat.\n"
      "  The copies it kept of them, as they were: tqscn012.dat.old.\n"
      "  Check those files, then delete .hexmarch-change from it; until it is deleted, no file in that folder can be "
      "changed.";
  EXPECT_EQ(text, expected);

  // Many names and a long story, with characters a terminal would obey.
  DamagedRecord many{journal, "a record that does not read back whole", false, std::string(5000, 'w') + "\x1b[2J", {}, {}};
  for (int i = 0; i < 500; ++i) many.files.push_back("tqscn" + std::to_string(i) + ".dat");
  LeftBehind lots;
  lots.damaged = {many, many};
  const std::string long_text = DescribeLeftBehind(lots);
  std::istringstream lines(long_text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), stopped::kLongestToldLine) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  }
  EXPECT_LE(count, 10u) << long_text;
  EXPECT_NE(long_text.find("tqscn0.dat, tqscn1.dat"), std::string::npos) << long_text;
  EXPECT_NE(long_text.find(" more."), std::string::npos) << long_text;
}

// The record a stop cut short announces a step never begun: the steps
// before it are undone, and the files it names are not touched.
TEST_F(FileTransactionTest, ARecordCutShortIsAStepNeverBegun) {
  fs::rename(P("b.txt"), P("b.txt.old"));
  dir_.Write("a.cmt.old", "the user's");
  const std::string go = JournalRecord({"go", "a.cmt", "a.cmt.old"});
  dir_.Write(kChangeJournalName, JournalOpening({"The deletion of b", "b is as it was", "b is free", {}}) +
                                     JournalRecord({"go", "b.txt", "b.txt.old"}) + go.substr(0, go.size() - 3));
  const LeftBehind found = RecoverInterruptedChange(dir_.path().string());
  EXPECT_EQ(found.changes, std::vector<std::string>{"The deletion of b was stopped; b is as it was."});
  const std::map<std::string, std::string> expected = {
      {"a.dat", "scenario a"}, {"a.cmt", "title a"},   {"a.cmt.old", "the user's"},
      {"b.dat", "scenario b"}, {"b.txt", "briefing b"},
  };
  EXPECT_EQ(Snapshot(dir_.path()), expected);
}

// A journal whose last record a stop cut short (a large write ended
// midway, the power gone before it was flushed) is added to only after
// that piece is dropped: the recovery's own mark must read back whole
// when the recovery is stopped in its turn and run again.
TEST_F(FileTransactionTest, ARecoveryStoppedAfterARecordCutShortEndsTheSameWhenRunAgain) {
  const std::string go = JournalRecord({"go", "a.cmt", "a.cmt.old"});
  const std::string journal = JournalOpening({"The deletion of b", "b is as it was", "b is free", {}}) +
                              JournalRecord({"go", "b.txt", "b.txt.old"});
  const std::map<std::string, std::string> expected = {
      {"a.dat", "scenario a"}, {"a.cmt", "title a"}, {"b.dat", "scenario b"}, {"b.txt", "briefing b"}};
  const struct {
    const char* name;
    std::string tail;
  } cuts[] = {
      {"a record cut in its middle", go.substr(0, go.size() / 2)},
      {"a record cut before its line end", go.substr(0, go.size() - 1)},
      {"zeros where the record was not yet on the disk", std::string(40, '\0')},
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  for (const auto& cut : cuts) {
    for (int stopAt = 1; stopAt <= 3; ++stopAt) {
      SCOPED_TRACE(std::string(cut.name) + ", the recovery stopped after its step " + std::to_string(stopAt));
      Folder t;
      fs::rename(t.P("b.txt"), t.P("b.txt.old"));
      t.dir_.Write(kChangeJournalName, journal + cut.tail);
      const std::string folder = t.dir_.path().string();
      StopAt(stopAt, [&] { RecoverInterruptedChange(folder); });
      const LeftBehind found = RecoverInterruptedChange(folder);
      EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      EXPECT_EQ(Snapshot(t.dir_.path()), expected);
    }
  }
  GTEST_FLAG_SET(death_test_style, style);
}

// Files an earlier stopped change of the user's own naming left (copies
// under the names a kept copy takes) stay as they are; the file this
// change set aside comes back under its name.
TEST_F(FileTransactionTest, TheFileSetAsideLastIsTheOnePutBack) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  for (const std::vector<std::string>& earlier :
       {std::vector<std::string>{"b.dat.old"}, {"b.dat.old", "b.dat.old1"}, {"b.dat.old1"},
        {"b.dat.old9", "b.dat.old10"}}) {
    Folder t;
    for (const std::string& name : earlier) t.dir_.Write(name, "earlier " + name);
    SCOPED_TRACE(earlier.back());
    gAtWork = &t;
    EXPECT_EXIT(
        {
          gFileTransactionStepDone = [] {
            if (!fs::exists(gAtWork->P("b.dat"))) _exit(0);
          };
          FileTransaction tx;
          tx.Remove(t.P("b.dat"));
          tx.Commit(nullptr);
          _exit(1);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_FALSE(fs::exists(t.P("b.dat"))) << "stopped once b.dat was set aside";
    const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
    EXPECT_EQ(found.changes.size(), 1u);
    EXPECT_TRUE(found.failed.empty());
    EXPECT_EQ(testenv::FileContents(t.P("b.dat")), "scenario b");
    for (const std::string& name : earlier) EXPECT_EQ(testenv::FileContents(t.P(name)), "earlier " + name);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(t.dir_.path())) files += e.exists();
    EXPECT_EQ(files, 4 + earlier.size()) << "nothing of the change is left";
  }
  gFileTransactionStepDone = nullptr;
  GTEST_FLAG_SET(death_test_style, style);
}

// Every call a change makes on the disk, in order, as "<call> <name>";
// the test seam may also fail some.
std::vector<std::string> gCalls;
std::function<int(const std::string& call, const std::string& path)> gFailCall;

void RecordCalls() {
  gCalls.clear();
  gChangeDiskCall = [](const char* call, const std::string& path) {
    gCalls.push_back(std::string(call) + " " + fs::path(path).filename().string());
    return gFailCall ? gFailCall(call, path) : 0;
  };
}

void StopRecording() {
  gChangeDiskCall = nullptr;
  gFailCall = nullptr;
}

// An undo renames every file back, then flushes the folder's names to
// the disk, and only then writes its mark that every file stands: a power
// cut between must not keep the mark (and the clearing of the copies
// after it) without the files put back. The roll-back of a failed change
// and the recovery of a stopped one undo the same way.
TEST_F(FileTransactionTest, AnUndoFlushesTheFilesPutBackBeforeItsMark) {
  // The folder as a change stopped just before its commit leaves it.
  std::map<std::string, std::string> beforeCommit;
  {
    Folder whole;
    PrepareChange(whole);
    static Folder* atWork;
    static std::map<std::string, std::string>* kept;
    atWork = &whole;
    kept = &beforeCommit;
    gFileTransactionStepDone = [] {
      if (!fs::exists(atWork->P("b.txt")) && kept->empty()) *kept = Snapshot(atWork->dir_.path());
    };
    RunChange(whole);
    gFileTransactionStepDone = nullptr;
  }
  ASSERT_FALSE(beforeCommit.empty());
  const std::set<std::string> files = {"a.dat", "a.cmt", "b.dat", "b.cmt", "b.txt", "c.dat"};
  const struct {
    const char* name;
    std::function<void(const Folder&)> undo;
  } undos[] = {
      {"the roll-back of a change whose last flush failed",
       [](const Folder& t) {
         PrepareChange(t);
         static const Folder* atWork;
         atWork = &t;
         // The folder's flush before the commit mark fails once every
         // file has taken its new place.
         gFailCall = [](const std::string& call, const std::string& path) {
           const bool last = call == "flush" && path == atWork->dir_.path().string() && !fs::exists(atWork->P("b.txt"));
           return last ? EIO : 0;
         };
         std::vector<std::string> notRestored;
         EXPECT_FALSE(stopped::MakeChange(t.dir_.path(), &notRestored));
         EXPECT_TRUE(notRestored.empty());
       }},
      {"the recovery of a change stopped before its commit",
       [&beforeCommit](const Folder& t) {
         Restore(t.dir_.path(), beforeCommit);
         const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
         EXPECT_EQ(found.changes, std::vector<std::string>{kUndone});
       }},
  };
  for (const auto& u : undos) {
    SCOPED_TRACE(u.name);
    Folder t;
    const std::string folder = t.dir_.path().filename().string();
    RecordCalls();
    u.undo(t);
    StopRecording();
    std::string calls;
    for (const std::string& call : gCalls) calls += "\n  " + call;
    // The mark is the journal's last record; the files put back are those
    // renamed or linked to a file's own name before it.
    const auto mark = std::find(gCalls.rbegin(), gCalls.rend(), std::string("record ") + kChangeJournalName);
    ASSERT_NE(mark, gCalls.rend()) << calls;
    auto putBack = std::find_if(mark, gCalls.rend(), [&](const std::string& call) {
      const size_t space = call.find(' ');
      const std::string kind = call.substr(0, space);
      return (kind == "rename" || kind == "link") && files.count(call.substr(space + 1));
    });
    ASSERT_NE(putBack, gCalls.rend()) << calls;
    EXPECT_NE(std::find(mark, putBack, "flush " + folder), putBack)
        << "no flush of the folder between the last file put back and the mark:" << calls;
  }
}

// What the user is told matches what happened: a change whose commit
// mark was written but not flushed, and whose roll-back then failed, is
// told as not made, and the next start undoes it (never finishes it); a
// change whose only failure is the clearing of its kept copies after its
// mark is told as made, and the next start says it was made, not that it
// was stopped.
TEST_F(FileTransactionTest, WhatTheUserIsToldMatchesWhatTheNextStartDoes) {
  const auto [before, after] = MakeWholeChange();
  static const Folder* atWork;
  auto committed = [] {
    const std::string journal = testenv::FileContents(atWork->P(kChangeJournalName));
    const std::string mark = JournalCommitRecord();
    return journal.size() >= mark.size() && journal.compare(journal.size() - mark.size(), mark.size(), mark) == 0;
  };
  static std::function<bool()> isCommitted;
  isCommitted = committed;
  const struct {
    const char* name;
    std::function<int(const std::string& call, const std::string& path)> fail;
    bool made;  // told as made
  } cases[] = {
      {"the commit mark's flush and then the roll-back fail",
       [](const std::string& call, const std::string& path) {
         static bool markFailed;
         if (call == "create") markFailed = false;
         if (call == "flush" && path == atWork->P(kChangeJournalName) && isCommitted()) {
           markFailed = true;
           return EIO;
         }
         return markFailed && (call == "link" || call == "rename") && path == atWork->P("b.txt") ? EIO : 0;
       },
       false},
      {"the clearing of a kept copy after the mark fails",
       [](const std::string& call, const std::string& path) {
         return call == "remove" && path == atWork->P("b.dat.old") && isCommitted() ? EIO : 0;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder t;
    atWork = &t;
    PrepareChange(t);
    RecordCalls();
    gFailCall = c.fail;
    std::vector<std::string> notRestored;
    const bool made = stopped::MakeChange(t.dir_.path(), &notRestored);
    StopRecording();
    EXPECT_EQ(made, c.made);
    if (!c.made) {
      EXPECT_FALSE(notRestored.empty()) << "the roll-back failed and says so";
    }
    ASSERT_TRUE(fs::exists(t.P(kChangeJournalName))) << "something was left to the next start";
    const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
    EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
    EXPECT_EQ(Snapshot(t.dir_.path()), c.made ? after : before);
    ASSERT_EQ(found.changes.size(), 1u);
    EXPECT_EQ(found.changes[0], c.made ? kFinished : kUndone);
    if (c.made) {
      EXPECT_EQ(found.changes[0].find("stopped"), std::string::npos) << found.changes[0];
    }
  }
}

// A record whose flush fails may stand in the journal all the same. The
// change that failed on it is undone whole, or finished whole if its
// commit mark was flushed, at the next start, whichever step of its own
// undo a stop cut it at: no undo may clear a copy that a record still
// standing in the journal names.
TEST_F(FileTransactionTest, AChangeStoppedInTheUndoOfAFailedRecordIsUndoneAtTheNextStart) {
  const auto [before, after] = MakeWholeChange();
  static int flushes, failing, steps, failedAfter;
  static const Folder* atWork;
  auto failNth = [] {
    flushes = 0;
    gChangeDiskCall = [](const char* call, const std::string& path) {
      if (std::string(call) != "flush" || path != atWork->P(kChangeJournalName) || ++flushes != failing) return 0;
      failedAfter = steps;
      return EIO;
    };
  };
  int cases = 0;
  for (failing = 1;; ++failing) {
    Folder whole;
    atWork = &whole;
    PrepareChange(whole);
    failNth();
    steps = 0;
    gFileTransactionStepDone = [] { ++steps; };
    const bool made = stopped::MakeChange(whole.dir_.path());
    gFileTransactionStepDone = nullptr;
    gChangeDiskCall = nullptr;
    if (flushes < failing) break;  // every flush of the journal has failed once
    ++cases;
    // A stop before the failure is a change stopped, as any other.
    for (int k = failedAfter + 1; k <= steps; ++k) {
      SCOPED_TRACE("the journal's flush " + std::to_string(failing) + " failed, stopped after step " +
                   std::to_string(k));
      Folder t;
      atWork = &t;
      PrepareChange(t);
      StopAt(k, [&] {
        failNth();
        stopped::MakeChange(t.dir_.path());
      });
      const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
      EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      EXPECT_EQ(Snapshot(t.dir_.path()), made ? after : before) << DescribeLeftBehind(found);
    }
  }
  EXPECT_GT(cases, 4);
}

// A file whose name is near the longest a name can be has no room for its
// kept copy's or temporary's name: the change is refused before anything
// is recorded, so that at no step does the journal on the disk hold a name
// a recovery would call damaged (and leave the folder closed for good).
TEST_F(FileTransactionTest, ANameWithNoRoomForItsCopysIsRefusedBeforeItIsRecorded) {
  const std::string longest(252, 'n');  // with ".old" or ".tmp", one more than a name may be
  const struct {
    const char* name;
    std::function<bool(const Folder&, std::string* why)> change;
  } cases[] = {
      {"a claim", [&](const Folder& t, std::string* why) {
         FileTransaction tx;
         return tx.Claim(t.P(longest), why) && tx.Commit(why);
       }},
      {"a move over it", [&](const Folder& t, std::string* why) {
         FileTransaction tx;
         tx.Move(t.P("a.dat"), t.P(longest));
         return tx.Commit(why);
       }},
      {"a copy to a new name", [&](const Folder& t, std::string* why) {
         FileTransaction tx;
         tx.Copy(t.P("a.dat"), t.P(longest + "x"));
         return tx.Commit(why);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder t;
    t.dir_.Write(longest, "the user's");
    const auto before = Snapshot(t.dir_.path());
    static const Folder* atWork;
    static std::string damaged;
    atWork = &t;
    damaged.clear();
    gFileTransactionStepDone = [] {
      ChangeJournal journal;
      std::string why;
      if (ReadChangeJournal(atWork->dir_.path().string(), &journal, &why) == JournalState::kDamaged) damaged = why;
    };
    std::string why;
    EXPECT_FALSE(c.change(t, &why));
    gFileTransactionStepDone = nullptr;
    EXPECT_NE(why.find("a name that cannot be recorded"), std::string::npos) << why;
    EXPECT_EQ(damaged, "");
    EXPECT_EQ(Snapshot(t.dir_.path()), before);
  }
}

// A journal of as many steps as a change may take, every one with its
// kept mark, reads back whole; one step more is no journal of a change.
TEST(ChangeJournal, AJournalOfAsManyStepsAsAChangeMayTakeIsRead) {
  testenv::TempDir dir;
  std::string claims, kept;
  for (size_t i = 0; i < kMaxJournalSteps; ++i) {
    const std::string name = "n" + std::to_string(i);
    claims += JournalRecord({"claim", name, name + ".old", name + ".tmp"});
    kept += JournalKeptRecord(name);
  }
  const std::string opening = JournalOpening({"A large change", "undone", "done", {}});
  dir.Write(kChangeJournalName, opening + claims + kept);
  ChangeJournal journal;
  std::string why;
  ASSERT_EQ(ReadChangeJournal(dir.path().string(), &journal, &why), JournalState::kRead) << why;
  ASSERT_EQ(journal.steps.size(), kMaxJournalSteps);
  EXPECT_TRUE(std::all_of(journal.steps.begin(), journal.steps.end(), [](const JournalStep& s) { return s.kept; }));

  dir.Write(kChangeJournalName, opening + claims + JournalRecord({"go", "one.dat", "one.dat.old"}));
  EXPECT_EQ(ReadChangeJournal(dir.path().string(), &journal, &why), JournalState::kDamaged);
  EXPECT_EQ(why, "more than 100000 steps");
}

// A stopped change whose kept copy is gone (the user removed it before
// the next start) cannot be undone: its journal stays, to be tried again,
// and closes its folder to every change. The user is told which file, and
// what he can do when it cannot be put right; once he has done it, the
// folder takes changes again.
TEST_F(FileTransactionTest, AChangeThatCannotBePutRightTellsWhatTheUserCanDo) {
  Folder t;
  const std::string journal = t.P(kChangeJournalName);
  t.dir_.Write(kChangeJournalName, JournalOpening({"The move of a to b", "a and b are as they were", "b is a", {}}) +
                                        JournalRecord({"claim", "b.dat", "b.dat.old", "b.dat.tmp"}) +
                                        JournalKeptRecord("b.dat"));
  const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
  ASSERT_EQ(found.failed.size(), 1u) << DescribeLeftBehind(found);
  EXPECT_NE(found.failed[0].find(t.P("b.dat.old")), std::string::npos) << found.failed[0];
  const std::string told = DescribeLeftBehind(found);
  EXPECT_NE(told.find("it is tried again at the next start"), std::string::npos) << told;
  EXPECT_NE(told.find("then delete .hexmarch-change from their folder; until it is deleted, no file in that folder can "
                      "be changed."),
            std::string::npos)
      << told;
  std::string why;
  {
    FileTransaction tx;
    tx.Copy(t.P("a.dat"), t.P("c.dat"));
    EXPECT_FALSE(tx.Commit(&why));
  }
  EXPECT_TRUE(fs::exists(journal));
  fs::remove(journal);
  FileTransaction tx;
  tx.Copy(t.P("a.dat"), t.P("c.dat"));
  EXPECT_TRUE(tx.Commit(&why)) << why;
}

// What the user is told stays a few lines, however many files a stopped
// change had and could not put right.
TEST(DescribeLeftBehind, StaysAFewLinesLong) {
  LeftBehind found;
  found.changes = {"The renumbering of campaign 7 to 12 was stopped and could not be wholly undone."};
  for (int i = 0; i < 389; ++i) found.failed.push_back("campaigns/U007i" + std::to_string(i) + ".txt: Permission denied");
  const std::string text = DescribeLeftBehind(found);
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 12) << text;
  EXPECT_EQ(text.rfind(found.changes[0], 0), 0u) << text;
  EXPECT_NE(text.find("and 381 more"), std::string::npos) << text;
}

}  // namespace

namespace {

// A journal of the sample change's story and the given records.
std::string SampleJournal(const std::string& records) {
  ChangeJournal story;
  story.what = "The move of a to b";
  story.undone = "a and b are as they were";
  story.finished = "b is a";
  return JournalOpening(story) + records;
}

// The plain 64-bit FNV-1a digest of the bytes, which anyone who knows a
// file's bytes can work out: no sum of a change.
std::string PlainDigest(const std::string& bytes) {
  uint64_t sum = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    sum ^= c;
    sum *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sum));
  return text;
}

// The sum a journal records for `bytes` under `name`.
std::string Sum(const std::string& name, const std::string& bytes) {
  return BytesSum(name, bytes.data(), bytes.size());
}

// The sum of the bytes alone with the user's key, as journals recorded it
// before the name was keyed into it.
std::string BytesAloneSum(const std::string& bytes) {
  Sum("a.dat", "");  // the key made, as for any sum
  std::string key;
  EXPECT_TRUE(ReadFileNoWait(ChangeSumKeyPath(), &key));
  unsigned char out[EVP_MAX_MD_SIZE];
  size_t size = 0;
  EXPECT_NE(EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, sizeof out, &size),
            nullptr);
  char text[17];
  for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02x", out[i]);
  return text;
}

// Points the user's settings folder elsewhere for as long as it lives.
class SettingsFolderAt {
 public:
  explicit SettingsFolderAt(const fs::path& folder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~SettingsFolderAt() {
    if (had_) {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }
  SettingsFolderAt(const SettingsFolderAt&) = delete;
  SettingsFolderAt& operator=(const SettingsFolderAt&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace

// A recovery removes or puts back only a file whose sum its journal
// recorded under that name with the user's key: a journal no change of
// these files wrote (a stranger's, even one that knows the files' bytes,
// one left from another copy of the folder or by another user, or one
// written before sums were) leaves every file as it is and names it; its own new
// file goes and its own kept copy comes back. The same in each folder of
// the game where changes are made.
TEST(ChangeRecovery, RemovesOrPutsBackOnlyWhatItsChangeWroteInEveryFolder) {
  const std::string slotSum = Sum("a.dat", "scenario a");
  const std::string oldBSum = Sum("b.dat.old", "the older b");
  std::string strangerSum, strangerTempSum, strangerMade;
  {
    testenv::TempDir elsewhere;
    const SettingsFolderAt strangers(elsewhere.path());
    strangerSum = Sum("a.dat", "scenario a");
    strangerTempSum = Sum("a.dat.tmp", "scenario a");
    strangerMade = JournalMadeRecord("c.dat.tmp");
  }
  ASSERT_NE(strangerSum, slotSum);
  const struct {
    const char* name;
    std::string records;
    std::map<std::string, std::string> after;  // "" for a file that is gone
    std::vector<std::string> left;             // the names told as left
    std::map<std::string, std::string> laid = {};  // files laid besides the slots
  } cases[] = {
      {"a new file no change wrote, with no sums", JournalRecord({"claim", "a.dat", "", "a.dat.tmp"}),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a new file whose sum is another's",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat", Sum("a.dat", "another")),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a new file its change wrote",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", Sum("a.dat.tmp", "scenario a")) +
           JournalSumRecord("a.dat", slotSum),
       {{"a.dat", ""}}, {}},
      // A sum vouches for the name it was made for alone: the sum a copy
      // change recorded for its copy of the user's file, moved to the
      // file's own name, or the sum of the bytes alone (as sums were
      // before), vouches for nothing.
      {"a new file with the sum of its bytes under another name",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", Sum("z.dat.tmp", "scenario a")) +
           JournalSumRecord("a.dat", Sum("z.dat", "scenario a")),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a new file with the sum its temporary's name was given",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", Sum("a.dat.tmp", "scenario a")) +
           JournalSumRecord("a.dat", Sum("a.dat.tmp", "scenario a")),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a new file with the sum of its bytes alone, as written before names were keyed",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", BytesAloneSum("scenario a")) +
           JournalSumRecord("a.dat", BytesAloneSum("scenario a")),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a kept copy with the sum of its file's name",
       JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) +
           JournalSumRecord("b.dat.old", Sum("b.dat", "the older b")) +
           JournalSumRecord("b.dat", Sum("b.dat", "scenario b")) + JournalKeptRecord("b.dat"),
       {{"b.dat", "scenario b"}, {"b.dat.old", "the older b"}}, {"b.dat.old"}},
      // A temporary the change made under a name it chose free is its own
      // whatever it holds, when the user's key vouches for the mark that
      // says so; the mark of another user's key, or none, vouches for
      // nothing.
      {"its own temporary, half written",
       JournalRecord({"place", "c.dat", "c.dat.tmp", ""}) + JournalMadeRecord("c.dat.tmp"),
       {{"c.dat.tmp", ""}}, {}, {{"c.dat.tmp", "scen"}}},
      {"its own kept copy, empty",
       JournalRecord({"claim", "a.dat", "a.dat.old1", "a.dat.tmp"}) + JournalMadeRecord("a.dat.old1") +
           JournalMadeRecord("a.dat.tmp"),
       {{"a.dat", "scenario a"}, {"a.dat.old1", ""}, {"a.dat.tmp", ""}}, {}, {{"a.dat.old1", ""}, {"a.dat.tmp", ""}}},
      {"a temporary made under another user's key",
       JournalRecord({"place", "c.dat", "c.dat.tmp", ""}) + strangerMade,
       {{"c.dat.tmp", "the user's"}}, {"c.dat.tmp"}, {{"c.dat.tmp", "the user's"}}},
      {"a temporary with no made mark",
       JournalRecord({"place", "c.dat", "c.dat.tmp", ""}),
       {{"c.dat.tmp", "the user's"}}, {"c.dat.tmp"}, {{"c.dat.tmp", "the user's"}}},
      {"a kept copy it has no sum for, over a file it did not write",
       JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) + JournalKeptRecord("b.dat"),
       {{"b.dat", "scenario b"}, {"b.dat.old", "the older b"}}, {"b.dat.old"}},
      {"its kept copy over a file it did not write",
       JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) + JournalSumRecord("b.dat.old", oldBSum) +
           JournalSumRecord("b.dat", Sum("b.dat", "another")) + JournalKeptRecord("b.dat"),
       {{"b.dat", "scenario b"}, {"b.dat.old", "the older b"}}, {"b.dat"}},
      {"its kept copy over the file it wrote",
       JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) + JournalSumRecord("b.dat.old", oldBSum) +
           JournalSumRecord("b.dat", Sum("b.dat", "scenario b")) + JournalKeptRecord("b.dat"),
       {{"b.dat", "the older b"}, {"b.dat.old", ""}}, {}},
      {"a new file whose sum is the plain digest of its bytes",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", PlainDigest("scenario a")) +
           JournalSumRecord("a.dat", PlainDigest("scenario a")),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a stranger's copy over a file, with the plain digests of both",
       JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) +
           JournalSumRecord("b.dat.old", PlainDigest("the older b")) +
           JournalSumRecord("b.dat", PlainDigest("scenario b")) + JournalKeptRecord("b.dat"),
       {{"b.dat", "scenario b"}, {"b.dat.old", "the older b"}}, {"b.dat.old"}},
      {"a new file whose sum another user's key made",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", strangerTempSum) +
           JournalSumRecord("a.dat", strangerSum),
       {{"a.dat", "scenario a"}}, {"a.dat"}},
      {"a committed change's copy it has no sum for",
       JournalRecord({"go", "b.dat", "b.dat.old"}) + JournalCommitRecord(), {{"b.dat.old", "the older b"}},
       {"b.dat.old"}},
      // Once committed, the temporaries a change made have become its
      // files: what stands under such a name since is another program's
      // (a save of that file in progress), whatever a made mark says.
      {"a temporary under a committed change's made mark",
       JournalRecord({"claim", "c.dat", "", "c.dat.tmp"}) + JournalMadeRecord("c.dat.tmp") +
           JournalRecord({"place", "d.dat", "d.dat.tmp", ""}) + JournalMadeRecord("d.dat.tmp") + JournalCommitRecord(),
       {{"c.dat.tmp", "another program's save"}, {"d.dat.tmp", "another program's save"}}, {"c.dat.tmp", "d.dat.tmp"},
       {{"c.dat.tmp", "another program's save"}, {"d.dat.tmp", "another program's save"}}},
  };
  for (const char* folderName : {"scenarios", "campaigns", "saved games"})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + folderName);
      testenv::TempDir game;
      const fs::path folder = game.path() / folderName;
      stopped::LaySlots(folder);
      game.Write(std::string(folderName) + "/b.dat.old", "the older b");
      for (const auto& [name, contents] : c.laid) game.Write(std::string(folderName) + "/" + name, contents);
      game.Write(std::string(folderName) + "/" + kChangeJournalName, SampleJournal(c.records));
      const LeftBehind found = RecoverGameFolderChanges(game.path().string());
      EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      EXPECT_FALSE(fs::exists(folder / kChangeJournalName)) << "the recovery is done";
      for (const auto& [name, contents] : c.after) {
        if (contents.empty()) {
          EXPECT_FALSE(fs::exists(folder / name)) << name;
        } else {
          EXPECT_EQ(testenv::FileContents(folder / name), contents) << name;
        }
      }
      ASSERT_EQ(found.left.size(), c.left.size()) << DescribeLeftBehind(found);
      for (size_t i = 0; i < c.left.size(); ++i)
        EXPECT_EQ(found.left[i].rfind((folder / c.left[i]).string() + ": left as it is", 0), 0u) << found.left[i];
      const std::string told = DescribeLeftBehind(found);
      if (!c.left.empty()) {
        EXPECT_NE(told.find("cannot show they are its own"), std::string::npos) << told;
        EXPECT_EQ(told.find("as they were"), std::string::npos) << "no promise the files were put back: " << told;
      }
    }
}

// A journal another user wrote in the user's folder (one who may add files
// there but not remove the user's) vouches for nothing, even with marks
// and sums of the user's own key copied from a journal the user's change
// left: the user's earlier file kept as b.dat.old by an earlier recovery,
// and his a.dat, stay as they are and are named.
TEST(ChangeRecovery, AJournalAnotherUserWroteVouchesForNothing) {
  const struct {
    const char* name;
    std::string records;
    const char* left;  // the name told as left
  } cases[] = {
      {"the made marks of a kept copy and a temporary",
       JournalRecord({"claim", "b.dat", "b.dat.old", "b.dat.tmp"}) + JournalMadeRecord("b.dat.old") +
           JournalMadeRecord("b.dat.tmp"),
       "b.dat.old"},
      {"the sums of a new file",
       JournalRecord({"place", "a.dat", "a.dat.tmp", ""}) + JournalSumRecord("a.dat.tmp", Sum("a.dat.tmp", "scenario a")) +
           JournalSumRecord("a.dat", Sum("a.dat", "scenario a")),
       "a.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir game;
    const fs::path folder = game.path() / "scenarios";
    stopped::LaySlots(folder);
    game.Write("scenarios/b.dat.old", "the earlier b");
    const fs::path journal = game.Write("scenarios/" + std::string(kChangeJournalName), SampleJournal(c.records));
    if (::chown(journal.c_str(), ::geteuid() + 4242, ::getegid() + 4242) != 0)
      GTEST_SKIP() << "a file cannot be given to another user here";
    const auto before = Snapshot(folder);
    const LeftBehind found = RecoverGameFolderChanges(game.path().string());
    auto after = Snapshot(folder);
    after.erase(kChangeJournalName);
    auto expected = before;
    expected.erase(kChangeJournalName);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(found.left, std::vector<std::string>{(folder / c.left).string() + ": left as it is"})
        << DescribeLeftBehind(found);
  }
  // The same records in a journal of the user's own are his change's; so
  // they are in one that belongs to the folder's owner, who may remove its
  // files anyway (as where a file system gives every file one owner).
  for (const bool ownersFolder : {false, true}) {
    SCOPED_TRACE(ownersFolder ? "a journal of the folder's owner" : "a journal of the user's");
    testenv::TempDir game;
    const fs::path folder = game.path() / "scenarios";
    stopped::LaySlots(folder);
    game.Write("scenarios/b.dat.old", "");
    const fs::path journal = game.Write("scenarios/" + std::string(kChangeJournalName), SampleJournal(cases[0].records));
    if (ownersFolder) {
      ASSERT_EQ(::chown(journal.c_str(), ::geteuid() + 4242, ::getegid() + 4242), 0);
      ASSERT_EQ(::chown(folder.c_str(), ::geteuid() + 4242, ::getegid() + 4242), 0);
    }
    const LeftBehind found = RecoverGameFolderChanges(game.path().string());
    EXPECT_EQ(DescribeLeftBehind(found), kUndone);
    EXPECT_FALSE(fs::exists(folder / "b.dat.old"));
  }
}

// The key of the sums is made once, kept private in the user's settings
// folder and read again by every later program, so a journal a stopped
// change left is still recovered at the next start.
TEST(ChangeSumKey, IsMadeOnceInTheSettingsFolderAndKept) {
  testenv::TempDir settings;
  const fs::path key = settings.path() / "hexmarch" / "hexmarch-change.key";
  std::string first;
  {
    const SettingsFolderAt here(settings.path());
    EXPECT_EQ(ChangeSumKeyPath(), key.string());
    first = Sum("a.dat", "scenario a");
  }
  struct stat st{};
  ASSERT_EQ(::lstat(key.c_str(), &st), 0) << "made on first need";
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's alone";
  EXPECT_EQ(st.st_size, 32);
  {
    testenv::TempDir other;
    const SettingsFolderAt elsewhere(other.path());
    EXPECT_NE(Sum("a.dat", "scenario a"), first) << "another user's key";
  }
  const SettingsFolderAt again(settings.path());  // read again from the file
  EXPECT_EQ(Sum("a.dat", "scenario a"), first);
  EXPECT_EQ(first.size(), 16u);
}

// No settings folder at all for as long as it lives.
class NoSettingsFolder {
 public:
  NoSettingsFolder() {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      if (value) kept_.emplace_back(name, value);
      ::unsetenv(name);
    }
  }
  ~NoSettingsFolder() {
    for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  NoSettingsFolder(const NoSettingsFolder&) = delete;
  NoSettingsFolder& operator=(const NoSettingsFolder&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> kept_;
};

// Where no key can be read or made, a change still works and its own
// roll-back still puts everything back, but a journal it leaves vouches
// for nothing: the recovery in another process removes and puts back
// nothing it cannot show, names what it left, and no file's contents are
// lost; it says once which key file cannot be used, and why. Whatever
// stands under the key's name is left as it is: a link to no key is not
// written through (its target outside stays untouched), a pipe does not
// stall, a file of the wrong size is no key and is not written over.
TEST(ChangeSumKey, WithNoKeyAStoppedChangeLosesNothingAndTheKeysPlaceIsLeftAsItIs) {
  const struct {
    const char* name;
    std::function<void(const fs::path& settings, const fs::path& outside)> lay;
    const char* told;  // why the key cannot be used
    bool noHome = false;
  } cases[] = {
      {"a link to a file outside",
       [](const fs::path& settings, const fs::path& outside) {
         fs::create_directories(settings / "hexmarch");
         fs::create_symlink(outside / "target", settings / "hexmarch" / "hexmarch-change.key");
       },
       "cannot be used: a link to a file that is no key: 19 bytes, where a key is 32."},
      {"a link to nothing",
       [](const fs::path& settings, const fs::path& outside) {
         fs::create_directories(settings / "hexmarch");
         fs::create_symlink(outside / "nothing", settings / "hexmarch" / "hexmarch-change.key");
       },
       "cannot be used: a link to a file that does not exist."},
      {"a link to a key other users may read",
       [](const fs::path& settings, const fs::path& outside) {
         fs::create_directories(settings / "hexmarch");
         std::ofstream(outside / "open.key") << std::string(32, 'k');
         fs::permissions(outside / "open.key", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::others_read);
         fs::create_symlink(outside / "open.key", settings / "hexmarch" / "hexmarch-change.key");
       },
       "cannot be used: a link to a file that is no key: other users may read or write it"},
      {"a pipe",
       [](const fs::path& settings, const fs::path&) {
         fs::create_directories(settings / "hexmarch");
         ASSERT_EQ(::mkfifo((settings / "hexmarch" / "hexmarch-change.key").c_str(), 0600), 0);
       },
       "cannot be used: a pipe, not a key file."},
      {"a folder",
       [](const fs::path& settings, const fs::path&) {
         fs::create_directories(settings / "hexmarch" / "hexmarch-change.key");
       },
       "cannot be used: a folder, not a key file."},
      {"a file of the wrong size",
       [](const fs::path& settings, const fs::path&) {
         fs::create_directories(settings / "hexmarch");
         std::ofstream(settings / "hexmarch" / "hexmarch-change.key") << "short";
       },
       "cannot be used: 5 bytes, where a key is 32."},
      {"a huge file",
       [](const fs::path& settings, const fs::path&) {
         fs::create_directories(settings / "hexmarch");
         std::ofstream(settings / "hexmarch" / "hexmarch-change.key") << "";
         fs::resize_file(settings / "hexmarch" / "hexmarch-change.key", 8ull << 30);
       },
       "cannot be used: 8589934592 bytes, where a key is 32."},
      {"a file where the settings folder should be",
       [](const fs::path& settings, const fs::path&) { std::ofstream(settings / "hexmarch") << "not a folder"; },
       "cannot be used: its folder is a file, not a folder."},
      {"no settings folder", [](const fs::path&, const fs::path&) {},
       "No key of file changes can be kept: no settings folder to keep it in", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir settings, outside, game;
    std::ofstream(outside.path() / "target") << "the user's own file";
    c.lay(settings.path(), outside.path());
    const auto settingsBefore = Snapshot(settings.path());
    const auto outsideBefore = Snapshot(outside.path());
    const SettingsFolderAt here(settings.path());
    std::optional<NoSettingsFolder> noHome;
    if (c.noHome) noHome.emplace();
    const fs::path folder = game.path() / "scenarios";

    // The change and its roll-back in this process.
    stopped::LaySlots(folder);
    stopped::PrepareChange(folder);
    const auto before = Snapshot(folder);
    std::vector<std::string> notRestored;
    {
      FileTransaction tx({"The move", "as they were", "done"});
      std::string why;
      ASSERT_TRUE(tx.Claim((folder / "c.dat").string(), &why)) << why;
      ASSERT_TRUE(ReplaceFileContents((folder / "c.dat").string(), "new c", 5, &why)) << why;
      notRestored = tx.RollBack();
    }
    EXPECT_TRUE(notRestored.empty());
    EXPECT_EQ(Snapshot(folder), before) << "rolled back whole";

    // Stopped in a child, whose key is its own, and recovered here: the
    // contents of the folder before the change or of the folder after it
    // are all still there, under whatever names.
    testenv::TempDir whole;
    stopped::LaySlots(whole.path());
    stopped::PrepareChange(whole.path());
    const int total = CountSteps([&] { stopped::RunChange(whole.path()); });
    const auto after = Snapshot(whole.path());
    bool leftOne = false;
    // At every step for the first case; in the middle for the others.
    const bool everyStep = &c == &cases[0];
    for (int k = everyStep ? 1 : total / 2; k <= (everyStep ? total : total / 2); ++k) {
      SCOPED_TRACE("stopped after step " + std::to_string(k));
      fs::remove_all(folder);
      stopped::LaySlots(folder);
      stopped::PrepareChange(folder);
      StopAt(k, [&] { stopped::RunChange(folder); });
      const LeftBehind found = RecoverGameFolderChanges(game.path().string());
      EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
      leftOne = leftOne || !found.left.empty();
      if (!found.left.empty()) {
        // Said once, naming the key file, with the reason whole.
        const std::string told = DescribeLeftBehind(found);
        const size_t at = told.find(c.told);
        EXPECT_NE(at, std::string::npos) << told;
        EXPECT_EQ(told.find(c.told, at + 1), std::string::npos) << told;
        if (!c.noHome) {
          EXPECT_NE(told.find("hexmarch-change.key, cannot be used"), std::string::npos) << told;
        }
      }
      const auto now = Snapshot(folder);
      std::multiset<std::string> there;
      for (const auto& [name, contents] : now) there.insert(contents);
      auto allThere = [&](const std::map<std::string, std::string>& files) {
        return std::all_of(files.begin(), files.end(), [&](const auto& f) { return there.count(f.second) != 0; });
      };
      EXPECT_TRUE(allThere(before) || allThere(after)) << "a file lost:" << Listing(now);
    }
    EXPECT_TRUE(leftOne) << "what it left is named";
    EXPECT_EQ(Snapshot(settings.path()), settingsBefore);
    EXPECT_EQ(Snapshot(outside.path()), outsideBefore);
  }
}

// A key the user keeps elsewhere and links into place (as a settings
// manager does) is the key, when it is a plain file of 32 bytes of his
// alone: a stopped change is put right whole and nothing is said of the
// key; the link and the file stay as they are.
TEST(ChangeSumKey, ALinkToTheUsersOwnKeyFileIsFollowed) {
  testenv::TempDir settings, kept, game;
  std::ofstream(kept.path() / "change.key") << std::string(32, 'k');
  fs::permissions(kept.path() / "change.key", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(settings.path() / "hexmarch");
  fs::create_symlink(kept.path() / "change.key", settings.path() / "hexmarch" / "hexmarch-change.key");
  const auto settingsBefore = Snapshot(settings.path());
  const SettingsFolderAt here(settings.path());
  EXPECT_EQ(ChangeSumKeyProblem(), "");
  const fs::path folder = game.path() / "scenarios";
  stopped::LaySlots(folder);
  stopped::PrepareChange(folder);
  const auto before = Snapshot(folder);
  StopAt(3, [&] { stopped::RunChange(folder); });
  const LeftBehind found = RecoverGameFolderChanges(game.path().string());
  EXPECT_EQ(DescribeLeftBehind(found), kUndone);
  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_EQ(Snapshot(settings.path()), settingsBefore);
  EXPECT_EQ(testenv::FileContents(kept.path() / "change.key"), std::string(32, 'k'));
}

// The mark that an undo has put every file back never takes the journal
// past its bound: at the bound's edge the journal goes instead, once every
// file stands, and the folder is not left with a journal no start reads.
TEST(ChangeRecovery, TheUndoMarkNeverTakesTheJournalPastItsBound) {
  testenv::TempDir dir;
  stopped::LaySlots(dir.path());
  dir.Write("b.dat.old", "the older b");
  const std::string records = JournalRecord({"go", "b.dat", "b.dat.old"});
  fs::rename(dir.path() / "b.dat", dir.path() / "b.dat.gone");  // set aside by the change
  fs::rename(dir.path() / "b.dat.old", dir.path() / "b.dat.old.kept");
  fs::rename(dir.path() / "b.dat.gone", dir.path() / "b.dat.old");
  fs::remove(dir.path() / "b.dat.old.kept");
  // A story as long as puts the journal 3 bytes under its bound.
  const std::string bare = SampleJournal(records);
  ChangeJournal story;
  story.what = "The move of a to b" + std::string(kMaxJournalBytes - 3 - bare.size(), ' ');
  story.undone = "a and b are as they were";
  story.finished = "b is a";
  const std::string journal = JournalOpening(story) + records;
  ASSERT_EQ(journal.size(), kMaxJournalBytes - 3);
  dir.Write(kChangeJournalName, journal);
  static uintmax_t largest;
  static std::string journalPath;
  largest = 0;
  journalPath = (dir.path() / kChangeJournalName).string();
  gChangeDiskCall = [](const char*, const std::string&) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(journalPath, ec);
    if (!ec) largest = std::max(largest, size);
    return 0;
  };
  const LeftBehind found = RecoverInterruptedChange(dir.path().string());
  gChangeDiskCall = nullptr;
  EXPECT_LE(largest, kMaxJournalBytes);
  EXPECT_TRUE(found.failed.empty()) << DescribeLeftBehind(found);
  EXPECT_EQ(testenv::FileContents(dir.path() / "b.dat"), "scenario b");
  EXPECT_FALSE(fs::exists(dir.path() / "b.dat.old"));
  EXPECT_FALSE(fs::exists(dir.path() / kChangeJournalName));
  ASSERT_EQ(found.changes.size(), 1u);
  EXPECT_NE(found.changes[0].find("was stopped; a and b are as they were."), std::string::npos) << found.changes[0];
}

// A change whose steps fit the journal but whose kept marks and closing
// mark would not is refused before its first step: no copy is made, and
// every file is as it was.
TEST(ChangeRecovery, AChangeWhoseMarksWouldNotFitIsRefusedBeforeItsFirstCopy) {
  testenv::TempDir dir;
  const std::string stem(240, 'f');
  const std::string opening = SampleJournal("");
  // The bytes each file's steps and sums take, and its kept mark.
  auto name = [&](size_t i) { return stem + std::to_string(100000 + i); };
  const std::string one = name(0), sum = Sum(one, "x");
  const size_t planned = JournalStepRecord({JournalStep::kPlace, one, one + ".old", one + ".tmp", false}).size() +
                         2 * JournalSumRecord(one + ".tmp", sum).size() + JournalSumRecord(one + ".old", sum).size();
  const size_t kept = JournalKeptRecord(one).size();
  // As many files as leave the steps room, but not their kept marks.
  const size_t files = (kMaxJournalBytes - opening.size() - JournalEndingRoom()) / planned - 1;
  ASSERT_GT(opening.size() + files * (planned + kept), kMaxJournalBytes);
  fs::create_directories(dir.path() / "from");
  for (size_t i = 0; i < files; ++i) {
    dir.Write("from/" + name(i), "x");
    dir.Write(name(i), "y");
  }
  static int copies;
  copies = 0;
  gChangeDiskCall = [](const char* call, const std::string&) {
    if (std::string(call) == "copy") ++copies;
    return 0;
  };
  FileTransaction tx({"The move of a to b", "a and b are as they were", "b is a"});
  for (size_t i = 0; i < files; ++i) tx.Copy((dir.path() / "from" / name(i)).string(), (dir.path() / name(i)).string());
  std::string why;
  EXPECT_FALSE(tx.Commit(&why));
  gChangeDiskCall = nullptr;
  EXPECT_NE(why.find("too many files for one change"), std::string::npos) << why;
  EXPECT_EQ(copies, 0);
  EXPECT_FALSE(fs::exists(dir.path() / kChangeJournalName));
  EXPECT_EQ(testenv::FileContents(dir.path() / name(0)), "y");
}
