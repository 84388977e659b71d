// The renationalise dialog: every unit and formation of the loaded file
// whose nation is From takes the nation To, and the counts are reported.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TPickForm;
class TSDIAppForm;

class TRenatDlg : public QDialog {
 public:
  TRenatDlg(TSDIAppForm* owner, TPickForm* pick);

  // Set-up for the loaded file's nation n (0..99).
  void init(int n);
  void UnitWpn1PickBtnClick();  // From "..."
  void SpeedButton1Click();     // To "..."
  // Renumber: false (after the box) when an edit's text is no number; then
  // no record has changed.
  bool BitBtn1Click();

  QLabel* Label1() const { return label1_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Label5() const { return label5_; }
  QLabel* Label6() const { return label6_; }
  QLineEdit* RenatFromEdit() const { return from_; }
  QLineEdit* RenatToEdit() const { return to_; }

 private:
  TSDIAppForm* owner_;
  TPickForm* pick_;
  int nation_ = 0;
  QLabel* label1_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* label6_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
};
