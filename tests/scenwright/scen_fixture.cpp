/*
 * Builds a throw-away game folder for Scenwright tests and makes scenarios in it with the game's
 * own routines. ModalScript swaps in a modal runner that plays queued steps against each dialog,
 * and RenameStep and RenationaliseStep build such steps. ScenwrightTest makes its window lazily,
 * and MakeScenario fills the global tables and saves them to a slot. LoadSlot and GameLoads read
 * slots back through the window or the game's loader.
 */
#include "tests/scenwright/scen_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <fstream>

#include "flow/game_resources.h"
#include "mapgen/generator.h"
#include "save/save_container.h"
#include "scenwright/rename_units.h"
#include "scenwright/renationalise.h"
#include "screens/slot_screens.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace scentest {

ModalScript::ModalScript() {
  // The replaced runner is kept so the destructor can put it back.
  previous_ = scenwright::InstallModalRunner([this](QDialog& dialog) {
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
      return static_cast<int>(QDialog::Rejected);
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Rejected is preset, so a step that only hides the dialog, without accepting it, yields
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    step(dialog);
    // Every step must close its dialog; one still open fails the test and is hidden so it cannot
    // linger.
    if (dialog.isVisible()) {
      ADD_FAILURE() << dialog.objectName().toStdString() << " left open";
      dialog.hide();
    }
    return dialog.result();
  });
}

ModalScript::~ModalScript() {
  // Unconsumed steps mean an expected dialog never opened.
  EXPECT_TRUE(steps_.empty()) << "dialog steps left over";
  scenwright::InstallModalRunner(previous_);
}

ModalScript::Step RenameStep(const QString& target, const QString& newName) {
  return [target, newName](QDialog& dialog) {
    // The static_cast assumes the dialog really is a rename form; a step queued out of order would
    // misread it.
    auto& d = static_cast<TFormScenRenameUnits&>(dialog);
    d.EditTargetName->setText(target);
    d.EditNewName->setText(newName);
    d.BitBtnOK->click();
  };
}

ModalScript::Step RenationaliseStep(const QString& from, const QString& to, bool idTag,
                                    bool hexes) {
  return [from, to, idTag, hexes](QDialog& dialog) {
    auto& r = static_cast<TFormRenationalise&>(dialog);
    r.EditNatOne->setText(from);
    r.EditNatTwo->setText(to);
    r.CheckBoxIDTag->setChecked(idTag);
    r.CheckBoxChangeVictoryHexes->setChecked(hexes);
    r.ButtonOK->click();
  };
}

ScenwrightTest::ScenwrightTest() {
  testenv::ShareSampleGameData(Game() / "game data");
  // The editor's settings file holds the nation names the game shows.
  fs::create_directories(Game() / "rosterwright");
  fs::copy_file(testenv::SampleDataDir() / "rosterwright" / "RWHXM.ini",
                Game() / "rosterwright" / "RWHXM.ini");
  fs::create_directories(Scenarios());
  // The working directory moves into the game folder so relative paths resolve there; the
  // destructor restores it.
  previous_ = fs::current_path();
  fs::current_path(Game());
}

ScenwrightTest::~ScenwrightTest() {
  CloseWindow();
  fs::current_path(previous_);
}

void ScenwrightTest::CloseWindow() {
  // Without an open window there are no start-up resources, so ShutdownResources is skipped.
  if (!window_) return;
  window_.reset();
  ShutdownResources();
}

void ScenwrightTest::EmptyScenarios() {
  CloseWindow();
  fs::remove_all(Scenarios());
  fs::create_directories(Scenarios());
}

TFormScenutilMain& ScenwrightTest::Window() {
  if (!window_) window_ = std::make_unique<TFormScenutilMain>();
  return *window_;
}

void ScenwrightTest::MakeScenario(int slot, const std::string& title,
                                  const std::function<void()>& seed) {
  // Window() runs first because its start-up reseeds the generator, which RandomSeed(1) then
  // overrides.
  Window();  // the game's tables and files are set up by its start-up
  // The start-up seeds the generator from the clock; the made units'
  // figures must not depend on when a test runs.
  RandomSeed(1);
  // The tables are zeroed so nothing from start-up or an earlier MakeScenario leaks into this
  // scenario.
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  ClearMapObjects();
  gUnitCount = 0;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 44;
  gScenario.month = 6;
  gScenario.year = 85;
  gScenario.gameLength = 20;
  gScenario.visibility = 12;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  // The buffer is zeroed first because memcpy copies only the 8 characters and no terminator.
  std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
  std::memcpy(gScenario.locationName, "Hill 112", 8);
  for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveOwner[i] = 2;
  gMaxX = 20;
  gMaxY = 20;
  GenerateRandomMap(1, 1, 0, 1, 2, 2, 50, 10);

  const struct {
    int side, entry;
  } kUnits[kMadeUnits] = {{0, 1}, {0, 14}, {0, 30}, {1, 15}};
  for (const auto& made : kUnits) {
    // The MadeUnit numbers assume slots come back as 0 to 3 in this order; for example, the first
    // entry {0, 1} becomes kRifles.
    const int16_t u = AllocUnitSlot(made.side);
    // On failure, ASSERT_TRUE returns from MakeScenario before anything is saved.
    ASSERT_TRUE(CreateUnit(u, static_cast<int16_t>(made.entry), made.side, 1));
    PlaceObject(u, static_cast<int16_t>(2 + u), 3);
  }
  FormationRecord& form = gForm[0];
  form.inUse = 1;
  form.side = 0;
  form.number = 0;
  form.hqUnit = kRifles;
  form.commander = kRifles;
  std::memcpy(form.name, "1st Platoon", 11);
  gUnit[kRifles].formation = 0;
  gUnit[kRifles].member = 0;
  gUnit[kTank].formation = 0;
  gUnit[kTank].member = 1;
  RecountUnits(0);
  // The seed runs after every default is set, so it can override them before the save.
  if (seed) seed();

  // As the scenario editor leaves a scenario it saves.
  gScenario.turn = 0;
  gScenario.deployMark = 0;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.scenarioBattle = 1;
  // Stored as the test's own set-up, over whatever stands there.
  ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, slot, 0, gDefaultChunks, AtALink::kWriteItsFile, WriteOver::kDecided))
      << gContainerError;
  // The title goes to the slot's comment file after the container save; snprintf cuts an overlong
  // title to the buffer.
  std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
  std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", title.c_str());
  WriteScenarioComment(slot);
}

void ScenwrightTest::Put(const std::string& relative, const std::string& contents) const {
  fs::create_directories((Game() / relative).parent_path());
  // Binary mode writes the contents byte for byte, so "\r\n" stays as given.
  std::ofstream(Game() / relative, std::ios::binary) << contents;
}

void ScenwrightTest::LoadSlot(int slot) {
  TFormScenutilMain& w = Window();
  // The slot number is used directly as the row index.
  w.ListBoxScennames->setCurrentRow(slot);
  w.ButtonTest->click();
}

bool ScenwrightTest::GameLoads(int slot) {
  // Emptying the tables first means any value checked afterwards came from the file.
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(&gScenario, 0, sizeof gScenario);
  return LoadScenario(slot);
}

}  // namespace scentest
