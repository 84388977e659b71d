// The scenario's data: location, length, sides, date, visibility, briefing.
// OK stores the header fields in memory (the main window's Save writes
// them) and keeps a changed briefing as unsaved work until its own button
// or the main window's Save writes it; Cancel leaves everything as it was.
#pragma once
#include <QDialog>
#include <QString>
#include <optional>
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

  // A briefing changed and closed with OK that no file holds yet.
  bool HasUnsavedBriefing() const { return unsavedBriefing_.has_value(); }
  // Writes it as the loaded slot's briefing; false after the box that
  // names the file and the reason. True when there was nothing to write.
  bool SaveUnsavedBriefing(QWidget* parent);
  // Another scenario is loaded, or none: its briefing is not this one's.
  void DropUnsavedBriefing() { unsavedBriefing_.reset(); }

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
  // The briefing file replaced by `text`; false after the failure box.
  bool WriteBriefing(QWidget* parent, const QString& text);

  TFormScenutilMain* main_;
  // The briefing as its file held it when the dialog was shown.
  QString fileBriefing_;
  std::optional<QString> unsavedBriefing_;
};
