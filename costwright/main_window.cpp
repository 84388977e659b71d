#include "costwright/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "costwright/grid_model.h"
#include "formats/known_files.h"
#include "formats/oob.h"
#include "formats/winpath.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"
#include "toolkit_qt/settings_file.h"

namespace {

using toolkit::kButtonNo;
using toolkit::kButtonOk;
using toolkit::kButtonYes;
using toolkit::MessageKind;
using toolkit::TheDesktop;

QString Q(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLocal8Bit().toStdString(); }

// The file a failed write was for, as it stands on disk, and the reason.
QString WriteFailure(const std::string& path, const std::string& why) {
  return Q(ResolvePath(path)) + ": " + Q(why.empty() ? std::string("cannot be written") : why);
}

QString RulesWord(RuleSet rules) { return rules == RuleSet::Ww2 ? "WW2" : "Hexmarch"; }

std::vector<std::string> ScaleTexts(const CostCalculator& calc) {
  std::vector<std::string> texts;
  for (int c = 0; c < kScaleRows; ++c) texts.push_back(calc.scales.Cell(2, c));
  return texts;
}

QTableView* MakeGrid(QWidget* parent, const char* name, GridModel* model, std::initializer_list<int> widths,
                     bool editable) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  // A figure cut short with an ellipsis reads as another figure.
  view->setTextElideMode(Qt::ElideNone);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(20);
  view->setShowGrid(true);
  view->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  int c = 0;
  for (const int w : widths) view->setColumnWidth(c++, w);
  return view;
}

}  // namespace

// Columns keep their laid-out widths as a least and grow to show every
// value (and header) they hold whole. A value needs what the view measures
// for it when it fits a column to its contents (the widest value, and the
// grid line beside it). A batch shows file after file: it takes in what
// each needs, measures a text it has measured before no more, and fits the
// columns once as it ends, as wide as its files fitted one after another
// would have left them.
class TFormMain::ColumnFit {
 public:
  explicit ColumnFit(QTableView* view) : view_(view) {}

  // Takes in what the values and headers shown now need.
  void Note() {
    const QAbstractItemModel* model = view_->model();
    const QHeaderView* header = view_->horizontalHeader();
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    if (static_cast<int>(needs_.size()) < columns) needs_.resize(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
      int widest = 0;
      for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model->index(r, c);
        const QString text = index.data().toString();
        auto measured = measured_.constFind(text);
        if (measured == measured_.constEnd()) measured = measured_.insert(text, view_->sizeHintForIndex(index).width());
        widest = std::max(widest, *measured);
      }
      int need = widest + (view_->showGrid() ? 1 : 0);
      if (!header->isHidden()) need = std::max(need, header->sectionSizeHint(c));
      needs_[static_cast<size_t>(c)] = std::max(needs_[static_cast<size_t>(c)], need);
    }
  }

  // Grows the columns to what they need.
  void Apply() const {
    for (int c = 0; c < static_cast<int>(needs_.size()); ++c)
      if (needs_[static_cast<size_t>(c)] > view_->columnWidth(c)) view_->setColumnWidth(c, needs_[static_cast<size_t>(c)]);
  }

 private:
  QTableView* view_;
  std::vector<int> needs_;
  QHash<QString, int> measured_;
};

void TFormMain::FitColumns(QTableView* view) {
  ColumnFit fit(view);
  fit.Note();
  fit.Apply();
}

void TFormMain::FitColumnsOfGrids() {
  if (!batchFits_.empty()) {
    for (ColumnFit& fit : batchFits_) fit.Note();
    return;
  }
  for (QTableView* view : {costView_, weaponView_, scaleView_}) FitColumns(view);
}

TFormMain::TFormMain(const QString& programPath, QWidget* parent) : QMainWindow(parent) {
  calc_.overallMultiplier = 1.0f;
  calc_.multiplierText = "1.0";
  const QFileInfo program(programPath);
  calc_.programFolder = S(QDir::toNativeSeparators(program.absolutePath()));
  settingsPath_ = toolkit::SettingsPathBesideProgram(program.absoluteFilePath());
  // Read once and never written; a missing file leaves both off.
  const toolkit::SettingsFile settings(settingsPath_);
  calc_.debugText = settings.ReadBool("Options", "DebugText", false);
  calc_.fileMode = settings.ReadBool("Options", "FileMode", false);
  calc_.oobFolder.clear();
  BuildWindow();
  KeepScales();
  keptMultiplier_ = editMultiplier_->text();
  // Started in the game folder, as the launcher starts it.
  toolkit::RecoverStoppedChanges(this, {});
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildWindow() {
  setWindowTitle("The Voskworks OOB Cost Calculator V6.95");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);

  // The file's name beside its caption, and below them the file's comment
  // across the whole column: squeezed beside the name and the buttons that
  // come with a loaded file, the comment lost its first words.
  auto* top = new QWidget(central);
  top->setFixedHeight(76);
  auto* topLayout = new QHBoxLayout(top);
  auto* fields = new QVBoxLayout;
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(toolkit::PlainLabel("Currently loaded OB File :", top));
  editFileName_ = new QLineEdit("No OB Loaded", top);
  editFileName_->setReadOnly(true);
  editFileName_->setMinimumWidth(240);
  nameRow->addWidget(editFileName_, 1);
  fields->addLayout(nameRow);
  editInfo_ = new QLineEdit(top);
  editInfo_->setReadOnly(true);
  fields->addWidget(editInfo_);
  topLayout->addLayout(fields, 1);
  auto addButton = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, top);
    b->setObjectName(name);
    topLayout->addWidget(b);
    return b;
  };
  reCalc_ = addButton("BitBtnReCalc", "Recalculate");
  writeOob_ = addButton("BitBtnWriteOOB", "SAVE OOB");
  loadOb_ = addButton("BitBtnLoadOB", "Load OB");
  batchCalc_ = addButton("BitBtnBatchCalc", "Batch Calc");
  exit_ = addButton("BitBtnExit", "Exit");
  reCalc_->hide();
  writeOob_->hide();
  batchCalc_->hide();
  batchCalc_->setEnabled(false);
  connect(reCalc_, &QPushButton::clicked, this, [this] { BitBtnReCalcClick(); });
  connect(writeOob_, &QPushButton::clicked, this, [this] { BitBtnWriteOOBClick(); });
  connect(loadOb_, &QPushButton::clicked, this, [this] { BitBtnLoadOBClick(); });
  connect(batchCalc_, &QPushButton::clicked, this, [this] { BitBtnBatchCalcClick(); });
  connect(exit_, &QPushButton::clicked, this, [this] { BitBtnExitClick(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { BitBtnExitClick(); });
  layout->addWidget(top);

  pages_ = new QTabWidget(central);
  pages_->setObjectName("PageControl1");
  pages_->setDocumentMode(true);
  costModel_ = new GridModel(&calc_.costs, true, -1, this);
  weaponModel_ = new GridModel(&calc_.weapons, true, -1, this);
  scaleModel_ = new GridModel(&calc_.scales, false, 2, this);
  costView_ = MakeGrid(pages_, "StringGridCosts", costModel_, {80, 110, 80, 80, 80, 80, 80, 80, 80, 100, 80}, false);
  pages_->addTab(costView_, "Calculated Cost");
  weaponView_ = MakeGrid(pages_, "StringGridWpns", weaponModel_, {64, 168, 102, 80, 76, 74, 82, 80, 64}, false);
  pages_->addTab(weaponView_, "Weapons Values");

  auto* scalePage = new QWidget(pages_);
  auto* scaleLayout = new QVBoxLayout(scalePage);
  auto* strip = new QHBoxLayout;
  strip->addWidget(toolkit::PlainLabel("Class ID", scalePage));
  strip->addWidget(toolkit::PlainLabel("Class Name", scalePage));
  strip->addStretch();
  scaleLayout->addLayout(strip);
  scaleView_ = MakeGrid(scalePage, "StringGridScales", scaleModel_, {64, 114, 154}, true);
  scaleView_->horizontalHeader()->hide();
  scaleLayout->addWidget(scaleView_, 1);
  auto* bottom = new QHBoxLayout;
  loadScales_ = new QPushButton("Load Scaleset", scalePage);
  loadScales_->setObjectName("BitBtnLoadScales");
  saveScales_ = new QPushButton("Save Scaleset", scalePage);
  saveScales_->setObjectName("BitBtnsavescales");
  loadScales_->hide();
  saveScales_->hide();
  connect(loadScales_, &QPushButton::clicked, this, [this] { BitBtnLoadScalesClick(); });
  connect(saveScales_, &QPushButton::clicked, this, [this] { BitBtnsavescalesClick(); });
  bottom->addWidget(loadScales_);
  bottom->addWidget(saveScales_);
  bottom->addStretch();
  bottom->addWidget(toolkit::PlainLabel("Overall Multiplier", scalePage));
  editMultiplier_ = new QLineEdit(QString::fromStdString(calc_.multiplierText), scalePage);
  editMultiplier_->setObjectName("EditMultiplier");
  bottom->addWidget(editMultiplier_);
  scaleLayout->addLayout(bottom);
  // The scale page has its own tab, so the class scales, the multiplier
  // and the scale sets are within reach.
  pages_->addTab(scalePage, "Scalings");
  pages_->setCurrentIndex(0);
  layout->addWidget(pages_, 1);

  setCentralWidget(central);
  statusBar();
  const QSize screen = TheDesktop().ScreenSize();
  resize(930, std::max(200, screen.height() - 80));
  move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

QPushButton* TFormMain::Button(const char* name) const { return findChild<QPushButton*>(name); }

QString TFormMain::StatusText() const { return statusBar()->currentMessage(); }

void TFormMain::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

void TFormMain::ShowLoaded(const QString& name) {
  const QString text = RulesWord(calc_.rules) + " OOB " + name;
  ShowStatus(text + " loaded");
  editFileName_->setText(text);
}

bool TFormMain::LoadWithMessages(const std::string& path) {
  if (!LoadOobImage(calc_, path)) {
    TheDesktop().ShowMessage(this, MessageKind::Error, "Could not Load", kButtonOk);
    return false;
  }
  pricedInto_.clear();
  scalesSavedIn_.clear();
  reCalc_->show();
  writeOob_->show();
  loadScales_->show();
  saveScales_->show();
  // The file's texts are Latin-1, as the grids show them.
  const std::string comment = OobName(calc_.image, kOobComment, 0);
  editInfo_->setText(QString::fromLatin1(comment.data(), static_cast<qsizetype>(comment.size())));
  editInfo_->setCursorPosition(0);  // the comment is read from its start
  toolkit::SetPlainToolTip(editInfo_, editInfo_->text());
  ShowStatus("Debug File is TQVDebug.txt");
  return true;
}

void TFormMain::KeepScales() { keptScales_ = ScaleTexts(calc_); }

void TFormMain::KeepPricedValues() {
  keptScales_ = pricedScales_;
  keptMultiplier_ = pricedMultiplier_;
}

bool TFormMain::KeptFileReplaced() const {
  return (!pricedInto_.empty() && NotedFileReplaced(pricedInto_)) ||
         (!scalesSavedIn_.empty() && NotedFileReplaced(scalesSavedIn_));
}

bool TFormMain::HasEditedValues() const {
  return ScaleTexts(calc_) != keptScales_ || editMultiplier_->text() != keptMultiplier_ || KeptFileReplaced();
}

bool TFormMain::MayDropEditedValues(bool scalesOnly, const QString& question) {
  const bool edited = scalesOnly ? ScaleTexts(calc_) != keptScales_ || KeptFileReplaced() : HasEditedValues();
  if (!edited) return true;
  if (!scalesOnly)
    return toolkit::AgreeToDiscard(
        this,
        "The class scales or the overall multiplier were edited and are not saved.\nDiscard them?");
  return toolkit::AgreeToDiscard(this,
                                 "The class scales were edited and are not saved" +
                                     (question.isEmpty() ? QString(".\nDiscard them?") : question));
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!MayDropEditedValues(false)) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TFormMain::RunCalculation() {
  const bool scalesKept = ScaleTexts(calc_) == keptScales_;
  const bool multiplierKept = editMultiplier_->text() == keptMultiplier_;
  calc_.multiplierText = S(editMultiplier_->text());
  CalculateAllCosts(calc_);
  editMultiplier_->setText(Q(calc_.multiplierText));
  // The run writes the values back as it read them: that is no edit.
  if (scalesKept) KeepScales();
  if (multiplierKept) keptMultiplier_ = editMultiplier_->text();
  pricedScales_ = ScaleTexts(calc_);
  pricedMultiplier_ = editMultiplier_->text();
  costModel_->Refresh();
  weaponModel_->Refresh();
  scaleModel_->Refresh();
  FitColumnsOfGrids();
  // Said once: a batch would otherwise ask for every file.
  if (!calc_.debugFileError.empty() && !debugProblemShown_) {
    debugProblemShown_ = true;
    TheDesktop().ShowMessage(this, MessageKind::Warning,
                             "The debug text cannot be written (" + Q(calc_.debugFileError) +
                                 "). The costs are calculated without it.",
                             kButtonOk);
  }
}

void TFormMain::BitBtnLoadOBClick() {
  // A load sets every class scale afresh.
  if (!MayDropEditedValues(true)) return;
  toolkit::FileDialogSpec spec;
  spec.title = "Select an OB File:";
  spec.filter = "Hexmarch OB Files|obat*.obf|WW2 OB Files|tqob*.obf";
  spec.filterIndex = calc_.fileMode ? 1 : 2;
  spec.startFolder = Q(calc_.programFolder);
  spec.defaultExtension = "obf";
  spec.mustExist = true;
  const std::optional<QString> chosen = TheDesktop().ChooseOpenFile(this, spec);
  if (!chosen) return;
  const std::string path = S(*chosen);
  if (!LoadWithMessages(path)) return;
  const QFileInfo info(*chosen);
  calc_.oobFolder = S(QDir::toNativeSeparators(info.absolutePath())) + static_cast<char>(QDir::separator().toLatin1());
  calc_.rules = RuleSetOfFile(path);
  ShowLoaded(info.fileName().toLower());
  ResetScales(calc_);
  KeepScales();
  RunCalculation();
  batchCalc_->setEnabled(true);
  batchCalc_->show();
}

void TFormMain::BitBtnReCalcClick() {
  RunCalculation();
  ShowStatus("Points Recalculated");
}

void TFormMain::BitBtnWriteOOBClick() {
  // A file another program saved since the load is not written over behind
  // a question that does not say so.
  if (!toolkit::MayWriteOver(this, ResolvePath(calc_.currentFile), [this] {
        return TheDesktop().ShowMessage(this, MessageKind::Question, "Overwrite this OOB?",
                                        kButtonYes | kButtonNo) == kButtonYes;
      }))
    return;
  std::string why;
  if (WriteOobImage(calc_, &why)) {
    // Values the user edited are kept in this file alone from now on.
    if (pricedScales_ != keptScales_ || pricedMultiplier_ != keptMultiplier_)
      pricedInto_ = ResolvePath(calc_.currentFile);
    KeepPricedValues();
    ShowStatus("OB File Written OK");
  } else {
    toolkit::ShowWriteFailure(this, "FILE WRITE ERROR!!", WriteFailure(calc_.currentFile, why));
  }
  costModel_->Refresh();
}

bool TFormMain::BatchCostFile(int number, QString* unwritten) {
  const std::string name = BatchFileName(calc_.rules, number);
  const std::string path = calc_.oobFolder + name;
  if (!LoadWithMessages(path)) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Couldn't load " + Q(path) + " - batch operation aborted",
                             kButtonOk);
    return false;
  }
  ShowLoaded(Q(name));
  toolkit::ProcessPendingEvents();
  ResetScales(calc_);
  RunCalculation();
  toolkit::ProcessPendingEvents();
  // Each file is replaced in one step, so a failed write leaves the old
  // file whole.
  std::string why;
  if (!toolkit::MayWriteOver(this, ResolvePath(calc_.currentFile))) {
    // Answered no: that program's file stays, and the set stops there.
    costModel_->Refresh();
    if (unwritten)
      *unwritten = QFileInfo(Q(ResolvePath(calc_.currentFile))).fileName() + " was changed by another program";
    return false;
  }
  if (!WriteOobImage(calc_, &why)) {
    costModel_->Refresh();
    toolkit::ShowWriteFailure(this, "FILE WRITE ERROR!! - batch operation aborted",
                              WriteFailure(calc_.currentFile, why));
    // The name as it stands on disk: the set's own spelling may differ in
    // the case of its letters.
    if (unwritten) *unwritten = QFileInfo(Q(ResolvePath(calc_.currentFile))).fileName() + " could not be written";
    return false;
  }
  KeepPricedValues();
  costModel_->Refresh();
  ShowStatus("OB File Written OK");
  toolkit::ProcessPendingEvents();
  return true;
}

void TFormMain::BitBtnBatchCalcClick() {
  const QString word = RulesWord(calc_.rules);
  const QString run = "Calculate and save entire " + word + " OOB set?";
  // Each file of the batch sets every class scale afresh: with scales
  // edited, one question says what the batch does and what it costs them.
  if (ScaleTexts(calc_) != keptScales_) {
    if (!MayDropEditedValues(
            true,
            "; every file of the set is priced with each class scale at 40, and they are lost.\n" +
                run))
      return;
  } else if (TheDesktop().ShowMessage(this, MessageKind::Question, run, kButtonYes | kButtonNo) !=
             kButtonYes) {
    return;
  }
  // The set ends at the first file missing; a file that could not be
  // written stops it short, and the status line says so, not that the job
  // is complete.
  QString unwritten;
  for (QTableView* view : {costView_, weaponView_, scaleView_}) batchFits_.emplace_back(view);
  {
    toolkit::BusyCursor busy;
    ShowStatus(word + " OOB batch Calculation started");
    toolkit::ProcessPendingEvents();
    if (calc_.rules == RuleSet::Ww2) {
      for (const int32_t* n = gWw2BatchNations; *n <= 998; ++n)
        if (!BatchCostFile(*n, &unwritten)) break;
    } else {
      for (int n = 1; n <= 99; ++n)
        if (!BatchCostFile(n, &unwritten)) break;
    }
    for (const ColumnFit& fit : batchFits_) fit.Apply();
    batchFits_.clear();
    toolkit::ProcessPendingEvents();
  }
  ShowStatus(unwritten.isEmpty() ? QString("OOB Batch Calculation - Job Complete")
                                 : "OOB Batch Calculation STOPPED - " + unwritten);
}

void TFormMain::BitBtnExitClick() { close(); }

void TFormMain::BitBtnLoadScalesClick() {
  if (!MayDropEditedValues(true)) return;
  toolkit::FileDialogSpec spec;
  spec.title = "Select a ScaleSet file";
  spec.filter = "Scale Files (*.sss)|*.sss|Text Files (*.Txt)|*.Txt|All Files (*.*)|*.*";
  spec.startFolder = Q(calc_.programFolder);
  spec.defaultExtension = "sss";
  spec.mustExist = true;
  const std::optional<QString> chosen = TheDesktop().ChooseOpenFile(this, spec);
  if (!chosen) return;
  const bool ok = LoadScaleSet(calc_, S(*chosen));
  if (ok) {
    KeepScales();
    scalesSavedIn_.clear();
  }
  scaleModel_->Refresh();
  FitColumns(scaleView_);
  ShowStatus("ScaleSet " + chosen->toLower() + (ok ? " loaded OK" : " LOAD FAILED!"));
}

void TFormMain::BitBtnsavescalesClick() {
  toolkit::FileDialogSpec spec;
  spec.title = "Save ScaleSet file";
  spec.filter = "Scale Files (*.sss)|*.sss|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  spec.startFolder = Q(calc_.programFolder);
  spec.defaultExtension = "sss";
  const std::optional<QString> chosen = TheDesktop().ChooseSaveFile(this, spec);
  if (!chosen) return;
  // A set loaded or saved here that another program saved since is not
  // written over behind the dialog's question alone.
  if (!toolkit::MayWriteOver(this, ResolvePath(S(*chosen)))) {
    ShowStatus("ScaleSet " + chosen->toLower() + " NOT saved - changed by another program");
    return;
  }
  std::string why;
  const bool ok = SaveScaleSet(calc_, S(*chosen), &why);
  if (ok) {
    // Scales the user edited, or kept so before, are kept in this file.
    if (ScaleTexts(calc_) != keptScales_ || !scalesSavedIn_.empty()) scalesSavedIn_ = ResolvePath(S(*chosen));
    KeepScales();
  }
  ShowStatus("ScaleSet " + chosen->toLower() + (ok ? " saved OK" : " SAVE FAILED!"));
  if (!ok) toolkit::ShowWriteFailure(this, "ScaleSet SAVE FAILED!", WriteFailure(S(*chosen), why));
}
