/*
 * Lays out the shared grid of 92 national flags at fixed places on a 640 x 480 screen and maps
 * each nation to its button id. It adds the flags a date offers as shape buttons with help text.
 * Both nation screens fill their menu through AddNationFlagButtons or AddCompactFlagGrid and then
 * hand it to RunNationFlagScreen. That loop polls the buttons, writes the chosen nation into
 * gScenario.nation for one side and closes the menu. The loop relies on SetupFlagNation turning a
 * pressed flag id back into its nation, so it must agree with NationFlagId.
 */
#include "flow/nation_flags.h"

#include <string>

#include "flow/battle_setup.h"
#include "flow/nation_check.h"
#include "formats/oob.h"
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
// Top edges of the eight rows, 29 or 30 pixels apart.
constexpr int16_t kRows[8] = {36, 65, 94, 123, 152, 182, 211, 240};
// Left edge of a column, 45 pixels apart from 50: column 0 is at 50 and column 11 at 545.
constexpr int16_t X(int column) { return static_cast<int16_t>(50 + 45 * column); }
}  // namespace

// The first seven rows hold twelve flags each and the last holds eight, 84 + 8 = 92 as
// kNationFlagCount requires; the table order is also the order of the compact grid. In the last
// row, Chile, Paraguay and Red stand at the places of columns 8, 10 and 11 (410, 500, 545), and
// Uruguay stands one pixel left of column 9.
const NationFlag kNationFlags[kNationFlagCount] = {
    {12, X(0), kRows[0]},  // USA
    {13, X(1), kRows[0]},  // USMC
    {7, X(2), kRows[0]},  // Great Britain
    {6, X(3), kRows[0]},  // France
    {44, X(4), kRows[0]},  // West Germany
    {11, X(5), kRows[0]},  // Russia
    {30, X(6), kRows[0]},  // Canada
    {41, X(7), kRows[0]},  // Yugoslavia
    {34, X(8), kRows[0]},  // Italy
    {35, X(9), kRows[0]},  // Denmark
    {29, X(10), kRows[0]},  // Norway
    {31, X(11), kRows[0]},  // Greece

    {28, X(0), kRows[1]},  // Netherlands
    {27, X(1), kRows[1]},  // Belgium
    {33, X(2), kRows[1]},  // Spain
    {53, X(3), kRows[1]},  // Switzerland
    {36, X(4), kRows[1]},  // East Germany
    {57, X(5), kRows[1]},  // Bosnia-Herzegovina
    {46, X(6), kRows[1]},  // Austria
    {39, X(7), kRows[1]},  // Romania
    {2, X(8), kRows[1]},  // Poland
    {37, X(9), kRows[1]},  // Czechoslovakia
    {38, X(10), kRows[1]},  // Hungary
    {32, X(11), kRows[1]},  // Turkey

    {65, X(0), kRows[2]},  // Finland
    {66, X(1), kRows[2]},  // Sweden
    {87, X(2), kRows[2]},  // Bulgaria
    {73, X(3), kRows[2]},  // Portugal
    {51, X(4), kRows[2]},  // Slovakia
    {79, X(5), kRows[2]},  // Ukraine
    {60, X(6), kRows[2]},  // Croatia
    {55, X(7), kRows[2]},  // Albania
    {9, X(8), kRows[2]},  // Jordan
    {10, X(9), kRows[2]},  // Iran
    {16, X(10), kRows[2]},  // Gulf States
    {47, X(11), kRows[2]},  // Cyprus

    {21, X(0), kRows[3]},  // Taiwan
    {23, X(1), kRows[3]},  // North Vietnam
    {72, X(2), kRows[3]},  // Viet Cong
    {24, X(3), kRows[3]},  // South Vietnam
    {25, X(4), kRows[3]},  // Pakistan
    {18, X(5), kRows[3]},  // India
    {26, X(6), kRows[3]},  // Afghanistan
    {70, X(7), kRows[3]},  // Chechnya
    {17, X(8), kRows[3]},  // Iraq
    {3, X(9), kRows[3]},  // Syria
    {67, X(10), kRows[3]},  // Sudan
    {50, X(11), kRows[3]},  // Algeria

    {19, X(0), kRows[4]},  // North Korea
    {20, X(1), kRows[4]},  // South Korea
    {15, X(2), kRows[4]},  // Australia
    {54, X(3), kRows[4]},  // Thailand
    {81, X(4), kRows[4]},  // Mozambique
    {56, X(5), kRows[4]},  // Angola
    {86, X(6), kRows[4]},  // Rhodesia
    {63, X(7), kRows[4]},  // Ethiopia
    {68, X(8), kRows[4]},  // Lebanon
    {4, X(9), kRows[4]},  // Israel
    {8, X(10), kRows[4]},  // PLO
    {80, X(11), kRows[4]},  // United Nations 4

    {58, X(0), kRows[5]},  // Cambodia
    {74, X(1), kRows[5]},  // Malaysia
    {14, X(2), kRows[5]},  // China
    {49, X(3), kRows[5]},  // Cuba
    {75, X(4), kRows[5]},  // Zimbabwe
    {69, X(5), kRows[5]},  // Kenya
    {88, X(6), kRows[5]},  // Somalia
    {78, X(7), kRows[5]},  // Eritrea
    {40, X(8), kRows[5]},  // Libya
    {22, X(9), kRows[5]},  // Mujadeen
    {1, X(10), kRows[5]},  // Egypt
    {64, X(11), kRows[5]},  // Saudi Arabia

    {71, X(0), kRows[6]},  // Indonesia
    {5, X(1), kRows[6]},  // Japan
    {52, X(2), kRows[6]},  // South Africa
    {90, X(3), kRows[6]},  // Uganda
    {61, X(4), kRows[6]},  // Nigeria
    {45, X(5), kRows[6]},  // Argentina
    {48, X(6), kRows[6]},  // Brazil
    {82, X(7), kRows[6]},  // Ecuador
    {83, X(8), kRows[6]},  // El Salvador
    {84, X(9), kRows[6]},  // Nicaragua
    {76, X(10), kRows[6]},  // South Yemen
    {77, X(11), kRows[6]},  // Yemen

    // The last row leaves four columns free in its middle.
    {42, X(0), kRows[7]},  // Green
    {62, X(1), kRows[7]},  // Chad
    {89, X(2), kRows[7]},  // Tanzania
    {85, X(3), kRows[7]},  // Peru
    {59, 410, kRows[7]},  // Chile
    {91, 454, kRows[7]},  // Uruguay
    {92, 500, kRows[7]},  // Paraguay
    {43, 545, kRows[7]},  // Red
};


// The ids cover 2..93 with no gaps or repeats: nation 44 takes 2, nations 1..43 take 3..45 and
// nations 45..92 take 46..93. So nation 43 gives 45 and nation 45 gives 46.
int NationFlagId(int nation) {
  if (nation == 44) return 2;
  if (nation >= 1 && nation <= 43) return nation + 2;
  if (nation >= 45 && nation <= 92) return nation + 1;
  return -1;
}

// The set-up grid's test decides by button id; a nation outside 1..92 passes it -1.
bool NationFlagShown(const NationFlag& flag) { return SetupFlagShown(NationFlagId(flag.nation)); }

// The name comes from NationName; when HasOobFile finds no order-of-battle file, the help also
// names the file OobFileName gives, so the player sees which file is absent.
void SetNationFlagHelp(int16_t id, int nation) {
  const std::string name = NationName(static_cast<int16_t>(nation));
  if (HasOobFile(nation))
    SetHelpText(id, "%s", name.c_str());
  else
    SetHelpText(id, "%s - no order of battle file (%s)", name.c_str(), OobFileName(nation).c_str());
}

// With a negative frame (no picture for the nation) or no loaded screen shape, no button is added,
// yet the help text is still set for the id.
void AddNationFlagButton(Menu* menu, int16_t id, int nation, int x, int y) {
  const int frame = NationPicture(nation, 1);
  if (frame >= 0 && gScreenShape) AddShapeButton(menu, id, x, y, gScreenShape, frame, 0);
  SetNationFlagHelp(id, nation);
}

// Flags not offered are skipped, so their places stay empty and their ids are absent from the
// menu.
void AddNationFlagButtons(Menu* menu) {
  for (const NationFlag& f : kNationFlags) {
    if (!NationFlagShown(f)) continue;
    AddNationFlagButton(menu, static_cast<int16_t>(NationFlagId(f.nation)), f.nation, f.x, f.y);
  }
}

// A flag's cell comes from its index in the table, not from how many flags were shown before it,
// so a hidden flag leaves its cell empty. Index 17 goes to column 1, row 1, at x 41 and y top +
// 29; index 91, the last, falls in row 5.
void AddCompactFlagGrid(Menu* menu, int top) {
  constexpr int kColumns = 16, kPitchX = 40, kPitchY = 29;
  for (int i = 0; i < kNationFlagCount; ++i) {
    const NationFlag& f = kNationFlags[i];
    if (!NationFlagShown(f)) continue;
    AddNationFlagButton(menu, static_cast<int16_t>(NationFlagId(f.nation)), f.nation, 1 + kPitchX * (i % kColumns),
                        top + kPitchY * (i / kColumns));
  }
}

uint8_t RunNationFlagScreen(int side, Menu* menu, int16_t exitId, int16_t continueId,
                            const std::function<void(int dx, int dy)>& draw,
                            const std::function<bool(int16_t id, int* dx, int* dy)>& other) {
  // Only the low bit counts, so 2 acts as side 0 and 3 as side 1, and only gScenario.nation[0] or
  // [1] is touched.
  side &= 1;
  ClearActiveMenus();
  gHoverPictures = 0;
  gHoverUnitPage = 0;
  // Kept so that EXIT can undo every flag click made while the screen was open.
  const uint8_t atEntry = gScenario.nation[side];
  ResetMouseButtons();
  int dx = 0, dy = 0;
  // The pane offsets set here are the ones passed to draw and to other, which may change them.
  SetStandardPanes(&dx, &dy);

  draw(dx, dy);
  for (bool done = false; !done;) {
    // Platform messages are served on every pass, including passes with no press.
    SalServeMessages();
    const int16_t id = PollButtons(1);
    ShowHoverInfo(0, 0);
    PresentScreen();
    // -1 means no button was pressed: the loop sleeps briefly and polls again without presenting a
    // redraw.
    if (id == -1) {
      SalSleep(5);
      continue;
    }
    ResetMouseButtons();
    // A flag id maps back to its nation; any other id gives a negative value and falls through to
    // the EXIT, CONTINUE and other tests in that order.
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

  // Reached on both EXIT and CONTINUE, so the caller's menu is closed whichever way the screen
  // ends, and the current pane goes back to 5.
  CloseMenu(menu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCurrentPane = 5;
  // On EXIT this is the restored entry nation; on CONTINUE it is the last flag clicked, or the
  // entry nation if none was.
  return gScenario.nation[side];
}
