// The scenario's data: location, length, sides, date, visibility, briefing.
// The header fields change in memory whenever the dialog closes (the main
// window's Save writes them); the briefing file is written by its own
// button.
#pragma once
#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFormScenutilMain;
class UpDown;

class TFormScenarioData : public QDialog {
 public:
  explicit TFormScenarioData(TFormScenutilMain* main);

  void FormShow();
  // False (after the message) while both map sides are the same; else
  // stores the fields into the scenario header and allows the close.
  bool FormCloseQuery();
  void ButtonOKClick();
  void BitBtnsaveScenTextClick();
  // The briefing of the loaded slot, in the canonical case.
  std::string BriefingPath() const;

  QLineEdit* EditScenLocName = nullptr;
  QLineEdit* EditEndTurn = nullptr;
  QLineEdit* EditP1MapSide = nullptr;
  UpDown* UpDownp1mapSide = nullptr;
  QLineEdit* EditP2MapSide = nullptr;
  UpDown* UpDownp2mapSide = nullptr;
  QLineEdit* EditScenMonth = nullptr;
  UpDown* UpDownScenMonth = nullptr;
  QLineEdit* EditscenYear = nullptr;
  UpDown* UpDownScenYear = nullptr;
  QLineEdit* EditScenVis = nullptr;
  UpDown* UpDownEditScenVis1 = nullptr;
  QPlainTextEdit* MemoScenText = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QPushButton* BitBtnsaveScenText = nullptr;

  // Every close (OK, Cancel, Escape, the window's button) ends here.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFormScenutilMain* main_;
};
