/*
 * Helpers that check whether a program's start puts right, or leaves alone, changes a
 * FileTransaction left unfinished. Snapshot and Restore turn folder trees into name-to-contents
 * maps and back. CountSteps and StopAt use the gFileTransactionStepDone hook to count steps, or to
 * end a forked child after step k. CountFills, FailFill and StopAtFill do the same through
 * gChangeDiskCall for file fills. The two Expect functions stop a sample change, or lay the
 * hostile files, then compare the folders after start. All hooks are globals, so each helper sets
 * and clears them around its run and they do not nest.
 */
#include "tests/support/stopped_change.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "formats/change_journal.h"
#include "formats/file_transaction.h"
#include "formats/replace_file.h"
#include "tests/support/test_env.h"

namespace stopped {

namespace fs = std::filesystem;

namespace {

// The hooks are captureless lambdas, so they reach their counters through these globals.
int gSteps = 0, gStopAt = 0;

// Contents are truncated and replaced; a failed write is not reported.
void Write(const fs::path& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

}  // namespace

// is_symlink is tested first because is_directory and is_regular_file follow links, so a link to a
// folder would otherwise show as a folder. Pipes and other special files are marked rather than
// read, since reading a pipe with no writer blocks.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_symlink()) {
      out[name] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    } else if (e.is_directory()) {
      out[name] = "<folder>";
    } else if (!e.is_regular_file()) {
      out[name] = "<special>";
    } else {
      // A file larger than any a change here moves is only a journal a
      // stranger made too large to read: its size tells it apart.
      const uintmax_t size = e.file_size();
      // The cut-off is 1 << 20, i.e. 1048576 bytes.
      out[name] = size > (1u << 20) ? "<" + std::to_string(size) + " bytes>" : testenv::FileContents(e.path());
    }
  }
  return out;
}

// The map's order puts a folder before its contents, since a prefix sorts first, so parents exist
// before files are written. Every entry that is not "<folder>", marker strings included, is
// written back as a regular file.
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

int CountSteps(const std::function<void()>& run) {
  gSteps = 0;
  gFileTransactionStepDone = [] { ++gSteps; };
  run();
  gFileTransactionStepDone = nullptr;
  return gSteps;
}

// The fast death-test style forks without re-running the program, so the child works in the same
// folders. Whether it stops at step k or finishes the run, the child ends with _exit(0). This
// skips destructors and at-exit handlers, leaving the files as a sudden stop would. The exit check
// therefore only catches a crash or another exit code.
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

bool FillsAMadeFile(const char* call) {
  const std::string kind = call;
  return kind == "copy" || kind == "write";
}

namespace {

// gFillAt 0 never matches, since the count is at least 1 when compared. gFillStops makes the
// chosen fill end the process instead of failing, and gNoLinks refuses every link call.
int gFills = 0, gFillAt = 0;
bool gFillStops = false, gNoLinks = false;

// Counts the fills, answers as the test asks, and refuses links when told.
int (*const kFillSeam)(const char*, const std::string&) = [](const char* call, const std::string&) {
  // Links are refused before any counting. Returning 0 lets a call proceed; anything else is the
  // error it fails with. Example with fillAt 2: the first copy gives count 1 and returns 0, and
  // the next write gives count 2 and returns ENOSPC.
  if (gNoLinks && std::string(call) == "link") return EPERM;
  if (!FillsAMadeFile(call) || ++gFills != gFillAt) return 0;
  if (gFillStops) _exit(0);
  return ENOSPC;
};

void Seamed(int fillAt, const std::function<void()>& run) {
  gFills = 0;
  gFillAt = fillAt;
  gChangeDiskCall = kFillSeam;
  run();
  gFillAt = 0;
  // The seam stays installed while WithoutLinks is running, so a FailFill inside it still refuses
  // links.
  gChangeDiskCall = gNoLinks ? kFillSeam : nullptr;
}

}  // namespace

int CountFills(const std::function<void()>& run) {
  Seamed(0, run);
  return gFills;
}

void FailFill(int k, const std::function<void()>& run) { Seamed(k, run); }

// gFillStops is set only in the child, so the parent keeps failing fills rather than exiting.
void StopAtFill(int k, const std::function<void()>& run) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's files stay in this folder
  EXPECT_EXIT(
      {
        gFillStops = true;
        Seamed(k, run);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

namespace {

std::function<std::map<std::string, std::string>()> gLook;
std::vector<std::map<std::string, std::string>>* gLooks = nullptr;

}  // namespace

// Takes a look after every step and at every fill call, in the order they happen. gLooks points at
// this function's local vector and is cleared before returning.
std::vector<std::map<std::string, std::string>> AtEachStepAndFill(
    const std::function<std::map<std::string, std::string>()>& look, const std::function<void()>& run) {
  std::vector<std::map<std::string, std::string>> looks;
  gLook = look;
  gLooks = &looks;
  gFileTransactionStepDone = [] { gLooks->push_back(gLook()); };
  gChangeDiskCall = [](const char* call, const std::string&) {
    if (FillsAMadeFile(call)) gLooks->push_back(gLook());
    return 0;
  };
  run();
  gFileTransactionStepDone = nullptr;
  gChangeDiskCall = nullptr;
  gLooks = nullptr;
  gLook = nullptr;
  return looks;
}

void WithoutLinks(const std::function<void()>& run) {
  gNoLinks = true;
  gFillAt = 0;
  gChangeDiskCall = kFillSeam;
  run();
  gNoLinks = false;
  gChangeDiskCall = nullptr;
}

// Two slots: a with .dat and .cmt, and b with .dat and .txt.
void LaySlots(const fs::path& folder) {
  fs::create_directories(folder);
  Write(folder / "a.dat", "scenario a");
  Write(folder / "a.cmt", "title a");
  Write(folder / "b.dat", "scenario b");
  Write(folder / "b.txt", "briefing b");
}

// Each of these files holds the user's contents under a name a change might use for its own
// copies. A correct change leaves them exactly as they are.
void PrepareChange(const fs::path& folder) {
  Write(folder / "c.dat", "old c");
  Write(folder / "a.dat.old", "scenario a");        // the user's, the same as a.dat
  Write(folder / "b.cmt.old", "the user's title");  // where b.cmt's old file would be kept
  Write(folder / "b.dat.tmp", "the user's");        // where b.dat's new file would be staged
  Write(folder / "notes.old", "the user's notes");
}

// Claims and rewrites c.dat, moves both of a's files over b's, removes b.txt and commits. A failed
// claim or write returns false before any move is queued.
bool MakeChange(const fs::path& folder, std::vector<std::string>* notRestored) {
  FileTransaction tx({"The move of a to b", "a and b are as they were", "b is a"});
  std::string why;
  if (!tx.Claim((folder / "c.dat").string(), &why)) return false;
  // Written as every saver of the game writes, which tells the change what
  // it writes before it is there.
  if (!ReplaceFileContents((folder / "c.dat").string(), "new c", 5, &why)) return false;
  tx.Move((folder / "a.dat").string(), (folder / "b.dat").string());
  tx.Move((folder / "a.cmt").string(), (folder / "b.cmt").string());
  tx.Remove((folder / "b.txt").string());
  const bool made = tx.Commit(&why);
  if (notRestored) *notRestored = tx.NotRestored();
  return made;
}

void RunChange(const fs::path& folder) {
  // Exit code 3 fails StopAt's check for 0. When run outside a child, it ends the whole test.
  if (!MakeChange(folder)) _exit(3);
}

void ExpectStartPutsStoppedChangesRight(const fs::path& game, const std::function<std::string()>& start) {
  // The change's steps, and the folder before and after it whole.
  const fs::path scratch = game / "stopped change";
  LaySlots(scratch);
  PrepareChange(scratch);
  const auto before = Snapshot(scratch);
  // A first run in a scratch folder learns the step count and the folder wholly before and after
  // the change.
  const int total = CountSteps([&] { RunChange(scratch); });
  const auto after = Snapshot(scratch);
  fs::remove_all(scratch);
  // More than 4 steps keeps stops 3 and total - 1 distinct and inside the change. For example, a
  // total of 5 gives stops at 3 and 4.
  ASSERT_GT(total, 4);

  const struct {
    const char* folder;
    // With no stop, the folder stays as prepared (equal to before), and start must report nothing.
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
    // The game's own files are dropped from the comparison, so only the laid files count.
    for (const auto& [name, contents] : kept) now.erase(name);
    EXPECT_EQ(now, c.undone ? before : after) << "the folder wholly as " << (c.undone ? "before" : "after");
    EXPECT_EQ(told, c.stopAt == 0 ? "" : c.undone ? kUndone : kFinished);
    // Removing the laid files leaves the folder with just the game's own files for the next case.
    for (const auto& [name, contents] : now) fs::remove_all(folder / name);
  }
}

namespace {

fs::path Journal(const fs::path& folder) { return folder / kChangeJournalName; }
fs::path Lock(const fs::path& folder) { return folder / kChangeLockName; }

// The pipe is made with mode 0644. A failed mkfifo stops the current case through ASSERT.
void Pipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }

std::string Opening(const std::string& what = "The move of a to b") {
  return JournalOpening({what, "a and b are as they were", "b is a", {}});
}

}  // namespace

// Each entry gives a name, how to lay it, text the start must report, and how it may be found.
// Some entries also give further text that must appear, text that must never appear, and a check
// run afterwards. Anything not found as kPutRight must leave its folder untouched. The list is
// built once and kept.
const std::vector<HostileFile>& HostileFiles() {
  static const std::vector<HostileFile> files = {
      {"a pipe under the lock's name", [](const fs::path& f) { Pipe(Lock(f)); }, "a pipe where the lock file should be",
       HostileFile::kDamaged},
      {"a pipe under the lock's name beside a stopped change",
       [](const fs::path& f) {
         // A real stopped change sits beside the pipe: b.txt is moved aside and recorded. The
         // folder must still be left as it is.
         Pipe(Lock(f));
         fs::rename(f / "b.txt", f / "b.txt.old");
         Write(Journal(f), Opening() + JournalRecord({"go", "b.txt", "b.txt.old"}));
       },
       "a pipe where the lock file should be", HostileFile::kDamaged},
      {"a folder under the lock's name", [](const fs::path& f) { fs::create_directories(Lock(f) / "inside"); },
       "a folder where the lock file should be", HostileFile::kDamaged},
      {"a link under the lock's name", [](const fs::path& f) { fs::create_symlink("a.dat", Lock(f)); },
       "a link where the lock file should be", HostileFile::kDamaged},
      {"a pipe under the journal's name", [](const fs::path& f) { Pipe(Journal(f)); },
       "a pipe where the journal should be", HostileFile::kDamaged},
      {"a journal larger than any change writes",
       [](const fs::path& f) {
         Write(Journal(f), Opening());
         // Growing the file past kMaxJournalBytes pads it with zero bytes.
         fs::resize_file(Journal(f), kMaxJournalBytes + 1);
       },
       "larger than a journal can be", HostileFile::kDamaged},
      {"a journal of more steps than any change takes",
       [](const fs::path& f) {
         // Built once, with kMaxJournalSteps + 1 claim records, since i runs from 0 to the limit
         // inclusive.
         static const std::string text = [] {
           std::string records = Opening();
           for (size_t i = 0; i <= kMaxJournalSteps; ++i)
             records += JournalRecord({"claim", "n" + std::to_string(i), "", "n" + std::to_string(i) + ".tmp"});
           return records;
         }();
         Write(Journal(f), text);
       },
       "more than 100000 steps", HostileFile::kDamaged},
      {"a journal naming itself",
       [](const fs::path& f) {
         Write(Journal(f),
               Opening() + JournalRecord({"claim", kChangeJournalName, "", std::string(kChangeJournalName) + ".tmp"}));
       },
       "a name it may not hold: .hexmarch-change", HostileFile::kDamaged},
      {"a journal naming the lock",
       [](const fs::path& f) {
         Write(Journal(f), Opening() + JournalRecord({"claim", kChangeLockName, "", std::string(kChangeLockName) + ".tmp"}));
       },
       "a name it may not hold: .hexmarch-change.lock", HostileFile::kDamaged},
      {"a kept copy that is a folder",
       [](const fs::path& f) {
         // b.dat.old is a folder holding a user file, where the journal says b.dat was kept.
         fs::remove(f / "b.dat");
         fs::create_directories(f / "b.dat.old");
         Write(f / "b.dat.old" / "inside", "the user's");
         Write(Journal(f), Opening() + JournalRecord({"go", "b.dat", "b.dat.old"}));
       },
       "a folder where a file should be: b.dat.old", HostileFile::kDamaged},
      {"a record too long to read",
       [](const fs::path& f) {
         const std::string name(300000, 'x');
         Write(Journal(f), Opening() + JournalRecord({"claim", name, "", name + ".tmp"}));
       },
       "a name it may not hold: xxx", HostileFile::kDamaged},
      // Whole, and put right: its story is only told, as text.
      {"a story too long to read, in markup",
       [](const fs::path& f) {
         std::string story = "<h1>The move</h1><img src=\"" + (f / "a.dat").string() + "\">";
         while (story.size() < (1u << 20)) story += "<b>x</b>\t";
         Write(Journal(f), Opening(story) + JournalRecord({"claim", "<b>x.dat", "", "<b>x.dat.tmp"}));
       },
       "<h1>The move</h1><img src=", HostileFile::kPutRight, "was stopped; a and b are as they were."},
      // Told, every character that would steer a terminal or a box shown
      // as '?': C1 controls, as UTF-8 and as lone bytes, and the marks
      // that turn the text's direction.
      {"a story of characters that steer the terminal",
       [](const fs::path& f) {
         Write(Journal(f), Opening("The move\xc2\x9b""31m of a\xe2\x80\xae to b\x85\xe2\x81\xa6 now") +
                               JournalRecord({"claim", "x.dat", "", "x.dat.tmp"}));
       },
       "The move?31m of a? to b?? now was stopped; a and b are as they were.", HostileFile::kPutRight, nullptr,
       {"\xc2\x9b", "\xe2\x80\xae", "\x85", "\xe2\x81\xa6"}},
      // A journal no change of these files wrote (a stranger's, or one
      // left from another copy of the folder) claims the user's files: it
      // shows none of them as its own, and they stay.
      {"a journal written before sums, claiming a slot's file as new",
       [](const fs::path& f) { Write(Journal(f), Opening() + JournalRecord({"claim", "a.dat", "", "a.dat.tmp"})); },
       "a.dat: left as it is", HostileFile::kPutRight, "what it can show is its own is put right", {},
       [](const fs::path& f) {
         EXPECT_EQ(testenv::FileContents(f / "a.dat"), "scenario a");
         EXPECT_FALSE(fs::exists(Journal(f)));
       }},
      {"a journal whose sum is not the file's",
       [](const fs::path& f) {
         // The sums are of "another a" (9 bytes), which is not what a.dat holds. The start
         // therefore cannot show that a.dat is the change's own file.
         Write(Journal(f), Opening() + JournalRecord({"claim", "a.dat", "", "a.dat.tmp"}) +
                               JournalSumRecord("a.dat.tmp", BytesSum("a.dat.tmp", "another a", 9)) +
                               JournalSumRecord("a.dat", BytesSum("a.dat", "another a", 9)));
       },
       "a.dat: left as it is", HostileFile::kPutRight, nullptr, {},
       [](const fs::path& f) { EXPECT_EQ(testenv::FileContents(f / "a.dat"), "scenario a"); }},
      {"a journal putting a copy it never kept back over a file",
       [](const fs::path& f) {
         // b.dat.old holds the user's contents; after the start, both b.dat and b.dat.old must be
         // unchanged.
         Write(f / "b.dat.old", "the user's older b");
         Write(Journal(f), Opening() + JournalRecord({"place", "b.dat", "b.dat.tmp", "b.dat.old"}) +
                               JournalKeptRecord("b.dat"));
       },
       "b.dat.old: left as it is", HostileFile::kPutRight, nullptr, {},
       [](const fs::path& f) {
         EXPECT_EQ(testenv::FileContents(f / "b.dat"), "scenario b");
         EXPECT_EQ(testenv::FileContents(f / "b.dat.old"), "the user's older b");
       }},
      // Its own new file, which its sums show, goes.
      {"a journal over a file its change wrote",
       [](const fs::path& f) {
         // The sums match a.dat's real 10 bytes, so a.dat counts as the change's own new file. It
         // is removed, a.cmt stays, and the start reports kUndone.
         Write(Journal(f), Opening() + JournalRecord({"claim", "a.dat", "", "a.dat.tmp"}) +
                               JournalSumRecord("a.dat.tmp", BytesSum("a.dat.tmp", "scenario a", 10)) +
                               JournalSumRecord("a.dat", BytesSum("a.dat", "scenario a", 10)));
       },
       kUndone, HostileFile::kPutRight, nullptr, {},
       [](const fs::path& f) {
         EXPECT_FALSE(fs::exists(f / "a.dat"));
         EXPECT_TRUE(fs::exists(f / "a.cmt"));
       }},
      // A start reads titles and records; none of them may be a pipe it
      // waits on for ever.
      {"pipes under the names of the game's own files",
       [](const fs::path& f) {
         // An empty expected text matches any output; the real test is that the start returns at
         // all.
         for (const char* name : {"tqscn001.dat", "tqscn001.cmt", "tqscn001.txt", "ucamp001.dat", "ucamp001.txt",
                                  "C001s000.dat", "U001i000.txt", "TqSv001.dat", "TqSv001.cmt"})
           Pipe(f / name);
       },
       "", HostileFile::kNothing},
  };
  return files;
}

void ExpectTold(const HostileFile& file, const std::string& told, const fs::path& folder) {
  // Failure messages show at most the first 3000 characters of the output.
  EXPECT_NE(told.find(file.told), std::string::npos) << told.substr(0, 3000);
  if (file.alsoTold) {
    EXPECT_NE(told.find(file.alsoTold), std::string::npos) << told.substr(0, 3000);
  }
  for (const std::string& never : file.neverTold)
    EXPECT_EQ(told.find(never), std::string::npos) << never << "\n" << told.substr(0, 3000);
  if (file.check) file.check(folder);
}

// A start blocked on a pipe cannot be interrupted, so after 60 seconds the watcher ends the whole
// process with code 1. done is set under the mutex, so the wait's predicate sees it even if the
// notify comes before the wait begins.
std::string WithinLimit(const std::function<std::string()>& start) {
  constexpr int kLimitSeconds = 60;
  std::mutex m;
  std::condition_variable ended;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!ended.wait_for(lock, std::chrono::seconds(kLimitSeconds), [&] { return done; })) {
      std::fprintf(stderr, "FAILED: a program's start did not end within %d seconds\n", kLimitSeconds);
      std::fflush(stderr);
      std::_Exit(1);
    }
  });
  const std::string told = start();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  ended.notify_one();
  watch.join();
  return told;
}

void ExpectStartSurvivesHostileFiles(const fs::path& game, const std::function<std::string()>& start) {
  const char* const folders[] = {"scenarios", "campaigns", "saved games"};
  const std::vector<HostileFile>& files = HostileFiles();
  // Three at a time, one in each folder, each taking its turn in another
  // folder from the one before it.
  auto fileIn = [&files](size_t round, size_t folder) -> const HostileFile& {
    // Round r puts files[(3r + (i + r) % 3) % n] in folder i. Round 0 lays 0, 1, 2; round 1 lays
    // 4, 5, 3. Each file in a triple therefore lands in a different folder from the round before,
    // and the modulo wraps past the end.
    return files[(3 * round + (folder + round) % 3) % files.size()];
  };
  for (size_t round = 0; 3 * round < files.size(); ++round) {
    std::map<std::string, std::map<std::string, std::string>> kept, before;
    std::string laid;
    for (size_t i = 0; i < 3; ++i) {
      const fs::path folder = game / folders[i];
      fs::create_directories(folder);
      kept[folders[i]] = Snapshot(folder);  // the game's own files there
      LaySlots(folder);
      fileIn(round, i).lay(folder);
      before[folders[i]] = Snapshot(folder);
      laid += std::string(i ? ", " : "") + fileIn(round, i).name + " in " + folders[i];
    }
    SCOPED_TRACE(laid);
    const std::string told = WithinLimit(start);
    std::istringstream lines(told);
    size_t count = 0;
    // Every output line must fit kLongestToldLine, and the whole output must be at most 40 lines.
    for (std::string line; std::getline(lines, line); ++count)
      EXPECT_LE(line.size(), kLongestToldLine) << line.substr(0, 300);
    EXPECT_LE(count, 40u) << "a few lines";
    for (size_t i = 0; i < 3; ++i) {
      const HostileFile& file = fileIn(round, i);
      SCOPED_TRACE(std::string(file.name) + " in " + folders[i]);
      const fs::path folder = game / folders[i];
      ExpectTold(file, told, folder);
      if (file.found != HostileFile::kPutRight) {
        EXPECT_EQ(Snapshot(folder), before[folders[i]]) << "acted on in no way";
      }
      // A damaged folder must be named in the output so the user can find it.
      if (file.found == HostileFile::kDamaged) {
        EXPECT_NE(told.find(folder.string()), std::string::npos) << "the folder is named";
      }
      // Brings back only the game's own files before the next round.
      Restore(folder, kept[folders[i]]);
    }
  }
}

namespace {

// A 90-character single-word story and a reason with a 160-character word. A cut shown in either
// is easy to spot.
const std::string kStrangeStory(90, 'x');
const std::string kStrangeReason = "a name it may not hold: " + std::string(160, 'n');

}  // namespace

LeftBehind ThreeStrangeDamagedFolders(const fs::path& game) {
  LeftBehind found;
  // Something else the start did, told before the damaged folders.
  found.changes.push_back(kUndone);
  // One damaged entry per name in kDamagedFolderNames, each pointing at that folder's journal and
  // carrying the long story and reason.
  for (const char* folder : kDamagedFolderNames)
    found.damaged.push_back({(game / folder / kChangeJournalName).string(),
                             kStrangeReason, false, kStrangeStory, {"tqscn009.dat", "tqscn012.dat"}, {}});
  return found;
}

// Returns the lines that show a long word from the story or reason cut short. A shown word has any
// trailing "..." stripped. If it is not a whole word but lower_bound finds a word it begins, the
// line is kept. For example, "xxxx..." becomes "xxxx", which begins the 90-x story. A line is
// added once for each cut word it shows.
std::vector<std::string> CutMidWord(const std::vector<std::string>& lines) {
  std::set<std::string> words;
  std::istringstream in(kStrangeStory + " " + kStrangeReason);
  // Their words long enough to be cut; a word of the program's own may
  // begin as a short one of these does.
  for (std::string word; in >> word;)
    if (word.size() >= 5) words.insert(word);
  std::vector<std::string> cut;
  for (const std::string& line : lines) {
    std::istringstream shown(line);
    for (std::string word; shown >> word;) {
      if (word.size() >= 3 && word.compare(word.size() - 3, 3, "...") == 0) word.resize(word.size() - 3);
      if (word.empty() || words.count(word)) continue;
      const auto after = words.lower_bound(word);
      if (after != words.end() && after->compare(0, word.size(), word) == 0) cut.push_back(line);
    }
  }
  return cut;
}

}  // namespace stopped
