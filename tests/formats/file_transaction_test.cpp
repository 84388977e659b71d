#include "formats/file_transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/test_env.h"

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
      EXPECT_FALSE(fs::exists(P("b.dat"))) << "set aside";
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
  dir_.Write("folder/inside", "x");
  FileTransaction tx;
  std::string why;
  EXPECT_FALSE(tx.Claim(P("folder"), &why));
  EXPECT_NE(why.find("folder"), std::string::npos);
}

}  // namespace
