// "OOB Manager": installs a whole set of order-of-battle files into the
// game's folder "game data/oobs", either the default set kept in its
// "default oobs" folder or a custom set from a folder below "custom oobs".
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFormOOBManager : public QDialog {
 public:
  explicit TFormOOBManager(QWidget* parent = nullptr);

  void FormShow();
  // Lists the set of the source folder.
  void ActionSelectFilesExecute();
  void ActionPickFolderExecute();
  void BitBtnInstallClick();
  void ActionRestoreDefaultOOBSExecute();
  void ActionSetFactoryDefaultsExecute();
  // Copies the listed files from the source into the target folder.
  void ActionCopyFilesExecute();
  void BitBtnCancelClick();

  const QString& SourceFolder() const { return source_; }
  const QString& TargetFolder() const { return target_; }
  QStringList ListedFiles() const;
  QLineEdit* EditSource() const { return editSource_; }
  QPushButton* BitBtnInstall() const { return install_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QString source_;
  QString target_;
  QLineEdit* editSource_ = nullptr;
  QListWidget* files_ = nullptr;
  QPushButton* install_ = nullptr;
};
