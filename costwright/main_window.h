// The cost calculator's one window: Load OB, Recalculate, SAVE OOB, Batch
// Calc and Exit over the calculator's grids, and the "Scalings" page with
// the class scales, the overall multiplier and the scale-set buttons.
// Every question and dialog goes through the shared desktop, so tests
// script them.
#pragma once
#include <QMainWindow>
#include <QString>
#include <string>
#include <vector>

#include "costwright/calculator.h"

class GridModel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TFormMain : public QMainWindow {
 public:
  // programPath: the program's own file; its folder holds the settings
  // file (read once here) and the debug text.
  explicit TFormMain(const QString& programPath, QWidget* parent = nullptr);
  ~TFormMain() override;

  // The buttons' commands.
  void BitBtnLoadOBClick();
  void BitBtnReCalcClick();
  void BitBtnWriteOOBClick();
  void BitBtnBatchCalcClick();
  void BitBtnExitClick();
  void BitBtnLoadScalesClick();
  void BitBtnsavescalesClick();

  // Loads, calculates and saves file `number` of the OOB folder; false
  // (after saying why) when a step fails, and then, when the file was not
  // written (it could not be, or another program saved it meanwhile and
  // the user kept that), its name and why in *unwritten.
  bool BatchCostFile(int number, QString* unwritten = nullptr);

  // Whether the class scales or the overall multiplier hold values edited
  // since they were last kept: set by a load, read from or written to a
  // scale-set file, or priced into a written OOB. Values kept by a write
  // whose file another program replaced or removed since are in no file:
  // they count as edited.
  bool HasEditedValues() const;

  CostCalculator& calc() { return calc_; }
  QString StatusText() const;
  QString SettingsPath() const { return settingsPath_; }
  QLineEdit* EditOBFileName() const { return editFileName_; }
  QLineEdit* EditOBInfo() const { return editInfo_; }
  QLineEdit* EditMultiplier() const { return editMultiplier_; }
  QPushButton* Button(const char* name) const;
  QTabWidget* PageControl() const { return pages_; }

 private:
  void BuildWindow();
  bool LoadWithMessages(const std::string& path);
  void RunCalculation();
  void ShowStatus(const QString& text);
  void ShowLoaded(const QString& name);
  void closeEvent(QCloseEvent* event) override;
  // Asks before edited values go: the scales alone or both. Every command
  // that replaces them asks first: Load OB and the batch (which set the
  // scales afresh but keep the multiplier), Load Scaleset, and the close.
  // `question` (scales only) replaces "Discard them?" where the command
  // does more than let them go. True to go on.
  bool MayDropEditedValues(bool scalesOnly, const QString& question = {});
  void KeepScales();
  void KeepPricedValues();
  // Another program replaced or removed the file a write here kept the
  // values in.
  bool KeptFileReplaced() const;
  class ColumnFit;
  static void FitColumns(QTableView* view);
  // Fits the grids' columns to the values they show, or, in a batch, takes
  // in what they need for the fit as it ends.
  void FitColumnsOfGrids();

  CostCalculator calc_;
  QString settingsPath_;
  bool debugProblemShown_ = false;
  // The values as last kept, and as the last calculation priced them.
  std::vector<std::string> keptScales_;
  QString keptMultiplier_;
  std::vector<std::string> pricedScales_;
  QString pricedMultiplier_;
  // The files that keep the values as last kept, resolved: the OOB they
  // were priced into, the scale set the scales were saved in; empty where
  // a load set them.
  std::string pricedInto_, scalesSavedIn_;

  QLineEdit* editFileName_ = nullptr;
  QLineEdit* editInfo_ = nullptr;
  QLineEdit* editMultiplier_ = nullptr;
  QPushButton* reCalc_ = nullptr;
  QPushButton* writeOob_ = nullptr;
  QPushButton* loadOb_ = nullptr;
  QPushButton* batchCalc_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* loadScales_ = nullptr;
  QPushButton* saveScales_ = nullptr;
  QTabWidget* pages_ = nullptr;
  GridModel* costModel_ = nullptr;
  GridModel* weaponModel_ = nullptr;
  GridModel* scaleModel_ = nullptr;
  QTableView* costView_ = nullptr;
  QTableView* weaponView_ = nullptr;
  QTableView* scaleView_ = nullptr;
  // The fits of the grids while a batch runs.
  std::vector<ColumnFit> batchFits_;
};
