#include "formats/known_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// What stands at a file this program wrote, and whether a save over it
// must ask first.
TEST(KnownFiles, AFileIsChangedOnlyWhenWhatStandsThereIsNotWhatWasNoted) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "obat011.obf";
  const std::string noted = "the bytes as written here";
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    bool changed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the same bytes again", [&] { testenv::SaveAsAnotherProgram(file, noted); }, false},
      {"one byte, same size and time", [&] { testenv::ChangeOneByteAsAnotherProgram(file, 4); }, true},
      {"a byte more", [&] { testenv::SaveAsAnotherProgram(file, noted + "!"); }, true},
      {"a byte less", [&] { testenv::SaveAsAnotherProgram(file, noted.substr(1)); }, true},
      {"the file removed", [&] { fs::remove(file); }, false},
      // Left to the write, which refuses or fails there with its reason.
      {"a folder in its place", [&] { fs::remove(file); fs::create_directory(file); }, false},
      {"a pipe in its place", [&] { fs::remove(file); ::mkfifo(file.c_str(), 0600); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    dir.Write("obat011.obf", noted);
    NoteFileBytes(file.string(), noted.data(), noted.size());
    c.meanwhile();
    EXPECT_EQ(ChangedSinceNoted(file.string()), c.changed);
    // Known again from what stands there now, it is no longer changed.
    if (fs::is_regular_file(file)) {
      ASSERT_TRUE(NoteFileAsItStands(file.string()));
      EXPECT_FALSE(ChangedSinceNoted(file.string()));
    }
  }
  // A file never read or written here is nobody's work this program would
  // put back.
  dir.Write("other.obf", "x");
  EXPECT_FALSE(ChangedSinceNoted((dir.path() / "other.obf").string()));
  // Another spelling of the same path is the same file.
  fs::remove_all(file);
  dir.Write("obat011.obf", "b");
  NoteFileBytes(file.string(), "b", 1);
  const std::string otherSpelling = (dir.path() / "." / "obat011.obf").string();
  EXPECT_FALSE(ChangedSinceNoted(otherSpelling));
  testenv::SaveAsAnotherProgram(file, "c");
  EXPECT_TRUE(ChangedSinceNoted(otherSpelling));
}

// A file loaded through one spelling of its folder and saved through
// another (a linked folder, a step out and back in) is still the file
// that was loaded.
TEST(KnownFiles, AFileIsKnownThroughEveryPathThatReachesIt) {
  testenv::TempDir dir;
  fs::create_directories(dir.path() / "game" / "oobs");
  fs::create_directory_symlink(dir.path() / "game", dir.path() / "linked");
  const fs::path real = dir.path() / "game" / "oobs" / "obat011.obf";
  dir.Write("game/oobs/obat011.obf", "as loaded");
  NoteFileBytes(real.string(), "as loaded", 9);
  testenv::SaveAsAnotherProgram(real, "as saved by another");
  const fs::path spellings[] = {
      dir.path() / "linked" / "oobs" / "obat011.obf",
      dir.path() / "linked" / "oobs" / ".." / "oobs" / "obat011.obf",
  };
  for (const fs::path& spelling : spellings) {
    SCOPED_TRACE(spelling.string());
    EXPECT_TRUE(ChangedSinceNoted(spelling.string()));
  }
  // And noted through the link, it is known by its own path.
  NoteFileAsItStands(spellings[0].string());
  EXPECT_FALSE(ChangedSinceNoted(real.string()));
}

// Another program saves where nothing stood, or over what stands.
void SaveThereAsAnotherProgram(const fs::path& path, const std::string& bytes) {
  if (fs::exists(path)) {
    testenv::SaveAsAnotherProgram(path, bytes);
    return;
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A save list's row offers a slot as it stood when drawn: what came there
// since, even where the row was empty, is not written over unseen.
TEST(KnownFiles, AListedSlotIsChangedWhenAFileCameOrChangedThereSinceTheDrawing) {
  testenv::TempDir dir;
  const fs::path empty = dir.path() / "TqSv005.dat", taken = dir.path() / "TqSv006.dat";
  dir.Write("TqSv006.dat", "a battle of an earlier day");
  for (const fs::path& row : {empty, taken}) NoteFileAsListed(row.string());
  // As drawn, each is as it stood; listed is not known from reading.
  EXPECT_FALSE(ChangedSinceNoted(empty.string()));
  EXPECT_FALSE(ChangedSinceNoted(taken.string()));
  EXPECT_FALSE(FileNoted(empty.string()));
  EXPECT_FALSE(FileNoted(taken.string()));
  SaveThereAsAnotherProgram(empty, "another window's hand save");
  SaveThereAsAnotherProgram(taken, "another window's later save");
  FileAsSeen now;
  EXPECT_TRUE(ChangedSinceNoted(empty.string(), &now));
  EXPECT_EQ(now.kind, FileAsSeen::Kind::kFile);
  EXPECT_TRUE(ChangedSinceNoted(taken.string()));
  EXPECT_EQ(QuestionAboutChangedFile(empty.string(), "Saved game slot 5 (B)"),
            "Saved game slot 5 (B) was saved by another program since the list was shown - write over it?");
  // Drawn again, the list shows what stands now, and offers that.
  NoteFileAsListed(empty.string());
  EXPECT_FALSE(ChangedSinceNoted(empty.string()));
  // A file removed since the drawing loses nothing by a save.
  fs::remove(taken);
  EXPECT_FALSE(ChangedSinceNoted(taken.string()));
}

// A list's drawing does not take the place of what this program read or
// wrote: a slot loaded here, changed by another program and then listed,
// is still asked about.
TEST(KnownFiles, AListedRowKeepsWhatThisProgramReadOrWroteThere) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "tqscn002.dat";
  dir.Write("tqscn002.dat", "as loaded");
  NoteFileBytes(file.string(), "as loaded", 9);
  SaveThereAsAnotherProgram(file, "as another program saved it");
  NoteFileAsListed(file.string());
  EXPECT_TRUE(ChangedSinceNoted(file.string()));
  EXPECT_TRUE(FileNoted(file.string()));
  EXPECT_EQ(QuestionAboutChangedFile(file.string(), "Scenario slot 2"), ChangedElsewhereQuestion("Scenario slot 2"));
}

// The one write every saver of a known file goes through: it looks at the
// file once more as it writes, and notes what it wrote.
TEST(KnownFiles, AKnownFileIsWrittenOnlyOverWhatThisProgramKnowsThere) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "tqmap03.dat";
  const struct {
    const char* what;
    std::function<void()> before;  // what this program knows, and what stands
    WriteOver over;
    bool written;
  } cases[] = {
      {"nothing known of it", [&] { dir.Write("tqmap03.dat", "old"); }, WriteOver::kAsNoted, true},
      {"as read here", [&] { dir.Write("tqmap03.dat", "old"); NoteFileBytes(file.string(), "old", 3); },
       WriteOver::kAsNoted, true},
      {"read here, then saved by another",
       [&] {
         dir.Write("tqmap03.dat", "old");
         NoteFileBytes(file.string(), "old", 3);
         SaveThereAsAnotherProgram(file, "other");
       },
       WriteOver::kAsNoted, false},
      {"the same, the writer having decided",
       [&] {
         dir.Write("tqmap03.dat", "old");
         NoteFileBytes(file.string(), "old", 3);
         SaveThereAsAnotherProgram(file, "other");
       },
       WriteOver::kDecided, true},
      {"listed empty, then saved by another",
       [&] {
         NoteFileAsListed(file.string());
         SaveThereAsAnotherProgram(file, "other");
       },
       WriteOver::kAsNoted, false},
      {"listed empty, still empty", [&] { NoteFileAsListed(file.string()); }, WriteOver::kAsNoted, true},
      {"read here, then removed",
       [&] {
         dir.Write("tqmap03.dat", "old");
         NoteFileBytes(file.string(), "old", 3);
         fs::remove(file);
       },
       WriteOver::kAsNoted, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    ForgetFileNote(file.string());
    c.before();
    const std::string standing = fs::exists(file) ? Contents(file) : "";
    std::string why;
    EXPECT_EQ(WriteKnownFile(file.string(), "mine", 4, &why, AtALink::kWriteItsFile, c.over), c.written);
    if (c.written) {
      EXPECT_EQ(Contents(file), "mine");
      // What it wrote is known: the next save asks nothing new.
      EXPECT_TRUE(FileStillAsNoted(file.string()));
      EXPECT_TRUE(WriteKnownFile(file.string(), "mine again", 10, &why));
    } else {
      EXPECT_EQ(why, kChangedElsewhereReason);
      EXPECT_EQ(Contents(file), standing);
    }
  }
  // Any other failure gives its own reason.
  fs::remove_all(file);
  ForgetFileNote(file.string());
  fs::create_directory(file);
  std::string why;
  EXPECT_FALSE(WriteKnownFile(file.string(), "mine", 4, &why));
  EXPECT_NE(why, kChangedElsewhereReason);
  EXPECT_FALSE(FileNoted(file.string()));
}

// The user's yes is to the file he was asked about: one saved while the
// question was open is asked about again, not written over.
TEST(KnownFiles, AYesCoversTheFileAsItStoodWhenTheQuestionWasPut) {
  testenv::TempDir dir;
  for (const bool emptyRow : {false, true}) {
    SCOPED_TRACE(emptyRow ? "an empty row" : "a file read here");
    const fs::path file = dir.path() / (emptyRow ? "TqSv005.dat" : "TqSv006.dat");
    if (emptyRow) {
      NoteFileAsListed(file.string());
    } else {
      dir.Write(file.filename().string(), "as loaded");
      NoteFileBytes(file.string(), "as loaded", 9);
    }
    SaveThereAsAnotherProgram(file, "saved by another window");
    FileAsSeen asked;
    ASSERT_TRUE(ChangedSinceNoted(file.string(), &asked));
    // While the question is open, the other window saves again.
    SaveThereAsAnotherProgram(file, "saved by another window, again");
    NoteFileAsSeen(file.string(), asked);
    std::string why;
    EXPECT_FALSE(WriteKnownFile(file.string(), "mine", 4, &why));
    EXPECT_EQ(Contents(file), "saved by another window, again");
    // Asked again and agreed to, it is written.
    ASSERT_TRUE(ChangedSinceNoted(file.string(), &asked));
    NoteFileAsSeen(file.string(), asked);
    EXPECT_TRUE(WriteKnownFile(file.string(), "mine", 4, &why)) << why;
    EXPECT_EQ(Contents(file), "mine");
  }
}

// A window knows whether its last save still stands where it put it.
TEST(KnownFiles, AFileStillAsNotedOnlyWhileWhatWasWrittenStands) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "tqscn004.dat";
  EXPECT_FALSE(FileStillAsNoted(file.string()));
  ASSERT_TRUE(WriteKnownFile(file.string(), "saved", 5, nullptr));
  EXPECT_TRUE(FileStillAsNoted(file.string()));
  testenv::ChangeOneByteAsAnotherProgram(file, 1);
  EXPECT_FALSE(FileStillAsNoted(file.string()));
  EXPECT_TRUE(NotedFileReplaced(file.string()));
  ASSERT_TRUE(NoteFileAsItStands(file.string()));
  EXPECT_FALSE(NotedFileReplaced(file.string()));
  fs::remove(file);
  EXPECT_FALSE(FileStillAsNoted(file.string()));
  EXPECT_TRUE(NotedFileReplaced(file.string()));
  // Nothing there when looked at is no work of this program's.
  NoteFileAsSeen(file.string(), LookAtFile(file.string()));
  EXPECT_FALSE(NotedFileReplaced(file.string()));
  // A list's note is no save of this program's.
  dir.Write("tqscn004.dat", "listed");
  ForgetFileNote(file.string());
  NoteFileAsListed(file.string());
  EXPECT_FALSE(FileStillAsNoted(file.string()));
  EXPECT_FALSE(NotedFileReplaced(file.string()));
}

// A row drawn empty is the same slot whatever another program puts under
// its name since: the name in other letters (the game reaches its files
// without regard to case), or a link to a file elsewhere.
TEST(KnownFiles, AnEmptyRowIsAskedAboutWhateverSpellingAFileCameUnder) {
  testenv::TempDir dir;
  const fs::path row = dir.path() / "TqSv005.dat";
  const struct {
    const char* what;
    std::function<fs::path()> otherProgramSaves;  // the path a save now resolves to
  } cases[] = {
      {"in other letters",
       [&] {
         std::ofstream(dir.path() / "tqsv005.dat") << "another's";
         return dir.path() / "tqsv005.dat";
       }},
      {"as a link to a file elsewhere",
       [&] {
         std::ofstream(dir.path() / "elsewhere.dat") << "another's";
         fs::create_symlink(dir.path() / "elsewhere.dat", row);
         return row;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"TqSv005.dat", "tqsv005.dat", "elsewhere.dat"}) {
      fs::remove(dir.path() / name);
      ForgetFileNote((dir.path() / name).string());
    }
    NoteFileAsListed(row.string());
    const fs::path now = c.otherProgramSaves();
    EXPECT_TRUE(ChangedSinceNoted(now.string()));
    std::string why;
    EXPECT_FALSE(WriteKnownFile(now.string(), "mine", 4, &why));
    EXPECT_EQ(Contents(now), "another's");
  }
}

// A yes to write over another program's file, then a write that fails for
// another reason (a full disk): the file holds the other program's work,
// not this one's, and a window must not take itself as saved.
TEST(KnownFiles, AYesWhoseWriteFailedLeavesTheWorkInNoFile) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "tqscn002.dat";
  dir.Write("tqscn002.dat", "as loaded");
  NoteFileBytes(file.string(), "as loaded", 9);
  testenv::SaveAsAnotherProgram(file, "another's");
  FileAsSeen seen;
  ASSERT_TRUE(ChangedSinceNoted(file.string(), &seen));
  NoteFileAsSeen(file.string(), seen);
  // The file beside it cannot be made, as on a full disk.
  fs::create_directory(file.string() + ".tmp");
  std::string why;
  EXPECT_FALSE(WriteKnownFile(file.string(), "mine", 4, &why));
  EXPECT_NE(why, kChangedElsewhereReason);
  EXPECT_FALSE(FileStillAsNoted(file.string()));
  EXPECT_TRUE(NotedFileReplaced(file.string()));
  // The yes still stands for that file: tried again, it is written.
  fs::remove(file.string() + ".tmp");
  EXPECT_TRUE(WriteKnownFile(file.string(), "mine", 4, &why)) << why;
  EXPECT_TRUE(FileStillAsNoted(file.string()));
  EXPECT_FALSE(NotedFileReplaced(file.string()));
  // A yes to the file this program wrote, as it stands, keeps it its own.
  NoteFileAsSeen(file.string(), LookAtFile(file.string()));
  EXPECT_TRUE(FileStillAsNoted(file.string()));
}

}  // namespace
