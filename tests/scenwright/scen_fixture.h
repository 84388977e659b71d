// A throw-away game folder for Scenwright: the sample data set's "game
// data", a "scenarios" folder, scenarios made there with the game's own
// routines (a small generated map, units bought from the sample orders of
// battle, saved through the container with a title as the scenario editor
// saves them), a scripted desktop and a script for the modal dialogs.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "scenwright/main_window.h"
#include "scenwright/modal_runner.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/scripted_desktop.h"

namespace scentest {

namespace fs = std::filesystem;

// Works each dialog RunModal is given with the next step, on the dialog
// shown (not modal); the dialog's result is returned. A dialog with no step
// left fails the test and is rejected.
class ModalScript {
 public:
  using Step = std::function<void(QDialog&)>;
  ModalScript();
  ~ModalScript();
  void Then(Step step) { steps_.push_back(std::move(step)); }
  bool UsedUp() const { return steps_.empty(); }

 private:
  std::deque<Step> steps_;
  scenwright::ModalRunner previous_;
};

// Steps for dialogs the main window opens modally, filled as a user fills
// them and closed with OK. Rename Units: the name to change and the new one.
ModalScript::Step RenameStep(const QString& target, const QString& newName);
// Renationalise: the nation to change, the new one, and both choices.
ModalScript::Step RenationaliseStep(const QString& from, const QString& to, bool idTag, bool hexes);

// The units every made scenario holds, by unit number.
enum MadeUnit : int {
  kRifles = 0,     // side 0, Rifle Squad (entry 1): formation 0's headquarters
  kTank = 1,       // side 0, Medium Tank (entry 14), formation 0 member 1
  kFighter = 2,    // side 0, Fighter-Bomber (entry 30)
  kEnemyTank = 3,  // side 1, Battle Tank (entry 15) of nation 44
  kMadeUnits = 4,
};

class ScenwrightTest : public ::testing::Test {
 protected:
  ScenwrightTest();
  ~ScenwrightTest() override;

  fs::path Game() const { return dir_.path(); }
  fs::path Scenarios() const { return Game() / "scenarios"; }
  // The window, made on first use (the game's start-up runs in it).
  TFormScenutilMain& Window();
  // Closes the window, if one is open, and its start-up resources with it,
  // so that the next Window() starts afresh.
  void CloseWindow();
  // A closed window over an empty scenario folder.
  void EmptyScenarios();

  // A scenario in the slot: nations 12 and 44, June 1985, 20 turns, the
  // four units above; `seed` changes the tables before the save. The lists
  // of an open window are not refreshed.
  void MakeScenario(int slot, const std::string& title,
                    const std::function<void()>& seed = {});
  // Writes a file below the game folder.
  void Put(const std::string& relative, const std::string& contents) const;
  bool Exists(const std::string& relative) const { return fs::exists(Game() / relative); }
  std::string Read(const std::string& relative) const {
    return testenv::FileContents(Game() / relative);
  }
  // Selects the slot's row and presses "Load".
  void LoadSlot(int slot);
  // The game's own loader, on emptied tables.
  bool GameLoads(int slot);

  testenv::TempDir dir_;
  fs::path previous_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};
  ModalScript modal_;
  std::unique_ptr<TFormScenutilMain> window_;
};

}  // namespace scentest
