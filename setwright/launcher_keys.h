// The sixteen keys of the game's settings file that the launcher edits, in
// the order it reads them. The game matches section and key names without
// regard to case; they are written as spelt here.
#pragma once

enum LauncherKey {
  kShowIntro,
  kLaunchInFullScreen,
  kScreenWidth,
  kUseDXInWindows,
  kPlayer0,
  kPlayer1,
  kScenarioMonth,
  kScenarioYear,
  kScrollSensitivity,
  kScrollSpeed,
  kShowIDNos,
  kRangeCode,
  kShotgunPercent,
  kInterfaceClick,
  kGraphDelay,
  kUnitMoveDelay,
  kLauncherKeyCount
};

struct LauncherKeySpec {
  const char* key;
  const char* section;
  int readDefault;  // for a missing or non-numeric value
  int factory;      // written by "Reset Default Settings"
  int low, high;    // limits of the numeric edits
};

constexpr LauncherKeySpec kLauncherKeys[kLauncherKeyCount] = {
    {"ShowIntro", "Screen", 1, 1, 0, 0},           {"LaunchInFullScreen", "Screen", 1, 1, 0, 0},
    {"ScreenWidth", "Screen", 640, 800, 0, 0},     {"UseDXInWindows", "Screen", 0, 1, 0, 0},
    {"TQVPlayer0", "game", 12, 12, 0, 0},          {"TQVPlayer1", "game", 11, 11, 0, 0},
    {"TQVScenarioMonth", "game", 6, 6, 0, 0},      {"TQVScenarioYear", "game", 67, 67, 0, 0},
    {"ScrollSensitivity", "game", 12, 12, 0, 100}, {"ScrollSpeed", "game", 250, 250, 0, 32000},
    {"TQVShowIDNos", "game", 0, 0, 0, 0},          {"TQVRangeCode", "game", 1, 1, 0, 0},
    {"TQVShotgunpercent", "game", 50, 50, 0, 100}, {"TQVInterfaceClick", "game", 1, 1, 0, 0},
    {"Graphdelay", "graphics", 40, 40, 0, 32000},  {"UnitMoveDelay", "graphics", 50, 50, 0, 32000},
};

// Battle years are kept as years since 1900; the date list offers these.
constexpr int kFirstBattleYear = 46;
constexpr int kLastBattleYear = 120;
