#include "tests/support/stopped_change.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "formats/file_transaction.h"
#include "tests/support/test_env.h"

namespace stopped {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    out[name] = e.is_directory() ? "<folder>" : testenv::FileContents(e.path());
  }
  return out;
}

void Restore(const fs::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  for (const auto& [name, contents] : files) {
    if (contents == "<folder>") {
      fs::create_directories(root / name);
    } else {
      std::ofstream(root / name, std::ios::binary) << contents;
    }
  }
}

namespace {

int gSteps = 0, gStopAt = 0;

void Write(const fs::path& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

}  // namespace

int CountSteps(const std::function<void()>& run) {
  gSteps = 0;
  gFileTransactionStepDone = [] { ++gSteps; };
  run();
  gFileTransactionStepDone = nullptr;
  return gSteps;
}

void StopAt(int k, const std::function<void()>& run) {
  gStopAt = k;
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  EXPECT_EXIT(
      {
        gSteps = 0;
        gFileTransactionStepDone = [] {
          if (++gSteps == gStopAt) _exit(0);
        };
        run();
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

void LaySlots(const fs::path& folder) {
  fs::create_directories(folder);
  Write(folder / "a.dat", "scenario a");
  Write(folder / "a.cmt", "title a");
  Write(folder / "b.dat", "scenario b");
  Write(folder / "b.txt", "briefing b");
}

void PrepareChange(const fs::path& folder) {
  Write(folder / "c.dat", "old c");
  Write(folder / "a.dat.old", "scenario a");        // the user's, the same as a.dat
  Write(folder / "b.cmt.old", "the user's title");  // where b.cmt's old file would be kept
  Write(folder / "b.dat.tmp", "the user's");        // where b.dat's new file would be staged
  Write(folder / "notes.old", "the user's notes");
}

void RunChange(const fs::path& folder) {
  FileTransaction tx({"The move of a to b", "a and b are as they were", "b is a"});
  std::string why;
  if (!tx.Claim((folder / "c.dat").string(), &why)) _exit(2);
  Write(folder / "c.dat", "new c");
  tx.Move((folder / "a.dat").string(), (folder / "b.dat").string());
  tx.Move((folder / "a.cmt").string(), (folder / "b.cmt").string());
  tx.Remove((folder / "b.txt").string());
  if (!tx.Commit(&why)) _exit(3);
}

void ExpectStartPutsStoppedChangesRight(const fs::path& game, const std::function<std::string()>& start) {
  // The change's steps, and the folder before and after it whole.
  const fs::path scratch = game / "stopped change";
  LaySlots(scratch);
  PrepareChange(scratch);
  const auto before = Snapshot(scratch);
  const int total = CountSteps([&] { RunChange(scratch); });
  const auto after = Snapshot(scratch);
  fs::remove_all(scratch);
  ASSERT_GT(total, 4);

  const struct {
    const char* folder;
    int stopAt;  // 0: nothing stopped
    bool undone;
  } cases[] = {
      {"scenarios", 0, true},
      {"scenarios", 3, true},
      {"scenarios", total - 1, false},
      {"campaigns", 3, true},
      {"campaigns", total - 1, false},
      {"saved games", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ", stopped after step " + std::to_string(c.stopAt));
    const fs::path folder = game / c.folder;
    fs::create_directories(folder);
    const auto kept = Snapshot(folder);  // the game's own files there
    LaySlots(folder);
    PrepareChange(folder);
    if (c.stopAt > 0) StopAt(c.stopAt, [&] { RunChange(folder); });
    const std::string told = start();
    auto now = Snapshot(folder);
    for (const auto& [name, contents] : kept) now.erase(name);
    EXPECT_EQ(now, c.undone ? before : after) << "the folder wholly as " << (c.undone ? "before" : "after");
    EXPECT_EQ(told, c.stopAt == 0 ? "" : c.undone ? kUndone : kFinished);
    for (const auto& [name, contents] : now) fs::remove_all(folder / name);
  }
}

}  // namespace stopped
