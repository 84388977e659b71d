// A game folder in a temporary folder for the launcher, a scripted desktop,
// and a script for the launcher's modal dialogs.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "setwright/main_window.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/modal.h"
#include "toolkit_qt/scripted_desktop.h"

namespace setwrighttest {

namespace fs = std::filesystem;

inline QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Works each dialog RunModal is given with the next step, on the dialog
// shown (not modal); a step returns the dialog's result. A dialog with no
// step left fails the test and is rejected.
class ModalScript {
 public:
  using Step = std::function<int(QDialog&)>;
  ModalScript();
  ~ModalScript();
  void Then(Step step) { steps_.push_back(std::move(step)); }
  bool UsedUp() const { return steps_.empty(); }
  int shown() const { return shown_; }

 private:
  std::deque<Step> steps_;
  ModalRunner previous_;
  int shown_ = 0;
};

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest();

  fs::path Game() const { return dir_.path(); }
  fs::path SettingsFile() const { return Game() / "game data" / "Voskgame.ini"; }
  // The four page pictures of the sample data set.
  void CopyPictures() const;
  // The sample data set's editor settings file with its nation names.
  void CopyEditorSettings() const;
  // A launcher in the game folder; its start-up messages stay recorded.
  std::unique_ptr<TFormGCP> Open();
  // A launcher opened anew in the game folder: what its start told.
  std::string Restart() {
    desktop_.ClearCalls();
    Open();
    return desktop_.MessageTexts().join("\n").toStdString();
  }
  int ReadKey(const char* section, const char* key, int missing = -999) const;

  testenv::TempDir dir_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};
  ModalScript modal_;
};

}  // namespace setwrighttest
