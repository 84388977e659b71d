// "Select Directory": a list of the folders inside the current one (with
// ".." to go up), the current folder shown below it, OK and Cancel. There
// are no drives on this system, so there is no drive box: the list walks
// the one tree from "/".
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class TFormSelectDir : public QDialog {
 public:
  explicit TFormSelectDir(QWidget* parent = nullptr);

  // The folder chosen by OK, without a trailing '/' (only the root keeps
  // it); empty at creation and after Cancel.
  QString ChosenDir;

  // Opens a folder in the list; a folder that does not exist opens the
  // nearest one above it that does.
  void SetDirectory(const QString& folder);
  const QString& Directory() const { return directory_; }

  void DirectoryListBox1Click(QListWidgetItem* item);
  void SpeedButtonOKClick();
  void SpeedButtoncancelClick();

  QListWidget* DirectoryListBox1 = nullptr;
  QLabel* Labeldir = nullptr;
  QToolButton* SpeedButtonOK = nullptr;
  QToolButton* SpeedButtoncancel = nullptr;

 protected:
  // A click opens the folder clicked; the second press of a double-click
  // lands on the list of that folder and must not open one of its folders
  // in turn, so it is swallowed.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList();

  QString directory_;
};
