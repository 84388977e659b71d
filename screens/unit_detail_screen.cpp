/*
 * Shows a unit's details and lets its owner edit parts of them. UnitDetailScreen, the battle
 * variant, and UnitDataScreen each build a UnitDetailState. Its Run loop polls buttons and applies
 * each press in Act, and Draw rebuilds the whole screen whenever an action sets redraw_. Run
 * returns 1 after an altitude change. UnitDataScreen sends fixed-wing classes to AircraftUnitPage
 * instead, a single page that waits for input. ExperienceBadgeFrame and KillMarkLayout supply the
 * frames for the badge and the kill tally.
 */
#include "screens/unit_detail_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/transport.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/line_up.h"
#include "screens/preferences_screen.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_info_screen.h"
#include "screens/unit_status.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/class_tables.h"
#include "world/leader_names.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

// The weapon buttons use kFirstWeaponId plus the slot, so ids 10 to 13; the raise and lower
// buttons change the helicopter's altitude.
enum : int16_t {
  kUnitNameId = 1,
  kLeaderNameId = 2,
  kFirstWeaponId = 10,
  kInformationId = 25,
  kDischargersId = 50,
  kArmourKindId = 51,
  kRaiseId = 100,
  kLowerId = 200,
  kContinueId = 9999,
};

constexpr int kWholeScreen = 5;
constexpr int kTitleBar = 4;
constexpr int kMapPane = 0;
constexpr int kNameLength = 15;
constexpr int kPassengerChainLimit = 20;
constexpr int kMarkCapacity = 700;  // 655 hundreds of the largest count, 9 tens, 9 units
// A unit whose oobEntry equals this value cannot be renamed.
constexpr uint16_t kBailedOutCrew = 249;
// A boat-carrying unit of this class is shown as carrying a barge.
constexpr uint8_t kBargeCarrierClass = 48;

// Classes that always show their electronic-warfare value: anti-aircraft
// guns, missiles and vehicles, aircraft and helicopters.
bool AlwaysShowsEw(uint8_t unitClass) {
  return ClassIn(unitClass, {8, 16, 22, 29, 30, 44, 47, 50, 53, 60, 61, 62, 128, 181, 203, 204, 205, 214,
                             215, 221, 222, 223, 253});
}
// The fixed-wing classes the rebuild screen shows in the small aircraft box.
bool UsesAircraftPage(uint8_t unitClass) { return ClassIn(unitClass, {44, 62, 214, 215, 223, 253}); }

// Ground no helicopter can land on: trees, a stream, water, a stone or a
// wooden building.
constexpr uint32_t kNoLandingGround = HEX_TREES | HEX_STREAM | HEX_WATER | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING;

// These tables are indexed by contact (clamped to 2), flightState (0 to 2) and armourKind_. Each
// armour help names the kind the next press shows, following (armourKind_ + 1) % 3.
const char* const kContactWords[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
const char* const kFlightWords[3] = {"Landed", "Low altitude", "High altitude"};
const char* const kArmourCaptions[3] = {"Steel Armour", "Anti-HEAT Armour", "Reactive Armour"};
const char* const kArmourHelps[3] = {"Showing Steel Armour - press to show HEAT",
                                     "Showing HEAT Armour - press to show Reactive",
                                     "Showing Reactive Armour - press to show Steel"};

// A name field holds 16 characters with no terminator promised.
struct Name16 {
  // Seventeen bytes leave room for a terminator after the 16 bytes copied.
  char text[17];
};
// Reads exactly 16 bytes from the field. Callers print with %.15s, so at most 15 characters show.
Name16 NameOf(const char* field) {
  Name16 n;
  std::memcpy(n.text, field, 16);
  n.text[16] = 0;
  return n;
}

// Caps at 255 for the 8-bit move counters, so 250 plus 10 gives 255.
uint8_t AddMoves(int used, int more) {
  const int sum = used + more;
  return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

// Editor mode 1 and turn 0 both count as not being in battle.
bool InBattle() { return gEditorMode != 1 && gScenario.turn != 0; }

// The order-of-battle file of the unit's side's nation, as both variants
// and the aircraft box read it.
void LoadSideOob(const UnitRecord& u) {
  const int side = u.side;
  if (side == 0 || side == 1) LoadOobFile(gScenario.nation[side]);
}

Menu gDetailMenu;

// One open detail screen. battle_ selects the variant, and OwnUnit decides whether an enemy's
// details are hidden.
class UnitDetailState {
 public:
  UnitDetailState(int16_t unit, bool battleVariant) : unit_(unit), battle_(battleVariant) {}

  // Loads the side's file and computes the badge once; after that the screen redraws only when Act
  // has set redraw_.
  uint8_t Run() {
    UnitRecord& u = gUnit[unit_];
    LoadSideOob(u);
    badge_ = ExperienceBadgeFrame(u.experience);
    while (!done_) {
      SalServeMessages();
      if (redraw_) {
        Draw();
        SetFont(gTqFont4);
      }
      const int16_t id = PollButtons(1, "UnitDetailScreen");
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
    gTextBackground = 0;
    SetMessageInk(13);
    CloseMenu(&gDetailMenu);
    return changed_;
  }

 private:
  // Whether this player may see and change the unit's details.
  bool OwnUnit() const { return gUnit[unit_].side == gCurrentSide || gEditorMode == 1; }

  // Rebuilds the screen from scratch: it clears menus and help texts, reloads the graphics and
  // adds every button again, so Act only has to set redraw_. In the battle variant an enemy unit
  // gets only the buttons and the flight panel.
  void Draw() {
    redraw_ = false;
    UnitRecord& u = gUnit[unit_];
    SetStandardPanes(&ox_, &oy_);
    ClearActiveMenus();
    DisableColourCycling();
    ResetMouseButtons();
    ActivateMenu(&gDetailMenu);
    gTextBackground = -1;
    gCurrentPane = kWholeScreen;
    ClearHelpTexts();
    gHoverInfoOn = 0;
    ShowGraphicsFile("BIGLCD2.Shp");
    LoadScreenShape("battle.shp");
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    gCurrentPane = kWholeScreen;
    ReopenMenu(&gDetailMenu, 110, 330, -1, "");
    gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, TextColourScheme2};

    // DrawDetails moves gTextLeft to its own columns, so the margin is kept and restored around
    // it.
    const int16_t keptLeft = gTextLeft;
    if (!battle_ || OwnUnit()) DrawDetails(u);
    gTextLeft = keptLeft;

    gButtonStyle.on = 0;
    SetFont(gTqFont1);
    ShapeButton(kContinueId, 298, 400, 8, "Continue");
    SetButtonDrawHook(&gDetailMenu, kContinueId, TextColourScheme4);
    SetHelpText(kContinueId, "%s", "Exit this screen.");
    if (battle_) {
      ShapeButton(kInformationId, 464, 400, 8, "Information");
      SetButtonDrawHook(&gDetailMenu, kInformationId, TextColourScheme4);
      SetHelpText(kInformationId, "%s", "Show full Encyclopaedia data for the unit");
    }
    DrawFlightPanel(u);
    PumpAndPresent();
  }

  // DrawWeapons, DrawValues, DrawPassengers and DrawArmour each start where the previous one left
  // the text cursor, so their order sets the layout; DrawLeader places itself.
  void DrawDetails(UnitRecord& u) {
    // Name, class and badge.
    SetFont(gTqFont6);
    SetMessageInk(10);
    gTextLeft = 50;
    const Name16 name = NameOf(u.name);
    AddTextButtonAt(kUnitNameId, 50, 56, &gDetailMenu, "%s%d> %.15s", FormationLetter(static_cast<int16_t>(u.formation)),
                    u.member, name.text);
    SetHelpText(kUnitNameId, "%s", "Change the unit name.");
    SetFont(gFont1);
    SetMessageInk(14);
    PrintAt(50, 72, "Unit Class: %s\n\n", UnitClassName(u.unitClass).c_str());
    SetMessageInk(10);
    Frame(gActionMenuShape, badge_, 284, 58);

    // Status and command.
    PrintAt(50, 82, "%s \n\n", UnitStatusText(unit_, 1));
    // A contact value above 2 is shown as In Contact.
    PrintAtCursor("CHQ Link     %s\n", kContactWords[u.contact > 2 ? 2 : u.contact]);
    PrintAtCursor("Suppression  %3d\n\n\n", u.suppression);

    DrawWeapons(u);
    DrawValues(u);
    DrawPassengers(u);
    DrawArmour(u);
    DrawLeader(u);
  }

  void DrawWeapons(UnitRecord& u) {
    const int y = gTextY;
    // Each heading ends a space before the next: "SABOT" at 240 ended
    // where "HEAT" began and the two read as one word.
    struct Heading {
      int x;
      const char* text;
    };
    Heading headings[] = {{50, "WEAPON"}, {180, "HE"}, {210, "AP"}, {240, "SABOT"}, {270, "HEAT"}, {300, "Range"}};
    const int count = static_cast<int>(sizeof headings / sizeof headings[0]);
    // The loop runs right to left, so a heading pulled left can push the ones before it. For
    // example, with SABOT 35 pixels wide and a space 4, SABOT moves to 270 - 4 - 35 = 231.
    for (int i = count - 2; i >= 0; --i)
      headings[i].x = std::min(headings[i].x, headings[i + 1].x - TextWidth(" ") - TextWidth(headings[i].text));
    for (int i = 0; i < count - 1; ++i) PrintAt(headings[i].x, y, "%s", headings[i].text);
    PrintAt(headings[count - 1].x, y, "%s\n\n", headings[count - 1].text);
    // Weapon name buttons use the unit-list colours until the end of the rows.
    gButtonStyle.drawHook = UnitListTextColours;
    for (int slot = 0; slot < 4; ++slot) {
      const int weapon = u.weaponSlot[slot];
      // A missing or disabled weapon prints a dash and gets no button.
      if (!IsWeaponIndex(weapon) || u.weaponDisabled[slot]) {
        PrintAtCursor("  -\n");
        continue;
      }
      const int row = gTextY;
      const Name16 weaponName = NameOf(gWeaponSlots[weapon].name);
      const int id = kFirstWeaponId + slot;
      AddTextButtonAt(id, 50, row, &gDetailMenu, "%.15s", weaponName.text);
      if (u.weaponActive[slot]) {
        SetHelpText(id, "%.15s active, press to make inactive.", weaponName.text);
      } else {
        SetHelpText(id, "%.15s inactive, press to activate.", weaponName.text);
        // An inactive weapon's button is drawn pressed; Act toggles weaponActive for the slot.
        SetButtonState(&gDetailMenu, id, kButtonPressed);
      }
      PrintAt(180, row, "%d", u.ammo[slot][AMMO_HE]);
      PrintAt(210, row, "%d", u.ammo[slot][AMMO_AP]);
      // Only slot 0 has SABOT and HEAT columns.
      if (slot == 0) {
        PrintAt(245, row, "%d", u.ammo[slot][AMMO_SABOT]);
        PrintAt(275, row, "%d", u.ammo[slot][AMMO_HEAT]);
      }
      const unsigned range = gWeaponSlots[weapon].range;
      if (gRangeCode == 0)
        PrintAt(305, row, "%u yd\n", range * 50);
      else if (gRangeCode == 1)
        PrintAt(305, row, "%u m\n", range * 50);
      else
        PrintAt(305, row, "%u\n", range);
    }
    gButtonStyle.drawHook = TextColourScheme2;
  }

  // A label at the cursor and its value at x 152 on the same line.
  static void Row(const char* label, const char* format, int value) {
    const int y = gTextY;
    PrintAtCursor("%s", label);
    PrintAt(152, y, format, value);
  }

  void DrawValues(UnitRecord& u) {
    PrintAtCursor("\n");
    // The smoke row appears only with a valid first weapon or with dischargers. The dischargers
    // button is drawn pressed while they are held, and Act toggles dischargersHeld.
    if (IsWeaponIndex(u.weaponSlot[0]) || u.smokeDischargers > 0) {
      const int y = gTextY;
      PrintAtCursor("Smoke Ammo");
      PrintAt(152, y, " %3d", u.smokeAmmo);
      if (u.smokeDischargers > 0) {
        AddTextButtonAt(kDischargersId, 175, y, &gDetailMenu, ":sd %d", u.smokeDischargers);
        if (u.dischargersHeld == 0) {
          SetHelpText(kDischargersId, "%s", "Smoke dischargers free - unit may fire in reaction to enemy");
        } else {
          SetHelpText(kDischargersId, "%s", "Smoke dischargers off - unit will not fire in reaction to enemy action");
          SetButtonState(&gDetailMenu, kDischargersId, kButtonPressed);
        }
        // The newline is printed at gTextX to end the line after the button.
        PrintAt(gTextX, y, "\n");
      } else {
        PrintAtCursor(" \n");
      }
    }
    Row("Damage ", " %3d\n\n", u.damage);
    {
      const int y = gTextY;
      PrintAtCursor("Speed ");
      PrintAt(152, y, " %d:%d\n", u.speed, u.swim);
    }
    Row("Men ", " %3d \n", u.men);
    Row("Radio ", " %3d \n", u.radio);
    Row("Fire Control", " %3d \n", u.fireControl);
    Row("Size ", " %3d\n", u.size);
    Row("Cost ", " %3d\n", u.cost);
    Row("Vision", " %3d\n", u.vision);
    Row("Range Finder", " %3d\n", u.rangeFinder);
    Row("Carry cost ", " %3d\n", UnitWeight(unit_));
    Row("Carry capacity ", " %3d\n", LiftCapacity(unit_));
    // The EW row exists only in the battle variant.
    if (battle_) DrawElectronicWarfare(u);
  }

  void DrawElectronicWarfare(const UnitRecord& u) {
    const int ew = u.ew;
    // Motorised units outside the listed classes show EW 1-2 as ARENA shots and 3-4 as VIRSS
    // shots; for example, ew 4 prints 2 VIRSS shots. Any other value prints as plain EW.
    if (AlwaysShowsEw(u.unitClass) || !u.motorised) {
      Row("EW ", " %3d\n", ew);
      return;
    }
    const int y = gTextY;
    switch (ew) {
      case 3:
        PrintAtCursor("VIRSS Shots");
        PrintAt(152, y, "  1\n");
        break;
      case 4:
        PrintAtCursor("VIRSS Shots");
        PrintAt(152, y, "  2 \n");
        break;
      case 1:
        PrintAtCursor("ARENA Shots ");
        PrintAt(152, y, "  1\n");
        break;
      case 2:
        PrintAtCursor("ARENA Shots");
        PrintAt(152, y, "  2\n");
        break;
      default:
        Row("EW ", " %3d\n", ew);
        break;
    }
  }

  void DrawPassengers(const UnitRecord& u) {
    if (IsUnitIndex(u.passenger)) {
      PrintAtCursor("Passenger: ");
      int p = u.passenger;
      // A chain that loops or runs long stops at its limit.
      for (int i = 0; i < kPassengerChainLimit && IsUnitIndex(p); ++i) {
        // Separators give lines such as "p0, p1, p2", then "p3, p4", then "p5, p6", because a line
        // break comes before each odd index from 3 on.
        if (i > 0) PrintAtCursor(i >= 3 && i % 2 == 1 ? "\n" : ", ");
        const UnitRecord& r = gUnit[p];
        const Name16 name = NameOf(r.name);
        PrintAtCursor("%s%d> %.15s", FormationLetter(static_cast<int16_t>(r.formation)), r.member, name.text);
        p = r.passenger;
      }
      PrintAtCursor("\n");
      return;
    }
    // With no passenger, a boat-carrying unit of category 4 or 5 shows a raft and the barge class
    // shows a barge; all other classes print nothing.
    if (!u.boatCarried) return;
    const int category = gClassCategory[u.unitClass];
    if (category == 4 || category == 5)
      PrintAtCursor("Carrys Inflatable Raft");
    else if (u.unitClass == kBargeCarrierClass)
      PrintAtCursor("Carrys a Barge");
  }

  void DrawArmour(const UnitRecord& u) {
    // Skipped for classes whose move kind is 0, except class 0. Only the battle variant can cycle
    // the armour kind; the other always shows steel.
    if (gClassMoveKind[u.unitClass] == 0 && u.unitClass != 0) return;
    PrintAtCursor("\n");
    gTextY = static_cast<int16_t>(gTextY + 4);
    if (battle_) {
      AddTextButtonAt(kArmourKindId, 120, gTextY, &gDetailMenu, "%s", kArmourCaptions[armourKind_]);
      SetHelpText(kArmourKindId, "%s", kArmourHelps[armourKind_]);
      gTextY = static_cast<int16_t>(gTextY + 12);
    }
    DrawUnitArmourWide(50, gTextY, unit_, 0, battle_ ? armourKind_ : kArmourSteel);
  }

  void DrawLeader(const UnitRecord& u) {
    ShowPortraitFramed(u.picture, ox_ + 372, oy_ + 90, ox_ + 532, oy_ + 170);
    gCurrentPane = kWholeScreen;
    gButtonStyle.drawHook = TextColourScheme2;
    const int leader = u.leader;
    const bool hasLeader = IsUnitIndex(leader);
    if (hasLeader) {
      const LeaderRecord& l = gLeader[leader];
      const int nation = l.nation, rank = l.rank;
      // The rank title is empty when the nation or rank falls outside the table.
      const char* title = nation < kRankNations && rank < kRankCount ? gRankTitles[nation][rank] : "";
      const Name16 name = NameOf(l.name);
      SetFont(gTqFont6);
      AddTextButtonAt(kLeaderNameId, 393, 180, &gDetailMenu, "%.8s %.15s", title, name.text);
      SetHelpText(kLeaderNameId, "%s", "Change the leader name.");
    }
    SetFont(gFont1);
    SetMessageInk(10);
    gTextLeft = 393;
    SetTextCursor(393, 200);
    const auto row = [](const char* label, const char* format, int value) {
      const int y = gTextY;
      PrintAtCursor("%s", label);
      PrintAt(495, y, format, value);
    };
    // Rally is shown with its bonus taken off. Experience and morale always show, while the
    // command values and kills need a valid leader.
    if (hasLeader) row("Rally", " %d\n", gLeader[leader].rally - gLeader[leader].rallyBonus);
    row("Experience ", "%3d  \n", u.experience);
    row("Morale ", "%3d  \n", u.morale);
    if (!hasLeader) return;
    const LeaderRecord& l = gLeader[leader];
    row("Inf Command", " %d\n", l.infantryCommand);
    row("Art Command", " %d\n", l.artilleryCommand);
    row("Arm Command", " %d\n\n", l.armourCommand);
    gTextLeft = 373;
    PrintAt(373, gTextY, "Kills:\n");
    // The static buffer is kMarkCapacity long, and KillMarkLayout stops filling it at that
    // capacity.
    static KillMark marks[kMarkCapacity];
    const int n = KillMarkLayout(l.kills, 372, gTextY, marks, kMarkCapacity);
    for (int i = 0; i < n; ++i) Frame(gActionMenuShape, marks[i].frame, marks[i].x, marks[i].y);
  }

  void DrawFlightPanel(const UnitRecord& u) {
    // Only aircraft of helicopter classes get the panel. The altitude buttons appear only where
    // the details may be changed, and the flight word only for states 0 to 2.
    if (!u.aircraft || !IsHelicopterClass(u.unitClass)) return;
    Frame(gScreenShape, 291, 373, 55);
    // Only the side whose screen this is may fly its helicopters.
    if (!battle_ || OwnUnit()) {
      AddShapeButton(&gDetailMenu, kRaiseId, 525, 58, gScreenShape, ShapeFrame(275), 0);
      SetHelpText(kRaiseId, "%s", "Increase altitude");
      AddShapeButton(&gDetailMenu, kLowerId, 525, 70, gScreenShape, ShapeFrame(280), 0);
      SetHelpText(kLowerId, "%s", "Decrease altitude");
    }
    const int state = u.flightState;
    if (state < 0 || state > 2) return;
    SetFont(gTqFont4);
    SetMessageInk(13);
    PrintCentred(378, 55, 521, 81, "%s", kFlightWords[state]);
  }

  // A frame of the screen shape that the shape holds; frame 0 otherwise.
  static int ShapeFrame(int frame) {
    const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
    return frame < frames ? frame : 0;
  }
  void ShapeButton(int id, int x, int y, int frame, const char* caption) {
    AddShapeButtonText(&gDetailMenu, id, x, y, gScreenShape, ShapeFrame(frame), "%s", caption);
  }
  // Silently draws nothing for a missing shape or a frame it does not hold.
  static void Frame(const void* shape, int frame, int x, int y) {
    if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return;
    DrawShapeFrame(gPane[kWholeScreen], shape, frame, x, y);
  }

  // Ids -1 and 0 mean no press. Every handled case ends in a redraw, except Continue and a refused
  // Raise or Lower; an unknown id draws nothing.
  void Act(int16_t id) {
    if (id == -1 || id == 0) return;
    UnitRecord& u = gUnit[unit_];
    switch (id) {
      case kContinueId:
        done_ = true;
        return;
      case kUnitNameId:
        if (u.oobEntry != kBailedOutCrew) Rename("New Unit Name :", u.name);
        break;
      case kLeaderNameId:
        if (IsUnitIndex(u.leader)) Rename("New Leader Name :", gLeader[u.leader].name);
        break;
      case kFirstWeaponId:
      case kFirstWeaponId + 1:
      case kFirstWeaponId + 2:
      case kFirstWeaponId + 3: {
        const int slot = id - kFirstWeaponId;
        u.weaponActive[slot] = u.weaponActive[slot] ? 0 : 1;
        break;
      }
      case kInformationId:
        if (battle_) Information(u);
        break;
      case kDischargersId:
        u.dischargersHeld = u.dischargersHeld ? 0 : 1;
        break;
      case kArmourKindId:
        // Cycles through 0, 1 and 2.
        if (battle_) armourKind_ = (armourKind_ + 1) % 3;
        break;
      case kRaiseId:
        if (!Raise(u)) return;
        break;
      case kLowerId:
        if (!Lower(u)) return;
        break;
      default:
        return;
    }
    redraw_ = true;
  }

  // The title bar asks for the new name; Escape keeps the old one.
  static void Rename(const char* prompt, char* field) {
    if (gPane[kTitleBar]) VfxWipePane(gPane[kTitleBar], 12);
    gCurrentPane = kTitleBar;
    // The edit starts from an empty buffer, so the prompt opens blank; the field must hold 16
    // bytes.
    char text[kNameLength + 1] = {};
    const bool entered = EditLinePrompt(kTitleBar, text, prompt, 1, kNameLength + 1, 8, 2, nullptr);
    gCurrentPane = kWholeScreen;
    if (!entered) return;
    // The first 15 characters; the 16th byte stays a terminator.
    std::memset(field, 0, 16);
    const size_t length = std::strlen(text);
    std::memcpy(field, text, length < kNameLength ? length : kNameLength);
  }

  void Information(const UnitRecord& u) {
    const int slot = u.typeSlot;
    if (slot < 0 || slot >= kTypeSlotCount) return;
    // Loads the unit's own nation, which may differ from its side's, to find the type. The shown
    // key drops that nation's thousands, so key 3045 for nation 3 shows entry 45. The previously
    // loaded file is then reloaded, if there was one.
    const int16_t kept = gOobBufferNation;
    LoadOobFile(u.nation);
    ShowUnitInfoScreen(static_cast<int16_t>(gTypeSlots[slot].key - u.nation * 1000), static_cast<int16_t>(u.nation));
    if (kept >= 0) LoadOobFile(kept);
  }

  // Returns whether the screen is drawn again.
  bool Raise(UnitRecord& u) {
    // Outside battle a climb is free and capped at 2. In battle it needs more than 9 moves left,
    // and costs half the speed to reach low altitude and 10 to reach high. For example, speed 30
    // with 5 used reaches low at 20, then high at 30.
    if (!IsHelicopterClass(u.unitClass)) return false;
    if (!InBattle()) {
      if (u.flightState < 2) u.flightState = static_cast<int16_t>(u.flightState + 1);
      SetHelicopterAltitude(unit_, 0);
    } else if (u.flightState < 2 && u.speed - u.movesUsed > 9) {
      u.flightState = static_cast<int16_t>(u.flightState + 1);
      u.hexesMoved = AddMoves(u.hexesMoved, 1);
      u.movesUsed = AddMoves(u.movesUsed, u.flightState == 1 ? u.speed / 2 : 10);
      SetHelicopterAltitude(unit_, 0);
      // Only the data variant records undo after a climb.
      if (!battle_) RememberUndoState(unit_);
    }
    changed_ = 1;
    return true;
  }

  bool Lower(UnitRecord& u) {
    const int state = u.flightState;
    // Going from high to low is free outside battle and costs one move and one hex in battle.
    if (state == 2) {
      u.flightState = 1;
      SetHelicopterAltitude(unit_, 0);
      if (InBattle()) {
        u.movesUsed = AddMoves(u.movesUsed, 1);
        u.hexesMoved = AddMoves(u.hexesMoved, 1);
      }
      changed_ = 1;
      return true;
    }
    if (state != 1) return false;
    const int x = gLoc[unit_].x, y = gLoc[unit_].y;
    // A hex outside the block array skips the landing-ground test.
    if (x >= 0 && x < gMaxX && y >= 0 && y < gMaxY && (gBlock[x][y].flags & kNoLandingGround)) {
      UnitMessage(unit_, "%s", "<<<YOU CANNOT LAND HERE>>>");
      return false;
    }
    u.flightState = 0;
    SetHelicopterAltitude(unit_, 0);
    if (InBattle()) {
      // Landing in battle uses up all the unit's moves.
      u.movesUsed = u.speed;
      u.hexesMoved = AddMoves(u.hexesMoved, 1);
      changed_ = 1;
    }
    // Before the battle (and in the editor) a landing asks for no redraw:
    // the flight word changes with the next picture.
    return InBattle();
  }

  // ox_ and oy_ are the screen offsets from SetStandardPanes; changed_ is what Run returns.
  int16_t unit_;
  bool battle_;
  int badge_ = 6;
  int armourKind_ = kArmourSteel;
  int ox_ = 0, oy_ = 0;
  bool redraw_ = true;
  bool done_ = false;
  uint8_t changed_ = 0;
};

}  // namespace

// For example, 79 gives frame 7 and 100 or more gives 9; anything below 50 gives 6.
int ExperienceBadgeFrame(int experience) {
  if (experience >= 100) return 9;
  if (experience >= 80) return 8;
  if (experience >= 50) return 7;
  return 6;
}

// Splits kills into hundreds (frame 10, three per row), tens (frame 4, three per row, spaced by
// the frame 10 size) and units (frame 5, five per row). Each group that has marks ends with a gap.
// For example, 127 gives 1, 2 and 7 marks, with the units in rows of 5 and 2, for 10 in all.
int KillMarkLayout(int kills, int x, int y, KillMark* out, int capacity) {
  if (!out || capacity <= 0 || kills <= 0) return 0;
  const auto size = [](int frame, int* w, int* h) {
    const void* shape = gActionMenuShape;
    // The packed size holds the width in the high 16 bits and the height in the low ones; it is 0
    // when the shape or frame is missing.
    int packed = shape && frame < VfxShapeFrameCount(shape) ? VfxShapeFrameSize(shape, frame) : 0;
    *w = packed >> 16;
    *h = packed & 0xFFFF;
  };
  int bigW, bigH, smallW, smallH;
  size(10, &bigW, &bigH);
  size(5, &smallW, &smallH);
  struct Group {
    int frame, count, perRow, dx, dy, gap;
  };
  const Group groups[3] = {
      {10, kills / 100, 3, bigW + 2, bigH + 1, bigH + 2},
      {4, kills / 10 % 10, 3, bigW + 2, bigH + 1, bigH + 2},
      {5, kills % 10, 5, smallW + 1, smallH + 1, smallH + 2},
  };
  int n = 0;
  for (const Group& g : groups) {
    if (g.count <= 0) continue;
    int col = 0;
    for (int i = 0; i < g.count; ++i) {
      if (col == g.perRow) {
        col = 0;
        y += g.dy;
      }
      // Stops before writing past capacity and returns capacity.
      if (n == capacity) return n;
      out[n++] = KillMark{static_cast<int16_t>(g.frame), static_cast<int16_t>(x + col * g.dx), static_cast<int16_t>(y)};
      ++col;
    }
    y += g.gap;
  }
  return n;
}

uint8_t UnitDetailScreen(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  UnitDetailState screen(unit, true);
  return screen.Run();
}

// Fixed-wing classes get the aircraft page and always return 0.
uint8_t UnitDataScreen(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  if (UsesAircraftPage(gUnit[unit].unitClass)) {
    LoadSideOob(gUnit[unit]);
    AircraftUnitPage(unit);
    return 0;
  }
  UnitDetailState screen(unit, false);
  return screen.Run();
}

// Frames a box on the map pane in ink 14. The name, weapons and values appear only for the current
// side or in the editor, while the portrait and type armour may show for any unit; the page then
// waits for input.
void AircraftUnitPage(int16_t unit) {
  ClearHexMarks();
  KeepCursorInViewMargin();
  BlackenPaneRect(kMapPane, 3, 3, 260, 300);
  if (const VfxPane* map = gPane[kMapPane]) {
    VfxDrawLine(map, 3, 3, 260, 3, 0, 14);
    VfxDrawLine(map, 3, 3, 3, 300, 0, 14);
    VfxDrawLine(map, 260, 3, 260, 300, 0, 14);
    VfxDrawLine(map, 3, 300, 260, 300, 0, 14);
  }
  gTextBackground = -1;
  gCurrentPane = kMapPane;
  ResetMouseButtons();
  if (IsUnitIndex(unit)) {
    const UnitRecord& u = gUnit[unit];
    LoadSideOob(u);
    if (u.side == gCurrentSide || gEditorMode == 1) {
      const int16_t keptLeft = gTextLeft;
      const Name16 name = NameOf(u.name);
      PrintAt(8, 8, "%s%d>  ", FormationLetter(static_cast<int16_t>(u.formation)), u.member);
      gTextLeft = 8;
      PrintAtCursor("%.15s\n\n", name.text);
      PrintAt(8, gTextY, "WEAPON\n\n");
      for (int slot = 0; slot < 4; ++slot) {
        const int weapon = u.weaponSlot[slot];
        if (!IsWeaponIndex(weapon)) {
          PrintAtCursor("  -                  \n");
          continue;
        }
        const int y = gTextY;
        const Name16 weaponName = NameOf(gWeaponSlots[weapon].name);
        PrintAtCursor("%.15s ", weaponName.text);
        const int he = u.ammo[slot][AMMO_HE], ap = u.ammo[slot][AMMO_AP];
        // A weapon with AP rounds shows those as its count, followed by its HE as ammo; otherwise
        // its HE count is shown.
        PrintAt(130, y, "x %d ", ap > 0 ? ap : he);
        if (ap > 0)
          PrintAt(190, y, "ammo %d \n", he);
        else
          PrintAtCursor("\n");
      }
      PrintAtCursor("\n");
      const auto row = [](const char* label, const char* format, int value) {
        const int y = gTextY;
        PrintAtCursor("%s", label);
        PrintAt(90, y, format, value);
      };
      row("Experience ", " %3d  \n", u.experience);
      row("Morale ", " %3d \n\n", u.morale);
      row("Kills ", " %3d\n", IsUnitIndex(u.leader) ? gLeader[u.leader].kills : 0);
      row("Damage ", " %3d\n", u.damage);
      row("Suppression ", " %3d\n\n", u.suppression);
      // Durability and Armour are read from armour[0][0] and armour[1][0].
      row("Durability ", " %2d \n", u.armour[0][0]);
      row("Armour ", " %2d \n\n", u.armour[1][0]);
      row("Size ", " %3d \n", u.size);
      row("Cost ", " %3d \n", u.cost);
      {
        const int y = gTextY;
        const int kind = gClassMoveKind[u.unitClass];
        PrintAtCursor("Class ");
        PrintAt(90, y, "%s ( %s )\n\n", UnitClassName(u.unitClass).c_str(),
                kind >= 0 && kind < 8 ? gMoveKindNames[kind] : "");
      }
      gTextLeft = keptLeft;
    }
    ShadePaneRect(kWholeScreen, 290, 150, 470, 250);
    ShowPortraitFramed(u.picture, -1, 0, 0, 0);
    gCurrentPane = kMapPane;
    // The type armour is drawn only when the loaded file is that side's nation and oobEntry is
    // within the entry count.
    if (gOobBufferNation >= 0 && u.side <= 1 && gOobBufferNation == gScenario.nation[u.side] &&
        u.oobEntry < kOobUnitEntryCount)
      DrawTypeArmourTall(120, 55, u.oobEntry);
  }
  PumpAndPresent();
  WaitForInput();
  gTextBackground = 0;
}
