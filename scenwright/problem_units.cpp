/*
 * Lists, in a non-modal dialog, the report rows marked as problems and saves that list as a text
 * file. Each show that the program itself makes rebuilds the memo. It does so from the main
 * window's loaded caption, its report grid and its BadWeapon and BadAmmo tables, writing one line
 * per flagged unit. Save writes the memo with CRLF line ends in Latin-1 to the file the user
 * picks. Close rejects the dialog. The main window is read only when the list is rebuilt, so the
 * list shows the state at the last show.
 */
#include "scenwright/problem_units.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "formats/replace_file.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"
#include "world/units.h"

// The main window is both the dialog's parent and the source of every listed value; it is kept for
// FormShow.
TFormListProblemUnits::TFormListProblemUnits(TFormScenutilMain* main)
    : QDialog(main), main_(main) {
  setObjectName("FormListProblemUnits");
  setWindowTitle("Problem Units List");
  setModal(false);
  resize(720, 460);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  BitBtn2 = new QPushButton("Save", this);
  BitBtn2->setObjectName("BitBtn2");
  toolkit::SetPlainToolTip(BitBtn2, "save List To TXT file");
  BitBtn1 = new QPushButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  MemoListProblem = new QPlainTextEdit(this);
  MemoListProblem->setObjectName("MemoListProblem");
  MemoListProblem->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoListProblem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoListProblem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(MemoListProblem, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  layout->addWidget(StatusBar1);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Spontaneous show events come from the window system, such as a restore after minimising, so the
// list is rebuilt only when the program shows the dialog.
void TFormListProblemUnits::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// The memo is cleared first, so without a main window it stays empty.
void TFormListProblemUnits::FormShow() {
  MemoListProblem->clear();
  if (!main_) return;
  MemoListProblem->appendPlainText(main_->LoadedCaption());
  MemoListProblem->appendPlainText("===========================");
  MemoListProblem->appendPlainText(QString());
  const QTableWidget* report = main_->StringGridReport;
  const int problemCol = main_->ReportColumn("Problem?");
  const int nameCol = main_->ReportColumn("Name*");
  const int oobCol = main_->ReportColumn("OOB*");
  const int nationCol = main_->ReportColumn("Nation");
  const int indexCol = main_->ReportColumn("OOB Index*");
  static const char* const kAmmoTexts[4] = {" bad HE Ammo>", " bad AP Ammo>", " bad Sabot Ammo>",
                                            " bad HEAT Ammo>"};
  // Row 0 of the report holds the headers, so unit u sits on row u + 1 (unit 7 on row 8); a row
  // counts when its Problem? cell contains "yes" in any case.
  for (int u = 0; u < kMaxUnits; ++u) {
    const int row = u + 1;
    if (!scendlg::CellText(report, row, problemCol).toLower().contains("yes")) continue;
    // "%3.3d" pads the unit number to three digits, so unit 7 starts the line as "007 - ".
    QString line = QString::asprintf("%3.3d - ", u) + scendlg::CellText(report, row, nameCol) +
                   " - OOB " + scendlg::CellText(report, row, oobCol) + " " +
                   scendlg::CellText(report, row, nationCol) + " " + " (OOB Index " +
                   scendlg::CellText(report, row, indexCol) + ")";
    // A negative BadWeapon entry means the slot is fine; slots are shown from 1, so
    // BadWeapon[u][2] = 41 adds " [Weapon slot 3 = 41]".
    for (int k = 0; k < 4; ++k)
      if (main_->BadWeapon[u][k] >= 0)
        line += " [Weapon slot " + QString::number(k + 1) + " = " +
                QString::number(main_->BadWeapon[u][k]) + "]";
    // Each set BadAmmo flag adds one note per slot and ammunition kind, the kind picking its text:
    // slot 0, kind 1 gives " <Slot 1 bad AP Ammo>".
    for (int k = 0; k < 4; ++k)
      for (int kind = 0; kind < 4; ++kind)
        if (main_->BadAmmo[u][k][kind])
          line += " <Slot " + QString::number(k + 1) + kAmmoTexts[kind];
    MemoListProblem->appendPlainText(line);
  }
}

// Cancelling the save dialog returns false without writing; the dialog opens at ProblemList under
// the current folder.
bool TFormListProblemUnits::BitBtn2Click() {
  toolkit::FileDialogSpec spec;
  spec.title = "Save Results";
  spec.filter = "Text Files|*.txt";
  spec.defaultExtension = "txt";
  spec.startFolder = QDir::current().filePath("ProblemList");
  const std::optional<QString> chosen = toolkit::TheDesktop().ChooseSaveFile(this, spec);
  if (!chosen) return false;
  QString text = MemoListProblem->toPlainText();
  // A final newline ends the last line too, so "a\nb" is written as "a\r\nb\r\n"; an empty memo
  // gives an empty file.
  if (!text.isEmpty()) text += '\n';
  const QByteArray bytes = text.replace('\n', "\r\n").toLatin1();
  // Only a plain file is written: a pipe or a device under the name is
  // refused and named.
  std::string why;
  // The reason the write gives is appended to the error box.
  if (!ReplaceFileContents(QFile::encodeName(*chosen).toStdString(), bytes.constData(),
                           static_cast<size_t>(bytes.size()), &why)) {
    toolkit::TheDesktop().ShowMessage(
        this, toolkit::MessageKind::Error,
        "Cannot write file \"" + *chosen + "\". " + QString::fromStdString(why));
    return false;
  }
  return true;
}

// Close only rejects, which hides the dialog; the next show rebuilds the list.
void TFormListProblemUnits::BitBtn1Click() { reject(); }
