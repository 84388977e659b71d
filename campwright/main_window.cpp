/*
 * Builds the tool's single window of three tabs, wires each button to its handler, and keeps the
 * two source folders in the settings file. The constructor lays out the widgets, creates the
 * folder picker and starts the game resources. The first show opens the settings file, corrects
 * the stored folders, recovers stopped changes and fills every list. ChooseFolder updates an edit
 * and its settings key together. Destruction releases the settings and the resources once. The
 * settings file is opened only by FormShow or ChooseFolder, so ReadFolderKey and WriteFolderKey
 * need one of them to have run first.
 */
#include "campwright/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "campwright/campaign_files.h"
#include "campwright/select_dir.h"
#include "flow/game_resources.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "toolkit_qt/modal.h"
#include "toolkit_qt/plain_text.h"

int32_t gConvertSlots[1000];

namespace {

// ReadFolderKey returns this when a key is absent, and FormShow treats it the same as an empty
// folder.
constexpr char kDefaultFolder[] = "Default";

// The first scenario slot of an extraction: an up-down whose edit only
// shows the value.
class UpDownBox : public QSpinBox {
 public:
  // With the edit read-only, the slot changes only in the box's own steps, starting from the value
  // set in BuildExtractTab.
  explicit UpDownBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
  // Exposes the protected lineEdit() so BuildExtractTab can name and recolour it.
  QLineEdit* Edit() const { return lineEdit(); }
};

// Painting the base in the button colour makes the edit look read-only; its text is set only by
// code.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  edit->setPalette(palette);
  return edit;
}

// Each helper sets a Qt object name, so the widget can be found with findChild by that name.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = toolkit::PlainLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QListWidget* List(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// A log pane: lines are appended by code, never wrapped, and both scroll bars always show.
QPlainTextEdit* Memo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

}  // namespace

QString CampwrightSettingsPath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/hexmarch/campwright.INI");
}

// An empty settingsPath is replaced by CampwrightSettingsPath(); a given one is moved in
// unchanged.
TFormcampUtils::TFormcampUtils(QString settingsPath, QWidget* parent)
    : QWidget(parent), settingsPath_(settingsPath.isEmpty() ? CampwrightSettingsPath() : std::move(settingsPath)) {
  setObjectName(QStringLiteral("FormcampUtils"));
  setWindowTitle(QStringLiteral("Campwright (Hexmarch) v1.01"));
  BuildWindow();
  FormSelectDir = new TFormSelectDir(this);
  // The game core's pool, cache, fonts, palette, preferences and names,
  // once for the window's life: the container code packs and loads through
  // the pool and reloads unit types from the order-of-battle files.
  InitGameResources();
  // FormDestroy calls ShutdownResources only while this flag is set, and it is set only after
  // InitGameResources has returned.
  resources_ = true;
}

// Releases the settings file and the game resources through FormDestroy.
TFormcampUtils::~TFormcampUtils() { FormDestroy(); }

void TFormcampUtils::BuildWindow() {
  resize(640, 520);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("Panel1"));
  SpeedButtonClose = new QToolButton(top);
  SpeedButtonClose->setObjectName(QStringLiteral("SpeedButtonClose"));
  SpeedButtonClose->setAutoRaise(true);
  SpeedButtonClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(2, 2, 2, 2);
  topLayout->addWidget(SpeedButtonClose);
  topLayout->addStretch();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheetConvert = BuildConvertTab();
  TabSheetRenumber = BuildRenumberTab();
  TabSheetExtract = BuildExtractTab();
  PageControl1->addTab(TabSheetConvert, QStringLiteral("Convert DOS Campaigns"));
  PageControl1->addTab(TabSheetRenumber, QStringLiteral("Renumber Campaigns"));
  PageControl1->addTab(TabSheetExtract, QStringLiteral("Extract Scenarios"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  layout->addWidget(PageControl1, 1);

  connect(SpeedButtonClose, &QToolButton::clicked, this, [this] { SpeedButtonCloseClick(); });
  connect(BitBtnSelectSourceDir, &QPushButton::clicked, this, [this] { BitBtnSelectSourceDirClick(); });
  connect(BitBtnConvertSourceDir, &QPushButton::clicked, this, [this] { BitBtnConvertSourceDirClick(); });
  connect(BitBtnConvert, &QPushButton::clicked, this, [this] { BitBtnConvertClick(); });
  connect(BitBtnRenumber, &QPushButton::clicked, this, [this] { BitBtnRenumberClick(); });
  connect(BitBtnExtract, &QPushButton::clicked, this, [this] { BitBtnExtractClick(); });
}

// The tab is built without a parent; addTab in BuildWindow reparents it to PageControl1.
QWidget* TFormcampUtils::BuildConvertTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheetConvert"));
  BitBtnSelectSourceDir = Button(tab, "BitBtnSelectSourceDir", "Source Directory");
  EditSourceDir = ReadOnlyEdit(tab, "EditSourceDir");
  CheckListBoxCampsToConvert = List(tab, "CheckListBoxCampsToConvert");
  BitBtnConvert = Button(tab, "BitBtnConvert", "Convert");
  Label1 = Label(tab, "Label1",
                 "Ensure the Hexmarch DOS user campaigns to be converted are in a separate folder from any "
                 "Hexmarch ones!");
  Label1->setWordWrap(true);
  auto* grid = new QGridLayout(tab);
  grid->addWidget(BitBtnSelectSourceDir, 0, 0);
  grid->addWidget(EditSourceDir, 0, 1);
  grid->addWidget(CheckListBoxCampsToConvert, 1, 0, 1, 2);
  grid->addWidget(Label1, 2, 0, 1, 2);
  grid->addWidget(BitBtnConvert, 3, 0);
  // The campaign list takes all the spare height.
  grid->setRowStretch(1, 1);
  return tab;
}

QWidget* TFormcampUtils::BuildRenumberTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheetRenumber"));
  BitBtnConvertSourceDir = Button(tab, "BitBtnConvertSourceDir", "Source Directory");
  EditRenumberSourceDir = ReadOnlyEdit(tab, "EditRenumberSourceDir");
  Label2 = Label(tab, "Label2", "Select Campaign to Renumber");
  ListBoxRenumberSource = List(tab, "ListBoxRenumberSource");
  Label3 = Label(tab, "Label3", "Select Campaign Slot to Renumber to");
  ListBoxTarget = List(tab, "ListBoxTarget");
  BitBtnRenumber = Button(tab, "BitBtnRenumber", "Renumber");
  MemoRenumber = Memo(tab, "MemoRenumber");
  auto* grid = new QGridLayout(tab);
  grid->addWidget(BitBtnConvertSourceDir, 0, 0);
  grid->addWidget(EditRenumberSourceDir, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Label3, 1, 1);
  grid->addWidget(ListBoxRenumberSource, 2, 0);
  grid->addWidget(ListBoxTarget, 2, 1);
  grid->addWidget(BitBtnRenumber, 3, 0);
  grid->addWidget(MemoRenumber, 4, 0, 1, 2);
  grid->setRowStretch(2, 1);
  grid->setRowStretch(4, 1);
  return tab;
}

QWidget* TFormcampUtils::BuildExtractTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheetExtract"));
  Label4 = Label(tab, "Label4", "(Source dir will be as set on the Renumber Campaigns tab)");
  Label5 = Label(tab, "Label5", "Select Campaign to Extract Scenarios from");
  ListBoxCampsToExtract = List(tab, "ListBoxCampsToExtract");
  Label6 = Label(tab, "Label6", "Extract Starting at Scenario");
  auto* upDown = new UpDownBox(tab);
  UpDown1 = upDown;
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  // 500 to 900 in steps of 10, matching the "(500-900)" label; the slot first shows 800.
  UpDown1->setRange(500, 900);
  UpDown1->setSingleStep(10);
  UpDown1->setValue(800);
  UpDown1->setWrapping(false);
  Edit1 = upDown->Edit();
  Edit1->setObjectName(QStringLiteral("Edit1"));
  QPalette palette = Edit1->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  Edit1->setPalette(palette);
  Label7 = Label(tab, "Label7", "(500-900)");
  BitBtnExtract = Button(tab, "BitBtnExtract", "Extract");
  MemoExtract = Memo(tab, "MemoExtract");
  auto* slotRow = new QHBoxLayout;
  slotRow->addWidget(Label6);
  slotRow->addWidget(UpDown1);
  slotRow->addWidget(Label7);
  slotRow->addStretch();
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(Label4);
  layout->addWidget(Label5);
  layout->addWidget(ListBoxCampsToExtract, 1);
  layout->addLayout(slotRow);
  layout->addWidget(BitBtnExtract, 0, Qt::AlignLeft);
  layout->addWidget(MemoExtract, 1);
  return tab;
}

void TFormcampUtils::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // FormShow sets shown_, so the lists are filled on the first show only and not again after a
  // window is restored.
  if (!shown_) FormShow();
}

void TFormcampUtils::closeEvent(QCloseEvent* event) {
  // Closed() reports this flag.
  closed_ = true;
  QWidget::closeEvent(event);
}

// Every key falls back to kDefaultFolder, which is plain ASCII and so comes back unchanged.
QString TFormcampUtils::ReadFolderKey(const char* key) {
  // Stored as UTF-8 bytes, so that any folder name survives the Latin-1
  // settings file.
  const QString stored = settings_->ReadString(QString::fromLatin1(kSettingsSection), QString::fromLatin1(key),
                                               QString::fromLatin1(kDefaultFolder));
  // Undoes WriteFolderKey: each stored Latin-1 character is one UTF-8 byte, so "é" is written as
  // two characters and read back as "é".
  return QString::fromUtf8(stored.toLatin1());
}

// Writes each UTF-8 byte of the folder as one Latin-1 character, for ReadFolderKey to reverse.
void TFormcampUtils::WriteFolderKey(const char* key, const QString& folder) {
  settings_->WriteString(QString::fromLatin1(kSettingsSection), QString::fromLatin1(key),
                         QString::fromLatin1(folder.toUtf8()));
}

void TFormcampUtils::FormShow() {
  shown_ = true;
  // A folder chosen before the first show has already opened the settings; it is not opened twice.
  if (!settings_) {
    // The settings folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(settingsPath_).absolutePath());
    settings_.emplace(settingsPath_);
  }
  const QString gameFolder = QString::fromStdString(campwright::GameCampaignFolder());
  // Old campaigns are converted from a folder of their own: the game's
  // campaign folder holds current campaigns under the same names, and
  // listing them would offer each for a conversion that must refuse it.
  // Earlier versions stored that folder as the default; it counts as none.
  QString convert = ReadFolderKey(kConvertDirKey);
  // A stored "Default", an empty value, or the game's own campaign folder is replaced by the root,
  // and the root is written back.
  if (convert == QLatin1String(kDefaultFolder) || convert.isEmpty() ||
      campwright::SameFolder(convert.toStdString(), gameFolder.toStdString())) {
    convert = QDir::rootPath();
    WriteFolderKey(kConvertDirKey, convert);
  }
  EditSourceDir->setText(convert);
  FillConvertList();

  QString renumber = ReadFolderKey(kRenumberDirKey);
  // The renumber folder defaults to the game's campaign folder, and whatever it is gets written
  // back to the settings.
  if (renumber == QLatin1String(kDefaultFolder) || renumber.isEmpty()) renumber = gameFolder;
  EditRenumberSourceDir->setText(renumber);
  WriteFolderKey(kRenumberDirKey, renumber);
  // Runs before the lists are filled, so they show the folders after any stopped change has been
  // undone or finished; the result is not needed here.
  RecoverStoppedChanges();
  FillRenumberLists();
  FillExtractList();
  // The Renumber tab is shown first, whatever tab was built first.
  PageControl1->setCurrentWidget(TabSheetRenumber);
}

bool TFormcampUtils::ChooseFolder(QLineEdit* edit, const char* key) {
  // Cleared first, so a folder left from an earlier run of the picker cannot be taken as this
  // run's choice.
  FormSelectDir->ChosenDir.clear();
  FormSelectDir->SetDirectory(edit->text());
  // On a cancel or an empty choice, the edit and the settings stay as they were.
  if (RunModal(*FormSelectDir) != QDialog::Accepted || FormSelectDir->ChosenDir.isEmpty()) return false;
  // The root already ends in its separator; no second one is added.
  const QString folder =
      QString::fromStdString(campwright::WithTrailingSlash(FormSelectDir->ChosenDir.toStdString()));
  edit->setText(folder);
  // A folder can be chosen before the settings file is open; it is opened here so the choice is
  // still stored.
  if (!settings_) settings_.emplace(settingsPath_);
  WriteFolderKey(key, folder);
  return true;
}

void TFormcampUtils::BitBtnSelectSourceDirClick() {
  // Only a new folder refills the Convert list.
  if (ChooseFolder(EditSourceDir, kConvertDirKey)) FillConvertList();
}

void TFormcampUtils::BitBtnConvertSourceDirClick() {
  // The Renumber folder feeds both the Renumber lists and the Extract list, so both are refilled.
  if (!ChooseFolder(EditRenumberSourceDir, kRenumberDirKey)) return;
  FillRenumberLists();
  FillExtractList();
}

void TFormcampUtils::SpeedButtonCloseClick() { close(); }

// Called by the destructor. Calling it again only resets an empty optional, because resources_ is
// already false.
void TFormcampUtils::FormDestroy() {
  settings_.reset();
  if (resources_) {
    ShutdownResources();  // releases the resource cache too
    resources_ = false;
  }
}
