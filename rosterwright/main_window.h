// The editor's one window: a record tool bar, the pages Units, Weapons,
// Formations, Info and Load/Save, and a status line. The Load/Save page
// lists the order-of-battle files of a folder; the record pages edit one
// record at a time, and the record in memory changes only on Commit.
#pragma once
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "formats/oob.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class TPickForm;
class TPasterDlg;
class TmyAboutBox;
class TRenatDlg;
class TFormSandR;

class TSDIAppForm : public QMainWindow {
 public:
  // programPath: the running program (its real folder holds the settings
  // file); currentFolder: where it started, which gives the game folder.
  TSDIAppForm(const QString& programPath, const QString& currentFolder, QWidget* parent = nullptr);
  ~TSDIAppForm() override;

  // Load/Save page.
  void SetList();
  void KobListBoxDblClick();
  void SaveBtnClick();
  void DirectoryListBox1Change(const QString& folder);

  // Record lists and moving between records.
  void wpnlistboxInit(int n);
  void UnitlistboxInit(int n);
  void FormationlistboxInit(int n);
  void wpnlistboxDblClick();
  void UnitListBoxDblClick();
  void FormationListBoxDblClick();
  void Fwd1BtnClick();
  void Back1BtnClick();
  void Fwd1BtnMouseDown();  // right button
  void Back1BtnMouseDown();
  void ViewerChange();
  void SetButtons(bool enabled);

  // Record pages.
  void ShowWeapon();
  void ShowUnit();
  void ShowFormation();
  void ShowInfo();
  // Each stores the page into the current record and shows it again; false
  // when a field's text was no number (the box said so, the fields before
  // it are stored, the page keeps its edits).
  bool SaveWeapon();
  bool SaveUnit();
  bool SaveFormation();
  void SaveInfo();
  void CommitButtonClick();
  void RestoreButtonClick();

  // Checks a commit asks for before it stores; the rules of unit weapons
  // and of formation structure plug in here.
  bool UnitWeaponsAllowed();
  bool FormationStructureValid();

  // Commit of the page in front; true when the record was stored.
  bool CommitPage();

  // Menu commands.
  void SaveAs1Click();  // Save Current File
  void ExportBtnClick();
  void SaveAsBtnClick();
  void Renationalise1Click();
  void Button1Click();  // Help
  void About1Click();
  void ExitItemClick();
  // The exit question, asked only while something is unsaved; true when
  // the window may close.
  bool FormCloseQuery();

  // Records changed since the file was opened or last saved, or edits on a
  // page not committed yet; or records saved in a file another program
  // replaced or removed since.
  bool HasUnsavedEdits() const;
  // The page shows edits its record does not hold (typed, picked, pasted).
  bool PageHasTypedEdits(int page) const;
  // Before the page in front shows another record: its uncommitted edits
  // are committed, dropped or kept as the user answers. True to go on.
  bool SettlePageEdits();
  // The one way a command changes records behind the pages. `pages` are
  // the record pages whose records it changes or whose page shows what it
  // changes. First each of them with uncommitted edits comes up and is
  // settled as SettlePageEdits settles it; Cancel stops there, and the
  // command does not run. Then the command runs, and whatever it did (its
  // dialog cancelled too) those pages show their records again, with their
  // lists, so that a Commit does not write back what a page showed before;
  // the page that was in front comes back to the front. Other pages keep
  // what was typed on them. False when the command did not run.
  bool ChangeRecords(std::initializer_list<int> pages, const std::function<void()>& command);
  // Before the loaded file is replaced: true when nothing is unsaved or
  // the user lets it go.
  bool ConfirmDiscardEdits();

  // Copy and paste between a page and the paste buffers. A fill stops
  // (false) at a field whose text is no number, after the box.
  void CopyButtonClick();
  void PasteButtonClick();
  bool FillXferBufferWpn();
  bool FillXferBufferUnit();
  bool FillXferBufferFormation();
  void PasteToWeapon();
  void PasteToUnit();
  void PasteToFormation();

  // Tool bar commands on the current record.
  void EraseButtonClick();
  void ClearWeaponForm();
  void ClearUnitForm();
  void ClearFormationForm();
  void SpeedButton_MoveClick();
  void SpeedButtonFindClick();
  void SpeedButtonSandRClick();
  // Each renames every record whose whole name, upper-cased, equals
  // `search`; an empty search renames nothing. Returns the count.
  int ReplaceWeaponNames(const QString& search, const QString& replacement);
  int ReplaceUnitNames(const QString& search, const QString& replacement);
  int ReplaceFormationNames(const QString& search, const QString& replacement);

  // Field rules of the Units and Formations pages.
  void UnitNationEditChange();
  void FormNationEditChange();
  void FormTypeEditExit();
  void FormTypeEditChange();
  void ShowFormationKind();
  void SlotDescription(int slot);  // 1..10
  void FormSlot1EditKeyUp();
  void FormPageEditChange();
  bool SlotAllowed(int slot);  // 2..10
  bool SlotValueAllowed(QLineEdit* edit);
  // Type of formation n (1..999); -1 when n names no formation.
  static int SubFormationType(int n);
  bool SubFormationsAllowed() const { return subFormationsAllowed_; }
  bool SectionsOnly() const { return sectionsOnly_; }

  // Pick buttons.
  void UnitGetNationBtnClick();
  void UnitPickUCBtnClick();
  void UnitPickMCBtnClick();
  void WpnClassPickbtnClick();
  void FormPickNationBtnClick();
  void FormCatPickBtnClick();
  void UnitWpnPickBtnClick(int slot);       // 1..4
  void FormSlotPickBtnClick(int slot);      // 1..10
  void FormSlotPickBtnMouseDown(int slot);  // right button, 2..10
  void FormTypePickBtnClick();

  // Widgets and state for the commands built on this window.
  QString StatusText() const;
  void SetStatus(const QString& text);
  QTabWidget* Viewer() const { return viewer_; }
  QListWidget* KobListBox() const { return kobList_; }
  QListWidget* FolderList() const { return folderList_; }
  QListWidget* wpnlistbox() const { return weaponList_; }
  QListWidget* UnitListBox() const { return unitList_; }
  QListWidget* FormationListBox() const { return formationList_; }
  QComboBox* EditFind() const { return editFind_; }
  QLineEdit* RwobCommentEdit() const { return commentEdit_; }
  // An edit, label or button of the window by its name (null when none).
  QLineEdit* Edit(const QString& name) const;
  QLabel* Label(const QString& name) const;
  QToolButton* ToolButton(const QString& name) const;
  QAction* Action(const QString& name) const;
  QWidget* Button(const QString& name) const;
  bool FileExistsFlag(int n) const { return n >= 1 && n <= 99 && fileExists_[n]; }
  TPickForm* PickForm() const { return pickForm_; }
  TPasterDlg* PasterDlg() const { return pasterDlg_; }
  TmyAboutBox* AboutBox() const { return aboutBox_; }
  TRenatDlg* RenatDlg() const { return renatDlg_; }
  TFormSandR* FormSandR() const { return sandRDlg_; }
  // True while ShowFormation fills the Formations page.
  bool FillingFormation() const { return fillingFormation_; }
  // Shows the page with that gCurrentPage number and runs the page switch.
  void ShowPage(int page);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const QString& programPath, const QString& currentFolder);
  void BuildWindow();
  void BuildToolBar();
  void BuildMenus();
  QWidget* BuildLoadSavePage();
  QWidget* BuildRecordPage(QListWidget** list, const char* listName, QWidget* edits);
  QWidget* BuildWeaponEdits();
  QWidget* BuildUnitEdits();
  QWidget* BuildFormationEdits();
  QWidget* BuildInfoPage();
  void SetFileCommands(bool enabled);
  void SetRecordTabsVisible(bool visible);
  void FillFolderList();
  void Move(int delta);
  bool MayShowListRecord(QListWidget* list, int current);
  void SelectListLine(QListWidget* list, int n);
  void ShowNumberLabel(const char* name, const char* word, int n);
  void WireFieldRules();
  void ShowWeaponRecord(const OobWeaponRecord& w);
  void ShowUnitRecord(const OobUnitRecord& u, bool armourOnly);
  void ShowFormationRecord(const OobFormationRecord& f);
  void SetEditText(const char* edit, const QString& text);
  void DumpAllObats();
  // Saves the current file as Save and Save Current File do; the status
  // line names the file written, or its number in two digits.
  void SaveIntoObatFolder(bool twoDigitName);
  void PasteToPage();  // PasteToWeapon, PasteToUnit or PasteToFormation
  int TabOfPage(int page) const;
  int PageOfTab(int tab) const;
  QWidget* PageWidget(int page) const;
  // Every edit of the page, by name, as it shows now.
  QStringList PageTexts(int page) const;
  // The page now shows its record as stored.
  void MarkPageShown(int page);
  // A record page shows its current record again from the records, with
  // its list.
  void ShowRecordOfPage(int page);
  // The records now match the file on disk: the one just opened, or the
  // one `savedIn` (resolved) this window just saved.
  void MarkFileSaved(const std::string& savedIn = {});

  std::map<int, QStringList> shownTexts_;
  // The loaded file's name: the file list's look-ups leave gObatFileName
  // naming another.
  QString openedFile_;
  std::vector<uint8_t> savedRecords_;
  // The file the records' edits were last saved in, resolved; empty while
  // they are as opened. Another program may save over it or remove it since:
  // the records are then in no file.
  std::string savedIn_;

  // The page's edits by field table.
  std::vector<QLineEdit*> weaponEdits_;
  std::vector<QLineEdit*> unitEdits_;
  std::vector<QLineEdit*> formationEdits_;

  bool fileExists_[100] = {};
  bool subFormationsAllowed_ = false;
  bool sectionsOnly_ = false;
  bool fillingFormation_ = false;
  bool building_ = true;
  QTabWidget* viewer_ = nullptr;
  QListWidget* kobList_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QListWidget* weaponList_ = nullptr;
  QListWidget* unitList_ = nullptr;
  QListWidget* formationList_ = nullptr;
  QComboBox* editFind_ = nullptr;
  QLineEdit* commentEdit_ = nullptr;
  QWidget* unitsPage_ = nullptr;
  QWidget* weaponsPage_ = nullptr;
  QWidget* formationsPage_ = nullptr;
  QWidget* infoPage_ = nullptr;
  QWidget* loadSavePage_ = nullptr;
  TPickForm* pickForm_ = nullptr;
  TPasterDlg* pasterDlg_ = nullptr;
  TmyAboutBox* aboutBox_ = nullptr;
  TRenatDlg* renatDlg_ = nullptr;
  TFormSandR* sandRDlg_ = nullptr;
};

// Count of units that slot value v adds to a formation's total: 1 for a
// unit, the filled slots of formation v - 1000 for a sub-formation.
int Totalise(int v);
