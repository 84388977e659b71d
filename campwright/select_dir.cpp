/*
 * A folder-picking dialog that lists the subfolders of one current folder, shows that folder's
 * path below the list, and offers OK and Cancel buttons. The constructor builds the widgets, wires
 * their signals and opens the process's current folder. Every move, whether from the constructor,
 * a click on a list entry or an outside caller, goes through SetDirectory. SetDirectory normalises
 * the path and then refills the list through FillList. OK copies the shown folder into ChosenDir
 * before accepting, and Cancel empties ChosenDir before rejecting.
 */
#include "campwright/select_dir.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "toolkit_qt/plain_text.h"

namespace {

// This is the text of the list entry that goes up one folder. The click handler matches entries by
// this text, and a real folder cannot clash with it because FillList asks for NoDotAndDotDot.
constexpr char kUpEntry[] = "..";

}  // namespace

TFormSelectDir::TFormSelectDir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSelectDir"));
  setWindowTitle(QStringLiteral("Select Directory"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  resize(360, 420);

  DirectoryListBox1 = new QListWidget(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  Labeldir = toolkit::PlainLabel(this);
  Labeldir->setObjectName(QStringLiteral("Labeldir"));
  Labeldir->setTextInteractionFlags(Qt::TextSelectableByMouse);

  SpeedButtonOK = new QToolButton(this);
  SpeedButtonOK->setObjectName(QStringLiteral("SpeedButtonOK"));
  SpeedButtonOK->setAutoRaise(true);
  SpeedButtonOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  toolkit::SetPlainToolTip(SpeedButtonOK, QStringLiteral("OK"));
  SpeedButtoncancel = new QToolButton(this);
  SpeedButtoncancel->setObjectName(QStringLiteral("SpeedButtoncancel"));
  SpeedButtoncancel->setAutoRaise(true);
  SpeedButtoncancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  toolkit::SetPlainToolTip(SpeedButtoncancel, QStringLiteral("Cancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeedButtonOK);
  buttons->addWidget(SpeedButtoncancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DirectoryListBox1, 1);
  layout->addWidget(Labeldir);
  layout->addLayout(buttons);

  // Mouse presses on a list arrive at its viewport, not at the QListWidget itself, so the filter
  // has to sit on the viewport.
  DirectoryListBox1->viewport()->installEventFilter(this);
  connect(DirectoryListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { DirectoryListBox1Click(item); });
  connect(SpeedButtonOK, &QToolButton::clicked, this, [this] { SpeedButtonOKClick(); });
  connect(SpeedButtoncancel, &QToolButton::clicked, this, [this] { SpeedButtoncancelClick(); });

  SetDirectory(QDir::currentPath());
}

bool TFormSelectDir::eventFilter(QObject* watched, QEvent* event) {
  // Returning true drops the event, so only double-clicks on the list are swallowed and every
  // other event reaches the base filter.
  if (watched == DirectoryListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) return true;
  return QDialog::eventFilter(watched, event);
}

void TFormSelectDir::SetDirectory(const QString& folder) {
  // cleanPath drops a trailing '/' and resolves "..", so "/home/a/../b/" becomes "/home/b".
  QString at = QDir::cleanPath(QFileInfo(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath());
  // This climbs until an existing folder is reached: "/tmp/gone/x" becomes "/tmp/gone" and then
  // "/tmp". The up == at test stops the loop when path() can no longer shorten the string.
  while (!QFileInfo(at).isDir() && at != QDir::rootPath()) {
    const QString up = QFileInfo(at).path();
    if (up == at) break;
    at = up;
  }
  directory_ = at;
  FillList();
}

void TFormSelectDir::FillList() {
  DirectoryListBox1->clear();
  const QDir dir(directory_);
  // The root gets no "..", because there is nothing above it.
  if (!dir.isRoot()) DirectoryListBox1->addItem(QString::fromLatin1(kUpEntry));
  const QStringList folders =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : folders) {
    auto* item = new QListWidgetItem(name, DirectoryListBox1);
    item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  }
  Labeldir->setText(QDir::toNativeSeparators(directory_));
  // A new folder is read from its top, ".." first, not at the place the
  // previous folder's list was scrolled to.
  DirectoryListBox1->scrollToTop();
}

void TFormSelectDir::DirectoryListBox1Click(QListWidgetItem* item) {
  if (!item) return;
  const QString name = item->text();
  if (name == QLatin1String(kUpEntry)) {
    QDir dir(directory_);
    // If cdUp fails, the dialog stays in the current folder.
    if (dir.cdUp()) SetDirectory(dir.absolutePath());
    return;
  }
  // A folder removed after the list was filled still opens its nearest existing parent, because
  // SetDirectory climbs to it.
  SetDirectory(QDir(directory_).filePath(name));
}

void TFormSelectDir::SpeedButtonOKClick() {
  // The result is the folder being shown, not whichever list entry is highlighted.
  ChosenDir = directory_;
  accept();
}

void TFormSelectDir::SpeedButtoncancelClick() {
  ChosenDir.clear();
  reject();
}
