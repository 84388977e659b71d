// A game folder for the editor's tests: the program in "rosterwright",
// order-of-battle files in "game data/oobs", messages answered by a script.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rosterwright/main_window.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/scripted_desktop.h"

namespace rwtest {

namespace fs = std::filesystem;

inline QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
// The generated sample file of a nation (7, 11, 12 or 44).
std::vector<uint8_t> SampleOob(int nation);

class EditorTest : public ::testing::Test {
 protected:
  EditorTest();
  ~EditorTest() override;

  fs::path Game() const { return dir_.path(); }
  fs::path Oobs() const { return dir_.path() / "game data" / "oobs"; }
  // Writes the settings file beside the program.
  void Settings(const std::string& text) { dir_.Write("rosterwright/RWHXM.ini", text); }
  // Copies sample file `nation` into the folder as file `number`.
  fs::path PutSample(int nation, int number = 0, const fs::path& folder = {});
  // A window started from the game folder (or `current`).
  std::unique_ptr<TSDIAppForm> Start(const fs::path& current = {});
  // Opens file n through the file list.
  void Open(TSDIAppForm& w, int n);
  // A window started from the game folder with sample file 7 open.
  std::unique_ptr<TSDIAppForm> Opened();
  QStringList Messages() const { return desktop_.MessageTexts(); }

  testenv::TempDir dir_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};

 private:
  fs::path startFolder_;
};

}  // namespace rwtest
