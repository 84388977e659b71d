// Helpers shared by the tests: where the generated data set is, where
// artefacts (screenshots) go, and throw-away folders.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testenv {

// The generated sample data folder (holds "game data"): the build's pristine
// copy for tests, never the game folder a person plays in.
std::filesystem::path SampleDataDir();
// The project's source folder (holds the scripts).
std::filesystem::path SourceDir();
// Folder for files a person may want to look at after a run (PNG frames).
std::filesystem::path ArtefactsDir();
// The build folder (holds the built programs).
std::filesystem::path BinaryDir();
// A file's bytes, empty when it cannot be read.
std::string FileContents(const std::filesystem::path& path);
std::vector<uint8_t> FileBytes(const std::filesystem::path& path);
// Compares a run's text with the golden file kept beside a test, line by
// line so that a difference points at its line. With HEXMARCH_UPDATE_GOLDEN
// set (after a deliberate change) it rewrites the file instead.
void ExpectGoldenText(const std::string& run, const std::filesystem::path& golden);

// Sets `dest` up as a "game data" folder for a test that runs the game's or
// a tool's start-up: the sample data's own files are copied (start-up may
// write settings beside them) and its folders linked, since copying them
// all costs seconds a test. Folders named in `copied` are copied instead,
// for a test that writes into them: a write through a link would change the
// sample data every other test reads.
void ShareSampleGameData(const std::filesystem::path& dest, const std::vector<std::string>& copied = {});

// A fresh, empty folder that is removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating folders) below the temporary folder.
  std::filesystem::path Write(const std::string& relative, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// A folder nothing can be written in, for as long as it lives. As root a
// folder's permissions stop no write, so folders at the names the writes
// there take first (`firstWrites`) stand in for them as well; they go again
// with the object.
class UnwritableFolder {
 public:
  UnwritableFolder(std::filesystem::path folder, std::vector<std::string> firstWrites);
  ~UnwritableFolder();
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  std::filesystem::path folder_;
  std::vector<std::string> firstWrites_;
};

// What a write in the saved-games folder takes first: the lock of a change
// of files, and the temporaries the automatic slot's files are written to.
inline const std::vector<std::string> kSavedGamesFirstWrites = {
    ".hexmarch-change.lock", "TqSv000.cmt.tmp", "TqSv000.dat.tmp"};

}  // namespace testenv
