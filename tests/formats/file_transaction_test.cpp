#include "formats/file_transaction.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "formats/change_journal.h"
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
      dir_.Write("b.dat", "written by the caller");
      dir_.Write("new.cmt", "a new title");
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
    dir_.Write("link.dat", "written by the caller");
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

// A roll-back that cannot put a file back says which, instead of leaving
// the caller to report every file as it was.
TEST_F(FileTransactionTest, ARollBackNamesTheFilesItCouldNotPutBack) {
  FileTransaction tx;
  std::string why;
  ASSERT_TRUE(tx.Claim(P("b.dat"), &why)) << why;
  ASSERT_TRUE(tx.Claim(P("new.cmt"), &why)) << why;
  dir_.Write("new.cmt", "a new title");
  // The copy kept aside is taken away, so b.dat cannot be brought back.
  for (const auto& e : fs::directory_iterator(dir_.path()))
    if (e.path().filename().string().rfind("b.dat.old", 0) == 0) fs::remove(e.path());
  dir_.Write("b.dat", "written by the caller");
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
  std::map<std::string, std::string> before, after;
  int total = 0;
  {
    Folder whole;
    PrepareChange(whole);
    before = Snapshot(whole.dir_.path());
    total = CountSteps([&] { RunChange(whole); });
    after = Snapshot(whole.dir_.path());
  }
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
       "not a file of the folder"},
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
      if (*c.reported == 0) {
        EXPECT_TRUE(found.empty()) << DescribeLeftBehind(found);
      } else {
        ASSERT_EQ(found.failed.size(), 1u);
        EXPECT_NE(found.failed[0].find(kChangeJournalName), std::string::npos) << found.failed[0];
        EXPECT_NE(found.failed[0].find(c.reported), std::string::npos) << found.failed[0];
      }
    }
  }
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
