// The list of units whose weapons, ammunition or type do not fit.
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TFormScenutilMain;

class TFormListProblemUnits : public QDialog {
 public:
  explicit TFormListProblemUnits(TFormScenutilMain* main);

  // Fills the memo from the report.
  void FormShow();
  // Save: the memo's lines into the file the save dialog names. False when
  // nothing was written (cancelled, or the file could not be written).
  bool BitBtn2Click();
  void BitBtn1Click();

  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPlainTextEdit* MemoListProblem = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFormScenutilMain* main_;
};
