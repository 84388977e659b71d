/*
 * Builds the test bed for the campaign tool. Each test gets a temporary game folder that shares
 * the sample game data, with empty campaign, scenario and outside folders. SetUp makes that folder
 * current, and the destructor restores the folder that was current before. ModalScript replaces
 * the modal runner for its lifetime and answers each dialog with the next queued step. Open writes
 * the chosen source folders into the settings file before the window is built on it, and
 * StoreBattle and StoreScenario save a bare battle, told apart only by its visibility.
 */
#include "tests/campwright/campwright_fixture.h"

#include <QListWidget>
#include <cstring>
#include <fstream>

#include "formats/ini_profile.h"
#include "save/save_container.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/units.h"

namespace campwrighttest {

ModalScript::ModalScript() {
  // The runner that was installed is kept and reinstated by the destructor. The lambda captures
  // this, so dialogs run by it must finish within the script's lifetime.
  previous_ = InstallModalRunner([this](QDialog& dialog) {
    ++shown_;
    dialog.show();
    // An unscripted dialog fails the test but is still rejected, so the code under test gets
    // Rejected and carries on.
    if (steps_.empty()) {
      ADD_FAILURE() << "unscripted dialog " << dialog.windowTitle().toStdString();
      dialog.reject();
      return static_cast<int>(QDialog::Rejected);
    }
    // The step is popped before it runs, so a step that opens another dialog reaches the following
    // step, not itself.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    const int result = step(dialog);
    dialog.hide();
    return result;
  });
}

ModalScript::~ModalScript() { InstallModalRunner(previous_); }

std::unique_ptr<campwright::CampaignHeader> MakeCampaign(const char* name, const std::vector<int>& nodes,
                                                         const std::vector<const char*>& names) {
  auto c = std::make_unique<campwright::CampaignHeader>();
  // The record is zeroed first, so unnamed nodes and unused fields are zero. Copying at most size
  // - 1 bytes keeps a final zero as terminator.
  std::memset(c.get(), 0, sizeof *c);
  std::strncpy(c->name, name, sizeof c->name - 1);
  c->nation = 12;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const int k = nodes[i];
    // Node numbers index the arrays directly and must lie within them. A repeated node is linked
    // once but counted twice in linkedCount.
    c->nodeLinked[k] = 1;
    if (i < names.size()) std::strncpy(c->nodeName[k], names[i], sizeof c->nodeName[k] - 1);
  }
  c->linkedCount = static_cast<int16_t>(nodes.size());
  return c;
}

void WriteRecord(const fs::path& path, const void* record, size_t size) {
  fs::create_directories(path.parent_path());
  // The file is truncated, so it holds exactly `size` bytes afterwards, whatever it held before.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(record), static_cast<std::streamsize>(size));
}

void SelectRow(QListWidget* list, int row) {
  list->setCurrentRow(row);
  // Both the current row and the selection are set, as a click sets both.
  list->item(row)->setSelected(true);
}

// The current folder is taken before SetUp changes it and is put back even when SetUp skipped.
CampwrightTest::CampwrightTest() : previous_(fs::current_path()) {}

CampwrightTest::~CampwrightTest() { fs::current_path(previous_); }

void CampwrightTest::SetUp() {
  const fs::path data = testenv::SampleDataDir() / "game data";
  if (!fs::exists(data / "fonts" / "font1.dat")) GTEST_SKIP() << "sample data not generated";
  fs::create_directories(Game());
  testenv::ShareSampleGameData(Game() / "game data");
  fs::create_directories(Campaigns());
  fs::create_directories(Scenarios());
  fs::create_directories(Outside());
  fs::current_path(Game());
}

std::unique_ptr<TFormcampUtils> CampwrightTest::Open(const fs::path& convertFolder, const fs::path& renumberFolder) {
  fs::create_directories(SettingsPath().parent_path());
  const std::string ini = SettingsPath().string();
  // Each folder is stored with a trailing slash added; an empty path leaves that key as it stands
  // in the file.
  if (!convertFolder.empty())
    IniWriteString("Form", "CampaignsConvertSourceDir", (convertFolder.string() + "/").c_str(), ini.c_str());
  if (!renumberFolder.empty())
    IniWriteString("Form", "CampaignsRenumberSourceDir", (renumberFolder.string() + "/").c_str(), ini.c_str());
  auto window = std::make_unique<TFormcampUtils>(Q(SettingsPath()));
  window->FormShow();
  return window;
}

namespace {

// Gives both sides nation 12, a 40 by 40 map and no units or formations in use, so visibility is
// the only difference between stored battles.
void PlainBattle(int visibility) {
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 12;
  gScenario.visibility = static_cast<uint8_t>(visibility);
  gMaxX = 40;
  gMaxY = 40;
  for (UnitRecord& u : gUnit) u.inUse = 0;
  for (FormationRecord& f : gForm) f.inUse = 0;
}

}  // namespace

void CampwrightTest::StoreBattle(int campaign, int node, int visibility) {
  PlainBattle(visibility);
  gScenario.userCampaignNumber = static_cast<int16_t>(campaign);
  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  // Stored as the test's own set-up, over whatever stands there.
  ASSERT_TRUE(SaveContainer(SAVE_CAMPAIGN_BATTLE, campaign, node, chunks, AtALink::kWriteItsFile,
                            WriteOver::kDecided))
      << gContainerError;
}

void CampwrightTest::StoreScenario(int slot, int visibility) {
  PlainBattle(visibility);
  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_SCENARIO, chunks);
  ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, slot, 0, chunks, AtALink::kWriteItsFile, WriteOver::kDecided))
      << gContainerError;
}

}  // namespace campwrighttest
