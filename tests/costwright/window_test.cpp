#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "costwright/main_window.h"
#include "tests/costwright/oob_builder.h"
#include "tests/support/outside_save.h"
#include "tests/support/qt/plain_labels.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/scripted_desktop.h"

namespace {

namespace fs = std::filesystem;
using toolkit::DesktopCall;
using toolkit::kButtonNo;
using toolkit::kButtonYes;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

class CostWindow : public ::testing::Test {
 protected:
  void SetUp() override { desktop_.SetScreenSize({1024, 768}); }

  // A window whose program lives in "prog" of the temporary folder, with
  // that settings text (none when empty).
  std::unique_ptr<TFormMain> Open(const std::string& settings = "") {
    if (!settings.empty()) dir_.Write("prog/costwright.INI", settings);
    fs::create_directories(dir_.path() / "prog");
    return std::make_unique<TFormMain>(Q(dir_.path() / "prog" / "costwright"));
  }
  fs::path Oob(const std::string& relative, const std::vector<uint8_t>& image) {
    const fs::path path = dir_.path() / relative;
    WriteBytes(path, image);
    return path;
  }
  void Load(TFormMain& w, const fs::path& path) {
    desktop_.AnswerFile(Q(path));
    w.BitBtnLoadOBClick();
  }
  // Started in the game folder, as the launcher starts it: what it told.
  std::string StartInGameFolder() {
    const fs::path previous = fs::current_path();
    desktop_.ClearCalls();
    fs::current_path(dir_.path());
    Open();
    fs::current_path(previous);
    return desktop_.MessageTexts().join("\n").toStdString();
  }

  testenv::TempDir dir_;
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};
  std::vector<uint8_t> image_ = costtest::SampleImage();
};

TEST_F(CostWindow, StartsWithOnlyLoadAndExit) {
  for (const auto& [settings, filterIndex] : {std::pair{std::string(), 2}, {"[Options]\nFileMode=1\n", 1}}) {
    auto w = Open(settings);
    EXPECT_EQ(w->windowTitle(), "The Voskworks OOB Cost Calculator V6.95");
    EXPECT_EQ(w->EditOBFileName()->text(), "No OB Loaded");
    EXPECT_EQ(w->EditMultiplier()->text(), "1.0");
    for (const char* hidden : {"BitBtnReCalc", "BitBtnWriteOOB", "BitBtnBatchCalc", "BitBtnLoadScales"})
      EXPECT_TRUE(w->Button(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(w->Button("BitBtnBatchCalc")->isEnabled());
    EXPECT_FALSE(w->Button("BitBtnLoadOB")->isHidden());
    EXPECT_TRUE(w->PageControl()->isTabVisible(2));
    EXPECT_EQ(w->PageControl()->tabText(2), "Scalings");
    EXPECT_EQ(w->PageControl()->currentIndex(), 0);
    EXPECT_EQ(w->height(), 768 - 80);
    EXPECT_EQ(w->width(), 930);

    desktop_.AnswerFile(std::nullopt);
    w->BitBtnLoadOBClick();
    const DesktopCall& dialog = desktop_.calls().back();
    EXPECT_EQ(dialog.kind, DesktopCall::OpenFile);
    EXPECT_EQ(dialog.dialog.title, "Select an OB File:");
    EXPECT_EQ(dialog.dialog.filterIndex, filterIndex);
    EXPECT_EQ(dialog.dialog.startFolder, Q(dir_.path() / "prog"));
    EXPECT_EQ(w->EditOBFileName()->text(), "No OB Loaded");
  }
}

TEST_F(CostWindow, SaveChangesOnlyTheCostColumn) {
  const fs::path file = Oob("oobs/obat003.obf", image_);
  auto w = Open();
  Load(*w, file);
  EXPECT_EQ(w->StatusText(), "Hexmarch OOB obat003.obf loaded");
  EXPECT_EQ(w->EditOBFileName()->text(), "Hexmarch OOB obat003.obf");
  EXPECT_EQ(w->EditOBInfo()->text(), "Cost test forces");
  for (const char* shown : {"BitBtnReCalc", "BitBtnWriteOOB", "BitBtnBatchCalc", "BitBtnLoadScales"})
    EXPECT_FALSE(w->Button(shown)->isHidden()) << shown;
  EXPECT_TRUE(w->Button("BitBtnBatchCalc")->isEnabled());
  // For a person to look at: the window after a load.
  fs::create_directories(testenv::ArtefactsDir());
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "costwright_loaded.png")));

  desktop_.AnswerMessage(kButtonNo);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(testenv::FileContents(file), std::string(image_.begin(), image_.end()));

  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(w->StatusText(), "OB File Written OK");
  EXPECT_EQ(desktop_.calls().back().text, "Overwrite this OOB?");
  const std::string saved = testenv::FileContents(file);
  ASSERT_EQ(saved.size(), kOobFileSize);
  for (size_t i = 0; i < kOobFileSize; ++i) {
    if (i >= kOobUnitCost + 2 && i < kOobUnitCost + 2 * kOobUnitEntries) continue;
    ASSERT_EQ(static_cast<uint8_t>(saved[i]), image_[i]) << "byte " << i;
  }
  const TextGrid& costs = w->calc().costs;
  for (int n = 1; n < kOobUnitEntries; ++n) {
    const int stored = static_cast<uint8_t>(saved[kOobUnitCost + 2 * n]) |
                       static_cast<uint8_t>(saved[kOobUnitCost + 2 * n + 1]) << 8;
    const std::string& cell = costs.Cell(kCostScaled, n);
    ASSERT_EQ(stored, cell.empty() ? 0 : std::stoi(cell)) << "unit " << n;
  }
  EXPECT_EQ(costs.Cell(kCostNation, 18), "7");  // unused slots show their nation after a save
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

TEST_F(CostWindow, FailedLoadsKeepTheEarlierFile) {
  const fs::path good = Oob("oobs/obat001.obf", image_);
  std::vector<uint8_t> shortImage(image_.begin(), image_.end() - 1);
  const fs::path bad = Oob("oobs/obat002.obf", shortImage);
  auto w = Open();
  Load(*w, good);
  Load(*w, bad);
  EXPECT_EQ(desktop_.MessageTexts(), QStringList({"Could not Load"}));
  EXPECT_EQ(w->EditOBFileName()->text(), "Hexmarch OOB obat001.obf");
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(testenv::FileContents(bad), std::string(shortImage.begin(), shortImage.end()));
  EXPECT_NE(testenv::FileContents(good), std::string(image_.begin(), image_.end()));

  // A longer file gives its first bytes and is saved at the right length.
  std::vector<uint8_t> longer = image_;
  longer.resize(kOobFileSize + 100, 0xAB);
  const fs::path tail = Oob("oobs/obat003.obf", longer);
  Load(*w, tail);
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(fs::file_size(tail), kOobFileSize);
}

TEST_F(CostWindow, RuleSetFollowsTheFilesOwnName) {
  struct Case {
    const char* file;
    const char* shown;
  } const cases[] = {
      {"tqob sets/obat001.obf", "Hexmarch OOB obat001.obf"},
      {"oobs/Tqob001.obf", "WW2 OOB tqob001.obf"},
  };
  auto w = Open();
  for (const Case& c : cases) {
    Load(*w, Oob(c.file, image_));
    EXPECT_EQ(w->EditOBFileName()->text(), c.shown);
    EXPECT_EQ(w->calc().scales.Cell(1, 9), c.shown[0] == 'W' ? "Howitzer" : "Field Gun");
  }
}

TEST_F(CostWindow, SaveFailureIsReportedAndTheFileIsNotTouched) {
  const fs::path file = Oob("oobs/obat004.obf", image_);
  auto w = Open();
  Load(*w, file);
  fs::remove(file);
  fs::create_directories(file / "inside");
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts().back().toStdString(),
            "FILE WRITE ERROR!!\n" + file.string() + ": " + std::strerror(EISDIR))
      << "the box names the file and the reason";
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

// A file made read-only is not replaced; a file reached through a link is
// saved into the link's target and the link stays.
TEST_F(CostWindow, ReadOnlyFilesAreRefusedAndLinksWrittenThrough) {
  const std::string original(image_.begin(), image_.end());
  const fs::path kept = Oob("oobs/obat004.obf", image_);
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto w = Open();
  Load(*w, kept);
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts().back().toStdString(),
            "FILE WRITE ERROR!!\n" + kept.string() + ": " + std::strerror(EACCES));
  EXPECT_EQ(testenv::FileContents(kept), original);

  const fs::path target = Oob("shared/obat005.obf", image_);
  const fs::path link = dir_.path() / "oobs/obat005.obf";
  fs::create_symlink("../shared/obat005.obf", link);
  Load(*w, link);
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(w->StatusText(), "OB File Written OK");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  const std::string saved = testenv::FileContents(target);
  EXPECT_EQ(saved.size(), original.size());
  EXPECT_NE(saved, original);
}

TEST_F(CostWindow, BatchCostsEachFileInTurnAndStopsAtAMissingOne) {
  // Lower-case names on disk; the batch asks for "Obat001.obf" and so on.
  for (const char* name : {"set/obat001.obf", "set/obat002.obf", "set/obat003.obf", "set/obat005.obf"})
    Oob(name, image_);
  auto w = Open();
  Load(*w, dir_.path() / "set/obat002.obf");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonNo);
  w->BitBtnBatchCalcClick();
  EXPECT_EQ(testenv::FileContents(dir_.path() / "set/obat001.obf"),
            std::string(image_.begin(), image_.end()));

  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnBatchCalcClick();
  const QString missing = Q(dir_.path() / "set") + "/Obat004.obf";
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList({"Calculate and save entire Hexmarch OOB set?", "Calculate and save entire Hexmarch OOB set?",
                         "Could not Load", "Couldn't load " + missing + " - batch operation aborted"}));
  EXPECT_EQ(w->StatusText(), "OOB Batch Calculation - Job Complete");
  for (const char* name : {"set/obat001.obf", "set/obat002.obf", "set/obat003.obf"})
    EXPECT_NE(testenv::FileContents(dir_.path() / name), std::string(image_.begin(), image_.end()))
        << name;
  EXPECT_EQ(testenv::FileContents(dir_.path() / "set/obat005.obf"),
            std::string(image_.begin(), image_.end()));
  for (const auto& entry : fs::directory_iterator(dir_.path() / "set"))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  // The file loaded last stays current.
  EXPECT_EQ(w->EditOBFileName()->text(), "Hexmarch OOB Obat003.obf");
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// A file that cannot be replaced stops the batch and stays as it was; the
// files before it are saved, the ones after it are not touched.
TEST_F(CostWindow, BatchStopsAtAFileItCannotWrite) {
  for (const char* name : {"set/obat001.obf", "set/obat002.obf", "set/obat003.obf"}) Oob(name, image_);
  fs::create_directories(dir_.path() / "set/obat002.obf.tmp/blocked");
  auto w = Open();
  Load(*w, dir_.path() / "set/obat001.obf");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnBatchCalcClick();
  EXPECT_EQ(desktop_.MessageTexts().back().toStdString(),
            "FILE WRITE ERROR!! - batch operation aborted\n" + (dir_.path() / "set/obat002.obf").string() + ": " +
                (dir_.path() / "set/obat002.obf.tmp").string() + ": " + std::strerror(EISDIR))
      << "the box names the file that stopped the batch and the reason";
  // Not "Job Complete": the set was not done.
  // Named as it stands on disk, as the box names it.
  EXPECT_EQ(w->StatusText(), "OOB Batch Calculation STOPPED - obat002.obf could not be written");
  const std::string original(image_.begin(), image_.end());
  EXPECT_NE(testenv::FileContents(dir_.path() / "set/obat001.obf"), original);
  EXPECT_EQ(testenv::FileContents(dir_.path() / "set/obat002.obf"), original);
  EXPECT_EQ(testenv::FileContents(dir_.path() / "set/obat003.obf"), original);
}

TEST_F(CostWindow, BatchesThatFindNoFirstFileSaveNothing) {
  // Batches start with file 1: a WW2 set and a sample set without it.
  Oob("ww2/Tqob002.obf", image_);
  fs::create_directories(dir_.path() / "sample");
  for (const auto& entry : fs::directory_iterator(testenv::SampleDataDir() / "game data/oobs"))
    if (entry.path().extension() == ".obf" && entry.path().filename() != "obat001.obf")
      fs::copy_file(entry.path(), dir_.path() / "sample" / entry.path().filename());
  struct Case {
    fs::path file;
    const char* question;
  } const cases[] = {
      {dir_.path() / "ww2/Tqob002.obf", "Calculate and save entire WW2 OOB set?"},
      {dir_.path() / "sample/obat007.obf", "Calculate and save entire Hexmarch OOB set?"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(fs::exists(c.file)) << c.file;
    const std::string before = testenv::FileContents(c.file);
    auto w = Open();
    Load(*w, c.file);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonYes);
    w->BitBtnBatchCalcClick();
    const QStringList texts = desktop_.MessageTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join("; ").toStdString();
    EXPECT_EQ(texts[0], c.question);
    EXPECT_EQ(texts[1], "Could not Load");
    EXPECT_TRUE(texts[2].startsWith("Couldn't load ")) << texts[2].toStdString();
    EXPECT_EQ(w->StatusText(), "OOB Batch Calculation - Job Complete");
    EXPECT_EQ(testenv::FileContents(c.file), before);
  }
}

// The shipped set holds every file the batch walks and is priced as the
// calculator prices it: a batch over a copy asks its question, ends
// complete with nothing that reads as a failure, and changes no byte.
TEST_F(CostWindow, BatchOverTheShippedSetCompletesAndChangesNothing) {
  const fs::path set = dir_.path() / "set";
  fs::create_directories(set);
  for (const auto& entry : fs::directory_iterator(testenv::SampleDataDir() / "game data/oobs"))
    if (entry.path().extension() == ".obf")
      fs::copy_file(entry.path(), set / entry.path().filename());
  std::map<fs::path, std::string> before;
  for (const auto& entry : fs::directory_iterator(set))
    before[entry.path()] = testenv::FileContents(entry.path());
  auto w = Open();
  Load(*w, set / "obat007.obf");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnBatchCalcClick();
  EXPECT_EQ(desktop_.MessageTexts().join(" | ").toStdString(),
            "Calculate and save entire Hexmarch OOB set?");
  EXPECT_EQ(w->StatusText(), "OOB Batch Calculation - Job Complete");
  EXPECT_EQ(w->EditOBFileName()->text().toStdString(), "Hexmarch OOB Obat099.obf");
  std::vector<std::string> changed;
  for (const auto& [path, contents] : before)
    if (testenv::FileContents(path) != contents) changed.push_back(path.filename().string());
  EXPECT_TRUE(changed.empty()) << "changed by the batch: " << ::testing::PrintToString(changed);
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// The columns of the three grids, by name.
std::map<std::string, std::vector<int>> ColumnWidths(const TFormMain& w) {
  std::map<std::string, std::vector<int>> widths;
  for (const char* name : {"StringGridCosts", "StringGridWpns", "StringGridScales"}) {
    const auto* view = w.findChild<QTableView*>(name);
    for (int c = 0; c < view->model()->columnCount(); ++c) widths[name].push_back(view->columnWidth(c));
  }
  return widths;
}

// A loaded file's columns grow from their laid-out widths to what the view
// measures for its contents, or for the header, whichever is wider.
TEST_F(CostWindow, ColumnsGrowToWhatTheViewMeasuresForTheirValues) {
  auto w = Open();
  const auto laidOut = ColumnWidths(*w);
  costtest::OobBuilder wide;
  wide.image() = image_;
  wide.Unit(5, "WWWWWWWWWWWWWWW", 1);
  Load(*w, Oob("oobs/obat001.obf", wide.image()));
  bool grew = false;
  for (const auto& [name, widths] : laidOut) {
    SCOPED_TRACE(name);
    auto* view = w->findChild<QTableView*>(name.c_str());
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
      int need = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c);
      if (!view->horizontalHeader()->isHidden()) need = std::max(need, view->horizontalHeader()->sectionSizeHint(c));
      EXPECT_EQ(view->columnWidth(c), std::max(widths[static_cast<size_t>(c)], need)) << "column " << c;
      grew = grew || view->columnWidth(c) > widths[static_cast<size_t>(c)];
    }
  }
  EXPECT_TRUE(grew) << "the case saw a column grow";
}

// A batch leaves the columns as wide as its files, loaded one after another,
// would: a long name of an early file keeps its width after the last file.
TEST_F(CostWindow, ABatchLeavesTheColumnsAsItsFilesLoadedInTurnWould) {
  costtest::OobBuilder first;
  first.image() = image_;
  first.Unit(5, "WWWWWWWWWWWWWWW", 1);
  const std::vector<uint8_t>* files[] = {&image_, &first.image(), &image_};
  for (int n = 0; n < 3; ++n) {
    const std::string name = "obat00" + std::to_string(n + 1) + ".obf";
    Oob("batch/" + name, *files[n]);
    Oob("inturn/" + name, *files[n]);
  }
  auto inTurn = Open();
  for (int n = 1; n <= 3; ++n) Load(*inTurn, dir_.path() / ("inturn/obat00" + std::to_string(n) + ".obf"));
  auto lastOnly = Open();
  Load(*lastOnly, dir_.path() / "inturn/obat003.obf");

  auto batch = Open();
  Load(*batch, dir_.path() / "batch/obat001.obf");
  desktop_.AnswerMessage(kButtonYes);
  batch->BitBtnBatchCalcClick();
  EXPECT_EQ(batch->EditOBFileName()->text(), "Hexmarch OOB Obat003.obf");
  EXPECT_EQ(ColumnWidths(*batch), ColumnWidths(*inTurn));
  EXPECT_GT(ColumnWidths(*batch)["StringGridCosts"][kCostName], ColumnWidths(*lastOnly)["StringGridCosts"][kCostName]);
}

TEST_F(CostWindow, ScaleSetsLoadAndSave) {
  auto lines = [](int count, const char* bad = nullptr) {
    std::string text;
    for (int c = 0; c < count; ++c) text += (bad && c == 5 ? std::string(bad) : "0" + std::to_string(c % 50 + 1)) + "\r\n";
    return text;
  };
  dir_.Write("sets/good.sss", lines(256));
  // Blank lines and either line end are skipped.
  std::string unix = "\n\n" + lines(256);
  std::erase(unix, '\r');
  dir_.Write("sets/unix.sss", unix);
  dir_.Write("sets/short.sss", lines(100));
  dir_.Write("sets/bad.sss", lines(256, "4x"));
  // A pipe under a set's name holds nothing and no window.
  ASSERT_EQ(::mkfifo((dir_.path() / "sets/pipe.sss").c_str(), 0644), 0);
  auto w = Open();
  Load(*w, Oob("oobs/obat001.obf", image_));
  const QString base = Q(dir_.path() / "sets").toLower();
  struct Case {
    const char* file;
    const char* status;
    const char* row4;
    const char* row200;
  } const cases[] = {
      {"good.sss", " loaded OK", "5", "1"},
      {"unix.sss", " loaded OK", "5", "1"},
      {"short.sss", " LOAD FAILED!", "5", "40"},
      {"bad.sss", " LOAD FAILED!", "5", "40"},
      {"none.sss", " LOAD FAILED!", "40", "40"},
      {"pipe.sss", " LOAD FAILED!", "40", "40"},
  };
  for (const Case& c : cases) {
    ResetScales(w->calc());
    // The scales set back by hand count as edited once a set was loaded.
    if (w->HasEditedValues()) desktop_.AnswerMessage(toolkit::kButtonOk);
    desktop_.AnswerFile(Q(dir_.path() / "sets" / c.file));
    w->BitBtnLoadScalesClick();
    EXPECT_EQ(w->StatusText(), "ScaleSet " + base + "/" + c.file + c.status) << c.file;
    EXPECT_EQ(w->calc().scales.Cell(2, 4), c.row4) << c.file;
    EXPECT_EQ(w->calc().scales.Cell(2, 200), c.row200) << c.file;
  }
  EXPECT_EQ(w->calc().scales.Cell(2, 5), "40");  // the bad token's row keeps its scale

  TextGrid& scales = w->calc().scales;
  ResetScales(w->calc());
  scales.SetCell(2, 0, "1000");
  scales.SetCell(2, 1, "7");
  const fs::path saved = dir_.path() / "sets/Saved.SSS";
  desktop_.AnswerFile(Q(saved));
  w->BitBtnsavescalesClick();
  EXPECT_EQ(w->StatusText(), "ScaleSet " + Q(saved).toLower() + " saved OK");
  const std::string text = testenv::FileContents(saved);
  EXPECT_EQ(text.substr(0, 12), "100\r\n7\r\n40\r\n");
  EXPECT_EQ(text.size(), 5u + 3u + 254u * 4u);

  desktop_.AnswerFile(Q(dir_.path() / "no/such/folder/x.sss"));
  w->BitBtnsavescalesClick();
  EXPECT_TRUE(w->StatusText().endsWith(" SAVE FAILED!"));
  ASSERT_FALSE(desktop_.MessageTexts().isEmpty()) << "a box names the file and the reason";
  EXPECT_EQ(desktop_.MessageTexts().back().toStdString(), "ScaleSet SAVE FAILED!\n" +
                                                              (dir_.path() / "no/such/folder/x.sss").string() + ": " +
                                                              (dir_.path() / "no/such/folder/x.sss.tmp").string() +
                                                              ": " + std::strerror(ENOENT));
  // Cancel changes nothing.
  desktop_.AnswerFile(std::nullopt);
  w->BitBtnsavescalesClick();
  EXPECT_TRUE(w->StatusText().endsWith(" SAVE FAILED!"));
}

// The "Scalings" page is reached through its tab, and what is set there
// counts: a class scale edited in its grid and the overall multiplier.
TEST_F(CostWindow, TheScalingsPageIsReachedByItsTabAndItsValuesCount) {
  auto w = Open();
  Load(*w, Oob("oobs/obat001.obf", image_));
  w->show();
  QTabBar* tabs = w->PageControl()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  ASSERT_EQ(w->PageControl()->currentIndex(), 2);
  QWidget* page = w->PageControl()->currentWidget();
  for (const char* button : {"BitBtnLoadScales", "BitBtnsavescales"})
    EXPECT_TRUE(w->Button(button)->isVisible()) << button;
  EXPECT_TRUE(w->EditMultiplier()->isVisible());
  auto* grid = page->findChild<QTableView*>("StringGridScales");
  ASSERT_NE(grid, nullptr);

  // The headquarters (unit 11) costs 50 at multiplier 1, whatever its scale.
  EXPECT_EQ(w->calc().costs.Cell(kCostScaled, 11), "50");
  w->EditMultiplier()->setText("2");
  // A scale typed into the sniper class's cell (class 45, unit 13).
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(45, 2), "20", Qt::EditRole));
  const int sniperBefore = std::stoi(w->calc().costs.Cell(kCostScaled, 13));
  w->BitBtnReCalcClick();
  EXPECT_EQ(w->EditMultiplier()->text(), "2");
  EXPECT_EQ(w->calc().costs.Cell(kCostScaled, 11), "100");
  EXPECT_EQ(ClassScale(w->calc(), 45), 20);
  const int total = std::stoi(w->calc().costs.Cell(kCostTotal, 13));
  EXPECT_EQ(std::stoi(w->calc().costs.Cell(kCostScaled, 13)), std::clamp(2 * ((total + 19) / 20), 2, 999));
  EXPECT_NE(std::stoi(w->calc().costs.Cell(kCostScaled, 13)), sniperBefore);
}

// Every value of the grids and every header is shown whole in its column
// (no ellipsis in place of digits); the file's comment is Latin-1 text.
TEST_F(CostWindow, GridValuesAreShownWholeAndTheCommentIsLatin1) {
  const char comment[] = "Arm\xE9" "e fran\xE7" "aise \xA9 1944";
  std::fill_n(image_.begin() + kOobComment, kOobCommentLength, 0);
  std::copy(comment, comment + sizeof comment - 1, image_.begin() + kOobComment);
  auto w = Open();
  Load(*w, Oob("oobs/obat001.obf", image_));
  EXPECT_EQ(w->EditOBInfo()->text(), QString::fromLatin1(comment));
  EXPECT_EQ(w->EditOBInfo()->text().size(), static_cast<qsizetype>(sizeof comment - 1));

  for (const char* name : {"StringGridCosts", "StringGridWpns", "StringGridScales"}) {
    SCOPED_TRACE(name);
    auto* view = w->findChild<QTableView*>(name);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textElideMode(), Qt::ElideNone);
    const QFontMetrics metrics(view->font());
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QAbstractItemModel* model = view->model();
    int longest = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
      for (int r = 0; r < model->rowCount(); ++r) {
        const QString text = model->data(model->index(r, c)).toString();
        longest = std::max<int>(longest, static_cast<int>(text.size()));
        ASSERT_LE(metrics.horizontalAdvance(text) + margins, view->columnWidth(c))
            << "column " << c << " row " << r << ": " << text.toStdString();
      }
      if (!view->horizontalHeader()->isHidden()) {
        EXPECT_LE(view->horizontalHeader()->sectionSizeHint(c), view->columnWidth(c)) << "header " << c;
      }
    }
    // The weapon values carry up to 15 digits: the check saw long texts.
    if (std::string(name) == "StringGridWpns") {
      EXPECT_GE(longest, 15);
    }
  }
}

// The file's comment shows from its first letter, whole, in the window as
// it opens.
TEST_F(CostWindow, TheCommentIsShownWhole) {
  const char comment[] = "Sample order of battle: olive forces, 1946-2020";
  std::fill_n(image_.begin() + kOobComment, kOobCommentLength, 0);
  std::copy(comment, comment + sizeof comment - 1, image_.begin() + kOobComment);
  auto w = Open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  Load(*w, Oob("oobs/obat001.obf", image_));
  QApplication::processEvents();
  QLineEdit* edit = w->EditOBInfo();
  EXPECT_EQ(edit->cursorPosition(), 0) << "the start of the comment scrolls out of view";
  const int room = edit->contentsRect().width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(QString::fromLatin1(comment))) << "the comment is cut";
}

TEST_F(CostWindow, DebugTextOnlyWhenAskedAndAProblemIsSaidOnce) {
  {
    auto w = Open("[Options]\r\nDebugText=0\r\n");
    Load(*w, Oob("oobs/obat001.obf", image_));
    EXPECT_FALSE(fs::exists(dir_.path() / "prog" / kDebugFileName));
  }
  {
    auto w = Open("[Options]\r\nDebugText=1\r\n");
    Load(*w, Oob("oobs/obat001.obf", image_));
    const std::string text = testenv::FileContents(dir_.path() / "prog" / kDebugFileName);
    EXPECT_EQ(text.substr(0, 16), "== Start Run ==\n");
    EXPECT_EQ(text.substr(text.size() - 14), "== End Run ==\n");
    EXPECT_EQ(w->StatusText(), "Hexmarch OOB obat001.obf loaded");
  }
  {
    // The program's folder cannot take the file: said once, costs still come.
    dir_.Write("locked/costwright.INI", "[Options]\r\nDebugText=1\r\n");
    fs::create_directories(dir_.path() / "locked" / kDebugFileName / "x");
    TFormMain w(Q(dir_.path() / "locked" / "costwright"));
    desktop_.ClearCalls();
    Load(w, Oob("oobs/obat001.obf", image_));
    w.BitBtnReCalcClick();
    EXPECT_EQ(w.StatusText(), "Points Recalculated");
    const QStringList texts = desktop_.MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("The debug text cannot be written")) << texts[0].toStdString();
    EXPECT_EQ(w.calc().costs.Cell(kCostScaled, 11), "50");
  }
}

TEST_F(CostWindow, ExitAndEscapeClose) {
  for (const bool escape : {false, true}) {
    auto w = Open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    if (escape)
      QTest::keyClick(w.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(w->Button("BitBtnExit"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
  }
}

// Exit and Escape ask while a class scale or the overall multiplier holds a
// value edited since it was last kept (by a load, a scale set saved, or
// costs priced from it and written): Cancel stays, OK closes. They used to
// close at once. A load, which sets the scales afresh, asks about them too.
TEST_F(CostWindow, ExitAndEscapeAskAboutEditedValues) {
  auto setScale = [](TFormMain& w, const char* value) {
    auto* grid = w.findChild<QTableView*>("StringGridScales");
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(45, 2), value, Qt::EditRole));
  };
  const fs::path scaleFile = dir_.path() / "kept.sss";
  const struct {
    const char* what;
    std::function<void(TFormMain&)> edit;
    bool asks;
  } cases[] = {
      {"nothing edited", [](TFormMain&) {}, false},
      {"a class scale", [&](TFormMain& w) { setScale(w, "20"); }, true},
      {"the multiplier", [](TFormMain& w) { w.EditMultiplier()->setText("2"); }, true},
      {"a class scale saved in a scale set",
       [&](TFormMain& w) {
         setScale(w, "20");
         desktop_.AnswerFile(Q(scaleFile));
         w.BitBtnsavescalesClick();
       },
       false},
      {"both priced into the written OOB",
       [&](TFormMain& w) {
         setScale(w, "20");
         w.EditMultiplier()->setText("2");
         w.BitBtnReCalcClick();
         desktop_.AnswerMessage(kButtonYes);  // "Overwrite this OOB?"
         w.BitBtnWriteOOBClick();
       },
       false},
  };
  const QString question =
      "The class scales or the overall multiplier were edited and are not saved.\nDiscard them?";
  for (const auto& c : cases)
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (escape ? ", Escape" : ", Exit"));
      auto w = Open();
      Load(*w, Oob("oobs/obat001.obf", image_));
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      c.edit(*w);
      desktop_.ClearCalls();
      auto press = [&] {
        if (escape)
          QTest::keyClick(w.get(), Qt::Key_Escape);
        else
          QTest::mouseClick(w->Button("BitBtnExit"), Qt::LeftButton);
      };
      if (c.asks) {
        desktop_.AnswerMessage(toolkit::kButtonCancel);
        press();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(desktop_.MessageTexts(), QStringList{question});
        desktop_.AnswerMessage(toolkit::kButtonOk);
      }
      press();
      EXPECT_FALSE(w->isVisible());
      EXPECT_EQ(desktop_.MessageTexts().size(), c.asks ? 2 : 0);
      EXPECT_TRUE(desktop_.ScriptUsedUp());
    }

  // A load asks about edited scales; Cancel keeps them and loads nothing.
  auto w = Open();
  Load(*w, Oob("oobs/obat001.obf", image_));
  setScale(*w, "20");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  w->BitBtnLoadOBClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"The class scales were edited and are not saved.\nDiscard them?"});
  EXPECT_EQ(ClassScale(w->calc(), 45), 20);
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Every command that sets the class scales afresh asks first while one
// holds a value edited since it was last kept, as Exit does: Load OB and
// the batch (both set every scale to 40) and Load Scaleset. Cancel keeps
// the edited scale and does nothing more; OK goes on. With nothing edited
// none asks. Load Scaleset and the batch used to replace them in silence.
// The batch asks one question that says what it does, in place of its own:
// it used to ask "Discard them?" of a user who had asked for a batch.
TEST_F(CostWindow, CommandsThatReplaceTheScalesAskAboutEditedOnes) {
  dir_.Write("sets/all30.sss", [] {
    std::string text;
    for (int c = 0; c < 256; ++c) text += "30\r\n";
    return text;
  }());
  const QString discard = "The class scales were edited and are not saved.\nDiscard them?";
  const QString batch = "Calculate and save entire Hexmarch OOB set?";
  // The folder holds file 1 alone: the batch prices it and stops.
  const QStringList batchRun = {"Could not Load", "Couldn't load " + Q(dir_.path() / "oobs") +
                                                      "/Obat002.obf - batch operation aborted"};
  const std::string original(image_.begin(), image_.end());
  const struct {
    const char* what;
    // The command; when it is to go on, its own dialog is answered (the
    // batch's own question only when nothing was edited).
    std::function<void(TFormMain&, bool goesOn, bool edited)> run;
    QString question;       // asked with a scale edited
    int scaleAfter;         // of class 45 once it went on
    QStringList moreTexts;  // its own questions and boxes after ours
    QStringList plainTexts;  // its own questions and boxes with nothing edited
  } cases[] = {
      {"Load OB",
       [&](TFormMain& w, bool goesOn, bool) {
         if (goesOn) desktop_.AnswerFile(Q(dir_.path() / "oobs/obat001.obf"));
         w.BitBtnLoadOBClick();
       },
       discard,
       40,
       {},
       {}},
      {"Load Scaleset",
       [&](TFormMain& w, bool goesOn, bool) {
         if (goesOn) desktop_.AnswerFile(Q(dir_.path() / "sets/all30.sss"));
         w.BitBtnLoadScalesClick();
       },
       discard,
       30,
       {},
       {}},
      {"Batch Calc",
       [&](TFormMain& w, bool goesOn, bool edited) {
         if (goesOn && !edited) desktop_.AnswerMessage(kButtonYes);
         w.BitBtnBatchCalcClick();
       },
       "The class scales were edited and are not saved; every file of the set is priced with each "
       "class scale at 40, and they are lost.\n" +
           batch,
       40, batchRun, QStringList{batch} + batchRun},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Open();
    Load(*w, Oob("oobs/obat001.obf", image_));
    auto* grid = w->findChild<QTableView*>("StringGridScales");
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(45, 2), "20", Qt::EditRole));
    desktop_.ClearCalls();
    desktop_.AnswerMessage(toolkit::kButtonCancel);
    c.run(*w, false, true);
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{c.question});
    EXPECT_TRUE(desktop_.ScriptUsedUp()) << "no dialog of its own";
    EXPECT_EQ(ClassScale(w->calc(), 45), 20) << "kept";
    EXPECT_EQ(testenv::FileContents(dir_.path() / "oobs/obat001.obf"), original)
        << "nothing written";

    desktop_.ClearCalls();
    desktop_.AnswerMessage(toolkit::kButtonOk);
    c.run(*w, true, true);
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{c.question} + c.moreTexts);
    EXPECT_EQ(ClassScale(w->calc(), 45), c.scaleAfter);
    EXPECT_TRUE(desktop_.ScriptUsedUp());

    // Nothing edited now: nothing asked.
    desktop_.ClearCalls();
    c.run(*w, true, false);
    EXPECT_EQ(desktop_.MessageTexts(), c.plainTexts);
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

// The file's comment, written by anyone, is shown as it is in its field
// and in the field's tool tip: a tool tip is laid out as markup whenever
// its text looks like markup, and a picture it names at a pipe of the
// folder used to hold the window for ever.
TEST_F(CostWindow, TheFilesCommentIsShownAsItIs) {
  const std::string comment = "<img src=zzp> (c) <b>Voskworks</b>";
  std::vector<uint8_t> image = image_;
  std::fill_n(image.begin(), 80, 0);
  std::copy(comment.begin(), comment.end(), image.begin());
  ASSERT_EQ(::mkfifo((dir_.path() / "zzp").c_str(), 0644), 0);
  std::error_code noFolder;  // an earlier test may have left a folder since removed
  const fs::path previous = fs::current_path(noFolder);
  fs::current_path(dir_.path());
  auto w = Open();
  w->show();
  Load(*w, Oob("oobs/obat001.obf", image));
  QLineEdit* field = w->EditOBInfo();
  EXPECT_EQ(field->text().toStdString(), comment);
  testenv::ExpectToolTipShowsAsItIs(field, QString::fromStdString(comment));
  EXPECT_EQ(testenv::LabelsReadingMarkup(*w), "");
  if (!noFolder) fs::current_path(previous, noFolder);
}

// Started in the game folder, as the launcher starts it: a change stopped
// in its scenario or campaign folder by another program is put right and
// told.
TEST_F(CostWindow, AStartPutsRightAChangeStoppedInTheGameFolder) {
  stopped::ExpectStartPutsStoppedChangesRight(dir_.path(), [this] { return StartInGameFolder(); });
}

// Whatever a stranger left in the game folder's scenario, campaign or
// saved games folder (under the journal's or the lock's name, or a pipe
// under a slot's), the start ends at once, acts on nothing damaged and
// says what it found in plain, short lines.
TEST_F(CostWindow, AStartEndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  stopped::ExpectStartSurvivesHostileFiles(dir_.path(), [this] { return StartInGameFolder(); });
}

}  // namespace

// Another program (Rosterwright, another copy of this one) saves the file
// between the load and the save: the save says so before it writes over it.
TEST_F(CostWindow, SaveOverAFileAnotherProgramChangedAsksSayingSo) {
  const QString changedQuestion =
      "obat011.obf was changed by another program since it was loaded or saved here - write over it?";
  const fs::path file = Oob("oobs/obat011.obf", image_);
  auto w = Open();
  Load(*w, file);
  // Same size, same time: only the bytes tell.
  const std::string theirs = testenv::ChangeOneByteAsAnotherProgram(file, 100);
  w->BitBtnReCalcClick();

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonNo);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{changedQuestion});
  EXPECT_EQ(testenv::FileContents(file), theirs);
  EXPECT_NE(w->StatusText(), "OB File Written OK");

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{changedQuestion});
  EXPECT_EQ(w->StatusText(), "OB File Written OK");
  const std::string ours = testenv::FileContents(file);
  EXPECT_EQ(static_cast<uint8_t>(ours.at(100)), image_[100]);

  // What it wrote is what it knows now: the next save asks as before.
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Overwrite this OOB?"});
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Another program saves the file again while the question about its
// first change is open: the yes was given to what the box named, so the
// save writes nothing and says why; the order of battle and the scale set
// alike.
TEST_F(CostWindow, AFileSavedElsewhereWhileTheQuestionWasOpenIsNotWrittenOver) {
  std::string scales;
  for (int c = 0; c < 256; ++c) scales += "40\r\n";
  const fs::path set = dir_.Write("sets/mine.sss", scales);
  const fs::path file = Oob("oobs/obat011.obf", image_);
  auto w = Open();
  Load(*w, file);
  desktop_.AnswerFile(Q(set));
  w->BitBtnLoadScalesClick();
  for (const bool scaleSet : {false, true}) {
    SCOPED_TRACE(scaleSet ? "the scale set" : "the order of battle");
    const fs::path& saved = scaleSet ? set : file;
    testenv::ChangeOneByteAsAnotherProgram(saved, 1);
    std::string theirs;
    desktop_.ClearCalls();
    desktop_.WhileNextMessage([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(saved, 3); });
    if (scaleSet) desktop_.AnswerFile(Q(set));
    desktop_.AnswerMessage(kButtonYes);
    if (scaleSet)
      w->BitBtnsavescalesClick();
    else
      w->BitBtnWriteOOBClick();
    ASSERT_EQ(desktop_.MessageTexts().size(), 2);
    EXPECT_NE(desktop_.MessageTexts()[1].indexOf("another program changed it"), -1)
        << desktop_.MessageTexts()[1].toStdString();
    EXPECT_TRUE(testenv::FileContents(saved) == theirs) << "their file stays, byte for byte";
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

TEST_F(CostWindow, SavesWithNoOutsideChangeAskOnlyTheirOwnQuestion) {
  const fs::path file = Oob("oobs/obat011.obf", image_);
  auto w = Open();
  Load(*w, file);
  desktop_.ClearCalls();
  for (int save = 0; save < 3; ++save) {
    desktop_.AnswerMessage(kButtonYes);
    w->BitBtnWriteOOBClick();
    EXPECT_EQ(w->StatusText(), "OB File Written OK");
  }
  EXPECT_EQ(desktop_.MessageTexts(), QStringList(3, "Overwrite this OOB?"));
  // A file loaded again after another program's save is the one known.
  testenv::ChangeOneByteAsAnotherProgram(file, 100);
  Load(*w, file);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Overwrite this OOB?"});
}

// A file of the set that another program saves between the batch's load of
// it and its write is not written over unasked: No stops the batch there.
TEST_F(CostWindow, ABatchAsksBeforeWritingOverAFileAnotherProgramSavedMeanwhile) {
  for (const char* name : {"set/obat001.obf", "set/obat002.obf", "set/obat003.obf"}) Oob(name, image_);
  const fs::path second = dir_.path() / "set/obat002.obf";
  auto w = Open();
  Load(*w, dir_.path() / "set/obat001.obf");
  // The batch lets the window take its events between its load of a file
  // and its write: the other program saves the second file then.
  std::string theirs;
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] {
    if (theirs.empty() &&
        QString::fromStdString(w->calc().currentFile).endsWith("/obat002.obf", Qt::CaseInsensitive))
      theirs = testenv::ChangeOneByteAsAnotherProgram(second, 100);
  });
  other.start(0);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);  // the batch's own question
  desktop_.AnswerMessage(kButtonNo);
  w->BitBtnBatchCalcClick();
  other.stop();
  ASSERT_FALSE(theirs.empty());
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList({"Calculate and save entire Hexmarch OOB set?",
                         "obat002.obf was changed by another program since it was loaded or saved here - write "
                         "over it?"}));
  EXPECT_EQ(testenv::FileContents(second), theirs);
  EXPECT_NE(testenv::FileContents(dir_.path() / "set/obat001.obf"), std::string(image_.begin(), image_.end()));
  EXPECT_EQ(testenv::FileContents(dir_.path() / "set/obat003.obf"), std::string(image_.begin(), image_.end()));
  EXPECT_EQ(w->StatusText(), "OOB Batch Calculation STOPPED - obat002.obf was changed by another program");
}

namespace {

// A desktop on which another program saves a file while a given question
// is open, before the user answers it.
class SavedWhileAsked : public toolkit::ScriptedDesktop {
 public:
  SavedWhileAsked(QString question, std::function<void()> save)
      : question_(std::move(question)), save_(std::move(save)) {}
  toolkit::MessageButton ShowMessage(QWidget* parent, toolkit::MessageKind kind, const QString& text,
                                     unsigned buttons, const QString& caption) override {
    if (text == question_ && save_) std::exchange(save_, nullptr)();
    return ScriptedDesktop::ShowMessage(parent, kind, text, buttons, caption);
  }

 private:
  QString question_;
  std::function<void()> save_;
};

}  // namespace

// Another program saves the file while the save's own question is open:
// Yes to that question does not write over it unasked.
TEST_F(CostWindow, AFileSavedElsewhereWhileTheSaveAsksIsAskedAboutAgain) {
  const fs::path file = Oob("oobs/obat011.obf", image_);
  auto w = Open();
  Load(*w, file);
  w->BitBtnReCalcClick();
  std::string theirs;
  SavedWhileAsked desktop("Overwrite this OOB?",
                          [&] { theirs = testenv::ChangeOneByteAsAnotherProgram(file, 100); });
  toolkit::DesktopOverride use(&desktop);
  desktop.AnswerMessage(kButtonYes);
  desktop.AnswerMessage(kButtonNo);
  w->BitBtnWriteOOBClick();
  EXPECT_EQ(desktop.MessageTexts(),
            QStringList({"Overwrite this OOB?",
                         "obat011.obf was changed by another program since it was loaded or saved here - write "
                         "over it?"}));
  EXPECT_EQ(testenv::FileContents(file), theirs);
  EXPECT_NE(w->StatusText(), "OB File Written OK");
  EXPECT_TRUE(desktop.ScriptUsedUp());
}

// A scale set loaded here that another program (another copy of this one)
// saves before this one saves the set back under its name: the save says
// so first; No keeps that program's set.
TEST_F(CostWindow, SavingAScaleSetAnotherProgramChangedAsksSayingSo) {
  std::string ours;
  for (int c = 0; c < 256; ++c) ours += "40\r\n";  // as a save writes it
  const fs::path set = dir_.Write("sets/mine.sss", ours);
  auto w = Open();
  Load(*w, Oob("oobs/obat001.obf", image_));
  desktop_.AnswerFile(Q(set));
  w->BitBtnLoadScalesClick();
  ASSERT_TRUE(w->StatusText().endsWith(" loaded OK"));
  const std::string theirs = testenv::ChangeOneByteAsAnotherProgram(set, 1);  // same size, same time
  const QString changed = "mine.sss was changed by another program since it was loaded or saved here - write over it?";
  for (const auto answer : {kButtonNo, kButtonYes}) {
    desktop_.ClearCalls();
    desktop_.AnswerFile(Q(set));
    desktop_.AnswerMessage(answer);
    w->BitBtnsavescalesClick();
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{changed});
    EXPECT_EQ(testenv::FileContents(set), answer == kButtonNo ? theirs : ours);
  }
  EXPECT_TRUE(w->StatusText().endsWith(" saved OK"));
  // Written here, it is known again: the next save asks nothing.
  desktop_.ClearCalls();
  desktop_.AnswerFile(Q(set));
  w->BitBtnsavescalesClick();
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Values kept by a write here (priced into the written OOB, or saved in a
// scale set) whose file another program saved over or removed since are
// in no file: the close asks before it lets them go. The file as written
// here, or put back to exactly those bytes, leaves nothing to ask about.
TEST_F(CostWindow, ValuesWhoseWrittenFileWasReplacedAreUnsavedAgain) {
  const fs::path oob = dir_.path() / "oobs/obat001.obf";
  const fs::path scaleFile = dir_.path() / "kept.sss";
  auto setScale = [](TFormMain& w, const char* value) {
    auto* grid = w.findChild<QTableView*>("StringGridScales");
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(45, 2), value, Qt::EditRole));
  };
  const struct {
    const char* what;
    std::function<void(TFormMain&)> keep;
    fs::path file;
  } ways[] = {
      {"priced into the written OOB",
       [&](TFormMain& w) {
         setScale(w, "20");
         w.EditMultiplier()->setText("2");
         w.BitBtnReCalcClick();
         desktop_.AnswerMessage(kButtonYes);  // "Overwrite this OOB?"
         w.BitBtnWriteOOBClick();
       },
       oob},
      {"saved in a scale set",
       [&](TFormMain& w) {
         setScale(w, "20");
         desktop_.AnswerFile(Q(scaleFile));
         w.BitBtnsavescalesClick();
       },
       scaleFile},
  };
  for (const auto& way : ways) {
    const struct {
      const char* what;
      std::function<void(const fs::path&)> since;
      bool asks;
    } cases[] = {
        {"saved over", [](const fs::path& f) { testenv::ChangeOneByteAsAnotherProgram(f, 0); }, true},
        {"removed", [](const fs::path& f) { fs::remove(f); }, true},
        {"as written here", [](const fs::path&) {}, false},
        {"put back byte for byte",
         [](const fs::path& f) {
           const std::string ours = testenv::FileContents(f);
           testenv::ChangeOneByteAsAnotherProgram(f, 0);
           testenv::SaveAsAnotherProgram(f, ours);
         },
         false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.what) + ", " + c.what);
      auto w = Open();
      Load(*w, Oob("oobs/obat001.obf", image_));
      w->show();
      way.keep(*w);
      ASSERT_FALSE(w->HasEditedValues());
      c.since(way.file);
      EXPECT_EQ(w->HasEditedValues(), c.asks);
      desktop_.ClearCalls();
      if (c.asks) desktop_.AnswerMessage(toolkit::kButtonCancel);
      w->close();
      EXPECT_EQ(w->isVisible(), c.asks) << "cancel keeps the window";
      EXPECT_EQ(desktop_.MessageTexts().size(), c.asks ? 1 : 0);
      EXPECT_TRUE(desktop_.ScriptUsedUp());
      w->hide();
      fs::remove(scaleFile);
    }
  }
}
