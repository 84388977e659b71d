/*
 * Runs the pause between campaign battles: ClearBattlefield strips the last battle's state from
 * kept units and frees the rest, RepairUnit restocks a unit from its type slot, and RebuildCost
 * and RebuildUnit charge fixes against gMoney. EarnCampaignMoney adds the points a battle earned.
 * RebuildScreen runs the rebuild menu, which earns the points first and then loops Draw,
 * WaitForButton and Act until Continue is pressed. After the menu it resets speed and move class,
 * takes abandoned units off the map and restocks every core unit of side 0. gMoney and gSpent are
 * shared by all of these, and gRebuildMode is 1 only while the menu runs.
 */
#include "flow/campaign_repair.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "battle/end_of_phase.h"
#include "battle/suppression.h"
#include "flow/change_unit_screen.h"
#include "flow/purchase_screen.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/user_campaign.h"
#include "screens/encyclopaedia.h"
#include "screens/formation_roster.h"
#include "screens/preferences_screen.h"
#include "screens/unit_detail_screen.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

// A unit of this class is handled by ClearBattlefield even when it is not in use or not core, and
// it is marked off the map there.
constexpr uint8_t kCrewClass = 54;
// The OOB entry of a bailed-out crew. Such a unit is freed once it is abandoned or worse, and it
// never gets a row in the rebuild list.
constexpr uint16_t kBailedOutCrewEntry = 249;
// Object indices from here to kLastLooseObject are removed after every battle except when gCampNum
// is 3.
constexpr int kFirstLooseObject = 1000;
constexpr int kLastLooseObject = 31999;
// The largest value a 16-bit point counter such as gSpent or gAllowed can hold.
constexpr int kMaxStored = 65535;

bool ClassIn(int c, std::initializer_list<int> list) {
  for (int x : list)
    if (x == c) return true;
  return false;
}

bool IsCore0(const UnitRecord& u) { return u.inUse && u.coreUnit && u.side == 0; }

// Returns null for a type slot outside the table, and callers then keep the unit's current values
// instead of restocking them.
const UnitTypeSlot* TypeOf(const UnitRecord& u) {
  return u.typeSlot >= 0 && u.typeSlot < kTypeSlotCount ? &gTypeSlots[u.typeSlot] : nullptr;
}

// Either mission being 3 wins over a 2: missions 2 and 3 give 6, missions 2 and 0 give 3, and
// anything else gives 0.
int MissionBonus() {
  const int m0 = gScenario.mission[0], m1 = gScenario.mission[1];
  if (m0 == 3 || m1 == 3) return 6;
  if (m0 == 2 || m1 == 2) return 3;
  return 0;
}

// Returns the warhead of the first weapon slot, or 0 when that slot holds no weapon, so the
// warhead tests in SmokeFor fail for such units.
int FirstWarhead(const UnitRecord& u) {
  const int16_t slot = u.weaponSlot[0];
  return IsWeaponIndex(slot) ? gWeaponSlots[slot].warhead : 0;
}

// Rolls a unit's smoke rounds by class. The listed classes get the largest roll. Category 4 gets a
// smaller roll that is larger for member 0 and grows for some subclasses. Some gun classes roll
// only when their first warhead is above 3. The two overrides at the end replace whatever the
// branches gave.
int SmokeFor(const UnitRecord& u) {
  const int c = u.unitClass;
  const int b = MissionBonus();
  int smoke = 0;
  if (ClassIn(c, {5, 9, 10, 21, 31, 38, 43, 130, 133, 137, 151, 152, 153, 154, 155, 184, 196, 200, 201, 202, 236,
                  245, 252, 255})) {
    smoke = RollDie(3) + RollDie(3) + RandomBelow(3) + b + 3;
  } else if (gClassCategory[c] == 4) {
    smoke = u.member == 0 ? RollDie(3) + 2 : RollDie(2) + 1;
    if (b > 0) smoke += 1;
    if ((c >= 83 && c <= 88) || (c >= 96 && c <= 101) || ClassIn(c, {111, 141, 145, 229}) || (c >= 246 && c <= 250))
      smoke += RandomBelow(3) + 1;
    if (ClassIn(c, {20, 140, 141, 145, 170, 171, 173, 174, 195, 250})) smoke += RandomBelow(3) + 1;
  } else if (c == 156 || (ClassIn(c, {15, 18, 39, 104, 106, 139}) && FirstWarhead(u) > 3) ||
             (ClassIn(c, {11,  12,  13,  14,  15,  18,  19,  32,  35,  36,  37,  46,  52,  57,  59,
                          102, 103, 104, 105, 106, 108, 125, 126, 127, 131, 132, 134, 135, 139, 159}) &&
              FirstWarhead(u) > 3 && u.member == 0)) {
    smoke = RollDie(3) + RollDie(3) + b;
  }
  // These classes carry no smoke, whatever the branches above rolled.
  if (ClassIn(c, {3, 49, 75, 76, 77, 78, 79, 80, 150, 178, 187, 188, 230, 231, 232, 233})) smoke = 0;
  // This set replaces any earlier roll with a single RollDie(2).
  if (ClassIn(c, {160, 161, 189, 190, 191, 192})) smoke = RollDie(2);
  return smoke;
}

// A difficulty step of the points: factor x 10, 0 for none.
int DifficultyTenths(int d) {
  // The index is d+3, so d from -3 to 3 covers the table. For example, d -3 gives 13, which scales
  // the base by 1.3. Difficulty 0 and any d out of range give 0, which means no scaling.
  static const int kTenths[7] = {13, 12, 11, 0, 10, 9, 8};
  return d >= -3 && d <= 3 ? kTenths[d + 3] : 0;
}
// Extra points on every sixth battle by difficulty. For example, d 1 gives 50, while d 0 or a d
// out of range gives none.
int SixthBonus(int d) {
  static const int kBonus[7] = {100, 80, 60, 0, 50, 40, 30};
  return d >= -3 && d <= 3 ? kBonus[d + 3] : 0;
}
// Extra points on every twelfth battle, twice the sixth-battle bonus at each level.
int TwelfthBonus(int d) {
  static const int kBonus[7] = {200, 160, 120, 0, 100, 80, 60};
  return d >= -3 && d <= 3 ? kBonus[d + 3] : 0;
}

}  // namespace

// Skips only the slots that are neither in use, nor core, nor crew class. Every other slot is
// taken off the map and has its orders, carriage, target, reinforcement turn and suppression
// cleared. After that, non-core units are freed, and core bailed-out crews that are abandoned are
// freed too.
void ClearBattlefield() {
  gSideBroken[0] = gSideBroken[1] = 0;
  std::memset(gPri, 0, sizeof gPri);
  for (int16_t n = 0; n < kMaxUnits; ++n) {
    UnitRecord& u = gUnit[n];
    if (!u.inUse && !u.coreUnit && u.unitClass != kCrewClass) continue;
    RemoveObject(n);
    gLoc[n].x = -1;
    gLoc[n].y = -1;
    u.smokeAmmo = 0;
    u.passenger = -1;
    u.carriedBy = -1;
    u.order = ORDER_NONE;
    u.targetX = 0;
    u.targetY = 0;
    u.reinforceTurn = 0;
    u.suppression = 0;
    // The flag that keeps a unit from showing as dug in: the status line adds
    // ",Dug In" only for a unit on the map, so a crew is marked off the map
    // (the line-up of the next battle puts it back on).
    if (u.unitClass == kCrewClass) u.offMap = 1;
    // This range relies on the status order: pinned through routed all become ready, while
    // abandoned and worse keep their status.
    if (u.status >= STATUS_PINNED && u.status <= STATUS_ROUTED) u.status = STATUS_READY;
    // A non-core unit is freed only after its fields are cleared and it has been removed from the
    // map.
    if (!u.coreUnit) {
      FreeUnitSlot(n);
      continue;
    }
    if (u.oobEntry == kBailedOutCrewEntry && u.status >= STATUS_ABANDONED) {
      const int16_t vehicle = u.crewVehicle;
      // The vehicle's link is cleared only when it points back at this crew, so a link to another
      // crew survives.
      if (IsUnitIndex(vehicle) && gUnit[vehicle].crewVehicle == n) gUnit[vehicle].crewVehicle = -1;
      FreeUnitSlot(n);
    }
  }
  // Frees formations whose core value is 2 and every formation of side 1. Side 0's other
  // formations stay.
  for (int16_t f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && (gForm[f].core == 2 || gForm[f].side == 1)) FreeFormationSlot(f);
  RepairCommandLinks();
  // Loose objects stay on the map in a user campaign (gCampNum 3) and are cleared in the other
  // campaigns.
  if (gCampNum != 3)
    for (int n = kFirstLooseObject; n <= kLastLooseObject; ++n) RemoveObject(static_cast<int16_t>(n));
}

// Restocks a unit in place. HE and AP rounds come from the type's per-weapon counts, sabot and
// HEAT come only for the first weapon, and smoke is rolled again. With no type slot, the EW
// rating, HE, AP, radio and dischargers are left as they are, but sabot and HEAT are still zeroed.
void RepairUnit(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  const UnitTypeSlot* t = TypeOf(u);
  u.smokeAmmo = 0;
  u.fireMoves = 0;
  u.menLost = 0;
  // The first equipment byte: the EW rating, whose ARENA and VIRSS shots a
  // battle uses up (the second is the smoke dischargers, below).
  if (t) u.ew = t->ew;
  for (int w = 0; w < 4; ++w) {
    if (!IsWeaponIndex(u.weaponSlot[w])) continue;
    u.weaponDisabled[w] = 0;
    u.ammo[w][AMMO_HE] = t ? t->rounds[w][0] : u.ammo[w][AMMO_HE];
    u.ammo[w][AMMO_AP] = t ? t->rounds[w][1] : u.ammo[w][AMMO_AP];
    u.ammo[w][AMMO_SABOT] = 0;
    u.ammo[w][AMMO_HEAT] = 0;
    // Sabot and HEAT go only to weapon 0, and only when the type gives a positive count. Other
    // weapons end with none.
    if (w == 0 && t) {
      if (t->sabotRounds > 0) u.ammo[0][AMMO_SABOT] = t->sabotRounds;
      if (t->heatRounds > 0) u.ammo[0][AMMO_HEAT] = t->heatRounds;
    }
  }
  u.smokeAmmo = static_cast<uint8_t>(SmokeFor(u));
  if (t) {
    // t->radio is a percent chance: 30 gives a radio on a draw of 0 to 29. A unit that already has
    // a radio keeps it whatever the draw.
    if (RandomBelow(100) < t->radio) u.radio = 1;
    const int category = gClassCategory[u.unitClass];
    // Units of categories 4, 5 and 7 never get smoke dischargers from their type.
    u.smokeDischargers = (category == 4 || category == 5 || category == 7) ? 0 : t->smokeDischargers;
  }
  AddSuppression(unit, -999);
  u.order = ORDER_NONE;
  u.targetFireCount = 0;
  u.shotsFired = 0;
  u.firedMark = 0;
  u.hexesMoved = 0;
  u.movesUsed = 0;
  u.stayThisTurn = 0;
  u.targetedCount = 0;
  u.unloadedMark = 0;
  std::memset(u.weaponShots, 0, sizeof u.weaponShots);
  // Carriage links are cleared so no unit starts the next battle aboard another unit.
  u.passenger = -1;
  u.carriedBy = -1;
  u.carrierPartner = -1;
}

void RepairCoreUnits() {
  // Also clears dugIn here, which RepairUnit leaves alone.
  for (int16_t n = 0; n < UnitLoopBound(); ++n) {
    if (!IsCore0(gUnit[n])) continue;
    RepairUnit(n);
    gUnit[n].dugIn = 0;
  }
}

// Clamps the stored damage to the type's cost, which is a lasting change even when the fix is not
// bought. The price is half the damage, capped at half the unit's cost, and at least 1 when there
// is any damage. For example, damage 7 and cost 40 give 3, and damage 1 gives 0, which is raised
// to 1.
int RebuildCost(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  UnitRecord& u = gUnit[unit];
  const UnitTypeSlot* t = TypeOf(u);
  if (t && u.damage > t->cost) u.damage = t->cost;
  const int damage = u.damage > 0 ? u.damage : 0;
  const int cost = u.cost;
  int fix = damage / 2 < cost / 2 ? damage / 2 : cost / 2;
  if (damage > 0 && fix < 1) fix = 1;
  return fix;
}

// Halves round up here and there is no clamp to the type's cost. So damage 7 shows 4 while
// RebuildCost charges 3.
int RebuildShownCost(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  const int damage = gUnit[unit].damage > 0 ? gUnit[unit].damage : 0;
  const int cost = gUnit[unit].cost;
  int shown = (damage + 1) / 2 < (cost + 1) / 2 ? (damage + 1) / 2 : (cost + 1) / 2;
  if (damage > 0 && shown < 1) shown = 1;
  return shown;
}

// Does nothing when the price is above gMoney, apart from RebuildCost's damage clamp. A price of 0
// still goes through, restoring status and suppression for free.
void RebuildUnit(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  const int cost = RebuildCost(unit);
  if (cost > gMoney) return;
  UnitRecord& u = gUnit[unit];
  u.damage = 0;
  const int16_t crew = u.crewVehicle;
  // The crew is remounted only when it links back to this vehicle and the unit's squadFlag is set.
  if (IsUnitIndex(crew) && gUnit[crew].crewVehicle == unit && u.squadFlag) RemountCrew(unit, crew, 999);
  // A unit with no men left is created again from its own OOB entry, side and slot.
  if (u.men == 0) CreateUnit(unit, static_cast<int16_t>(u.oobEntry), u.side, 0);
  if (const UnitTypeSlot* t = TypeOf(u)) {
    u.speed = t->speed;
    // The type stores the move class one higher than the unit does: 3 becomes 2. A type value of 0
    // takes the class's default instead.
    u.moveClass = t->moveClass > 0 ? static_cast<uint8_t>(t->moveClass - 1) : gClassMoveKind[u.unitClass];
    u.men = t->crew;
  }
  SetUnitArmour(unit);
  gMoney -= cost;
  // gSpent is held at 65,535 so the 16-bit total does not wrap.
  gSpent = static_cast<uint16_t>(gSpent + cost > kMaxStored ? kMaxStored : gSpent + cost);
  u.status = STATUS_READY;
  u.lossScored = 0;
  u.fireMoves = 0;
  AddSuppression(unit, -999);
}

// Goes through the slots in order. A unit whose price is above the points left is skipped, but
// cheaper units after it are still fixed.
void RebuildSideUnits(int side) {
  for (int16_t n = 0; n < UnitLoopBound(); ++n)
    if (gUnit[n].inUse && gUnit[n].side == side) RebuildUnit(n);
}

// The base is half of the force plus 600, scaled by difficulty. The battle pays base times
// (result+1)/10, with a result below 0 counted as 0. For example, force 1400 gives a base of 1000,
// d -3 raises it to 1300, and result 2 then earns 390. All of this is worked in 64 bits.
void EarnCampaignMoney() {
  const int64_t force = ForceValue(0);
  const int d = gScenario.difficulty;
  int64_t base = (force + 600) / 2;
  if (const int tenths = DifficultyTenths(d)) base = base * tenths / 10;
  int r = gScenario.result[0] + 1;
  if (r < 1) r = 1;
  int64_t money = gMoney;
  // A user campaign's node bounds what the battle earns (or, negative, sets it).
  const int node = gScenario.campaignNode;
  const int32_t p = gCampNum == 3 && node >= 0 && node < kUserCampaignNodes ? UserCampaign().nodeBuyPoints[node] : 0;
  // A user campaign's node value ends the reckoning here. A positive value caps the earnings, a
  // negative one replaces them with its size, and gMoney is not clamped.
  if (p != 0) {
    int64_t g = base * r / 10;
    if (gSpecialBattle > 0) g += base * r / 4 + 100;
    const int64_t size = p < 0 ? -static_cast<int64_t>(p) : p;
    if (size < g || p < 0) g = size;
    gMoney = static_cast<int32_t>(money + g);
    return;
  }
  money += base * r / 10;
  if (gSpecialBattle > 0) money += base * r / 4 + 250;
  // A count of 0 passes every modulo test, as does 24. Such a battle gets all three bonuses, and
  // battle 12 gets the sixth and the twelfth.
  const int fought = gScenario.battlesFought;
  if (fought % 6 == 0) {
    // For example, force 600 gives (600+400)/10 = 100 here. The floor of 50 applies to a force
    // below 100.
    const int64_t extra = (force + 400) / 10;
    money += extra > 50 ? extra : 50;
    money += SixthBonus(d);
  }
  if (fought % 12 == 0) {
    const int64_t extra = (force + 400) * 3 / 10;
    money += extra > 100 ? extra : 100;
    money += TwelfthBonus(d);
  }
  if (fought % 24 == 0) {
    const int64_t extra = (force + 600) * 3 / 10;
    money += extra > 100 ? extra : 100;
  }
  money += 500;
  // The clamp applies to the whole balance, not to the earnings, so points held above 10,000 are
  // lost.
  if (money < 1000) money = 1000;
  if (money > 10000) money = 10000;
  gMoney = static_cast<int32_t>(money);
}

namespace {

// Command button ids. Act tests for a unit row id before it looks at these.
enum : int16_t {
  kFixAll = 101,
  kContinue = 102,
  kFixMode = 200,
  kChangeMode = 201,
  kReviewMode = 202,
  kEncyclopaedia = 203,
  kExpandCore = 205,
  kPreferencesButton = 206,
  kNextPage = 300,
  kFirstPage = 301,
};
// The left edge of the menu and of every unit row.
constexpr int kListX = 290;
// The panel's face ends above this line: a row that would reach past it
// waits for the next page, with room kept for the two page buttons.
constexpr int kListBottom = 466;
// The number of rows kept free under the list for Next Unit and First Unit.
constexpr int kPageButtons = 2;
// The light strip behind the heading (a palette entry near white).
constexpr int16_t kHeadingStrip = 10;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Keeps its state across redraws. rows_ maps each row id minus one to a unit, first_ is the first
// row index shown, lastShown_ is the last row drawn, and mode_ decides what a row click does.
class RebuildMenu {
 public:
  void Run() {
    gRebuildMode = 1;
    ClearHelpTexts();
    ClearActiveMenus();
    // gSpent starts at 0 so it adds up only this visit's fixes. The air preferences are cleared to
    // -1 here and again after the preferences screen.
    gSpent = 0;
    gPref[PREF_AIR0] = -1;
    gPref[PREF_AIR1] = -1;
    DisableColourCycling();
    SetMouseCursor(0);
    EarnCampaignMoney();
    lcd_ = LoadGraphicsFile("BIGLCD2.SHP");
    for (;;) {
      Draw();
      const int16_t id = WaitForButton();
      if (id == kContinue) break;
      Act(id);
    }
    // Once Continue is pressed, every core unit's speed and move class are taken from its type,
    // and a unit abandoned or worse is taken off the map.
    for (int16_t n = 0; n < UnitLoopBound(); ++n) {
      UnitRecord& u = gUnit[n];
      if (!IsCore0(u)) continue;
      if (const UnitTypeSlot* t = TypeOf(u)) {
        u.speed = t->speed;
        u.moveClass = t->moveClass > 0 ? static_cast<uint8_t>(t->moveClass - 1) : gClassMoveKind[u.unitClass];
      }
      if (u.status >= STATUS_ABANDONED) {
        gLoc[n].x = -1;
        gLoc[n].y = -1;
      }
    }
    if (gPane[1]) VfxWipePane(gPane[1], 0);
    CloseMenu(&menu_);
    ResetMouseButtons();
    ClearActiveMenus();
    // The restock runs after the menu, so units changed or bought during the visit also leave with
    // full ammunition and fresh smoke.
    for (int16_t n = 0; n < UnitLoopBound(); ++n)
      if (IsCore0(gUnit[n])) RepairUnit(n);
    gRebuildMode = 0;
    PoolFree(lcd_);
    TileBackground(0);
  }

 private:
  void ShapeButton(int16_t id, int y, const char* caption, const char* help) {
    AddShapeButtonText(&menu_, id, 88, y, gMenuButtonShapes[0], 5, "%s", caption);
    SetHelpText(id, "%s", help);
  }

  // Builds the whole page again on each pass, which is why the list follows any change made by
  // Fix, Change or Expand Core.
  void Draw() {
    int dx, dy;
    OpenCentredPage(&dx, &dy);
    SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
    LoadScreenShape("batbut.shp");
    gCurrentPane = 5;
    if (lcd_ && gPane[5]) DrawShapeFrame(gPane[5], lcd_, 0, 0, 0);
    ClearActiveMenus();
    ClearHelpTexts();
    OpenMenu(&menu_, kListX, 68, -1, "");
    ActivateMenu(&menu_);
    const int32_t force = ForceValue(0);
    force_ = force;
    // The heading's dark ink on a light strip: straight on the panel's face
    // it could not be read.
    SetMessageInk(1);
    const int16_t keptBackground = gTextBackground;
    gTextBackground = kHeadingStrip;
    PrintAt(298, 71, "SELECT UNIT TO REBUILD     Points: %d\n", static_cast<int>(gMoney));
    gTextBackground = keptBackground;
    SetMessageInk(118);
    // A month out of range shows as January.
    const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
    // Years from 100 up belong to the 2000s: year 105 prints 2005, and year 76 prints 1976.
    if (gScenario.year < 100)
      PrintCentred(80, 40, 200, 50, "Timeline: %s 19%.2d", kMonthNames[month - 1], gScenario.year);
    else
      PrintCentred(80, 40, 200, 50, "Timeline: %s 20%.2d", kMonthNames[month - 1], gScenario.year - 100);
    SetMessageInk(10);
    PrintAt(90, 60, "FORCE VALUE %d", static_cast<int>(force));

    // The rows stack under the header line from the menu's left edge. The
    // menu's empty title draws nothing, so the toolkit's text cursor would
    // stay wherever the last drawing left it, and each row's line end would
    // return to the pane's left edge: rows then covered the command buttons
    // (a click on Continue chose a unit).
    const int16_t keptLeft = gTextLeft;
    gTextLeft = kListX;
    menu_.cursorX = kListX;
    menu_.cursorY = static_cast<int16_t>(71 + FontHeight(gFont));
    BuildFormationRoster(0);
    count_ = 0;
    bool more = false;
    // A page holds the rows that fit on the panel in the font in use; the
    // next page starts after the last row shown. With 25 rows a page the
    // last ones ran off the panel, out of reach.
    int rowHeight = FontHeight(gFont);
    lastShown_ = -1;
    for (int i = 0; i < gRoster.count && i < kRosterSize; ++i) {
      const int16_t n = gRoster.unit[i];
      if (!IsUnitIndex(n)) continue;
      UnitRecord& u = gUnit[n];
      // Clears dugIn for every unit in the roster, including units the list skips.
      u.dugIn = 0;
      if (!u.inUse || u.side != 0 || !u.coreUnit || u.oobEntry == kBailedOutCrewEntry) continue;
      // count_ counts every eligible unit, including those before first_ and past the page, so a
      // row's button id stays its index plus one on every page.
      const int index = count_++;
      if (index >= kMaxRows) continue;
      rows_[index] = n;
      // Rows before first_ still fill rows_ so their ids keep pointing at the right units, but
      // they get no button.
      if (index < first_) continue;
      // A row is drawn only when its line plus the two page button lines stays above kListBottom.
      // For example, with cursorY 440 and a row height of 10, 440+30 = 470 is past 466. After the
      // first row that misses, every later row waits for the next page.
      if (more || menu_.cursorY + (1 + kPageButtons) * rowHeight > kListBottom) {
        more = true;
        continue;
      }
      const int16_t id = static_cast<int16_t>(index + 1);
      char name[16];
      // Takes at most 15 characters into a buffer that always ends in a terminator.
      std::memcpy(name, u.name, 15);
      name[15] = 0;
      const int16_t top = menu_.cursorY;
      AddTextButton(id, &menu_, "%-s%-d %-15.15s Fix Cost %3d\n", FormationLetter(static_cast<int16_t>(u.formation)),
                    u.member, name, RebuildShownCost(n));
      SetHelpText(id, "%.15s", name);
      // The row height follows the tallest row actually drawn, so a row taller than the font keeps
      // the page check honest.
      rowHeight = std::max(rowHeight, menu_.cursorY - top);
      lastShown_ = index;
    }
    if (more) {
      AddTextButton(kNextPage, &menu_, " Next Unit\n");
      SetHelpText(kNextPage, "Go to the next unit");
    }
    if (first_ > 0) {
      AddTextButton(kFirstPage, &menu_, " First Unit\n");
      SetHelpText(kFirstPage, "Go to the first unit");
    }
    gTextLeft = keptLeft;
    ShapeButton(kFixAll, 80, "Fix All", "Repair All Damaged Units");
    ShapeButton(kFixMode, 120, "Fix", "Repair Unit Damage");
    ShapeButton(kChangeMode, 150, "Change", "Change to a Different Type of Unit");
    ShapeButton(kReviewMode, 180, "Review", "Inspect your troops data");
    // Expand Core is offered only while some points remain, and MAP/Preferences is hidden when
    // gCampNum is 3.
    if (gMoney > 0)
      ShapeButton(kExpandCore, 210, "Expand Core", "Use your repair/upgrade points to purchase more core troops");
    if (gCampNum != 3)
      ShapeButton(kPreferencesButton, 240, "MAP/Preferences",
                  "Access game preferences. Set your map sizes before proceding further!");
    ShapeButton(kEncyclopaedia, 330, "Encyclopaedia", "View Weapons Encyclopaedia");
    ShapeButton(kContinue, 360, "Continue", "Exit the Rebuild Menu");
    // Shows the current mode by pressing that mode's button.
    SetButtonState(&menu_, mode_, kButtonPressed);
    PumpAndPresentPane(5);
  }

  // A row click fixes the unit in Fix mode, and only when it is damaged. In Change mode it opens
  // the change screen, and in Review mode it opens the unit data screen.
  void Act(int16_t id) {
    if (id >= 1 && id <= count_ && id <= kMaxRows) {
      const int16_t n = rows_[id - 1];
      if (mode_ == kFixMode) {
        if (gUnit[n].damage > 0) RebuildUnit(n);
      } else if (mode_ == kChangeMode) {
        ChangeUnitScreen(n);
      } else {
        UnitDataScreen(n);
      }
      return;
    }
    switch (id) {
      case kFixAll: RebuildSideUnits(0); break;
      case kFixMode:
      case kChangeMode:
      case kReviewMode: mode_ = id; break;
      case kEncyclopaedia:
        EncyclopaediaScreen();
        // Reloads the OOB of side 0's nation after the encyclopaedia.
        LoadOobFile(gScenario.nation[0]);
        break;
      case kExpandCore: ExpandCore(); break;
      case kPreferencesButton:
        PreferencesScreen(1, 1);
        gPref[PREF_AIR0] = -1;
        gPref[PREF_AIR1] = -1;
        break;
      case kNextPage:
        // Moves only when the current page drew at least one row, so the page never stays stuck or
        // goes back.
        if (lastShown_ >= first_) first_ = lastShown_ + 1;
        break;
      case kFirstPage: first_ = 0; break;
      default: break;
    }
  }

  // More core troops bought with the campaign points: the force already held
  // counts as spent. Reckoned wide, the purchase's 16-bit points held at
  // 65,535 so a large force does not wrap to a small allowance.
  void ExpandCore() {
    // gCamp is set to 1 for the purchase and restored after it. Whatever gSpent the purchase ends
    // with comes off the allowance: with force 3000 and 500 points, the allowance is 3500, and an
    // ending gSpent of 3200 leaves gMoney at 300.
    const uint16_t keptCamp = gCamp;
    gCamp = 1;
    gMineBuy = 0;
    const int64_t force = force_ > 0 ? force_ : 0;
    const int64_t allowed = force + (gMoney > 0 ? gMoney : 0);
    gSpent = static_cast<uint16_t>(force > kMaxStored ? kMaxStored : force);
    gAllowed = static_cast<uint16_t>(allowed > kMaxStored ? kMaxStored : allowed);
    gRebuildPurchase = 1;
    gHidePurchaseExit = 1;
    PurchaseScreen(0);
    gRebuildPurchase = 0;
    gHidePurchaseExit = 0;
    gMoney = static_cast<int32_t>(gAllowed) - static_cast<int32_t>(gSpent);
    gCamp = keptCamp;
    SetMouseCursor(0);
  }

  static constexpr int kMaxRows = kMaxUnitsPerSide;
  Menu menu_;
  void* lcd_ = nullptr;
  int16_t rows_[kMaxRows] = {};
  int count_ = 0;
  // The index of the first unit row on the current page. It is reset by First Unit.
  int first_ = 0;
  int lastShown_ = -1;
  // Each visit starts in Fix mode.
  int16_t mode_ = kFixMode;
  // The force value worked out by the last Draw. ExpandCore counts it as already spent.
  int32_t force_ = 0;
};

}  // namespace

// A new menu for each visit, so the page, the mode and the rows start fresh every time.
void RebuildScreen() {
  RebuildMenu menu;
  menu.Run();
}
