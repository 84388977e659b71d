#include "formats/file_transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <map>
#include <string>

#include "tests/support/test_env.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every entry below the folder: a file's contents, "<folder>" for a folder.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    out[name] = e.is_directory() ? "<folder>" : testenv::FileContents(e.path());
  }
  return out;
}

// Two slots' files in a folder of their own.
struct Folder {
  Folder() {
    dir_.Write("a.dat", "scenario a");
    dir_.Write("a.cmt", "title a");
    dir_.Write("b.dat", "scenario b");
    dir_.Write("b.txt", "briefing b");
  }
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

  // A commit that fails and cannot roll back fully lists the same.
  FileTransaction failing;
  dir_.Write("c.dat", "scenario c");
  failing.Copy(P("a.dat"), P("c.dat"));
  failing.Copy(P("gone.dat"), P("d.dat"));
  EXPECT_FALSE(failing.Commit(&why));
  EXPECT_TRUE(failing.NotRestored().empty()) << "nothing was changed";
  EXPECT_EQ(testenv::FileContents(P("c.dat")), "scenario c");
}

// A program stopped after any single change a transaction makes on disk
// leaves every file it had, and every new one, under its own name, or the
// next start puts it back there.
TEST_F(FileTransactionTest, AChangeStoppedAtAnyStepLosesNoFile) {
  static int stopAt = 0, steps = 0;
  gFileTransactionStepDone = [] {
    if (++steps == stopAt) _exit(0);
  };
  // A move over a slot that holds a file, a move to a free name, a removal,
  // and a file a caller writes itself over an old one.
  auto prepare = [](const Folder& t) { t.dir_.Write("c.dat", "old c"); };
  auto run = [](const Folder& t) {
    FileTransaction tx;
    std::string why;
    if (!tx.Claim(t.P("c.dat"), &why)) _exit(2);
    t.dir_.Write("c.dat", "new c");
    tx.Move(t.P("a.dat"), t.P("b.dat"));
    tx.Move(t.P("a.cmt"), t.P("b.cmt"));
    tx.Remove(t.P("b.txt"));
    if (!tx.Commit(&why)) _exit(3);
  };
  std::map<std::string, std::string> before, after;
  {
    Folder whole;
    prepare(whole);
    before = Snapshot(whole.dir_.path());
    steps = 0;
    stopAt = 0;
    run(whole);
    after = Snapshot(whole.dir_.path());
  }
  const int total = steps;
  ASSERT_GT(total, 8);
  auto written = before;  // once the caller has written
  written["c.dat"] = "new c";

  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  for (int k = 1; k <= total; ++k) {
    SCOPED_TRACE("stopped after step " + std::to_string(k));
    Folder t;
    prepare(t);
    steps = 0;
    stopAt = k;
    EXPECT_EXIT(run(t), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(t.P("b.dat"))) << "a replaced file is never away from its name";
    const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
    EXPECT_TRUE(found.failed.empty());
    auto now = Snapshot(t.dir_.path());
    std::set<std::string> names;
    for (const std::map<std::string, std::string>* m : {&before, &after, &now})
      for (const auto& [name, contents] : *m) names.insert(name);
    auto at = [](const std::map<std::string, std::string>& m, const std::string& name) {
      const auto it = m.find(name);
      return it == m.end() ? std::string("<none>") : it->second;
    };
    std::set<std::string> held;
    for (const auto& [name, contents] : now) held.insert(contents);
    for (const std::string& name : names) {
      const bool kept = std::find(found.kept.begin(), found.kept.end(), t.P(name)) != found.kept.end();
      if (name.find(".tmp") != std::string::npos || kept) continue;  // a staged copy, or reported
      EXPECT_TRUE(at(now, name) == at(before, name) || at(now, name) == at(written, name) ||
                  at(now, name) == at(after, name))
          << name << " holds " << at(now, name);
    }
    // An old file's contents may be gone only where the change went through
    // whole: every new file stands.
    bool whole = true;
    for (const auto& [name, contents] : after) whole = whole && at(now, name) == contents;
    for (const auto& [name, contents] : before)
      EXPECT_TRUE(held.count(contents) || whole) << name << "'s contents are lost";
    for (const std::string& aside : found.kept) EXPECT_TRUE(fs::exists(aside));
  }
  GTEST_FLAG_SET(death_test_style, style);
  gFileTransactionStepDone = nullptr;
}

// What a stopped change set aside comes back under its own name; a copy the
// same as the file beside it goes; a different one is kept and reported.
TEST_F(FileTransactionTest, RecoveryPutsBackWhatAStoppedChangeSetAside) {
  fs::rename(P("a.cmt"), P("a.cmt.old"));
  fs::rename(P("b.txt"), P("b.txt.old3"));
  dir_.Write("a.dat.old", "scenario a");
  dir_.Write("b.dat.old", "scenario b before");
  dir_.Write("notes.older", "the user's");
  const LeftBehind found = RecoverInterruptedChange(dir_.path().string());
  EXPECT_EQ(found.restored, (std::vector<std::string>{P("a.cmt"), P("b.txt")}));
  EXPECT_EQ(found.kept, (std::vector<std::string>{P("b.dat.old")}));
  EXPECT_TRUE(found.failed.empty());
  const std::map<std::string, std::string> expected = {
      {"a.dat", "scenario a"},  {"a.cmt", "title a"},     {"b.dat", "scenario b"},
      {"b.txt", "briefing b"},  {"b.dat.old", "scenario b before"}, {"notes.older", "the user's"},
  };
  EXPECT_EQ(Snapshot(dir_.path()), expected);
  EXPECT_TRUE(RecoverInterruptedChange(dir_.path().string()).restored.empty());
}

// A file kept aside by an earlier stopped change (and reported) does not
// come back in place of the one a later stopped change set aside: the
// latest contents of a name are the ones put back under it, wherever the
// free aside names fall.
TEST_F(FileTransactionTest, TheFileSetAsideLastIsTheOnePutBack) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  gFileTransactionStepDone = [] { _exit(0); };
  for (const std::vector<std::string>& earlier :
       {std::vector<std::string>{"b.dat.old"}, {"b.dat.old", "b.dat.old1"}, {"b.dat.old1"},
        {"b.dat.old9", "b.dat.old10"}}) {
    Folder t;
    for (const std::string& name : earlier) t.dir_.Write(name, "earlier " + name);
    SCOPED_TRACE(earlier.back());
    EXPECT_EXIT(
        {
          FileTransaction tx;
          tx.Remove(t.P("b.dat"));
          tx.Commit(nullptr);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_FALSE(fs::exists(t.P("b.dat"))) << "stopped once b.dat was set aside";
    const LeftBehind found = RecoverInterruptedChange(t.dir_.path().string());
    EXPECT_EQ(found.restored, std::vector<std::string>{t.P("b.dat")});
    EXPECT_EQ(testenv::FileContents(t.P("b.dat")), "scenario b");
    EXPECT_EQ(found.kept.size(), earlier.size());
    for (const std::string& name : earlier) EXPECT_EQ(testenv::FileContents(t.P(name)), "earlier " + name);
  }
  gFileTransactionStepDone = nullptr;
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
