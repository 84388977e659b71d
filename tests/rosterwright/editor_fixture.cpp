/*
 * Builds the temporary game folder that each editor test runs in. The constructor lays out the
 * oobs and program folders, and PutSample copies a nation's sample file into place. Start makes a
 * main window from the program path and a current folder, and Open selects and double-clicks a row
 * of its file list. Opened chains these for sample 7, writing the file before the window starts.
 */
#include "tests/rosterwright/editor_fixture.h"

#include <QListWidget>
#include <fstream>

#include "formats/oob.h"

namespace rwtest {

// Creates the parent folders first, so a file can be placed in a folder that does not exist yet.
// The stream truncates any file already there.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> SampleOob(int nation) {
  return testenv::FileBytes(testenv::SampleDataDir() / "game data" / "oobs" / OobFileName(nation));
}

// Records the working folder before any test code runs, because the destructor restores it.
EditorTest::EditorTest() : startFolder_(fs::current_path()) {
  fs::create_directories(Oobs());
  fs::create_directories(dir_.path() / "rosterwright");
}

// The editor makes the order-of-battle folder current; the next test
// starts where this one did.
EditorTest::~EditorTest() { fs::current_path(startFolder_); }

// A number of 0 means the file keeps the nation's own number, and an empty folder means the oobs
// folder. For example, PutSample(11, 3) writes sample 11's bytes under file 3's name.
fs::path EditorTest::PutSample(int nation, int number, const fs::path& folder) {
  const fs::path path = (folder.empty() ? Oobs() : folder) / OobFileName(number ? number : nation);
  WriteBytes(path, SampleOob(nation));
  return path;
}

std::unique_ptr<TSDIAppForm> EditorTest::Start(const fs::path& current) {
  return std::make_unique<TSDIAppForm>(Q(dir_.path() / "rosterwright" / "rosterwright"),
                                       Q(current.empty() ? dir_.path() : current));
}

// The list's rows start at zero, so file n sits on row n - 1.
void EditorTest::Open(TSDIAppForm& w, int n) {
  w.KobListBox()->setCurrentRow(n - 1);
  w.KobListBoxDblClick();
}

std::unique_ptr<TSDIAppForm> EditorTest::Opened() {
  PutSample(7);
  auto w = Start();
  Open(*w, 7);
  return w;
}

}  // namespace rwtest
