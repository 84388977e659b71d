// Three small dialogs of the File menu that work on the records in memory:
// reclassify every unit of one class, try another transparent colour for
// the unit icons, and choose a nation whose units and formations are
// emptied. None of them saves the file.
#pragma once
#include <QDialog>
#include <functional>

#include "formats/oob.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class TPickForm;
class TSDIAppForm;

// Gives every unit 1..999 of class `from` the class `to`, named or not;
// `counted` hears the running count after each change. Returns the count.
int ReclassifyUnits(OobFileData* d, int from, int to, const std::function<void(int)>& counted = {});
// Empties the units (all but their EW value and the two kept bytes) and the
// formations of a nation.
void DeleteNationRecords(OobFileData* d, int nation, bool units, bool formations);

class TFormReclassify : public QDialog {
 public:
  TFormReclassify(QWidget* parent, TPickForm* pick);

  void FormShow();
  void UnitWpn1PickBtnClick();  // "..." beside From
  void SpeedButton1Click();     // "..." beside To
  void BitBtn1Click();          // Reclassify

  QLineEdit* EditFrom() const { return from_; }
  QLineEdit* EditTo() const { return to_; }
  QLineEdit* EditFromdesc() const { return fromDesc_; }
  QLineEdit* EditToDesc() const { return toDesc_; }
  QString StatusText() const;

 private:
  void ShowClassNames();

  TPickForm* pick_;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLineEdit* fromDesc_ = nullptr;
  QLineEdit* toDesc_ = nullptr;
  QStatusBar* status_ = nullptr;
};

class TFormColour : public QDialog {
 public:
  explicit TFormColour(TSDIAppForm* owner);

  void FormShow();
  void SpinEdit1Change();
  void Button1Click();  // OK
  void Button2Click();  // Cancel

  QSpinBox* SpinEdit1() const { return spin_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void ShowColour();

  TSDIAppForm* owner_;
  QSpinBox* spin_ = nullptr;
  int remembered_ = 0;
};

class TFormDeleteAll : public QDialog {
 public:
  TFormDeleteAll(QWidget* parent, TPickForm* pick);

  void UnitWpn1PickBtnClick();  // "..."
  // Asks; Yes takes the check boxes and closes with OK.
  void BitBtn1Click();

  QLineEdit* RenatFromEdit() const { return nation_; }
  QLabel* NationLabel() const { return nationName_; }
  QCheckBox* CheckBoxDelUnits() const { return units_; }
  QCheckBox* CheckBoxDelFormations() const { return formations_; }
  bool DeleteUnits() const { return deleteUnits_; }
  bool DeleteFormations() const { return deleteFormations_; }

 private:
  TPickForm* pick_;
  QLineEdit* nation_ = nullptr;
  QLabel* nationName_ = nullptr;
  QCheckBox* units_ = nullptr;
  QCheckBox* formations_ = nullptr;
  bool deleteUnits_ = true;
  bool deleteFormations_ = true;
};

// Wires Reclassify, Change Transparent Colour and Delete All Marked of the
// File menu to their dialogs.
void InstallRecordDialogs(TSDIAppForm& w);
// The nation of the delete dialog's field and what it deletes, as the main
// window does after OK.
void DeleteMarked(const TFormDeleteAll& dialog);
