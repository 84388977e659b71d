// The checking window: a window beside the main window whose pages run the
// database checks over the records in memory and show their lines in
// read-only panels, and a scratchpad that loads, saves and prints text.
#pragma once
#include <QFont>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QLineEdit;
class TSDIAppForm;

class TFormFormSearch : public QWidget {
 public:
  explicit TFormFormSearch(TSDIAppForm* owner);

  // Shows the window unless it is open already.
  void Open();
  void FillCheckLists();

  // Formation checks.
  void ListBox1Click();
  void BitBtnFindUCClick();
  void BitBtn1Click();  // Broken Links
  void ListBoxUnitsClick();
  void ListBoxPlatoonsClick();
  void ListBoxCompaniesClick();
  void CheckX3Dates();
  void Button2Click();  // Formation Date Check
  void ButtonPlCheckClick();
  // Unit and weapon checks.
  void ListBoxIndUnitFindClick();
  void BitBtn3Click();
  void FindForeignUnits();
  void FindOrphanClasses();
  void FindBadAmmo();
  void ListBoxWpns1Click();
  void BitBtn4Click();
  void ListBoxWpnsClassesClick();
  void ListUnusedWeapons();
  void BitBtnUnusedWeponDeleteClick();
  // Scratchpad.
  void SpeedButtonloadClick();
  void SpeedButtonSaveClick();
  void SpeedButtonPrintClick();
  void SpeedButtonprinterfontClick();
  void SetPrinterFont(const QFont& font);

  QPlainTextEdit* Memo(const QString& name) const;
  QListWidget* List(const QString& name) const;
  QLineEdit* Edit(const QString& name) const;
  QTabWidget* Pages(const QString& name) const;
  QString StatusText() const;
  QString PrinterFontCaption() const;
  int SearchedClass() const { return searchedClass_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void SetStatus(const QString& text);
  void FormationTabChanged(int tab);
  void UnitTabChanged(int tab);
  void WeaponTabChanged(int tab);
  void FindIn(const char* list, const char* edit);

  TSDIAppForm* owner_;
  QStatusBar* status_ = nullptr;
  QPushButton* printerFont_ = nullptr;
  QFont printFont_;
  QString lastOpened_;
  int searchedClass_ = 0;
};

// Creates the window and wires "Database Check Utilities" to it.
TFormFormSearch* InstallCheckWindow(TSDIAppForm& w);
