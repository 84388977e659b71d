// A loaded scenario in memory for the scenario utility's dialogs: a
// throw-away game folder (scenario slots, an order of battle for nation 12),
// cleared game tables with a few units, formations and leaders, the main
// window, and a scripted desktop for the message boxes and save dialogs.
#pragma once
#include <gtest/gtest.h>

#include "flow/game_resources.h"

#include <QApplication>
#include <QTableWidget>
#include <array>
#include <ostream>
#include <string>
#include <cstring>
#include <filesystem>
#include <memory>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/scripted_desktop.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/units.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace scentest {

constexpr int kNation = 12;
constexpr int kEnemyNation = 44;

// Unit u of the side, in use, in the formation, led by leader u.
inline void MakeUnit(int u, int side, int formation, const char* name) {
  UnitRecord& unit = gUnit[u];
  std::memset(&unit, 0, sizeof unit);
  unit.inUse = 1;
  unit.side = static_cast<uint8_t>(side);
  unit.nation = static_cast<uint8_t>(side == 0 ? kNation : kEnemyNation);
  unit.formation = static_cast<uint16_t>(formation);
  unit.leader = static_cast<int16_t>(u);
  std::snprintf(unit.name, sizeof unit.name, "%s", name);
  for (int k = 0; k < 4; ++k) unit.weaponSlot[k] = -1;
  unit.passenger = unit.carriedBy = unit.crewVehicle = unit.carrierPartner = unit.spotter = -1;
  unit.typeSlot = -1;
  unit.experience = 70;
  unit.morale = 60;
  unit.men = 4;
  unit.unitClass = 3;
  LeaderRecord& leader = gLeader[u];
  std::memset(&leader, 0, sizeof leader);
  leader.inUse = 1;
  leader.unit = static_cast<int16_t>(u);
  leader.nation = unit.nation;
  leader.rank = 3;
  leader.rally = 50;
  std::snprintf(leader.name, sizeof leader.name, "Leader %d", u);
}

inline void MakeFormation(int n, int side, int number, const char* name, int level, int hq) {
  FormationRecord& f = gForm[n];
  std::memset(&f, 0, sizeof f);
  f.inUse = 1;
  f.side = static_cast<int16_t>(side);
  f.number = static_cast<int16_t>(number);
  f.kind = static_cast<uint8_t>(level);
  f.hqUnit = static_cast<int16_t>(hq);
  f.commander = static_cast<int16_t>(hq);
  f.superiorHq = -1;
  std::snprintf(f.name, sizeof f.name, "%s", name);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    // The window starts the game's data as the program does, so it needs
    // the data folder; the tables below are laid after that start-up. Its
    // folders are the sample's own: a test that writes a file there first
    // makes that file its own (OwnDataFile).
    testenv::ShareSampleGameData("game data");
    std::filesystem::create_directories("scenarios");
    window_ = std::make_unique<TFormScenutilMain>();
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(&gScenario, 0, sizeof gScenario);
    for (UnitTypeSlot& s : gTypeSlots) s.inUse = 0;
    for (WeaponSlot& s : gWeaponSlots) s.inUse = 0;
    gOobBufferNation = -1;
    gScenario.nation[0] = kNation;
    gScenario.nation[1] = kEnemyNation;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.gameLength = 20;
    std::memset(&gLoc[0], 0xFF, sizeof(MapObject) * kMaxUnits);
    keptNames_ = {gIniNationNames[kNation], gIniNationNames[kEnemyNation]};
    gIniNationNames[kNation] = "Testland";
    gIniNationNames[kEnemyNation] = "Otherland";
    gMaxX = 40;
    gMaxY = 40;
    keptEditorMode_ = gEditorMode;
    // Platoon 0 (letter A) of side 0 with units 0..2, company 1 (B) with
    // unit 3, an enemy platoon 2 with unit 10.
    MakeFormation(0, 0, 0, "First Platoon", 0, 0);
    MakeFormation(1, 0, 1, "Company HQ", 1, 3);
    MakeFormation(2, 1, 0, "Enemy", 0, 10);
    MakeUnit(0, 0, 0, "Tank One");
    MakeUnit(1, 0, 0, "Tank Two");
    MakeUnit(2, 0, 0, "Tank Three");
    MakeUnit(3, 0, 1, "Command");
    MakeUnit(10, 1, 2, "Enemy Gun");
  }
  void TearDown() override {
    window_.reset();
    ShutdownResources();
    gEditorMode = keptEditorMode_;
    gOobBufferNation = -1;
    gIniNationNames[kNation] = keptNames_[0];
    gIniNationNames[kEnemyNation] = keptNames_[1];
    std::filesystem::current_path(kept_);
  }
  QTableWidget* Report() { return window_->StringGridReport; }
  // The game data folder's `folder` becomes a folder of this test whose
  // entries link to the sample's, all but `file`, which is left out for the
  // test to write: a write through a link would change the sample data
  // every other test reads.
  static void OwnDataFile(const std::string& folder, const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path own = fs::path("game data") / folder;
    const fs::path sample = fs::read_symlink(own);
    fs::remove(own);
    fs::create_directory(own);
    for (const auto& entry : fs::directory_iterator(sample)) {
      const fs::path name = entry.path().filename();
      if (name == file) continue;
      if (entry.is_directory())
        fs::create_directory_symlink(entry.path(), own / name);
      else
        fs::create_symlink(entry.path(), own / name);
    }
  }

  testenv::TempDir folder_;
  std::filesystem::path kept_;
  uint8_t keptEditorMode_ = 0;
  std::array<std::string, 2> keptNames_;
  std::unique_ptr<TFormScenutilMain> window_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride desktopOverride_{&desktop_};
};

}  // namespace scentest
