#include "flow/nation_flags.h"

#include "flow/battle_setup.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "screens/hover_help.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {
constexpr int16_t kRows[8] = {36, 65, 94, 123, 152, 182, 211, 240};
constexpr int16_t X(int column) { return static_cast<int16_t>(50 + 45 * column); }
}  // namespace

#define ALWAYS {0, 0}, {0, 0}
#define FROM(m, y) {m, y}, {12, 120}

const NationFlag kNationFlags[kNationFlagCount] = {
    {12, X(0), kRows[0], "USA", ALWAYS},
    {13, X(1), kRows[0], "USMC", ALWAYS},
    {7, X(2), kRows[0], "Great Britain", ALWAYS},
    {6, X(3), kRows[0], "France", ALWAYS},
    {44, X(4), kRows[0], "West Germany", FROM(5, 49)},
    {11, X(5), kRows[0], "Russia", ALWAYS},
    {30, X(6), kRows[0], "Canada", ALWAYS},
    {41, X(7), kRows[0], "Yugoslavia", ALWAYS},
    {34, X(8), kRows[0], "Italy", ALWAYS},
    {35, X(9), kRows[0], "Denmark", ALWAYS},
    {29, X(10), kRows[0], "Norway", ALWAYS},
    {31, X(11), kRows[0], "Greece", ALWAYS},

    {28, X(0), kRows[1], "Netherlands", ALWAYS},
    {27, X(1), kRows[1], "Belgium", ALWAYS},
    {33, X(2), kRows[1], "Spain", ALWAYS},
    {53, X(3), kRows[1], "Switzerland", ALWAYS},
    {36, X(4), kRows[1], "East Germany", {10, 49}, {9, 90}},
    {57, X(5), kRows[1], "Bosnia-Herzegovina", FROM(3, 92)},
    {46, X(6), kRows[1], "Austria", ALWAYS},
    {39, X(7), kRows[1], "Romania", ALWAYS},
    {2, X(8), kRows[1], "Poland", ALWAYS},
    {37, X(9), kRows[1], "Czechoslovakia", ALWAYS},
    {38, X(10), kRows[1], "Hungary", ALWAYS},
    {32, X(11), kRows[1], "Turkey", ALWAYS},

    {65, X(0), kRows[2], "Finland", ALWAYS},
    {66, X(1), kRows[2], "Sweden", ALWAYS},
    {87, X(2), kRows[2], "Bulgaria", ALWAYS},
    {73, X(3), kRows[2], "Portugal", ALWAYS},
    {51, X(4), kRows[2], "Slovakia", FROM(1, 93)},
    {79, X(5), kRows[2], "Ukraine", FROM(8, 91)},
    {60, X(6), kRows[2], "Croatia", FROM(6, 91)},
    {55, X(7), kRows[2], "Albania", ALWAYS},
    {9, X(8), kRows[2], "Jordan", ALWAYS},
    {10, X(9), kRows[2], "Iran", ALWAYS},
    {16, X(10), kRows[2], "Gulf States", ALWAYS},
    {47, X(11), kRows[2], "Cyprus", FROM(8, 60)},

    {21, X(0), kRows[3], "Taiwan", ALWAYS},
    {23, X(1), kRows[3], "North Vietnam", FROM(1, 48)},
    {72, X(2), kRows[3], "Viet Cong", {12, 46}, {4, 75}},
    {24, X(3), kRows[3], "South Vietnam", {1, 48}, {4, 75}},
    {25, X(4), kRows[3], "Pakistan", FROM(8, 47)},
    {18, X(5), kRows[3], "India", FROM(8, 47)},
    {26, X(6), kRows[3], "Afghanistan", ALWAYS},
    {70, X(7), kRows[3], "Chechnya", FROM(11, 90)},
    {17, X(8), kRows[3], "Iraq", ALWAYS},
    {3, X(9), kRows[3], "Syria", ALWAYS},
    {67, X(10), kRows[3], "Sudan", FROM(1, 56)},
    {50, X(11), kRows[3], "Algeria", FROM(11, 54)},

    {19, X(0), kRows[4], "North Korea", FROM(2, 48)},
    {20, X(1), kRows[4], "South Korea", FROM(9, 48)},
    {15, X(2), kRows[4], "Australia", ALWAYS},
    {54, X(3), kRows[4], "Thailand", ALWAYS},
    {81, X(4), kRows[4], "Mozambique", FROM(9, 74)},
    {56, X(5), kRows[4], "Angola", FROM(11, 75)},
    {86, X(6), kRows[4], "Rhodesia", {1, 48}, {4, 80}},
    {63, X(7), kRows[4], "Ethiopia", ALWAYS},
    {68, X(8), kRows[4], "Lebanon", ALWAYS},
    {4, X(9), kRows[4], "Israel", FROM(5, 48)},
    {8, X(10), kRows[4], "PLO", ALWAYS},
    {80, X(11), kRows[4], "United Nations 4", ALWAYS},

    {58, X(0), kRows[5], "Cambodia", ALWAYS},
    {74, X(1), kRows[5], "Malaysia", ALWAYS},
    {14, X(2), kRows[5], "China", ALWAYS},
    {49, X(3), kRows[5], "Cuba", ALWAYS},
    {75, X(4), kRows[5], "Zimbabwe", FROM(5, 80)},
    {69, X(5), kRows[5], "Kenya", ALWAYS},
    {88, X(6), kRows[5], "Somalia", FROM(7, 60)},
    {78, X(7), kRows[5], "Eritrea", FROM(1, 63)},
    {40, X(8), kRows[5], "Libya", ALWAYS},
    {22, X(9), kRows[5], "Mujadeen", ALWAYS},
    {1, X(10), kRows[5], "Egypt", ALWAYS},
    {64, X(11), kRows[5], "Saudi Arabia", ALWAYS},

    {71, X(0), kRows[6], "Indonesia", ALWAYS},
    {5, X(1), kRows[6], "Japan", FROM(7, 54)},
    {52, X(2), kRows[6], "South Africa", ALWAYS},
    {90, X(3), kRows[6], "Uganda", FROM(10, 62)},
    {61, X(4), kRows[6], "Nigeria", FROM(10, 60)},
    {45, X(5), kRows[6], "Argentina", ALWAYS},
    {48, X(6), kRows[6], "Brazil", ALWAYS},
    {82, X(7), kRows[6], "Ecuador", ALWAYS},
    {83, X(8), kRows[6], "El Salvador", ALWAYS},
    {84, X(9), kRows[6], "Nicaragua", ALWAYS},
    {76, X(10), kRows[6], "South Yemen", {11, 67}, {4, 90}},
    {77, X(11), kRows[6], "Yemen", ALWAYS},

    // The last row leaves four columns free in its middle.
    {42, X(0), kRows[7], "Green", ALWAYS},
    {62, X(1), kRows[7], "Chad", FROM(8, 60)},
    {89, X(2), kRows[7], "Tanzania", FROM(4, 64)},
    {85, X(3), kRows[7], "Peru", ALWAYS},
    {59, 410, kRows[7], "Chile", ALWAYS},
    {91, 454, kRows[7], "Uruguay", ALWAYS},
    {92, 500, kRows[7], "Paraguay", ALWAYS},
    {43, 545, kRows[7], "Red", ALWAYS},
};

#undef ALWAYS
#undef FROM

int NationFlagId(int nation) {
  if (nation == 44) return 2;
  if (nation >= 1 && nation <= 43) return nation + 2;
  if (nation >= 45 && nation <= 92) return nation + 1;
  return -1;
}

bool NationFlagShown(const NationFlag& flag) {
  if (flag.from[0] == 0) return true;
  return InDateWindow(flag.from[0], flag.from[1], flag.to[0], flag.to[1]);
}

void AddNationFlagButtons(Menu* menu, bool allyNames) {
  for (const NationFlag& f : kNationFlags) {
    if (!NationFlagShown(f)) continue;
    const int id = NationFlagId(f.nation);
    const int frame = NationPicture(f.nation, 1);
    if (frame >= 0) AddShapeButton(menu, id, f.x, f.y, gScreenShape, frame, 0);
    if (allyNames) {
      SetHelpText(id, "%s", f.allyName);
    } else {
      SetHelpText(id, "%s", NationName(f.nation).c_str());
    }
  }
}

uint8_t RunNationFlagScreen(int side, Menu* menu, int16_t exitId, int16_t continueId,
                            const std::function<void(int dx, int dy)>& draw,
                            const std::function<bool(int16_t id, int* dx, int* dy)>& other) {
  side &= 1;
  ClearActiveMenus();
  gHoverPictures = 0;
  gHoverUnitPage = 0;
  const uint8_t atEntry = gScenario.nation[side];
  ResetMouseButtons();
  int dx = 0, dy = 0;
  SetStandardPanes(&dx, &dy);

  draw(dx, dy);
  for (bool done = false; !done;) {
    SalServeMessages();
    const int16_t id = PollButtons(1);
    ShowHoverInfo(0, 0);
    PresentScreen();
    if (id == -1) {
      SalSleep(5);
      continue;
    }
    ResetMouseButtons();
    const int nation = SetupFlagNation(id);
    if (nation >= 0) {
      gScenario.nation[side] = static_cast<uint8_t>(nation);
      draw(dx, dy);
    } else if (id == exitId) {
      gScenario.nation[side] = atEntry;
      done = true;
    } else if (id == continueId) {
      done = true;
    } else if (other && other(id, &dx, &dy)) {
      draw(dx, dy);
    }
  }

  CloseMenu(menu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCurrentPane = 5;
  return gScenario.nation[side];
}
