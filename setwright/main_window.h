// The launcher's one window, "Hexmarch Game Options": four pages over full
// pictures. "Main" and "Misc" edit sixteen keys of the game's settings file
// "game data/Voskgame.ini", each written the moment it changes; "Utilities"
// and "Help" start the other programs and open the manual, the game's
// folders and the web pages (launching.cpp). Every question goes through the
// shared desktop and every dialog through RunModal, so tests script both.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "toolkit_qt/settings_file.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TFormChooseResolution;
class TFormNationPick;
class TFormOOBManager;
class TFormPickDate;

class TFormGCP : public QWidget {
 public:
  // programPath: the launcher's own program file; its folder is the game
  // folder every path is taken from.
  explicit TFormGCP(const QString& programPath, QWidget* parent = nullptr);
  ~TFormGCP() override;

  void FormShow();
  void ReadSettings();
  void ReadNationNames();
  // The 640 rule: a desktop exactly 640 pixels wide only runs the game full
  // screen at width 640.
  void EnforceSmallScreenMode();

  // Toggles: the click inverts the value and applies it.
  void SpeedButtonVideoOnOffClick();
  void SpeedButtonLaunchModeClick();
  void SpeedButtonUseGDIClick();
  void SpeedButtonTQVShowIDNosClick();
  void SpeedButtonInterfaceClickClick();
  void SpeedButtonTQVRangeCodeClick();
  void SpeedButtonScreenWidthClick();
  void SpeedButtonPlayerOneClick();
  void SpeedButtonPlayerTwoClick();
  void SpeedButtonYrMonthClick();
  // Button 1 or 2, nation n.
  void ShowPlayerNation(int button, int nation);
  void ShowBattleDate();
  void ActionSetDefaultsExecute();
  void ActionExitExecute();

  // Launching (launching.cpp).
  void ActionPlayAGameExecute();
  void ActionManageCustomOOBSetsExecute();
  // Runs the launch button with that object name; false for an unknown one.
  bool RunLaunchAction(const QString& name);

  // For the tests: controls by object name, the dialogs, the state.
  QPushButton* Button(const QString& name) const;
  QLineEdit* Edit(const QString& name) const;
  QTabWidget* PageControl1() const { return pages_; }
  TFormNationPick* NationPick() const { return nationPick_; }
  TFormPickDate* PickDate() const { return pickDate_; }
  TFormOOBManager* OobManager() const { return oobManager_; }
  const QString& SettingsPath() const { return settings_.path(); }
  bool Closed() const { return closed_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class OperationScope;

  void BuildWindow();
  void BuildLaunchButtons(QWidget* utilities, QWidget* help);
  void LoadPictures();
  void ApplyKey(int key, int value);
  void ApplyToggle(int key);
  void FlipToggle(int key);
  void ApplyScreenWidth();
  void ApplyRangeCode();
  void ApplyPlayer(int button);
  void PickPlayer(int button);
  void ApplyNumeric(int key);
  void StoreBattleDate();
  void WriteKey(int key, int value);
  // Puts the control of a key back to the value the settings file holds,
  // writing nothing.
  void ShowStoredValue(int key);

  toolkit::SettingsFile settings_;
  // The sixteen settings, indexed like the key table (launcher_keys.h).
  std::array<int, 16> value_{};
  std::array<QString, 91> nationNames_;  // nations 1..90
  std::array<QPushButton*, 16> buttonOf_{};
  std::array<QLineEdit*, 16> editOf_{};

  QTabWidget* pages_ = nullptr;
  std::array<QWidget*, 4> pageWidgets_{};
  QPushButton* playerOne_ = nullptr;
  QPushButton* playerTwo_ = nullptr;
  QPushButton* battleDate_ = nullptr;
  TFormNationPick* nationPick_ = nullptr;
  TFormPickDate* pickDate_ = nullptr;
  TFormOOBManager* oobManager_ = nullptr;

  int operationDepth_ = 0;
  bool writeErrorShown_ = false;
  // The key whose write the file refused last, -1 after a write it took: a
  // control refused again (each keystroke of a number) says so only once.
  int lastRefusedKey_ = -1;
  bool showingStored_ = false;
  bool closed_ = false;
};
