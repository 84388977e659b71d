/*
 * Edits one unit's hardware record in place: its name, weapons and ammunition, armour, speed,
 * crew, ratings and cost, with jumps to the leader editor and a clone step that copies the
 * hardware to matching units. UnitEditorScreen checks the unit number and then runs
 * UnitEditorState's Open, Run and Close in that order. Open caches the side, nation, formation and
 * leaders and marks the unit edited. Run redraws after each handled button and hands the button to
 * Act, whose prompt helpers write straight into gUnit. ShowWeaponPickList reads the loaded
 * order-of-battle buffer to list the weapons ChangeWeapon offers.
 */
#include "screens/unit_editor.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "battle/destruction.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/editor_prompts.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/leader_editor.h"
#include "ui/kept_layout.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Button ids the menu returns. Act maps the weapon range 3..6 to slots 0..3 and the armour range
// 11..17 to kArmourFaces by offset, and sends the rest through its switch; Run treats kExit, like
// Escape, as leaving.
enum : int16_t {
  kName = 2,
  kFirstWeapon = 3,  // 3..6
  kSpeed = 7,
  kSize = 8,
  kRadio = 9,
  kMen = 10,
  kFirstArmour = 11,  // 11..17
  kExperience = 18,
  kMorale = 19,
  kCost = 20,
  kUnitLeader = 21,
  kFormationLeader = 22,
  kFireControl = 23,
  kExit = 24,
  kMiscellaneous = 27,
  kClone = 30,
};

// kTitleBar is the pane AskClone prompts in and kWholeScreen the one everything else draws on. The
// pick list holds up to 120 names in columns of 40, so it spans three columns.
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
constexpr int kShapeFrame = 8;
constexpr int kTopCost = 999;
constexpr int kTopEraBlocks = 20;
constexpr int kPickListLength = 120;
constexpr int kPickListColumn = 40;

// Captions carry their own trailing newlines, so a double newline puts a blank gap below that
// button in the panel.
struct TextButton {
  int16_t id;
  const char* caption;
  // Registered under the same id for the hover help shown by ShowHoverInfo.
  const char* help;
};
// In the order the panel lists them.
constexpr TextButton kTextButtons[] = {
    {kName, " Name\n", "Type in New Unit Name\n"},
    {3, " Weapon 1\n", "Change Weapon #1\n"},
    {4, " Weapon 2\n", "Change Weapon #2\n"},
    {5, " Weapon 3\n", "Change Weapon #3\n"},
    {6, " Weapon 4\n\n", "Change Weapon #4\n"},
    {kSpeed, " Speed\n", "Change the Unit's Speed\n"},
    {kSize, " Size\n", "Change the Unit's Size (1-6)\n"},
    {kRadio, " Radio\n", "Set to 1 if Unit has a Radio\n"},
    {kFireControl, " Fire Control\n", "Set the Fire Control Rating for the Main Gun"},
    {kMen, " Men\n\n", "Change the Number of Men in the Unit\n"},
    {11, " Armour - Front Hull\n", "Change the Front Hull Armour\n"},
    {12, " Armour - Side Hull\n", "Change the Side Hull Armour\n"},
    {13, " Armour - Rear Hull\n", "Change the Rear Hull Armour\n"},
    {14, " Armour - Front Turret\n", "Change the Front Turret Armour\n"},
    {15, " Armour - Side Turret\n", "Change the Side Turret Armour\n"},
    {16, " Armour - Rear Turret\n", "Change the Rear Turret Armour\n"},
    {17, " Armour - Top\n\n", "Change the Top Armour\n"},
    {kExperience, " Experience\n", "Change the Unit Experience\n"},
    {kMorale, " Morale\n", "Change the Unit Morale\n"},
    {kCost, " Cost\n\n", "Change the Unit Value\n"},
    {kMiscellaneous, "Miscellaneous", "Edit Misc Data items"},
};

// Shape buttons sit in one row at y 395, each on frame kShapeFrame of the screen shape; x is the
// button's left edge.
struct ShapeButton {
  int16_t id;
  int16_t x;
  const char* caption;
  const char* help;
};
constexpr ShapeButton kShapeButtons[] = {
    {kClone, 58, "Clone", "Update all examples of this unit to these values"},
    {kUnitLeader, 190, "Unit Leader", "Edit Unit Leader Data\n"},
    {kFormationLeader, 322, "Formation Leader", "Edit Formation Leader Data\n"},
    {kExit, 454, "Exit", "Exit and Return to the Map\n"},
};

// The hit locations one armour button covers, and its three prompts. The
// HEAT prompt offers the last location's value.
struct ArmourFace {
  // Inclusive range of armour and ERA locations the button writes.
  int first, last;
  const char* steel;
  const char* heat;
  const char* era;
};
// Indexed by button id minus kFirstArmour. Side hull covers locations 1 and 2 and side turret 5
// and 6, so each pair always receives the same answers.
constexpr ArmourFace kArmourFaces[7] = {
    {0, 0, "Armour - Front Hull : ", "Armour - Front Hull (HEAT) :\t", "ERA blocks - Hull Front:"},
    {1, 2, "Armour - Side Hull : ", "Armour - Side Hull (HEAT) : ", "ERA blocks - Hull Side:"},
    {3, 3, "Armour - Rear Hull : ", "Armour - Rear Hull (HEAT) : ", "ERA blocks - Hull Rear:"},
    {4, 4, "Armour - Front Turret : ", "Armour - Front Turret (HEAT) :\t", "ERA blocks - Turret Front:"},
    {5, 6, "Armour - Side Turret : ", "Armour - Side Turret (HEAT) : ", "ERA blocks - Turret Side:"},
    {7, 7, "Armour - Rear Turret : ", "Armour - Rear Turret (HEAT) : ", "ERA blocks - Turret Rear:"},
    {8, 8, "Armour - Top : ", "Armour - Top (HEAT) : ", "ERA blocks - Top:"},
};

// Armour columns: the panel prints column kSteel, while the steel prompt offers column
// kOfferedSteel of the face's first location.
constexpr int kSteel = 1;  // the steel value the panel shows
constexpr int kOfferedSteel = 2;

// Reopened and refilled by every Draw; Close closes it.
Menu gUnitEditorMenu;

// Guards gForm indexing in Open.
bool IsFormationIndex(int f) { return f >= 0 && f < kMaxFormations; }

// The class's name; its number where the names are not loaded.
std::string ClassText(int unitClass) {
  std::string name = UnitClassName(unitClass);
  if (name.empty()) name = std::to_string(unitClass);
  return name;
}

bool ClassIsOffMapArtillery(int unitClass) { return unitClass == 10 || unitClass == 155 || unitClass == 156; }
bool ClassLaysMinelets(int unitClass) { return unitClass == 210 || unitClass == 211; }

// A weapon of the class may go on a unit of the class in the list.
bool Listed(int unitClass, int weaponClass, int warhead) {
  if (weaponClass == 10 && !ClassIsOffMapArtillery(unitClass)) return false;
  if (ClassIsOffMapArtillery(unitClass) && weaponClass < 6) return false;
  if (weaponClass == 15 && !ClassLaysMinelets(unitClass)) return false;
  return warhead != 0;
}

class UnitEditorState {
 public:
  explicit UnitEditorState(int unit) : unit_(unit) {}

  // Sets the unit's edited flag on opening, even when nothing is changed. The nation is -1 for any
  // side other than 0 or 1, and the formation leader is the leader of the formation's HQ unit, or
  // -1 when the formation or its HQ unit is not a valid index.
  void Open() {
    SetStandardPanes(&ox_, &oy_);
    DisableColourCycling();
    Unit().edited = 1;
    ClearActiveMenus();
    gTextFixedWidth = 1;
    const UnitRecord& u = Unit();
    side_ = gLoc[unit_].side;
    nation_ = side_ == 0 || side_ == 1 ? gScenario.nation[side_] : -1;
    formation_ = u.formation;
    unitClass_ = u.unitClass;
    std::snprintf(letters_, sizeof letters_, "%s", FormationLetter(static_cast<int16_t>(formation_)));
    member_ = u.member;
    unitLeader_ = u.leader;
    formationLeader_ = -1;
    if (IsFormationIndex(formation_)) {
      const int hq = gForm[formation_].hqUnit;
      if (IsUnitIndex(hq)) formationLeader_ = gUnit[hq].leader;
    }
    ResetMouseButtons();
    ClearHelpTexts();
    gHoverInfoOn = 0;
  }

  // Ids of 0 or below are ignored and cause no redraw. Help texts are registered again on every
  // pass.
  void Run() {
    while (!leave_) {
      SalServeMessages();
      if (redraw_) Draw();
      RegisterHelpTexts();
      SetMessageInk(10);
      const int16_t id = PollButtons(1);
      ShowHoverInfo(15, 1);
      if (id == kExit || id == kEscapeId) {
        leave_ = true;
      } else if (id > 0) {
        Act(id);
        redraw_ = true;
      }
      PresentScreen();
    }
  }

  // Restores the hover info and proportional text that Open switched off.
  void Close() {
    ResetMouseButtons();
    gHoverInfoOn = 1;
    gTextFixedWidth = 0;
    CloseMenu(&gUnitEditorMenu);
    ClearActiveMenus();
  }

 private:
  UnitRecord& Unit() const { return gUnit[unit_]; }

  // A value label at x 75 with its value at x 170 on the same line.
  static void Row(const char* label, const char* format, int value) {
    const int y = gTextY;
    PrintAt(75, y, "%s", label);
    PrintAt(170, y, format, value);
  }

  // The header prints the formation letters and member number, then up to 15 characters of the
  // name. Empty or invalid weapon slots print a dash instead of HE/AP counts.
  void DrawLeftPanel() {
    const UnitRecord& u = Unit();
    gTextLeft = 75;
    SetFont(gTqFont4);
    SetMessageInk(14);
    PrintAt(73, 145, "%s%d> ", letters_, member_);
    PrintAtCursor("%.15s \n", u.name);

    SetFont(gFont1);
    SetMessageInk(10);
    PrintAt(75, gTextY, "Weapon\n\n");
    for (int s = 0; s < 4; ++s) {
      const int slot = u.weaponSlot[s];
      const int y = gTextY;
      if (!IsWeaponIndex(slot)) {
        PrintAt(75, y, "  -  \n");
        continue;
      }
      PrintAt(75, y, "%.15s ", gWeaponSlots[slot].name);
      PrintAt(200, y, "he %d", u.ammo[s][AMMO_HE]);
      PrintAt(260, y, "ap %d\n", u.ammo[s][AMMO_AP]);
    }
    PrintAt(75, gTextY, "\n");

    SetMessageInk(118);
    {
      const int y = gTextY;
      PrintAt(75, y, "Smoke Ammo");
      PrintAt(200, y, "SD ");
      PrintAt(210, y, "%3d ", u.smokeDischargers);
      // The smoke ammo count goes at x 170, left of the discharger count printed at 210.
      PrintAt(170, y, "%3d\n", u.smokeAmmo);
    }
    Row("Sabot Ammo", "%3d\n", u.ammo[0][AMMO_SABOT]);
    Row("HEAT Ammo", "%3d\n\n", u.ammo[0][AMMO_HEAT]);

    SetMessageInk(242);
    // Only locations 0, 1 and 3 (hull) and 4, 5, 7 and 8 (turret and top) are shown as
    // steel[HEAT]. Locations 2 and 6 are the second halves of the side faces that AskArmour keeps
    // equal to 1 and 5.
    PrintAt(75, gTextY, "Armour Hull   ");
    PrintAtCursor("%2d[%d] %2d[%d] %2d[%d]\n", u.armour[0][kSteel], u.armour[0][AMMO_HEAT], u.armour[1][kSteel],
                  u.armour[1][AMMO_HEAT], u.armour[3][kSteel], u.armour[3][AMMO_HEAT]);
    PrintAt(75, gTextY, "Armour Turret ");
    PrintAtCursor("%2d[%d] %2d[%d] %2d[%d] %d[%d]\n", u.armour[4][kSteel], u.armour[4][AMMO_HEAT],
                  u.armour[5][kSteel], u.armour[5][AMMO_HEAT], u.armour[7][kSteel], u.armour[7][AMMO_HEAT],
                  u.armour[8][kSteel], u.armour[8][AMMO_HEAT]);
    Row("Speed", "%3d\n", u.speed);
    Row("Men ", "%3d\n", u.men);
    Row("Radio ", "%3d\n\n", u.radio);

    SetMessageInk(15);
    Row("Fire Control ", "%3d\n\n", u.fireControl);

    SetMessageInk(67);
    Row("Exp ", "%3d\n", u.experience);
    Row("Morale ", "%3d\n", u.morale);
    Row("Size ", "%3d\n", u.size);
    Row("Cost ", "%3d\n", u.cost);
    const int y = gTextY;
    PrintAt(75, y, "Class ");
    PrintAt(170, y, "%s\n\n", ClassText(u.unitClass).c_str());
  }

  // Rebuilds the whole screen on every redraw: icons, shapes, the left panel, the menu at (380,
  // 40), the portrait and the shape buttons, then presents the pane and clears redraw_.
  void Draw() {
    // The unit's look on the map follows its edited crew and class.
    AssignUnitIcon(side_, unit_);
    SetFootUnitIcon(static_cast<int16_t>(unit_));

    SetStandardPanes(&ox_, &oy_);
    ActivateMenu(&gUnitEditorMenu);
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    LoadScreenShape("BATTLE.SHP");
    ShowGraphicsFile("BIGLCD2.SHP");
    gTextFixedWidth = 1;
    gTextBackground = -1;
    gCurrentPane = kWholeScreen;

    DrawLeftPanel();

    gTextLeft = 380;
    gMinButtonWidth = 200;
    SetMessageInk(10);
    SetFont(gTqFont1);
    ReopenMenu(&gUnitEditorMenu, 380, 40, -1, "       EDIT UNIT DATA\n");
    SetFont(gFont1);
    for (const TextButton& b : kTextButtons) AddTextButton(b.id, &gUnitEditorMenu, "%s", b.caption);

    ShowPortraitAt(Unit().picture, 115 + ox_, 55 + oy_);

    SetFont(gTqFont1);
    for (const ShapeButton& b : kShapeButtons)
      AddShapeButtonText(&gUnitEditorMenu, b.id, b.x, 395, gScreenShape, kShapeFrame, "%s", b.caption);
    SetFont(gFont1);
    PumpAndPresentPane(kWholeScreen);
    redraw_ = false;
  }

  // Static, so it can run every loop pass before PollButtons whether or not a redraw happened.
  static void RegisterHelpTexts() {
    for (const TextButton& b : kTextButtons) SetHelpText(b.id, "%s", b.help);
    for (const ShapeButton& b : kShapeButtons) SetHelpText(b.id, "%s", b.help);
  }

  // The byte reader: the current value offered; Escape keeps it.
  static void AskByte(const char* prompt, uint8_t* field) {
    long n = 0;
    if (AskEditorValue(prompt, *field, &n)) *field = ClampToByte(n);
  }

  // The three prompts are independent; Escape on one leaves that part alone. Each answer is
  // written to every location from first to last. For example, steel 80 on the side hull sets
  // columns 0..2 of locations 1 and 2 to 80. ERA answers are clamped to a byte and then to 0..20,
  // so 25 becomes 20.
  void AskArmour(const ArmourFace& face) {
    UnitRecord& u = Unit();
    long n = 0;
    if (AskEditorValue(face.steel, u.armour[face.first][kOfferedSteel], &n)) {
      const uint8_t steel = ClampToByte(n);
      for (int l = face.first; l <= face.last; ++l)
        for (int k = 0; k < 3; ++k) u.armour[l][k] = steel;
    }
    if (AskEditorValue(face.heat, u.armour[face.last][AMMO_HEAT], &n)) {
      const uint8_t heat = ClampToByte(n);
      for (int l = face.first; l <= face.last; ++l) u.armour[l][AMMO_HEAT] = heat;
    }
    if (AskEditorValue(face.era, u.era[face.first], &n)) {
      const uint8_t blocks = static_cast<uint8_t>(ClampEraBlocks(ClampToByte(n)));
      for (int l = face.first; l <= face.last; ++l) u.era[l] = blocks;
    }
  }

  // The answer is clamped to 0..kTopCost: 1500 is stored as 999 and -5 as 0.
  void AskCost() {
    UnitRecord& u = Unit();
    long n = 0;
    if (!AskEditorValue("Unit Cost : ", u.cost, &n)) return;
    u.cost = static_cast<uint16_t>(n < 0 ? 0 : n > kTopCost ? kTopCost : n);
  }

  // Asks its items in a fixed order. Damage is offered clamped to a byte. Any non-zero radio
  // answer is stored as 1, so 5 becomes 1.
  void AskMiscellaneous() {
    UnitRecord& u = Unit();
    AskByte("EW Rating: ", &u.ew);
    AskByte("Cost to Carry: ", &u.loadCost);
    AskByte("Carry Capacity: ", &u.liftCapacity);
    uint8_t damage = ClampToByte(u.damage);
    long n = 0;
    if (AskEditorValue("Damage Unit this amount: ", damage, &n)) {
      damage = ClampToByte(n);
      u.damage = damage;
    }
    AskByte("0=Passengers are riders, else APC: ", &u.insideCarrier);
    AskByte("Survivability: ", &u.survivability);
    uint8_t radio = u.radio;
    AskByte("Radio (0 or 1): ", &radio);
    u.radio = radio != 0 ? 1 : 0;
  }

  // Loads the order of battle of the cached nation first, so the pick list and AcquireWeapon see
  // that nation's weapons. Answers -1, -2 and -3 switch the list to pages starting at 1, 100 and
  // 200. Zero or any other negative number empties the slot. Too large a number asks again. A
  // valid pick asks for HE and AP ammo, and slot 0 also asks for smoke, discharger, sabot and HEAT
  // ammo.
  void ChangeWeapon(int s) {
    UnitRecord& u = Unit();
    int page = 1;
    if (IsNation(nation_)) LoadOobFile(nation_);
    char prompt[40];
    for (;;) {
      ShowWeaponPickList(unitClass_, page);
      std::snprintf(prompt, sizeof prompt, "Weapon %d ID : ", s + 1);
      long n = 0;
      // Escape, an empty answer or one that is no number keeps the weapon
      // the slot holds; only a number empties it.
      if (!AskEditorTypedNumber(prompt, &n)) return;
      if (n == -1 || n == -2 || n == -3) {
        page = static_cast<int>(-n);
        continue;
      }
      if (n <= 0) {
        u.weaponActive[s] = 0;
        u.weaponSlot[s] = -1;
        return;
      }
      // The order of battle holds weapons 1..249: a larger number would
      // name a weapon that is not there, and would not fit the slot's entry.
      if (n >= kOobWeaponEntryCount) continue;
      u.weaponSlot[s] = AcquireWeapon(nation_, static_cast<int>(n));
      // A unit without a valid nation records nation 0.
      u.weaponNation[s] = static_cast<uint8_t>(IsNation(nation_) ? nation_ : 0);
      u.weaponEntry[s] = static_cast<uint8_t>(n);
      u.weaponActive[s] = 1;
      std::snprintf(prompt, sizeof prompt, "Weapon %d HE Ammo : ", s + 1);
      AskByte(prompt, &u.ammo[s][AMMO_HE]);
      std::snprintf(prompt, sizeof prompt, "Weapon %d AP Ammo : ", s + 1);
      AskByte(prompt, &u.ammo[s][AMMO_AP]);
      if (s == 0) {
        AskByte("Smoke Ammo : ", &u.smokeAmmo);
        AskByte("Smoke Discharger Shots:", &u.smokeDischargers);
        AskByte("Sabot Ammo : ", &u.ammo[0][AMMO_SABOT]);
        AskByte("HEAT Ammo : ", &u.ammo[0][AMMO_HEAT]);
      }
      u.edited = 1;
      return;
    }
  }

  // Only a key that lowers to 'y' applies the clone; any other key cancels it.
  void AskClone() {
    WipePaneRecorded(kTitleBar, 12);
    gCurrentPane = kTitleBar;
    gTextBackground = -1;
    PrintAt(16, 1, "Update all unit hardware to these values Y/N? ");
    PresentScreen();
    if (WaitForKeyLowered() == 'y') ApplyToSameTypeUnits(static_cast<int16_t>(unit_));
  }

  // The name is zero-filled before copying, so a shorter new name leaves no old characters behind;
  // at most 15 characters are kept, though the edit buffer is larger.
  void AskName() {
    UnitRecord& u = Unit();
    char name[120];
    std::snprintf(name, sizeof name, "%.15s", u.name);
    if (!AskEditorText("New Name : ", 3, name, sizeof name)) return;
    std::memset(u.name, 0, sizeof u.name);
    std::memcpy(u.name, name, std::strlen(name) < 15 ? std::strlen(name) : 15);
  }

  // Weapon and armour ranges are tested before the switch because their ids are handled by offset,
  // not by single cases.
  void Act(int16_t id) {
    UnitRecord& u = Unit();
    if (id >= kFirstWeapon && id < kFirstWeapon + 4) {
      ChangeWeapon(id - kFirstWeapon);
      return;
    }
    if (id >= kFirstArmour && id < kFirstArmour + 7) {
      AskArmour(kArmourFaces[id - kFirstArmour]);
      return;
    }
    switch (id) {
      case kName:
        AskName();
        break;
      case kSpeed:
        AskByte("New Speed : ", &u.speed);
        AskByte("New Water Speed: ", &u.swim);
        break;
      case kSize:
        AskByte("New Size : ", &u.size);
        break;
      case kRadio:
        AskByte("Radio 0=NO 1=YES : ", &u.radio);
        break;
      case kFireControl:
        AskByte("Fire Control Rating : ", &u.fireControl);
        AskByte("Range Finder Rating: ", &u.rangeFinder);
        AskByte("Stabiliser Rating: ", &u.stabiliser);
        AskByte("Rate of Fire: ", &u.rateOfFire);
        AskByte("Vision : ", &u.vision);
        break;
      case kMen:
        AskByte("Number of Men : ", &u.men);
        break;
      case kExperience:
        AskByte("Unit Experience :", &u.experience);
        break;
      case kMorale:
        AskByte("Unit Morale : ", &u.morale);
        break;
      case kCost:
        AskCost();
        break;
      case kMiscellaneous:
        AskMiscellaneous();
        break;
      case kUnitLeader:
        // Skipped when Open found no valid leader index.
        if (IsUnitIndex(unitLeader_)) LeaderEditorScreen(static_cast<uint16_t>(unitLeader_));
        break;
      case kFormationLeader:
        if (IsUnitIndex(formationLeader_)) LeaderEditorScreen(static_cast<uint16_t>(formationLeader_));
        break;
      case kClone:
        AskClone();
        break;
      default:
        break;
    }
  }

  // Cached by Open; unitClass_ and nation_ do not follow later edits, so the pick list keeps using
  // the class and nation the unit had when the screen opened.
  int unit_;
  int side_ = 0;
  int nation_ = -1;
  int formation_ = -1;
  int unitClass_ = 0;
  char letters_[8] = {};
  int member_ = 0;
  int unitLeader_ = -1;
  int formationLeader_ = -1;
  int ox_ = 0, oy_ = 0;
  bool redraw_ = true;
  bool leave_ = false;
};

}  // namespace

// Invalid unit numbers return before anything is drawn. kept stays alive until Close has run.
void UnitEditorScreen(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  const KeptButtonLayout kept;
  UnitEditorState screen(unit);
  screen.Open();
  screen.Run();
  screen.Close();
}

// Page 2 starts at weapon 100, page 3 at 200, and any other page at 1. Entries that fail Listed
// take no place. The 45th shown entry, index 44, lands in column 1 at x 240, y 102. With no buffer
// loaded, only the two instruction lines appear.
void ShowWeaponPickList(int unitClass, int page) {
  gTextFixedWidth = 1;
  ShowGraphicsFile("BIGLCD2.SHP");
  gTextBackground = -1;
  gCurrentPane = kWholeScreen;
  const int start = page == 2 ? 100 : page == 3 ? 200 : 1;
  PrintAt(50, 40, "Showing up to 120 weapons starting at %d", start);
  PrintAt(50, 440, "Enter -1,-2 or -3 to change List Start, 0 for no weapon");
  if (gOobBufferNation >= 0) {
    const std::span<const uint8_t> image(gOobBuffer, kOobFileSize);
    int shown = 0;
    for (int w = start; w < kOobWeaponEntryCount && shown < kPickListLength; ++w) {
      if (!Listed(unitClass, OobByte(image, kOobWeaponClass, w), OobByte(image, kOobWeaponWarhead, w))) continue;
      const int x = 70 + 170 * (shown / kPickListColumn);
      const int y = 70 + 8 * (shown % kPickListColumn);
      PrintAt(x, y, "%3d. %.15s ", w, OobName(image, kOobWeaponName, w).c_str());
      ++shown;
    }
  }
  PresentScreen();
  gTextFixedWidth = 0;
}

// Copies the hardware of unit to every other in-use unit on the same side with the same type slot,
// including its name, and refreshes each target's icons. Experience, morale, damage, leader and
// picture are not copied. Every target weapon slot is marked active, even where the source slot is
// empty.
void ApplyToSameTypeUnits(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  const UnitRecord& s = gUnit[unit];
  // Units with no unit type share none.
  if (s.typeSlot < 0) return;
  const int count = UnitLoopBound();
  for (int i = 0; i < count; ++i) {
    if (i == unit) continue;
    UnitRecord& t = gUnit[i];
    if (!t.inUse || t.side != s.side || t.typeSlot != s.typeSlot) continue;
    t.edited = 1;
    t.swim = s.swim;
    std::memcpy(t.ammo, s.ammo, sizeof t.ammo);
    CopyUnitArmour(static_cast<int16_t>(i), unit);
    t.liftCapacity = s.liftCapacity;
    t.cost = s.cost;
    t.ew = s.ew;
    t.fireControl = s.fireControl;
    t.loadCost = s.loadCost;
    t.men = s.men;
    t.moveClass = s.moveClass;
    t.radio = s.radio;
    t.boatCarried = s.boatCarried;
    t.rangeFinder = s.rangeFinder;
    t.rateOfFire = s.rateOfFire;
    t.insideCarrier = s.insideCarrier;
    t.size = s.size;
    t.smokeAmmo = s.smokeAmmo;
    t.smokeDischargers = s.smokeDischargers;
    t.speed = s.speed;
    t.stabiliser = s.stabiliser;
    t.survivability = s.survivability;
    t.unitClass = s.unitClass;
    t.vision = s.vision;
    for (int k = 0; k < 4; ++k) {
      t.weaponActive[k] = 1;
      t.weaponNation[k] = s.weaponNation[k];
      t.weaponEntry[k] = s.weaponEntry[k];
      t.weaponSlot[k] = s.weaponSlot[k];
    }
    std::memcpy(t.name, s.name, sizeof t.name);
    AssignUnitIcon(s.side, i);
    SetFootUnitIcon(static_cast<int16_t>(i));
  }
}

// Copies both the armour and the ERA arrays. Copying a unit onto itself or using an invalid index
// does nothing.
void CopyUnitArmour(int16_t destination, int16_t source) {
  if (destination == source || !IsUnitIndex(destination) || !IsUnitIndex(source)) return;
  std::memcpy(gUnit[destination].armour, gUnit[source].armour, sizeof gUnit[destination].armour);
  std::memcpy(gUnit[destination].era, gUnit[source].era, sizeof gUnit[destination].era);
}

// Keeps ERA blocks within 0..kTopEraBlocks, for example -3 becomes 0 and 25 becomes 20.
int ClampEraBlocks(int blocks) { return blocks < 0 ? 0 : blocks > kTopEraBlocks ? kTopEraBlocks : blocks; }
