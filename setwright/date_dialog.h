// "Select Battle Date": the default month and year of a battle. The dialog
// only holds the two lists; the launcher reads and stores their selections.
#pragma once
#include <QDialog>

class QComboBox;

class TFormPickDate : public QDialog {
 public:
  explicit TFormPickDate(QWidget* parent = nullptr);

  QComboBox* ComboBoxMonth() const { return month_; }
  QComboBox* ComboBoxYear() const { return year_; }

 private:
  QComboBox* month_ = nullptr;
  QComboBox* year_ = nullptr;
};
