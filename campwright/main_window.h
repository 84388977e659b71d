// Campwright's one window, "Campwright (Hexmarch) v1.01": three tabs over
// the player-made campaigns of the game. "Convert DOS Campaigns" turns
// campaign records of the old DOS layout into current ones
// (convert_tab.cpp); "Renumber Campaigns" moves a campaign to a free
// number with its texts and battles, and "Extract Scenarios" copies its
// battles out as scenario slots (renumber_tab.cpp).
//
// The game's current folder is the game folder: campaigns and scenarios
// are written under it through the game's own file layer. The two source
// folders are kept in the tool's settings file in the user's settings
// folder. Every box and question goes through the shared desktop and the
// folder picker through RunModal, so tests script both.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "toolkit_qt/settings_file.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TFormSelectDir;

// Campaign number of each row of the Convert list.
extern int32_t gConvertSlots[1000];

inline constexpr char kSettingsSection[] = "Form";
inline constexpr char kConvertDirKey[] = "CampaignsConvertSourceDir";
inline constexpr char kRenumberDirKey[] = "CampaignsRenumberSourceDir";

// "campwright.INI" in the user's settings folder ($XDG_CONFIG_HOME/hexmarch).
QString CampwrightSettingsPath();

class TFormcampUtils : public QWidget {
 public:
  // settingsPath empty: CampwrightSettingsPath(). Starts the game core's
  // resources (pool, cache, fonts, preferences) from the current folder.
  explicit TFormcampUtils(QString settingsPath = {}, QWidget* parent = nullptr);
  ~TFormcampUtils() override;

  // Window handlers.
  void FormShow();
  void BitBtnSelectSourceDirClick();
  void BitBtnConvertSourceDirClick();
  void SpeedButtonCloseClick();
  void FormDestroy();

  // Convert tab.
  void ClearConvertList();
  void FillConvertList();
  void BitBtnConvertClick();

  // Renumber and Extract tabs.
  void FillRenumberLists();
  void FillExtractList();
  void BitBtnRenumberClick();
  void BitBtnExtractClick();

  TFormSelectDir* FormSelectDir = nullptr;

  QToolButton* SpeedButtonClose = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheetConvert = nullptr;
  QWidget* TabSheetRenumber = nullptr;
  QWidget* TabSheetExtract = nullptr;

  QPushButton* BitBtnSelectSourceDir = nullptr;
  QLineEdit* EditSourceDir = nullptr;
  QListWidget* CheckListBoxCampsToConvert = nullptr;
  QPushButton* BitBtnConvert = nullptr;
  QLabel* Label1 = nullptr;

  QPushButton* BitBtnConvertSourceDir = nullptr;
  QLineEdit* EditRenumberSourceDir = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListBoxRenumberSource = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* ListBoxTarget = nullptr;
  QPushButton* BitBtnRenumber = nullptr;
  QPlainTextEdit* MemoRenumber = nullptr;

  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* ListBoxCampsToExtract = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* BitBtnExtract = nullptr;
  QPlainTextEdit* MemoExtract = nullptr;

  const QString& SettingsPath() const { return settingsPath_; }
  bool Closed() const { return closed_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildConvertTab();
  QWidget* BuildRenumberTab();
  QWidget* BuildExtractTab();
  // Asks the picker for a folder; false when it was cancelled.
  bool ChooseFolder(QLineEdit* edit, const char* key);
  QString ReadFolderKey(const char* key);
  void WriteFolderKey(const char* key, const QString& folder);
  // markBattles: a number with battles but no header reads as taken.
  void FillCampaignList(QListWidget* list, bool markBattles);
  // A row is free when it reads "- UNUSED -" (or there is no such row);
  // a row's index is its campaign number.
  static bool RowIsFree(const QListWidget* list, int row);
  QString RenumberFolder() const;
  // Undoes or finishes, from their journals, the changes stopped in the
  // game's campaign and scenario folders, and tells the user what was
  // found. False when a change was put right (the lists may be stale). A
  // change that could not be, or another program's at work, is told once:
  // the next change is refused with its own reason.
  bool RecoverStoppedChanges();
  // True when the Renumber tab's folder is the game's campaign folder;
  // otherwise a box says that `done` ("Campaigns are renumbered") there
  // only and asks for it to `task`.
  bool InGameCampaignFolder(const char* done, const char* task);

  QString settingsPath_;
  std::optional<toolkit::SettingsFile> settings_;
  bool shown_ = false;
  bool closed_ = false;
  bool resources_ = false;
  std::set<std::string> toldOnce_;
};
