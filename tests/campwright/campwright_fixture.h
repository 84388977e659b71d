// A game folder in a temporary folder (the sample data's "game data", empty
// campaign and scenario folders) as the current folder, a scripted desktop,
// a script for the folder picker, and builders for campaign records, text
// files and stored battles.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campwright/campaign_layout.h"
#include "campwright/main_window.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/modal.h"
#include "toolkit_qt/scripted_desktop.h"

namespace campwrighttest {

namespace fs = std::filesystem;

inline QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Works each dialog RunModal is given with the next step; a dialog with no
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

// A current-layout record: the name, and battles at the given nodes, each
// named by the matching entry of `names` (missing entries unnamed).
std::unique_ptr<campwright::CampaignHeader> MakeCampaign(const char* name, const std::vector<int>& nodes,
                                                         const std::vector<const char*>& names = {});
void WriteRecord(const fs::path& path, const void* record, size_t size);

class CampwrightTest : public ::testing::Test {
 protected:
  CampwrightTest();
  ~CampwrightTest() override;
  void SetUp() override;

  fs::path Game() const { return dir_.path() / "game"; }
  fs::path Campaigns() const { return Game() / "campaigns"; }
  fs::path Scenarios() const { return Game() / "scenarios"; }
  // A folder outside the game folder.
  fs::path Outside() const { return dir_.path() / "elsewhere"; }
  fs::path SettingsPath() const { return dir_.path() / "config" / "campwright.INI"; }

  // A window after its first showing (FormShow), with the Renumber
  // folder set to `renumberFolder` (the game's campaign folder when empty)
  // and the Convert folder to `convertFolder`.
  std::unique_ptr<TFormcampUtils> Open(const fs::path& convertFolder = {}, const fs::path& renumberFolder = {});
  // Stores a battle for the campaign's node in the game folder; the battle's
  // visibility tells battles apart.
  void StoreBattle(int campaign, int node, int visibility);
  // Writes a scenario slot directly (through the game's container).
  void StoreScenario(int slot, int visibility);

  testenv::TempDir dir_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};
  ModalScript modal_;

 private:
  fs::path previous_;
};

// Selects the row of a list as a click does.
void SelectRow(class QListWidget* list, int row);

}  // namespace campwrighttest
