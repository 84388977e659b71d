// Icon search and replace over the loaded scenario's units (not modal).
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TFormScenutilMain;

// Searches and replaces icons in gUnit and in the main window's report, and stays open beside it;
// the main window calls FormShow again whenever a scenario loads.
class TFormSearchIcon : public QDialog {
 public:
  explicit TFormSearchIcon(TFormScenutilMain* main);

  // Clears the results and sets the search box to 0. showEvent calls it only for shows the program
  // asks for.
  void FormShow();
  void BitBtnGoClick();
  void BitBtnReplaceClick();

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* EditFindIcon = nullptr;
  QPushButton* BitBtnGo = nullptr;
  QLineEdit* EditTargetIcon = nullptr;
  QLineEdit* EditNewIcon = nullptr;
  QCheckBox* CheckBoxIcon = nullptr;
  QCheckBox* CheckBoxDesert = nullptr;
  QCheckBox* CheckBoxWinter = nullptr;
  QPushButton* BitBtnReplace = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // When this is null, the replace works without report cells.
  TFormScenutilMain* main_;
};
