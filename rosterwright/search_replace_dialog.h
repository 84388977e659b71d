// The search-and-replace dialog: a whole name to look for (any case) and
// the name to put in its place. Made once, so both texts stay between uses.
#pragma once
#include <QDialog>

class QLineEdit;

class TFormSandR : public QDialog {
 public:
  explicit TFormSandR(QWidget* parent = nullptr);
  QLineEdit* EditsearchString() const { return search_; }
  QLineEdit* EditReplace() const { return replace_; }

 private:
  QLineEdit* search_ = nullptr;
  QLineEdit* replace_ = nullptr;
};
