// A change of files stopped part way, as a program killed in the middle of
// it leaves its folder: the folder's files read and laid again, the steps a
// change takes on disk counted, and a change run in a child process that
// ends after a given step. The sample change moves one slot's files over
// another's beside the user's own files named like kept copies and
// temporaries; a test of a program's start lays it in a folder of the game
// and checks that the start puts it right and says so.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/file_transaction.h"

namespace stopped {

// Every entry below the folder: a file's contents ("<N bytes>" above a
// megabyte), "<folder>" for a folder, "<link to ...>" for a link and
// "<special>" for anything else (a pipe is never opened).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root);
// Puts a folder's files as a snapshot has them.
void Restore(const std::filesystem::path& root, const std::map<std::string, std::string>& files);

// The steps `run` takes on disk.
int CountSteps(const std::function<void()>& run);
// Runs `run` in a child process that is stopped after its step `k`; the
// child shares this process's folders.
void StopAt(int k, const std::function<void()>& run);

// The calls on the disk that give a file a change makes under a name it
// chose free its bytes ("copy" of a temporary or kept copy, "write" of a
// saver's temporary), asked once the file stands empty.
bool FillsAMadeFile(const char* call);
// How many of them `run` makes.
int CountFills(const std::function<void()>& run);
// Runs `run` in a child process that is stopped at its fill `k` (from 1),
// the file made and empty; the child shares this process's folders.
void StopAtFill(int k, const std::function<void()>& run);
// Runs `run` here with its fill `k` failed as a full disk fails it ("No
// space left on device"), the file made and empty.
void FailFill(int k, const std::function<void()>& run);
// What `look` sees at each of `run`'s steps and at each of its fills (the
// file made and still empty), in order: the folder as a program killed
// there leaves it.
std::vector<std::map<std::string, std::string>> AtEachStepAndFill(
    const std::function<std::map<std::string, std::string>()>& look, const std::function<void()>& run);
// Runs `run` with every hard link refused (EPERM, as a disk without them):
// every kept copy is made by copying.
void WithoutLinks(const std::function<void()>& run);

// Two slots' files: a.dat and a.cmt, b.dat and b.txt.
void LaySlots(const std::filesystem::path& folder);
// The user's own files beside them, and c.dat, which the change rewrites.
void PrepareChange(const std::filesystem::path& folder);
// The change: c.dat written anew, a's files moved over b's, b.txt removed.
// True when it was made; what its roll-back could not put back in
// *notRestored.
bool MakeChange(const std::filesystem::path& folder, std::vector<std::string>* notRestored = nullptr);
// The same in a child process, which ends when the change fails.
void RunChange(const std::filesystem::path& folder);
// What the user is told of it, undone or finished.
inline constexpr char kUndone[] = "The move of a to b was stopped; a and b are as they were.";
inline constexpr char kFinished[] = "The move of a to b had taken its last step; b is a.";

// A program's start in the game folder `game`, with the sample change laid
// in its scenario folder or its campaign folder, stopped at a step where it
// is to be undone and at one where it is to be finished, and with nothing
// but the user's own files: each start leaves the folder wholly as before
// or wholly as after the change, and tells exactly its line, or nothing
// when nothing was stopped. `start` starts the program and returns what it
// told the user, each box or message on its own line.
void ExpectStartPutsStoppedChangesRight(const std::filesystem::path& game, const std::function<std::string()>& start);

// A file a stranger left in a folder of the game where changes keep their
// journal and lock, which no program may trust: something other than a
// plain file under the lock's or the journal's name, a journal too large,
// with too many steps, naming what it may not or a folder where a file
// should be, one that is whole but tells a story no one can read, or pipes
// under the names of the game's own files, which a start reads.
struct HostileFile {
  enum Found {
    kDamaged,   // told, acted on in no way, and closing the folder to every change
    kPutRight,  // a whole journal, undone and told
    kNothing,   // no journal: nothing to tell, nothing touched
  };
  const char* name;
  std::function<void(const std::filesystem::path& folder)> lay;  // into a folder holding LaySlots's files
  const char* told;  // in what the user is told of it
  Found found;
  const char* alsoTold = nullptr;                                  // in it too, when given
  std::vector<std::string> neverTold = {};                         // in none of it
  std::function<void(const std::filesystem::path& folder)> check = {};  // what the folder holds after, when given
};
const std::vector<HostileFile>& HostileFiles();
// What the user was told of the file laid in `folder`, and what the
// folder holds after, are as the file says.
void ExpectTold(const HostileFile& file, const std::string& told, const std::filesystem::path& folder);
// The longest line a start may tell: what the user reads at a glance.
inline constexpr size_t kLongestToldLine = 200;

// Runs a program's start, and ends the test program with a message when
// it has not returned within a limit far above any start's (a start that
// hangs would otherwise hold the test run for ever). What it returns.
std::string WithinLimit(const std::function<std::string()>& start);

// A program's start in the game folder `game` with the hostile files laid
// in its scenario, campaign and saved games folders, one in each at every
// start: each start ends within the limit, touches nothing but a whole
// journal's files and tells each in its own words, in lines no longer than
// kLongestToldLine.
void ExpectStartSurvivesHostileFiles(const std::filesystem::path& game, const std::function<std::string()>& start);

// What a start finds when a stranger damaged the records of the campaign,
// scenario and saved games folders of `game`: each tells a 90-byte story
// and a long reason that is one unbroken word at its end.
LeftBehind ThreeStrangeDamagedFolders(const std::filesystem::path& game);
inline const char* const kDamagedFolderNames[] = {"campaigns", "scenarios", "saved games"};
// The lines of `lines` that cut short a word of those records' story or
// reason (a line may end in "..." after a whole word).
std::vector<std::string> CutMidWord(const std::vector<std::string>& lines);

}  // namespace stopped
