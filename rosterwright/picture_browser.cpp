/*
 * Shows unit pictures stored as LBM files named by number in the pictures folder. UnitPicturePath
 * builds the file name, LoadLbmPicture reads and decodes it and hands a BMP conversion to QImage,
 * and ShowPicture puts the result in a label or hides the label when no file exists.
 * TLBMBrowseForm keeps a number edit, a scroll bar, a file list and a 3x3 grid of the pictures
 * from number-4 to number+4, and every change of the edit redraws the grid. chosen_ holds what
 * SelectedId returns after OK. UnitPicture adds a live preview and a browse button beside the
 * Units page field UnitLBMEdit.
 */
#include "rosterwright/picture_browser.h"

#include <cerrno>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "formats/lbm.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"

namespace {

// Upper bound for every number read from an edit here.
constexpr int kMaxPictureNumber = 99999;
// The scroll bar stops at 64000 while numbers go to kMaxPictureNumber; ScrollBar1Change keeps a
// higher typed number.
constexpr int kScrollTop = 64000;

// A picture that answers a click.
class ClickImage : public QLabel {
 public:
  ClickImage(QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick)) {
    toolkit::KeepPlain(this);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Only the left button selects; other buttons do nothing.
    if (event->button() == Qt::LeftButton) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// Text for which ClampNumber yields no value reads as 0.
int ClampedNumber(const QString& text, int high) {
  return ClampNumber(0, high, Bytes(text), nullptr).value_or(0);
}

// Shows the picture when its file exists; a file that fails to decode is
// reported and the image keeps what it showed.
void ShowPicture(QWidget* parent, QLabel* image, int number) {
  // An empty path, with no pictures folder, counts as a missing file and hides the image.
  const std::string path = UnitPicturePath(number);
  const bool exists = !path.empty() && QFile::exists(PathText(path));
  if (exists) {
    std::string error;
    const QImage picture = LoadLbmPicture(path, &error);
    if (picture.isNull()) {
      toolkit::TheDesktop().ShowMessage(parent, toolkit::MessageKind::Error, Latin1(error));
    } else {
      image->setPixmap(QPixmap::fromImage(picture));
    }
  }
  // A missing file hides the label but keeps its old pixmap, which is shown again if a later
  // number's file fails to decode.
  image->setVisible(exists);
}

}  // namespace

std::string UnitPicturePath(int number) {
  if (gPicturesDir.empty()) return {};
  char name[24];
  // "%.5d" pads to five digits: number 42 gives "Pm00042.lbm".
  std::snprintf(name, sizeof name, "Pm%.5d.lbm", number);
  return ResolvePath(JoinWinPath(gPicturesDir, name));
}

QImage LoadLbmPicture(const std::string& path, std::string* error) {
  std::string bytes;
  if (!ReadFileNoWait(path, &bytes)) {
    // EFBIG in errno selects the too-large message; any other read failure reports that the file
    // could not be opened.
    if (error) *error = errno == EFBIG ? TooLargeLine(path, kLargestDataFile) : "Cannot open file \"" + path + "\"";
    return {};
  }
  LbmImage decoded;
  if (!DecodeLbmPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &decoded,
                        error))
    return {};
  const std::vector<uint8_t> bmp = LbmToBmp(decoded);
  QImage image;
  // The BMP bytes go through Qt's BMP reader, so output it cannot read is reported as "Invalid
  // file".
  if (!image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP")) {
    if (error) *error = "Invalid file";
    return {};
  }
  return image;
}

TLBMBrowseForm::TLBMBrowseForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LBMBrowseForm");
  setWindowTitle("LBM Browser");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* grid = new QGridLayout;
  grid->setSpacing(16);
  const char* names[9] = {"LBMImageMinus4", "LBMImageMinus3", "LBMImageMinus2",
                          "LBMImageMinus1", "TheLBMImage",    "LBMImagePlus1",
                          "LBMImagePlus2",  "LBMImagePlus3",  "LBMImagePlus4"};
  for (int i = 0; i < 9; ++i) {
    auto* cell = toolkit::PlainLabel(this);  // keeps the grid's shape while a picture is hidden
    cell->setFixedSize(164, 84);
    // The centre cell, index 4, shows the number itself and gets a raised frame.
    if (i == 4) cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Index i maps to offset i-4, so the top-left picture is number-4 and the bottom-right
    // number+4.
    images_[i] = new ClickImage(cell, [this, i] { ImageClick(i - 4); });
    images_[i]->setObjectName(names[i]);
    images_[i]->setGeometry(2, 2, 160, 80);
    grid->addWidget(cell, i / 3, i % 3);
  }
  left->addLayout(grid);
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName("ScrollBar1");
  scroll_->setRange(0, kScrollTop);
  scroll_->setPageStep(12);
  scroll_->setSingleStep(5);
  // The starting bar value and edit text of 5 match the default chosen_.
  scroll_->setValue(5);
  left->addWidget(scroll_);
  auto* idRow = new QHBoxLayout;
  idRow->addWidget(toolkit::PlainLabel("LBM ID : ", this));
  id_ = new QLineEdit("5", this);
  id_->setObjectName("LBMIDEdit");
  id_->setFixedWidth(70);
  idRow->addWidget(id_);
  idRow->addWidget(toolkit::PlainLabel("(Click on an LBM to select)", this));
  idRow->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  toolkit::SetPlainToolTip(ok, "Click to select the current LBM");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  toolkit::SetPlainToolTip(cancel, "Ignore Changes");
  idRow->addWidget(ok);
  idRow->addWidget(cancel);
  left->addLayout(idRow);
  row->addLayout(left);
  auto* right = new QVBoxLayout;
  folder_ = toolkit::PlainLabel(this);
  folder_->setObjectName("DirLabel");
  right->addWidget(folder_);
  files_ = new QListWidget(this);
  files_->setObjectName("FileListBox1");
  files_->setFixedWidth(140);
  right->addWidget(files_, 1);
  row->addLayout(right);
  // Every change of the edit, typed or set by code, reloads all nine pictures and moves the bar.
  connect(id_, &QLineEdit::textChanged, this, [this] { ShowThumbnails(); });
  // valueChanged also fires for changes made by code; ScrollBar1Change writes back only a
  // differing value, so the edit-bar round trip ends.
  connect(scroll_, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  connect(files_, &QListWidget::itemClicked, this, [this] { FileListBox1Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLBMBrowseForm::showEvent(QShowEvent* event) {
  // Runs before the base showEvent so the list and grid are filled as the dialog appears.
  FormShow();
  QDialog::showEvent(event);
}

void TLBMBrowseForm::FormShow() {
  // A start_ of 0 means no start number was given, and 5 is used.
  chosen_ = start_ != 0 ? start_ : 5;
  // The file list first, so the grid can select its centre in it.
  files_->clear();
  folder_->setText(PathText(gPicturesDir));
  if (!gPicturesDir.empty()) {
    QDir dir(PathText(gPicturesDir));
    const QStringList names = dir.entryList(
        {"*.lbm"}, QDir::Files, QDir::Name | QDir::IgnoreCase);  // any case of the extension
    for (const QString& name : names) files_->addItem(name.toLower());
  }
  const QString text = QString::number(chosen_);
  // Setting unchanged text emits no textChanged, so the grid is redrawn directly in that case.
  if (id_->text() == text) {
    ShowThumbnails();
  } else {
    id_->setText(text);
  }
  // QScrollBar clamps a value above kScrollTop to its maximum.
  scroll_->setValue(chosen_);
}

void TLBMBrowseForm::LoadThumbnail(QLabel* image, int number) { ShowPicture(this, image, number); }

void TLBMBrowseForm::ShowThumbnails() {
  const int id = ClampedNumber(id_->text(), kMaxPictureNumber);
  // ScrollBar1Change then leaves the edit alone, since the bar equals the number or sits at
  // kScrollTop below a larger one.
  scroll_->setValue(std::min(id, kScrollTop));
  // Negative numbers are floored at 0: for number 2 the four left pictures show 0, 0, 0 and 1.
  for (int k = -4; k <= 4; ++k) LoadThumbnail(Image(k), k < 0 ? std::max(0, id + k) : id + k);
  const std::string centre = UnitPicturePath(id);
  if (!centre.empty() && QFile::exists(PathText(centre))) {
    const QString name = QFileInfo(PathText(centre)).fileName().toLower();
    // Both names are lower case, and MatchFixedString also compares without case; with no match
    // the old selection stays.
    const auto found = files_->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty()) files_->setCurrentItem(found.first());
  }
}

void TLBMBrowseForm::ImageClick(int offset) {
  // The offset is added to the number in the edit, and setting the edit recentres the grid on the
  // clicked picture.
  chosen_ =
      static_cast<uint16_t>(std::max(0, ClampedNumber(id_->text(), kMaxPictureNumber) + offset));
  id_->setText(QString::number(chosen_));
}

void TLBMBrowseForm::ScrollBar1Change() {
  // Writing the position back only when it differs keeps a number typed
  // above the bar's range until the bar itself is moved.
  if (ClampedNumber(id_->text(), kMaxPictureNumber) != scroll_->value() &&
      !(scroll_->value() == kScrollTop &&
        ClampedNumber(id_->text(), kMaxPictureNumber) > kScrollTop))
    id_->setText(QString::number(scroll_->value()));
  chosen_ = static_cast<uint16_t>(ClampedNumber(id_->text(), kMaxPictureNumber));
}

void TLBMBrowseForm::FileListBox1Click() {
  if (!files_->currentItem()) return;
  // The digits of the name as a number held in 16 bits; a name whose
  // digits are no number ("a-b.lbm") reads as 0.
  const std::string digits = DigitsOnly(Bytes(files_->currentItem()->text())).substr(0, 18);
  // "pm00123.lbm" gives digits "00123" and so 123; at most 18 digits keep strtoll within its
  // range.
  chosen_ = static_cast<uint16_t>(std::strtoll(digits.c_str(), nullptr, 10) & 0xffff);
  id_->setText(QString::number(chosen_));
}

void TLBMBrowseForm::OKButtonClick() {
  // The edit is read again, so a number typed without moving the bar or clicking is the one
  // returned.
  chosen_ = static_cast<uint16_t>(ClampedNumber(id_->text(), kMaxPictureNumber));
  accept();
}

namespace {

class UnitPicture : public QObject {
 public:
  explicit UnitPicture(TSDIAppForm& w) : QObject(&w), w_(w) {}

  void Install() {
    QLineEdit* field = w_.Edit("UnitLBMEdit");
    // Nine characters, the same length as the LBM entry of UnitFields.
    field->setMaxLength(9);
    toolkit::SetPlainToolTip(field, "2 different types for modern or WW2 - Pxx and Pmxx");
    QWidget* page = field->parentWidget();
    // One browser serves every pick; FormShow refills it each time it opens.
    browser_ = new TLBMBrowseForm(&w_);
    image_ = toolkit::PlainLabel(page);
    image_->setObjectName("LBMImage");
    image_->setFixedSize(161, 80);
    image_->setVisible(false);
    auto* pick = new QToolButton(page);
    pick->setObjectName("LBMPickButton");
    pick->setText("...");
    // The picture goes below the armour, beside the icons.
    if (auto* grid = qobject_cast<QGridLayout*>(page->layout())) {
      auto* row = new QHBoxLayout;
      row->addWidget(toolkit::PlainLabel("LBM", page));
      row->addWidget(pick);
      row->addWidget(image_);
      row->addStretch();
      grid->addLayout(row, 14, 0, 1, 9);
    }
    connect(field, &QLineEdit::textChanged, this, [this] { UnitLBMEditChange(); });
    connect(pick, &QToolButton::clicked, this, [this] { LBMPickButtonClick(); });
  }

  void UnitLBMEditChange() {
    // An unreadable number previews picture 0.
    ShowPicture(&w_, image_, ClampedNumber(w_.Edit("UnitLBMEdit")->text(), kMaxPictureNumber));
  }

  void LBMPickButtonClick() {
    QLineEdit* field = w_.Edit("UnitLBMEdit");
    const std::optional<int> start = toolkit::ParseWholeNumber(field->text());
    // Unlike the preview, text the parser rejects stops with a message and opens no browser.
    if (!start) {
      toolkit::TheDesktop().ShowMessage(&w_, toolkit::MessageKind::Error,
                                        "'" + field->text() + "' is not a valid integer value");
      return;
    }
    browser_->SetStartId(static_cast<uint16_t>(*start));
    // Only OK writes back; Cancel leaves the field as it was.
    if (browser_->exec() == QDialog::Accepted)
      field->setText(QString::number(browser_->SelectedId()));
  }

 private:
  TSDIAppForm& w_;
  TLBMBrowseForm* browser_ = nullptr;
  QLabel* image_ = nullptr;
};

}  // namespace

// The object is parented to the window, which deletes it along with itself.
void InstallUnitPicture(TSDIAppForm& w) { (new UnitPicture(w))->Install(); }
